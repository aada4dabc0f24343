/*
 * Copies the given filter into the widget before emitting a pointer to that copy, not to the
 * argument.
 */
#include "Main/MainWindow/FilterPlaceholder.h"

namespace Main {

FilterPlaceholder::FilterPlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FilterPlaceholder"));
}

void FilterPlaceholder::setFilter(const Store::FilterDescriptor& newFilter)
{
    filter = newFilter;
    emit filterChanged(&filter);
}

}  // namespace Main
