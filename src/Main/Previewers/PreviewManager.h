#ifndef MAIN_PREVIEWERS_PREVIEWMANAGER_H
#define MAIN_PREVIEWERS_PREVIEWMANAGER_H

#include "Base/Threads/Mutex.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QVector>

#include <map>

class ProcessedBrickletData;
class QAbstractItemModel;
class QModelIndex;

namespace Base {
class Outbox;
}
namespace Store {
class BrickletDescriptor;
}

namespace Main {

class BrickletDataProcessor;
class Previewer;

// The single owner of every previewer: it processes a bricklet on the calling (GUI) thread, makes
// the previewer of its kind, hands out the ids under which the strip shows it and keeps it, with the
// processor that holds the bricklet's raw data, until no slot refers to it. It also keeps the
// bricklets that continue a previewed measurement until a previewer takes them. GUI thread; only the
// list of pending bricklets is guarded (by a recursive mutex, taken by nothing else while held).
class PreviewManager {
public:
    static constexpr const wchar_t* UpdatePreviewSlotsRequested = L"Main.PreviewManager.UpdatePreviewSlotsRequested";
    static constexpr const wchar_t* UpdatePropertySheetRequested = L"Main.PreviewManager.UpdatePropertySheetRequested";

    // Makes the previewer of one bricklet kind from processed data; may throw.
    using PreviewerFactory = Previewer* (*)(ProcessedBrickletData* data);
    // Tells the user that a preview could not be made.
    using WarningFunction = void (*)(const QString& title, const QString& text);

    static PreviewManager& getInstance();
    virtual ~PreviewManager();

    PreviewManager(const PreviewManager&) = delete;
    PreviewManager& operator=(const PreviewManager&) = delete;

    // Processes the bricklet and makes its previewer with fresh ids; null (logged, the user warned)
    // when the bricklet gives nothing to show or its kind has no previewer. A quiet request (a picture
    // made inside another display) only logs the failure.
    Previewer* createPreviewer(const Store::BrickletDescriptor* descriptor, bool dragged, bool quiet = false);
    // A new previewer of the bricklet of the index's row (role 33 of column 0); null without one.
    Previewer* getPreviewerForIndex(const QAbstractItemModel* model, const QModelIndex& index, bool dragged);
    // Takes a previewer made elsewhere and gives it as many new ids as places it takes.
    Previewer* addPreviewer(Previewer* previewer);

    Previewer* findPreviewer(int id) const;
    // The processor kept beside the previewer; null for another or one made elsewhere.
    BrickletDataProcessor* getProcessor(const Previewer* previewer) const;
    // Deletes the previewer and its processor; nothing for a previewer not the manager's.
    void removePreviewer(Previewer* previewer);
    // Deletes every previewer; ids start from 0 again.
    void clear();
    // Deletes every previewer that none of the id lists refers to.
    void removeUnusedPreviewers(const QVector<QVector<int>>& idLists);
    int getPreviewerCount() const { return previewers.size(); }
    // In the order they were taken; null outside 0 … getPreviewerCount() - 1.
    Previewer* getPreviewerAt(int index) const
    {
        return index >= 0 && index < previewers.size() ? previewers[index] : nullptr;
    }

    // A bricklet the store added (remove false) or is removing (true). A bricklet stays pending
    // until it is removed or, when it continues another, a previewer that shows the other one takes
    // it at a later report.
    void addPendingBricklet(const Store::BrickletDescriptor* bricklet, bool remove);
    void clearPendingBricklets();
    QVector<const Store::BrickletDescriptor*> getPendingBricklets() const;

    // Ask the slots showing the previewer to repaint or to rebuild their property sheet.
    void requestUpdatePreviewSlots(const Previewer* previewer);
    void requestUpdatePropertySheet(const Previewer* previewer);

    // The previewer of a store bricklet type (0 … 15); each kind's previewer registers here.
    // Answers the factory it replaces.
    static PreviewerFactory setPreviewerFactory(int type, PreviewerFactory factory);
    static PreviewerFactory getPreviewerFactory(int type);
    // By default a modal warning box; answers the function it replaces.
    static WarningFunction setWarningFunction(WarningFunction function);

private:
    PreviewManager();
    void transmit(const wchar_t* type, const Previewer* previewer);
    void giveIds(Previewer* previewer);
    void notCreated(const Store::BrickletDescriptor* descriptor, bool quiet);
    // The first report of the bricklet that is still pending.
    void removePending(const Store::BrickletDescriptor* bricklet);
    void removePending(quint64 number);

    QVector<Previewer*> previewers;
    // At the index of the previewer whose data it made; null for a previewer made elsewhere.
    QVector<BrickletDataProcessor*> processors;
    int lastId = -1;
    // The pending bricklets in the order of their reports (by a growing number), and looked up by
    // bricklet: the store reports every bricklet it adds or removes, and a report looks only at the
    // successors of the bricklets previewers show.
    std::map<quint64, const Store::BrickletDescriptor*> pendingBricklets;
    QMultiHash<const Store::BrickletDescriptor*, quint64> pendingNumbers;
    quint64 nextPendingNumber = 0;
    mutable Base::Mutex mutex{true};
    Base::Outbox* outbox;
};

}  // namespace Main

#endif
