#ifndef MAIN_PREVIEWERS_PREVIEWMANAGER_H
#define MAIN_PREVIEWERS_PREVIEWMANAGER_H

#include "Base/Threads/Mutex.h"

#include <QSet>
#include <QVector>

class QAbstractItemModel;
class QModelIndex;

namespace Base {
class Outbox;
}
namespace Store {
class BrickletDescriptor;
}

namespace Main {

class Previewer;

// The single owner of every previewer: hands out the ids under which the strip shows them and
// keeps them until no slot refers to them. GUI thread, except addPendingBricklet.
class PreviewManager {
public:
    static constexpr const wchar_t* UpdatePreviewSlotsRequested = L"Main.PreviewManager.UpdatePreviewSlotsRequested";
    static constexpr const wchar_t* UpdatePropertySheetRequested = L"Main.PreviewManager.UpdatePropertySheetRequested";

    static PreviewManager& getInstance();
    virtual ~PreviewManager();

    PreviewManager(const PreviewManager&) = delete;
    PreviewManager& operator=(const PreviewManager&) = delete;

    // Null until the previewers of the bricklet kinds exist.
    Previewer* getPreviewerForIndex(const QAbstractItemModel* model, const QModelIndex& index, bool create);
    // Takes the previewer and gives it as many new ids as places it takes.
    Previewer* addPreviewer(Previewer* previewer);

    Previewer* findPreviewer(int id) const;
    // Deletes every previewer; ids start from 0 again.
    void clear();
    // Deletes every previewer that none of the id lists refers to.
    void removeUnusedPreviewers(const QVector<QVector<int>>& idLists);
    int getPreviewerCount() const { return previewers.size(); }

    // Any thread.
    void addPendingBricklet(const Store::BrickletDescriptor* bricklet, bool remove);
    void clearPendingBricklets();
    QVector<const Store::BrickletDescriptor*> getPendingBricklets() const;

    // Ask the slots showing the previewer to repaint or to rebuild their property sheet.
    void requestUpdatePreviewSlots(const Previewer* previewer);
    void requestUpdatePropertySheet(const Previewer* previewer);

private:
    PreviewManager();
    void transmit(const wchar_t* type, const Previewer* previewer);

    QVector<Previewer*> previewers;
    int lastId = -1;
    mutable Base::Mutex mutex{true};
    // Looked up on every bricklet the store adds or removes: a set.
    QSet<const Store::BrickletDescriptor*> pendingBricklets;
    Base::Outbox* outbox;
};

}  // namespace Main

#endif
