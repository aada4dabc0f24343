#include "Main/PreviewerKinds/ESpImagePropertiesHolder.h"

#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Logging/LogManager.h"

#include <memory>

namespace Main {

void ESpImagePropertiesHolder::setOperationPositionsShown(bool shown)
{
    samInterface->setCacheValid(false);
    pointMarkersShown = shown;
}

int ESpImagePropertiesHolder::getHolderPBSetIndex() const
{
    bool number = false;
    const int value = pbSetText.trimmed().toInt(&number, 10);
    return number ? value - 1 : -1;
}

void ESpImagePropertiesHolder::selectImage(int method)
{
    reprocess(getHolderPBSetIndex(), method);
}

void ESpImagePropertiesHolder::selectPBSet(int zeroBasedIndex)
{
    reprocess(zeroBasedIndex, imageSelection);
}

void ESpImagePropertiesHolder::reprocess(int zeroBasedIndex, int method)
{
    if (zeroBasedIndex < 0) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"ESpImagePropertiesHolder: no peak/background set " << zeroBasedIndex << L"; nothing processed");
        return;
    }
    ProcessedBrickletData*& dataRef = samInterface->getProcessedDataRef();
    samInterface->setCacheValid(false);
    dataRef->setFullProcessing(true);
    // The run fills fresh data: a run that fails half-way leaves the data shown whole.
    auto fresh =
        std::make_unique<ProcessedBrickletData>(dataRef->getBrickletDescriptor(), nullptr, dataRef->isFromDrop());
    fresh->setFullProcessing(true);
    BrickletDataProcessor* processor = samInterface->getProcessor(fresh.get());
    if (processor == nullptr) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"ESpImagePropertiesHolder: no processor kept for the previewer; the data shown stay");
    } else {
        samInterface->setProcessorPBSetIndex(zeroBasedIndex);
        samInterface->setProcessorImageSelection(method);
        processor->processBrickletData();
        if (fresh->hasData()) {
            delete dataRef;
            dataRef = fresh.release();
        } else {
            // The processor goes on with the data shown.
            samInterface->getProcessor(dataRef);
            BASE_TRACE(L"Main", Base::Warning,
                       L"ESpImagePropertiesHolder: the set " << zeroBasedIndex << L" with method " << method
                                                             << L" gave nothing to show; the data shown stay");
        }
    }
    samInterface->clearIdContents();
    samInterface->setIds(samInterface->getIds());
}

QMap<int, QList<int>> ESpImagePropertiesHolder::getPBSets() const
{
    if (samInterface->getProcessor(samInterface->getProcessedDataRef()) == nullptr) {
        return {};
    }
    return samInterface->getPBSetMap();
}

QStringList ESpImagePropertiesHolder::getPBSetNames() const
{
    if (samInterface->getProcessor(samInterface->getProcessedDataRef()) == nullptr) {
        return {};
    }
    QStringList names;
    for (const auto& entry : samInterface->getPBSetNameMap()) {
        names.append(toQString(entry.second));
    }
    return names;
}

}  // namespace Main
