/*
 * Runs the processing of one bricklet: an object made with the create-delegate flag picks a
 * concrete processor by bricklet type, and processBrickletData forwards the values to it and
 * returns the record whether or not that worked. The other members are helpers for the concrete
 * processors, which read the axis chain, bound result sizes, cut raw scans into direction images,
 * and make points or colour indices. Helpers report bad input by throwing, and processBrickletData
 * turns that into a log entry. The no-data marker is the smallest int32, so the arithmetic here
 * treats that value specially.
 */
#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"

#include "PlugIns/Utilities/Processors/CurveBrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/ImageBrickletDataProcessor.h"
#include "PlugIns/Utilities/Processors/VolumeCITSBrickletDataProcessor.h"

#include "PlugIns/Utilities/Thumbnails/PlugInImaging.h"

#include "Main/Imaging/ColorMaps/ColorMapConversion.h"
#include "Main/Imaging/ColorMaps/ImageRange.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace PlugIn {

namespace Processing {

// The smallest int32 has no positive counterpart and plain negation would overflow, so -2147483648
// and -2147483647 both give 2147483647.
int32_t negate(int32_t value)
{
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -value;
}

int32_t truncateToInt(double value)
{
    if (std::isnan(value)) {
        return noDataMarker;
    }
    // The limits are tested while the value is still a double, because casting one outside the
    // int32 range is undefined. 2147483647.9 stops here, while -7.9 reaches the cast and becomes
    // -7.
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int64_t multiplySaturated(int64_t a, int64_t b)
{
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

}  // namespace Processing

namespace {

const wchar_t* const failedWithoutDescription =
    L"BrickletDataProcessor: Failed to process bricklet data, no bricklet description available";

// Longer chains than any processor expects are not followed further (a chain may loop).
const size_t longestAxisChain = 4;

}  // namespace

// The record is dereferenced in the initialiser list, so it must not be null. Concrete processors
// pass false and become their own delegate, which also keeps this constructor from creating
// delegates without end.
BrickletDataProcessor::BrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record,
                                             bool createDelegate)
    : _bricklet(record->getBricklet()), _record(record), _createDelegate(createDelegate), _session(session)
{
    if (!createDelegate) {
        _delegate = this;
        return;
    }
    _createDelegate = false;
    const int type = session->getType(_bricklet);
    switch (type) {
    case Kestrelle::Session::BTC_SPMSpectroscopy:
    case Kestrelle::Session::BTC_AtomManipulation:
    case Kestrelle::Session::BTC_1DCurve:
    case Kestrelle::Session::BTC_ForceCurve:
    case Kestrelle::Session::BTC_PhaseAmplitudeCurve:
    case Kestrelle::Session::BTC_SignalOverTime:
    case Kestrelle::Session::BTC_InterferometerCurve:
        _delegate = new CurveBrickletDataProcessor(session, record);
        break;
    case Kestrelle::Session::BTC_2DSPM:
    case Kestrelle::Session::BTC_PathSpectroscopy: _delegate = new ImageBrickletDataProcessor(session, record); break;
    case Kestrelle::Session::BTC_VolumeCITS: _delegate = new VolumeCITSBrickletDataProcessor(session, record); break;
    // The delegate stays null for other types; processBrickletData then logs an error and returns
    // the record unprocessed.
    default:
        BASE_ERRLOG(getPackageName(), Base::Error, L"BrickletDataProcessor: Cannot create an object of type " << type);
        break;
    }
}

BrickletDataProcessor::~BrickletDataProcessor()
{
    // Only a separately created processor is owned; deleting a delegate that is this object would
    // destroy it twice.
    if (_delegate != nullptr && _delegate != this) {
        delete _delegate;
    }
}

ProcessedBrickletData* BrickletDataProcessor::processBrickletData(const std::vector<double>& data)
{
    try {
        if (_bricklet != nullptr && _delegate != nullptr) {
            _delegate->processData(data);
        } else {
            BASE_TRACE(getPackageName(), Base::Error, failedWithoutDescription);
        }
    } catch (...) {
        // The name is fetched in its own try block because the session call can throw too, and the
        // log entry should still be written.
        std::wstring file;
        try {
            file = _session->getResultDataFileSpec(_bricklet);
        } catch (...) {
            // The message goes out without the file name.
        }
        try {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"Failed to process object data for >" << Base::String(file) << L"<");
        } catch (...) {
            // Nothing leaves this call.
        }
    }
    return _record;
}

void BrickletDataProcessor::processData(const std::vector<double>&)
{
}

void BrickletDataProcessor::createImageData(int32_t width, int32_t height, const std::vector<int32_t>& values,
                                            std::vector<uint8_t>& image, bool incomplete)
{
    // Rounds the width up to a multiple of 4: width 5 gives (1 + 1) * 4 = 8, width 8 stays 8.
    const int64_t stride = (static_cast<int64_t>(width) / 4 + (width % 4 != 0 ? 1 : 0)) * 4;
    if (values.empty()) {
        return;
    }
    int32_t minimum = std::numeric_limits<int32_t>::max();
    int32_t maximum = std::numeric_limits<int32_t>::min();
    // Selections instead of branches, so that the loop runs over several values at once.
    for (int32_t value : values) {
        // As the smallest int32, the marker would win every minimum, so it is swapped for the
        // largest value. The maximum needs no such swap, since the marker can never raise it.
        minimum = std::min(minimum, value == noDataMarker ? std::numeric_limits<int32_t>::max() : value);
        maximum = std::max(maximum, value);
    }
    if (Main::isAdjustByPercentile()) {
        Main::computePercentileRange(minimum, maximum, values, incomplete, noDataMarker);
    } else {
        Main::shrinkRangeByPercent(minimum, maximum, 5);
    }
    ColorMapConversion conversion(256);
    conversion.setRange(minimum, maximum);

    const int64_t rows = std::max<int64_t>(height, 0);
    const int64_t columns = std::max<int64_t>(width, 0);
    // resize writes 255 only into bytes it adds, so an image that already has content keeps it,
    // padding included, except where cells are written below.
    image.resize(static_cast<size_t>(std::max<int64_t>(stride, 0) * rows), 255);
    // Values are read in order; fewer values than cells leave the rest of the image as it is.
    size_t next = 0;
    for (int64_t row = 0; row < rows && next < values.size(); ++row) {
        uint8_t* line = image.data() + row * stride;
        // The last row may be short: with 4 columns and 6 values, the first row takes 4 and the
        // second takes 2.
        const int64_t taken = std::min<int64_t>(columns, static_cast<int64_t>(values.size() - next));
        const int32_t* source = values.data() + next;
        for (int64_t column = 0; column < taken; ++column) {
            const int32_t value = source[column];
            const uint8_t index = conversion.toColorIndex(value);
            // Index 0 is reserved for the marker, so an ordinary value that maps to 0 is raised to
            // 1.
            line[column] = value == noDataMarker ? uint8_t{0} : std::max(index, uint8_t{1});
        }
        next += static_cast<size_t>(taken);
    }
}

std::vector<Kestrelle::Session::AxisDescriptor>
BrickletDataProcessor::readAxisChain(size_t expected, const char* sourceName, std::vector<std::wstring>* names)
{
    std::vector<Kestrelle::Session::AxisDescriptor> chain;
    std::wstring name = _session->getTriggerAxisName(_bricklet);
    // The chain of a recorded bricklet ends at its channel's root axis, which holds no data.
    const std::wstring root = _session->getRootAxisName(_bricklet);
    // An empty root name must not count as a match by itself; in that case only an empty axis name
    // ends the chain.
    auto isEnd = [&root](const std::wstring& axis) { return axis.empty() || (!root.empty() && axis == root); };
    while (!isEnd(name) && chain.size() < longestAxisChain) {
        chain.push_back(_session->getAxisDescriptor(_bricklet, name));
        if (names != nullptr) {
            names->push_back(name);
        }
        name = chain.back().triggerAxisName;
    }
    // Both tests are needed. A looping chain stops at 4 axes with a name that is not an end, so it
    // is refused even when the count happens to fit.
    if (chain.size() != expected || !isEnd(name)) {
        Base::String text(L"Invalid dimension.");
        text += Base::String(L" - line ") + Base::String(std::to_wstring(__LINE__)) + Base::String(L" in ") +
            Base::String(sourceName, true);
        BASE_ERRLOG(getPackageName(), Base::Error, text);
        throw Base::Exception(text);
    }
    return chain;
}

// Call this before allocating the result. With a capacity of 100 and 120 values at hand, 120 cells
// pass and 121 throw; a negative count throws as well.
void BrickletDataProcessor::checkSize(int64_t cells, size_t valueCount) const
{
    const int64_t capacity = _session->getBrickletDataItemCapacity(_bricklet);
    const int64_t limit = std::max<int64_t>(capacity, static_cast<int64_t>(valueCount));
    if (cells < 0 || cells > limit) {
        throw Base::Exception(Base::String(L"The size of the bricklet's data exceeds its capacity."));
    }
}

// The raw data hold the up scan before the down scan, and within a scan the forward and backward
// lines alternate when both are present. The method finds the direction's first raw index, then
// walks line by line, stepping over the lines of the other horizontal direction. Unknown direction
// codes leave the image and the set untouched.
void BrickletDataProcessor::extractDirectionImage(DirectionImageSet& set, std::vector<int32_t>& image,
                                                  int32_t direction, int32_t step)
{
    using Processing::multiplySaturated;
    if (direction != DirectionFwdUp && direction != DirectionBwdUp && direction != DirectionFwdDown &&
        direction != DirectionBwdDown) {
        return;
    }
    const int64_t p = std::max<int32_t>(set.getPointsPerLine(), 0);
    const int64_t n = std::max<int32_t>(set.getLineCount(), 0);
    const int64_t count = std::max<int32_t>(set.getValueCount(), 0);
    const int64_t advance = std::max<int32_t>(step, 1);
    const int64_t line = multiplySaturated(advance, p);
    const int64_t scan = multiplySaturated(line, n);
    int64_t r = 0;
    // With p = 3, n = 2 and step 1, line is 3 and scan is 6. BwdUp then starts at 3, FwdDown at 12
    // if BwdUp is held and at 6 if not, and BwdDown at 15 if FwdDown is held and at 9 if not.
    switch (direction) {
    case DirectionBwdUp: r = line; break;
    case DirectionFwdDown: r = set.hasBwdUp() ? multiplySaturated(scan, 2) : scan; break;
    case DirectionBwdDown:
        r = set.hasFwdDown() ? multiplySaturated(scan, 2) : scan;
        r = r > std::numeric_limits<int64_t>::max() - line ? std::numeric_limits<int64_t>::max() : r + line;
        break;
    default: break;
    }
    // A direction that starts beyond the data gets neither image nor region. FwdUp goes on even
    // without values and yields an image of markers with an empty region.
    if (direction != DirectionFwdUp && r >= count) {
        return;
    }
    // Only added cells receive the marker, so the image should come in empty for unfilled cells to
    // be recognisable.
    image.resize(static_cast<size_t>(p * n), noDataMarker);
    const bool up = (direction & DirectionUp) != 0;
    const bool forward = (direction & DirectionForward) != 0;
    // Skip the other horizontal direction's line after each row when the set holds it.
    const bool skipLines = direction == DirectionBwdUp || direction == DirectionBwdDown ||
        (direction == DirectionFwdUp && set.hasBwdUp()) || (direction == DirectionFwdDown && set.hasBwdDown());
    const int32_t* raw = set.getRaw();
    int64_t copied = 0;
    bool done = p == 0;
    for (int64_t i = 0; i < n && !done; ++i) {
        // An up scan's first line belongs in the bottom row, and backward lines are mirrored
        // below, so all four images share one orientation.
        const int64_t row = up ? n - 1 - i : i;
        for (int64_t j = 0; j < p; ++j) {
            if (r >= count) {
                done = true;
                break;
            }
            const int64_t column = forward ? j : p - 1 - j;
            const int32_t value = raw[r];
            // Data equal to the marker must stay apart from the cells that received nothing.
            image[static_cast<size_t>(row * p + column)] = value == noDataMarker ? noDataMarker + 1 : value;
            ++copied;
            r += advance;
        }
        if (skipLines && !done) {
            // r already stands at the other direction's line, so one more line length skips it:
            // with p = 3, FwdUp reads 0 to 2, then 6 to 8. Saturating keeps r above count, which
            // ends the loop.
            r = r > std::numeric_limits<int64_t>::max() - line ? std::numeric_limits<int64_t>::max() : r + line;
        }
    }
    DirectionRegion region;
    if (p > 0) {
        // A partly filled line is left out. With p = 4, n = 3 and 10 cells copied, 2 lines are
        // complete: count is 8, and start is (3 - 2) * 4 = 4 for an up scan, whose missing lines
        // are at the top, or 0 for a down scan.
        const int64_t lines = copied / p;
        region.start = static_cast<int32_t>(up ? (n - lines) * p : 0);
        region.count = static_cast<int32_t>(copied - copied % p);
    }
    set.addRegion(direction, region);
}

// The range is widened, not reset, so the caller sets its start values and can pass the same pair
// for several curves. Empty input clears the points and leaves the range alone.
void BrickletDataProcessor::makeCurvePoints(const std::vector<int32_t>& values, QVector<QPointF>& points,
                                            int32_t& minimum, int32_t& maximum)
{
    points.resize(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t y = Processing::negate(values[i]);
        points[static_cast<int>(i)] = QPointF(static_cast<double>(i), y);
        minimum = std::min(minimum, y);
        maximum = std::max(maximum, y);
    }
}

double BrickletDataProcessor::applyTransferFunction(double value)
{
    std::wstring name;
    std::map<std::wstring, double> parameters;
    _session->getTransferFunctionDetails(_bricklet, name, parameters);
    // A parameter the session does not supply counts as 0.
    const auto parameter = [&](const wchar_t* key) {
        const auto found = parameters.find(key);
        return found == parameters.end() ? 0.0 : found->second;
    };
    // Floating-point traps stay masked: a division by 0 gives an infinity or NaN, compared as such.
    if (name == L"TFF_MultiLinear1D") {
        // With Raw_1 = 10, PreOffset = 2, Offset = 5, NeutralFactor = 2 and PreFactor = 4, a value
        // of 9 gives 8 * 4 / 8 = 4.
        return (parameter(L"Raw_1") - parameter(L"PreOffset")) * (value - parameter(L"Offset")) /
            (parameter(L"NeutralFactor") * parameter(L"PreFactor"));
    }
    if (name == L"TFF_Linear1D") {
        return (value - parameter(L"Offset")) / parameter(L"Factor");
    }
    // Any other transfer function leaves the raw value unscaled.
    return value;
}

}  // namespace PlugIn
