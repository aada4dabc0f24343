#ifndef MAIN_VIEWS_MULTIHEADERVIEW_H
#define MAIN_VIEWS_MULTIHEADERVIEW_H

#include <QHeaderView>

namespace Main {

// The horizontal header that edits the keys of a MultiSortFilterProxyModel: a click makes the
// column the only key (its order reversed when it was a key), a click with Ctrl adds it as a
// further key or reverses an existing one.
class MultiHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit MultiHeaderView(QWidget* parent = nullptr);
    ~MultiHeaderView() override;

    void setModel(QAbstractItemModel* model) override;
    // Lets the owning view make the header take note of columns it adds.
    void sectionsInserted(const QModelIndex& parent, int logicalFirst, int logicalLast);

public slots:
    void onSectionClicked(int logicalIndex);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // True only while the release that made the current click is handled with Ctrl held.
    bool ctrlPressed = false;
    QMetaObject::Connection sectionClickedConnection;
};

}  // namespace Main

#endif
