/*
 * Stores each filter it is handed as its own copy, then emits that copy's address.
 */
#include "Main/MainWindow/FilterPanel.h"

namespace Main {

FilterPanel::FilterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterPanel"));
}

void FilterPanel::setFilter(const Store::FilterDescriptor& newFilter)
{
    filter = newFilter;
    emit filterChanged(&filter);
}

}  // namespace Main
