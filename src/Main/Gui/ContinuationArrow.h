#ifndef MAIN_GUI_CONTINUATIONARROW_H
#define MAIN_GUI_CONTINUATIONARROW_H

#include <QPainterPath>
#include <QWidget>

namespace Main {

// The triangular arrow at an end of the preview strip: a press starts the strip moving, a double
// click aligns it, leaving the arrow is announced. Starts hidden.
class ContinuationArrow : public QWidget {
    Q_OBJECT

public:
    enum Type { Left = 1, Right = 2 };

    explicit ContinuationArrow(int type, QWidget* parent = nullptr);

    int getArrowSize() const { return arrowSize; }
    int getType() const { return type; }

signals:
    void sig_startStripeMoving();
    void sig_alignStripe();
    void sig_leaved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath rightArrow;
    QPainterPath leftArrow;
    int arrowSize = 15;
    int type;
};

}  // namespace Main

#endif
