#ifndef STORE_KESTRELLE_BRICKLETINDEX_H
#define STORE_KESTRELLE_BRICKLETINDEX_H

#include "Base/Core/String.h"
#include "Store/Kestrelle/Descriptor/IndexNodePool.h"
#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Store {

class BrickletDescriptor;

// The look-ups of a result set over its bricklet descriptors, each list in the order in which the
// descriptors joined the set (oldest first): by data identity, by the data identity that a
// descriptor's location refers to, by file spec, by channel name, by type and by repetition key.
// It also remembers which descriptors link to a descriptor as predecessor or successor, so that a
// descriptor can be unlinked before it is destroyed. No lock: the result set guards it.
class BrickletIndex {
public:
    // A channel-data id and a sequence number.
    using Identity = std::pair<int64_t, int32_t>;
    // The hashes cannot throw: the tables then keep no hash in each node (a node per descriptor in
    // the identity and repetition tables), and work it out again when they grow.
    struct IdentityHash {
        size_t operator()(const Identity& identity) const noexcept
        {
            return std::hash<int64_t>()(identity.first) * 31 + std::hash<int32_t>()(identity.second);
        }
    };
    // A list that holds its first member in place: most lists of a large set (one per data identity
    // and per repetition key) have one member, which then costs no allocation of its own.
    template <class T> class SmallList {
    public:
        using value_type = T;
        using const_iterator = const T*;
        using iterator = T*;
        using const_reverse_iterator = std::reverse_iterator<const_iterator>;

        SmallList() { }
        SmallList(SmallList&& other) noexcept { swap(other); }
        SmallList& operator=(SmallList&& other) noexcept
        {
            SmallList(std::move(other)).swap(*this);
            return *this;
        }
        SmallList(const SmallList&) = delete;
        SmallList& operator=(const SmallList&) = delete;
        ~SmallList()
        {
            if (m_capacity > 1) {
                delete[] m_many;
            }
        }

        bool empty() const { return m_size == 0; }
        size_t size() const { return m_size; }
        const T* begin() const { return data(); }
        const T* end() const { return data() + m_size; }
        T* begin() { return data(); }
        T* end() { return data() + m_size; }
        const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
        const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
        T back() const { return data()[m_size - 1]; }
        T operator[](size_t index) const { return data()[index]; }

        void push_back(T value)
        {
            // The usual case, without the moves of an insertion.
            if (m_size < m_capacity) {
                data()[m_size++] = value;
                return;
            }
            insert(end(), value);
        }
        void insert(const T* position, T value)
        {
            const size_t index = static_cast<size_t>(position - data());
            if (m_size == m_capacity) {
                const uint32_t capacity = m_capacity * 2 < 4 ? 4 : m_capacity * 2;
                T* grown = new T[capacity];
                std::memcpy(grown, data(), m_size * sizeof(T));
                if (m_capacity > 1) {
                    delete[] m_many;
                }
                m_many = grown;
                m_capacity = capacity;
            }
            T* items = data();
            std::memmove(items + index + 1, items + index, (m_size - index) * sizeof(T));
            items[index] = value;
            ++m_size;
        }
        void erase(const T* position)
        {
            T* items = data();
            const size_t index = static_cast<size_t>(position - items);
            std::memmove(items + index, items + index + 1, (m_size - index - 1) * sizeof(T));
            --m_size;
        }
        void swap(SmallList& other) noexcept
        {
            std::swap(m_size, other.m_size);
            std::swap(m_capacity, other.m_capacity);
            std::swap(m_many, other.m_many);
        }

    private:
        T* data() { return m_capacity > 1 ? m_many : &m_one; }
        const T* data() const { return m_capacity > 1 ? m_many : &m_one; }

        uint32_t m_size = 0;
        uint32_t m_capacity = 1;
        union {
            T m_one;
            T* m_many;
        };
    };
    using List = SmallList<BrickletDescriptor*>;

    // What the index knows of one descriptor; the texts are read during add only.
    struct Facts {
        Identity identity;
        // The chunk's, read during add only.
        const SharedFileSpec* fileSpec = nullptr;
        const Base::String* channelName = nullptr;
        int type = -1;
        int runCount = 0;
        // The location reference (see setLocationReference).
        bool hasLocation = false;
        Identity location;
    };

    // What the index keeps of a descriptor, held by the descriptor itself: binding a bricklet
    // then grows no table keyed by descriptor, which in a large set would cost a cache miss per
    // descriptor at every rehash. The texts are the keys of their maps, held once however many
    // descriptors share them.
    struct Entry {
        // The filling of an index (see clear) that the descriptor belongs to, a number no other
        // filling of any index has; 0 while it belongs to none.
        uint32_t generation = 0;
        // The place in the order of joining within that filling.
        uint32_t order = 0;
        bool hasLocation = false;
        Identity identity;
        const Base::String* channelName = nullptr;
        int type = -1;
        int runCount = 0;
        Identity location;
    };

    BrickletIndex();
    ~BrickletIndex();
    BrickletIndex(const BrickletIndex&) = delete;
    BrickletIndex& operator=(const BrickletIndex&) = delete;

    // Forgets every descriptor; those still alive no longer count as members. The memory of the
    // tables goes back with them.
    void clear();
    // Room for that many more descriptors without a rehash.
    void reserve(size_t descriptors);
    // The descriptor joins as the newest one.
    void add(BrickletDescriptor* bricklet, const Facts& facts);
    // Leaves every list; its location reference and the records of links to it go with it.
    void remove(const BrickletDescriptor* bricklet);
    bool contains(const BrickletDescriptor* bricklet) const { return findEntry(bricklet) != nullptr; }

    // The location reference: the data identity of the bricklet that the descriptor's location
    // refers to, or none.
    void setLocationReference(const BrickletDescriptor* bricklet, const Identity* location);

    const List& getByIdentity(const Identity& identity) const;
    const List& getByLocationReference(const Identity& identity) const;
    // The table of file specs is made at the first call (only sets of one creator version ask) and
    // kept from then on: most sets never need it, and a set whose bricklets each lie in a data file
    // of their own would hold an entry per bricklet.
    BrickletDescriptor* getNewestWithFileSpec(const SharedFileSpec& fileSpec) const;
    BrickletDescriptor* getNewestWithChannelName(const Base::String& channelName) const;
    BrickletDescriptor* getNewestOfType(int type) const;
    // The newest descriptor of the type, run count and channel-data id.
    BrickletDescriptor* getNewestRepetition(int type, int runCount, int64_t channelDataId) const;
    // The newest descriptor of the type and run count whose channel-data id is not 0.
    BrickletDescriptor* getNewestOfRun(int type, int runCount) const;
    // Whether the first joined the set after the second.
    bool isNewer(const BrickletDescriptor* first, const BrickletDescriptor* second) const;

    // Link records: `from` names `to` as its predecessor or successor (one record per link).
    void addLink(const BrickletDescriptor* from, const BrickletDescriptor* to);
    void removeLink(const BrickletDescriptor* from, const BrickletDescriptor* to);
    // The descriptors that name the descriptor as predecessor or successor, one entry per link.
    std::vector<const BrickletDescriptor*> getLinksTo(const BrickletDescriptor* bricklet) const;

private:
    template <class Map, class Key> static const List& find(const Map& map, const Key& key)
    {
        const auto found = map.find(key);
        return found == map.end() ? s_empty : found->second;
    }
    template <class Map, class Key> static void erase(Map& map, const Key& key, const BrickletDescriptor* bricklet);

    // The descriptor's entry while it belongs to this index, else null.
    const Entry* findEntry(const BrickletDescriptor* bricklet) const;
    static Entry& getEntry(const BrickletDescriptor* bricklet);

    static const List s_empty;

    // A number for each filling, unique in the process.
    static uint32_t takeGeneration();
    uint32_t m_generation;
    // A type, a run count and a channel-data id.
    struct RepetitionKey {
        int type;
        int runCount;
        int64_t channelDataId;
        bool operator==(const RepetitionKey& other) const
        {
            return type == other.type && runCount == other.runCount && channelDataId == other.channelDataId;
        }
    };
    struct RepetitionKeyHash {
        size_t operator()(const RepetitionKey& key) const noexcept
        {
            return (std::hash<int64_t>()(key.channelDataId) * 31 + std::hash<int>()(key.runCount)) * 31 +
                std::hash<int>()(key.type);
        }
    };

    // The descriptors of a data identity, and those whose location refers to it: one table for
    // both, so that a large set grows (and rehashes) one table rather than two.
    struct IdentityLists {
        List bricklets;
        List referring;
    };
    void eraseByIdentity(const Identity& identity, List IdentityLists::*list, const BrickletDescriptor* bricklet);

    // Each table's nodes come from a pool of its own (see IndexNodePool).
    template <class Key, class Value, class Hash = std::hash<Key>>
    using Table =
        std::unordered_map<Key, Value, Hash, std::equal_to<Key>, IndexNodeAllocator<std::pair<const Key, Value>>>;
    using LinkList = SmallList<const BrickletDescriptor*>;

    Table<Identity, IdentityLists, IdentityHash> m_byIdentity;
    // Not noexcept, so that the table keeps each node's hash: a spec's hash reads both its texts, and
    // a look-up would otherwise hash its bucket's neighbours, and a rehash every spec, again.
    struct FileSpecHash {
        size_t operator()(const SharedFileSpec& fileSpec) const { return fileSpec.getHash(); }
    };
    using FileSpecTable = Table<SharedFileSpec, List, FileSpecHash>;
    // Every member's file spec (the chunk's) into the table, in the order in which they joined.
    void makeFileSpecTable() const;
    void addToFileSpecTable(BrickletDescriptor* bricklet, const SharedFileSpec& fileSpec) const;
    // Made when first asked for (see getNewestWithFileSpec); the const look-up makes it under the
    // set's lock, as every other call.
    mutable FileSpecTable m_byFileSpec;
    mutable bool m_hasFileSpecTable = false;
    Table<Base::String, List> m_byChannelName;
    Table<int, List> m_byType;
    // With the channel-data id, and (under id 0) for the descriptors whose id is not 0.
    Table<RepetitionKey, List, RepetitionKeyHash> m_byRepetitionKey;
    Table<RepetitionKey, List, RepetitionKeyHash> m_byRun;
    // Kept apart from the entries: a new descriptor is linked before it joins the lists.
    Table<const BrickletDescriptor*, LinkList> m_linkedFrom;
    // The entry of the file spec added last: the bricklets of one result file come one after another,
    // and a long path is compared faster than it is hashed. Null after a removal.
    mutable FileSpecTable::value_type* m_lastFileSpec = nullptr;
    uint32_t m_nextOrder = 1;
};

}  // namespace Store

#endif
