#ifndef MAIN_PARAMETERS_EXPPARAMETERSTABLEVIEW_H
#define MAIN_PARAMETERS_EXPPARAMETERSTABLEVIEW_H

#include <QByteArray>
#include <QTableView>

class QAction;

namespace Main {

// The parameter table: label, value and unit first, the technical columns hidden; its header
// layout is kept in the settings under one key for every parameter table.
class ExpParametersTableView : public QTableView {
    Q_OBJECT

public:
    static const quint32 stateMarker = 229;
    static const quint32 stateVersion = 1;

    explicit ExpParametersTableView(QWidget* parent = nullptr);
    ~ExpParametersTableView() override;

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;

    // The header-state record: marker, version, the horizontal header's state.
    QByteArray saveState() const;
    // False, leaving the header as it was, for a record that is empty, of another marker or version,
    // or whose header state the header cannot take.
    bool restoreState(const QByteArray& state);
    QAction* getCopyAction() const { return copyAction; }
    // The text a copy puts on the clipboard: a header line, then a line per row.
    QString getCopyText() const;
    // Whether the last model took the layout stored in the settings; asked once.
    bool takeRestoredLayout();

public slots:
    void slot_copyParameters2CB();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString settingsKey() const;

    QAction* copyAction = nullptr;
    // A state read before the table had columns, applied when the first model comes.
    QByteArray pendingHeaderState;
    bool restoredLayout = false;
};

}  // namespace Main

#endif
