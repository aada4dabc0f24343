/*
 * Turns clicks on the header into new key lists for the sorting proxy it shows. A mouse release
 * records the Ctrl state, the base class then emits sectionClicked, and onSectionClicked builds a
 * list from the proxy's current keys and hands it to sortBy. With another kind of model the click
 * signal stays unconnected.
 */
#include "Main/Views/MultiHeaderView.h"

#include "Main/Application/MainLog.h"
#include "Main/Views/MultiSortFilterProxyModel.h"

#include "Base/Logging/LogManager.h"

#include <QMouseEvent>

namespace Main {

MultiHeaderView::MultiHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

MultiHeaderView::~MultiHeaderView()
{
    disconnect(sectionClickedConnection);
}

void MultiHeaderView::setModel(QAbstractItemModel* model)
{
    // Without this a second call would leave two connections, and one click would run the slot
    // twice.
    disconnect(sectionClickedConnection);
    QHeaderView::setModel(model);
    if (qobject_cast<MultiSortFilterProxyModel*>(this->model()) != nullptr) {
        sectionClickedConnection =
            connect(this, &QHeaderView::sectionClicked, this, &MultiHeaderView::onSectionClicked);
    }
}

void MultiHeaderView::sectionsInserted(const QModelIndex& parent, int logicalFirst, int logicalLast)
{
    QHeaderView::sectionsInserted(parent, logicalFirst, logicalLast);
}

void MultiHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    // Must be set before the base call, which emits sectionClicked from within.
    ctrlPressed = event->modifiers().testFlag(Qt::ControlModifier);
    QHeaderView::mouseReleaseEvent(event);
    ctrlPressed = false;
}

void MultiHeaderView::onSectionClicked(int logicalIndex)
{
    auto* proxy = qobject_cast<MultiSortFilterProxyModel*>(model());
    if (proxy == nullptr || proxy->headerData(logicalIndex, Qt::Horizontal, NotSortableRole).toBool()) {
        return;
    }
    BASE_TRACE(getPackageName(), Base::Success,
               L"MultiHeaderView::onSectionClicked(" << logicalIndex << L")"
                                                     << (ctrlPressed ? L" with " : L" without ")
                                                     << L"Ctrl key pressed");
    const SortKeyList current = proxy->sortKeyList();
    const int position = proxy->indexOfSortColumn(logicalIndex);
    const auto reversed = [](int order) {
        return order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    };
    // Example with keys (2 ascending, 5 ascending): Ctrl on 5 gives (2 ascending, 5 descending),
    // Ctrl on 7 appends 7 ascending, and a plain click on 5 leaves only 5 descending.
    SortKeyList next = current;
    if (ctrlPressed) {
        if (position >= 0) {
            next[position].order = reversed(next.at(position).order);
        } else if (next.size() < MultiSortFilterProxyModel::MaximumKeys) {
            next.append(SortKey(logicalIndex, Qt::AscendingOrder));
        }
    } else {
        next = SortKeyList{SortKey(logicalIndex, position >= 0 ? reversed(current.at(position).order)
                                                               : Qt::AscendingOrder)};
    }
    ctrlPressed = false;
    // The lists are equal only when Ctrl was held on a new column and no further key fits.
    if (next != current) {
        proxy->sortBy(next);
    }
}

}  // namespace Main
