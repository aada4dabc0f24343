#ifndef MAIN_BRICKLETBROWSER_BRICKLETSLISTVIEW_H
#define MAIN_BRICKLETBROWSER_BRICKLETSLISTVIEW_H

#include "Main/BrickletBrowser/BrickletViewActions.h"

#include <QByteArray>
#include <QListView>
#include <QPoint>

#include <memory>

class QAction;
class QDrag;
class QItemSelectionModel;
class QMenu;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

// The bricklets ("objects") as a grid of thumbnails with their labels, over the same proxy and
// selection as the bricklet table: the table's context menu plus a "Thumbnail Size" submenu, zoom
// actions, the thumbnail size kept in the settings under its object name + "/State", a preview on
// double-click, and a drag of a bricklet's previewer onto the preview strip. GUI thread.
class BrickletsListView : public QListView {
    Q_OBJECT

public:
    static constexpr quint32 stateMarker = 180;
    static constexpr quint32 stateVersion = 1;
    static constexpr int minimumIconSize = 32;
    static constexpr int maximumIconSize = 128;

    BrickletsListView(QObject* mainWindow, QWidget* parent);
    ~BrickletsListView() override;

    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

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
    // False, leaving the size as it is, for anything but a whole state of this view.
    bool restoreState(const QByteArray& state);
    bool readSettings();
    void writeSettings() const;

    std::unique_ptr<QMenu> createContextMenu(const QPoint& position);
    BrickletViewActions& getActions() { return viewActions; }
    QAction* getIncreaseAction() const { return increaseAction; }
    QAction* getDecreaseAction() const { return decreaseAction; }

public slots:
    void setCurrentBricklet(const Store::BrickletDescriptor* bricklet);

signals:
    void sig_exportSelectedBricklets(const QItemSelectionModel* selectionModel);
    void sig_convertSelectedBricklets(const QItemSelectionModel* selectionModel);

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Runs the drag; the drop target takes the previewer. Returns the resulting action.
    virtual Qt::DropAction execDrag(QDrag* drag);

private slots:
    void slot_showParameters();
    void slot_showCalibration();
    void slot_showComments();
    void slot_showPreview();
    void slot_showPreview(const QModelIndex& index);
    void slot_sortItems();
    void slot_exportSelectedItems();
    void slot_convertSelectedItems();
    void changeIconSize(int size);
    void increaseIconSize();
    void decreaseIconSize();
    void changeIconSizeTriggered(QAction* action);
    void slot_remove();
    void slot_removeAll();

private:
    void startPreviewerDrag();
    QString settingsKey() const;

    BrickletViewActions viewActions;
    QAction* increaseAction = nullptr;
    QAction* decreaseAction = nullptr;
    QPoint pressPosition;
    bool dragDone = false;
    QMenu* thumbnailSizeMenu = nullptr;
};

}  // namespace Main

#endif
