/*
 * Paints the marks that surround or overlay a preview picture and manages the scale widgets that
 * stand beside it. The axis setters only store settings; drawAxis turns them into a description
 * and hands it to a scale, which it creates as a child of the widget being painted and records in
 * one list. Showing, closing, looking up and removing scales all work on that list, whose entries
 * can outlive their scale. Captions, arrows and markers are drawn straight through the painter and
 * leave nothing behind, and the colour helpers work on a pixmap alone.
 */
#include "Main/Previewers/PreviewRenderer.h"

#include "Main/Application/MainLog.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Logging/LogManager.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Main {

namespace {

// A mode's base size; the drawn size shrinks with the picture's width below 300 pixels.
double scaledMarkSize(int base, int width)
{
    // For base 11 a width of 150 gives 9 * 150 / 300 + 2 = 6.5; from 300 on the cap holds it at
    // 11, and width 0 still leaves 2.
    return std::min(static_cast<double>((base - 2) * width) / 300.0 + 2.0, static_cast<double>(base));
}

}  // namespace

PreviewRenderer::PreviewRenderer() = default;

PreviewRenderer::~PreviewRenderer()
{
    // An entry whose slot widget went first holds null, and deleting null does nothing.
    for (const ScaleEntry& entry : scales) {
        delete entry.scale.data();
    }
}

void PreviewRenderer::drawAxes(QPainter* painter, const QRect& plot)
{
    drawAxis(painter, plot, QStringLiteral("Y"), QwtScaleDraw::LeftScale);
    drawAxis(painter, plot, QStringLiteral("X"), QwtScaleDraw::BottomScale);
}

void PreviewRenderer::drawAxis(QPainter* painter, const QRect& plot, const QString& axisName, int alignment)
{
    // Qwt knows four alignments; another number names no scale at all.
    if (painter == nullptr || alignment < QwtScaleDraw::BottomScale || alignment > QwtScaleDraw::RightScale ||
        !hasAxes()) {
        return;
    }
    QWidget* slotWidget = dynamic_cast<QWidget*>(painter->device());
    if (slotWidget == nullptr) {
        return;
    }
    // Null both when no entry has the name and when the entry's scale was deleted; either way a
    // new entry is appended, and getScales prefers it to the dead one.
    Gui::PreviewScale* scale = getScales(slotWidget).value(axisName).data();
    if (scale == nullptr) {
        const Gui::AxisDescription initial(toBaseString(axisName + QStringLiteral("-Axis")), toBaseString(axisName),
                                           100, 1000.0, 0.0, false);
        scale = new Gui::PreviewScale(static_cast<QwtScaleDraw::Alignment>(alignment), slotWidget, initial);
        scales.append(ScaleEntry{scale, axisName, slotWidget});
    }

    // The scale extends beyond the plot by the room its end labels take, so that its backbone
    // lies along the plot's edge.
    const auto placeBeside = [&plot, slotWidget, alignment](const Gui::PreviewScale& shown) {
        int start = 0;
        int end = 0;
        shown.getBorderDistHint(start, end);
        QRect geometry;
        switch (alignment) {
        case QwtScaleDraw::BottomScale:
            // setCoords takes both corners as inclusive: with plot.left() 40 and a start of 8 the
            // scale begins at 32, in the first row under the plot.
            geometry.setCoords(plot.left() - start, plot.bottom() + 1, plot.right() + end,
                               slotWidget->geometry().bottom());
            break;
        case QwtScaleDraw::LeftScale:
            geometry.setCoords(0, plot.top() - start, plot.left() - 1, plot.bottom() + end);
            break;
        case QwtScaleDraw::RightScale:
            geometry.setCoords(plot.right() + 1, plot.top() - start, slotWidget->geometry().width(),
                               plot.bottom() + end);
            break;
        default: break;
        }
        return geometry;
    };
    AxisSettings settings;
    switch (alignment) {
    case QwtScaleDraw::BottomScale: settings = xAxis; break;
    case QwtScaleDraw::LeftScale: settings = yAxis; break;
    case QwtScaleDraw::RightScale: settings = rightAxis; break;
    default: break;
    }

    // The scale takes as many steps as its labels fit along it: it gets its length before its
    // description. It is placed by the room of the labels it then shows, not of those it showed.
    const QRect before = scale->geometry();
    scale->setGeometry(placeBeside(*scale));
    try {
        scale->setAxisDescription(describeAxis(settings, alignment));
    } catch (...) {
        // Undoes the move made for the description that was refused, and leaves before the scales
        // are made visible.
        scale->setGeometry(before);
        BASE_ERRLOG(getPackageName(), Base::Error, L"Could not draw axis; probably loaded incompatible data sets.");
        return;
    }
    const QRect settled = placeBeside(*scale);
    // The new labels can need other end room than the old ones; without a difference the scale is
    // spared a second resize.
    if (settled != scale->geometry()) {
        scale->setGeometry(settled);
    }
    // Shows every live scale in the list, on other slot widgets too, not only the one just
    // described.
    setScalesVisible(true);
}

Gui::AxisDescription PreviewRenderer::describeAxis(const AxisSettings& settings, int alignment) const
{
    // Built first and read back through its getters below, so that the vertical copy carries the
    // values after normalizeUnit rather than the raw settings.
    Gui::AxisDescription description(toBaseString(settings.label), toBaseString(settings.unit), settings.size,
                                     settings.length, settings.offset, true);
    description.normalizeUnit();
    if (alignment == QwtScaleDraw::BottomScale) {
        return description;
    }
    // The vertical scales' titles keep a blank after the unit.
    return Gui::AxisDescription(description.getName(), description.getUnit() + L" ", description.getSize(),
                                description.getLength(), description.getOffset(), description.isTraceRev());
}

void PreviewRenderer::setXAxis(const QString& label, const QString& unit, double offset, double length, int size,
                               double factor)
{
    // Touches no widget: the new values show at the next drawAxis. The same holds for the other
    // two axes.
    xAxis = AxisSettings(label, unit, offset, length, size, factor);
}

void PreviewRenderer::setYAxis(const QString& label, const QString& unit, double offset, double length, int size,
                               double factor)
{
    yAxis = AxisSettings(label, unit, offset, length, size, factor);
}

void PreviewRenderer::setRightAxis(const QString& label, const QString& unit, double offset, double length, int size,
                                   double factor)
{
    rightAxis = AxisSettings(label, unit, offset, length, size, factor);
}

void PreviewRenderer::setScalesVisible(bool visible)
{
    for (const ScaleEntry& entry : scales) {
        // Null once Qt has deleted the scale together with its slot widget; the entry stays in the
        // list until it is erased.
        if (entry.scale != nullptr) {
            entry.scale->setVisible(visible);
        }
    }
}

void PreviewRenderer::closeSlotWidgets(QWidget* slotWidget)
{
    // Every scale of the widget, also one an entry of the same name has replaced.
    for (const ScaleEntry& entry : scales) {
        if (entry.slotWidget == slotWidget && entry.scale != nullptr) {
            entry.scale->close();
        }
    }
    // From here on neither drawAxis nor the destructor knows these scales, so closing them had to
    // come first; a later drawAxis on the widget makes new ones.
    scales.erase(std::remove_if(scales.begin(), scales.end(),
                                [slotWidget](const ScaleEntry& entry) { return entry.slotWidget == slotWidget; }),
                 scales.end());
}

void PreviewRenderer::removeScales(const QString& axisName)
{
    const auto named = [&axisName](const ScaleEntry& entry) { return entry.axisName == axisName; };
    // Taken out of the list first: deleting a scale must not meet an entry that still names it.
    QList<ScaleEntry> removed;
    for (const ScaleEntry& entry : scales) {
        if (named(entry)) {
            removed.append(entry);
        }
    }
    scales.erase(std::remove_if(scales.begin(), scales.end(), named), scales.end());
    for (const ScaleEntry& entry : removed) {
        delete entry.scale.data();
    }
}

QMap<QString, QPointer<Gui::PreviewScale>> PreviewRenderer::getScales(QWidget* slotWidget) const
{
    QMap<QString, QPointer<Gui::PreviewScale>> found;
    for (const ScaleEntry& entry : scales) {
        if (entry.slotWidget == slotWidget) {
            found.insert(entry.axisName, entry.scale);
        }
    }
    return found;
}

QList<QWidget*> PreviewRenderer::getSlotWidgets() const
{
    QList<QWidget*> widgets;
    for (const ScaleEntry& entry : scales) {
        widgets.append(entry.slotWidget);
    }
    return widgets;
}

QRect PreviewRenderer::getCaptionRect(const QRect& picture)
{
    // For a picture of 200 by 100 pixels at the origin h is 12 and w is 20: the band runs from
    // (20, 87) to (179, 99), both corners included, thus 160 wide and 13 high.
    const int h = static_cast<int>(0.12 * picture.height());
    const int w = static_cast<int>(0.1 * picture.width());
    return QRect(QPoint(picture.left() + w, picture.bottom() - h), QPoint(picture.right() - w, picture.bottom()));
}

int PreviewRenderer::getCaptionPointSize(int bandWidth)
{
    // Integer halves: 200 gives 100 and takes the fixed size, while 199 gives 99 and goes to the
    // line below, which answers 11.
    if (bandWidth / 2 >= 100) {
        return 12;
    }
    // Falls from 12 points at 200 pixels along the line through 4 points at 20 pixels.
    const double slope = (12.0 - 4.0) / (100.0 - 100.0 / 10.0);
    const double intercept = 12.0 - 100.0 * slope;
    // A band of 160 pixels gives 160 * 0.0889 / 2 + 3.11 = 10.2, cut to 10.
    const int size = static_cast<int>(bandWidth * slope / 2.0 + intercept);
    // QFont refuses point sizes of 0 or less; only a band of negative width gets that low.
    return std::max(size, 1);
}

void PreviewRenderer::drawCaptions(QPainter* painter, const QRect& picture)
{
    if (painter == nullptr) {
        return;
    }
    painter->save();
    // Keyed by alignment flag, so the loop draws in the order of the flags' values: left, right,
    // then centre, which lies on top where texts overlap.
    QMap<int, QString> captions;
    const QString right = getRightCaption();
    const QString left = getLeftCaption();
    const QString centre = getCenterCaption();
    if (!right.isEmpty()) {
        captions.insert(Qt::AlignRight, right);
    }
    if (!left.isEmpty()) {
        captions.insert(Qt::AlignLeft, left);
    }
    if (!centre.isEmpty()) {
        captions.insert(Qt::AlignCenter, centre);
    }
    for (auto caption = captions.constBegin(); caption != captions.constEnd(); ++caption) {
        painter->setBrush(captionColor);
        painter->setPen(captionColor);
        const QRect band = getCaptionRect(picture);
        QFont font;
        font.setPointSize(getCaptionPointSize(band.width()));
        painter->setFont(font);
        painter->drawText(band, caption.key() | Qt::AlignVCenter, caption.value());
    }
    painter->restore();
}

QRgb PreviewRenderer::getAverageColor(const QPixmap& pixmap, const QRect& rect)
{
    const QImage image = pixmap.toImage();
    // A rectangle wholly outside the picture leaves this empty; the loops then do not run and
    // count stays 0.
    const QRect sampled = rect.intersected(image.rect());
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    uint64_t count = 0;
    // Every fourth pixel counted from the rectangle's corner, not from the picture's; the first of
    // them inside the picture is found without walking the part outside.
    const auto firstInside = [](int from, int inside) {
        // With from -6 and inside 0 the step is (0 + 6 + 3) / 4 * 4 = 8, so sampling starts at 2,
        // on the grid -6, -2, 2. The 64-bit difference cannot overflow for a far-off corner.
        return inside <= from ? from : from + static_cast<int>((static_cast<int64_t>(inside) - from + 3) / 4 * 4);
    };
    for (int y = firstInside(rect.top(), sampled.top()); !sampled.isEmpty() && y <= sampled.bottom(); y += 4) {
        for (int x = firstInside(rect.left(), sampled.left()); x <= sampled.right(); x += 4) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    if (count == 0) {
        return qRgb(0, 0, 0);
    }
    const auto average = [count](uint64_t sum) { return static_cast<int>((sum + 0.5) / count); };
    return qRgb(average(red), average(green), average(blue));
}

QRgb PreviewRenderer::getContrastingColor(const QPixmap& pixmap, const QRect& rect)
{
    // A grey mean has no hue (-1) and stays grey, only lighter: black, also the answer for an
    // empty sample, becomes (80, 80, 80).
    const QColor average = QColor::fromRgb(getAverageColor(pixmap, rect)).toHsv();
    const QColor contrasting = QColor::fromHsv(average.hsvHue(), std::min(average.hsvSaturation() + 50, 255),
                                               std::min(average.value() + 80, 255), 255);
    return contrasting.rgb();
}

double PreviewRenderer::getArrowHeadSize(int mode, int width)
{
    // Mode 1 takes the larger base; any other mode counts as 0.
    return scaledMarkSize(mode == 1 ? 11 : 9, width);
}

double PreviewRenderer::getMarkerSize(int mode, int width)
{
    return scaledMarkSize(mode == 2 ? 16 : mode == 1 ? 8 : 6, width);
}

void PreviewRenderer::drawArrow(QPainter* painter, const QRect& rect, const QLineF& line, int mode)
{
    if (painter == nullptr) {
        return;
    }
    const double s = getArrowHeadSize(mode, rect.width());
    painter->save();
    QColor color;
    color.setRgbF(0.1, 0.2, 1.0, 1.0);
    painter->setBrush(color);
    painter->setPen(QPen(QBrush(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Rounds to whole pixels; floor(x + 0.5) does so the same way on both sides of 0, -1.5 giving
    // -1.
    const QLineF whole(std::floor(line.x1() + 0.5), std::floor(line.y1() + 0.5), std::floor(line.x2() + 0.5),
                       std::floor(line.y2() + 0.5));
    painter->drawLine(whole);
    painter->translate(whole.p2());
    // QLineF counts angles counter-clockwise and rotate turns clockwise, hence the sign.
    // Afterwards the x axis runs along the line, and the head lies at negative x, behind the tip.
    painter->rotate(-whole.angle());
    const double t = std::trunc(-s / 2.0);
    const QPolygonF head({QPointF(-s / 2.0, s / 2.0), QPointF(0.0, 0.0), QPointF(t, t)});
    painter->drawPolygon(head, Qt::OddEvenFill);
    painter->restore();
}

void PreviewRenderer::drawMarker(QPainter* painter, const QRect& rect, const QPointF& point, int mode)
{
    if (painter == nullptr) {
        return;
    }
    const double s = getMarkerSize(mode, rect.width());
    painter->save();
    painter->translate(point);
    QColor fill;
    // With alpha 0 the brush paints nothing, so in modes 0 and 1 the picture stays visible inside
    // the outline.
    fill.setRgbF(0.0, 1.0, 0.0, mode == 2 ? 1.0 : 0.0);
    QColor outline;
    outline.setRgbF(0.0, 1.0, 0.0, 1.0);
    painter->setBrush(fill);
    painter->setPen(QPen(QBrush(outline), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double h = s / 2.0;
    const QPolygonF square({QPointF(h, h), QPointF(h, -h), QPointF(-h, -h), QPointF(-h, h)});
    painter->drawPolygon(square, Qt::OddEvenFill);
    painter->restore();
}

}  // namespace Main
