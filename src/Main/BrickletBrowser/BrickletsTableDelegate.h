#ifndef MAIN_BRICKLETBROWSER_BRICKLETSTABLEDELEGATE_H
#define MAIN_BRICKLETBROWSER_BRICKLETSTABLEDELEGATE_H

#include <QItemDelegate>

namespace Main {

// The bricklet table's delegate: the Rating column as stars of a fixed size (only the background for
// a bricklet that is no favourite), every other column as plain items.
class BrickletsTableDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit BrickletsTableDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace Main

#endif
