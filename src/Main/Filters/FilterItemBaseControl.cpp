/*
 * Gives filter rows their common frame: a horizontal layout, a remove button and a focus proxy.
 * The button does not remove anything itself; its click goes out as sig_removeFilterItem with the
 * row as argument, and the receiver decides.
 */
#include "Main/Filters/FilterItemBaseControl.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Main {

FilterItemBaseControl::FilterItemBaseControl(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    setObjectName(QStringLiteral("FilterItemBaseControl"));
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}

FilterItemBaseControl::~FilterItemBaseControl() = default;

// Appends at the right end of the layout, so it has to follow the row's own widgets. Until it
// runs, getDeleteButton returns null.
void FilterItemBaseControl::addDeleteButton()
{
    m_deleteButton = new QPushButton(QStringLiteral("-"), this);
    m_deleteButton->setObjectName(QStringLiteral("PbDelete"));
    m_deleteButton->setMinimumSize(41, 23);
    m_deleteButton->setMaximumSize(41, 23);
    m_deleteButton->setToolTip(QStringLiteral("Remove this filter item"));
    m_layout->addWidget(m_deleteButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_deleteButton, &QPushButton::clicked, this, &FilterItemBaseControl::deleteClicked);
}

void FilterItemBaseControl::setFirstWidget(QWidget* first)
{
    // The policy is set before the proxy because Qt passes a policy on to an existing proxy, which
    // would overwrite the input widget's own.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(first);
}

void FilterItemBaseControl::setDeleteEnabled(bool enabled)
{
    if (m_deleteButton != nullptr) {
        m_deleteButton->setEnabled(enabled);
    }
}

void FilterItemBaseControl::setDeleteVisible(bool visible)
{
    if (m_deleteButton != nullptr) {
        m_deleteButton->setVisible(visible);
    }
}

void FilterItemBaseControl::deleteClicked()
{
    emit sig_removeFilterItem(this);
}

}  // namespace Main
