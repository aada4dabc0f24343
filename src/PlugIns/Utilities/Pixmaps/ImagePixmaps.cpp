// The image plots: scanning-probe images by scan direction, electron-spectroscopy images coloured
// from a processor's values, and 2D ESp images. Everything is computed here, on the caller's thread;
// the plots are built and printed on the GUI thread.
#include "PlugIns/Utilities/Pixmaps/PixmapRequest.h"

#include "Base/Units/Unit.h"
#include "Base/Units/UnitManager.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Pixmaps/PixmapFailures.h"
#include "PlugIns/Utilities/Plots/GuiThreadCall.h"
#include "PlugIns/Utilities/Plots/ImagePlot.h"
#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ProcessedBrickletData.h"
#include "PlugIns/Utilities/Thumbnails/PixmapCreationException.h"
#include "PlugIns/Utilities/Thumbnails/ThumbnailCreator.h"

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/ColorMaps/ColorMapConversion.h"
#include "Main/Imaging/ColorTables/ColorMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PlugIn {

namespace {

// Indexed by the position of the direction in the list that the thumbnail creator returns, so the
// order here must follow that list.
const wchar_t* const directionSuffixes[4] = {L" (fwd-up)", L" (bwd-up)", L" (fwd-down)", L" (bwd-down)"};
const wchar_t* const noAxisText = L"No valid axis information found. ";

QPixmap toPixmap(const QImage& image)
{
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The ranges and titles of a scanning-probe or 2D ESp image plot: both axes from 0, in one unit
// that the y axis' unit family decides.
struct ImageAxes {
    QString title;
    QString xTitle;
    QString yTitle;
    double xEnd = 0.0;
    double yEnd = 0.0;
};

// Gives both axes a range from 0 to the last point and scales them by one common factor. The
// entries must be present; the callers make sure of that with requireXAndY().
ImageAxes makeImageAxes(const AxisEntry& x, const AxisEntry& y, const AxisInfo& axes, const BrickletInfo& bricklet)
{
    ImageAxes result;
    auto rangeEnd = [](const AxisEntry& axis) {
        // A triangular axis passes each position twice, so half its clocks count. 10 clocks with
        // an increment of 2e-9 are 5 points and end at 4 * 2e-9 = 8e-9.
        const int points = axis.descriptor.triangular ? axis.descriptor.valueCount / 2 : axis.descriptor.valueCount;
        return axis.descriptor.physicalIncrement * (points - 1);
    };
    result.xEnd = rangeEnd(x);
    result.yEnd = rangeEnd(y);
    // Checked before the magnitude is used to choose a unit.
    if (!std::isfinite(result.xEnd) || !std::isfinite(result.yEnd)) {
        failPixmap<PixmapCreationException>(L"The axis ranges of the image are not finite.", __LINE__);
    }
    QString xUnit = toQString(x.descriptor.physicalUnit);
    QString yUnit = toQString(y.descriptor.physicalUnit);
    const double magnitude = std::max(std::fabs(result.xEnd), std::fabs(result.yEnd));
    const Base::Unit& preferred =
        Base::UnitManager::getInstance().getPreferredUnit(magnitude, Base::String(y.descriptor.physicalUnit));
    // With a factor of 1 nothing is scaled and each axis keeps its own unit text. Otherwise both
    // get the same symbol, as both were divided by the same factor: with 1e-9 an end of 8e-9
    // becomes 8.
    if (preferred.factor != 1.0) {
        result.xEnd /= preferred.factor;
        result.yEnd /= preferred.factor;
        xUnit = yUnit = toQString(preferred.symbol);
    }
    // All three at once: a "%" and digit in the channel name are part of the name, not a place.
    result.title = QStringLiteral("%1 %2-%3")
                       .arg(toQString(axes.getChannelName()), QString::number(bricklet.getRunCycleCount()),
                            QString::number(bricklet.getScanCycleCount()));
    result.xTitle = QStringLiteral("%1 [%2]").arg(toQString(x.name), xUnit);
    result.yTitle = QStringLiteral("%1 [%2]").arg(toQString(y.name), yUnit);
    return result;
}

// Must run before the axes are dereferenced for the layout; a missing axes object and a missing
// single axis end in the same failure.
void requireXAndY(const AxisInfo* axes)
{
    if (axes == nullptr || axes->getXAxis() == nullptr || axes->getYAxis() == nullptr) {
        failPixmap<Base::Exception>(L"X- or y-axis is missing. ", __LINE__);
    }
}

// The three descriptors of a multiplexed chain from the given axis on: energy, x and y in the order
// the technique puts them.
struct MultiplexAxes {
    Kestrelle::Session::AxisDescriptor energy;
    Kestrelle::Session::AxisDescriptor x;
    Kestrelle::Session::AxisDescriptor y;
};

// Walks three axes along the chain, in which each descriptor names the next one. The technique
// decides which slot each step fills: with technique 1 the first descriptor goes to x, the second
// to energy and the third to y.
MultiplexAxes readMultiplexAxes(Kestrelle::Session* session, void* handle, std::wstring name, int technique)
{
    MultiplexAxes result;
    Kestrelle::Session::AxisDescriptor* order[3] = {nullptr, nullptr, nullptr};
    switch (technique) {
    case 0: order[0] = &result.energy, order[1] = &result.x, order[2] = &result.y; break;
    case 1: order[0] = &result.x, order[1] = &result.energy, order[2] = &result.y; break;
    case 2: order[0] = &result.x, order[1] = &result.y, order[2] = &result.energy; break;
    default: failPixmap<PixmapCreationException>(L"Invalid multiplex type.", __LINE__);
    }
    for (Kestrelle::Session::AxisDescriptor* descriptor : order) {
        *descriptor = session->getAxisDescriptor(handle, name);
        // The name is the parameter's own copy and serves as the cursor of the walk. It has to be
        // taken from the descriptor just read, before the next one is fetched.
        name = descriptor->triggerAxisName;
    }
    return result;
}

// Shared by the multiplexed kinds, which differ in whether the chain starts at the trigger axis or
// one axis later. The energy axis is read merely to get past it; the clocks of x and y become
// width and height.
std::vector<QPixmap> renderMultiplexed(PixmapRequest& request, const CountedValues& data, BrickletInfo* bricklet,
                                       Kestrelle::Session* session, const PixmapSize& size, AxisInfo* axes,
                                       bool skipTrigger)
{
    void* handle = bricklet->getBricklet();
    const int technique = bricklet->getMultiplexTechnique();
    if (technique < 0 || technique > 2) {
        failPixmap<PixmapCreationException>(L"Invalid multiplex type.", __LINE__);
    }
    std::wstring name = session->getTriggerAxisName(handle);
    // Steps over the trigger axis itself, so that the three axes are read from its successor on.
    if (skipTrigger) {
        name = session->getAxisDescriptor(handle, name).triggerAxisName;
    }
    const MultiplexAxes chain = readMultiplexAxes(session, handle, name, technique);
    return {request.renderESpImage(data, chain.x.valueCount, chain.y.valueCount, &size, axes)};
}

}  // namespace

// Processes the values into a record, lets the thumbnail creator colour one pixmap per scan
// direction, and frames each with the same titles and ranges.
std::vector<QPixmap> PixmapRequest::createImagePlotPixmaps(const CountedValues& data, BrickletInfo* bricklet,
                                                           Kestrelle::Session* session, const PixmapSize& /*size*/,
                                                           AxisInfo* axes)
{
    requireXAndY(axes);
    ProcessedBrickletData record(bricklet->getBricklet());
    BrickletDataProcessor processor(session, &record, true);
    processor.processBrickletData(data.values);
    // One direction with data is enough; the plot fails only when all four are empty.
    if (record.getImageData0().empty() && record.getImageData1().empty() && record.getImageData2().empty() &&
        record.getImageData3().empty()) {
        failPixmap<Base::Exception>(L"No image data available.", __LINE__);
    }
    const ImageAxes layout = makeImageAxes(*axes->getXAxis(), *axes->getYAxis(), *axes, *bricklet);
    ThumbnailCreator thumbnails;
    const std::vector<QPixmap> directions = thumbnails.createPixmaps(session, record);
    std::vector<QPixmap> result;
    for (size_t index = 0; index < directions.size(); ++index) {
        if (directions[index].isNull()) {
            // A missing direction keeps its place as a null pixmap, so that a position in the
            // result still tells the direction.
            result.push_back(QPixmap());
            continue;
        }
        FramedImagePage page;
        page.image = directions[index].toImage();
        // The suffix is taken only for the first four entries; a further one would get the bare
        // title instead of reading past the table.
        page.title = layout.title + toQString(index < 4 ? directionSuffixes[index] : L"");
        page.xTitle = layout.xTitle;
        page.yTitle = layout.yTitle;
        page.xEnd = layout.xEnd;
        page.yEnd = layout.yEnd;
        result.push_back(toPixmap(runOnGuiThread([page] { return renderFramedImagePage(page); }, m_runningFlag)));
    }
    return result;
}

// Like the scan-direction images, but with the processor for ESp images, which leaves its result
// in image data 2, and with a page that is marked to use its own size.
std::vector<QPixmap> PixmapRequest::create2DESpPixmaps(const CountedValues& data, BrickletInfo* bricklet,
                                                       Kestrelle::Session* session, const PixmapSize& /*size*/,
                                                       AxisInfo* axes)
{
    requireXAndY(axes);
    ProcessedBrickletData record(bricklet->getBricklet());
    EspImageBrickletDataProcessor processor(session, &record);
    processor.processBrickletData(data.values);
    if (record.getImageData2().empty()) {
        failPixmap<Base::Exception>(L"No image data available.", __LINE__);
    }
    const ImageAxes layout = makeImageAxes(*axes->getXAxis(), *axes->getYAxis(), *axes, *bricklet);
    ThumbnailCreator thumbnails;
    const std::vector<QPixmap> images =
        thumbnails.createSingleImagePixmap(session, record, largestImageSide, largestImageSide);
    std::vector<QPixmap> result;
    for (const QPixmap& image : images) {
        // The entries carry no direction here, so a null one is left out, and the result can be
        // shorter than the list or empty.
        if (image.isNull()) {
            continue;
        }
        FramedImagePage page;
        page.image = image.toImage();
        page.title = layout.title;
        page.xTitle = layout.xTitle;
        page.yTitle = layout.yTitle;
        page.xEnd = layout.xEnd;
        page.yEnd = layout.yEnd;
        page.ownSize = true;
        result.push_back(toPixmap(runOnGuiThread([page] { return renderFramedImagePage(page); }, m_runningFlag)));
    }
    return result;
}

// Entry point for the ESp image kinds. It checks the bricklet and the values once and then
// dispatches by type; the methods behind it use the bricklet unchecked, so a caller that goes to
// one of them directly must pass a valid one.
std::vector<QPixmap> PixmapRequest::createESpImagePixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                         Kestrelle::Session* session, const PixmapSize& size,
                                                         AxisInfo* axes)
{
    if (bricklet == nullptr || bricklet->getBricklet() == nullptr) {
        failPixmap<PixmapCreationException>(L"Invalid bricklet information pointer.",
                                            L"Invalid object information reference.", __LINE__);
    }
    if (data.values.empty()) {
        failPixmap<BrickletProcException>(L"Not enough data available to export bricklet.", __LINE__);
    }
    switch (bricklet->getType()) {
    case Kestrelle::Session::BTC_ESpSEMSAM: return createESpSemSamPixmap(data, bricklet, session, size, axes);
    case Kestrelle::Session::BTC_ESpSnapshotSequence:
        return createESpSnapshotSequencePixmap(data, bricklet, session, size, axes);
    case Kestrelle::Session::BTC_ESpImageMap: return createESpImageMapPixmap(data, bricklet, session, size, axes);
    case Kestrelle::Session::BTC_2DESp: return create2DESpPixmaps(data, bricklet, session, size, axes);
    default:
        failPixmap<PixmapCreationException>(L"The specified bricklet cannot be processed like a 2D ESp object.",
                                            L"Internal error.", __LINE__);
    }
}

std::vector<QPixmap> PixmapRequest::createESpSemSamPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                          Kestrelle::Session* session, const PixmapSize& size,
                                                          AxisInfo* axes)
{
    return renderMultiplexed(*this, data, bricklet, session, size, axes, false);
}

// Differs from the SEM/SAM case only in the last argument: the chain of an image map has one more
// axis in front of energy, x and y.
std::vector<QPixmap> PixmapRequest::createESpImageMapPixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                            Kestrelle::Session* session, const PixmapSize& size,
                                                            AxisInfo* axes)
{
    return renderMultiplexed(*this, data, bricklet, session, size, axes, true);
}

// Takes the clocks of the trigger axis as the row width and derives the number of rows from the
// amount of data.
std::vector<QPixmap> PixmapRequest::createESpSnapshotSequencePixmap(const CountedValues& data, BrickletInfo* bricklet,
                                                                    Kestrelle::Session* session, const PixmapSize& size,
                                                                    AxisInfo* axes)
{
    void* handle = bricklet->getBricklet();
    const Kestrelle::Session::AxisDescriptor trigger =
        session->getAxisDescriptor(handle, session->getTriggerAxisName(handle));
    // Guards the division below, and a negative count would turn into a huge number in the cast to
    // size_t.
    if (trigger.valueCount <= 0) {
        failPixmap<Base::Exception>(noAxisText, __LINE__);
    }
    const int width = trigger.valueCount;
    // Only full rows count: 1000 values at a width of 300 give 3 rows. Less than one row gives
    // height 0, which renderESpImage() refuses unless it works out the size itself.
    const int height = static_cast<int>(data.values.size() / static_cast<size_t>(width));
    return {renderESpImage(data, width, height, &size, axes)};
}

// Colours the values through an indexed image, scales it to the wanted size and prints it with
// axes. The values are taken by copy because they are changed in place below. The axes present
// decide the mode, and the mode decides size, order and axis ranges. When the parameters for the
// axes are incomplete, the scaled image is returned without a plot.
QPixmap PixmapRequest::renderESpImage(CountedValues values, int width, int height, const PixmapSize* size,
                                      AxisInfo* axes)
{
    const AxisEntry* x = axes == nullptr ? nullptr : axes->getXAxis();
    const AxisEntry* y = axes == nullptr ? nullptr : axes->getYAxis();
    const AxisEntry* energyIndex = axes == nullptr ? nullptr : axes->getEnergyIndexAxis();
    const AxisEntry* curveIndex = axes == nullptr ? nullptr : axes->getCurveIndexAxis();
    const AxisEntry* channels = axes == nullptr ? nullptr : axes->getChannelNumberAxis();
    enum Mode { Spatial, EnergyTime, EnergyRepetition } mode = Spatial;
    // X and y together win over the energy axes. Without them, all three of energy index, curve
    // index and channel number are needed, and the number of energies separates the two remaining
    // modes: fewer than two means energy against time.
    if (x != nullptr && y != nullptr) {
        mode = Spatial;
    } else if (energyIndex != nullptr && curveIndex != nullptr && channels != nullptr) {
        mode = energyIndex->descriptor.valueCount < 2 ? EnergyTime : EnergyRepetition;
        // Every clock count below is a divisor.
        if (curveIndex->descriptor.valueCount <= 0 || channels->descriptor.valueCount <= 0) {
            failPixmap<Base::Exception>(noAxisText, __LINE__);
        }
    } else {
        failPixmap<Base::Exception>(noAxisText, __LINE__);
    }
    std::vector<double>& data = values.values;
    const size_t total = data.size();
    const int callerWidth = width;
    const int callerHeight = height;
    if (mode == EnergyRepetition) {
        // The caller's size is replaced here: one row per curve, with the values shared out
        // evenly. 1200 values in 4 curves give a width of 300.
        height = curveIndex->descriptor.valueCount;
        width = static_cast<int>(total / static_cast<size_t>(height));
    }
    if (width <= 0 || height <= 0) {
        failPixmap<Base::Exception>(noAxisText, __LINE__);
    }
    // Stands before the index buffer is allocated, so the limit also bounds the memory of width
    // times height.
    if (width > largestImageSide || height > largestImageSide) {
        failPixmap<PixmapCreationException>(L"The image is too large to be drawn.", __LINE__);
    }

    // The count says how many leading values are real. A negative one becomes 0 and one that is
    // too large is cut to the size of the data, so the loop below stays inside it.
    const size_t valid = std::min(total, static_cast<size_t>(std::max(values.count, 0)));
    // The range starts from the first value, not from 0, which would stretch the colours of data
    // that lie far from 0. With no counted value it stays at that single value.
    double minimum = total == 0 ? 0.0 : data[0];
    double maximum = minimum;
    for (size_t i = 0; i < valid; ++i) {
        minimum = std::min(minimum, data[i]);
        maximum = std::max(maximum, data[i]);
    }
    // Values past the count had no part in the range, and whatever they held is cleared.
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(valid), data.end(), 0.0);

    const int blocks = curveIndex == nullptr ? 0 : curveIndex->descriptor.valueCount;
    if (mode != Spatial && blocks > 1) {
        // Reverses the order of the curves but not the values within one. Six values in 3 blocks
        // have length 2 and come out as values 4 and 5, then 2 and 3, then 0 and 1.
        const size_t length = total / static_cast<size_t>(blocks);
        std::vector<double> reordered;
        reordered.reserve(total);
        for (int i = 0; i < blocks; ++i) {
            const size_t end = total - static_cast<size_t>(i) * length;
            reordered.insert(reordered.end(), data.begin() + static_cast<std::ptrdiff_t>(end - length),
                             data.begin() + static_cast<std::ptrdiff_t>(end));
        }
        // Whole blocks may add up to less than the total. The list is filled up to its old length
        // because the loops below still index by that length.
        reordered.resize(total, 0.0);
        data.swap(reordered);
    }

    ColorMapConversion conversion(256);
    conversion.setRange(minimum, maximum);
    const size_t imageWidth = static_cast<size_t>(width);
    std::vector<uint8_t> indices(imageWidth * static_cast<size_t>(height), 0);
    if (mode == EnergyRepetition) {
        for (size_t i = 0; i < indices.size() && i < total; ++i) {
            indices[i] = conversion.toColorIndex(data[i]);
        }
    } else {
        for (int k = 0; k < callerHeight && k < height; ++k) {
            for (int j = 0; j < callerWidth && j < width; ++j) {
                const size_t w = static_cast<size_t>(k) * static_cast<size_t>(callerWidth) + static_cast<size_t>(j);
                // In a spatial image a pixel without a counted value keeps index 0, the
                // transparent colour. The lower bound of 1 keeps the smallest measured value from
                // vanishing the same way.
                if (w < valid) {
                    indices[static_cast<size_t>(k) * imageWidth + static_cast<size_t>(j)] =
                        std::max<uint8_t>(1, conversion.toColorIndex(data[w]));
                }
            }
        }
    }
    ColorMap colors(256);
    colors.setTransparentIndex(0);
    colors.setColorScheme(0);
    // The row length is passed explicitly because the buffer has no padding, whereas QImage
    // otherwise expects rows aligned to 4 bytes: at width 5 the second row starts at byte 5, not
    // at byte 8.
    QImage indexed(indices.data(), width, height, width, QImage::Format_Indexed8);
    indexed.setColorTable(colors.getColorTable());
    // The image reads the index bytes in place: copied before they go.
    const QImage owned = indexed.copy();
    // Without a wanted size the image keeps its own. The bounds hold each side between 1 and the
    // largest allowed side, whatever the caller asks for.
    const int scaledWidth = std::max(1, std::min(size == nullptr ? width : size->maxWidth, largestImageSide));
    const int scaledHeight = std::max(1, std::min(size == nullptr ? height : size->maxHeight, largestImageSide));
    // A repetition image has few rows and is stretched to fill the size. The others keep their
    // proportions, so 100 by 50 in a 400 by 400 box becomes 400 by 200. The fast transformation
    // repeats pixels instead of mixing neighbouring colours.
    const QImage scaled =
        owned.scaled(scaledWidth, scaledHeight, mode == EnergyRepetition ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio,
                     Qt::FastTransformation);

    ESpImagePage page;
    page.image = scaled;
    bool plottable = true;
    if (mode == Spatial) {
        auto range = [](const AxisEntry& axis, double& start, double& end) {
            start = axis.descriptor.physicalStart - axis.descriptor.physicalIncrement / 2.0;
            end = start + axis.descriptor.physicalIncrement * (axis.descriptor.valueCount - 1);
        };
        range(*x, page.xStart, page.xEnd);
        range(*y, page.yStart, page.yEnd);
        // Both axes share one unit, chosen by their ends: an end of 0.002 on either axis gives
        // millimetres and reads 2, while ends of 0.0005 give micrometres and read 500.
        const double factor = (page.xEnd > 0.001 || page.yEnd > 0.001) ? 1000.0 : 1000000.0;
        page.xTitle = factor == 1000.0 ? QStringLiteral("X [mm]") : QString::fromWCharArray(L"X [\u00b5m]");
        page.yTitle = factor == 1000.0 ? QStringLiteral("Y [mm]") : QString::fromWCharArray(L"Y [\u00b5m]");
        page.xStart *= factor;
        page.xEnd *= factor;
        page.yStart *= factor;
        page.yEnd *= factor;
    } else if (mode == EnergyTime) {
        page.xTitle = QStringLiteral("Kinetic Energy [eV]");
        // The channel axis has priority; the energy index axis is asked only when the parameter is
        // missing there.
        auto either = [&](const std::wstring& name) {
            const Kestrelle::Session::Parameter* found = findParameter(channels, name);
            return found != nullptr ? found : findParameter(energyIndex, name);
        };
        // An explicit start energy settles the source of the range: if the end is then missing,
        // the centre energy is not tried and the plot is given up.
        if (const Kestrelle::Session::Parameter* startEnergy = either(L"Start_Energy")) {
            page.xStart = readNumber(*startEnergy);
            const Kestrelle::Session::Parameter* endEnergy = either(L"End_Energy");
            if (endEnergy == nullptr) {
                plottable = false;
            } else {
                page.xEnd = readNumber(*endEnergy);
            }
        } else {
            const Kestrelle::Session::Parameter* centre = findParameter(energyIndex, L"Centre_Energy");
            const Kestrelle::Session::Parameter* transmissionMode = findParameter(energyIndex, L"Transmission_Mode");
            const Kestrelle::Session::Parameter* transmission = findParameter(energyIndex, L"Transmission_Value");
            if (centre == nullptr || transmissionMode == nullptr || transmission == nullptr) {
                plottable = false;
            } else {
                const double centreEnergy = readNumber(*centre);
                // Mode "0" takes the transmission value as it is, any other mode divides the
                // centre energy by it: 1000 and 10 give 100. Dividing by 0 leaves a range that is
                // not finite, which the check before printing refuses.
                const double passEnergy = transmissionMode->value == L"0" ? readNumber(*transmission)
                                                                          : centreEnergy / readNumber(*transmission);
                double smallest = 0.0;
                double largest = 0.0;
                int found = 0;
                // The factors are numbered from 0 without gaps; the first missing number ends the
                // search, and later ones would not be seen.
                for (int n = 0;; ++n) {
                    const Kestrelle::Session::Parameter* factor =
                        findParameter(channels, L"Dispersion_Factor." + std::to_wstring(n));
                    if (factor == nullptr) {
                        break;
                    }
                    const double value = readNumber(*factor);
                    smallest = found == 0 ? value : std::min(smallest, value);
                    largest = found == 0 ? value : std::max(largest, value);
                    ++found;
                }
                if (found == 0) {
                    plottable = false;
                } else {
                    // The spread of the factors times the pass energy is the width of the window,
                    // laid evenly around the centre. Factors from -0.05 to 0.05 at a pass energy
                    // of 100 give 10, so a centre of 1000 runs from 995 to 1005.
                    const double span = (largest - smallest) * passEnergy;
                    page.xStart = centreEnergy - span / 2.0;
                    page.xEnd = centreEnergy + span / 2.0;
                }
            }
        }
        const Kestrelle::Session::Parameter* thresholdStart = findParameter(curveIndex, L"Threshold_Start");
        const Kestrelle::Session::Parameter* thresholdEnd = findParameter(curveIndex, L"Threshold_End");
        // Thresholds replace the time axis only when both are present; a single one is ignored.
        // They are scaled by 1000 to match the millivolt title.
        if (thresholdStart != nullptr && thresholdEnd != nullptr) {
            page.yTitle = QStringLiteral("Threshold [mV]");
            page.yStart = readNumber(*thresholdStart) * 1000.0;
            page.yEnd = readNumber(*thresholdEnd) * 1000.0;
        } else {
            page.yTitle = QStringLiteral("Time [s]");
            if (const Kestrelle::Session::Parameter* dwell = either(L"Dwell_Time")) {
                page.yStart = 0.0;
                // Total divided by channels is the number of spectra, each lasting one dwell time:
                // 1000 values in 100 channels at 0.1 s end at 1 s. The channel count was checked
                // to be positive when the mode was chosen.
                page.yEnd = static_cast<double>(total / static_cast<size_t>(channels->descriptor.valueCount)) *
                    readNumber(*dwell);
            } else {
                plottable = false;
            }
        }
        // A range without extent gives the axis nothing to span, so 500 to 500 becomes 499.999999
        // to 500.000001.
        if (page.xEnd - page.xStart < 1e-6) {
            page.xStart -= 1e-6;
            page.xEnd += 1e-6;
        }
    } else {
        page.xTitle = QStringLiteral("Kinetic Energy [eV]");
        page.yTitle = QStringLiteral("Repetition []");
        const Kestrelle::Session::Parameter* startEnergy = findParameter(energyIndex, L"Start_Energy");
        const Kestrelle::Session::Parameter* endEnergy = findParameter(energyIndex, L"End_Energy");
        // A missing energy counts as 0 and does not stop the plot. If both are missing the x range
        // is empty, and the aspect falls back to the pixel sizes below.
        page.xStart = startEnergy == nullptr ? 0.0 : readNumber(*startEnergy);
        page.xEnd = endEnergy == nullptr ? 0.0 : readNumber(*endEnergy);
        page.yStart = 0.0;
        page.yEnd = curveIndex->descriptor.valueCount;
    }
    // Returned before the finiteness check, since ranges that are incomplete are not used.
    if (!plottable) {
        return QPixmap::fromImage(scaled);
    }
    // Parameters are read from text and divided above, so this is the one place where a bad number
    // from any mode is stopped before the drawing.
    if (!std::isfinite(page.xStart) || !std::isfinite(page.xEnd) || !std::isfinite(page.yStart) ||
        !std::isfinite(page.yEnd)) {
        failPixmap<PixmapCreationException>(L"The axis ranges of the image are not finite.", __LINE__);
    }
    // A reversed range is drawn reversed; its aspect is that of its extent.
    const double xRange = std::fabs(page.xEnd - page.xStart);
    const double yRange = std::fabs(page.yEnd - page.yStart);
    double aspect = yRange > 0.0 ? xRange / yRange : static_cast<double>(width) / height;
    // Written as a negated comparison so that NaN is caught too. An x range of 0 also lands here
    // and gets the aspect of the pixels.
    if (!(aspect > 0.0) || !std::isfinite(aspect)) {
        aspect = static_cast<double>(width) / height;
    }
    int outputWidth = 595;
    int outputHeight = 595;
    // The longer side gets 595 and the shorter follows the aspect, rounded: an aspect of 2 gives
    // 297.5 + 0.5 = 298 for the height. The cap matters at an aspect of 1, where rounding alone
    // would work on 595.5.
    if (aspect > 1.0) {
        outputHeight = static_cast<int>(std::min(595.0, 595.0 / aspect + 0.5));
    } else {
        outputWidth = static_cast<int>(std::min(595.0, 595.0 * aspect + 0.5));
    }
    // Energy plots have no true proportions to keep, so a minimum size may override the aspect.
    if (mode != Spatial) {
        outputHeight = std::max(outputHeight, 200);
        outputWidth = std::max(outputWidth, 400);
    }
    // An extreme aspect can round a spatial side down to 0: 595 / 2000 + 0.5 is below 1. The page
    // still gets at least one pixel.
    page.width = std::max(outputWidth, 1);
    page.height = std::max(outputHeight, 1);
    return toPixmap(runOnGuiThread([page] { return renderESpImagePage(page); }, m_runningFlag));
}

}  // namespace PlugIn
