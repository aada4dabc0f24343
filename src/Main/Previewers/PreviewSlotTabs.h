#ifndef MAIN_PREVIEWERS_PREVIEWSLOTTABS_H
#define MAIN_PREVIEWERS_PREVIEWSLOTTABS_H

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

class QFontMetrics;
class QPainter;

namespace Main {

// The row of folder tabs along the top of a preview slot: one tab per id, the text of the previewer
// behind it, scan-direction arrows for images, the tab under the mouse highlighted and a tool tip for
// a shortened text. Reads the slot's ids, current id, rectangle (strip coordinates) and mouse position
// (strip coordinates) through the pointers, which must outlive it. The shapes keep the slot size of
// construction; each paint lays the tabs out for the height of that moment. GUI thread only.
class PreviewSlotTabs {
public:
    // Where a direction arrow goes inside a tab and where it points (degrees, 0 right, 90 down).
    struct ArrowPlacement {
        QPoint point;
        int angle;
        bool operator==(const ArrowPlacement& other) const { return point == other.point && angle == other.angle; }
    };

    PreviewSlotTabs(const QVector<int>* ids, int* currentId, const QRect* slotRect, const QPoint* mousePosition);

    // Rebuilds rectangles and texts from the ids; the first id becomes current when the current one is gone.
    void updateTabs();
    // The index of the last hovered tab other than the current one, else the current id's index (−1
    // when it is not among the ids).
    int paintTabs(QPainter* painter);
    // The id of the first tab under the point (strip coordinates), −1 for none.
    int tabAt(const QPoint& point) const;
    bool isAnyTabHovered() const;

    // In the slot's coordinates as of the last layout (or update).
    QVector<QRect> getTabRects() const { return tabRects; }
    QVector<QString> getTabTexts() const { return tabTexts; }
    // The text colour chosen by the last paint.
    QColor getTextColor() const { return textColor; }
    // Whether the last shortening shortened.
    bool isElided() const { return elided; }

    // Shortens a text to fit the rectangle by the metrics' average character width: the middle
    // replaced by "...", or only the first and last character around "." when room is for 5 or fewer.
    QString elideText(const QString& text, const QFontMetrics& metrics, const QRect& rect);
    // The colour's length in RGB, 0 … 442.
    static int luminance(const QColor& color);
    // Codes 5, 6, 9 and 10 (one horizontal and one vertical direction).
    static bool hasDirectionArrows(int code);
    static QVector<ArrowPlacement> getArrowPlacements(const QRect& tab, int code);

    static const QColor lightText;
    static const QColor darkText;

private:
    // A slot without height (now or at construction) has no tabs to paint or find.
    bool hasRoom() const;
    void layoutTabs();
    bool isTabHovered(int index) const;
    QColor findTextColor() const;
    void drawTab(QPainter* painter, int index, const QColor& fill, const QColor& text);
    void drawCurrentTab(QPainter* painter, int index);
    void drawDirectionArrows(QPainter* painter, const QRect& tab, int code);
    void drawArrow(QPainter* painter, const QPoint& point, int angle);
    void showToolTip(QPainter* painter, int index);

    int* currentId;
    const QPoint* mousePosition;
    const QRect* slotRect;
    QPainterPath tabShape;
    QPainterPath arrowShape;
    QRectF tabSize;
    const QVector<int>* ids;
    QVector<QRect> tabRects;
    QVector<QString> tabTexts;
    QColor textColor;
    bool elided = false;
};

}  // namespace Main

#endif
