#ifndef MAIN_PREVIEWERS_DECISIONMASK_H
#define MAIN_PREVIEWERS_DECISIONMASK_H

#include <QPoint>
#include <QRect>

class QPainter;

namespace Main {

// The choices a slot offers for what is dragged over it: "Merge" 1, "Replace" 2, "Insert right" 4.
// The allowed choices share the slot's height in equal bands, in that order; the band under the
// position is the choice. Hiding keeps the last choice: a drop hides the mask before it asks.
class DecisionMask {
public:
    enum Choice { Merge = 1, Replace = 2, InsertRight = 4 };

    void show(int allowed, const QPoint& position, const QRect& area);
    void hide();
    bool isShown() const { return shown; }
    int getDecision() const;
    void paint(QPainter* painter) const;

private:
    int countAllowed() const;

    bool shown = false;
    int allowedChoices = 0;
    QPoint lastPosition;
    QRect maskArea;
};

}  // namespace Main

#endif
