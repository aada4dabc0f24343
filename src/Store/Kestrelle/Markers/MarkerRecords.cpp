/*
 * Compares marker locations coordinate by coordinate and builds a gallery entry's text key from
 * four numbers of its id.
 */
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include "Base/Numeric/NumberText.h"

namespace Store {

bool SpsPosition::operator==(const SpsPosition& other) const
{
    // The doubles are compared exactly, without tolerance, so a NaN coordinate makes a position
    // unequal even to itself.
    return x == other.x && y == other.y && physicalX == other.physicalX && physicalY == other.physicalY;
}

bool ProfileLocations::operator==(const ProfileLocations& other) const
{
    return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 && physicalX1 == other.physicalX1 &&
        physicalY1 == other.physicalY1 && physicalX2 == other.physicalX2 && physicalY2 == other.physicalY2;
}

Base::String GalleryAction::getKey() const
{
    // Sub-index precedes index: dataId 7, sequenceNumber 2, itemIndex 3, itemSubIndex 1 give
    // "[7-2-1-3]".
    return L"[" + Base::formatInt(id.dataId) + L"-" + Base::formatInt(id.sequenceNumber) + L"-" +
        Base::formatInt(id.itemSubIndex) + L"-" + Base::formatInt(id.itemIndex) + L"]";
}

}  // namespace Store
