#include "Main/Previewers/PreviewSlot.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <atomic>

namespace Main {
namespace {

std::atomic<int64_t> lastSlotNumber{0};
const int slotTabHeight = 18;

}  // namespace

PreviewSlot::PreviewSlot(QWidget* parent) : QWidget(parent), slotNumber(++lastSlotNumber)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("PreviewSlot");
    slotRect = geometry();
}

PreviewSlot::PreviewSlot(QWidget* parent, const QRect& rect) : PreviewSlot(parent)
{
    setSlotGeometry(rect);
}

PreviewSlot::~PreviewSlot() = default;

void PreviewSlot::setSlotGeometry(const QRect& rect)
{
    slotRect = rect;
    setGeometry(rect);
}

void PreviewSlot::showDecisionMask(int allowed, const QPoint& position)
{
    decisionMask.show(allowed, position - slotRect.topLeft(), QRect(QPoint(0, 0), slotRect.size()));
    update();
}

void PreviewSlot::hideDecisionMask()
{
    decisionMask.hide();
    update();
}

bool PreviewSlot::addIds(const QVector<int>& newIds)
{
    if (newIds.isEmpty() || ids.size() + newIds.size() > getMaxPreviewerCount()) {
        return false;
    }
    for (int id : newIds) {
        if (!ids.contains(id)) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    if (activeId < 0) {
        activeId = ids.front();
    }
    update();
    return true;
}

bool PreviewSlot::addPreviewer(Previewer* previewer)
{
    return previewer != nullptr && addIds(previewer->getIds());
}

bool PreviewSlot::mergeSlot(PreviewSlot* slot)
{
    if (slot == nullptr || slot == this) {
        return false;
    }
    const PreviewManager& manager = PreviewManager::getInstance();
    QVector<int> known;
    for (int id : slot->getPreviewerIds()) {
        if (manager.findPreviewer(id) != nullptr) {
            known.push_back(id);
        }
    }
    return addIds(known) && known.size() == slot->getPreviewerIds().size();
}

bool PreviewSlot::addPreviewerById(int id)
{
    return PreviewManager::getInstance().findPreviewer(id) != nullptr && addIds({id});
}

void PreviewSlot::removeAllIds()
{
    for (int id : QVector<int>(ids)) {
        removePreviewer(id);
    }
    activeId = -1;
}

void PreviewSlot::replaceByPreviewer(Previewer* previewer)
{
    removeAllIds();
    addPreviewer(previewer);
}

void PreviewSlot::replaceBySlot(PreviewSlot* slot)
{
    removeAllIds();
    mergeSlot(slot);
}

void PreviewSlot::removePreviewer(int id)
{
    if (!ids.removeOne(id)) {
        return;
    }
    Previewer* previewer = PreviewManager::getInstance().findPreviewer(id);
    if (previewer != nullptr) {
        const QVector<int> own = previewer->getIds();
        if (std::none_of(ids.begin(), ids.end(), [&own](int other) { return own.contains(other); })) {
            previewer->closeSlotWidgets(this);
        }
    }
    if (activeId == id) {
        activeId = ids.isEmpty() ? -1 : ids.front();
    }
    update();
}

void PreviewSlot::removePreviewers(Previewer* previewer)
{
    if (previewer == nullptr) {
        return;
    }
    for (int id : previewer->getIds()) {
        removePreviewer(id);
    }
    update();
}

QVector<PreviewItem> PreviewSlot::getItems() const
{
    QVector<PreviewItem> items;
    const int count = ids.size();
    for (int i = 0; i < count; ++i) {
        const int left = slotRect.width() * i / count;
        const int right = slotRect.width() * (i + 1) / count;
        items.push_back(PreviewItem(ids[i], QRect(left, 0, right - left, slotTabHeight)));
    }
    return items;
}

std::optional<PreviewItem> PreviewSlot::findItemAt(const QPoint& stripPoint) const
{
    const QPoint local = stripPoint - slotRect.topLeft();
    for (const PreviewItem& item : getItems()) {
        if (item.getRect().contains(local)) {
            return item;
        }
    }
    return std::nullopt;
}

void PreviewSlot::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(area, Qt::white);
    const QVector<PreviewItem> items = getItems();
    const PreviewManager& manager = PreviewManager::getInstance();
    for (const PreviewItem& item : items) {
        const QRect tab = item.getRect().adjusted(0, 0, -1, 0);
        painter.fillRect(tab, item.getItemId() == activeId ? QColor(190, 210, 240) : QColor(225, 225, 225));
        painter.setPen(Qt::black);
        painter.drawRect(tab);
        painter.drawText(tab, Qt::AlignCenter, QString::number(item.getItemId()));
        Previewer* previewer = manager.findPreviewer(item.getItemId());
        if (previewer != nullptr) {
            const QRect body(tab.left(), slotTabHeight, tab.width(), height() - slotTabHeight);
            painter.save();
            painter.setClipRect(body);
            previewer->paint(&painter, item.getItemId(), body);
            painter.restore();
        }
    }
    decisionMask.paint(&painter);
    painter.setPen(Qt::darkGray);
    painter.drawRect(area);
}

void PreviewSlot::slot_closePropertySheet() { }

void PreviewSlot::slot_remakePropertySheet() { }

void PreviewSlot::slot_insertSlot(Previewer* previewer)
{
    if (previewer != nullptr) {
        emit sig_insertSlot(this, previewer);
    }
}

void PreviewSlot::keyPressEvent(QKeyEvent* event)
{
    emit sig_keyPressEvent(event);
}

void PreviewSlot::keyReleaseEvent(QKeyEvent* event)
{
    emit sig_keyReleaseEvent(event);
}

}  // namespace Main
