#ifndef MAIN_FILTERS_FILTERITEMENTRYCONTROLS_H
#define MAIN_FILTERS_FILTERITEMENTRYCONTROLS_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

#include <QStringList>

#include <utility>
#include <vector>

class QComboBox;

namespace Main {

// Pick one value of a list; "(empty)" first means no condition. A new list keeps the entry shown,
// adding it when the list lacks it, so a stored condition survives a change of the offered values.

class FilterItemEnumControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    using Entries = std::vector<std::pair<QString, int>>;

    FilterItemEnumControl(const Entries& entries, QWidget* parent);

    Store::FilterItemEnum getFilterItem() const;
    void setFilterItem(const Store::FilterItemEnum& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

    void setEntries(const Entries& entries);
    // first, first + 1, ..., last, each shown in decimal; at most maxRangeEntries of them.
    void setEntriesFromRange(int first, int last);

    static const int maxRangeEntries = 10000;

protected slots:
    void onValueSelectionChanged(int index);

private:
    QComboBox* m_combo;
};

class FilterItemStringListEntryControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    FilterItemStringListEntryControl(const QStringList& entries, QWidget* parent);

    Store::FilterItemString getFilterItem() const;
    void setFilterItem(const Store::FilterItemString& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

    void setEntries(const QStringList& entries);

protected slots:
    void onValueSelectionChanged(int index);

private:
    QComboBox* m_combo;
};

}  // namespace Main

#endif
