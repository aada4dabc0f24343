#ifndef MAIN_BRICKLETBROWSER_EXPORTITEMSACTION_H
#define MAIN_BRICKLETBROWSER_EXPORTITEMSACTION_H

#include <QAction>
#include <QPointer>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Main {

// An export or convert entry that enables itself: only while nothing loads (load state 2), no export
// runs, a plug-in is loaded, its model has rows and, when it watches a selection, something is
// selected. GUI thread.
class ExportItemsAction : public QAction {
    Q_OBJECT

public:
    ExportItemsAction(const QString& text, QObject* parent);

    // A model (anything with rowCountChanged(int)), or null.
    void setModel(QObject* model);
    // A selection model, or null; with one the action is named "ExportSelectedItemsAction".
    void setSelectionModel(QItemSelectionModel* selectionModel);

public slots:
    void slot_loadStateChanged(int state, const QString& stateName);
    void slot_exportStateChanged(int type, int percent);
    void slot_rowCountChanged(int count);
    void slot_selectionChanged();

private:
    void updateEnabled();

    int loadState = 0;
    QPointer<QObject> model;
    QPointer<QItemSelectionModel> selectionModel;
};

}  // namespace Main

#endif
