#ifndef MAIN_FILTERS_FILTERITEMPARAMETERCONTROL_H
#define MAIN_FILTERS_FILTERITEMPARAMETERCONTROL_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItemParameter.h"

#include <memory>
#include <vector>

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
    using Keys = std::vector<Store::FilterItemParameter::Key>;

    // The choice index of the current entry, -1 for none or one outside the list.
    int getChoiceIndex() const;
    QString traceName() const;
    Keys keysOf(int choice) const;
    // The entry of that label; of several (one per parameter of a "*" reference), the one of those
    // keys. -1 when no entry has the label.
    int findEntry(const QString& label, const Keys& keys) const;
    // Drops an enabled value control and makes the one of the current choice.
    void rebuildValueControl(bool takeFocus);
    void showItemValue(const Store::FilterItemParameter& item);

    QComboBox* m_parameterBox;
    const FilterParameterInfoList* m_choices = nullptr;
    FilterItemBaseControl* m_valueControl = nullptr;
    // The keys of the parameter shown: the list is refilled in place before setChoices.
    Keys m_shownKeys;
    // A stored condition whose parameter was not offered when it was shown, for when it is again.
    std::unique_ptr<Store::FilterItemParameter> m_heldItem;
};

}  // namespace Main

#endif
