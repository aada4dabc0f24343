/*
 * Paints a small triangle pointing left or right and turns mouse events on it into signals. The
 * constructor builds both outlines once, and painting picks one by the type given there. The
 * widget moves nothing itself; whoever connects to the signals does.
 */
#include "Main/Gui/ContinuationArrow.h"

#include <QConicalGradient>
#include <QEvent>
#include <QPainter>

namespace Main {

ContinuationArrow::ContinuationArrow(int arrowType, QWidget* parent) : QWidget(parent), type(arrowType)
{
    setObjectName(QStringLiteral("ContinuationArrow"));
    setAutoFillBackground(true);
    // 15 * 0.5 is cut to 7, which keeps the tip on a whole pixel.
    const int middle = static_cast<int>(arrowSize * 0.5);
    rightArrow.moveTo(arrowSize, middle);
    rightArrow.lineTo(0, 0);
    rightArrow.lineTo(0, arrowSize);
    rightArrow.closeSubpath();
    leftArrow.moveTo(0, middle);
    leftArrow.lineTo(arrowSize, 0);
    leftArrow.lineTo(arrowSize, arrowSize);
    leftArrow.closeSubpath();
    // Qt keeps an explicitly hidden child hidden when its parent is shown, so the arrow needs its
    // own show().
    hide();
}

bool ContinuationArrow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Any mouse button counts. Qt delivers a press before the double click, so this signal
        // also precedes sig_alignStripe. Returning true keeps the event from the base class and
        // the parent.
        emit sig_startStripeMoving();
        return true;
    case QEvent::MouseButtonDblClick:
        emit sig_alignStripe();
        return true;
    case QEvent::Leave:
        emit sig_leaved();
        return true;
    default:
        return QWidget::event(event);
    }
}

void ContinuationArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centred on the top left corner, so the widget covers only the last quarter of the sweep,
    // from about (128, 128, 203) to (100, 100, 200).
    QConicalGradient gradient(0, 0, 0);
    gradient.setColorAt(0, QColor(210, 210, 210, 255));
    gradient.setColorAt(1, QColor(100, 100, 200, 255));
    painter.setPen(Qt::NoPen);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(gradient);
    const QPainterPath& path = type == Left ? leftArrow : rightArrow;
    // A type other than Left or Right paints no arrow.
    if (type == Left || type == Right) {
        painter.fillPath(path, painter.brush());
        painter.drawPath(path);
    }
}

}  // namespace Main
