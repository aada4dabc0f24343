#ifndef MAIN_FILTERS_FILTERITEMCONTROLS_H
#define MAIN_FILTERS_FILTERITEMCONTROLS_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

class QCheckBox;
class QLineEdit;

namespace Gui {
class RatingWidget;
}  // namespace Gui

namespace Main {

class BooleanSpecComboBox;
class FillLevelSpecComboBox;
class RatingSpecComboBox;

// The controls of one operator or text: a Boolean, a String, a fill level and a rating condition.
// setFilterItem blocks the control's own signals only, so that filling a control emits nothing.

class FilterItemBooleanControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    explicit FilterItemBooleanControl(QWidget* parent);

    Store::FilterItemBoolean getFilterItem() const;
    void setFilterItem(const Store::FilterItemBoolean& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

protected slots:
    void onIndexChanged(int index);

private:
    BooleanSpecComboBox* m_spec;
};

// Reports every keystroke.
class FilterItemStringControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    explicit FilterItemStringControl(QWidget* parent);

    Store::FilterItemString getFilterItem() const;
    void setFilterItem(const Store::FilterItemString& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

protected slots:
    void onTextChanged();

private:
    QLineEdit* m_edit;
};

class FilterItemFillLevelControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    explicit FilterItemFillLevelControl(QWidget* parent);

    Store::FilterItemFillLevel getFilterItem() const;
    void setFilterItem(const Store::FilterItemFillLevel& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

protected slots:
    void onFilterSpecChanged(int index);

private:
    FillLevelSpecComboBox* m_spec;
};

// One rating widget (no "between"), enabled while an operator is chosen.
class FilterItemRatingControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    explicit FilterItemRatingControl(QWidget* parent);

    Store::FilterItemRating getFilterItem() const;
    void setFilterItem(const Store::FilterItemRating& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

protected slots:
    void onFilterSpecChanged(int index);
    void onRatingSelected(int rating);
    void onRelatedStateChanged(int state);

private:
    RatingSpecComboBox* m_spec;
    Gui::RatingWidget* m_rating;
    QCheckBox* m_related;
};

}  // namespace Main

#endif
