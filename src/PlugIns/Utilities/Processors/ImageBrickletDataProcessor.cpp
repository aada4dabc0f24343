/*
 * Turns the raw integers of a two-axis bricklet into colour-index images and stores them, with
 * their size and incomplete flags, in the shared record. Both processData methods read the axis
 * chain, hold the raw values in a RawValues object, negate them if the transfer function has a
 * negative factor, and describe their layout in a DirectionImageSet. The general processor then
 * cuts out up to four direction images, levels them by the mode chosen in the constructor and
 * converts them. The electron-spectroscopy variant fills one forward-down image and does no
 * levelling. Negation has to come before the set is built, because the set is given the pointer
 * that is valid at that moment.
 */
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/Levelling/BackgroundLevelling.h"
#include "Main/Imaging/Levelling/PlaneFit.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace PlugIn {

namespace {

// The position in this table is also the index into images, incomplete and the record's image
// slots, so the order must stay fwd-up, bwd-up, fwd-down, bwd-down.
const int32_t imageDirections[4] = {DirectionFwdUp, DirectionBwdUp, DirectionFwdDown, DirectionBwdDown};

// Callers return right after this warning, so the image concerned stays uncorrected but is still
// converted and stored.
void warnBackground(Kestrelle::Session* session, void* bricklet, const wchar_t* reason)
{
    BASE_TRACE(getPackageName(), Base::Warning,
               L"BackgroundSubstraction for >" << Base::String(session->getResultDataFileSpec(bricklet)) << L"<: "
                                               << reason);
}

}  // namespace

ImageBrickletDataProcessor::RawValues::RawValues(Kestrelle::Session* owner, void* handle, size_t requested)
    : session(owner), bricklet(handle)
{
    int loaded = 0;
    session->loadBrickletContents(bricklet, &values, &loaded);
    // A failed or empty load leaves a null pointer with a count of 0, so loops bounded by size()
    // never touch the pointer.
    if (values == nullptr || loaded < 1) {
        values = nullptr;
        return;
    }
    // A data argument longer than the loaded values reads no further than they reach.
    count = static_cast<int32_t>(std::min<size_t>(requested, static_cast<size_t>(loaded)));
}

ImageBrickletDataProcessor::RawValues::~RawValues()
{
    // Runs even if the load gave nothing, so each constructed object makes exactly one unload
    // call. The pointer from data() must not be used after this.
    session->unloadBrickletContents(bricklet);
}

void ImageBrickletDataProcessor::RawValues::negate()
{
    // The negated copy lives in this object and the session's buffer stays unchanged. Since values
    // is redirected to the copy, a pointer fetched from data() earlier would still show the values
    // with their old sign.
    negated.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        negated[static_cast<size_t>(i)] = Processing::negate(values[i]);
    }
    values = negated.data();
}

ImageBrickletDataProcessor::ImageBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record)
    : BrickletDataProcessor(session, record, false)
{
    const std::wstring unit = session->getChannelUnit(getBricklet());
    // Only channels measured in metres are levelled; with any other unit the mode keeps its
    // initial BackgroundNone.
    if (unit == L"m" || unit == L"Meter") {
        _backgroundMode = readBackgroundSubtractionMode();
    }
}

ImageBrickletDataProcessor::~ImageBrickletDataProcessor() = default;

int32_t ImageBrickletDataProcessor::toBackgroundMode(const std::wstring& text)
{
    if (text == L"Simple") {
        return BackgroundSimple;
    }
    if (text == L"Advanced") {
        return BackgroundLeastSquares;
    }
    if (text == L"Linewise") {
        return BackgroundLinewise;
    }
    return BackgroundNone;
}

int32_t ImageBrickletDataProcessor::readBackgroundSubtractionMode()
{
    // The first call fixes the mode for all later processors, even if the configuration changes
    // meanwhile. A local static is initialised once, also when several threads arrive together.
    static const int32_t mode = toBackgroundMode(Base::Configuration::getInstance().getStringValue(
        L"Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction", L"Linewise"));
    return mode;
}

bool ImageBrickletDataProcessor::isInverted(double missingParameter)
{
    std::wstring name;
    std::map<std::wstring, double> parameters;
    getSession()->getTransferFunctionDetails(getBricklet(), name, parameters);
    const auto parameter = [&](const wchar_t* key) {
        const auto found = parameters.find(key);
        return found == parameters.end() ? missingParameter : found->second;
    };
    if (name == L"TFF_MultiLinear1D") {
        return parameter(L"PreFactor") * parameter(L"NeutralFactor") < 0.0;
    }
    if (name == L"TFF_Linear1D") {
        return parameter(L"Factor") < 0.0;
    }
    return false;
}

void ImageBrickletDataProcessor::setupDirections(const Kestrelle::Session::AxisDescriptor& x,
                                                 const Kestrelle::Session::AxisDescriptor& y, DirectionImageSet& set,
                                                 std::vector<int32_t> images[4])
{
    for (int i = 0; i < 4; ++i) {
        images[i].clear();
    }
    int32_t points = std::max(x.valueCount, 0);
    int32_t lines = std::max(y.valueCount, 0);
    int32_t flags = DirectionForward | DirectionUp;
    // The clocks of a triangular axis cover the way there and the way back, so each direction owns
    // half of them: 512 clocks make 256 points per line, forward and backward. The same halving
    // below splits the lines into up and down.
    if (x.triangular) {
        flags |= DirectionBackward;
        points /= 2;
    }
    if (y.triangular) {
        flags |= DirectionDown;
        lines /= 2;
    }
    set.setFlags(flags);
    set.setPointsPerLine(points);
    set.setLineCount(lines);
    checkSize(static_cast<int64_t>(points) * lines, static_cast<size_t>(set.getValueCount()));
    for (int i = 0; i < 4; ++i) {
        // A direction the set lacks keeps its empty image, by which processData later recognises
        // that there is nothing to level.
        if (set.hasDirection(imageDirections[i])) {
            extractDirectionImage(set, images[i], imageDirections[i], 1);
        }
    }
}

void ImageBrickletDataProcessor::processData(const std::vector<double>& data)
{
    const auto axes = readAxisChain(2, "ImageBrickletDataProcessor");
    RawValues raw(getSession(), getBricklet(), data.size());
    // A missing factor counts as 1 here, so the sign of the other factor decides alone.
    if (isInverted(1.0)) {
        raw.negate();
    }
    DirectionImageSet set(raw.data(), raw.size());
    std::vector<int32_t> images[4];
    setupDirections(axes[0], axes[1], set, images);

    ProcessedBrickletData& record = *getRecord();
    const int32_t width = set.getPointsPerLine();
    const int32_t height = set.getLineCount();
    record.setWidth(width);
    record.setHeight(height);
    // Multiplied in 64 bits, since width times height can exceed the int32 range.
    const int64_t cells = static_cast<int64_t>(width) * height;
    bool incomplete[4];
    for (int i = 0; i < 4; ++i) {
        // A direction is incomplete when its region of complete lines does not cover the whole
        // image: 256 points by 128 lines need 32768 values, so a region of 30000 sets the flag.
        incomplete[i] = cells != set.getCompleteRegion(imageDirections[i]).count;
    }
    record.setIncompleteFwdUp(incomplete[0]);
    record.setIncompleteBwdUp(incomplete[1]);
    record.setIncompleteFwdDown(incomplete[2]);
    record.setIncompleteBwdDown(incomplete[3]);

    for (int i = 0; i < 4; ++i) {
        // An empty image would match a cell count of 0, hence the separate test for it. Past this
        // point the image has exactly one value per cell.
        if (cells == 0 || static_cast<int64_t>(images[i].size()) != cells) {
            continue;
        }
        switch (_backgroundMode) {
        case BackgroundSimple: backgroundSubtractionSimple(images[i], set, imageDirections[i]); break;
        case BackgroundLeastSquares: backgroundSubtractionLeastSquares(images[i], set, imageDirections[i]); break;
        case BackgroundLinewise: backgroundSubtractionLinewise(images[i], set, imageDirections[i]); break;
        default: break;
        }
    }
    for (int i = 0; i < 4; ++i) {
        createImageData(width, height, images[i], record.getImageData(i), incomplete[i]);
    }
}

// Estimates one slope per axis from four averaged spots near the corners of the recorded region
// and subtracts the resulting tilt in place. No offset is removed, so the value at row 0, column 0
// stays as it is. The slopes come from the complete lines, but all n rows are corrected.
void ImageBrickletDataProcessor::backgroundSubtractionSimple(std::vector<int32_t>& image, const DirectionImageSet& set,
                                                             int32_t direction)
{
    const int32_t w = set.getPointsPerLine();
    const int32_t n = set.getLineCount();
    if (w <= 0 || static_cast<int64_t>(image.size()) < static_cast<int64_t>(w) * n) {
        return;
    }
    const DirectionRegion region = set.getCompleteRegion(direction);
    const int32_t f = region.start / w;
    const int32_t lines = region.count / w;
    // The spots sit at 15 and 85 percent of the width and of the recorded lines: a width of 100
    // gives columns 15 and 85, and 50 lines starting at row 0 give rows 7 and 42.
    const int32_t x0 = static_cast<int32_t>(0.15 * w);
    const int32_t x1 = static_cast<int32_t>(0.85 * w);
    const int32_t y0 = static_cast<int32_t>(0.15 * lines + f);
    const int32_t y1 = static_cast<int32_t>(0.85 * lines + f);
    // Each spot needs a neighbour on every side for its 3x3 average. A width of 6 puts x0 at 0 and
    // is refused; 7 gives columns 1 and 5 and passes. The row test below does the same relative to
    // the first recorded line.
    if (x0 == 0 || x1 == w - 1 || x0 == x1) {
        warnBackground(getSession(), getBricklet(), L"width too small for correction");
        return;
    }
    if (y0 == f || y1 == f + lines - 1 || y0 == y1) {
        warnBackground(getSession(), getBricklet(), L"height too small for correction");
        return;
    }
    const auto at = [&](int32_t row, int32_t column) {
        return static_cast<double>(Main::average3x3(image, w, static_cast<int64_t>(row) * w + column));
    };
    const double a = at(y0, x0);
    const double b = at(y0, x1);
    const double c = at(y1, x0);
    const double d = at(y1, x1);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // Each slope is the mean of two opposite edges. With a and c at 100, b and d at 170 and dx at
    // 70, sx is 1, so column 10 is lowered by 10.
    const double sx = ((b - a) / dx + (d - c) / dx) / 2.0;
    const double sy = ((c - a) / dy + (d - b) / dy) / 2.0;
    for (int64_t i = 0; i < n; ++i) {
        int32_t* row = image.data() + i * w;
        // Every point is corrected, the marker kept by selection: no branch stops the loop from
        // running over several points at once.
        for (int64_t j = 0; j < w; ++j) {
            const int32_t value = row[j];
            const int32_t corrected =
                Processing::floorClamped(value - (static_cast<double>(j) * sx + static_cast<double>(i) * sy));
            row[j] = value == noDataMarker ? value : corrected;
        }
    }
}

// Fits a plane to the complete lines by least squares and subtracts it, offset included, so the
// levelled data lies around zero. The fit works on values divided by scale, and the plane is
// multiplied by scale again before it is subtracted.
void ImageBrickletDataProcessor::backgroundSubtractionLeastSquares(std::vector<int32_t>& image,
                                                                   const DirectionImageSet& set, int32_t direction)
{
    const int32_t w = set.getPointsPerLine();
    const DirectionRegion region = set.getCompleteRegion(direction);
    const int64_t s = region.start;
    const int64_t m = region.count;
    if (w <= 0 || m <= 0 || s < 0 || s + m > static_cast<int64_t>(image.size())) {
        return;
    }
    const int64_t f = s / w;
    const int64_t e = f + m / w;
    const int64_t lines = e - f;
    // A region shorter than one line yields no rows, and count, a divisor below, would be 0.
    if (lines <= 0) {
        return;
    }
    // The points (k, r, v / scale) lie on a grid: the moments of k and r have a closed form, and those
    // with v come from whole-number sums, exact in 128 bits, in one pass over the image.
    __int128 sumV = 0, sumKV = 0, sumRV = 0;
    unsigned __int128 sumVV = 0;
    for (int64_t r = f; r < e; ++r) {
        const int32_t* row = image.data() + r * w;
        // A row sum fits 64 bits: fewer than 2^31 points of magnitude up to 2^31 stay below 2^62.
        // The same bound holds for k * v, and v * v reaches 2^62 at most.
        int64_t rowSum = 0;
        for (int64_t k = 0; k < w; ++k) {
            const int64_t v = row[k];
            rowSum += v;
            sumKV += static_cast<__int128>(k * v);
            sumVV += static_cast<uint64_t>(v * v);
        }
        sumV += rowSum;
        sumRV += static_cast<__int128>(rowSum) * r;
    }
    const double count = static_cast<double>(lines) * static_cast<double>(w);
    const double mean = static_cast<double>(sumV) / count;
    // Dividing by the mean brings large values near 1, so a mean of 5000 does not dwarf the other
    // terms. Between -10 and 10 the scale stays 1, which also rules out a division by zero. A
    // negative mean gives a negative scale, which cancels out when the plane is scaled back.
    const double scale = mean >= -10.0 && mean <= 10.0 ? 1.0 : mean;
    // Twice the centred sums of k.v and r.v, and count times that of v.v, as whole numbers.
    const __int128 kv = 2 * sumKV - static_cast<__int128>(w - 1) * sumV;
    const __int128 rv = 2 * sumRV - static_cast<__int128>(f + e - 1) * sumV;
    // For up to 2^31 points both products stay within 2^124, so the difference is exact and is
    // rounded only when converted to double.
    const __int128 vv = static_cast<__int128>(lines * w) * static_cast<__int128>(sumVV) - sumV * sumV;
    const double width = static_cast<double>(w);
    const double height = static_cast<double>(lines);
    // Sum of squared distances from the mean column, over all rows. For a width of 4 the distances
    // are -1.5, -0.5, 0.5 and 1.5, whose squares add up to 5, as 4 * 15 / 12 does. On a full grid
    // columns and rows are uncorrelated, hence the 0.0 passed for the mixed moment.
    const double sxx = height * width * (width * width - 1.0) / 12.0;
    const double syy = width * height * (height * height - 1.0) / 12.0;
    const double sxz = static_cast<double>(kv) / (2.0 * scale);
    const double syz = static_cast<double>(rv) / (2.0 * scale);
    const double szz = static_cast<double>(vv) / count / (scale * scale);
    const Main::Vector3<double> centroid((width - 1.0) / 2.0, (static_cast<double>(f + e) - 1.0) / 2.0, mean / scale);
    double plane[4];
    Main::planeFromMoments<double>(centroid, 1.0 / count, sxx, 0.0, sxz, syy, syz, szz, plane);
    const bool finite =
        std::isfinite(plane[0]) && std::isfinite(plane[1]) && std::isfinite(plane[2]) && std::isfinite(plane[3]);
    // The plane is solved for its height by dividing by plane[2], so a vertical or undefined plane
    // leaves the image untouched.
    if (!finite || Base::Math::equal(plane[2], 0.0, Base::Math::EPSILON_D)) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   L"Don't perform backgroundSubtractionLeastSquares,applying plane would cause a floating point "
                   L"exception (division by zero)");
        return;
    }
    // Starts at row 0 and not at f, so rows in front of the fitted region get the extrapolated
    // plane as well, while rows from e on are left alone. Points holding the marker keep it.
    for (int64_t r = 0; r < e; ++r) {
        int32_t* row = image.data() + r * w;
        for (int64_t k = 0; k < w; ++k) {
            const int32_t value = row[k];
            const double p = (static_cast<double>(k) * plane[0] + static_cast<double>(r) * plane[1] + plane[3]) /
                (-plane[2]) * scale;
            const int32_t corrected = Processing::floorClamped(value - p);
            row[k] = value == noDataMarker ? value : corrected;
        }
    }
}

// Levels each complete line on its own, which also removes offsets between lines. Rows outside the
// region are not touched.
void ImageBrickletDataProcessor::backgroundSubtractionLinewise(std::vector<int32_t>& image,
                                                               const DirectionImageSet& set, int32_t direction)
{
    const int32_t w = set.getPointsPerLine();
    const DirectionRegion region = set.getCompleteRegion(direction);
    if (w <= 0 || region.count <= 0 || region.start < 0 ||
        static_cast<int64_t>(region.start) + region.count > static_cast<int64_t>(image.size())) {
        return;
    }
    const int64_t f = region.start / w;
    const int64_t e = f + region.count / w;
    for (int64_t r = f; r < e; ++r) {
        int32_t* row = image.data() + r * w;
        Main::subtractLinearFit(row, w);
        // The fit's values are whole already; the lowest int becomes the lowest value of the range.
        for (int64_t k = 0; k < w; ++k) {
            row[k] = std::max(row[k], -2147483647);
        }
    }
}

EspImageBrickletDataProcessor::EspImageBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record)
    : ImageBrickletDataProcessor(session, record)
{
    // The base constructor may have picked a mode for a channel in metres, so it is reset here,
    // after that constructor has run.
    setBackgroundMode(BackgroundNone);
}

void EspImageBrickletDataProcessor::processData(const std::vector<double>& data)
{
    const auto axes = readAxisChain(2, "ImageBrickletDataProcessor");
    RawValues raw(getSession(), getBricklet(), data.size());
    if (isInverted(0.0)) {
        raw.negate();
    }
    const int32_t width = std::max(axes[0].valueCount, 0);
    const int32_t height = std::max(axes[1].valueCount, 0);
    const int64_t cells = static_cast<int64_t>(width) * height;
    checkSize(cells, static_cast<size_t>(raw.size()));
    DirectionImageSet set(raw.data(), raw.size());
    set.setFlags(DirectionForward | DirectionDown);
    set.setPointsPerLine(width);
    set.setLineCount(height);

    // Bounded by both sizes, so surplus raw values are ignored and cells without a value keep the
    // marker they are filled with below.
    const int64_t taken = std::min<int64_t>(raw.size(), cells);
    std::vector<int32_t> image(static_cast<size_t>(cells), noDataMarker);
    for (int64_t i = 0; i < taken; ++i) {
        const int32_t value = raw.data()[i];
        // A measured value that happens to equal the marker is raised by one, otherwise it would
        // pass for a missing point.
        image[static_cast<size_t>(i)] = value == noDataMarker ? noDataMarker + 1 : value;
    }
    DirectionRegion region;
    if (width > 0) {
        // Only whole lines count as recorded: 1000 values at a width of 300 give 900, and an image
        // of 4 such lines, 1200 cells, is then flagged incomplete. A width of 0 is excluded
        // because of the modulo.
        region.count = raw.size() - raw.size() % width;
    }
    set.addRegion(DirectionFwdDown, region);

    ProcessedBrickletData& record = *getRecord();
    record.setWidth(width);
    record.setHeight(height);
    const bool incomplete = cells != region.count;
    record.setIncompleteFwdDown(incomplete);
    createImageData(width, height, image, record.getImageData2(), incomplete);
}

}  // namespace PlugIn
