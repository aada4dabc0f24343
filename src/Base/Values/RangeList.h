#ifndef BASE_RANGELIST_H
#define BASE_RANGELIST_H

#include "Base/Values/ValuePair.h"

#include <memory>
#include <vector>

namespace Base {

// The ranges of values that something admits, in the order they were added. A new range is
// merged with the ranges it overlaps strictly; every range's values have the list's type.
class RangeList : protected std::vector<ValuePair> {
public:
    using Ranges = std::vector<ValuePair>;
    using Ranges::const_iterator;
    using Ranges::const_reverse_iterator;
    using Ranges::empty;
    using Ranges::iterator;
    using Ranges::reverse_iterator;
    using Ranges::size;

    RangeList() = default;
    RangeList(const RangeList& other);
    RangeList& operator=(const RangeList& other);
    virtual ~RangeList() = default;

    // Empties the list, then adds every range of the other list; the type name stays.
    virtual void setRangeList(const RangeList& other);
    virtual void addRange(const Value& first, const Value& second);
    virtual void addRange(const ValuePair& range);
    // False (with a warning) when no such range is listed.
    virtual bool removeRange(const Value& first, const Value& second);
    virtual bool removeRange(const ValuePair& range);
    // The last range with both ends equal to the pair's, or end().
    virtual const_iterator find(const ValuePair& range) const;
    virtual const String& getType() const { return m_type; }
    virtual std::unique_ptr<RangeList> clone() const;

    const ValuePair& at(const int& index) const { return Ranges::at(static_cast<size_t>(index)); }
    const ValuePair& operator[](const int& index) const { return Ranges::operator[](static_cast<size_t>(index)); }
    const_iterator begin() const { return Ranges::begin(); }
    const_iterator end() const { return Ranges::end(); }
    const_reverse_iterator rbegin() const { return Ranges::rbegin(); }

protected:
    // Orders the two values; throws Exception "Unable to add different value types" for a
    // value of another type than the list's.
    virtual ValuePair createRange(const Value& first, const Value& second);
    virtual void add(ValuePair& range);

    iterator begin() { return Ranges::begin(); }
    iterator end() { return Ranges::end(); }
    reverse_iterator rbegin() { return Ranges::rbegin(); }

    String m_type;
};

}  // namespace Base

#endif
