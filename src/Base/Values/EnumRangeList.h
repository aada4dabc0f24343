#ifndef BASE_ENUMRANGELIST_H
#define BASE_ENUMRANGELIST_H

#include "Base/Values/RangeList.h"

#include <vector>

namespace Base {

// The range list of enumeration indexes: ranges of Integer values.
class EnumRangeList : public RangeList {
public:
    EnumRangeList();
    EnumRangeList(const EnumRangeList& other) = default;
    EnumRangeList& operator=(const EnumRangeList& other) = default;

    using RangeList::addRange;
    using RangeList::removeRange;
    std::unique_ptr<RangeList> clone() const override;

    virtual void addRange(unsigned int first, unsigned int last);
    virtual bool removeRange(unsigned int first, unsigned int last);
    virtual void addIndex(unsigned int index);
    // Removes only a listed single-index range of that index.
    virtual void removeIndex(unsigned int index);
    // Every index the ranges cover, range by range in list order.
    virtual std::vector<int> getIndexList() const;
};

}  // namespace Base

#endif
