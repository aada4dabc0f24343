#ifndef MAIN_FILTERS_FILTERSET_H
#define MAIN_FILTERS_FILTERSET_H

#include "Base/Core/String.h"

#include <QMetaType>

#include <memory>
#include <unordered_set>
#include <vector>

namespace Store {
class FilterDescriptor;
}  // namespace Store

namespace Main {

// A saved filter: a name (its key), a description and a filter of its own.
class FilterSet {
public:
    explicit FilterSet(const Base::String& name);
    // Copies name, description and filter; the identifier is not taken over (-1).
    FilterSet(const FilterSet& other);
    FilterSet& operator=(const FilterSet&) = delete;
    ~FilterSet();

    Base::String getName() const { return m_name; }
    void setName(Base::String name) { m_name = std::move(name); }
    Base::String getDescription() const { return m_description; }
    void setDescription(Base::String description) { m_description = std::move(description); }
    // The set's own filter; changes made through it change the set.
    Store::FilterDescriptor* getFilter() const { return m_filter.get(); }
    void setFilter(const Store::FilterDescriptor& filter);
    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }

private:
    int m_id = -1;
    Base::String m_name;
    Base::String m_description;
    std::unique_ptr<Store::FilterDescriptor> m_filter;
};

// The saved sets in the order added, keyed by their exact name. The list owns what it holds: `add`
// stores a copy, `clear` destroys them; `remove` only takes a set out and hands it to the caller.
// Listed sets are renamed through `rename` only: the list keeps its names hashed, so that reading
// many sets stays linear.
class FilterSetList {
public:
    FilterSetList() = default;
    FilterSetList(const FilterSetList&) = delete;
    FilterSetList& operator=(const FilterSetList&) = delete;
    ~FilterSetList();

    int size() const { return static_cast<int>(m_sets.size()); }
    FilterSet* at(int position) const { return m_sets.at(static_cast<size_t>(position)).get(); }

    bool contains(const Base::String& name) const { return indexOf(name) >= 0; }
    int indexOf(const Base::String& name) const;
    FilterSet* find(const Base::String& name) const;
    // False, changing nothing, when the name is listed; otherwise appends a copy numbered nextId().
    bool add(const FilterSet& set);
    // Takes the named set out; it is the caller's from then on (null when none is listed).
    std::unique_ptr<FilterSet> take(const Base::String& name);
    // As take, for a caller that keeps the set alive elsewhere or drops it.
    bool remove(const Base::String& name) { return take(name) != nullptr; }
    // The base name when free, else base + "(" + counter + ")" with the first free counter.
    Base::String makeUniqueName(const Base::String& base) const;
    int nextId() const;
    // False, changing nothing, when the new name is listed (the set's own included).
    bool rename(int position, const Base::String& name);
    void clear();

private:
    std::vector<std::unique_ptr<FilterSet>> m_sets;
    std::unordered_set<std::wstring> m_names;
    int m_largestId = -1;
};

}  // namespace Main

Q_DECLARE_METATYPE(Main::FilterSet*)

#endif
