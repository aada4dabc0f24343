#ifndef MAIN_BRICKLETBROWSER_BRICKLETVIEWACTIONS_H
#define MAIN_BRICKLETBROWSER_BRICKLETVIEWACTIONS_H

#include <QModelIndex>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractItemView;
class QAction;
class QMenu;
class QPoint;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class CentralWidget;
class Previewer;

// What the bricklet table view and the bricklet list view share: the actions of their context menu
// (handed in by the main window or made by the view on first use), the menu itself, and the work of
// the entries (parameters, calibration, comments, preview, sort) and of setCurrentBricklet. The
// view's own slots of the same names call it; the fallback actions are connected to those slots.
// GUI thread.
class BrickletViewActions {
public:
    // Makes a new previewer for a row (the model, the index, whether for a drop), or null.
    using PreviewerSource = std::function<Previewer*(const QModelIndex& index, bool fromDrop)>;

    // The view's class name is the context of translated texts and trace lines.
    BrickletViewActions(QAbstractItemView* view, QObject* mainWindow, const char* className);
    ~BrickletViewActions();

    BrickletViewActions(const BrickletViewActions&) = delete;
    BrickletViewActions& operator=(const BrickletViewActions&) = delete;

    void setPreviewerSource(PreviewerSource source) { previewerSource = std::move(source); }

    // Stored; the earlier one stays.
    void setShowParameterDataAction(QAction* action) { showParameterDataAction = action; }
    void setShowCalibrationAction(QAction* action) { showCalibrationAction = action; }
    void setShowCommentsAction(QAction* action) { showCommentsAction = action; }
    // Stored; an earlier one the view owns is deleted.
    void setExportAction(QAction* action) { replace(exportAction, action); }
    void setExportSelectedAction(QAction* action) { replace(exportSelectedAction, action); }
    void setConvertAction(QAction* action) { replace(convertAction, action); }
    void setConvertSelectedAction(QAction* action) { replace(convertSelectedAction, action); }
    void setDumpSelectedAction(QAction* action) { replace(dumpSelectedAction, action); }
    void setRefreshAction(QAction* action) { replace(refreshAction, action); }

    // The row context menu, the same wherever it is opened; the fallback actions are made on first use.
    std::unique_ptr<QMenu> createContextMenu(const QPoint& position);

    void showParameters();
    void showCalibration();
    void showComments();
    // Puts a new previewer of the row into the main window's preview strip.
    void showPreview(const QModelIndex& index);
    void sortItems();
    void setCurrentBricklet(const Store::BrickletDescriptor* bricklet);

    // The main window's preview strip, or null.
    CentralWidget* findCentralWidget() const;
    Previewer* createPreviewer(const QModelIndex& index, bool fromDrop) const;
    // Deletes the previewers that no slot of the strip shows (a drag that ended without a drop).
    void dropUnusedPreviewers() const;

private:
    void replace(QAction*& member, QAction* action);
    QAction* makeAction(QAction*& member, const char* text, const char* statusTip, const char* slot);
    QAction* makeExportAction(QAction*& member, const char* text, const char* statusTip, const char* shortcut,
                              bool selected);
    QString translate(const char* text) const;
    QString displayText(int column) const;

    QAbstractItemView* view;
    QPointer<QObject> mainWindow;
    const char* className;
    PreviewerSource previewerSource;

    QAction* showParameterDataAction = nullptr;
    QAction* showCalibrationAction = nullptr;
    QAction* showCommentsAction = nullptr;
    QAction* previewAction = nullptr;
    QAction* sortAction = nullptr;
    QAction* exportAction = nullptr;
    QAction* exportSelectedAction = nullptr;
    QAction* convertAction = nullptr;
    QAction* convertSelectedAction = nullptr;
    QAction* dumpSelectedAction = nullptr;
    QAction* refreshAction = nullptr;
};

}  // namespace Main

#endif
