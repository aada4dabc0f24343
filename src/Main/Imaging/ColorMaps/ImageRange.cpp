#include "Main/Imaging/ColorMaps/ImageRange.h"

#include "Main/Imaging/ColorMaps/ColorMapConversion.h"
#include "Main/Imaging/ColorMaps/WideVectors.h"

#include "Base/Config/Configuration.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Main {
KESTRELLE_IMAGING_BEGIN

namespace {

int32_t toInt32(int64_t value)
{
    return static_cast<int32_t>(
        clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void shrinkRangeByPercent(int32_t& low, int32_t& high, double percent)
{
    const double cut = (percent / 100.0) * (static_cast<double>(high) - static_cast<double>(low)) + 0.5;
    // A cut that is not finite or beyond 32 bits narrows nothing sensible; it is limited first.
    const double limited = std::isfinite(cut) ? clamp(cut, -4294967296.0, 4294967296.0) : 0.0;
    const int64_t d = static_cast<int64_t>(limited);
    low = toInt32(static_cast<int64_t>(low) + d);
    high = toInt32(static_cast<int64_t>(high) - d);
}

namespace {

// The histogram below: few enough buckets (in several interleaved copies) to stay in the first-level
// cache, since neighbouring pixels of an image mostly fall into the same bucket and one copy would make
// each increment wait for the one before.
constexpr unsigned bucketBits = 10;
constexpr size_t bucketCount = size_t{1} << bucketBits;
constexpr size_t histogramCopies = 4;

// The value of rank `rank` (0-based, ascending) among the candidates, which all lie within one bucket
// of 2^shift values from `first` (as unsigned 32-bit distances). A flat image puts many values into
// one bucket: while there are many, a histogram of finer buckets narrows them to those of the rank's
// bucket, before a selection among the rest.
int32_t selectRank(std::vector<int32_t>& candidates, size_t rank, uint32_t first, unsigned shift)
{
    constexpr size_t fewEnough = 4096;
    while (candidates.size() > fewEnough && shift > 0) {
        const unsigned finer = shift > bucketBits ? shift - bucketBits : 0;
        const auto bucketOf = [first, finer](int32_t value) {
            return static_cast<size_t>((static_cast<uint32_t>(value) - first) >> finer);
        };
        size_t histogram[bucketCount] = {};
        for (int32_t value : candidates) {
            ++histogram[bucketOf(value)];
        }
        size_t bucket = 0;
        size_t before = 0;
        for (; before + histogram[bucket] <= rank; ++bucket) {
            before += histogram[bucket];
        }
        // Kept values move to the front; the write never passes the read.
        size_t kept = 0;
        for (int32_t value : candidates) {
            candidates[kept] = value;
            kept += bucketOf(value) == bucket;
        }
        candidates.resize(kept);
        rank -= before;
        first += static_cast<uint32_t>(bucket) << finer;
        shift = finer;
    }
    std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(rank), candidates.end());
    return candidates[rank];
}

// The values of ranks `cut` and n - 1 - `cut` (0-based, ascending) among the n kept values (all
// values, or those unequal to the marker), as sorting them would give, with the cut computed from
// the percentile and n. All values lie within [smallest, largest]. A histogram of the values' high
// bits finds the bucket of each rank (and n); only the values of those two buckets are then
// selected among. Leaves low and high when there is nothing to cut.
template <typename Count, bool MarkMissing>
void cutPercentile(int32_t& low, int32_t& high, const std::vector<int32_t>& values, int32_t marker, double percentile,
                   int32_t smallest, int32_t largest)
{
    const uint32_t base = static_cast<uint32_t>(smallest);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(largest) - smallest);
    unsigned shift = 0;
    while ((span >> shift) >= bucketCount) {
        ++shift;
    }
    // Unsigned 32-bit arithmetic gives the exact distance from the smallest value.
    const auto bucketOf = [base, shift](int32_t value) {
        return static_cast<size_t>((static_cast<uint32_t>(value) - base) >> shift);
    };
    Count copies[histogramCopies][bucketCount] = {};
    size_t missing = 0;
    const int32_t* data = values.data();
    const size_t size = values.size();
    size_t i = 0;
    for (; i + histogramCopies <= size; i += histogramCopies) {
        for (size_t copy = 0; copy < histogramCopies; ++copy) {
            ++copies[copy][bucketOf(data[i + copy])];
            if (MarkMissing) {
                missing += data[i + copy] == marker;
            }
        }
    }
    for (; i < size; ++i) {
        ++copies[0][bucketOf(data[i])];
        if (MarkMissing) {
            missing += data[i] == marker;
        }
    }
    size_t histogram[bucketCount];
    for (size_t bucket = 0; bucket < bucketCount; ++bucket) {
        size_t total = 0;
        for (size_t copy = 0; copy < histogramCopies; ++copy) {
            total += copies[copy][bucket];
        }
        histogram[bucket] = total;
    }
    if (missing > 0) {
        // Values equal to the marker exist, so the marker lies within the range.
        histogram[bucketOf(marker)] -= missing;
    }
    const size_t n = size - missing;
    if (n == 0) {
        return;
    }
    const double wanted = std::floor(static_cast<double>(n) * percentile / 100.0);
    const size_t d = std::min(static_cast<size_t>(std::min(wanted, static_cast<double>(n))), (n - 1) / 2);
    if (d == 0) {
        return;
    }
    // The bucket of each rank and the rank within it.
    const auto locate = [&histogram](size_t rank, size_t& bucket, size_t& within) {
        size_t before = 0;
        for (bucket = 0; before + histogram[bucket] <= rank; ++bucket) {
            before += histogram[bucket];
        }
        within = rank - before;
    };
    size_t lowBucket = 0, lowWithin = 0, highBucket = 0, highWithin = 0;
    locate(d, lowBucket, lowWithin);
    locate(n - 1 - d, highBucket, highWithin);
    const bool oneBucket = highBucket == lowBucket;
    // Each value is written at the end of both lists and kept by advancing the end (no branch per
    // value): one more element than the bucket holds takes the last write.
    std::vector<int32_t> lowValues(histogram[lowBucket] + 1);
    std::vector<int32_t> highValues(oneBucket ? 1 : histogram[highBucket] + 1);
    // No bucket has the number bucketCount: with one bucket, nothing goes to the second list.
    const uint32_t lowTarget = static_cast<uint32_t>(lowBucket);
    const uint32_t highTarget = static_cast<uint32_t>(oneBucket ? bucketCount : highBucket);
    int32_t* lowEnd = lowValues.data();
    int32_t* highEnd = highValues.data();
    const auto gather = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const int32_t value = data[k];
            const size_t bucket = bucketOf(value);
            const bool kept = !MarkMissing || value != marker;
            *lowEnd = value;
            lowEnd += bucket == lowTarget && kept;
            *highEnd = value;
            highEnd += bucket == highTarget && kept;
        }
    };
    // The two buckets hold few of the values, and an image's values of one bucket lie close together:
    // blocks without any of them are passed over after one (vectorised) look.
    constexpr size_t block = 32;
    for (i = 0; i + block <= size; i += block) {
        unsigned hit = 0;
        for (size_t k = i; k < i + block; ++k) {
            const uint32_t bucket = (static_cast<uint32_t>(data[k]) - base) >> shift;
            hit |= static_cast<unsigned>(bucket == lowTarget) | static_cast<unsigned>(bucket == highTarget);
        }
        if (hit != 0) {
            gather(i, i + block);
        }
    }
    gather(i, size);
    lowValues.pop_back();
    highValues.pop_back();
    const uint32_t lowFirst = base + (lowTarget << shift);
    if (oneBucket) {
        // Both ranks in one bucket: the selection for the low one reorders and narrows the list.
        highValues = lowValues;
    }
    low = selectRank(lowValues, lowWithin, lowFirst, shift);
    high = selectRank(highValues, highWithin, oneBucket ? lowFirst : base + (highTarget << shift), shift);
}

// The smallest and largest of the values (not empty); unlike std::minmax_element, vectorised.
void findRange(const std::vector<int32_t>& values, int32_t& smallest, int32_t& largest)
{
    int32_t low = std::numeric_limits<int32_t>::max();
    int32_t high = std::numeric_limits<int32_t>::min();
    for (int32_t value : values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    smallest = low;
    largest = high;
}

// computePercentileRange with the smallest and largest of all values known.
void cutPercentileWithin(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                         int32_t marker, double percentile, int32_t smallest, int32_t largest)
{
    if (values.empty() || !std::isfinite(percentile) || percentile <= 0.0) {
        return;
    }
    // 32-bit counts (half the cache) whenever no count can pass them.
    const bool small = values.size() <= std::numeric_limits<uint32_t>::max();
    if (markMissing) {
        small ? cutPercentile<uint32_t, true>(low, high, values, marker, percentile, smallest, largest)
              : cutPercentile<size_t, true>(low, high, values, marker, percentile, smallest, largest);
    } else {
        small ? cutPercentile<uint32_t, false>(low, high, values, marker, percentile, smallest, largest)
              : cutPercentile<size_t, false>(low, high, values, marker, percentile, smallest, largest);
    }
}

}  // namespace

void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker, double percentile)
{
    if (values.empty()) {
        return;
    }
    int32_t smallest = 0, largest = 0;
    findRange(values, smallest, largest);
    cutPercentileWithin(low, high, values, markMissing, marker, percentile, smallest, largest);
}

void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker)
{
    computePercentileRange(low, high, values, markMissing, marker, getPercentileOfPixel());
}

bool isAdjustByPercentile()
{
    static const bool adjust =
        Base::Configuration::getInstance().getBoolValue(L"Main.ImageBrickletDataProcessor.AdjustByPercentile", true);
    return adjust;
}

double getPercentileOfPixel()
{
    static const double percentile =
        Base::Configuration::getInstance().getDoubleValue(L"Main.ImageBrickletDataProcessor.PercentileOfPixel", 0.5);
    return percentile;
}

KESTRELLE_WIDE_VECTORS void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                                                  std::vector<unsigned char>& image, bool markMissing,
                                                  bool adjustByPercentile, double percentile)
{
    if (values.empty() || width <= 0 || height <= 0) {
        return;
    }
    const int64_t stride = (static_cast<int64_t>(width) + 3) / 4 * 4;
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (static_cast<int64_t>(values.size()) < pixels) {
        return;
    }
    int32_t smallest = 0, largest = 0;
    findRange(values, smallest, largest);
    int32_t low = smallest;
    int32_t high = largest;
    const int32_t marker = markMissing ? low : std::numeric_limits<int32_t>::min();
    if (adjustByPercentile) {
        cutPercentileWithin(low, high, values, markMissing, marker, percentile, smallest, largest);
    } else {
        shrinkRangeByPercent(low, high, 5);
    }
    ColorMapConversion conversion(256);
    conversion.setRange(low, high);
    // A local copy: the bytes written below cannot alias it, so its numbers stay in registers and the
    // loops vectorise.
    const ColorMapConversion map = conversion;
    // Every byte is written below (pixels, then the row's padding), so a reused image is not filled first.
    image.resize(static_cast<size_t>(stride * height));
    for (int64_t row = 0; row < height; ++row) {
        const int32_t* source = values.data() + row * width;
        unsigned char* target = image.data() + row * stride;
        if (markMissing) {
            for (int64_t column = 0; column < width; ++column) {
                const int32_t value = source[column];
                const unsigned char index = map.toColorIndex(value);
                // Index 0 means "missing" only.
                target[column] = value == marker ? 0 : std::max<unsigned char>(index, 1);
            }
        } else {
            for (int64_t column = 0; column < width; ++column) {
                target[column] = map.toColorIndex(source[column]);
            }
        }
        std::fill(target + width, target + stride, static_cast<unsigned char>(255));
    }
}

void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                           std::vector<unsigned char>& image, bool markMissing)
{
    const bool adjust = isAdjustByPercentile();
    convertToColorIndices(width, height, values, image, markMissing, adjust, adjust ? getPercentileOfPixel() : 0.0);
}

KESTRELLE_IMAGING_END
}  // namespace Main
