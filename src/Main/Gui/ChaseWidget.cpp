/*
 * Draws a ring of dots and, while animated, moves its shading one dot further at each timer tick.
 * Switching the animation on starts a timer, whose events advance a shared counter and ask for a
 * repaint; painting turns that counter into a grey for each dot.
 */
#include "Main/Gui/ChaseWidget.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

ChaseWidget::ChaseWidget(QWidget* parent, const QPixmap& idlePixmap, bool idlePixmapEnabled)
    : QWidget(parent), pixmap(idlePixmap), pixmapEnabled(idlePixmapEnabled)
{
}

void ChaseWidget::setAnimated(bool value)
{
    if (running == value) {
        return;
    }
    running = value;
    if (timerId != -1) {
        killTimer(timerId);
        timerId = -1;
    }
    if (running) {
        segment = 0;
        timerId = startTimer(delay);
    }
    update();
}

QSize ChaseWidget::sizeHint() const
{
    return QSize(32, 32);
}

int ChaseWidget::getExtent(const QSize& size)
{
    // Leaves 4 pixels free on each side of the shorter edge: 32 x 32 gives 24, hence a
    // displacement of 6 and dots of 5.
    return std::min(size.width() - 8, size.height() - 8);
}

QColor ChaseWidget::getDotColor(int dot, int segmentIndex)
{
    constexpr int dots = 9;
    // The counter only grows, and the remainder wraps it: dot 3 at segment 7 gives index 1, grey
    // 255 - 28 = 227. A negative sum would give a grey above 255.
    const int index = (dot + segmentIndex) % dots;
    const int grey = std::max(0, 255 - (255 / dots) * index);
    return QColor(grey, grey, grey);
}

void ChaseWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId) {
        ++segment;
        update();
    }
    QWidget::timerEvent(event);
}

void ChaseWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (pixmapEnabled && !pixmap.isNull()) {
        painter.drawPixmap(0, 0, pixmap);
        return;
    }
    const int displacement = getDisplacement(size());
    const int dotSize = getDotSize(size());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(running ? QColor(Qt::gray) : palette().dark().color());
    painter.translate(width() / 2, height() / 2);
    // A step of 40 degrees gives 9 dots, the count getDotColor assumes; change both together.
    const int dots = 360 / step;
    for (int i = 0; i < dots; ++i) {
        // Rotations add up, so each dot lands one step beyond the last. Dots run counter-clockwise
        // in left-to-right layouts while the white one moves to lower numbers (8, then 7), so the
        // chase looks clockwise.
        painter.rotate(QApplication::layoutDirection() == Qt::RightToLeft ? step : -step);
        painter.setBrush(running ? QBrush(getDotColor(i, segment)) : palette().window());
        painter.drawEllipse(QRect(displacement, -(dotSize / 2), dotSize, dotSize));
    }
}
