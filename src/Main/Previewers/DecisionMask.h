#ifndef MAIN_PREVIEWERS_DECISIONMASK_H
#define MAIN_PREVIEWERS_DECISIONMASK_H

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QTimer;

namespace Main {

// The overlay with which a preview slot asks how dragged previews join it: up to three regions
// ("Merge", "Replace", "Insert right") stacked on the right third of the slot. The regions appear
// only after a drag has stayed over the slot for 300 ms; from then on every start repaints, so the
// highlight follows the cursor. Reads the slot's allowed operations, rectangle and hover position
// (strip coordinates) through the pointers, which must outlive it. GUI thread only.
class DecisionMask : public QObject {
    Q_OBJECT

public:
    enum DropOperation { Merge = 1, Replace = 2, InsertRight = 4, Join = 8, Prepend = 16 };

    DecisionMask(int* dropOperations, QRect* slotRect, QPoint* position);

    void start();
    void stop();
    bool isShown() const { return shown; }
    bool isArmed() const { return armed; }
    bool isTimerActive() const;
    // Draws the allowed regions, the one under the position highlighted; answers that region's
    // operation, 0 for none.
    int paint(QPainter* painter);
    // The region of Merge, Replace or InsertRight: x local to the slot, y in strip coordinates.
    QRect getRegion(int operation);

public slots:
    void slot_timerElapsed();

signals:
    void sig_update();

private:
    void layoutRegions();
    void drawRegion(QPainter* painter, const QRect& region, const QString& text, bool highlighted);

    int* dropOperations;
    bool armed = false;
    bool shown = false;
    QTimer* timer;
    int regionGap = 3;
    int regionCount = 3;
    double widthRatio = 2.0 / 3.0;
    int textHeight = 32;
    QPoint* position;
    QRect* slotRect;
    QRect mergeRect;
    QRect replaceRect;
    QRect insertRightRect;
    QString mergeText;
    QString replaceText;
    QString insertRightText;
};

}  // namespace Main

#endif
