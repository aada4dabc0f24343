#ifndef MAIN_RESULTBROWSER_RESULTSETWINDOW_H
#define MAIN_RESULTBROWSER_RESULTSETWINDOW_H

#include <QWidget>

class QItemSelectionModel;

namespace Main {

class BrickletsListView;
class BrickletsSortFilterProxyModel;
class BrickletsTableModel;
class BrickletsTableView;
class CentralWidget;
class ExpResultsSortFilterProxyModel;
class ExpResultsTableModel;
class ExpResultsTableView;
class LoadStateControl;
class LoadStatisticsControl;

// The program's window until the main window comes: the result-set table over its model and proxy,
// the bricklet table and list over theirs, with the load state and statistics controls below them,
// wired as the main window wires them.
class ResultSetWindow : public QWidget {
    Q_OBJECT

public:
    explicit ResultSetWindow(QWidget* parent = nullptr);
    ~ResultSetWindow() override;

    ExpResultsTableView* getView() const { return m_view; }
    LoadStatisticsControl* getStatistics() const { return m_statistics; }
    LoadStateControl* getLoadState() const { return m_loadState; }
    CentralWidget* getStrip() const { return m_strip; }
    BrickletsTableView* getBrickletsTable() const { return m_brickletsTable; }
    BrickletsListView* getBrickletsList() const { return m_brickletsList; }

private:
    ExpResultsTableModel* m_model;
    ExpResultsSortFilterProxyModel* m_proxy;
    QItemSelectionModel* m_sourceSelection;
    ExpResultsTableView* m_view;
    LoadStateControl* m_loadState;
    LoadStatisticsControl* m_statistics;
    BrickletsTableModel* m_brickletsModel;
    BrickletsSortFilterProxyModel* m_brickletsProxy;
    QItemSelectionModel* m_brickletsSelection;
    BrickletsTableView* m_brickletsTable;
    BrickletsListView* m_brickletsList;
    // The preview strip below the table, as the main window's central widget will hold it.
    CentralWidget* m_strip;
};

}  // namespace Main

#endif
