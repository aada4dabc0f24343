#include "Main/Previewers/PreviewManager.h"

#include "Base/Bus/Message.h"
#include "Base/Bus/MessageBoxManager.h"
#include "Base/Bus/Outbox.h"
#include "Base/Values/VString.h"
#include "Main/Previewers/Previewer.h"

#include <algorithm>
#include <set>

namespace Main {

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
    qDeleteAll(previewers);
}

Previewer* PreviewManager::getPreviewerForIndex(const QAbstractItemModel* /*model*/, const QModelIndex& /*index*/,
                                                bool /*create*/)
{
    return nullptr;
}

Previewer* PreviewManager::addPreviewer(Previewer* previewer)
{
    if (previewer == nullptr || previewers.contains(previewer)) {
        return previewer;
    }
    QVector<int> ids;
    for (int i = 0; i < previewer->getPlaceCount(); ++i) {
        ids.push_back(++lastId);
    }
    previewer->setIds(ids);
    previewers.push_back(previewer);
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

void PreviewManager::clear()
{
    // Taken out first: a previewer's destructor may look for others.
    const QVector<Previewer*> gone = std::exchange(previewers, {});
    qDeleteAll(gone);
    lastId = -1;
}

void PreviewManager::removeUnusedPreviewers(const QVector<QVector<int>>& idLists)
{
    std::set<int> used;
    for (const QVector<int>& ids : idLists) {
        used.insert(ids.begin(), ids.end());
    }
    QVector<Previewer*> unused;
    for (Previewer* previewer : previewers) {
        const QVector<int> ids = previewer->getIds();
        if (std::none_of(ids.begin(), ids.end(), [&used](int id) { return used.count(id) > 0; })) {
            unused.push_back(previewer);
        }
    }
    for (Previewer* previewer : unused) {
        previewers.removeAll(previewer);
    }
    qDeleteAll(unused);
}

void PreviewManager::addPendingBricklet(const Store::BrickletDescriptor* bricklet, bool remove)
{
    Base::MutexLocker lock(mutex);
    if (remove) {
        pendingBricklets.remove(bricklet);
    } else if (bricklet != nullptr) {
        pendingBricklets.insert(bricklet);
    }
}

void PreviewManager::clearPendingBricklets()
{
    Base::MutexLocker lock(mutex);
    pendingBricklets.clear();
}

QVector<const Store::BrickletDescriptor*> PreviewManager::getPendingBricklets() const
{
    Base::MutexLocker lock(mutex);
    return QVector<const Store::BrickletDescriptor*>(pendingBricklets.begin(), pendingBricklets.end());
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
