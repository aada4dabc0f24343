/*
 * Both scan kinds share one helper, so their reference channel numbers always agree.
 */
#include "Base/ESpectroscopy/ESpScanParameters.h"

namespace Base {

namespace {

int32_t referenceChannel(int32_t channelCount)
{
    if (channelCount < 2) {
        return channelCount;
    }
    // The remainder rounds odd counts up: 5 gives 2 + 1 = 3, 4 gives 2.
    return channelCount / 2 + channelCount % 2;
}

}  // namespace

int32_t ESpESCAScanParameters::computeReferenceChannelNum(int32_t channelCount)
{
    return referenceChannel(channelCount);
}

int32_t ESpDEMScanParameters::computeReferenceChannelNum(int32_t channelCount)
{
    return referenceChannel(channelCount);
}

}  // namespace Base
