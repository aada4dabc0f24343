#ifndef MAIN_BRICKLETBROWSER_BRICKLETSTABLEVIEW_H
#define MAIN_BRICKLETBROWSER_BRICKLETSTABLEVIEW_H

#include "Main/BrickletBrowser/BrickletViewActions.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <memory>

class QAction;
class QItemSelectionModel;
class QMenu;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

// The table of the bricklets ("objects") of all loaded result sets, over the bricklet proxy: a
// default column layout, a header sorting by several keys, a row context menu (details, preview,
// sort, export, convert, dump, refresh), a header menu choosing the columns, and the header's layout
// kept in the settings under its object name + "/State". GUI thread.
class BrickletsTableView : public QTableView {
    Q_OBJECT

public:
    static constexpr quint32 stateMarker = 179;
    static constexpr quint32 stateVersion = 1;

    // The main window receives the export and convert requests and holds the preview strip.
    BrickletsTableView(QObject* mainWindow, QWidget* parent);
    ~BrickletsTableView() override;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    void setShowParameterDataAction(QAction* action) { viewActions.setShowParameterDataAction(action); }
    void setShowCalibrationAction(QAction* action) { viewActions.setShowCalibrationAction(action); }
    void setShowCommentsAction(QAction* action) { viewActions.setShowCommentsAction(action); }
    void setExportAction(QAction* action) { viewActions.setExportAction(action); }
    void setExportSelectedAction(QAction* action) { viewActions.setExportSelectedAction(action); }
    void setConvertAction(QAction* action) { viewActions.setConvertAction(action); }
    void setConvertSelectedAction(QAction* action) { viewActions.setConvertSelectedAction(action); }
    void setDumpSelectedAction(QAction* action) { viewActions.setDumpSelectedAction(action); }
    void setRefreshAction(QAction* action) { viewActions.setRefreshAction(action); }

    QByteArray saveState() const;
    // False, leaving the layout as it is, for anything but a whole state of this view.
    bool restoreState(const QByteArray& state);
    bool readSettings();
    void writeSettings() const;

    // The menus as contextMenuEvent and the header show them.
    std::unique_ptr<QMenu> createContextMenu(const QPoint& position);
    std::unique_ptr<QMenu> createHeaderMenu();
    BrickletViewActions& getActions() { return viewActions; }

public slots:
    void setCurrentBricklet(const Store::BrickletDescriptor* bricklet);

signals:
    void sig_exportSelectedBricklets(const QItemSelectionModel* selectionModel);
    void sig_convertSelectedBricklets(const QItemSelectionModel* selectionModel);

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void onContextMenuHeader(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void slot_showParameters();
    void slot_showCalibration();
    void slot_showComments();
    void slot_showPreview();
    void slot_sortItems();
    void slot_exportSelectedItems();
    void slot_convertSelectedItems();
    void slot_chooseColumns();
    void slot_remove();
    void slot_removeAll();

private:
    void applySortingRule();
    QString settingsKey() const;

    BrickletViewActions viewActions;
    QAction* chooseColumnsAction = nullptr;
    // While rows stream in, the table repaints at most every so many milliseconds: a repaint lays
    // out the text of every visible cell anew, some milliseconds each time, and a load adds rows on
    // every turn of the event loop. Rows that arrive sooner after a repaint hold the viewport's
    // updates back until the interval has passed; then it repaints whole.
    QElapsedTimer sinceRepaint;
    QTimer repaintLater;
};

}  // namespace Main

#endif
