/*
 * Keeps a sorted list of domains in one of two places: a single domain in m_one, marked by
 * m_hasOne, or the domains in m_many as soon as that vector is not empty. Lookups are binary
 * searches and therefore need the starts in ascending order. insertAt preserves that order,
 * whereas append ignores it for the sake of speed and relies on the Filler to call restoreOrder
 * when needed.
 */
#include "Store/Chunkfile/Bodies/BrickletDomains.h"

#include <algorithm>

namespace Store {

namespace {

bool isEarlierStart(const BrickletDomains::value_type& domain, int32_t start)
{
    return domain.first < start;
}

}  // namespace

BrickletDomains::Filler::~Filler()
{
    if (!m_ordered) {
        m_domains.restoreOrder();
    }
}

void BrickletDomains::Filler::add(int32_t start, int32_t length)
{
    // A file lists its domains in order as a rule: then each is appended where it belongs.
    if (m_ordered && !m_domains.empty() && (m_domains.end() - 1)->first >= start) {
        m_ordered = false;
    }
    m_domains.append({start, length});
}

BrickletDomains::BrickletDomains(std::initializer_list<value_type> domains)
{
    *this = domains;
}

BrickletDomains& BrickletDomains::operator=(std::initializer_list<value_type> domains)
{
    clear();
    for (const value_type& domain : domains) {
        insert(domain);
    }
    return *this;
}

BrickletDomains::const_iterator BrickletDomains::find(int32_t start) const
{
    const const_iterator place = std::lower_bound(begin(), end(), start, isEarlierStart);
    return place != end() && place->first == start ? place : end();
}

BrickletDomains::value_type* BrickletDomains::findPlace(int32_t start)
{
    return std::lower_bound(getFirst(), getFirst() + size(), start, isEarlierStart);
}

int32_t& BrickletDomains::operator[](int32_t start)
{
    value_type* place = findPlace(start);
    if (place != getFirst() + size() && place->first == start) {
        return place->second;
    }
    return insertAt(place, {start, 0})->second;
}

std::pair<BrickletDomains::const_iterator, bool> BrickletDomains::insert(const value_type& domain)
{
    value_type* place = findPlace(domain.first);
    if (place != getFirst() + size() && place->first == domain.first) {
        return {place, false};
    }
    return {insertAt(place, domain), true};
}

// The place must come from findPlace, or the order breaks. It points into m_one or m_many, so it
// is turned into an index before the vector changes: with start 5 held in place, adding 3 gives
// index 0, then {5}, then {3, 5}.
BrickletDomains::value_type* BrickletDomains::insertAt(value_type* place, const value_type& domain)
{
    if (empty()) {
        m_many.clear();
        m_one = domain;
        m_hasOne = true;
        return &m_one;
    }
    const auto index = static_cast<std::ptrdiff_t>(place - getFirst());
    if (m_many.empty()) {
        m_many.reserve(2);
        m_many.push_back(m_one);
        m_hasOne = false;
    }
    return &*m_many.insert(m_many.begin() + index, domain);
}

void BrickletDomains::append(const value_type& domain)
{
    if (empty()) {
        m_one = domain;
        m_hasOne = true;
        return;
    }
    if (m_many.empty()) {
        m_many.push_back(m_one);
        m_hasOne = false;
    }
    m_many.push_back(domain);
}

// The sort must be stable, so that equal starts keep their order of arrival: (5,1), (3,2), (5,9)
// becomes (3,2), (5,1), (5,9) and then (3,2), (5,9). If one domain is left it stays in m_many,
// which the accessors look at first.
void BrickletDomains::restoreOrder()
{
    if (m_many.empty()) {
        return;
    }
    std::stable_sort(m_many.begin(), m_many.end(),
                     [](const value_type& a, const value_type& b) { return a.first < b.first; });
    // Of a run of equal starts the last one, the one added last, stays.
    auto kept = m_many.begin();
    for (auto next = m_many.begin(); next != m_many.end(); ++next) {
        if (next + 1 != m_many.end() && (next + 1)->first == next->first) {
            continue;
        }
        *kept++ = *next;
    }
    m_many.erase(kept, m_many.end());
}

void BrickletDomains::clear()
{
    m_many.clear();
    m_hasOne = false;
}

// Compares the contents, so a domain held in place equals the same one held in the vector.
bool operator==(const BrickletDomains& a, const BrickletDomains& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace Store
