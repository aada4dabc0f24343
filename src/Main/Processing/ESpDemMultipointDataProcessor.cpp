/*
 * Adapts the peak/background processing to a row of points: the energy axis is accepted in two
 * places, and the finished plane is kept as plain values that the owner collects after the run.
 */
#include "Main/Processing/ESpDemMultipointDataProcessor.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>

namespace Main {

ESpDemMultipointDataProcessor::ESpDemMultipointDataProcessor(BrickletDataProcessor* ownerProcessor,
                                                             ProcessedBrickletData* data)
    : ESpDemImageDataProcessor(ownerProcessor, data)
{
    height = 1;
}

void ESpDemMultipointDataProcessor::setUpEnergyLoop()
{
    if (demBricklet == nullptr) {
        fail(L"Invalid bricklet descriptor; empty pointer.", 36, __FILE__, L"Invalid bricklet reference object.");
    }
    // Per point or per line of points; the channel axis, when there is one, comes first.
    const int offset = findAxisPosition(L"Channel number") == -1 ? 0 : 1;
    int position = findAxisPosition(L"Kinetic Energy");
    if (position != offset && position != offset + 1) {
        position = findAxisPosition(L"Kinetic Energy.auger");
    }
    if (position != offset && position != offset + 1) {
        fail(L"Unable to locate the energy axis in the current axes set.", offset == 0 ? 56 : 75, __FILE__,
             L"Invalid axes description encountered.");
    }
    // The position is counted without the channel axis, so the result is 0 or 1. With a channel
    // axis in front and the energy at position 2, it is 2 - 1 = 1.
    energyLoop = position - offset;
}

void ESpDemMultipointDataProcessor::deliverPlane(const std::vector<int32_t>& plane, int64_t count)
{
    // The copy stops at the shorter of count and the plane's length, so a larger count cannot read
    // past the end.
    values.assign(plane.begin(), plane.begin() + std::min(count, static_cast<int64_t>(plane.size())));
}

}  // namespace Main
