/*
 * Keeps a stack of condition rows in a two-column grid, rows in column 0 and one shared add button
 * in column 1 beside the last row. A row's grid row is its index in m_controls, so list and grid
 * must change together. addFilterItem gets a control from the subclass, wires its two signals and
 * places it; removeFilterItem undoes that. Edits in a row and removals both leave the group as
 * sig_filterItemsChanged.
 */
#include "Main/Filters/FilterGroupBase.h"

#include "Main/Filters/FilterItemBaseControl.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace Main {

// Makes no row: createFilterItemControl is pure virtual and the subclass part does not exist yet,
// so rows come later through addFirstFilterItem or fillControls.
FilterGroupBase::FilterGroupBase(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setTitle(title);
    setVisible(true);
    setFlat(true);
    setObjectName(QStringLiteral("FilterGroupBase"));
    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("FilterGroupLayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    m_layout->setColumnStretch(0, 1);
    m_layout->setColumnStretch(1, 0);
}

FilterGroupBase::~FilterGroupBase() = default;

void FilterGroupBase::addFirstFilterItem()
{
    if (m_controls.isEmpty()) {
        addFilterItem();
    }
}

void FilterGroupBase::addFilterItem()
{
    FilterItemBaseControl* control = createFilterItemControl();
    // Nothing has changed at this point; fillControls notices the unchanged row count and stops
    // instead of looping forever.
    if (control == nullptr) {
        return;
    }
    // Must come before the append, while last() is still the row above the new one.
    if (!m_controls.isEmpty()) {
        control->setTabOrderAfter(m_controls.last()->getDeleteButton());
    }
    m_controls.append(control);
    connect(control, &FilterItemBaseControl::sig_removeFilterItem, this, &FilterGroupBase::removeFilterItem);
    connect(control, &FilterItemBaseControl::sig_filterItemChanged, this, &FilterGroupBase::onFilterItemChanged);
    // For a third row last is 2: the control goes to cell (2, 0) and the button moves from (1, 1)
    // to (2, 1).
    const int last = m_controls.size() - 1;
    m_layout->addWidget(control, last, 0);
    if (m_addButton != nullptr) {
        m_layout->removeWidget(m_addButton);
    } else {
        m_addButton = new QPushButton(QStringLiteral("or"), this);
        m_addButton->setObjectName(QStringLiteral("PbAdd"));
        m_addButton->setMinimumSize(41, 23);
        m_addButton->setMaximumSize(41, 23);
        m_addButton->setToolTip(QStringLiteral("Add a new filter item"));
        connect(m_addButton, &QPushButton::clicked, this, &FilterGroupBase::addFilterItem);
    }
    m_layout->addWidget(m_addButton, last, 1, Qt::AlignCenter);
    updateDeleteButtons();
    updateAddButton();
    control->setInputFocus();
    scrollIntoView(control);
}

void FilterGroupBase::scrollIntoView(FilterItemBaseControl* control)
{
    for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            // Once the new row is laid out: before, its place is not known yet and the row would
            // end up partly below the visible part.
            QPointer<QScrollArea> guardedArea(area);
            // The call runs later from the event loop, when the row may already be deleted, hence
            // the guarded pointers. The group is the context object, so Qt drops the call if the
            // group is destroyed first.
            QPointer<FilterItemBaseControl> guardedControl(control);
            QPointer<QPushButton> guardedButton(m_addButton);
            QMetaObject::invokeMethod(
                this,
                [this, guardedArea, guardedControl, guardedButton] {
                    if (guardedArea.isNull()) {
                        return;
                    }
                    // Each step may scroll again, so the order is a priority: the add button comes
                    // last and has the final say when not everything fits.
                    for (QWidget* widget : {static_cast<QWidget*>(guardedControl.data()), static_cast<QWidget*>(this),
                                            static_cast<QWidget*>(guardedButton.data())}) {
                        if (widget != nullptr) {
                            guardedArea->ensureWidgetVisible(widget, 50, 50);
                        }
                    }
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

void FilterGroupBase::removeFilterItem(QWidget* pWidget)
{
    auto* control = qobject_cast<FilterItemBaseControl*>(pWidget);
    const int index = control != nullptr ? m_controls.indexOf(control) : -1;
    if (index >= 0 && m_controls.size() > 1) {
        // A grid layout does not close gaps, so the rows are all taken out and placed again.
        // Removing B from A, B, C moves C from grid row 2 to 1 and the button to (1, 1).
        for (FilterItemBaseControl* row : m_controls) {
            m_layout->removeWidget(row);
        }
        m_layout->removeWidget(m_addButton);
        // The control lives on until the event loop deletes it and must not report for a row that
        // has left the list.
        disconnect(control, &FilterItemBaseControl::sig_removeFilterItem, this, &FilterGroupBase::removeFilterItem);
        disconnect(control, &FilterItemBaseControl::sig_filterItemChanged, this, &FilterGroupBase::onFilterItemChanged);
        m_controls.removeAt(index);
        // Later: the control's own remove button is what called us.
        control->hide();
        control->deleteLater();
        for (int row = 0; row < m_controls.size(); ++row) {
            m_layout->addWidget(m_controls.at(row), row, 0);
        }
        m_layout->addWidget(m_addButton, m_controls.size() - 1, 1, Qt::AlignCenter);
    }
    if (index >= 0) {
        updateDeleteButtons();
        updateAddButton();
    }
    emit sig_filterItemsChanged();
}

// Deletes the rows at once, not through deleteLater, so it must not run inside a signal of one of
// them. The add button survives and waits in grid row 0 for the next addFilterItem.
void FilterGroupBase::removeAllFilterItems()
{
    for (FilterItemBaseControl* control : m_controls) {
        m_layout->removeWidget(control);
        delete control;
    }
    m_controls.clear();
    if (m_addButton != nullptr) {
        m_layout->removeWidget(m_addButton);
        m_layout->addWidget(m_addButton, 0, 1, Qt::AlignCenter);
    }
}

// Visits all rows because a change in count concerns the others too: a second row also enables the
// first one's button.
void FilterGroupBase::updateDeleteButtons()
{
    const bool several = m_controls.size() > 1;
    for (FilterItemBaseControl* control : m_controls) {
        control->setDeleteEnabled(several);
    }
}

void FilterGroupBase::updateAddButton()
{
    if (m_addButton != nullptr) {
        m_addButton->setEnabled(m_controls.size() < m_maxItems);
    }
}

// Swallowed while fillControls runs, because the group's own signals are blocked then.
void FilterGroupBase::onFilterItemChanged()
{
    emit sig_filterItemsChanged();
}

}  // namespace Main
