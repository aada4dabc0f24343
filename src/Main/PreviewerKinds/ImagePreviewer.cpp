/*
 * Turns the scan-direction images of a processed bricklet into coloured pictures and paints them
 * with axes and captions in the scan's physical proportions. prepareDisplay reads the axes and
 * counts the images; setIds then ties ids to the non-empty images and, for a decibel channel, has
 * them recomputed as linear amplitudes. Painting runs from paint through paintImage to
 * renderPixmap, which lets drawIdImage colour the bytes and afterwards answers from the pixmap
 * cache. Changed colour settings invalidate that cache, so the next painting colours anew. A new
 * background subtraction replaces the processed data and registers the same ids again.
 */
#include "Main/PreviewerKinds/ImagePreviewer.h"

#include "Main/Preview/AxisDescription.h"
#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/LoadedBricklet.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace Main {

// The property sheets tell the image kind apart by this class.
[[maybe_unused]] const bool imagePreviewerKindRegistered =
    (registerPreviewerKind<ImagePreviewer>(PreviewerKind::Image), true);

namespace {

// Direction code of each image of the processed data, in image order.
constexpr int directionCodes[4] = {5, 6, 9, 10};

// The cases follow the image order of directionCodes, so index and direction must stay in step in
// both places. Index 3 is served by the default.
bool imageFlag(const ProcessedBrickletData& data, int image)
{
    switch (image) {
    case 0: return data.isFwdUpIncomplete();
    case 1: return data.isBwdUpIncomplete();
    case 2: return data.isFwdDownIncomplete();
    default: return data.isBwdDownIncomplete();
    }
}

// Cuts towards zero, so 2.9 gives 2, -2.9 gives -2 and 0.4 gives 0. The clamp comes before the
// cast because converting a double outside the range of int is undefined.
int truncatedStep(double step)
{
    if (!std::isfinite(step)) {
        return 0;
    }
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::max(-limit, std::min(limit, std::trunc(step))));
}

// Rounds down, so -0.5 becomes -1, and saturates at the ends of the 32-bit range. The first
// comparison is negated so that NaN, for which it is false, also ends at the minimum instead of
// reaching the cast.
int32_t toRawValue(double value)
{
    const double floored = std::floor(value);
    if (!(floored > std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (!(floored < std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(floored);
}

}  // namespace

ImagePreviewer::ImagePreviewer(ProcessedBrickletData* data) : Previewer(data)
{
    setObjectName(QStringLiteral("ImagePreviewer"));
}

ImagePreviewer::~ImagePreviewer() = default;

// The reference points into the current processedData and dies when setBackgroundSubtraction
// replaces that object. Any index other than 0, 1 or 2 answers the last image.
std::vector<unsigned char>& ImagePreviewer::imageOf(int index)
{
    switch (index) {
    case 0: return processedData->getImageData0();
    case 1: return processedData->getImageData1();
    case 2: return processedData->getImageData2();
    default: return processedData->getImageData3();
    }
}

const Store::ChunkCCS::ChannelDescription* ImagePreviewer::getOwnChannelDescription() const
{
    return CurveValues::getChannelDescription(getBrickletDescriptor());
}

void ImagePreviewer::prepareDisplay()
{
    Previewer::prepareDisplay();
    for (int image = 0; image < 4; ++image) {
        idCount += imageOf(image).empty() ? 0 : 1;
    }
    const Store::BrickletDescriptor* descriptor = getBrickletDescriptor();
    if (descriptor == nullptr) {
        return;
    }
    dependantBricklets = descriptor->getDependantBricklets();
    const Store::DSPFInChunkCCS* ccs = descriptor->getChunkCCS();
    for (const Store::ChunkCCS::AxisDescription& axis : descriptor->getAxisDescriptions()) {
        const QString name = CurveValues::getNameAfterScope(axis.m_name);
        // Other axes of the bricklet do not span the image plane and are passed over; the name is
        // compared without its scope.
        if (name != QLatin1String("X") && name != QLatin1String("Y")) {
            continue;
        }
        Store::ChunkCCS::ScanDescription scan;
        if (ccs == nullptr || !ccs->getScanDescription(axis.m_axisID, scan)) {
            BASE_TRACE(L"Main", Base::Warning,
                       L"ImagePreviewer: no scan values of the axis " << axis.m_name << L"; default settings kept");
            continue;
        }
        // A scan that runs forward and back counts both passes, but one image line holds only one
        // of them. With 512 values this gives 256 points, hence 255 intervals, and with a step of
        // 0.5 a length of 127.5. The lower limit of 0 intervals covers an empty axis.
        const int64_t count = scan.m_values.m_forwardAndBack ? scan.m_values.m_count / 2 : scan.m_values.m_count;
        const int64_t intervals = std::max<int64_t>(count - 1, 0);
        const double step = scan.m_values.m_step;
        const double length = static_cast<double>(intervals) * step;
        const QString unit = toQString(scan.m_unit);
        if (name == QLatin1String("X")) {
            // xScan keeps the scan's real start and exact step, which mapToPlot and getAspectRatio
            // calculate with. The displayed axis instead begins at 0 and gets the step cut to an
            // integer.
            xScan = AxisSettings(QString(), unit, scan.m_values.m_start, length, 0, step);
            setXAxis(QStringLiteral("X"), unit, 0.0, length, truncatedStep(step), 1.0);
        } else {
            yScan = AxisSettings(QString(), unit, scan.m_values.m_start, length, 0, step);
            setYAxis(QStringLiteral("Y"), unit, 0.0, length, truncatedStep(step), 1.0);
        }
    }
}

// Ids are used up only by images that have bytes. With images 0 and 2 filled and the ids 7 and 8,
// id 7 shows image 0 with direction code 5 and id 8 shows image 2 with code 9. The linear images
// come last because they are assigned through idImages.
void ImagePreviewer::setIds(const QVector<int>& newIds)
{
    Previewer::setIds(newIds);
    int k = 0;
    for (int image = 0; image < 4 && k < ids.size(); ++image) {
        const std::vector<unsigned char>& bytes = imageOf(image);
        if (bytes.empty()) {
            continue;
        }
        const int id = ids[k++];
        idContents.insert(id, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
        idImages.insert(id, image);
        idFlags.insert(id, imageFlag(*processedData, image));
        idDirections.insert(id, directionCodes[image]);
    }
    makeLinearImages();
}

// The type is checked first so that a variant of another kind is not converted to bytes and
// compared. An id without registered content never matches.
bool ImagePreviewer::hasSameData(const QVariant& data, int id) const
{
    const auto found = idContents.constFind(id);
    return found != idContents.constEnd() && data.userType() == QMetaType::QByteArray &&
        found->toByteArray() == data.toByteArray();
}

// Runs the bricklet's values through a second processor into a temporary data object, so the
// images in processedData stay available for logarithmic display. Failures are logged and leave
// linearImages as it was.
void ImagePreviewer::makeLinearImages()
{
    const Store::ChunkCCS::ChannelDescription* channel = getOwnChannelDescription();
    QStringList parts;
    if (!CurveValues::splitDecibelUnit(CurveValues::getChannelUnitText(channel), parts)) {
        return;
    }
    decibelScaled = true;
    Store::BrickletDescriptor* bricklet = processedData->getBrickletDescriptor();
    ProcessedBrickletData fresh(bricklet, nullptr, false);
    try {
        BrickletDataProcessorCreator creator(&fresh);
        std::unique_ptr<BrickletDataProcessor> processor(creator.getProcessor());
        if (processor == nullptr) {
            return;
        }
        // Released when this block ends, also when processing throws.
        const LoadedBricklet loaded(bricklet);
        const int count = loaded.getCount();
        if (count <= 0) {
            return;
        }
        const int32_t* raw = loaded.getValues();
        std::vector<double> linear(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            linear[static_cast<size_t>(i)] = CurveValues::applyTransferFunctionToLinear(raw[i], channel);
        }
        const auto linearRange = std::minmax_element(linear.begin(), linear.end());
        const auto rawRange = std::minmax_element(raw, raw + count);
        const double lmin = *linearRange.first;
        const double lmax = *linearRange.second;
        // Stretches the linear values over the range of the raw ones, so that flooring them to
        // integers later does not wipe out small amplitudes. For raw values from -1000 to 1000 and
        // linear ones from 0 to 4, f is 500 and o is -1000, so 1 becomes -500. A constant image is
        // left out because its range would be the divisor.
        if (lmax - lmin != 0) {
            const double f = (static_cast<double>(*rawRange.second) - *rawRange.first) / (lmax - lmin);
            const double o = *rawRange.second - lmax * f;
            if (std::isfinite(f) && std::isfinite(o)) {
                for (double& value : linear) {
                    value = value * f + o;
                }
            }
        }
        // The loaded values are read-only here, so the processor is given a buffer of its own.
        std::vector<int32_t> rawCopy(static_cast<size_t>(count));
        for (size_t i = 0; i < rawCopy.size(); ++i) {
            rawCopy[i] = toRawValue(linear[i]);
        }
        processor->processData(rawCopy.data(), count);
    } catch (const Base::Exception& error) {
        BASE_TRACE(L"Main", Base::Warning, L"ImagePreviewer: no linear images: " << error.getMessage());
        return;
    } catch (const std::exception& error) {
        BASE_TRACE(L"Main", Base::Warning, L"ImagePreviewer: no linear images: " << error.what());
        return;
    }
    const std::vector<unsigned char>* freshImages[4] = {&fresh.getImageData0(), &fresh.getImageData1(),
                                                        &fresh.getImageData2(), &fresh.getImageData3()};
    // Uses the mapping made by setIds, so an id's linear image shows the same direction as its
    // ordinary one.
    for (int id : ids) {
        const auto image = idImages.constFind(id);
        if (image != idImages.constEnd() && !freshImages[*image]->empty()) {
            linearImages.insert(id, *freshImages[*image]);
        }
    }
}

void ImagePreviewer::updateCaptions()
{
    leftCaption = channelNameState ? getChannelGroupName() : QString();
    rightCaption = runScanCycleState ? getRunScanCycle() : QString();
}

// The cached picture counts only while cacheValid is set; otherwise the id is coloured again even
// if the cache holds an entry for it.
QPixmap ImagePreviewer::renderPixmap(int id)
{
    if (cacheValid && pixmapCache.contains(id)) {
        return pixmapCache.value(id);
    }
    const QSize size(std::max(processedData->getWidth(), 0), std::max(processedData->getHeight(), 0));
    if (!idContents.contains(id) || size.isEmpty()) {
        return QPixmap(size);
    }
    // Made by drawIdImage, which converts the whole image at once; filled here only when nothing
    // is drawn, so that no picture of the image's size is made and filled for nothing.
    QPixmap pixmap;
    const QRect rect(QPoint(0, 0), size);
    updateCaptions();
    // Linear bytes are used only for a decibel channel with logarithmic display off; otherwise the
    // image of the processed data is drawn. The captions are updated before this because
    // drawIdImage asks for their rectangle.
    const bool drawn = decibelScaled && !logarithmicScaled ? drawIdImage(linearImages.value(id), pixmap, id, rect)
                                                           : drawIdImage(imageOf(idImages.value(id)), pixmap, id, rect);
    if (!drawn) {
        pixmap = QPixmap(size);
        pixmap.fill(Qt::transparent);
    }
    return pixmap;
}

bool ImagePreviewer::drawIdImage(const std::vector<unsigned char>& data, QPixmap& pixmap, int id, const QRect& rect)
{
    if (data.empty()) {
        return false;
    }
    const int width = processedData->getWidth();
    const int height = processedData->getHeight();
    // Image lines are padded to a multiple of 4 bytes, so a width of 510 occupies 512 bytes per
    // line. The product with the height is compared with the buffer's size below, in 64 bits,
    // before QImage reads from it.
    const int64_t bytesPerLine = (static_cast<int64_t>(width) + 3) / 4 * 4;
    const bool incomplete = idFlags.value(id, false);
    if (rect == QRect(0, 0, width, height) && (pixmap.isNull() || pixmap.size() == rect.size()) &&
        static_cast<int64_t>(data.size()) >= bytesPerLine * height) {
        // The whole image converted once into the pixmap's pixels: what painting the indexed image over
        // the transparent fill gives, without the fill and the blend of every pixel. Without transparent
        // colours the pixmap has no alpha channel, so that drawing it scaled into the slot is a copy.
        colorMap->setTransparentIndex(incomplete ? 0 : -1);
        // QImage only wraps these bytes, so they must live until convertToFormat has made its own
        // copy. The transparent index has to be set before the colour table is fetched, since
        // hasAlphaChannel looks at that table.
        QImage indexed(data.data(), width, height, static_cast<int>(bytesPerLine), QImage::Format_Indexed8);
        indexed.setColorTable(colorMap->getColorTable());
        pixmap = QPixmap::fromImage(indexed.convertToFormat(
            indexed.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
    } else {
        if (pixmap.isNull()) {
            pixmap = QPixmap(rect.size());
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        drawImage(&painter, width, height, rect, rect, data, incomplete);
        painter.end();
    }
    // Judged by the area under the captions alone: white text on an average value below 200, black
    // text on brighter ground.
    const QColor average = QColor::fromRgba(getAverageColor(pixmap, getCaptionRect(pixmap.rect())));
    setCaptionColor(average.value() < 200 ? QColor(Qt::white) : QColor(Qt::black));
    pixmapCache.insert(id, pixmap);
    idColors.insert(id, QColor::fromRgba(getContrastingColor(pixmap, pixmap.rect())));
    if (!cacheValid) {
        setCacheValid(true);
    }
    return true;
}

void ImagePreviewer::paint(QPainter* painter, int id, const QRect& target)
{
    paintImage(painter, id, target, getAspectRatio());
}

// Only the target's height counts; it is the side of the square. With a side of 200, a ratio of 2
// gives a plot 100 wide starting at x 50, and a ratio of 0.5 gives one 100 high starting at y 50.
QRect ImagePreviewer::paintImage(QPainter* painter, int id, const QRect& target, double aspectRatio)
{
    const int side = target.height();
    QRect plot;
    if (aspectRatio > 1) {
        const int width = static_cast<int>(std::floor(side / aspectRatio));
        plot = QRect((side - width) / 2, 0, width, side);
    } else {
        const int height = static_cast<int>(std::floor(aspectRatio * side));
        plot = QRect(0, (side - height) / 2, side, height);
    }
    if (axesState) {
        fillBackground(painter, plot, getBackgroundColor(painter));
        adjustPlotRect(plot);
    }
    painter->save();
    painter->drawPixmap(plot, renderPixmap(id));
    drawCaptions(painter, plot);
    painter->restore();
    drawAxes(painter, plot);
    // This is the rectangle after any adjustment for the axes, so points that mapToPlot places in
    // it fall on the drawn image.
    return plot;
}

// A widget supplies its palette's base colour, so the plot follows the theme on screen; other
// paint devices get white.
QColor ImagePreviewer::getBackgroundColor(QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    if (device != nullptr && device->devType() == QInternal::Widget) {
        return static_cast<const QWidget*>(device)->palette().color(QPalette::Base);
    }
    return Qt::white;
}

void ImagePreviewer::fillBackground(QPainter* painter, const QRect& rect, const QColor& colour)
{
    painter->save();
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    painter->drawRect(QRect(QPoint(0, 0), rect.size()));
    painter->restore();
}

// Extents are counted in intervals, one fewer than the pixels. An image of 101 by 51 pixels with
// equal steps gives 50 / 100 = 0.5. For data of reduced size the second pair of dimensions is
// used.
double ImagePreviewer::getAspectRatio() const
{
    const bool reduced = processedData->isReducedSize();
    const double w = reduced ? processedData->getWidth2() : processedData->getWidth();
    const double h = reduced ? processedData->getHeight2() : processedData->getHeight();
    if (w <= 1 || h <= 1) {
        return 1.0;
    }
    const double d = (w - 1) * xScan.factor;
    const double ratio = d == 0 ? 1.0 : std::fabs((h - 1) * yScan.factor / d);
    // A falling axis has a negative step; an axis without extent or a ratio beyond doubles has none.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

// Changes the point in place. With an offset of 10 and a length of 50, x = 20 lies at 0.2 of the
// plot's width. The y axis is turned over because data values grow upwards and slot coordinates
// downwards, so the scan's start lies at the bottom.
void ImagePreviewer::mapToPlot(const QRect& plot, QPointF& point) const
{
    const double x = xScan.length == 0 ? 0.5 : (point.x() - xScan.offset) / xScan.length;
    const double y = yScan.length == 0 ? 0.5 : (point.y() - yScan.offset) / yScan.length;
    point = QPointF(plot.left() + plot.width() * x, plot.top() + plot.height() - plot.height() * y);
}

// Answers -1 only when there are no ids. An index outside 0 to 3 skips the search and gives the
// first id.
int ImagePreviewer::getIdForDirection(int directionIndex) const
{
    if (ids.isEmpty()) {
        return -1;
    }
    if (directionIndex >= 0 && directionIndex < 4) {
        for (int id : ids) {
            if (getDirectionCode(id) == directionCodes[directionIndex]) {
                return id;
            }
        }
    }
    return ids.front();
}

// Unknown ids are ignored rather than added. The cache is invalidated because the cached picture
// may still have index 0 transparent.
void ImagePreviewer::clearIdFlag(int id)
{
    if (idFlags.contains(id)) {
        setCacheValid(false);
        idFlags.insert(id, false);
    }
}

// The single value is passed as both ends of a range, so the prefix is chosen for that value
// alone.
void ImagePreviewer::scaleToSiPrefix(QString& unitText, const Base::String& baseUnit, double& value)
{
    double low = value;
    double high = value;
    unitText = toQString(Gui::AxisDescription::applySiPrefix(baseUnit, &low, &high));
    value = low;
}

void ImagePreviewer::setContrast(int value)
{
    setCacheValid(false);
    getColorMap()->setContrast(value);
    contrast = value;
}

void ImagePreviewer::setBrightness(int value)
{
    setCacheValid(false);
    getColorMap()->setBrightness(value);
    brightness = value;
}

void ImagePreviewer::setColourScheme(int index)
{
    // Setting the current scheme again keeps the cached pictures.
    if (index == colourScheme) {
        return;
    }
    setCacheValid(false);
    colourScheme = index;
    getColorMap()->setColorScheme(index);
}

void ImagePreviewer::setInverted(bool inverted)
{
    if (getColorMap()->isInverted() == inverted) {
        return;
    }
    setCacheValid(false);
    getColorMap()->setInverted(inverted);
}

bool ImagePreviewer::isInverted() const
{
    return getColorMap()->isInverted();
}

QStringList ImagePreviewer::getColourSchemes(QList<QPixmap>& icons) const
{
    return getColorMap()->getColorSchemeNames(icons);
}

// Inversion is not touched by the reset.
void ImagePreviewer::resetColourSettings()
{
    setBrightness(0);
    setContrast(0);
    setColourScheme(0);
}

// Processes the bricklet again into a fresh object and swaps it in only if it holds data, so the
// present images survive an empty result.
void ImagePreviewer::setBackgroundSubtraction(int mode)
{
    setCacheValid(false);
    auto* processor = dynamic_cast<ImageBrickletDataProcessor*>(PreviewManager::getInstance().getProcessor(this));
    if (processor == nullptr) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"ImagePreviewer: no image processor kept for the previewer; the background subtraction stays");
        return;
    }
    auto fresh = std::make_unique<ProcessedBrickletData>(processedData->getBrickletDescriptor(), nullptr, false);
    processor->setProcessedBrickletData(fresh.get());
    processor->setBackgroundSubtraction(mode);
    processor->processBrickletData();
    if (!fresh->hasData()) {
        // The processor must point back to the kept data, since fresh is destroyed on return.
        processor->setProcessedBrickletData(processedData);
        BASE_TRACE(L"Main", Base::Warning,
                   L"ImagePreviewer: the bricklet gave no images with the new background subtraction; the "
                   L"images stay");
        return;
    }
    delete processedData;
    processedData = fresh.release();
    // Emptied so that an id left without an image in the new data does not keep its former bytes.
    idContents.clear();
    idImages.clear();
    linearImages.clear();
    // Passes a copy, so that the argument is not the very member that setIds works on.
    setIds(QVector<int>(ids));
}

}  // namespace Main
