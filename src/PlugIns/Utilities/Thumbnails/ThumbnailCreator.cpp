/*
 * Chooses a layout from the bricklet's type and paints the record's images and point lists with
 * the inherited drawImage and drawCurve. Image layouts first derive a target rectangle from the
 * axis increments, so that pixels keep the physical proportions; curve and volume layouts use
 * fixed rectangles. Each creation method can also be called directly and checks for a null
 * bricklet itself.
 */
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "PlugIns/Utilities/Processors/ProcessedBrickletData.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/Drawing/ThumbnailDrawing.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PlugIn {

ThumbnailCreator::~ThumbnailCreator() = default;

// A null bricklet or a type without a case gives an empty vector, unlike the curve, volume and
// single-image methods, which return one null pixmap when there is nothing to show.
std::vector<QPixmap> ThumbnailCreator::createPixmaps(Kestrelle::Session* session, ProcessedBrickletData& record)
{
    if (record.getBricklet() == nullptr) {
        return {};
    }
    switch (session->getType(record.getBricklet())) {
    case Kestrelle::Session::BTC_2DSPM:
    case Kestrelle::Session::BTC_PathSpectroscopy:
    case Kestrelle::Session::BTC_2DESp: return createImagePixmaps(session, record);
    case Kestrelle::Session::BTC_VolumeCITS: return createVolumeCITSPixmap(session, record);
    case Kestrelle::Session::BTC_ESpSEMSAM: return createSingleImagePixmap(session, record, 800, 800);
    case Kestrelle::Session::BTC_SPMSpectroscopy:
    case Kestrelle::Session::BTC_AtomManipulation:
    case Kestrelle::Session::BTC_1DCurve:
    case Kestrelle::Session::BTC_ForceCurve:
    case Kestrelle::Session::BTC_PhaseAmplitudeCurve:
    case Kestrelle::Session::BTC_SignalOverTime:
    case Kestrelle::Session::BTC_InterferometerCurve: return createCurvePixmap(session, record);
    default: return {};
    }
}

QSizeF ThumbnailCreator::getPhysicalStep(Kestrelle::Session* session, ProcessedBrickletData& record)
{
    return QSizeF(session->getAxisDescriptor(record.getBricklet(), L"X").physicalIncrement,
                  session->getAxisDescriptor(record.getBricklet(), L"Y").physicalIncrement);
}

QRect ThumbnailCreator::fitToPhysicalAspect(const QRect& target, const QSize& points, const QSizeF& step)
{
    // The size only matters, not the direction of an axis.
    const double width = std::fabs(step.width()) * (points.width() - 1.0);
    // Points are counted as intervals: 101 x 51 points with equal steps measure 100 x 50, which
    // fits an 800 x 800 target as 800 x 400. A single row or column has no extent and ends in the
    // empty rectangle below.
    const double height = std::fabs(step.height()) * (points.height() - 1.0);
    // The negated comparisons also catch NaN, which a plain "<= 0.0" would let through.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
        return QRect(target.topLeft(), QSize(0, 0));
    }
    QSizeF physical(width, height);
    physical.scale(QSizeF(target.size()), Qt::KeepAspectRatio);
    return QRect(target.topLeft(), physical.toSize());
}

std::vector<QPixmap> ThumbnailCreator::createImagePixmaps(Kestrelle::Session* session, ProcessedBrickletData& record)
{
    // createPixmaps has already returned for a null bricklet, so this failure reaches only direct
    // callers.
    if (record.getBricklet() == nullptr) {
        const wchar_t* const text = L"Invalid bricklet, cannot create pixmap.";
        BASE_TRACE(getPackageName(), Base::Error, text << L" - line " << __LINE__ << L" in ThumbnailCreator");
        BASE_ERRLOG(getPackageName(), Base::Error, text);
        throw PixmapCreationException(Base::String(text));
    }
    // The four positions stand for forward up, backward up, forward down and backward down, in the
    // order of the incomplete flags. A direction without data keeps its null pixmap, so the later
    // ones do not move up.
    std::vector<QPixmap> pixmaps(4);
    const int32_t width = record.getWidth();
    const int32_t height = record.getHeight();
    const QRect source(0, 0, width, height);
    const QRect target =
        fitToPhysicalAspect(QRect(0, 0, 800, 800), QSize(width, height), getPhysicalStep(session, record));
    const bool incomplete[4] = {record.isIncompleteFwdUp(), record.isIncompleteBwdUp(), record.isIncompleteFwdDown(),
                                record.isIncompleteBwdDown()};
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint8_t>& image = record.getImageData(i);
        if (image.empty() || target.isEmpty()) {
            continue;
        }
        // The pixmap is exactly as large as the fitted target, so no transparent border is left
        // around the image.
        QPixmap pixmap(target.size());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawImage(painter, width, height, source, target, image, incomplete[i]);
        painter.end();
        pixmaps[static_cast<size_t>(i)] = pixmap;
    }
    return pixmaps;
}

std::vector<QPixmap> ThumbnailCreator::createCurvePixmap(Kestrelle::Session* session, ProcessedBrickletData& record)
{
    // One list with points is enough, because drawCurve returns at once for an empty one.
    if (record.getBricklet() == nullptr || (record.getPointList0().isEmpty() && record.getPointList1().isEmpty())) {
        return {QPixmap()};
    }
    Qt::GlobalColor forward = Qt::green;
    Qt::GlobalColor backward = Qt::yellow;
    // A phase-amplitude curve with a predecessor bricklet gets its own pair of colours, which sets
    // it apart from one without.
    if (session->getType(record.getBricklet()) == Kestrelle::Session::BTC_PhaseAmplitudeCurve &&
        session->getPredecessorBricklet(record.getBricklet(), nullptr) != nullptr) {
        forward = Qt::cyan;
        backward = Qt::darkYellow;
    }
    QPixmap pixmap(800, 800);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    Main::drawFrame(pixmap, painter);
    // Covers pixels 2 to 796 of 0 to 799, which keeps the curves off the frame at the border.
    const QRect inside(2, 2, 795, 795);
    // The backward curve goes first, so the forward curve stays visible where the two overlap.
    // Both take their y scale from lists 0 and 1 together and can be compared directly.
    drawCurve(painter, record, inside, record.getPointList1(), backward);
    drawCurve(painter, record, inside, record.getPointList0(), forward);
    painter.end();
    return {pixmap};
}

std::vector<QPixmap> ThumbnailCreator::createVolumeCITSPixmap(Kestrelle::Session*, ProcessedBrickletData& record)
{
    if (record.getBricklet() == nullptr) {
        return {QPixmap()};
    }
    QPixmap pixmap(800, 800);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Main::drawFrame(pixmap, painter);
    // Each quadrant is 396 pixels wide and high: the left ones cover 2 to 397 and the right ones
    // 402 to 797, with four pixels between them. The slices are stretched to the square without
    // regard to the physical aspect.
    const QPoint corners[4] = {QPoint(2, 2), QPoint(402, 2), QPoint(2, 402), QPoint(402, 402)};
    const bool incomplete[4] = {record.isIncompleteFwdUp(), record.isIncompleteBwdUp(), record.isIncompleteFwdDown(),
                                record.isIncompleteBwdDown()};
    const QRect source(0, 0, record.getSliceWidth(), record.getSliceHeight());
    for (int i = 0; i < 4; ++i) {
        const QRect quadrant(corners[i], QSize(396, 396));
        drawImage(painter, record.getSliceWidth(), record.getSliceHeight(), source, quadrant, record.getImageData(i),
                  incomplete[i]);
        // Quadrant i owns lists 2i (green) and 2i + 1 (yellow), so quadrant 3 shows lists 6 and 7.
        // The image is painted before them because it would cover the curves otherwise.
        drawCurve(painter, record, quadrant, record.getPointList(2 * i + 1), Qt::yellow);
        drawCurve(painter, record, quadrant, record.getPointList(2 * i), Qt::green);
    }
    painter.end();
    return {pixmap};
}

std::vector<QPixmap> ThumbnailCreator::createSingleImagePixmap(Kestrelle::Session* session,
                                                               ProcessedBrickletData& record, int largestWidth,
                                                               int largestHeight)
{
    if (record.getBricklet() == nullptr) {
        return {QPixmap()};
    }
    // Stays true only when neither image has data, and then drawImage draws nothing.
    bool incomplete = true;
    if (!record.getImageData0().empty()) {
        incomplete = record.isIncompleteFwdUp();
    } else if (!record.getImageData2().empty()) {
        // This changes the caller's record: the forward-down image also becomes image 0, which the
        // drawing below reads.
        record.getImageData0() = record.getImageData2();
        incomplete = record.isIncompleteFwdDown();
    }
    // Sizes from a result file: kept where the margin below cannot overflow.
    const int32_t w = std::min(record.getWidth(), std::numeric_limits<int32_t>::max() - 5);
    const int32_t h = std::min(record.getHeight(), std::numeric_limits<int32_t>::max() - 5);
    // The source reaches 5 points beyond the image. Qt trims that part and shrinks the target in
    // proportion, which leaves a margin: with w = 395 and equal steps in a square image, the
    // points fill about 390 pixels starting at 2.
    const QRect source(0, 0, w + 5, h + 5);
    const QRect target = fitToPhysicalAspect(QRect(2, 2, w, h), QSize(w + 5, h + 5), getPhysicalStep(session, record));
    // The limits cap the pixmap and not the scale, since the target comes from w and h.
    QPixmap pixmap(std::min(largestWidth, w), std::min(largestHeight, h));
    // A width or height of zero or less gives a null pixmap, on which a painter cannot begin.
    if (pixmap.isNull()) {
        return {pixmap};
    }
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Main::drawFrame(pixmap, painter);
    drawImage(painter, w, h, source, target, record.getImageData0(), incomplete);
    painter.end();
    return {pixmap};
}

}  // namespace PlugIn
