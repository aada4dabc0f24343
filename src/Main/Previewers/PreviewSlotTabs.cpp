/*
 * Lays out, paints and hit-tests a slot's tabs, with the shapes held in units of the slot's
 * height. The constructor builds the outlines once; updateTabs then rebuilds rectangles and texts
 * in step with the ids and has to run again after the ids change. paintTabs gives the rectangles
 * their real places before it draws, and hover tests and tabAt read the places left by that
 * layout. Ids, current id, slot rectangle and mouse position are read afresh through the slot's
 * pointers, and only updateTabs writes back, to the current id.
 */
#include "Main/Previewers/PreviewSlotTabs.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace Main {
namespace {

// Alpha 0 is what the foot of the tab fades to; drawTab sets its own alpha for the upper gradient
// stops.
const QColor hoveredTabFill(180, 180, 180, 0);
const QColor inactiveTabFill(127, 127, 127, 0);

// One arrow of a code, with fx a fraction of the tab's width and fy of half its height. By the
// angles, 5 is right and up, 6 left and up, 9 right and down, 10 left and down. A code added here
// also belongs in hasDirectionArrows, which makes the text leave room.
struct ArrowSpot {
    int code;
    double fx;
    double fy;
    int angle;
};

// Two arrows per code: the horizontal direction first, then the vertical one.
const ArrowSpot arrowSpots[] = {
    {5, 0.7, 0.63, 0},    {5, 0.82, 0.67, 270}, {6, 0.84, 0.9, 180}, {6, 0.65, 0.67, 270},
    {9, 0.7, 0.15, 0},    {9, 0.89, 0.32, 90},  {10, 0.84, 0.41, 180}, {10, 0.73, 0.32, 90},
};

// Looked up by id at each use instead of being kept, so every caller checks for null.
Previewer* findTabPreviewer(int id)
{
    return PreviewManager::getInstance().findPreviewer(id);
}

}  // namespace

const QColor PreviewSlotTabs::lightText(240, 240, 240);
const QColor PreviewSlotTabs::darkText(5, 5, 100);

PreviewSlotTabs::PreviewSlotTabs(const QVector<int>* ids_, int* currentId_, const QRect* slotRect_,
                                 const QPoint* mousePosition_)
    : currentId(currentId_), mousePosition(mousePosition_), slotRect(slotRect_), ids(ids_), textColor(lightText)
{
    const int height = slotRect->height();
    const int width = slotRect->width();
    if (height <= 0) {
        // No unit to measure the shapes in: the tabs stay empty and are never painted.
        return;
    }
    // A slot of 128 by 128 gives int(16 + 4.5) = 20 pixels of tab height and 128 / 4 = 32 of
    // width, stored as 0.15625 and 0.25.
    const int tabHeight = static_cast<int>(height * 0.125 + 4.5);
    const double k = 1.0 / height;
    tabSize = QRectF(QPointF(0, 0), QPointF((width / 4) * k, tabHeight * k));

    const double h = tabSize.height();
    const double w = tabSize.width();
    // Only the upper corners are round, with radius h / 4. The negative sweeps run clockwise, and
    // the second arcTo draws the top edge itself by joining its start to the end of the first arc.
    QRectF corner(0, 0, h / 2, h / 2);
    tabShape.moveTo(0, 0);
    tabShape.arcTo(corner, 180, -90);
    corner.moveRight(w);
    tabShape.arcTo(corner, 90, -90);
    tabShape.lineTo(tabShape.controlPointRect().right(), h);
    tabShape.lineTo(0, h);
    tabShape.closeSubpath();

    // The arrow points right, is 22 u = 0.3 tab heights long and has its origin at the top left of
    // its box, the point it is later placed by and turned about.
    const double u = 0.3 * h / 22;
    arrowShape.moveTo(0, 0);
    arrowShape.lineTo(0, 4 * u);
    arrowShape.lineTo(12 * u, 4 * u);
    arrowShape.lineTo(12 * u, 0);
    arrowShape.lineTo(22 * u, 5 * u);
    arrowShape.lineTo(12 * u, 10 * u);
    arrowShape.lineTo(12 * u, 6 * u);
    arrowShape.lineTo(0, 6 * u);
    arrowShape.closeSubpath();
}

void PreviewSlotTabs::updateTabs()
{
    tabRects.clear();
    tabTexts.clear();
    for (int id : *ids) {
        // A placeholder that keeps the list as long as the ids; layoutTabs overwrites all four
        // edges.
        tabRects.push_back(*slotRect);
        Previewer* previewer = findTabPreviewer(id);
        tabTexts.push_back(previewer != nullptr ? previewer->getDisplayString() : QString());
    }
    // With no ids the current id stays as it was, since there is no front to take.
    if (!ids->isEmpty() && !ids->contains(*currentId)) {
        *currentId = ids->front();
    }
}

// Left and right count from the slot's own left edge, while top and bottom stay in strip
// coordinates. QRect's right edge is inclusive, so neighbours share a column: at a = 32 tab 0
// covers 0 to 32 and tab 1 covers 32 to 64.
void PreviewSlotTabs::layoutTabs()
{
    const int height = slotRect->height();
    const int a = static_cast<int>(tabSize.width() * height);
    const int b = static_cast<int>(tabSize.height() * height);
    for (int i = 0; i < tabRects.size(); ++i) {
        QRect& tab = tabRects[i];
        tab.setLeft(i * a);
        tab.setRight((i + 1) * a);
        tab.setTop(slotRect->top());
        tab.setBottom(slotRect->top() + b);
    }
}

// An empty tabSize also covers a slot built narrower than 4 pixels, where width / 4 is 0.
bool PreviewSlotTabs::hasRoom() const
{
    return !tabSize.isEmpty() && slotRect->height() > 0;
}

bool PreviewSlotTabs::isTabHovered(int index) const
{
    if (index < 0 || index >= tabRects.size() || !hasRoom()) {
        return false;
    }
    // Only x is shifted, to match the mixed coordinates of layoutTabs.
    return tabRects[index].contains(QPoint(mousePosition->x() - slotRect->left(), mousePosition->y()));
}

bool PreviewSlotTabs::isAnyTabHovered() const
{
    for (int i = 0; i < tabRects.size(); ++i) {
        if (isTabHovered(i)) {
            return true;
        }
    }
    return false;
}

int PreviewSlotTabs::tabAt(const QPoint& point) const
{
    if (!hasRoom()) {
        return -1;
    }
    const QPoint local(point.x() - slotRect->left(), point.y());
    // Bounded by both lists, as the ids can change before updateTabs runs. On a shared column the
    // lower index wins.
    for (int i = 0; i < tabRects.size() && i < ids->size(); ++i) {
        if (tabRects[i].contains(local)) {
            return ids->at(i);
        }
    }
    return -1;
}

int PreviewSlotTabs::luminance(const QColor& color)
{
    const double r = color.redF();
    const double g = color.greenF();
    const double b = color.blueF();
    return static_cast<int>(std::floor(std::sqrt(r * r + g * g + b * b) * 255 + 0.5));
}

QColor PreviewSlotTabs::findTextColor() const
{
    if (ids->isEmpty()) {
        return lightText;
    }
    const int first = ids->front();
    Previewer* previewer = findTabPreviewer(first);
    if (previewer == nullptr) {
        return lightText;
    }
    // The previewer keeps its colour when it renders the picture.
    previewer->renderPixmap(first);
    const QColor kept = previewer->getIdColor(first);
    // The first id's colour decides for the whole row. Grey 200 has length 346 and gets dark text;
    // grey 180 has 312 and keeps light text.
    return kept.isValid() && luminance(kept) >= 320 ? darkText : lightText;
}

int PreviewSlotTabs::paintTabs(QPainter* painter)
{
    const int count = ids->size();
    int result = ids->indexOf(*currentId);
    const int current = result;
    if (!hasRoom()) {
        return count == 0 ? -1 : result;
    }
    // drawTab and drawArrow reset the transform and change pen, brush and hints; the restore at
    // the end gives the caller its state back.
    painter->save();
    // Has to come before the hover tests below, which would otherwise see old or placeholder
    // rectangles.
    layoutTabs();
    textColor = findTextColor();
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            continue;
        }
        const bool hovered = isTabHovered(i);
        drawTab(painter, i, hovered ? hoveredTabFill : inactiveTabFill, textColor);
        if (hovered) {
            result = i;
            // Read straight after drawTab, because the next tab drawn overwrites elided.
            if (elided) {
                showToolTip(painter, i);
            }
        }
    }
    // The current tab lies over its neighbours; its own shortening decides its tool tip.
    if (current >= 0 && current < count) {
        drawCurrentTab(painter, current);
        if (isTabHovered(current) && elided) {
            showToolTip(painter, current);
        }
    }
    painter->restore();
    return result;
}

// Fills with the colour the previewer holds for the id after rendering, or with the hovered grey
// when there is no previewer or no valid colour.
void PreviewSlotTabs::drawCurrentTab(QPainter* painter, int index)
{
    QColor fill = hoveredTabFill;
    const int id = ids->at(index);
    Previewer* previewer = findTabPreviewer(id);
    if (previewer != nullptr) {
        previewer->renderPixmap(id);
        const QColor kept = previewer->getIdColor(id);
        if (kept.isValid()) {
            fill = kept;
            fill.setAlpha(0);
        }
    }
    drawTab(painter, index, fill, textColor);
}

void PreviewSlotTabs::drawTab(QPainter* painter, int index, const QColor& fill, const QColor& text)
{
    // Ids changed without updateTabs have no rectangle yet.
    if (index < 0 || index >= tabRects.size() || index >= ids->size()) {
        return;
    }
    const double w = tabSize.width();
    const double h = tabSize.height();
    // Given in shape units, as the brush is scaled together with the path. The fill is opaque at
    // the top, half transparent a quarter down and as passed in from 0.8 on.
    QLinearGradient gradient(w * 0.5, 0, w * 0.55, h);
    QColor opaque = fill;
    opaque.setAlpha(255);
    QColor half = fill;
    half.setAlpha(127);
    gradient.setColorAt(0.0, opaque);
    gradient.setColorAt(0.25, half);
    gradient.setColorAt(0.8, fill);

    const int id = ids->at(index);
    Previewer* previewer = findTabPreviewer(id);
    const int code = previewer != nullptr ? previewer->getDirectionCode(id) : 0;
    const bool arrows = previewer != nullptr && hasDirectionArrows(code);

    const QRect& tab = tabRects[index];
    const double scale = slotRect->height();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setWorldTransform(QTransform().translate(tab.left(), tab.top()).scale(scale, scale), true);
    painter->fillPath(tabShape, QBrush(gradient));
    painter->resetTransform();

    const int pixelHeight = static_cast<int>(h * scale);
    QRect textRect = tab;
    // Text keeps to the upper half of the tab; with arrows it also ends half a tab height before
    // the right edge.
    textRect.setBottom(static_cast<int>(tab.top() + pixelHeight / 2.0));
    if (arrows) {
        textRect.setRight(static_cast<int>(tab.right() - pixelHeight / 2.0));
    }
    painter->setPen(text);
    // drawArrow fills with the painter's brush, so this has to precede the arrows.
    painter->setBrush(QBrush(text, Qt::SolidPattern));
    if (previewer != nullptr) {
        drawDirectionArrows(painter, tab, code);
    }
    const QString shown = elideText(tabTexts.value(index), painter->fontMetrics(), textRect.adjusted(8, 0, -8, 0));
    painter->drawText(textRect, Qt::AlignCenter, shown);
}

bool PreviewSlotTabs::hasDirectionArrows(int code)
{
    return code == 5 || code == 6 || code == 9 || code == 10;
}

// For code 5, a tab at the origin 33 wide and 21 high gives (23, 6) at angle 0 and (27, 7) at 270.
// Other codes than those in the table give an empty list.
QVector<PreviewSlotTabs::ArrowPlacement> PreviewSlotTabs::getArrowPlacements(const QRect& tab, int code)
{
    QVector<ArrowPlacement> placements;
    for (const ArrowSpot& spot : arrowSpots) {
        if (spot.code == code) {
            const QPoint point(static_cast<int>(tab.left() + tab.width() * spot.fx),
                               static_cast<int>(tab.top() + tab.height() / 2.0 * spot.fy));
            placements.push_back({point, spot.angle});
        }
    }
    return placements;
}

void PreviewSlotTabs::drawDirectionArrows(QPainter* painter, const QRect& tab, int code)
{
    for (const ArrowPlacement& placement : getArrowPlacements(tab, code)) {
        drawArrow(painter, placement.point, placement.angle);
    }
}

void PreviewSlotTabs::drawArrow(QPainter* painter, const QPoint& point, int angle)
{
    const double scale = slotRect->height();
    // Applied to the shape from right to left: turned about its origin, scaled to pixels, then
    // moved to the point.
    painter->setWorldTransform(QTransform().translate(point.x(), point.y()).scale(scale, scale).rotate(angle), true);
    painter->fillPath(arrowShape, painter->brush());
    painter->resetTransform();
}

QString PreviewSlotTabs::elideText(const QString& text, const QFontMetrics& metrics, const QRect& rect)
{
    const int length = text.length();
    if (length == 0) {
        elided = false;
        return text;
    }
    // A text of zero width (only marks without advance) still counts one pixel per character.
    const int average = std::max(1, metrics.horizontalAdvance(text) / length);
    const int room = static_cast<int>(std::floor(static_cast<double>(rect.width()) / average + 0.5));
    if (room >= length) {
        elided = false;
        return text;
    }
    elided = true;
    QString shortened = text;
    if (room > 5) {
        // Twenty characters with room for 10 lose 14 from position 3, leaving three at each end
        // around the dots, 9 in all. Room is at least 6 here, so at least two characters survive.
        const int removed = length - room + 4;
        const int at = static_cast<int>(std::floor((length - removed) / 2.0 + 0.5));
        shortened.remove(at, removed);
        shortened.insert(at, QStringLiteral("..."));
        return shortened;
    }
    return text.left(1) + QStringLiteral(".") + text.right(1);
}

void PreviewSlotTabs::showToolTip(QPainter* painter, int index)
{
    if (index < 0 || index >= tabRects.size()) {
        return;
    }
    // A tip needs a widget to map from, so painting onto another device, such as a pixmap, shows
    // none.
    auto* widget = dynamic_cast<QWidget*>(painter->device());
    if (widget == nullptr) {
        return;
    }
    const QRect& tab = tabRects[index];
    QToolTip::showText(widget->mapToGlobal(tab.topLeft()), tabTexts.value(index), widget, tab);
}

}  // namespace Main
