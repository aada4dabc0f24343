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

void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker, double percentile)
{
    std::vector<int32_t> kept;
    kept.reserve(values.size());
    if (markMissing) {
        std::copy_if(values.begin(), values.end(), std::back_inserter(kept),
                     [marker](int32_t value) { return value != marker; });
    } else {
        kept = values;
    }
    const size_t n = kept.size();
    if (n == 0 || !std::isfinite(percentile) || percentile <= 0.0) {
        return;
    }
    const double wanted = std::floor(static_cast<double>(n) * percentile / 100.0);
    const size_t d = std::min(static_cast<size_t>(std::min(wanted, static_cast<double>(n))), (n - 1) / 2);
    if (d == 0) {
        return;
    }
    const auto lowPosition = kept.begin() + static_cast<std::ptrdiff_t>(d);
    std::nth_element(kept.begin(), lowPosition, kept.end());
    low = *lowPosition;
    const auto highPosition = kept.begin() + static_cast<std::ptrdiff_t>(n - 1 - d);
    if (highPosition != lowPosition) {
        std::nth_element(lowPosition + 1, highPosition, kept.end());
    }
    high = *highPosition;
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
