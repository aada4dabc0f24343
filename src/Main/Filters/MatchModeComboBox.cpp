/*
 * Offers three ways to combine criteria; each entry carries its number as item data, so selecting
 * and reading depend on neither the row nor the translated text.
 */
#include "Main/Filters/MatchModeComboBox.h"

namespace Main {

MatchModeComboBox::MatchModeComboBox(QWidget* parent) : QComboBox(parent)
{
    fillItems();
}

void MatchModeComboBox::fillItems()
{
    setObjectName(QStringLiteral("MatchModeComboBox"));
    // Lets a repeated call refill the list without doubling its entries.
    clear();
    addItem(tr("all"), 0);
    addItem(tr("some"), 1);
    addItem(tr("none"), 2);
}

void MatchModeComboBox::setMatchMode(int mode)
{
    setCurrentIndex(findData(mode, Qt::UserRole, Qt::MatchExactly));
}

int MatchModeComboBox::getMatchMode() const
{
    const QVariant itemData = currentData(Qt::UserRole);
    return itemData.isValid() ? itemData.toInt() : -1;
}

}  // namespace Main
