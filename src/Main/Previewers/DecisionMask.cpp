/*
 * Times, lays out and draws the drop choices over a slot, and reports which one the cursor is on.
 * start arms a single-shot timer whose timeout sets shown and emits sig_update; stop returns to
 * the idle state. The region rectangles are recomputed from the slot rectangle before each use, so
 * a resized slot needs no notice.
 */
#include "Main/Previewers/DecisionMask.h"

#include <QPainter>
#include <QTimer>

namespace Main {
namespace {

const int decisionDelayMs = 300;
const QColor regionFill(127, 127, 127, 127);
const QColor highlightedRegionFill(220, 220, 220, 127);
const QColor regionTextColor(240, 240, 240, 255);

}  // namespace

DecisionMask::DecisionMask(int* dropOperations_, QRect* slotRect_, QPoint* position_)
    : dropOperations(dropOperations_), timer(new QTimer(this)), position(position_), slotRect(slotRect_),
      mergeRect(*slotRect_), replaceRect(*slotRect_), insertRightRect(*slotRect_), mergeText("Merge"),
      replaceText("Replace"), insertRightText("Insert right")
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &DecisionMask::slot_timerElapsed);
    layoutRegions();
}

void DecisionMask::start()
{
    // Repeated calls during a drag do not restart the timer, or a moving cursor would keep putting
    // the regions off.
    if (armed) {
        emit sig_update();
        return;
    }
    timer->start(decisionDelayMs);
    armed = true;
}

void DecisionMask::stop()
{
    // A timeout still pending would otherwise show the regions after the stop.
    timer->stop();
    armed = false;
    shown = false;
}

bool DecisionMask::isTimerActive() const
{
    return timer->isActive();
}

void DecisionMask::slot_timerElapsed()
{
    shown = true;
    emit sig_update();
}

void DecisionMask::layoutRegions()
{
    // For a slot 200 wide and 300 high at top 0, left is 133 and step 100, giving Merge y 0 to 97,
    // Replace 100 to 197 and Insert right 200 to 299. The last region takes its bottom from the
    // slot, so it absorbs the remainder of the division.
    const int w = slotRect->width();
    const int h = slotRect->height();
    const int left = static_cast<int>(w * widthRatio);
    for (QRect* region : {&mergeRect, &replaceRect, &insertRightRect}) {
        region->setLeft(left);
        region->setRight(w);
    }
    const int step = h / regionCount;
    mergeRect.setTop(slotRect->top());
    mergeRect.setBottom(step - regionGap);
    replaceRect.setTop(mergeRect.bottom() + regionGap);
    replaceRect.setBottom(replaceRect.top() + step - regionGap);
    insertRightRect.setTop(replaceRect.bottom() + regionGap);
    insertRightRect.setBottom(slotRect->bottom());
}

QRect DecisionMask::getRegion(int operation)
{
    layoutRegions();
    switch (operation) {
    case Merge: return mergeRect;
    case Replace: return replaceRect;
    case InsertRight: return insertRightRect;
    default: return QRect();
    }
}

int DecisionMask::paint(QPainter* painter)
{
    painter->save();
    layoutRegions();
    int result = 0;
    // x is made local to the slot like the regions, while y stays in strip coordinates as theirs
    // do.
    const QPoint local = *position - QPoint(slotRect->left(), 0);
    const struct {
        int code;
        const QRect* region;
        const QString* text;
    } regions[] = {{Merge, &mergeRect, &mergeText}, {Replace, &replaceRect, &replaceText},
                   {InsertRight, &insertRightRect, &insertRightText}};
    for (const auto& region : regions) {
        // A mask of 5 draws Merge and Insert right and leaves the middle empty, since the layout
        // ignores the mask. Join and Prepend have no region here.
        if ((*dropOperations & region.code) == 0) {
            continue;
        }
        drawRegion(painter, *region.region, *region.text, false);
        if (region.region->contains(local)) {
            drawRegion(painter, *region.region, *region.text, true);
            result = region.code;
        }
    }
    painter->restore();
    return result;
}

void DecisionMask::drawRegion(QPainter* painter, const QRect& region, const QString& text, bool highlighted)
{
    const QColor& fill = highlighted ? highlightedRegionFill : regionFill;
    painter->setPen(fill);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->drawRect(region);
    painter->setPen(regionTextColor);
    painter->setBrush(QBrush(regionTextColor, Qt::SolidPattern));
    const QRect textBox(region.left() + 6, region.center().y() - textHeight / 2, region.width() - 6, textHeight);
    painter->drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace Main
