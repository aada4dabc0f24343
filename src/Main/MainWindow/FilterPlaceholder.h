#ifndef MAIN_MAINWINDOW_FILTERPLACEHOLDER_H
#define MAIN_MAINWINDOW_FILTERPLACEHOLDER_H

#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QWidget>

namespace Main {

// The filter dock's content: it owns the filter that the views and the all-visible exports follow
// and announces it whenever it changes. The controls that edit it come with the filter sets; until
// then a caller sets the filter whole. GUI thread.
class FilterPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit FilterPlaceholder(QWidget* parent = nullptr);

    const Store::FilterDescriptor& getFilter() const { return filter; }
    // Takes the conditions and the match mode of the given filter, then announces it.
    void setFilter(const Store::FilterDescriptor& newFilter);

signals:
    void filterChanged(const Store::FilterDescriptor* pFilterDsc);

private:
    Store::FilterDescriptor filter;
};

}  // namespace Main

#endif
