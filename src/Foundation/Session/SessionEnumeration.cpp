// The walk over the loaded bricklets, their kinds and their relations. The session keeps no state for
// them: a walk's state lives in the caller's context cell, a bricklet is the address of the result
// store's descriptor, a selection the address of the host's filter.
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"

namespace Kestrelle {

namespace {

using Store::BrickletDescriptor;

Store::ExpResultManager& resultSets()
{
    return Store::LoadManager::getInstance().getExperimentResults();
}

const Store::FilterDescriptor* asFilter(void* selection)
{
    return static_cast<const Store::FilterDescriptor*>(selection);
}

const BrickletDescriptor* asDescriptor(void* bricklet)
{
    return static_cast<const BrickletDescriptor*>(bricklet);
}

void* asHandle(const BrickletDescriptor* descriptor)
{
    return const_cast<BrickletDescriptor*>(descriptor);
}

bool isSelected(const BrickletDescriptor* descriptor, const Store::FilterDescriptor* selection)
{
    return selection == nullptr || descriptor->matches(*selection);
}

// A neighbour outside the selection is not skipped: it hides the ones beyond it.
void* selectedNeighbour(const BrickletDescriptor* neighbour, void* selection)
{
    return neighbour != nullptr && isSelected(neighbour, asFilter(selection)) ? asHandle(neighbour) : nullptr;
}

std::vector<void*> selectedOf(const std::vector<const BrickletDescriptor*>& descriptors, void* selection)
{
    std::vector<void*> kept;
    for (const BrickletDescriptor* descriptor : descriptors) {
        if (descriptor != nullptr && isSelected(descriptor, asFilter(selection))) {
            kept.push_back(asHandle(descriptor));
        }
    }
    return kept;
}

}  // namespace

int Session::getBrickletCount()
{
    return resultSets().getBrickletCount(nullptr);
}

void* Session::getNextBricklet(void** context, void* selection)
{
    if (context == nullptr) {
        return nullptr;
    }
    BrickletDescriptor* bricklet = nullptr;
    // The selection counts at the walk's start only: the store keeps it in the walk's state.
    if (*context == nullptr) {
        resultSets().findFirstBricklet(context, asFilter(selection), &bricklet);
    } else {
        resultSets().findNextBricklet(*context, &bricklet);
    }
    if (bricklet == nullptr) {
        resultSets().findCloseBricklet(context);
        *context = nullptr;
    }
    return bricklet;
}

void Session::releaseBrickletContext(void** context)
{
    if (context != nullptr && *context != nullptr) {
        resultSets().findCloseBricklet(context);
        *context = nullptr;
    }
}

Session::BrickletTypeCode Session::getType(void* bricklet)
{
    if (bricklet == nullptr) {
        return BTC_Unset;
    }
    // By the store's kind 0 to 15; plug-ins test these numbers, which are not the kind plus one.
    static const BrickletTypeCode codes[] = {
        BTC_SPMSpectroscopy,
        BTC_AtomManipulation,
        BTC_ForceCurve,
        BTC_PhaseAmplitudeCurve,
        BTC_SignalOverTime,
        BTC_InterferometerCurve,
        BTC_1DCurve,
        BTC_2DSPM,
        BTC_2DESp,
        BTC_PathSpectroscopy,
        BTC_ESpRegion,
        BTC_VolumeCITS,
        BTC_RawPathSpectroscopy,
        BTC_ESpSEMSAM,
        BTC_ESpSnapshotSequence,
        BTC_ESpImageMap,
    };
    const int kind = static_cast<int>(asDescriptor(bricklet)->getBrickletType());
    return kind >= 0 && kind < static_cast<int>(sizeof(codes) / sizeof(codes[0])) ? codes[kind] : BTC_Unset;
}

void* Session::getPredecessorBricklet(void* bricklet, void* selection)
{
    return bricklet == nullptr ? nullptr : selectedNeighbour(asDescriptor(bricklet)->getPredecessor(), selection);
}

void* Session::getSuccessorBricklet(void* bricklet, void* selection)
{
    return bricklet == nullptr ? nullptr : selectedNeighbour(asDescriptor(bricklet)->getSuccessor(), selection);
}

std::vector<void*> Session::getReferencedBricklets(void* bricklet, void* selection)
{
    return bricklet == nullptr ? std::vector<void*>()
                               : selectedOf(asDescriptor(bricklet)->getReferencedBricklets(), selection);
}

std::vector<void*> Session::getDependingBricklets(void* bricklet, void* selection)
{
    return bricklet == nullptr ? std::vector<void*>()
                               : selectedOf(asDescriptor(bricklet)->getDependantBricklets(), selection);
}

}  // namespace Kestrelle
