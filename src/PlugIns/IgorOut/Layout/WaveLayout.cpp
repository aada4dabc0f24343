/*
 * Works out the geometry of a wave: its dimensions, points per dimension, start, step and range of
 * the axes, how many lines were recorded in each scan direction, and the units. A layout made from
 * a processor's result is measured in its constructor and points into that result, while a plain
 * bricklet is loaded and measured in prepare, by a rule chosen from its type. A rule that finds no
 * usable size reports failure, and prepare passes it on as false. After a successful prepare,
 * selectDirection picks one scan direction out of the line counts, and releaseContents gives the
 * load back.
 */
#include "PlugIns/IgorOut/Layout/WaveLayout.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "PlugIns/Utilities/ESpData/CountedValues.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace PlugIn {

namespace WaveLayoutRules {

constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();
// The wave header counts points and the binary header bytes in 32 bits; a wave of doubles with its
// 320-byte header must fit both.
constexpr int64_t bytesPerValue = 8;
constexpr int64_t waveHeaderSize = 320;

// The clocks of one direction: a mirrored axis counts both.
int32_t getDirectionClocks(const Kestrelle::Session::AxisDescriptor& axis)
{
    // A mirrored axis with 200 clocks has 100 points per direction; with an odd count the spare
    // clock is dropped.
    return axis.triangular ? axis.valueCount / 2 : axis.valueCount;
}

bool fitsInt32(int64_t value)
{
    return value >= 0 && value <= int32Max;
}

// Whether a wave of these many points per dimension fits the headers.
bool fitsWave(int64_t a, int64_t b = 1, int64_t c = 1)
{
    if (a < 0 || b < 0 || c < 0) {
        return false;
    }
    // The limit is (2147483647 - 320) / 8 = 268435415 points. Comparing by division keeps the
    // products from overflowing 64 bits: 16000 x 16000 passes because 16000 is not above 268435415
    // / 16000 = 16777, while 20000 x 20000 fails against 13421. A dimension of 0 makes the product
    // 0, which fits.
    const int64_t limit = (int32Max - waveHeaderSize) / bytesPerValue;
    if ((b != 0 && a > limit / b)) {
        return false;
    }
    const int64_t ab = a * b;
    return c == 0 || ab <= limit / c;
}

// Splits the lines of one X direction at the lines of a frame: the rest belongs to the downward frame.
void splitLines(int32_t lines, int32_t frameLines, int32_t& upLines, int32_t& downLines)
{
    // 300 recorded lines in a frame of 256 give 256 upward and 44 downward lines; up to 256 they
    // are all upward.
    upLines = std::min(lines, frameLines);
    downLines = lines - upLines;
}

// Indexed by the code of a ScanDirection, with slot 0 left for no direction. The table of recorded
// lines in selectDirection follows the same order, so the two must change together.
const wchar_t* const directionTexts[] = {L"", L"forward up", L"backward up", L"forward down", L"backward down"};

const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "%d-%b-%Y %H:%M:%S" in the C locale, whatever the process locale; at most 29 characters.
Base::String formatCreationTime(const tm& time)
{
    const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? monthNames[time.tm_mon] : "???";
    char text[64];
    // tm_year counts from 1900, and widening it first keeps the addition from overflowing an int.
    // An ordinary date such as "05-Mar-2021 14:07:09" has 20 characters, so the cut below affects
    // only extreme values.
    std::snprintf(text, sizeof text, "%02d-%s-%lld %02d:%02d:%02d", time.tm_mday, month,
                  static_cast<long long>(time.tm_year) + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    std::string result(text);
    result.resize(std::min<size_t>(result.size(), 29));
    return Base::String(result, false);
}

}  // namespace WaveLayoutRules

using namespace WaveLayoutRules;

const wchar_t* const WaveLayout::symmetricAboutZeroKey = L"Main.PlugIns.IgorOut.SymmetricAboutZero";
const wchar_t* const WaveLayout::deLogKey = L"Debug.PlugIns.IgorOut.dBVdeLog";

ScanDirection::ScanDirection(bool isForward, bool isUp) : forward(isForward), up(isUp)
{
    code = isUp ? (isForward ? ForwardUp : BackwardUp) : (isForward ? ForwardDown : BackwardDown);
    text = directionTexts[code];
}

WaveLayout::WaveLayout(Kestrelle::Session* layoutSession, void* layoutBricklet)
    : bricklet(layoutBricklet), session(layoutSession)
{
    // The other constructors delegate to this one and then apply their rule, which already needs
    // the deLogEnabled setting read here.
    readConfiguration();
}

WaveLayout::WaveLayout(Kestrelle::Session* layoutSession, void* firstBricklet, const SOTCurveProcessor& sot)
    : WaveLayout(layoutSession, firstBricklet)
{
    // The layout keeps the processor's address and later the address of its values, so the
    // processor must have finished its processing before the layout is made. Processing again may
    // reallocate the vector and leave processedData dangling.
    processor = &sot;
    isSotConcatenation = true;
    applyProcessedCurveRule(sot.getData(), sot.getData().size());
    kind = L"SOT";
}

WaveLayout::WaveLayout(Kestrelle::Session* layoutSession, void* firstBricklet, const SPSSpectraProcessor& sps)
    : WaveLayout(layoutSession, firstBricklet)
{
    processor = &sps;
    isSpsAverage = true;
    applyProcessedCurveRule(sps.getData(), sps.getData().size());
    kind = L"SPS";
}

WaveLayout::WaveLayout(Kestrelle::Session* layoutSession, void* firstBricklet,
                       const ESpSnapshotSpectraProcessor& snapshots)
    : WaveLayout(layoutSession, firstBricklet)
{
    processor = &snapshots;
    isSnapshotSpectrum = true;
    const ChannelCorrections& corrections = snapshots.getChannelCorrections();
    applySnapshotRule(snapshots.getScanParameters(), snapshots.getResult(), corrections._dispersionSlope,
                      corrections._dispersionLineConstant);
}

WaveLayout::WaveLayout(Kestrelle::Session* layoutSession, void* firstBricklet, const ESpSweepSpectraProcessor& sweeps)
    : WaveLayout(layoutSession, firstBricklet)
{
    processor = &sweeps;
    isRegionSpectrum = true;
    applyRegionRule(sweeps.getScanParameters(), sweeps.getResult());
}

void WaveLayout::readConfiguration()
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    symmetricAboutZero = configuration.getBoolValue(symmetricAboutZeroKey, true);
    deLogEnabled = configuration.getBoolValue(deLogKey, true);
}

void WaveLayout::applyChannelRule()
{
    channelName = session->getChannelGroupName(bricklet);
    channelUnit = session->getChannelUnit(bricklet);
    // Only the decision is taken here: the flag is set and the unit becomes "V", while no value is
    // converted. The unit is fetched from the session on each call, so applying the rule a second
    // time still sees "dB_V".
    deLogarithm = deLogEnabled && channelUnit == L"dB_V";
    if (deLogarithm) {
        channelUnit = L"V";
    }
}

WaveLayout::AxisDescriptor WaveLayout::getAxis(const std::wstring& name) const
{
    return session->getAxisDescriptor(bricklet, name);
}

void WaveLayout::applyProcessedCurveRule(const std::vector<double>& values, size_t count)
{
    // Keeps a caller's count from reaching beyond the stored values.
    count = std::min(count, values.size());
    processedData = values.data();
    applyChannelRule();
    dimensionCount = 1;
    xAxisName = session->getTriggerAxisName(bricklet);
    xAxis = getAxis(xAxisName);
    // The rule returns nothing, so an empty or oversized result is noted in dimensionsValid, which
    // prepare checks. The sizes below are then not set.
    if (count == 0 || !fitsWave(static_cast<int64_t>(count))) {
        dimensionsValid = false;
        return;
    }
    const int32_t n = static_cast<int32_t>(count);
    processedCount = n;
    valueCount = xPoints = pointsPerLine = n;
    // rawCount is one below valueCount here, the same relation the image and volume rules produce;
    // the snapshot rule sets both to the same number.
    rawCount = n - 1;
    lineCount = completeLines = 0;
    curveCount = 1;
    xStart = xAxis.physicalStart;
    // The range spans n whole steps, so the delta equals the increment again: 100 points at 0.5
    // give a range of 50 and a delta of 0.5.
    xRange = n * xAxis.physicalIncrement;
    xDelta = xRange / n;
    yStart = yRange = yDelta = 0.0;
}

void WaveLayout::applyRegionRule(const Base::ESpESCAScanParameters& parameters, const CountedValues& spectrum)
{
    scanParameters = parameters;
    // A count marks the valid values; the sweep processor sets none, its whole spectrum is valid.
    const size_t count = spectrum.count > 0 ? static_cast<size_t>(spectrum.count) : spectrum.values.size();
    applyProcessedCurveRule(spectrum.values, count);
    // The shared curve rule fills xAxis from the session, so the energies of the scan parameters
    // must be put in after it. The start, range and delta it derived are then computed anew from
    // them: start 280, step 0.1 and 201 points give a range of 20.1.
    xAxis.physicalStart = parameters._startEnergy;
    xAxis.physicalIncrement = parameters._stepEnergy;
    // A placeholder that applyUnitDefaults turns into "eV" during prepare.
    xAxis.physicalUnit = L"none";
    if (dimensionsValid) {
        xStart = xAxis.physicalStart;
        xRange = pointsPerLine * xAxis.physicalIncrement;
        xDelta = xRange / pointsPerLine;
    }
    kind = L"ESP";
}

void WaveLayout::applySnapshotRule(const Base::ESpESCAScanParameters& parameters, const CountedValues& values,
                                   double dispersionSlope, double dispersionLineConstant)
{
    scanParameters = parameters;
    // Limits the count to what is stored and to at least 0: a count of 120 with 100 stored values
    // becomes 100, and a negative one becomes 0.
    const int32_t v =
        std::max(0,
                 std::min(values.count,
                          static_cast<int32_t>(std::min<size_t>(values.values.size(), static_cast<size_t>(int32Max)))));
    processedData = values.values.data();
    processedCount = v;
    applyChannelRule();
    dimensionCount = 2;
    kind.clear();
    xAxisName = session->getTriggerAxisName(bricklet);
    xAxis = getAxis(xAxisName);
    // Each axis names the axis that triggers it, so the chain is followed from the bricklet's
    // trigger axis outwards. The volume rule does the same but starts with the spectroscopy axis.
    yAxisName = xAxis.triggerAxisName;
    yAxis = getAxis(yAxisName);
    spectroscopyAxisName = yAxis.triggerAxisName;
    spectroscopyAxis = getAxis(spectroscopyAxisName);
    rawCount = v;
    valueCount = v;
    const bool severalEnergies = yAxis.valueCount > 1;
    int64_t points = 0;
    if (severalEnergies) {
        // With several energies the spectrum length follows from the data: 5000 values over a
        // spectroscopy axis of 10 give 500 points and so 10 lines. With a single energy the length
        // is the channel count instead, and values that do not fill a last spectrum are left out
        // of the line count: 1300 values at 128 channels give 10 lines.
        points = spectroscopyAxis.valueCount > 0 ? v / spectroscopyAxis.valueCount : 0;
    } else {
        points = parameters._numChannels;
    }
    // One point per spectrum leaves no energy step (the step divides by points - 1).
    if (points < 2 || points > int32Max) {
        dimensionsValid = false;
        return;
    }
    pointsPerLine = static_cast<int32_t>(points);
    lineCount = yPoints = completeLines = forwardLines = forwardUpLines = v / pointsPerLine;
    curveCount = partialLinePoints = partialLineValues = 0;
    backwardLines = backwardUpLines = backwardDownLines = forwardDownLines = 0;
    if (!fitsWave(pointsPerLine, lineCount)) {
        dimensionsValid = false;
        return;
    }
    double first = 0.0;
    double last = 0.0;
    if (severalEnergies) {
        first = parameters._startEnergy;
        last = parameters._endEnergy;
    } else {
        const double scale =
            parameters._caeCrrMode == 0 ? parameters._caeCrrValue : parameters._centreEnergy / parameters._caeCrrValue;
        // Channel k, counted from 1, lies at (k * slope + constant) * scale + centre energy; these
        // two lines take k = 1 and k = pointsPerLine. With slope 0.01, constant -0.5, scale 20,
        // centre 285 and 100 channels, the ends are 275.2 and 295.
        first = (dispersionLineConstant + dispersionSlope) * scale + parameters._centreEnergy;
        last = (pointsPerLine * dispersionSlope + dispersionLineConstant) * scale + parameters._centreEnergy;
    }
    // Both ends are points, so there is one step fewer than points: 19.8 / 99 = 0.2 in the example
    // above. The range therefore runs from the first to the last point, without the extra step the
    // region rule includes.
    xDelta = (last - first) / (pointsPerLine - 1);
    xRange = (pointsPerLine - 1) * xDelta;
    xStart = first;
    // The second dimension just numbers the spectra 0, 1, 2 and so on, hence the unit default
    // "Index".
    yDelta = 1.0;
    yRange = (yPoints - 1) * 1.0;
    yStart = 0.0;
}

bool WaveLayout::prepare()
{
    readConfiguration();
    // Processed results were measured in the constructor, so only their remaining preparation runs
    // here; when the dimensions are invalid the && skips it and the units stay untouched. A plain
    // bricklet takes the last branch, the one that loads contents.
    if (isRegionSpectrum || isSnapshotSpectrum) {
        return dimensionsValid && applyUnitDefaults();
    }
    if (isSpsAverage) {
        return dimensionsValid && prepareSps();
    }
    if (isSotConcatenation) {
        return dimensionsValid && prepareSot();
    }
    return prepareBricklet();
}

bool WaveLayout::prepareBricklet()
{
    // A layout prepared again holds one load, not two.
    releaseContents();
    applyChannelRule();
    const int* data = nullptr;
    int count = 0;
    session->loadBrickletContents(bricklet, &data, &count);
    // Noted right after the load, before any rule can fail. A bricklet of an unsupported type or
    // with unusable axes thus still has its load given back by releaseContents.
    contentsLoaded = true;
    rawData = data;
    rawCount = std::max(count, 0);
    typeCode = session->getType(bricklet);
    bool prepared = false;
    switch (typeCode) {
    case Kestrelle::Session::BTC_SPMSpectroscopy:
        kind = L"SPS";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_AtomManipulation:
        kind = L"ATMA";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_1DCurve:
        kind = L"arbitrary curve";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_ForceCurve:
        kind = L"Force Curve";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_PhaseAmplitudeCurve:
        kind.clear();
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_SignalOverTime:
        kind = L"SOT";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_InterferometerCurve:
        kind = L"Interferometer Curve";
        prepared = applyCurveRule();
        break;
    case Kestrelle::Session::BTC_2DSPM:
        kind.clear();
        prepared = applyImageRule();
        break;
    case Kestrelle::Session::BTC_VolumeCITS:
        kind = L"VolumeCITS";
        prepared = applyVolumeRule();
        break;
    default: return false;
    }
    dimensionsValid = prepared;
    return prepared;
}

bool WaveLayout::applyCurveRule()
{
    dimensionCount = 1;
    xAxisName = session->getTriggerAxisName(bricklet);
    xAxis = getAxis(xAxisName);
    // Clears grid values that belong to volumes, so that nothing of them shows in a curve.
    subGridX = subGridY = 1;
    gridPointsForward = gridPointsBackward = gridLinesUp = gridLinesDown = 0;
    const int32_t clocks = xAxis.valueCount;
    const int32_t points = getDirectionClocks(xAxis);
    if (clocks < 1 || points < 1 || !fitsWave(points)) {
        return false;
    }
    pointsPerLine = xPoints = points;
    lineCount = yPoints = 0;
    completeLines = 0;
    // At most one direction is taken: on a mirrored axis of 200 clocks, 150 raw items count as 100
    // values. A curve that stopped after 60 items has 60 values, while pointsPerLine stays 100.
    valueCount = std::min(rawCount, pointsPerLine);
    curveCount = valueCount / clocks;
    xRange = pointsPerLine * xAxis.physicalIncrement;
    xDelta = xRange / pointsPerLine;
    xStart = xAxis.physicalStart;
    yRange = yDelta = 0.0;

    const Kestrelle::Session::SpatialInfo spatial = session->getSpatialInfo(bricklet);
    // The shorter of the two coordinate lists decides, so neither is read past its end. One
    // position serves as both start and end, a second one replaces the end, and without positions
    // all four stay 0.
    const size_t positions = std::min(spatial.xCoordinates.size(), spatial.yCoordinates.size());
    startX = startY = endX = endY = 0.0;
    if (positions >= 1) {
        startX = endX = spatial.xCoordinates[0];
        startY = endY = spatial.yCoordinates[0];
    }
    if (positions >= 2) {
        endX = spatial.xCoordinates[1];
        endY = spatial.yCoordinates[1];
    }
    return true;
}

bool WaveLayout::applyImageRule()
{
    dimensionCount = 2;
    xAxisName = session->getTriggerAxisName(bricklet);
    xAxis = getAxis(xAxisName);
    yAxisName = xAxis.triggerAxisName;
    yAxis = getAxis(yAxisName);
    subGridX = subGridY = 1;
    gridPointsForward = gridPointsBackward = gridLinesUp = gridLinesDown = 0;
    const int64_t clocks = xAxis.valueCount;
    const int32_t points = getDirectionClocks(xAxis);
    const int32_t lines = getDirectionClocks(yAxis);
    if (clocks < 1 || points < 1 || lines < 1 || !fitsWave(points, lines)) {
        return false;
    }
    pointsPerLine = xPoints = points;
    lineCount = yPoints = lines;
    const int64_t r = rawCount;
    const int64_t p = pointsPerLine;
    // The value count is r + 1 and is narrowed to 32 bits below, so the largest raw count is
    // refused first.
    if (!fitsInt32(r + 1)) {
        return false;
    }
    completeLines = static_cast<int32_t>(r / clocks);
    valueCount = static_cast<int32_t>(r + 1);
    curveCount = 0;
    // The range runs between the first and last points but is divided by the number of points, and
    // the start moves in by half a delta. For 100 points with increment 1 the range is 99, the
    // delta 0.99 and the start 0.495, or -49.005 when symmetricAboutZero adds a physical start of
    // -49.5.
    xRange = (xPoints - 1) * xAxis.physicalIncrement;
    xDelta = xRange / xPoints;
    yRange = (yPoints - 1) * yAxis.physicalIncrement;
    yDelta = yRange / lineCount;
    xStart = xDelta / 2 + (symmetricAboutZero ? xAxis.physicalStart : 0.0);
    yStart = yDelta / 2 + (symmetricAboutZero ? yAxis.physicalStart : 0.0);
    partialLinePoints = static_cast<int32_t>(r % p);
    partialLineValues = static_cast<int32_t>(r % clocks);
    // On a mirrored axis the raw items alternate between a forward and a backward line. With p =
    // 100, clocks = 200 and r = 1150 there are 11 runs, so 5 full pairs, and the remaining 150
    // items hold one more complete forward line: 6 forward lines. The backward count below gives
    // 1151 / 100 / 2 = 5.
    forwardLines = static_cast<int32_t>((r / p) / (xAxis.triangular ? 2 : 1) + partialLineValues / p);
    splitLines(forwardLines, lineCount, forwardUpLines, forwardDownLines);
    backwardLines = xAxis.triangular ? static_cast<int32_t>(((r + 1) / p) / 2) : 0;
    splitLines(backwardLines, lineCount, backwardUpLines, backwardDownLines);
    return true;
}

bool WaveLayout::applyVolumeRule()
{
    dimensionCount = 3;
    spectroscopyAxisName = session->getTriggerAxisName(bricklet);
    spectroscopyAxis = getAxis(spectroscopyAxisName);
    xAxisName = spectroscopyAxis.triggerAxisName;
    xAxis = getAxis(xAxisName);
    yAxisName = xAxis.triggerAxisName;
    yAxis = getAxis(yAxisName);
    const auto tableSets = session->getAxisTableSets(bricklet, spectroscopyAxisName);
    const auto xSet = tableSets.find(xAxisName);
    const auto ySet = tableSets.find(yAxisName);
    xIntervals = xSet == tableSets.end() ? std::vector<IntervalDescriptor>() : xSet->second;
    yIntervals = ySet == tableSets.end() ? std::vector<IntervalDescriptor>() : ySet->second;
    // The table sets tell at which X and Y clocks spectra were taken; without intervals for both
    // axes there is no grid to lay out.
    if (xIntervals.empty() || yIntervals.empty()) {
        return false;
    }
    subGridX = xIntervals[0].step;
    subGridY = yIntervals[0].step;

    // Grid points of the first two intervals: an interval from clock 1 is the forward (upward) one.
    const auto countGrid = [](const std::vector<IntervalDescriptor>& intervals, int32_t& fromFirst,
                              int32_t& fromOther) {
        for (size_t i = 0; i < intervals.size() && i < 2; ++i) {
            const IntervalDescriptor& interval = intervals[i];
            // A step below 1 would make the division below meaningless or divide by zero.
            if (interval.step < 1) {
                return false;
            }
            // Computed in double so that extreme interval bounds cannot overflow an int. Clocks 1
            // to 10 with step 3 give 10 / 3, rounded up to 4 grid points, namely clocks 1, 4, 7
            // and 10.
            const double clocks = static_cast<double>(interval.stop) - static_cast<double>(interval.start) + 1.0;
            const double n = std::ceil(clocks / interval.step);
            if (!(n >= 0.0) || n > static_cast<double>(int32Max)) {
                return false;
            }
            (interval.start == 1 ? fromFirst : fromOther) = static_cast<int32_t>(n);
        }
        return true;
    };
    gridPointsForward = gridPointsBackward = gridLinesUp = gridLinesDown = 0;
    if (!countGrid(xIntervals, gridPointsForward, gridPointsBackward) ||
        !countGrid(yIntervals, gridLinesUp, gridLinesDown)) {
        return false;
    }

    spectroscopyPoints = getDirectionClocks(spectroscopyAxis);
    xPoints = getDirectionClocks(xAxis);
    // A volume recorded only backward takes its line length from the backward interval.
    pointsPerLine = gridPointsForward > 0 ? gridPointsForward : gridPointsBackward;
    yPoints = getDirectionClocks(yAxis);
    lineCount = gridLinesUp;
    const int64_t r = rawCount;
    const int64_t s = spectroscopyAxis.valueCount;
    const int64_t c = xAxis.valueCount;
    const int64_t p = pointsPerLine;
    const int64_t f = gridPointsForward;
    const int64_t b = gridPointsBackward;
    // These checks must precede the divisions below. p of at least 1 also means that f + b is not
    // zero, since one of the two supplied p and neither is negative.
    if (s < 1 || c < 1 || p < 1 || lineCount < 1 || spectroscopyPoints < 1 || xPoints < 1 || yPoints < 1 ||
        !fitsWave(p, lineCount, spectroscopyPoints) || !fitsInt32(r + 1)) {
        return false;
    }
    completeScanLines = static_cast<int32_t>((r / s) / c);
    completeLines = static_cast<int32_t>((r / s) / (f + b));
    valueCount = static_cast<int32_t>(r + 1);
    curveCount = static_cast<int32_t>(r / s);
    xRange = (xPoints - 1) * xAxis.physicalIncrement;
    // The range covers the whole scan line, but the delta is the spacing of grid points: 100 scan
    // points with increment 1 and 25 grid points give 99 / 25 = 3.96.
    xDelta = xRange / pointsPerLine;
    yRange = (yPoints - 1) * yAxis.physicalIncrement;
    yDelta = yRange / lineCount;
    xStart = xDelta / 2 + (symmetricAboutZero ? xAxis.physicalStart : 0.0);
    yStart = yDelta / 2 + (symmetricAboutZero ? yAxis.physicalStart : 0.0);
    const int64_t curves = curveCount;
    partialLinePoints = static_cast<int32_t>(curves % p);
    partialLineValues = f == b ? static_cast<int32_t>(curves % (f + b)) : 0;
    const int64_t divisor = f == b ? 2 : 1;
    // Counts whole spectra instead of raw items. With f = b = p = 10 and 57 spectra, 5 runs make 2
    // pairs and the 17 left over hold one more forward line, so 3 forward and 2 backward lines.
    // When the two directions differ in size, as in a forward-only volume, the divisor is 1.
    forwardLines = f == 0 ? 0 : static_cast<int32_t>((curves / p) / divisor + partialLineValues / p);
    backwardLines = b == 0 ? 0 : static_cast<int32_t>((curves / p) / divisor);
    splitLines(forwardLines, lineCount, forwardUpLines, forwardDownLines);
    splitLines(backwardLines, lineCount, backwardUpLines, backwardDownLines);
    const int64_t planeValues = (static_cast<int64_t>(forwardLines) + backwardLines) * s;
    const int64_t lastLine = (static_cast<int64_t>(lineCount) - 1) * subGridY + 1;
    if (!fitsInt32(planeValues) || !fitsInt32(lastLine)) {
        return false;
    }
    planeValueCount = static_cast<int32_t>(planeValues);
    gridLastLine = static_cast<int32_t>(lastLine);
    return true;
}

void WaveLayout::applyUnitDefault(AxisDescriptor& axis, const Base::String& axisName, const wchar_t* unit)
{
    // Only the two placeholder texts are replaced; a real unit stays, and each replacement is
    // logged as a warning.
    if (axis.physicalUnit == L"none" || axis.physicalUnit == L"--") {
        axis.physicalUnit = unit;
        BASE_TRACE(::getPackageName(), Base::Warning,
                   L"setting unspecified physical unit for axis >" << static_cast<const std::wstring&>(axisName)
                                                                   << L"< to >" << unit << L"<.");
    }
}

// Has no failing case; it returns true so that prepare can chain it behind the validity check.
bool WaveLayout::applyUnitDefaults()
{
    if (channelUnit == L"none") {
        channelUnit = L"cts";
        BASE_TRACE(::getPackageName(), Base::Warning,
                   L"setting unspecified unit for channel >" << static_cast<const std::wstring&>(channelName)
                                                             << L"< to >cts<.");
    }
    applyUnitDefault(xAxis, xAxisName, L"eV");
    applyUnitDefault(yAxis, yAxisName, L"Index");
    return true;
}

int WaveLayout::selectDirection(bool isForward, bool isUp)
{
    direction = ScanDirection(isForward, isUp);
    // The line counts come from the rules, so a direction is chosen after prepare has succeeded.
    // With 256 configured lines of which 200 were recorded in the chosen direction, missingLines
    // is 56.
    const int32_t recorded[] = {0, forwardUpLines, backwardUpLines, forwardDownLines, backwardDownLines};
    direction.recordedLines = recorded[direction.code];
    direction.configuredLines = lineCount;
    direction.missingLines = direction.configuredLines - direction.recordedLines;
    return direction.code;
}

Base::String WaveLayout::makeCreatorInfo() const
{
    // A layout without a session yields an empty text, because every part of the sentence is
    // fetched from the session.
    if (session == nullptr) {
        return Base::String();
    }
    const Kestrelle::Session::ExperimentInfo experiment = session->getExperimentInfo(bricklet);
    const Kestrelle::Session::BrickletMetaData metaData = session->getMetaData(bricklet);
    const tm created = session->getCreationTimestamp(bricklet);
    return L"Experiment '" + experiment.experimentName + L"' (Project '" + experiment.projectName +
        L"') executed by user '" + metaData.fileAccountName + L"' (" + metaData.fileCreatorName + L" version " +
        metaData.fileCreatorVersion + L") on " + formatCreationTime(created);
}

void WaveLayout::releaseContents()
{
    // The flag makes repeated calls harmless and matches each load with one unload. It and rawData
    // are cleared before the session call, so the pointer is gone by the time the contents are
    // given back.
    if (contentsLoaded) {
        contentsLoaded = false;
        rawData = nullptr;
        session->unloadBrickletContents(bricklet);
    }
}

}  // namespace PlugIn
