#include "Main/Preview/PreviewScale.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>
#include <qwt_transform.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Gui {

namespace {

constexpr int scaleMaxMajorSteps = 8;
constexpr int scaleMaxMinorSteps = 5;
constexpr int titlePointSize = 8;
// The smallest labels a squeezed vertical scale draws.
constexpr double minimumLabelPointSize = 6.0;
// The numeric weight 8 (Qt's scale runs from 0 to 99): a thin title beside the labels.
constexpr int titleWeight = 8;

QFont scaleTitleFont()
{
    QFont font(QStringLiteral("Sans Serif"), titlePointSize, titleWeight, false);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

bool isVertical(QwtScaleDraw::Alignment alignment)
{
    return alignment == QwtScaleDraw::LeftScale || alignment == QwtScaleDraw::RightScale;
}

// Draws a label that would reach past the visible part of a horizontal scale moved inside it: the
// previews place their bottom scale a little beyond the edges of the plot, and a label centred on
// the last tick would otherwise be cut at the preview's edge ("1,39" for 1,399).
class InsideLabelsScaleDraw : public QwtScaleDraw {
public:
    // In the scale widget's coordinates; an empty span moves nothing.
    void setVisibleSpan(int left, int right)
    {
        visibleLeft = left;
        visibleRight = right;
    }

protected:
    void drawLabel(QPainter* painter, double value) const override
    {
        if (visibleRight <= visibleLeft || isVertical(alignment())) {
            QwtScaleDraw::drawLabel(painter, value);
            return;
        }
        // A label whose tick is out of sight is left out: its part in sight would read as another
        // number.
        const double tick = scaleMap().transform(value);
        if (tick < visibleLeft || tick > visibleRight) {
            return;
        }
        const QRect bounds = boundingLabelRect(painter->font(), value);
        int shift = 0;
        if (bounds.right() > visibleRight) {
            shift = visibleRight - bounds.right();
        }
        if (bounds.left() + shift < visibleLeft) {
            shift = visibleLeft - bounds.left();
        }
        painter->save();
        painter->translate(shift, 0);
        QwtScaleDraw::drawLabel(painter, value);
        painter->restore();
    }

private:
    int visibleLeft = 0;
    int visibleRight = 0;
};

}  // namespace

PreviewScale::PreviewScale(QwtScaleDraw::Alignment alignment, QWidget* parent, const AxisDescription& axis)
    : QwtScaleWidget(alignment, parent), description(axis)
{
    setObjectName(QStringLiteral("Scale"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString titleText = description.getTitle();
    if (!titleText.isEmpty()) {
        QwtText text(titleText, QwtText::AutoText);
        text.setFont(scaleTitleFont());
        setTitle(text);
    }
    setScaleDraw(new InsideLabelsScaleDraw);
    setScaleFactors(1.0, 0.0);
    setMargin(0);
    setSpacing(0);
}

PreviewScale::~PreviewScale() = default;

bool PreviewScale::setAxisDescription(const AxisDescription& other)
{
    if (other == description) {
        return false;
    }
    description = other;
    QwtText text = title();
    text.setText(description.getTitle(), QwtText::PlainText);
    setTitle(text);
    // The labels' size beside the title is chosen again.
    compactLabelKey.reset();
    rescale();
    return true;
}

void PreviewScale::setScaleFactors(double factor, double shift)
{
    scaleFactor = factor;
    scaleShift = shift;
    rescale();
}

void PreviewScale::rescale()
{
    const double span = scaleFactor * description.getLength();
    const double start = scaleFactor * description.getOffset() + scaleShift * description.getLength();
    QwtScaleDiv division(0.0, 0.0);
    divided = false;
    // Qwt's engine divides no range that is not finite; its width must be finite as well.
    if (std::isfinite(span) && std::isfinite(start) && std::isfinite(start + span)) {
        // The engine answers an empty range with an empty division at 0; the axis stays at its offset.
        divided = span != 0.0;
        division = divided ? divideFitting(start, start + span) : QwtScaleDiv(start, start);
    } else if (!nonFiniteReported) {
        nonFiniteReported = true;
        BASE_TRACE(Main::getPackageName(), Base::Warning,
                   L"Axis '" << description.getName() << L"' has no finite range (offset " << description.getOffset()
                             << L", length " << description.getLength() << L"): its scale shows none");
    }
    setTransformation(new QwtNullTransform);
    setScaleDiv(division);
}

QRect PreviewScale::getVisibleRect() const
{
    QRect visible = rect();
    for (const QWidget* child = this; !child->isWindow() && child->parentWidget() != nullptr;
         child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        visible &= QRect(mapFrom(parent, QPoint(0, 0)), parent->size());
        if (child != this && !isVertical(alignment())) {
            cutOffCoveringSiblings(*child, visible);
        }
    }
    return visible;
}

void PreviewScale::cutOffCoveringSiblings(const QWidget& ancestor, QRect& visible) const
{
    // A widget laid over an ancestor (the preview strip's scroll arrows lie over the bottom of its
    // slots) hides what is below it: a label there would be read around it ("0.0" for 0.04). The
    // visible part then ends at that widget's near edge. Later children lie above earlier ones.
    const QObjectList& siblings = ancestor.parentWidget()->children();
    for (int index = siblings.indexOf(const_cast<QWidget*>(&ancestor)) + 1; index < siblings.size(); ++index) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings.at(index));
        if (sibling == nullptr || sibling->isWindow() || !sibling->isVisible()) {
            continue;
        }
        const QRect covered(mapFrom(ancestor.parentWidget(), sibling->geometry().topLeft()), sibling->size());
        if (!covered.intersects(visible)) {
            continue;
        }
        if (covered.center().x() >= visible.center().x()) {
            visible.setRight(std::min(visible.right(), covered.left() - 1));
        } else {
            visible.setLeft(std::max(visible.left(), covered.right() + 1));
        }
    }
}

int PreviewScale::getLengthAlong(const QRect& area) const
{
    return isVertical(alignment()) ? area.height() : area.width();
}

QwtScaleDiv PreviewScale::divideFitting(double from, double to)
{
    QwtScaleDiv division = QwtLinearScaleEngine().divideScale(from, to, scaleMaxMajorSteps, scaleMaxMinorSteps, 0.0);
    const QRect visible = getVisibleRect();
    dividedLength = getLengthAlong(visible);
    if (dividedLength <= 0) {
        return division;
    }
    for (int steps = scaleMaxMajorSteps / 2; steps >= 1 && !labelsFit(division, visible); steps /= 2) {
        division = QwtLinearScaleEngine().divideScale(from, to, steps, scaleMaxMinorSteps, 0.0);
    }
    return division;
}

bool PreviewScale::labelsFit(const QwtScaleDiv& division, const QRect& visible) const
{
    // Between neighbouring labels a gap of a space's width side by side, of a quarter line one above
    // the other.
    const bool vertical = isVertical(alignment());
    const int gap = vertical ? fontMetrics().height() / 4 : fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // Only the labels of the ticks in sight count, once the scale is laid out.
    QwtScaleMap map = scaleDraw()->scaleMap();
    map.setScaleInterval(division.lowerBound(), division.upperBound());
    const bool laidOut = std::abs(map.pDist()) >= 2.0;
    const double first = vertical ? visible.top() : visible.left();
    const double last = vertical ? visible.bottom() : visible.right();
    int needed = 0;
    // Where each label in sight lies along the scale: centred on its tick. The end labels that a
    // horizontal scale moves inside count where their ticks are, since the layout makes room for
    // the end labels of the division it is given.
    std::vector<std::pair<double, double>> spans;
    for (double tick : division.ticks(QwtScaleDiv::MajorTick)) {
        const double position = map.transform(tick);
        if (laidOut && (position < first || position > last)) {
            continue;
        }
        const QSizeF size = scaleDraw()->labelSize(font(), tick);
        const double extent = vertical ? size.height() : size.width();
        needed += static_cast<int>(std::ceil(extent)) + gap;
        spans.emplace_back(position - extent / 2.0, position + extent / 2.0);
    }
    if (needed > getLengthAlong(visible)) {
        return false;
    }
    if (!laidOut) {
        return true;
    }
    // The labels together may fit the length and still run into each other where the ticks stand
    // closer than their labels are wide ("0.010.020.03"), for the scale reaches past its first and
    // last tick.
    std::sort(spans.begin(), spans.end());
    for (size_t index = 1; index < spans.size(); ++index) {
        if (spans[index].first - spans[index - 1].second < gap) {
            return false;
        }
    }
    return true;
}

void PreviewScale::resizeEvent(QResizeEvent* event)
{
    QwtScaleWidget::resizeEvent(event);
    const bool lengthChanged = isVertical(alignment()) ? event->size().height() != event->oldSize().height()
                                                       : event->size().width() != event->oldSize().width();
    if (lengthChanged) {
        rescale();
    }
}

bool PreviewScale::MinimumWidthKey::operator==(const MinimumWidthKey& other) const
{
    return draw == other.draw && division == other.division && font == other.font && title == other.title &&
        titleFont == other.titleFont && margin == other.margin && spacing == other.spacing;
}

int PreviewScale::getMinimumWidth() const
{
    const QwtText shownTitle = title();
    const MinimumWidthKey key{
        scaleDraw(), scaleDraw()->scaleDiv(), font(), shownTitle.text(), shownTitle.font(), margin(), spacing()};
    if (minimumWidth < 0 || !(key == minimumWidthKey)) {
        minimumWidthKey = key;
        minimumWidth = minimumSizeHint().width();
    }
    return minimumWidth;
}

bool PreviewScale::CompactLabelKey::operator==(const CompactLabelKey& other) const
{
    return draw == other.draw && division == other.division && font == other.font && width == other.width;
}

QFont PreviewScale::getCompactLabelFont(const QFont& font) const
{
    const CompactLabelKey key{scaleDraw(), scaleDraw()->scaleDiv(), font, width()};
    if (compactLabelKey && *compactLabelKey == key) {
        return compactLabelFont;
    }
    // The title keeps a strip of its height along the outer edge; the labels have the rest.
    const int besideTitle = key.width - (title().isEmpty() ? 0 : titleHeightForWidth(QWIDGETSIZE_MAX) + spacing());
    QFont smaller = font;
    if (smaller.pointSizeF() > 1.0) {
        smaller.setPointSizeF(smaller.pointSizeF() - 1.0);
    }
    // Labels still wider than the strip at a point smaller would be cut at its outer edge or run
    // under the title, and a cut label reads as another number ("3985" for -1.3985): they shrink
    // further, as far as a size that can still be read, until they fit beside the title.
    while (smaller.pointSizeF() - 1.0 >= minimumLabelPointSize && scaleDraw()->extent(smaller) > besideTitle) {
        smaller.setPointSizeF(smaller.pointSizeF() - 1.0);
    }
    compactLabelKey = key;
    compactLabelFont = smaller;
    return smaller;
}

void PreviewScale::paintBackground(QPainter& painter, const QPaintEvent& event)
{
    // As Qwt's own painting begins.
    painter.setClipRegion(event.region());
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void PreviewScale::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    if (!area.isValid()) {
        return;
    }
    // What of the scale its ancestors leave visible changes without a resize of its own (the preview
    // strip scrolls, a pane is narrowed): the labels are fitted to it again then.
    const QRect visible = getVisibleRect();
    if (divided && getLengthAlong(visible) != dividedLength) {
        rescale();
    }
    if (!isVertical(alignment())) {
        if (auto* draw = dynamic_cast<InsideLabelsScaleDraw*>(scaleDraw())) {
            draw->setVisibleSpan(visible.left(), visible.right());
        }
        QPainter painter(this);
        paintBackground(painter, *event);
        scaleDraw()->draw(&painter, palette());
        if (!title().isEmpty()) {
            // Where Qwt puts the title, moved inside the part in sight where it would reach past it,
            // as the labels are: a pane narrower than the slot cut it at its edge ("Kinetic Energy [eV").
            QRect titleArea = contentsRect();
            titleArea.setLeft(titleArea.left() + startBorderDist());
            titleArea.setWidth(titleArea.width() - endBorderDist());
            const int textWidth = static_cast<int>(std::ceil(title().textSize(font()).width()));
            const int textLeft = titleArea.left() + (titleArea.width() - textWidth) / 2;
            int shift = 0;
            if (textLeft + textWidth - 1 > visible.right()) {
                shift = visible.right() - (textLeft + textWidth - 1);
            }
            if (textLeft + shift < visible.left()) {
                shift = visible.left() - textLeft;
            }
            drawTitle(&painter, alignment(), titleArea.translated(shift, 0));
        }
        return;
    }
    if (area.width() >= getMinimumWidth()) {
        QwtScaleWidget::paintEvent(event);
        return;
    }
    // Compact: the labels a point smaller; the title, which has a font of its own, as it is.
    QPainter painter(this);
    paintBackground(painter, *event);
    const QFont savedFont = painter.font();
    painter.setFont(getCompactLabelFont(savedFont));
    scaleDraw()->draw(&painter, palette());
    if (!title().isEmpty()) {
        // The title keeps a strip of its own height along the outer edge: the rectangle handed to the
        // title drawing is as wide as the scale would need, whatever the labels take of it.
        const QRectF bounds(area);
        const qreal needed = dimForLength(area.height(), font()) - 1;
        const QRectF titleArea = alignment() == QwtScaleDraw::LeftScale
            ? QRectF(bounds.left(), bounds.top(), needed, bounds.height())
            : QRectF(bounds.right() - needed, bounds.top(), needed, bounds.height());
        drawTitle(&painter, alignment(), titleArea);
    }
    painter.setFont(savedFont);
}

}  // namespace Gui
