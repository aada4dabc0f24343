#ifndef MAIN_VIEWS_CHOOSECOLUMNSDIALOG_H
#define MAIN_VIEWS_CHOOSECOLUMNSDIALOG_H

#include <QDialog>

class QHeaderView;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Main {

// Lets the user choose which columns of a table view show and in which order, working on the
// view's horizontal header alone. The first logical column always shows and stays first.
class ChooseColumnsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChooseColumnsDialog(QWidget* parent = nullptr);

    // One entry per section in visual order, checked when shown.
    void setHeaderView(QHeaderView* header);
    // The list's order becomes the header's visual order, checked sections show; returns the
    // number of entries.
    int applyToHeaderView(QHeaderView* header);

    // What a view's "Choose Columns..." does: a chooser on the view, run modally, applied when
    // accepted, and deleted after use. Returns whether it was accepted.
    static bool chooseColumns(QHeaderView* header, QWidget* view);

    QListWidget* getColumnList() const { return lwColumns; }
    QPushButton* getMoveUpButton() const { return pbMoveUp; }
    QPushButton* getMoveDownButton() const { return pbMoveDown; }

private slots:
    void slot_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void slot_itemChanged(QListWidgetItem* item);
    void slot_pbMoveUp_released();
    void slot_pbMoveDown_released();

private:
    void setupUi();
    void updateButtons();
    void moveCurrentItem(int offset);

    QListWidget* lwColumns = nullptr;
    QPushButton* pbMoveUp = nullptr;
    QPushButton* pbMoveDown = nullptr;
    QHeaderView* headerView = nullptr;
};

}  // namespace Main

#endif
