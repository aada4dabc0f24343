/*
 * Runs a bricklet through its processing: processBrickletData loads the raw values, passes them to
 * the overridable processData and turns exceptions into log entries. The other methods are steps
 * for such an override: conversion to physical values, range and color helpers that forward to
 * free functions, and readers that unpack images and curves from a DirectionImageSet. Descriptor
 * and processed data are set together, whereas the bricklet holding the data reference is
 * remembered separately, because the descriptor can be exchanged between runs. fillDirectionImage
 * reports short data both in the set's maps and as flags on the processed data.
 */
#include "Main/Processing/BrickletDataProcessor.h"

#include "Main/Imaging/ColorMaps/ImageRange.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Main {

namespace {

const Base::String package(L"Main");

// The transfer-function parameter of that name, or false when the channel lacks it.
bool findParameter(const Store::ChunkCCS::ChannelDescription& channel, const wchar_t* name, double& value)
{
    // A missing parameter leaves `value` as it was, so callers have to test the result before they
    // calculate with it.
    const auto found = channel.m_transferFunctionParameters.find(Base::String(name));
    if (found == channel.m_transferFunctionParameters.end()) {
        return false;
    }
    value = found->second;
    return true;
}

// Logs why a conversion was given up and hands the raw value back, so that toPhysicalValue can
// return the call directly. Each call writes its own warning.
double unconverted(double raw, const Store::ChunkCCS::ChannelDescription& channel, const wchar_t* reason)
{
    BASE_TRACE(package, Base::Warning,
               L"BrickletDataProcessor: " << reason << L" in the transfer function >" << channel.m_transferFunctionName
                                          << L"< of channel >" << channel.m_name << L"<; the raw value is used");
    return raw;
}

}  // namespace

// Cuts at the last separator of either kind, since __FILE__ may hold slashes or backslashes:
// "a/b\c.cpp" gives "c.cpp", and a name without a separator is returned whole. The path must not
// be null.
Base::String sourceFileName(const char* path)
{
    const std::string text(path);
    const size_t slash = text.find_last_of("/\\");
    return Base::String(slash == std::string::npos ? text : text.substr(slash + 1), false);
}

// Null data is accepted here; the descriptor is then null too, and a later run logs that as a
// failure.
BrickletDataProcessor::BrickletDataProcessor(ProcessedBrickletData* data)
    : brickletDescriptor(data ? data->getBrickletDescriptor() : nullptr), processedData(data)
{
}

BrickletDataProcessor::~BrickletDataProcessor()
{
    // The reference is given back on the remembered bricklet, not on the current descriptor, which
    // may have been exchanged since. That bricklet must therefore still exist when the processor
    // is destroyed.
    if (m_referencedBricklet != nullptr) {
        m_referencedBricklet->freeData(nullptr);
    }
}

// Exchanges data and descriptor as a pair. The reference of the last run is left alone: the next
// run or the destructor releases it on its own bricklet.
void BrickletDataProcessor::setProcessedBrickletData(ProcessedBrickletData* data)
{
    processedData = data;
    brickletDescriptor = data ? data->getBrickletDescriptor() : nullptr;
}

// Does nothing by default, so a run without an override loads the values and returns the processed
// data unchanged.
void BrickletDataProcessor::processData(const int32_t*, int)
{
}

Base::String BrickletDataProcessor::getFileName() const
{
    // The catch handlers of processBrickletData call this too, so it has to work without a
    // descriptor or a chunk bricklet.
    if (brickletDescriptor == nullptr || brickletDescriptor->getChunkBricklet() == nullptr) {
        return Base::String(L"<unknown>");
    }
    return brickletDescriptor->getFileName();
}

// The text is joined to "for >" without a separator, so callers end it with a space.
Base::String BrickletDataProcessor::locate(const Base::String& text, int line, const char* sourceFile) const
{
    return text + L"for >" + getFileName() + L"<" + L" - line " + Base::String(std::to_wstring(line)) + L" in " +
        sourceFileName(sourceFile);
}

void BrickletDataProcessor::fail(const Base::String& text, int line, const char* sourceFile) const
{
    const Base::String message = locate(text, line, sourceFile);
    BASE_ERRLOG(package, Base::Error, message);
    throw Base::Exception(message);
}

int64_t BrickletDataProcessor::getDataLimit(int count) const
{
    // Without a chunk bricklet the maximum counts as unstated (-1), and the caller's count
    // applies, with a negative count raised to 0.
    const int32_t maximum =
        brickletDescriptor && brickletDescriptor->getChunkBricklet() ? brickletDescriptor->getMaxDataItemCount() : -1;
    return maximum > 0 ? maximum : std::max(count, 0);
}

ProcessedBrickletData* BrickletDataProcessor::processBrickletData()
{
    try {
        if (brickletDescriptor == nullptr) {
            // This throws into the handler below, so the failure is logged twice: with its source
            // line by fail, and as a failed run by the handler.
            fail(L"BrickletDataProcessor: No bricklet description available ", __LINE__, __FILE__);
        }
        Store::BrickletDescriptor* bricklet = brickletDescriptor;
        int count = 0;
        const int32_t* values = bricklet->loadData(count, true, nullptr);
        // One reference per processor: the one of the previous run goes, on its own bricklet, once
        // this run holds its own (so that data read again for the same bricklet stay loaded).
        if (m_referencedBricklet != nullptr) {
            m_referencedBricklet->freeData(nullptr);
            m_referencedBricklet = nullptr;
        }
        if (bricklet->getChunkBricklet() != nullptr) {
            // Remembered before the values are checked, so that the reference is also released
            // later when the load gave no values or processData throws.
            m_referencedBricklet = bricklet;
        }
        if (count > 0 && values != nullptr) {
            // Runs inside the try block, so an override may throw; what it had already stored in
            // the processed data is still returned.
            processData(values, count);
            return processedData;
        }
        BASE_TRACE(package, Base::Error,
                   Base::String(L"ProcessedBrickletData: Error reading bricklet data") + L" - line " +
                       Base::String(std::to_wstring(__LINE__)) + L" in " + sourceFileName(__FILE__));
        const Base::String message = Base::String(L"Failed to reload object data >") + bricklet->getDisplayString() +
            L"< from >" + (bricklet->getChunkBricklet() ? bricklet->getFileSpec() : Base::String(L"<unknown>")) + L"<";
        BASE_ERRLOG(package, Base::Error, message);
        throw Base::Exception(message);
    } catch (const Base::Exception& exception) {
        BASE_ERRLOG(package, Base::Error,
                    L"BrickletDataProcessor: Exception while processing bricklet data for >"
                        << getFileName() << L"<" << L" - " << exception.getMessage());
    } catch (const std::exception& exception) {
        BASE_ERRLOG(package, Base::Error,
                    L"BrickletDataProcessor: Exception while processing bricklet data for >"
                        << getFileName() << L"<" << L" - " << Base::String(exception.what(), false));
    } catch (...) {
        BASE_ERRLOG(package, Base::Error,
                    L"BrickletDataProcessor: Exception while processing bricklet data for >" << getFileName() << L"<");
    }
    return processedData;
}

double BrickletDataProcessor::toPhysicalValue(double raw, const Store::ChunkCCS::ChannelDescription& channel)
{
    const Base::String& name = channel.m_transferFunctionName;
    if (name == L"TFF_MultiLinear1D") {
        double raw1 = 0, preOffset = 0, offset = 0, neutralFactor = 0, preFactor = 0;
        if (!findParameter(channel, L"Raw_1", raw1) || !findParameter(channel, L"PreOffset", preOffset) ||
            !findParameter(channel, L"Offset", offset) || !findParameter(channel, L"NeutralFactor", neutralFactor) ||
            !findParameter(channel, L"PreFactor", preFactor)) {
            return unconverted(raw, channel, L"A parameter is missing");
        }
        const double divisor = neutralFactor * preFactor;
        // An infinite or NaN product is turned away as well, since it would give a useless
        // quotient.
        if (divisor == 0.0 || !std::isfinite(divisor)) {
            return unconverted(raw, channel, L"The divisor is 0");
        }
        // With Raw_1 12, PreOffset 2, Offset 5, NeutralFactor 2 and PreFactor 5, a raw value of 25
        // gives (12 - 2) * (25 - 5) / 10 = 20.
        return (raw1 - preOffset) * (raw - offset) / divisor;
    }
    if (name == L"TFF_Linear1D") {
        double offset = 0, factor = 0;
        if (!findParameter(channel, L"Offset", offset) || !findParameter(channel, L"Factor", factor)) {
            return unconverted(raw, channel, L"A parameter is missing");
        }
        if (factor == 0.0 || !std::isfinite(factor)) {
            return unconverted(raw, channel, L"The divisor is 0");
        }
        // With Offset 10 and Factor 4, a raw value of 50 gives 10; the factor divides, it does not
        // multiply.
        return (raw - offset) / factor;
    }
    return raw;
}

void BrickletDataProcessor::shrinkRangeByPercent(int32_t& low, int32_t& high, double percent)
{
    // The Main:: qualifier is needed: the bare name would find this member first and call it
    // without end. The same holds for the next two methods.
    Main::shrinkRangeByPercent(low, high, percent);
}

void BrickletDataProcessor::computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values,
                                                   bool markMissing, int32_t marker)
{
    Main::computePercentileRange(low, high, values, markMissing, marker);
}

void BrickletDataProcessor::convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                                                  std::vector<unsigned char>& image, bool markMissing)
{
    Main::convertToColorIndices(width, height, values, image, markMissing);
}

// Walks the values line by line with `index`, while `row` and `column` say where each value lands.
// `start` is the direction's first value and `skip` jumps over the interleaved line of the
// opposite direction. With all four directions, width 4, height 3 and step 1, the forward-up lines
// start at 0, 8 and 16, the backward-up lines at 4, 12 and 20, the forward-down image at 24 and
// the backward-down image at 28.
void BrickletDataProcessor::fillDirectionImage(DirectionImageSet& set, std::vector<int32_t>& out, int direction,
                                               int step)
{
    const int64_t width = set.getWidth();
    const int64_t height = set.getHeight();
    const int64_t s = step;
    const int32_t flags = set.getDirections();
    const int64_t lineLength = width * s;
    int64_t start = 0;
    bool backward = false;
    bool downward = false;
    int64_t skip = 0;
    // The index into the set's incompleteLines: 0 forward up, 1 forward down, 2 backward up, 3
    // backward down. This is not the order of the cases below.
    int mapIndex = 0;
    switch (direction) {
    case DirectionImageSet::FwdUp:
        skip = DirectionImageSet::hasBwdUp(flags) ? lineLength : 0;
        mapIndex = 0;
        break;
    case DirectionImageSet::BwdUp:
        start = DirectionImageSet::hasFwdUp(flags) ? lineLength : 0;
        skip = DirectionImageSet::hasFwdUp(flags) ? lineLength : 0;
        backward = true;
        mapIndex = 2;
        break;
    case DirectionImageSet::FwdDown:
    case DirectionImageSet::BwdDown:
        start = DirectionImageSet::hasFwdUp(flags) ? width * height * s : 0;
        if (DirectionImageSet::hasBwdUp(flags)) {
            start *= 2;
        }
        downward = true;
        if (direction == DirectionImageSet::FwdDown) {
            skip = DirectionImageSet::hasBwdDown(flags) ? lineLength : 0;
            mapIndex = 1;
        } else {
            start += DirectionImageSet::hasFwdDown(flags) ? lineLength : 0;
            skip = lineLength;
            backward = true;
            mapIndex = 3;
        }
        break;
    default: return;
    }
    // Returns before anything is written or recorded, so an output that is too small stays
    // untouched. The row pointers below rely on this size check.
    if (width <= 0 || height <= 0 || s <= 0 || static_cast<int64_t>(out.size()) < width * height) {
        return;
    }
    QMap<int, int>& incomplete = set.incompleteLines[mapIndex];
    // Rows come in order, each numbered above (downward) or below (upward) every row recorded before,
    // so each goes in at an end of the map without a search: a file that declares far more rows than
    // it holds values records one line per missing row. (The map ignores a hint that does not fit.)
    const int64_t valueCount = set.getValueCount();
    const int32_t* values = set.getValues();
    int64_t index = start;
    bool anyRead = false;
    int32_t smallest = std::numeric_limits<int32_t>::max();
    bool stopped = false;
    for (int64_t r = 0; r < height; ++r) {
        // Upward images are filled from the bottom: the first line of values goes to row height -
        // 1, and the last to row 0.
        const int64_t row = downward ? r : height - 1 - r;
        int32_t* line = out.data() + row * width;
        // Tests the last value really read, not the end of the stride: with width 4, step 2 and
        // index 10 that is value 16, so 17 values are enough although the next line would start at
        // 18 or later.
        if (index >= 0 && index + (width - 1) * s < valueCount) {
            // The whole line has values: read without a test per point, forward lines of adjacent
            // values as a plain copy.
            const int32_t* source = values + index;
            if (backward) {
                for (int64_t c = 0; c < width; ++c) {
                    line[width - 1 - c] = source[c * s];
                }
            } else if (s == 1) {
                std::copy(source, source + width, line);
            } else {
                for (int64_t c = 0; c < width; ++c) {
                    line[c] = source[c * s];
                }
            }
            int32_t lineSmallest = smallest;
            for (int64_t c = 0; c < width; ++c) {
                lineSmallest = std::min(lineSmallest, line[c]);
            }
            smallest = lineSmallest;
            anyRead = true;
            index += width * s + skip;
            continue;
        }
        for (int64_t c = 0; c < width; ++c) {
            const int64_t column = backward ? width - 1 - c : c;
            if (index >= valueCount) {
                // Records the first column left without a value, in reading order. From here on
                // `index` stays at or past the end, so each later row is recorded at its first
                // column read and ends up fully marked.
                incomplete.insert(downward ? incomplete.constEnd() : incomplete.constBegin(), static_cast<int>(row),
                                  static_cast<int>(column));
                stopped = true;
                break;
            }
            const int32_t value = values[index];
            line[column] = value;
            smallest = std::min(smallest, value);
            anyRead = true;
            index += s;
        }
        index += skip;
    }
    if (stopped && processedData != nullptr) {
        switch (direction) {
        case DirectionImageSet::FwdUp: processedData->setFwdUpIncomplete(true); break;
        case DirectionImageSet::BwdUp: processedData->setBwdUpIncomplete(true); break;
        case DirectionImageSet::FwdDown: processedData->setFwdDownIncomplete(true); break;
        default: processedData->setBwdDownIncomplete(true); break;
        }
    }
    if (!anyRead) {
        // With nothing read, `smallest` still holds its starting maximum; 0 makes the marker -1.
        smallest = 0;
    }
    // The marker has to lie below every value read, and nothing fits below the 32-bit minimum.
    // Pixels with that value are raised by one first, which leaves the minimum itself free as the
    // marker.
    if (smallest == std::numeric_limits<int32_t>::min()) {
        std::replace(out.begin(), out.begin() + width * height, smallest, smallest + 1);
        smallest += 1;
    }
    const int32_t marker = smallest - 1;
    for (auto entry = incomplete.constBegin(); entry != incomplete.constEnd(); ++entry) {
        const int64_t row = entry.key();
        // The map is not cleared in this method, so it can hold rows that do not belong to an
        // image of this height; they are passed over.
        if (row < 0 || row >= height) {
            continue;
        }
        int32_t* line = out.data() + row * width;
        // The recorded column is the start of the gap in reading order. In a row of width 4 that
        // got two values, a forward line recorded column 2 and columns 2 to 3 are marked; a
        // backward line recorded column 1 and columns 0 to 1 are marked.
        if (backward) {
            std::fill(line, line + std::min<int64_t>(entry.value(), width - 1) + 1, marker);
        } else {
            std::fill(line + std::max<int64_t>(entry.value(), 0), line + width, marker);
        }
    }
}

void BrickletDataProcessor::fillForwardUpImage(DirectionImageSet& set, int32_t width, int32_t height,
                                               std::vector<int32_t>& out)
{
    out.clear();
    // The getters return references, so these lines overwrite the set's own header. They must come
    // before the fill, which reads directions and size back from the set.
    set.getDirections() = DirectionImageSet::Forward | DirectionImageSet::Up;
    set.getWidth() = width;
    set.getHeight() = height;
    // Sizes below 0 count as 0, which keeps the conversion to size_t from producing a huge
    // allocation. The fill then returns early and the output stays empty.
    out.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
    fillDirectionImage(set, out, DirectionImageSet::FwdUp, 1);
}

// Finds the first value of the direction, moves on by one sweep if needed, and copies `count`
// adjacent values. `step` matters just for the start position; the values themselves are read one
// after another.
void BrickletDataProcessor::readPointCurve(DirectionImageSet& set, int direction, int sweep, int count, int step,
                                           std::vector<int32_t>& out, bool reversed)
{
    const int64_t width = set.getWidth();
    const int64_t height = set.getHeight();
    const int64_t s = step;
    const int32_t flags = set.getDirections();
    int64_t start = 0;
    switch (direction) {
    case DirectionImageSet::BwdUp: start = DirectionImageSet::hasFwdUp(flags) ? width * s : 0; break;
    case DirectionImageSet::FwdDown: start = width * height * (DirectionImageSet::hasBwdUp(flags) ? 2 : 1) * s; break;
    case DirectionImageSet::BwdDown:
        if (DirectionImageSet::hasFwdUp(flags)) {
            start = 2 * width * height * s;
        } else if (DirectionImageSet::hasBwdUp(flags)) {
            start = width * height * s;
        }
        start += width * s;
        break;
    default: break;
    }
    if (sweep == 2) {
        // The second sweep is stored directly behind the `count` values of the first.
        start += count;
    }
    const int64_t valueCount = set.getValueCount();
    // Nothing to read leaves the output as the caller passed it, neither cleared nor resized. Past
    // this point at least one value is read, so `smallest` is a real value when the padding uses
    // it.
    if (start >= valueCount || count <= 0 || start < 0) {
        return;
    }
    out.assign(static_cast<size_t>(count), 0);
    // Decides which end of the output is filled first. Stored values 10, 11, 12 become 12, 11, 10
    // for sweep 1 and stay 10, 11, 12 for sweep 2; `reversed` swaps the two.
    const bool upward = (sweep == 1 && reversed) || (sweep == 2 && !reversed);
    int64_t index = start;
    int64_t filled = 0;
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (; filled < count && index < valueCount; ++filled, ++index) {
        const int32_t value = set.getValues()[index];
        out[static_cast<size_t>(upward ? filled : count - 1 - filled)] = value;
        smallest = std::min(smallest, value);
    }
    // A curve cut short is padded with its smallest value: 7, 5 with a count of 4 becomes 7, 5, 5,
    // 5 when filled upward.
    for (; filled < count; ++filled) {
        out[static_cast<size_t>(upward ? filled : count - 1 - filled)] = smallest;
    }
}

void BrickletDataProcessor::toPointList(const std::vector<int32_t>& values, QVector<QPointF>& points, double& minimum,
                                        double& maximum)
{
    // Empty input leaves the points and the range unchanged; earlier points are not cleared.
    if (values.empty()) {
        return;
    }
    points.resize(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Converted before the sign changes, because negating the smallest 32-bit integer would
        // overflow. Values 3 and -2 become the points (0, -3) and (1, 2).
        const double y = -static_cast<double>(values[i]);
        points[static_cast<int>(i)] = QPointF(static_cast<double>(i), y);
        // The range is only widened, so the caller has to initialise both ends, and several curves
        // can share one range.
        minimum = std::min(minimum, y);
        maximum = std::max(maximum, y);
    }
}

}  // namespace Main
