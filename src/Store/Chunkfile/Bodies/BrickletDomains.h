#ifndef STORE_BRICKLETDOMAINS_H
#define STORE_BRICKLETDOMAINS_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Store {

// The data domains of a bricklet body: a domain's start to its length, in the order of the starts,
// at most one domain of a start, looked up and added as in a std::map. Nearly every bricklet has
// exactly one, which is held in place: reading a body then allocates nothing for its domains.
class BrickletDomains {
public:
    using key_type = int32_t;
    using mapped_type = int32_t;
    using value_type = std::pair<int32_t, int32_t>;
    using size_type = size_t;
    using const_iterator = const value_type*;
    using iterator = const_iterator;

    // Adds domains in the order they come, a later one of a start replacing the earlier one, each in
    // constant time; the order of the starts is restored when the filler goes, also on an exception.
    // Until then the domains are not to be looked at.
    class Filler {
    public:
        explicit Filler(BrickletDomains& domains) : m_domains(domains) { }
        ~Filler();
        Filler(const Filler&) = delete;
        Filler& operator=(const Filler&) = delete;

        void add(int32_t start, int32_t length);

    private:
        BrickletDomains& m_domains;
        bool m_ordered = true;
    };

    BrickletDomains() = default;
    // Of equal starts in the list the first counts, as when a std::map is built from it.
    BrickletDomains(std::initializer_list<value_type> domains);
    BrickletDomains& operator=(std::initializer_list<value_type> domains);

    bool empty() const { return size() == 0; }
    size_t size() const { return m_many.empty() ? static_cast<size_t>(m_hasOne) : m_many.size(); }
    const_iterator begin() const { return m_many.empty() ? &m_one : m_many.data(); }
    const_iterator end() const { return begin() + size(); }
    // The domain of that start; end() when there is none.
    const_iterator find(int32_t start) const;
    size_t count(int32_t start) const { return find(start) != end() ? 1 : 0; }

    // The length of the domain of that start; a domain of length 0 is added when there is none.
    int32_t& operator[](int32_t start);
    // Adds the domain unless there is one of its start; the bool tells whether it was added.
    std::pair<const_iterator, bool> insert(const value_type& domain);
    void clear();

    friend bool operator==(const BrickletDomains& a, const BrickletDomains& b);
    friend bool operator!=(const BrickletDomains& a, const BrickletDomains& b) { return !(a == b); }

private:
    value_type* getFirst() { return m_many.empty() ? &m_one : m_many.data(); }
    // The first domain whose start is not less than `start`.
    value_type* findPlace(int32_t start);
    value_type* insertAt(value_type* place, const value_type& domain);
    void append(const value_type& domain);
    // Sorts by start; of equal starts the one added last is kept.
    void restoreOrder();

    value_type m_one{0, 0};
    bool m_hasOne = false;
    // Every domain once there are more than one (m_one is then unused).
    std::vector<value_type> m_many;
};

}  // namespace Store

#endif
