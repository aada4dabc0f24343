/*
 * Paints the Rating column of the bricklet table as stars and leaves the other columns to
 * QItemDelegate. Both overrides branch on the column and take the star size from RatingWidget, so
 * the size hint of a rating cell fits what is painted there.
 */
#include "Main/BrickletBrowser/BrickletsTableDelegate.h"

#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Gui/RatingWidget.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace Main {

BrickletsTableDelegate::BrickletsTableDelegate(QObject* parent) : QItemDelegate(parent)
{
}

void BrickletsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (index.column() != BrickletsTableModel::Id_Rating) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    drawBackground(painter, option, index);
    const int rating = index.data(Qt::EditRole).toInt();
    if (rating >= 0) {
        const auto alignment = static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
        const QRect stars =
            QStyle::alignedRect(Qt::LeftToRight, alignment, Gui::RatingWidget::getRatingSize(), option.rect);
        // The stars keep their size even in a narrower cell, so the clip keeps them out of the
        // neighbouring cells; restore() below lifts it again.
        painter->setClipRect(option.rect);
        Gui::RatingWidget::paintRating(painter, stars, rating);
    }
    painter->restore();
}

QSize BrickletsTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() == BrickletsTableModel::Id_Rating) {
        return Gui::RatingWidget::getRatingSize();
    }
    return QItemDelegate::sizeHint(option, index);
}

}  // namespace Main
