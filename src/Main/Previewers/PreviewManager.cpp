#include "Main/Previewers/PreviewManager.h"

#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/PreviewerKinds/PreviewerKinds.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/VString.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QAbstractItemModel>
#include <QModelIndex>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <utility>

namespace Main {

namespace {

constexpr int brickletTypeCount = 16;

// The previewer of each store bricklet type. A kind whose previewer is not part of the program yet
// has none: its bricklets are reported as an unhandled preview type.
PreviewManager::PreviewerFactory previewerOfType[brickletTypeCount] = {
    createSpsCurvePreviewer,  //  0 "SPM Spectroscopy": SpsCurvePreviewer
    createAtMaCurvePreviewer,  //  1 "Atom Manipulation": AtMaCurvePreviewer
    createForceCurvePreviewer,  //  2 "Force Curve": ForceCurvePreviewer
    createPhaseAmplitudeCurvePreviewer,  //  3 "Phase/Amplitude Curve": PhaseAmplitudeCurvePreviewer
    createSignalOverTimeCurvePreviewer,  //  4 "Signal Over Time": SignalOverTimeCurvePreviewer
    createInterferometerCurvePreviewer,  //  5 "Interferometer Curve": InterferometerCurvePreviewer
    createSimpleCurvePreviewer,  //  6 "1D Curve": SimpleCurvePreviewer
    createSpmImagePreviewer,  //  7 "2D SPM": SpmImagePreviewer
    createESpImagePreviewer,  //  8 "2D ESp": ESpImagePreviewer
    createESpDemMultipointPreviewer,  //  9 "Path Spectroscopy": ESpDemMultipointPreviewer
    createESpSpectraPreviewer,  // 10 "ESp Region": ESpSpectraPreviewer
    createVolumeCITSPreviewer,  // 11 "Volume CITS": VolumeCITSPreviewer
    createESpRawDemMultipointPreviewer,  // 12 "Raw Path Spectroscopy": ESpRawDemMultipointPreviewer
    createESpDemImagePreviewer,  // 13 "ESp SEM/SAM": ESpDemImagePreviewer
    createESpSnapshotPreviewer,  // 14 "ESp Snapshot Sequence": ESpSnapshotPreviewer
    createESpRawDemImagePreviewer,  // 15 "ESp Image Map": ESpRawDemImagePreviewer
};

// As every box of the program, so that a run that takes the boxes (the screenshot run) gets this
// one too instead of waiting on it.
void showWarningBox(const QString& title, const QString& text)
{
    showMessageBox(MessageBoxKind::Warning, title, text);
}

PreviewManager::WarningFunction warningFunction = showWarningBox;

Base::String fileNameOf(const Store::BrickletDescriptor* descriptor)
{
    return descriptor != nullptr && descriptor->getChunkBricklet() != nullptr ? descriptor->getFileName()
                                                                              : Base::String(L"<unknown>");
}

}  // namespace

PreviewManager& PreviewManager::getInstance()
{
    static PreviewManager instance;
    return instance;
}

PreviewManager::PreviewManager() : outbox(Base::MessageBoxManager::getInstance().createOutbox(L"PreviewManager"))
{
    outbox->registerType(UpdatePreviewSlotsRequested);
    outbox->registerType(UpdatePropertySheetRequested);
}

PreviewManager::~PreviewManager()
{
    clear();
    outbox->unregisterType(UpdatePreviewSlotsRequested);
    outbox->unregisterType(UpdatePropertySheetRequested);
    Base::MessageBoxManager::getInstance().deleteOutbox(L"PreviewManager");
}

PreviewManager::PreviewerFactory PreviewManager::setPreviewerFactory(int type, PreviewerFactory factory)
{
    if (type < 0 || type >= brickletTypeCount) {
        return nullptr;
    }
    return std::exchange(previewerOfType[type], factory);
}

PreviewManager::PreviewerFactory PreviewManager::getPreviewerFactory(int type)
{
    return type >= 0 && type < brickletTypeCount ? previewerOfType[type] : nullptr;
}

PreviewManager::WarningFunction PreviewManager::setWarningFunction(WarningFunction function)
{
    return std::exchange(warningFunction, function != nullptr ? function : showWarningBox);
}

Previewer* PreviewManager::createPreviewer(const Store::BrickletDescriptor* descriptor, bool dragged, bool quiet)
{
    if (descriptor == nullptr) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"PreviewManager: Preview not created - no bricklet given");
        return nullptr;
    }
    // The store hands its descriptors out as const; the processed data name the bricklet they hold,
    // which the store still owns.
    auto data =
        std::make_unique<ProcessedBrickletData>(const_cast<Store::BrickletDescriptor*>(descriptor), nullptr, dragged);
    data->setFullProcessing(true);
    data->setFromDrop(dragged);
    std::unique_ptr<BrickletDataProcessor> processor(BrickletDataProcessorCreator(data.get()).getProcessor());
    if (processor != nullptr) {
        // Every failure of the run is logged there; the data hold what it got.
        processor->processBrickletData();
    }

    std::unique_ptr<Previewer> previewer;
    try {
        if (data->hasData()) {
            const int type = descriptor->getBrickletType();
            const PreviewerFactory factory = getPreviewerFactory(type);
            if (factory != nullptr) {
                // The previewer's base owns the data from its construction on, also when a later part
                // of the construction throws; a factory that makes nothing leaves them here.
                ProcessedBrickletData* handed = data.release();
                previewer.reset(factory(handed));
                if (previewer == nullptr) {
                    data.reset(handed);
                }
            } else {
                BASE_ERRLOG(getPackageName(), Base::Warning,
                            L"PreviewManager: unhandled preview type>"
                                << Store::BrickletDescriptor::brickletTypeToString(
                                       static_cast<Store::BrickletDescriptor::enBrickletType>(type))
                                << L"<");
            }
        }
        if (previewer != nullptr) {
            previewer->prepareDisplay();
        }
    } catch (const Base::Exception& exception) {
        previewer.reset();
        BASE_ERRLOG(getPackageName(), Base::Error, L"PreviewManager: " << exception.getMessage());
    } catch (const std::exception& exception) {
        previewer.reset();
        BASE_ERRLOG(getPackageName(), Base::Error, L"PreviewManager: " << Base::String(exception.what(), false));
    } catch (...) {
        previewer.reset();
        BASE_ERRLOG(getPackageName(), Base::Error, L"PreviewManager: unknown exception while preparing the preview");
    }

    // A previewer with no place to be shown in would never be found again.
    if (previewer == nullptr || previewer->getPlaceCount() < 1) {
        previewer.reset();
        processor.reset();
        notCreated(descriptor, quiet);
        return nullptr;
    }
    Previewer* made = previewer.release();
    giveIds(made);
    previewers.push_back(made);
    processors.push_back(processor.release());
    return made;
}

void PreviewManager::notCreated(const Store::BrickletDescriptor* descriptor, bool quiet)
{
    BASE_ERRLOG(getPackageName(), Base::Error,
                L"PreviewManager: Preview not created - " << L"Failed to process object data for >"
                                                          << fileNameOf(descriptor) << L"<");
    if (quiet) {
        return;
    }
    warningFunction(QStringLiteral("Show Preview"),
                    QStringLiteral("Unable to display data") + QLatin1Char('\n') +
                        QStringLiteral("The data object contains information that cannot be processed."));
}

Previewer* PreviewManager::getPreviewerForIndex(const QAbstractItemModel* model, const QModelIndex& index, bool dragged)
{
    if (model == nullptr || !index.isValid() || index.model() != model) {
        return nullptr;
    }
    const QVariant address = model->data(model->index(index.row(), 0), ItemPointerRole);
    const qulonglong value = address.isValid() ? address.toULongLong() : 0;
    if (value == 0) {
        return nullptr;
    }
    return createPreviewer(reinterpret_cast<const Store::BrickletDescriptor*>(static_cast<quintptr>(value)), dragged);
}

void PreviewManager::giveIds(Previewer* previewer)
{
    QVector<int> ids;
    for (int i = 0; i < previewer->getPlaceCount(); ++i) {
        ids.push_back(++lastId);
    }
    previewer->setIds(ids);
}

Previewer* PreviewManager::addPreviewer(Previewer* previewer)
{
    if (previewer == nullptr || previewers.contains(previewer)) {
        return previewer;
    }
    giveIds(previewer);
    previewers.push_back(previewer);
    processors.push_back(nullptr);
    return previewer;
}

Previewer* PreviewManager::findPreviewer(int id) const
{
    if (id < 0) {
        return nullptr;
    }
    for (Previewer* previewer : previewers) {
        if (previewer->getIds().contains(id)) {
            return previewer;
        }
    }
    return nullptr;
}

BrickletDataProcessor* PreviewManager::getProcessor(const Previewer* previewer) const
{
    const int index = previewers.indexOf(const_cast<Previewer*>(previewer));
    return index < 0 ? nullptr : processors.at(index);
}

void PreviewManager::removePreviewer(Previewer* previewer)
{
    const int index = previewer != nullptr ? previewers.indexOf(previewer) : -1;
    if (index < 0) {
        return;
    }
    // Taken out of the lists first: a previewer's destructor may look for others.
    previewers.remove(index);
    BrickletDataProcessor* processor = processors.takeAt(index);
    delete previewer;
    delete processor;
}

void PreviewManager::clear()
{
    while (!previewers.isEmpty()) {
        removePreviewer(previewers.back());
    }
    lastId = -1;
}

void PreviewManager::removeUnusedPreviewers(const QVector<QVector<int>>& idLists)
{
    QVector<Previewer*> used;
    for (const QVector<int>& ids : idLists) {
        for (int id : ids) {
            Previewer* previewer = findPreviewer(id);
            if (previewer != nullptr && !used.contains(previewer)) {
                used.push_back(previewer);
            }
        }
    }
    for (Previewer* previewer : QVector<Previewer*>(previewers)) {
        if (!used.contains(previewer)) {
            removePreviewer(previewer);
        }
    }
}

void PreviewManager::removePending(quint64 number)
{
    const auto found = pendingBricklets.find(number);
    if (found == pendingBricklets.end()) {
        return;
    }
    const Store::BrickletDescriptor* bricklet = found->second;
    pendingBricklets.erase(found);
    pendingNumbers.remove(bricklet, number);
}

void PreviewManager::removePending(const Store::BrickletDescriptor* bricklet)
{
    const QList<quint64> numbers = pendingNumbers.values(bricklet);
    if (!numbers.isEmpty()) {
        removePending(*std::min_element(numbers.begin(), numbers.end()));
    }
}

void PreviewManager::addPendingBricklet(const Store::BrickletDescriptor* bricklet, bool remove)
{
    // Who takes what is decided under the lock; the previewers are told after it is released.
    QVector<QPair<Previewer*, const Store::BrickletDescriptor*>> handOvers;
    {
        Base::MutexLocker lock(mutex);
        if (remove) {
            removePending(bricklet);
            return;
        }
        if (bricklet != nullptr) {
            const quint64 number = nextPendingNumber++;
            pendingBricklets.emplace(number, bricklet);
            pendingNumbers.insert(bricklet, number);
        }
        // The pending bricklets that continue one a previewer shows (its successor, linked both
        // ways), in the order of their reports.
        std::set<quint64> candidates;
        for (Previewer* previewer : previewers) {
            const ProcessedBrickletData* data = previewer->getProcessedData();
            if (data == nullptr) {
                continue;
            }
            for (const Store::BrickletDescriptor* shown : data->getBricklets()) {
                const Store::BrickletDescriptor* successor = shown != nullptr ? shown->getSuccessor() : nullptr;
                if (successor != nullptr && successor->getPredecessor() == shown) {
                    for (const quint64 number : pendingNumbers.values(successor)) {
                        candidates.insert(number);
                    }
                }
            }
        }
        QVector<const Store::BrickletDescriptor*> taken;
        for (const quint64 number : candidates) {
            const Store::BrickletDescriptor* pending = pendingBricklets.at(number);
            auto* predecessor = const_cast<Store::BrickletDescriptor*>(pending->getPredecessor());
            for (Previewer* previewer : previewers) {
                const ProcessedBrickletData* data = previewer->getProcessedData();
                if (data != nullptr && data->getBricklets().contains(predecessor)) {
                    handOvers.push_back(qMakePair(previewer, pending));
                    if (!taken.contains(pending)) {
                        taken.push_back(pending);
                    }
                }
            }
        }
        for (const Store::BrickletDescriptor* gone : taken) {
            removePending(gone);
        }
    }
    for (const auto& handOver : handOvers) {
        // One taking a bricklet may have made the strip let another previewer go.
        if (previewers.contains(handOver.first)) {
            handOver.first->appendBricklet(handOver.second);
        }
    }
}

void PreviewManager::clearPendingBricklets()
{
    Base::MutexLocker lock(mutex);
    pendingBricklets.clear();
    pendingNumbers.clear();
}

QVector<const Store::BrickletDescriptor*> PreviewManager::getPendingBricklets() const
{
    Base::MutexLocker lock(mutex);
    QVector<const Store::BrickletDescriptor*> pending;
    pending.reserve(static_cast<int>(pendingBricklets.size()));
    for (const auto& entry : pendingBricklets) {
        pending.push_back(entry.second);
    }
    return pending;
}

void PreviewManager::requestUpdatePreviewSlots(const Previewer* previewer)
{
    transmit(UpdatePreviewSlotsRequested, previewer);
}

void PreviewManager::requestUpdatePropertySheet(const Previewer* previewer)
{
    transmit(UpdatePropertySheetRequested, previewer);
}

void PreviewManager::transmit(const wchar_t* type, const Previewer* previewer)
{
    if (previewer == nullptr) {
        return;
    }
    // The receivers look the previewer up by its first id; no address crosses the bus.
    outbox->transmitMessage(type, L"Previewer", Base::VString(std::to_wstring(previewer->getFirstId())));
}

}  // namespace Main
