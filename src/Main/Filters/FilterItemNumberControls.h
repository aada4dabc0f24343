#ifndef MAIN_FILTERS_FILTERITEMNUMBERCONTROLS_H
#define MAIN_FILTERS_FILTERITEMNUMBERCONTROLS_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

class QDoubleValidator;
class QIntValidator;
class QLabel;
class QLineEdit;
class QValidator;

namespace Main {

class ValueSpecComboBox;

// The row of a number condition: operator, left value and unit, and for "between" the word "and",
// the right value and unit. Both values are always written; a text that is no number reads as 0.
// Editing a value reports when editing ends (Return or loss of focus), not per keystroke.
class FilterItemNumberControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    // Both unit labels show the text, each widened beyond its 20 pixels where the text needs it;
    // the right one is visible for "between" only.
    void setUnit(const QString& unit);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

protected slots:
    void onFilterSpecChanged(int index);
    void onEditingFinished();

protected:
    FilterItemNumberControl(QWidget* parent, QValidator* validator);
    // The derived constructor's last step, once its validator is in place.
    void finishConstruction();

    ValueSpecComboBox* m_spec;
    QLineEdit* m_left;
    QLabel* m_leftUnit;
    QLabel* m_and;
    QLineEdit* m_right;
    QLabel* m_rightUnit;
};

class FilterItemDoubleControl : public FilterItemNumberControl {
    Q_OBJECT

public:
    explicit FilterItemDoubleControl(QWidget* parent);

    Store::FilterItemDouble getFilterItem() const;
    void setFilterItem(const Store::FilterItemDouble& item);
    // The validator accepts min to max with 12 decimals; the edits show min and max.
    void setValueRange(double min, double max);

    // Six significant digits, or as many as the value needs to read back unchanged.
    static QString formatValue(double value);

private:
    QDoubleValidator* m_validator;
};

class FilterItemIntegerControl : public FilterItemNumberControl {
    Q_OBJECT

public:
    explicit FilterItemIntegerControl(QWidget* parent);

    Store::FilterItemInt32 getFilterItem() const;
    void setFilterItem(const Store::FilterItemInt32& item);
    void setValueRange(int min, int max);

private:
    QIntValidator* m_validator;
};

}  // namespace Main

#endif
