/*
 * Sets up a result from its descriptor and an optional bricklet list, and checks whether it holds
 * anything to show.
 */
#include "Main/Processing/ProcessedBrickletData.h"

ProcessedBrickletData::ProcessedBrickletData(Store::BrickletDescriptor* descriptor,
                                             const QVector<Store::BrickletDescriptor*>* list, bool drop)
    : brickletDescriptor(descriptor), fromDrop(drop)
{
    if (list != nullptr) {
        bricklets = *list;
    }
}

// Sizes, range and flags do not count: one non-empty list or image is enough.
bool ProcessedBrickletData::hasData() const
{
    for (const QVector<QPointF>& list : pointLists) {
        if (!list.isEmpty()) {
            return true;
        }
    }
    for (const std::vector<unsigned char>& image : imageData) {
        if (!image.empty()) {
            return true;
        }
    }
    return false;
}
