#ifndef MAIN_RESULTBROWSER_EXPRESULTSTABLEVIEW_H
#define MAIN_RESULTBROWSER_EXPRESULTSTABLEVIEW_H

#include <QByteArray>
#include <QTableView>

#include <memory>

class QAction;
class QMenu;

namespace Main {

// The table of the loaded result sets (shown through the result-set proxy): a context menu to show a
// set's load messages and to remove one or all sets from the store, a header menu to choose the
// columns, and the column layout kept in the settings under its object name + "/State". GUI thread.
class ExpResultsTableView : public QTableView {
    Q_OBJECT

public:
    static const quint32 stateMarker = 227;
    static const quint32 stateVersion = 1;

    ExpResultsTableView(QWidget* mainWindow, QWidget* parent);
    ~ExpResultsTableView() override;

    void setModel(QAbstractItemModel* model) override;

    // The main window's actions; one the view owned before is deleted. Null is allowed.
    void setDumpSelectedAction(QAction* action);
    void setRefreshAction(QAction* action);

    QByteArray saveState() const;
    // False, leaving the layout as it is, for anything but a whole state of this view.
    bool restoreState(const QByteArray& state);
    void restoreStateFromSettings();
    void saveStateToSettings() const;

    // The context menu for a position in the viewport, as contextMenuEvent shows it.
    std::unique_ptr<QMenu> createContextMenu(const QPoint& position);
    std::unique_ptr<QMenu> createHeaderMenu();

public slots:
    void slot_remove();
    void slot_removeAll();
    void slot_showMessages();
    void slot_showBricklets();
    void slot_chooseColumns();

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void onContextMenuHeader(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* ownAction(QAction*& member, const QString& text, const QString& statusTip, const char* slot);
    // Load state ready and no export: the store may be changed.
    static bool isStoreIdle();
    void showRoleText(int role, const QString& warningTitle, const QString& boxTitle);
    QString settingsKey() const;

    QAction* m_dumpAction = nullptr;
    QAction* m_refreshAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_removeAllAction = nullptr;
    QAction* m_showMessagesAction = nullptr;
    QAction* m_chooseColumnsAction = nullptr;
};

}  // namespace Main

#endif
