#ifndef MAIN_FILTERS_FILTERSETSVIEWS_H
#define MAIN_FILTERS_FILTERSETSVIEWS_H

#include <QTableView>
#include <QToolBar>
#include <QWidget>

class QAbstractItemModel;
class QAction;
class QComboBox;
class QItemSelectionModel;

namespace Main {

// A compact table of the filter sets: Name then Description, at most 80 pixels high.
class FilterSetsTableView : public QTableView {
    Q_OBJECT

public:
    explicit FilterSetsTableView(QWidget* parent);
    void setModel(QAbstractItemModel* model) override;
};

// The panel's top row: an editable combo box of the set names that follows the current row of a
// selection model, and the actions New, Copy, Delete (and Organize under a debug key). It reports
// the user's intentions; the panel does the work.
class FilterSetsToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit FilterSetsToolBar(QWidget* parent);

    void setModel(QAbstractItemModel* model);
    void setSelectionModel(QItemSelectionModel* selectionModel);
    // Copy and Delete only while an entry is current.
    void updateActions();

    QComboBox* getComboBox() const { return m_comboBox; }

signals:
    void newActionTriggered();
    void copyActionTriggered();
    void deleteActionTriggered();
    void organizeActionTriggered();
    void currentFilterSetIndexChanged(int index);
    void currentFilterSetTextChanged(const QString& text);

private slots:
    void slot_selectionChanged();

private:
    QComboBox* m_comboBox = nullptr;
    QAction* m_comboBoxAction = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_organizeAction = nullptr;
    QAbstractItemModel* m_model = nullptr;
    QItemSelectionModel* m_selectionModel = nullptr;
};

// The form "FilterOrganize": a table of sets and the buttons New, Copy, Delete and Close. Nothing
// is connected to its buttons.
class FilterOrganizePanel : public QWidget {
    Q_OBJECT

public:
    explicit FilterOrganizePanel(QWidget* parent);
};

}  // namespace Main

#endif
