#ifndef MAIN_FILTERS_FILTERGROUPBASE_H
#define MAIN_FILTERS_FILTERGROUPBASE_H

#include <QGroupBox>
#include <QList>

class QGridLayout;
class QPushButton;

namespace Main {

class FilterItemBaseControl;

// The box of one criterion: one item control per condition, stacked in a grid, and the add button
// "or" beside the last row. The conditions of a group are alternatives. The last row is never
// removed.
class FilterGroupBase : public QGroupBox {
    Q_OBJECT

public:
    FilterGroupBase(const QString& title, QWidget* parent);
    ~FilterGroupBase() override;

    // Called only while the group holds no item control.
    void setMaxFilterItems(int count) { m_maxItems = count; }
    int getMaxFilterItems() const { return m_maxItems; }

    // Rows in order; the add button, null before the first row.
    const QList<FilterItemBaseControl*>& getFilterItemControls() const { return m_controls; }
    QPushButton* getAddButton() const { return m_addButton; }

    // Every control out and destroyed, nothing emitted.
    void removeAllFilterItems();
    // A remove button is enabled exactly while the group has more than one row.
    void updateDeleteButtons();

signals:
    void sig_filterItemsChanged();

protected slots:
    void addFirstFilterItem();
    // Does not check the limit; the disabled add button keeps the user below it.
    void addFilterItem();
    void removeFilterItem(QWidget* pWidget);
    void onFilterItemChanged();

protected:
    // A new control of the group's kind, parented to the group; null adds nothing.
    virtual FilterItemBaseControl* createFilterItemControl() = 0;

    // The group's own signals blocked: controls made and filled meanwhile report nothing.
    template <class Control, class Item> void fillControls(const std::vector<Item>& items)
    {
        const bool blocked = blockSignals(true);
        removeAllFilterItems();
        addFirstFilterItem();
        for (size_t i = 0; i < items.size(); ++i) {
            while (static_cast<int>(i) >= m_controls.size()) {
                const int before = m_controls.size();
                addFilterItem();
                if (m_controls.size() == before) {
                    blockSignals(blocked);
                    return;
                }
            }
            if (auto* control = qobject_cast<Control*>(m_controls.at(static_cast<int>(i)))) {
                control->setFilterItem(items[i]);
            }
        }
        blockSignals(blocked);
    }

    template <class Control, class Item> std::vector<Item> collectControls() const
    {
        std::vector<Item> items;
        for (FilterItemBaseControl* base : m_controls) {
            auto* control = qobject_cast<Control*>(base);
            if (control != nullptr && control->isValid()) {
                items.push_back(control->getFilterItem());
            }
        }
        return items;
    }

private:
    void updateAddButton();
    void scrollIntoView(FilterItemBaseControl* control);

    QGridLayout* m_layout = nullptr;
    QPushButton* m_addButton = nullptr;
    QList<FilterItemBaseControl*> m_controls;
    int m_maxItems = 2147483647;
};

}  // namespace Main

#endif
