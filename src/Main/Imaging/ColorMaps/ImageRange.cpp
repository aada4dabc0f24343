#include "Main/Imaging/ColorMaps/ImageRange.h"

#include "Main/Imaging/ColorMaps/ColorMapConversion.h"

#include "Base/Config/Configuration.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Main {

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

// The values of ranks `lowRank` and `highRank` (0-based, ascending, lowRank <= highRank) among the
// values for which `keep` holds, as sorting them would give: a histogram of the values' high bits
// finds the bucket of each rank, and only the values of those two buckets are selected among.
template <typename Keep>
void selectRanks(const std::vector<int32_t>& values, Keep keep, size_t lowRank, size_t highRank, int32_t& low,
                 int32_t& high)
{
    int32_t smallest = std::numeric_limits<int32_t>::max();
    int32_t largest = std::numeric_limits<int32_t>::min();
    for (int32_t value : values) {
        if (keep(value)) {
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(largest) - smallest);
    int shift = 0;
    while ((span >> shift) >= 65536) {
        ++shift;
    }
    std::vector<size_t> histogram((span >> shift) + 1, 0);
    const auto bucketOf = [&](int32_t value) {
        return static_cast<size_t>(static_cast<uint64_t>(static_cast<int64_t>(value) - smallest) >> shift);
    };
    for (int32_t value : values) {
        if (keep(value)) {
            ++histogram[bucketOf(value)];
        }
    }
    // The bucket of each rank and the rank within it.
    const auto locate = [&](size_t rank, size_t& bucket, size_t& within) {
        size_t before = 0;
        for (bucket = 0; before + histogram[bucket] <= rank; ++bucket) {
            before += histogram[bucket];
        }
        within = rank - before;
    };
    size_t lowBucket = 0, lowWithin = 0, highBucket = 0, highWithin = 0;
    locate(lowRank, lowBucket, lowWithin);
    locate(highRank, highBucket, highWithin);
    std::vector<int32_t> lowValues;
    std::vector<int32_t> highValues;
    lowValues.reserve(histogram[lowBucket]);
    if (highBucket != lowBucket) {
        highValues.reserve(histogram[highBucket]);
    }
    for (int32_t value : values) {
        if (keep(value)) {
            const size_t bucket = bucketOf(value);
            if (bucket == lowBucket) {
                lowValues.push_back(value);
            } else if (bucket == highBucket) {
                highValues.push_back(value);
            }
        }
    }
    std::vector<int32_t>& highSource = highBucket == lowBucket ? lowValues : highValues;
    std::nth_element(lowValues.begin(), lowValues.begin() + static_cast<std::ptrdiff_t>(lowWithin), lowValues.end());
    low = lowValues[lowWithin];
    std::nth_element(highSource.begin(), highSource.begin() + static_cast<std::ptrdiff_t>(highWithin),
                     highSource.end());
    high = highSource[highWithin];
}

}  // namespace

void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker, double percentile)
{
    const auto keep = [markMissing, marker](int32_t value) { return !markMissing || value != marker; };
    const size_t n =
        markMissing ? static_cast<size_t>(std::count_if(values.begin(), values.end(), keep)) : values.size();
    if (n == 0 || !std::isfinite(percentile) || percentile <= 0.0) {
        return;
    }
    const double wanted = std::floor(static_cast<double>(n) * percentile / 100.0);
    const size_t d = std::min(static_cast<size_t>(std::min(wanted, static_cast<double>(n))), (n - 1) / 2);
    if (d == 0) {
        return;
    }
    selectRanks(values, keep, d, n - 1 - d, low, high);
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

void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                           std::vector<unsigned char>& image, bool markMissing, bool adjustByPercentile,
                           double percentile)
{
    if (values.empty() || width <= 0 || height <= 0) {
        return;
    }
    const int64_t stride = (static_cast<int64_t>(width) + 3) / 4 * 4;
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (static_cast<int64_t>(values.size()) < pixels) {
        return;
    }
    const auto range = std::minmax_element(values.begin(), values.end());
    int32_t low = *range.first;
    int32_t high = *range.second;
    const int32_t marker = markMissing ? low : std::numeric_limits<int32_t>::min();
    if (adjustByPercentile) {
        computePercentileRange(low, high, values, markMissing, marker, percentile);
    } else {
        shrinkRangeByPercent(low, high, 5);
    }
    ColorMapConversion conversion(256);
    conversion.setRange(low, high);
    image.assign(static_cast<size_t>(stride * height), 255);
    for (int64_t row = 0; row < height; ++row) {
        const int32_t* source = values.data() + row * width;
        unsigned char* target = image.data() + row * stride;
        for (int64_t column = 0; column < width; ++column) {
            const int32_t value = source[column];
            unsigned char index = conversion.toColorIndex(value);
            if (markMissing) {
                // Index 0 means "missing" only.
                index = value == marker ? 0 : std::max<unsigned char>(index, 1);
            }
            target[column] = index;
        }
    }
}

void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                           std::vector<unsigned char>& image, bool markMissing)
{
    const bool adjust = isAdjustByPercentile();
    convertToColorIndices(width, height, values, image, markMissing, adjust, adjust ? getPercentileOfPixel() : 0.0);
}

}  // namespace Main
