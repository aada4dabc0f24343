/*
 * Adapts the general range list to enumeration indexes by wrapping the bounds in Integer values.
 * Single indexes are treated as ranges with equal bounds, and the storing itself is left to
 * RangeList. getIndexList goes the other way and expands the stored ranges into plain ints.
 */
#include "Base/Values/EnumRangeList.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Integer.h"

namespace Base {

namespace {

// The located trace text names a fixed line, stable across edits of this file.
const int enumRangeTraceLine = 94;

}  // namespace

EnumRangeList::EnumRangeList()
{
    m_type = L"Integer";
}

std::unique_ptr<RangeList> EnumRangeList::clone() const
{
    auto copy = std::make_unique<EnumRangeList>();
    copy->setRangeList(*this);
    return copy;
}

void EnumRangeList::addRange(unsigned int first, unsigned int last)
{
    // The qualified name calls the base's version directly, with no virtual dispatch.
    RangeList::addRange(Integer(static_cast<int>(first)), Integer(static_cast<int>(last)));
}

bool EnumRangeList::removeRange(unsigned int first, unsigned int last)
{
    return RangeList::removeRange(Integer(static_cast<int>(first)), Integer(static_cast<int>(last)));
}

void EnumRangeList::addIndex(unsigned int index)
{
    addRange(index, index);
}

void EnumRangeList::removeIndex(unsigned int index)
{
    removeRange(index, index);
}

std::vector<int> EnumRangeList::getIndexList() const
{
    std::vector<int> indexes;
    // Tested before the type, so an empty list gives an empty result whatever its type name is.
    if (empty()) {
        return indexes;
    }
    // Other kinds can answer toInt as well, a Double of 2.7 giving 2, so the type name is checked
    // instead of relying on the conversion.
    if (getType() != L"Integer") {
        BASE_TRACE(getPackageName(), Error,
                   locatedMessage(L"Unable to create an index list for >" + getType() + L"< values.",
                                  enumRangeTraceLine, L"EnumRangeList"));
        BASE_ERRLOG(getPackageName(), Error, L"Unable to create an index list.");
        throw Exception(L"Unable to create an index list.");
    }
    // Both ends are included: 2 to 4 gives 2, 3, 4, and a range whose first bound exceeds its last
    // gives nothing. This loop neither sorts nor drops repeated indexes.
    for (const ValuePair& range : *this) {
        const int last = range.getSecond().toInt();
        // Counted in 64 bits so that a range ending at the largest int stops there.
        for (int64_t index = range.getFirst().toInt(); index <= last; ++index) {
            indexes.push_back(static_cast<int>(index));
        }
    }
    return indexes;
}

}  // namespace Base
