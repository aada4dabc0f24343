#include "Main/Processing/BrickletDataProcessorCreator.h"

#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ESpImageBrickletDataProcessor.h"
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"

#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <set>

namespace Main {

namespace {

using Create = BrickletDataProcessor* (*)(ProcessedBrickletData*);

template <class Processor> BrickletDataProcessor* create(ProcessedBrickletData* data)
{
    return new Processor(data);
}

// The processor of each bricklet type, by type number.
const Create processorOfType[16] = {
    create<CurveBrickletDataProcessor>,  // 0 "SPM Spectroscopy"
    create<CurveBrickletDataProcessor>,  // 1 "Atom Manipulation"
    create<CurveBrickletDataProcessor>,  // 2 "Force Curve"
    create<CurveBrickletDataProcessor>,  // 3 "Phase/Amplitude Curve"
    create<CurveBrickletDataProcessor>,  // 4 "Signal Over Time"
    create<CurveBrickletDataProcessor>,  // 5 "Interferometer Curve"
    create<CurveBrickletDataProcessor>,  // 6 "1D Curve"
    create<ImageBrickletDataProcessor>,  // 7 "2D SPM"
    create<ESpImageBrickletDataProcessor>,  // 8 "2D ESp"
    create<ESpDemMultipointBrickletDataProcessor>,  // 9 "Path Spectroscopy"
    create<ESpSpectraBrickletDataProcessor>,  // 10 "ESp Region"
    create<VolumeCITSBrickletDataProcessor>,  // 11 "Volume CITS"
    create<ESpRawDemMultipointBrickletDataProcessor>,  // 12 "Raw Path Spectroscopy"
    create<ESpDemImageBrickletDataProcessor>,  // 13 "ESp SEM/SAM"
    create<ESpSnapshotBrickletDataProcessor>,  // 14 "ESp Snapshot Sequence"
    create<ESpRawDemImageBrickletDataProcessor>,  // 15 "ESp Image Map"
};

}  // namespace

BrickletDataProcessorCreator::BrickletDataProcessorCreator(ProcessedBrickletData* data)
{
    Store::BrickletDescriptor* descriptor = data ? data->getBrickletDescriptor() : nullptr;
    if (descriptor == nullptr) {
        return;
    }
    data->setBricklets(collectBricklets(descriptor));
    const int type = descriptor->getBrickletType();
    const Create make = type >= 0 && type < 16 ? processorOfType[type] : nullptr;
    if (make != nullptr) {
        processor = make(data);
        return;
    }
    const Base::String fileName =
        descriptor->getChunkBricklet() != nullptr ? descriptor->getFileName() : Base::String(L"<unknown>");
    BASE_ERRLOG(L"Main", Base::Error,
                L"Factory: Cannot create a DataProcessor for >"
                    << fileName << L"< of type >"
                    << Store::BrickletDescriptor::brickletTypeToString(descriptor->getBrickletType()) << L"<");
}

QVector<Store::BrickletDescriptor*>
BrickletDataProcessorCreator::collectBricklets(Store::BrickletDescriptor* descriptor)
{
    QVector<Store::BrickletDescriptor*> chain;
    if (descriptor == nullptr) {
        return chain;
    }
    // A loader thread links repetitions while the set loads: the links are read under the set's lock.
    const auto walk = [&chain, descriptor] {
        std::set<const Store::BrickletDescriptor*> met{descriptor};
        const Store::BrickletDescriptor* first = descriptor;
        for (const Store::BrickletDescriptor* previous = first->getPredecessor();
             previous != nullptr && met.insert(previous).second; previous = previous->getPredecessor()) {
            first = previous;
        }
        met.clear();
        for (const Store::BrickletDescriptor* next = first; next != nullptr && met.insert(next).second;
             next = next->getSuccessor()) {
            // The store hands out its descriptors as const; the processed data list them as the
            // bricklets it holds, which the store still owns.
            chain.append(const_cast<Store::BrickletDescriptor*>(next));
        }
    };
    if (const Store::ExpResult* set = descriptor->getExpResult()) {
        set->readBricklet(walk);
    } else {
        walk();
    }
    return chain;
}

}  // namespace Main
