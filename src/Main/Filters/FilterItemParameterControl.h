#ifndef MAIN_FILTERS_FILTERITEMPARAMETERCONTROL_H
#define MAIN_FILTERS_FILTERITEMPARAMETERCONTROL_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItemParameter.h"

class QComboBox;

namespace Main {

class FilterParameterInfoList;

// A condition on one experiment parameter: the parameter box offers the choices of the group's
// list (item data: the choice's index), and a value control made for the chosen parameter's type
// edits the condition on its value. A row whose parameter is no longer offered keeps showing it,
// disabled and not valid.
class FilterItemParameterControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    // The list stays the group's, which refills it in place and then calls setChoices.
    FilterItemParameterControl(const FilterParameterInfoList* choices, QWidget* parent);

    void setChoices(const FilterParameterInfoList* choices);

    Store::FilterItemParameter getFilterItem() const;
    void setFilterItem(const Store::FilterItemParameter& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

    FilterItemBaseControl* getValueControl() const { return m_valueControl; }

protected slots:
    void onParameterSelectionChanged(int index);
    void onFilterItemChanged();

private:
    // The choice index of the current entry, -1 for none or one outside the list.
    int getChoiceIndex() const;
    QString traceName() const;

    QComboBox* m_parameterBox;
    const FilterParameterInfoList* m_choices = nullptr;
    FilterItemBaseControl* m_valueControl = nullptr;
};

}  // namespace Main

#endif
