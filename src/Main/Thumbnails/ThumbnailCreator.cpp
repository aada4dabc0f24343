/*
 * Turns a processed bricklet into a small square pixmap. The bricklet type selects one painter for
 * curves, image panels, a single image, volumes or snapshots, and exceptions thrown while painting
 * end as a log entry and a null pixmap. The painters share one sequence: allocate the pixmap, fill
 * it and start the painter, draw the frame, draw the data, then add any label or corner mark on
 * top, and end the painter before returning. Geometry comes from the axis descriptions of the
 * descriptor, and the drawing of images and point lists is inherited.
 */
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Main/Gui/RatingWidget.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Kestrelle/Parameters/ExpParameterSet.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>

#include <cmath>
#include <exception>
#include <vector>

namespace Main {

namespace {

const Base::String thumbnailPackage(L"Main");

Base::String thumbnailFileName(const Store::BrickletDescriptor* descriptor)
{
    // The file name is read only once the bricklet chunk is present, so log messages can be built
    // even for a half-wired descriptor.
    return descriptor != nullptr && descriptor->getChunkBricklet() != nullptr ? descriptor->getFileName()
                                                                              : Base::String(L"<unknown>");
}

Base::String thumbnailAxisName(const Base::String& name)
{
    // Only the part after the last scope separator counts: "Default::X" has its separator at 7, so
    // the text from 9 on, "X", is returned. A name without a separator comes back unchanged.
    const size_t scope = name.rfind(L"::");
    return scope == Base::String::npos ? name : Base::String(name.substr(scope + 2));
}

// The axes, or none while the bricklet's chunks are not wired.
std::vector<Store::ChunkCCS::AxisDescription> axesOf(const Store::BrickletDescriptor* descriptor)
{
    if (descriptor == nullptr || descriptor->getChunkCCS() == nullptr || descriptor->getChunkBricklet() == nullptr) {
        // Callers loop over the result, so an empty list simply means that no axis is found and
        // their defaults apply.
        return {};
    }
    return descriptor->getAxisDescriptions();
}

// Loaded once, on first use, and kept for the program's life.
const QPixmap& predecessorPixmap()
{
    // A QPixmap needs a running QGuiApplication. A constant at namespace scope would be
    // constructed before main creates one, while a static inside the function waits for the first
    // call.
    static const QPixmap pixmap(QStringLiteral(":/Images/Predecessor.png"));
    return pixmap;
}

const QPixmap& successorPixmap()
{
    static const QPixmap pixmap(QStringLiteral(":/Images/Successor.png"));
    return pixmap;
}

const QPixmap& dogEarPixmap()
{
    static const QPixmap pixmap(QStringLiteral(":/Images/Dog-Ear.png"));
    return pixmap;
}

// A parameter counts as switched on only with a value that reads as true.
bool isSwitchedOn(const std::vector<const Store::ExpParameter*>& list, size_t index)
{
    // The lists queried with one index may differ in length, so an index past the end of a shorter
    // list reads as switched off.
    if (index >= list.size() || list[index] == nullptr || list[index]->getValue() == nullptr) {
        return false;
    }
    try {
        return list[index]->getValue()->toBoolean();
    } catch (...) {
        // A value that cannot be converted to a boolean also counts as off, so one odd parameter
        // does not cost the whole thumbnail.
        return false;
    }
}

void startPixmap(QPainter& painter, QPixmap& pixmap, Qt::GlobalColor background)
{
    // A new QPixmap has undefined content, and filling it while a painter is active on it is
    // undefined too, so the fill comes first.
    pixmap.fill(background);
    painter.begin(&pixmap);
}

void logInvalidData(const Store::BrickletDescriptor* descriptor, const Base::String& message)
{
    // The error log names the affected file, while the reason for the failure goes to the trace
    // only.
    BASE_ERRLOG(thumbnailPackage, Base::Error,
                Base::String(L"ThumbnailCreator: Cannot provide pixmap ")
                    << L"for >" << thumbnailFileName(descriptor) << L"< " << L"- invalid data");
    BASE_TRACE(thumbnailPackage, Base::Error, message);
}

// Top left, top right, bottom left, bottom right. Across the 128 pixels the columns cover 2 to 61
// and 66 to 125, which leaves a four-pixel gap between them and one free pixel beside the frame
// lines at 0 and 127. The rows follow the same pattern.
const QRect thumbnailPanels[4] = {QRect(2, 2, 60, 60), QRect(66, 2, 60, 60), QRect(2, 66, 60, 60),
                                  QRect(66, 66, 60, 60)};

}  // namespace

QPixmap ThumbnailCreator::providePixmap(ProcessedBrickletData* data)
{
    // The painters rely on this check for a non-null data pointer; they test only the descriptor
    // again.
    if (data == nullptr || data->getBrickletDescriptor() == nullptr || !data->hasData()) {
        BASE_ERRLOG(thumbnailPackage, Base::Error,
                    L"ThumbnailCreator: No processed bricklet data for further processing");
        return QPixmap();
    }
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    const int kind = descriptor->getBrickletType();
    try {
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 12: return createCurveThumbnail(data, QString());
        // Takes the same path as the other curve types and differs only in its label.
        case 10: return createCurveThumbnail(data, QStringLiteral("SW"));
        case 7: return createImageThumbnail(data);
        case 8:
        case 13:
        case 15: return createESpImageThumbnail(data);
        case 11: return createVolumeThumbnail(data);
        case 14: return createSnapshotThumbnail(data);
        default:
            BASE_ERRLOG(thumbnailPackage, Base::Error,
                        Base::String(L"ThumbnailCreator: Cannot provide pixmap ")
                            << L"for >" << thumbnailFileName(descriptor) << L"< " << L"- bricklet type is >"
                            << Store::BrickletDescriptor::brickletTypeToString(descriptor->getBrickletType()) << L"< ");
            return QPixmap();
        }
    } catch (const Base::Exception& exception) {
        logInvalidData(descriptor, exception.getMessage());
    } catch (const std::exception& exception) {
        // Any failure, not only the system's own: the icon falls back to its default.
        logInvalidData(descriptor, Base::String(exception.what(), false));
    } catch (...) {
        logInvalidData(descriptor, Base::String(L"unknown exception"));
    }
    // Reached only after a caught exception. The half-painted pixmap was local to its painter
    // method and is already gone, so the caller gets a null pixmap and never a partial picture.
    return QPixmap();
}

QPixmap ThumbnailCreator::createCurveThumbnail(ProcessedBrickletData* data, const QString& label)
{
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    if (descriptor == nullptr) {
        BASE_ERRLOG(thumbnailPackage, Base::Error, L"ThumbnailCreator: no bricklet description found");
        return QPixmap();
    }
    QPixmap pixmap(Size, Size);
    // Declared after the pixmap and therefore destroyed before it, so an exception during drawing
    // still ends the painter while its device exists.
    QPainter painter;
    startPixmap(painter, pixmap, Qt::black);
    paintFrame(pixmap, painter);
    const QRect area(2, 2, 123, 123);
    Qt::GlobalColor first = Qt::green;
    Qt::GlobalColor second = Qt::yellow;
    if (descriptor->getBrickletType() == Store::BrickletDescriptor::PhaseAmplitudeCurve) {
        // Without a view snapshot the view is not listed either.
        const Store::ViewSnapshot* views = descriptor->getViewSnapshot();
        // Green and yellow remain for this type only when a snapshot exists and the lookup returns
        // 0; in the other cases the curves turn cyan and dark yellow.
        if (views == nullptr || views->getAtomicNumber(L"AmplPhase_V3") != 0) {
            first = Qt::cyan;
            second = Qt::darkYellow;
        }
    }
    drawPointList(&painter, data, area, data->getPointList0(), first, data->getMissingForwardPoints());
    // Drawn second, so the backward points cover the forward ones where both meet.
    drawPointList(&painter, data, area, data->getPointList1(), second, data->getMissingBackwardPoints());
    if (!label.isEmpty()) {
        paintLabel(painter, label);
    }
    const int kind = descriptor->getBrickletType();
    // The corner mark is reserved for these two types and needs at least two counted sets; results
    // of 0 and 1 both leave the corner plain.
    if ((kind == Store::BrickletDescriptor::PathSpectroscopy ||
         kind == Store::BrickletDescriptor::RawPathSpectroscopy) &&
        countPeakBackgroundSets(descriptor) > 1) {
        // Shrinking the rectangle by one pixel on each side keeps the mark off the frame line.
        paintDogEar(painter, pixmap.rect().adjusted(1, 1, -1, -1));
    }
    // The painter has to let go of the pixmap before it is handed to the caller.
    painter.end();
    return pixmap;
}

QPixmap ThumbnailCreator::createImageThumbnail(ProcessedBrickletData* data)
{
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    if (descriptor == nullptr) {
        BASE_ERRLOG(thumbnailPackage, Base::Error, L"ThumbnailCreator: no bricklet description found");
        return QPixmap();
    }
    QPixmap pixmap(Size, Size);
    QPainter painter;
    startPixmap(painter, pixmap, Qt::transparent);
    paintFrame(pixmap, painter);
    const int width = data->getWidth();
    const int height = data->getHeight();
    const QSize points(width, height);
    const QSizeF pointSize = physicalPixelSize(descriptor);
    // The entries of this array, the flags below and the panels belong together by index: forward
    // up, backward up, forward down, backward down. Up scans thus fill the top row and forward
    // scans the left column. Reorder one array only together with the others.
    const std::vector<unsigned char>* images[4] = {&data->getImageData0(), &data->getImageData1(),
                                                   &data->getImageData2(), &data->getImageData3()};
    const bool incomplete[4] = {data->isFwdUpIncomplete(), data->isBwdUpIncomplete(), data->isFwdDownIncomplete(),
                                data->isBwdDownIncomplete()};
    for (int d = 0; d < 4; ++d) {
        // Each panel is fitted separately but with the same point counts and steps, so the four
        // images get the same size and differ only in position.
        drawImage(&painter, width, height, QRect(0, 0, width, height),
                  fitImageRect(thumbnailPanels[d], points, pointSize), *images[d], incomplete[d]);
    }
    painter.end();
    return pixmap;
}

QPixmap ThumbnailCreator::createESpImageThumbnail(ProcessedBrickletData* data)
{
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    if (descriptor == nullptr) {
        BASE_ERRLOG(thumbnailPackage, Base::Error,
                    L"IconProvider: BrickletDescriptor was not assigned to ProcessBrickletData");
        return QPixmap();
    }
    QPixmap pixmap(Size, Size);
    QPainter painter;
    startPixmap(painter, pixmap, Qt::transparent);
    paintFrame(pixmap, painter);
    const QRect area(2, 2, 124, 124);
    const int width = data->getWidth();
    const int height = data->getHeight();
    const QRect target = fitImageRect(area, QSize(width, height), physicalPixelSize(descriptor));
    // Only the third image buffer is shown for these types, paired with the flag for the
    // forward-down scan.
    drawImage(&painter, width, height, QRect(0, 0, width, height), target, data->getImageData2(),
              data->isFwdDownIncomplete());
    if (countPeakBackgroundSets(descriptor) > 1) {
        // The mark is placed on the fitted image, not on the pixmap, so it stays on the image's
        // own corner when the aspect leaves free margins.
        paintDogEar(painter, target);
    }
    painter.end();
    return pixmap;
}

QPixmap ThumbnailCreator::createSnapshotThumbnail(ProcessedBrickletData* data)
{
    if (data->getBrickletDescriptor() == nullptr) {
        BASE_ERRLOG(thumbnailPackage, Base::Error,
                    L"IconProvider: BrickletDescriptor was not assigned to ProcessBrickletData");
        return QPixmap();
    }
    QPixmap pixmap(Size, Size);
    QPainter painter;
    const QRect area(2, 2, 124, 124);
    QString label;
    // Bit 0 takes precedence over bit 1: variant 1 or 3 draws a curve labelled "ST", 2 draws an
    // image labelled "TH", and 0 draws an image labelled "SN".
    if ((data->getVariant() & 1) != 0) {
        startPixmap(painter, pixmap, Qt::black);
        paintFrame(pixmap, painter);
        drawPointList(&painter, data, area, data->getPointList0(), Qt::green, data->getMissingForwardPoints());
        label = QStringLiteral("ST");
    } else {
        startPixmap(painter, pixmap, Qt::transparent);
        paintFrame(pixmap, painter);
        // The whole area is passed as the target, without fitImageRect, so the axis steps play no
        // part in a snapshot's shape.
        drawImage(&painter, data->getWidth(), data->getHeight(), QRect(0, 0, data->getWidth(), data->getHeight()), area,
                  data->getImageData0(), data->isFwdUpIncomplete());
        label = (data->getVariant() & 2) != 0 ? QStringLiteral("TH") : QStringLiteral("SN");
    }
    // Painted last so that curve or image cannot cover the text.
    paintLabel(painter, label);
    painter.end();
    return pixmap;
}

QPixmap ThumbnailCreator::createVolumeThumbnail(ProcessedBrickletData* data)
{
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    if (descriptor == nullptr) {
        BASE_ERRLOG(thumbnailPackage, Base::Error, L"ThumbnailCreator: no bricklet description found");
        return QPixmap();
    }
    QPixmap pixmap(Size, Size);
    QPainter painter;
    startPixmap(painter, pixmap, Qt::transparent);
    paintFrame(pixmap, painter);
    const int width = data->getWidth();
    const int height = data->getHeight();
    // The second size influences only the aspect; the source rectangle below still uses the stored
    // width and height. With unit steps, 64 x 64 stored points and a second size of 128 x 64, the
    // ratio becomes 127 to 63, and the image takes about 60 x 30 of its panel instead of all 60 x
    // 60.
    const QSize display = data->isReducedSize() ? QSize(data->getWidth2(), data->getHeight2()) : QSize(width, height);
    const QSizeF pointSize = physicalPixelSize(descriptor);
    const std::vector<unsigned char>* images[4] = {&data->getImageData0(), &data->getImageData1(),
                                                   &data->getImageData2(), &data->getImageData3()};
    const bool incomplete[4] = {data->isFwdUpIncomplete(), data->isBwdUpIncomplete(), data->isFwdDownIncomplete(),
                                data->isBwdDownIncomplete()};
    for (int d = 0; d < 4; ++d) {
        drawImage(&painter, width, height, QRect(0, 0, width, height),
                  fitImageRect(thumbnailPanels[d], display, pointSize), *images[d], incomplete[d]);
    }
    // Panel d takes its forward points from list 2d and its backward points from list 2d + 1, so
    // panel 2 uses lists 4 and 5.
    QVector<QPointF>* forward[4] = {&data->getPointList0(), &data->getPointList2(), &data->getPointList4(),
                                    &data->getPointList6()};
    QVector<QPointF>* backward[4] = {&data->getPointList1(), &data->getPointList3(), &data->getPointList5(),
                                     &data->getPointList7()};
    for (int d = 0; d < 4; ++d) {
        // Backward goes first so that the green forward points end up on top. The points get the
        // full panel, not the fitted image rectangle.
        drawPointList(&painter, data, thumbnailPanels[d], *backward[d], Qt::yellow, 0);
        drawPointList(&painter, data, thumbnailPanels[d], *forward[d], Qt::green, 0);
    }
    painter.end();
    return pixmap;
}

void ThumbnailCreator::paintFrame(QPixmap& pixmap, QPainter& painter)
{
    painter.save();
    const QPen pen = painter.pen();
    painter.setPen(Qt::lightGray);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height.
    // Reduced to 127, the lines fall on 0 and 127, and the right and bottom edges stay inside the
    // pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.setPen(pen);
    painter.restore();
}

void ThumbnailCreator::paintLabel(QPainter& painter, const QString& text)
{
    QFont font = painter.font();
    font.setPointSize(15);
    painter.setFont(font);
    // The white pen stays set after the call as well, so whatever is drawn next with this painter
    // must choose its own.
    painter.setPen(Qt::white);
    // The coordinates give the left end of the text's baseline, not its top corner.
    painter.drawText(96, 22, text);
}

// Expects positive, finite steps, which physicalPixelSize guarantees. Example: 101 x 51 points
// with unit steps span 100 x 50, scale to 60 x 30 in a panel at (2, 2) of 60 x 60, and move down
// by (60 - 30) / 2 = 15, giving a rectangle at (2, 17).
QRect ThumbnailCreator::fitImageRect(const QRect& target, const QSize& points, const QSizeF& pointSize)
{
    // A one-point dimension counts as one step, so that it still has an extent.
    const double stepsX = std::max(points.width() - 1, 1);
    const double stepsY = std::max(points.height() - 1, 1);
    QSizeF physical(pointSize.width() * stepsX, pointSize.height() * stepsY);
    physical.scale(QSizeF(target.size()), Qt::KeepAspectRatio);
    const int scaledWidth = roundToNearest(physical.width());
    const int scaledHeight = roundToNearest(physical.height());
    QRect fitted(target.topLeft(), QSize(scaledWidth, scaledHeight));
    // Integer division puts an odd spare pixel on the right or bottom: 45 columns in 60 leave 7 on
    // the left and 8 on the right.
    fitted.translate((target.width() - scaledWidth) / 2, (target.height() - scaledHeight) / 2);
    return fitted;
}

QSizeF ThumbnailCreator::physicalPixelSize(const Store::BrickletDescriptor* descriptor)
{
    // A negative value marks an axis that was not found or has no scan description; the check at
    // the end turns it into the fallback.
    double width = -1.0;
    double height = -1.0;
    const Store::ChunkCCS* ccs = descriptor != nullptr ? descriptor->getChunkCCS() : nullptr;
    for (const Store::ChunkCCS::AxisDescription& axis : axesOf(descriptor)) {
        const Base::String name = thumbnailAxisName(axis.m_name);
        if (name != L"X" && name != L"Y") {
            continue;
        }
        Store::ChunkCCS::ScanDescription scan;
        double step = -1.0;
        if (ccs != nullptr && ccs->getScanDescription(axis.m_axisID, scan)) {
            // A scan may run towards smaller values; only the size of the step matters for the
            // aspect.
            step = std::fabs(scan.m_values.m_step);
        }
        (name == L"X" ? width : height) = step;
    }
    // Without a usable step on either axis the image keeps the aspect of its point counts.
    const auto usable = [](double step) { return std::isfinite(step) && step > 0.0; };
    // Both steps are needed: one real step combined with a substitute 1.0 would distort the image
    // by orders of magnitude. The finite test also rejects NaN and infinity.
    if (!usable(width) || !usable(height)) {
        return QSizeF(1.0, 1.0);
    }
    return QSizeF(width, height);
}

// Counts the enabled sets that fit into the points of the energy axis. A missing axis or parameter
// set gives 0, and a single energy point gives 1 without looking at any parameter.
int ThumbnailCreator::countPeakBackgroundSets(const Store::BrickletDescriptor* descriptor)
{
    int points = 0;
    Base::String axisName;
    for (const Store::ChunkCCS::AxisDescription& axis : axesOf(descriptor)) {
        // The search covers the full axis name including its scope, and the first match ends it.
        // That full name is also the key for the parameter set below.
        if (axis.m_name.find(L"Kinetic Energy") != Base::String::npos ||
            axis.m_name.find(L"Energy_Index") != Base::String::npos) {
            points = axis.m_numberOfClocks;
            axisName = axis.m_name;
            break;
        }
    }
    if (points == 1) {
        return 1;
    }
    // This also covers a null descriptor: it yields no axes and leaves points at 0, so the calls
    // on the descriptor further down are not reached.
    if (points <= 0) {
        return 0;
    }
    const Store::ExpParameterSet* set = nullptr;
    if (const Store::ExpParameters* axisParameters = descriptor->getAxisParameters()) {
        set = axisParameters->getParameterSet(axisName);
    }
    if (set == nullptr) {
        // The axis's own parameters take precedence; the general "Spectroscopy" set is consulted
        // only when they offer none.
        if (const Store::ExpParameters* element = descriptor->getExpElParameters()) {
            set = element->getParameterSet(L"Spectroscopy");
        }
    }
    if (set == nullptr) {
        return 0;
    }
    const auto sets = set->getParameters(L"Enable_Peak_Background_Set.*", -1);
    const auto first = set->getParameters(L"Enable_DEM_Background_Energy_1.*", -1);
    const auto second = set->getParameters(L"Enable_DEM_Background_Energy_2.*", -1);
    int counted = 0;
    int switches = 0;
    // Each enabled peak or background energy uses up one point of the axis. With 3 points, a first
    // set with both backgrounds on raises switches to 3, the loop ends, and a second enabled set
    // is not counted: the result is 1. With 4 points it would be 2.
    for (size_t i = 0; i < sets.size() && switches < points; ++i) {
        if (isSwitchedOn(sets, i)) {
            ++counted;
            ++switches;
        }
        switches += isSwitchedOn(first, i) ? 1 : 0;
        switches += isSwitchedOn(second, i) ? 1 : 0;
    }
    return counted;
}

void ThumbnailCreator::paintDogEar(QPainter& painter, const QRect& rect)
{
    // QRect::right() is the last column inside the rectangle, hence the + 1: for a right edge of
    // 126 the pixmap starts at 95, leaving exactly 32 columns.
    painter.drawPixmap(rect.right() - 32 + 1, rect.top(), dogEarPixmap());
}

// Layers base, a darkening film and overlay. The target supplies only the film's size, since all
// drawing goes through the painter, which must already be active.
void ThumbnailCreator::paintMaskedPixmap(QPixmap& target, QPainter& painter, const QPixmap& overlay,
                                         const QPixmap& base)
{
    painter.save();
    painter.drawPixmap(0, 0, base);
    QPixmap dim(target.size());
    // Black at alpha 128 of 255 dims the base to about half its brightness, so the overlay stands
    // out.
    dim.fill(QColor(0, 0, 0, 128));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(0, 0, dim);
    QPixmap masked = overlay;
    // MaskInColor makes exactly black pixels transparent, so the dimmed base shows through there.
    // The mask is set on a copy, which leaves the caller's overlay unchanged.
    masked.setMask(overlay.createMaskFromColor(Qt::black, Qt::MaskInColor));
    painter.drawPixmap(0, 0, masked);
    painter.restore();
}

void ThumbnailCreator::paintChainMarks(QPixmap& pixmap, QPainter& painter, bool predecessor, bool successor)
{
    painter.save();
    // Centres a mark 16 pixels high: in a pixmap of height 128 it starts at 56. The successor mark
    // then starts at x = 112, flush with the right edge.
    const int y = (pixmap.height() - 16) / 2;
    if (predecessor) {
        painter.drawPixmap(0, y, predecessorPixmap());
    }
    if (successor) {
        painter.drawPixmap(pixmap.width() - 16, y, successorPixmap());
    }
    painter.restore();
}

void ThumbnailCreator::paintRating(QPainter& painter, const QRect& rect, int rating)
{
    // A negative rating draws nothing at all, whereas 0 is still passed on to the rating painter.
    if (rating < 0) {
        return;
    }
    painter.save();
    QRect stars(QPoint(0, 0), Gui::RatingWidget::getRatingSize());
    // The size is dictated by the rating widget; only the position follows the rectangle, with the
    // bottom-left corners aligned.
    stars.moveBottomLeft(rect.bottomLeft());
    Gui::RatingWidget::paintRating(&painter, stars, rating);
    painter.restore();
}

}  // namespace Main
