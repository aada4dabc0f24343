#include "Main/Filters/FilterSet.h"

#include "Base/Values/Integer.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <algorithm>

namespace Main {

FilterSet::FilterSet(const Base::String& name) : m_name(name), m_filter(std::make_unique<Store::FilterDescriptor>())
{
}

FilterSet::FilterSet(const FilterSet& other)
    : m_name(other.m_name), m_description(other.m_description),
      m_filter(std::make_unique<Store::FilterDescriptor>(*other.m_filter))
{
}

FilterSet::~FilterSet() = default;

void FilterSet::setFilter(const Store::FilterDescriptor& filter)
{
    m_filter = std::make_unique<Store::FilterDescriptor>(filter);
}

FilterSetList::~FilterSetList() = default;

int FilterSetList::indexOf(const Base::String& name) const
{
    if (m_names.count(name) == 0) {
        return -1;
    }
    for (size_t i = 0; i < m_sets.size(); ++i) {
        if (m_sets[i]->getName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

FilterSet* FilterSetList::find(const Base::String& name) const
{
    const int position = indexOf(name);
    return position < 0 ? nullptr : at(position);
}

bool FilterSetList::add(const FilterSet& set)
{
    if (contains(set.getName())) {
        return false;
    }
    auto copy = std::make_unique<FilterSet>(set);
    copy->setId(nextId());
    m_largestId = copy->getId();
    m_names.insert(copy->getName());
    m_sets.push_back(std::move(copy));
    return true;
}

std::unique_ptr<FilterSet> FilterSetList::take(const Base::String& name)
{
    const int position = indexOf(name);
    if (position < 0) {
        return nullptr;
    }
    std::unique_ptr<FilterSet> set = std::move(m_sets[static_cast<size_t>(position)]);
    m_sets.erase(m_sets.begin() + position);
    m_names.erase(name);
    if (set->getId() == m_largestId) {
        m_largestId = -1;
        for (const auto& listed : m_sets) {
            m_largestId = std::max(m_largestId, listed->getId());
        }
    }
    return set;
}

Base::String FilterSetList::makeUniqueName(const Base::String& base) const
{
    Base::String candidate = base;
    int counter = 0;
    while (contains(candidate)) {
        ++counter;
        candidate = base + L"(" + Base::Integer(counter).toString() + L")";
    }
    return candidate;
}

int FilterSetList::nextId() const
{
    return m_largestId + 1;
}

bool FilterSetList::rename(int position, const Base::String& name)
{
    if (contains(name)) {
        return false;
    }
    FilterSet* set = at(position);
    m_names.erase(set->getName());
    set->setName(name);
    m_names.insert(name);
    return true;
}

void FilterSetList::clear()
{
    m_sets.clear();
    m_names.clear();
    m_largestId = -1;
}

}  // namespace Main
