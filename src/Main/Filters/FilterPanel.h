#ifndef MAIN_FILTERS_FILTERPANEL_H
#define MAIN_FILTERS_FILTERPANEL_H

#include "Main/Filters/FilterDescriptorMetaType.h"
#include "Main/Filters/FilterSetsModel.h"

#include <QByteArray>
#include <QModelIndex>
#include <QWidget>

class QItemSelectionModel;
class QVBoxLayout;

namespace Main {

class FilterControl;
class FilterSetsTableView;
class FilterSetsToolBar;

// The filter dock's widget: named filter sets, the current one picked in the tool bar's combo box
// and edited in place by the filter control. filterChanged carries the current set's descriptor
// (null without one); the panel keeps every descriptor it handed out alive until it is destroyed.
// The sets and the current set's name live in the settings under the panel's object name.
class FilterPanel : public QWidget {
    Q_OBJECT

public:
    explicit FilterPanel(QWidget* parent);
    ~FilterPanel() override;

    // The current set's name, null without one.
    QByteArray saveState() const;
    // False for empty bytes or another record; an unknown name leaves no set current.
    bool restoreState(const QByteArray& bytes);
    // The "/State" record's reader: false for empty bytes or another marker or version; the name
    // is null when the record holds none or is cut in it.
    static bool readState(const QByteArray& bytes, QString& name);
    void saveSettings();
    void restoreSettings();

    FilterSetsModel& getModel() { return m_model; }
    FilterSetsToolBar* getToolBar() const { return m_toolBar; }
    FilterSetsTableView* getTableView() const { return m_tableView; }
    FilterControl* getFilterControl() const { return m_filterControl; }
    // The current set's descriptor, null without one.
    const Store::FilterDescriptor* getCurrentFilter() const;

signals:
    void filterChanged(const Store::FilterDescriptor* pFilterDsc);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private slots:
    void onNewActionTriggered();
    void onCopyActionTriggered();
    void onDeleteActionTriggered();
    void onOrganizeActionTriggered();
    void onCurrentFilterSetIndexChanged(int idx);
    void onCurrentFilterSetTextChanged(const QString& text);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    // After a refused rename the editor shows the set's name again once editing ends.
    void onFilterSetEditingFinished();

private:
    void createWidgets();
    void updateWindowTitle(const QString& name);
    QString currentName() const;
    void makeCurrent(const QModelIndex& index);
    QString settingsKey(const char* suffix) const;
    // The byte array under the key; empty when absent or of another type.
    QByteArray settingsBytes(const QString& key) const;

    FilterSetsToolBar* m_toolBar = nullptr;
    FilterSetsTableView* m_tableView = nullptr;
    FilterControl* m_filterControl = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    FilterSetsModel m_model;
    QItemSelectionModel* m_selectionModel = nullptr;
};

}  // namespace Main

#endif
