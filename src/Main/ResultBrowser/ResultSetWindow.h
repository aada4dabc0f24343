#ifndef MAIN_RESULTBROWSER_RESULTSETWINDOW_H
#define MAIN_RESULTBROWSER_RESULTSETWINDOW_H

#include <QWidget>

class QItemSelectionModel;

namespace Main {

class CentralWidget;
class ExpResultsSortFilterProxyModel;
class ExpResultsTableModel;
class ExpResultsTableView;
class LoadStateControl;
class LoadStatisticsControl;

// The program's window until the main window comes: the result-set table over its model and proxy,
// with the load state and statistics controls below it, wired as the main window wires them.
class ResultSetWindow : public QWidget {
    Q_OBJECT

public:
    explicit ResultSetWindow(QWidget* parent = nullptr);
    ~ResultSetWindow() override;

    ExpResultsTableView* getView() const { return m_view; }
    LoadStatisticsControl* getStatistics() const { return m_statistics; }
    LoadStateControl* getLoadState() const { return m_loadState; }
    CentralWidget* getStrip() const { return m_strip; }

private:
    ExpResultsTableModel* m_model;
    ExpResultsSortFilterProxyModel* m_proxy;
    QItemSelectionModel* m_sourceSelection;
    ExpResultsTableView* m_view;
    LoadStateControl* m_loadState;
    LoadStatisticsControl* m_statistics;
    // The preview strip below the table, as the main window's central widget will hold it.
    CentralWidget* m_strip;
};

}  // namespace Main

#endif
