#include "Main/Gui/RatingWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <memory>

namespace Gui {

namespace {

// Shared by all widgets and by paintRating; GUI thread only.
struct StarPictures {
    std::unique_ptr<QPixmap> filled;
    std::unique_ptr<QPixmap> unfilled;
    QString filledName;
    QString unfilledName;
};

StarPictures& stars()
{
    static StarPictures pictures;
    return pictures;
}

const QPixmap& picture(std::unique_ptr<QPixmap>& slot, const char* builtIn)
{
    if (!slot) {
        slot = std::make_unique<QPixmap>(QString::fromLatin1(builtIn));
    }
    return *slot;
}

}  // namespace

RatingWidget::RatingWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(getRatingSize());
    setMouseTracking(true);
}

RatingWidget::~RatingWidget()
{
    stars().filled.reset();
    stars().unfilled.reset();
}

void RatingWidget::setRating(int value)
{
    rating = value;
    repaint();
    if (selecting) {
        emit sig_ratingSelected(rating);
    }
}

void RatingWidget::paintRating(QPainter* painter, const QRect& rect, int rating)
{
    if (rating < 0) {
        return;
    }
    for (int position = 0; position < 3; ++position) {
        const QPixmap& star = position < rating ? picture(stars().filled, ":/Images/star16col.png")
                                                : picture(stars().unfilled, ":/Images/star16bw.png");
        painter->drawPixmap(rect.x() + 2 + 18 * position, rect.y() + 2, star);
    }
}

QString RatingWidget::getPixmapNameFilled() const
{
    return stars().filledName;
}

void RatingWidget::setPixmapNameFilled(const QString& name)
{
    stars().filledName = name;
    stars().filled = std::make_unique<QPixmap>(name);
}

QString RatingWidget::getPixmapNameUnfilled() const
{
    return stars().unfilledName;
}

void RatingWidget::setPixmapNameUnfilled(const QString& name)
{
    stars().unfilledName = name;
    stars().unfilled = std::make_unique<QPixmap>(name);
}

void RatingWidget::mousePressEvent(QMouseEvent* event)
{
    // The star under the pointer is taken at once, so that a click without a move picks it.
    selecting = true;
    mouseMoveEvent(event);
}

void RatingWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (!selecting) {
        return;
    }
    emit sig_ratingSelected(rating);
    selecting = false;
}

void RatingWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting) {
        return;
    }
    const int value = (event->pos().x() - 2) / 18 + 1;
    rating = value < 0 ? 0 : (value > 3 ? 3 : value);
    repaint();
}

void RatingWidget::paintEvent(QPaintEvent*)
{
    // The stars sit at fixed places in the widget: a paint event for part of it (an exposed strip,
    // a scrolled area) is clipped to that part, never drawn with its corner as the origin.
    QPainter painter(this);
    paintRating(&painter, rect(), rating);
}

}  // namespace Gui
