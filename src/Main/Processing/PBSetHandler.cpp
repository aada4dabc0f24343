/*
 * Works in two stages on one set of interleaved counts: extractSetValues copies the set's blocks
 * out of the raw data, and calculate then turns those values into one plane. Both rest on the
 * unit, the run of positions stored for one plane before the next plane begins, which follows from
 * the energy loop. calculate maps the display mode to a kind or a formula code, lets splitPlanes
 * record where each plane lies, and hands over to gatherPlanes or combinePlanes. Position
 * arithmetic runs in saturating 64-bit helpers, and each stage leaves its number of written values
 * in resultCount.
 */
#include "Main/Processing/PBSetHandler.h"

#include "Main/Processing/BrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The whole-number part of a plane value, saturated to +-largest (a NaN, from energies that are no
// numbers, counts as 0).
template <typename T> T saturatedCount(double value)
{
    // The limits are tested before the cast because converting a double outside the range of T is
    // undefined behaviour. The lower bound is -max rather than min, so the result range is
    // symmetric.
    const double largest = static_cast<double>(std::numeric_limits<T>::max());
    if (!(value == value)) {
        return 0;
    }
    if (value >= largest) {
        return std::numeric_limits<T>::max();
    }
    if (value <= -largest) {
        return static_cast<T>(-std::numeric_limits<T>::max());
    }
    return static_cast<T>(value);
}

// Products and sums of sizes from a file: saturated, so that a position beyond every value stays
// beyond them instead of wrapping.
int64_t sizeProduct(int64_t a, int64_t b)
{
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

// Loop positions advance through this, so a saturated stride or group ends the loop instead of
// wrapping to a negative index.
int64_t sizeSum(int64_t a, int64_t b)
{
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

// Chosen for int64_t arguments, such as a plain difference, which is clamped without a detour
// through double.
template <typename T> T saturatedCount(int64_t value)
{
    const int64_t largest = std::numeric_limits<T>::max();
    return static_cast<T>(std::max(-largest, std::min(largest, value)));
}

}  // namespace

// Lines come before positions in the parameter list. The plane count picks the first kinds: 2
// gives mask 3, peak and background 1. A count outside 1 to 3 gives mask 0, so calculate finds no
// plane unless setPlaneKinds supplies a mask.
template <typename T>
PBSetHandler<T>::PBSetHandler(int32_t loop, int32_t planes, int32_t entries, double peak, double background1,
                              double background2, int32_t lines, int32_t positions)
    : width(positions), height(lines), energyLoop(loop), planeCount(planes), entryCount(entries),
      planeKinds(planes == 1       ? 1
                     : planes == 2 ? 3
                     : planes == 3 ? 7
                                   : 0),
      peakEnergy(peak), background1Energy(background1), background2Energy(background2)
{
}

// Replaces the mask derived in the constructor, so it has to run before calculate. Mask 5 with two
// planes puts the peak at position 0 and background 2 at position 1.
template <typename T> void PBSetHandler<T>::setPlaneKinds(int32_t kindMask)
{
    planeKinds = kindMask & 7;
}

// For 256 positions by 100 lines the unit is 1, 256 or 25600. An unknown loop gives 0, which
// extractSetValues and splitPlanes treat as having nothing to read.
template <typename T> int64_t PBSetHandler<T>::getUnit() const
{
    switch (energyLoop) {
    case 0: return 1;
    case 1: return width;
    case 2: return sizeProduct(width, height);
    default: return 0;
    }
}

// The index in the returned list is the plane's position within a block, which splitPlanes
// multiplies by the unit. Mask 7 with a plane count of 2 yields only kinds 1 and 2.
template <typename T> std::vector<int32_t> PBSetHandler<T>::getPositionKinds() const
{
    std::vector<int32_t> kinds;
    for (int32_t kind : {PeakKind, Background1Kind, Background2Kind}) {
        if ((planeKinds & kind) != 0 && static_cast<int32_t>(kinds.size()) < planeCount) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

template <typename T>
PBSetHandler<T>& PBSetHandler<T>::extractSetValues(const std::vector<T>& raw, int64_t rawCount,
                                                   std::vector<T>& destination, int32_t firstEntry,
                                                   int32_t channelCount)
{
    // A count larger than the vector is cut to its size, so the pointer overload can rely on
    // rawCount.
    return extractSetValues(raw.data(), std::min<int64_t>(rawCount, static_cast<int64_t>(raw.size())), destination,
                            firstEntry, channelCount);
}

template <typename T>
PBSetHandler<T>& PBSetHandler<T>::extractSetValues(const T* raw, int64_t rawCount, std::vector<T>& destination,
                                                   int32_t firstEntry, int32_t channelCount)
{
    // Reset first, so that the early return reports 0 instead of the count of a previous call.
    resultCount = 0;
    const int64_t unit = getUnit();
    // A set that does not lie inside the set list, or sizes that describe no block, copy nothing.
    if (raw == nullptr || rawCount <= 0 || unit <= 0 || channelCount < 1 || planeCount < 1 || entryCount < 1 ||
        firstEntry < 0 || static_cast<int64_t>(firstEntry) + planeCount > entryCount) {
        return *this;
    }
    // The destination's size is the limit here; it is never resized, and elements beyond the
    // written ones keep their old contents.
    const int64_t room = static_cast<int64_t>(destination.size());
    // With a unit of 4, 2 channels, 2 planes, 5 entries and first entry 1, a block is 16 values,
    // the stride 40 and the first read position 8. The copy takes raw 8 to 23, then 48 to 63, with
    // the channels still interleaved.
    const int64_t block = sizeProduct(sizeProduct(channelCount, planeCount), unit);
    const int64_t stride = sizeProduct(sizeProduct(channelCount, entryCount), unit);
    int64_t read = sizeProduct(sizeProduct(firstEntry, channelCount), unit);
    int64_t written = 0;
    while (written < room && read < rawCount) {
        // Per point only whole blocks are taken; per line or image a last, shorter piece too.
        if (energyLoop == 0 && block > rawCount - read) {
            break;
        }
        // The piece is bounded by the block, the remaining raw values and the remaining room, so
        // neither side is overrun.
        const int64_t piece = std::min({block, rawCount - read, room - written});
        std::copy(raw + read, raw + read + piece, destination.begin() + written);
        written += piece;
        read = sizeSum(read, stride);
    }
    resultCount = static_cast<uint32_t>(std::min<int64_t>(written, std::numeric_limits<uint32_t>::max()));
    return *this;
}

template <typename T> void PBSetHandler<T>::splitPlanes(const std::vector<T>& setValues, int64_t count, int32_t mask)
{
    segments.clear();
    // Only borrowed: the views are offsets into this vector, so it must stay unchanged until
    // gatherPlanes or combinePlanes has finished.
    setData = setValues.data();
    const int64_t unit = getUnit();
    // Widened before multiplying, and negative sizes count as 0, so the views then hold no
    // positions.
    const int64_t positions = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    const std::vector<int32_t> kinds = getPositionKinds();
    // Cannot be 0 where it divides below: a non-empty kind list implies at least one plane, and
    // the unit is checked there.
    const int64_t group = sizeProduct(planeCount, unit);
    for (size_t position = 0; position < kinds.size(); ++position) {
        if ((kinds[position] & mask) == 0) {
            continue;
        }
        PlaneView view;
        view.offset = sizeProduct(static_cast<int64_t>(position), unit);
        if (unit > 0 && count > view.offset) {
            // The groups whose piece of this plane starts inside the values: all whole but the last.
            const int64_t groups = (count - view.offset - 1) / group + 1;
            // With a unit of 4, two planes and 14 values, the plane at offset 4 has 2 groups. The
            // last piece starts at 12 and holds 2 values, so the count is 4 + 2 = 6.
            const int64_t lastStart = (groups - 1) * group + view.offset;
            view.count = std::min(positions, (groups - 1) * unit + std::min(unit, count - lastStart));
        }
        segments[kinds[position]] = view;
    }
}

template <typename T> int64_t PBSetHandler<T>::gatherPlanes(int32_t kind, std::vector<T>& result) const
{
    const auto found = segments.find(kind);
    if (found == segments.end()) {
        return 0;
    }
    const PlaneView& view = found->second;
    const int64_t unit = getUnit();
    const int64_t group = sizeProduct(planeCount, unit);
    // A result shorter than the plane simply receives fewer values, whereas combinePlanes throws.
    // A unit of 0 comes with an empty view, so the loop, which could not advance, is not entered.
    const int64_t n = std::min(view.count, static_cast<int64_t>(result.size()));
    // Whole pieces of a unit at a time.
    for (int64_t k = 0, base = view.offset; k < n; k = sizeSum(k, unit), base = sizeSum(base, group)) {
        const int64_t piece = std::min(unit, n - k);
        std::copy(setData + base, setData + base + piece, result.begin() + k);
    }
    return n;
}

template <typename T> int64_t PBSetHandler<T>::combinePlanes(std::vector<T>& result, int32_t code)
{
    // calculate has already made sure that the peak and at least one background are present; the
    // lookup would otherwise insert an empty view.
    const PlaneView peak = segments[PeakKind];
    const bool hasFirst = segments.count(Background1Kind) != 0;
    const bool hasSecond = segments.count(Background2Kind) != 0;
    const bool interpolated = hasFirst && hasSecond;
    // With a single background, both views refer to it, whichever kind it is, and its counts are
    // used without interpolation.
    const PlaneView first = hasFirst ? segments[Background1Kind] : segments[Background2Kind];
    const PlaneView second = hasSecond ? segments[Background2Kind] : first;
    const int64_t backgroundCount = interpolated ? std::min(first.count, second.count) : first.count;
    const int64_t n = std::min(peak.count, backgroundCount);
    if (backgroundCount == 0) {
        return n;
    }
    // Compared with the whole peak plane, not with n, so a result that is too small is refused
    // even if fewer positions would be written.
    if (static_cast<int64_t>(result.size()) < peak.count) {
        fail(L"Destination vector to small", 446, L"Failed returning result of background calculations.");
    }
    const int64_t unit = getUnit();
    const int64_t group = sizeProduct(planeCount, unit);
    for (int64_t k = 0, base = 0; k < n; k = sizeSum(k, unit), base = sizeSum(base, group)) {
        const int64_t piece = std::min(unit, n - k);
        const T* p = setData + base + peak.offset;
        const T* b1 = setData + base + first.offset;
        const T* b2 = setData + base + second.offset;
        T* v = result.data() + k;
        for (int64_t r = 0; r < piece; ++r) {
            const int64_t b = interpolated
                ? saturatedCount<T>(interpolateBackground(peakEnergy, background1Energy, background2Energy,
                                                          static_cast<double>(b1[r]), static_cast<double>(b2[r])))
                : static_cast<int64_t>(b1[r]);
            // Taken in 64 bits because the difference or sum of two 32-bit counts can exceed 32
            // bits.
            const int64_t difference = static_cast<int64_t>(p[r]) - b;
            // A peak of 300 over a background of 200 gives 100 for code 3, 100/200 * 10000 = 5000
            // for code 5 and 100/500 * 10000 = 2000 for code 7. A divisor of 0 leaves the plain,
            // unscaled difference.
            const int64_t divisor = code == 5 ? b : code == 7 ? static_cast<int64_t>(p[r]) + b : 0;
            v[r] = divisor != 0
                ? saturatedCount<T>(static_cast<double>(difference) / static_cast<double>(divisor) * 10000.0)
                : saturatedCount<T>(difference);
        }
    }
    return n;
}

template <typename T>
double PBSetHandler<T>::interpolateBackground(double x, double x1, double x2, double y1, double y2)
{
    // One test covers both special cases, as the product vanishes when either factor does. With x
    // 100 between 90 and 110 and values 40 and 60, the result is 40 + 10 * 20 / 20 = 50. An x
    // outside the two energies is extrapolated.
    if (!Base::Math::equal((x2 - x1) * (x - x1), 0.0, Base::Math::EPSILON_D)) {
        return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    }
    if (Base::Math::equal(x1, x2, Base::Math::EPSILON_D)) {
        return (y1 + y2) / 2.0;
    }
    return y1;
}

template <typename T> Base::String PBSetHandler<T>::describeKinds() const
{
    static const wchar_t* const names[] = {L"Peak", L"Background 1", L"Background 2"};
    Base::String text;
    for (int32_t kind : getPositionKinds()) {
        text += Base::String(text.empty() ? L"" : L", ") +
            names[kind == PeakKind              ? 0
                      : kind == Background1Kind ? 1
                                                : 2];
    }
    return text.empty() ? Base::String(L"none") : text;
}

template <typename T> void PBSetHandler<T>::fail(const Base::String& detail, int line, const Base::String& text)
{
    // The detail goes only to the trace; the error log and the exception carry the general text.
    BASE_TRACE(L"Main", Base::Error,
               detail + L" - line " + Base::String(std::to_wstring(line)) + L" in " + Main::sourceFileName(__FILE__));
    BASE_ERRLOG(L"Main", Base::Error, text);
    throw Base::Exception(text);
}

template <typename T>
void PBSetHandler<T>::calculate(const std::vector<T>& setValues, int64_t count, std::vector<T>& result,
                                const Base::String& mode)
{
    // Cleared before any check, so a call that throws leaves a count of 0.
    resultCount = 0;
    // A negative count becomes 0 and one beyond the vector is cut, which bounds the reads made
    // through the views.
    const int64_t valid = std::max<int64_t>(0, std::min(count, static_cast<int64_t>(setValues.size())));
    int32_t present = 0;
    for (int32_t kind : getPositionKinds()) {
        present |= kind;
    }
    int32_t single = 0;
    int32_t code = 0;
    if (mode == L"Peak") {
        single = PeakKind;
    } else if (mode == L"Background 1") {
        single = Background1Kind;
    } else if (mode == L"Background 2") {
        single = Background2Kind;
    } else if (mode == L"P-B") {
        code = 3;
    } else if (mode == L"(P-B)/B") {
        code = 5;
    } else if (mode == L"(P-B)/(P+B)") {
        code = 7;
    }
    static const wchar_t* const failed = L"Failed applying calculated background energies.";
    if (single == 0 && code == 0) {
        fail(L"The current data vector pDataVec differs from _dstVec", 291, failed);
    }
    // A plane the set does not measure is never read: it would lie outside the set's blocks.
    const bool lacking =
        single != 0 ? (present & single) == 0 : (present & PeakKind) == 0 || (present & ~PeakKind) == 0;
    // The difference and the ratios need the peak plus at least one background; a single plane
    // needs just its own kind.
    if (lacking) {
        fail(Base::String(L"The set has no plane for display mode >") + mode + L"<; planes of the set: " +
                 describeKinds(),
             __LINE__, failed);
    }
    if (single != 0) {
        splitPlanes(setValues, valid, single);
        resultCount = static_cast<uint32_t>(gatherPlanes(single, result));
        return;
    }
    splitPlanes(setValues, valid, present);
    resultCount = static_cast<uint32_t>(combinePlanes(result, code));
}

// The member definitions live in this source file, so another value type needs its own
// instantiation here and a matching extern declaration in the header.
template class PBSetHandler<int32_t>;
