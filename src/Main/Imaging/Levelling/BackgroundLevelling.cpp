#include "Main/Imaging/Levelling/BackgroundLevelling.h"

#include "Main/Imaging/Levelling/PlaneFit.h"

#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Main {

namespace {

constexpr int32_t noMinimum = std::numeric_limits<int32_t>::max();

double clampToInt(double value)
{
    // NaN is taken as 0: no value that is not a number reaches an integer conversion.
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::min(std::max(value, -2147483648.0), 2147483647.0);
}

}  // namespace

int32_t roundClamped(double value)
{
    // floor(x + 0.5) without a call of the library's floor: within the int range, truncation and a
    // step down for negative fractions give the same.
    const double shifted = clampToInt(value) + 0.5;
    int64_t rounded = static_cast<int64_t>(shifted);
    if (static_cast<double>(rounded) > shifted) {
        --rounded;
    }
    return static_cast<int32_t>(std::min<int64_t>(rounded, 2147483647));
}

int32_t truncateClamped(double value)
{
    return static_cast<int32_t>(clampToInt(value));
}

void LevellingImage::scannedColumns(int64_t line, int64_t& first, int64_t& end) const
{
    first = 0;
    end = width;
    const auto entry = incompleteLines.find(static_cast<int>(line));
    if (entry == incompleteLines.end()) {
        return;
    }
    const int64_t limit = entry->second;
    if (backward) {
        first = std::min<int64_t>(std::max<int64_t>(limit + 1, 0), width);
    } else {
        end = std::min<int64_t>(std::max<int64_t>(limit, 0), width);
    }
}

bool LevellingImage::isValid(int64_t line, int64_t column) const
{
    const auto entry = incompleteLines.find(static_cast<int>(line));
    if (entry == incompleteLines.end()) {
        return true;
    }
    return backward ? column > entry->second : column < entry->second;
}

int32_t average3x3(const std::vector<int32_t>& values, int32_t width, int64_t k)
{
    const int64_t w = width;
    const int64_t offsets[9] = {-w - 1, -w, -w + 1, -1, 0, 1, w - 1, w, w + 1};
    double sum = 0.0;
    for (int64_t offset : offsets) {
        sum += values[static_cast<size_t>(k + offset)];
    }
    return truncateClamped(sum * 0.1111111111111111);
}

void subtractLinearFit(int32_t* values, int32_t n)
{
    if (n <= 0) {
        return;
    }
    // The sums over x = 0 ... n - 1 in closed form (exact in double for every line length of an image).
    const double count = n;
    const double sx = count * (count - 1) / 2;
    const double sxx = (count - 1) * count * (2 * count - 1) / 6;
    double sy = 0, sxy = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double y = values[i];
        sy += y;
        sxy += i * y;
    }
    const double determinant = count * sxx - sx * sx;
    if (determinant == 0.0) {
        // One point: the fitted line passes through it.
        for (int32_t i = 0; i < n; ++i) {
            values[i] = 0;
        }
        return;
    }
    const double slope = (count * sxy - sx * sy) / determinant;
    const double intercept = (sxx * sy - sx * sxy) / determinant;
    for (int32_t i = 0; i < n; ++i) {
        values[i] = truncateClamped(values[i] - (slope * i + intercept));
    }
}

void fillUnscannedPoints(const LevellingImage& image, int32_t minimum)
{
    std::vector<int32_t>& values = image.values;
    if (minimum == noMinimum) {
        minimum = 0;
    }
    if (minimum == std::numeric_limits<int32_t>::min()) {
        std::replace(values.begin(), values.end(), minimum, minimum + 1);
        minimum += 1;
    }
    const int64_t width = image.width;
    for (const auto& entry : image.incompleteLines) {
        const int64_t line = entry.first;
        if (line < 0 || line >= image.height) {
            continue;
        }
        for (int64_t column = 0; column < width; ++column) {
            if (!image.isValid(line, column)) {
                values[static_cast<size_t>(line * width + column)] = minimum - 1;
            }
        }
    }
}

LevellingOutcome levelSimple(const LevellingImage& image)
{
    const int64_t width = image.width;
    const int64_t height = image.height;
    std::vector<int32_t>& values = image.values;
    int64_t r0 = 0;
    int64_t r1 = height - 1;
    if (!image.incompleteLines.empty()) {
        const int64_t first = image.incompleteLines.begin()->first;
        if (first != 0) {
            r1 = first - 1;
        } else {
            r0 = image.incompleteLines.rbegin()->first + 1;
        }
    }
    const int64_t c0 = static_cast<int64_t>(width * 0.15);
    const int64_t c1 = static_cast<int64_t>(width * 0.85);
    const int64_t lines = r1 - r0 + 1;
    const int64_t l0 = static_cast<int64_t>(lines * 0.15 + r0);
    const int64_t l1 = static_cast<int64_t>(lines * 0.85 + r0);
    if (c0 <= 0 || c1 >= width - 1 || c0 >= c1) {
        return LevellingOutcome::WidthTooSmall;
    }
    // Besides the tests of the method, the lines must lie inside the image (limits of lines that are
    // not at one end of the image could place them elsewhere).
    if (l0 <= r0 || l1 >= r1 || l0 >= l1 || l0 < 1 || l1 > height - 2 || r1 >= height) {
        return LevellingOutcome::HeightTooSmall;
    }
    const double p00 = average3x3(values, image.width, l0 * width + c0);
    const double p01 = average3x3(values, image.width, l0 * width + c1);
    const double p10 = average3x3(values, image.width, l1 * width + c0);
    const double p11 = average3x3(values, image.width, l1 * width + c1);
    const double dc = static_cast<double>(c1 - c0);
    const double dl = static_cast<double>(l1 - l0);
    const double sx = ((p01 - p00) / dc + (p11 - p10) / dc) * 0.5;
    const double sy = ((p10 - p00) / dl + (p11 - p01) / dl) * 0.5;
    int32_t minimum = noMinimum;
    bool unscanned = false;
    for (int64_t i = 0; i < height; ++i) {
        int64_t first = 0, end = 0;
        image.scannedColumns(i, first, end);
        unscanned = unscanned || first > 0 || end < width;
        int32_t* line = values.data() + i * width;
        const double lineTerm = static_cast<double>(i) * sy;
        for (int64_t j = first; j < end; ++j) {
            line[j] = roundClamped(line[j] - (static_cast<double>(j) * sx + lineTerm));
            minimum = std::min(minimum, line[j]);
        }
    }
    if (unscanned) {
        fillUnscannedPoints(image, minimum);
    }
    return LevellingOutcome::Levelled;
}

LevellingOutcome levelLeastSquares(const LevellingImage& image)
{
    const int64_t width = image.width;
    const int64_t height = image.height;
    std::vector<int32_t>& values = image.values;
    std::vector<std::pair<int64_t, int64_t>> scanned(static_cast<size_t>(std::max<int64_t>(height, 0)));
    double sum = 0.0;
    size_t count = 0;
    bool unscanned = false;
    for (int64_t i = 0; i < height; ++i) {
        std::pair<int64_t, int64_t>& columns = scanned[static_cast<size_t>(i)];
        image.scannedColumns(i, columns.first, columns.second);
        unscanned = unscanned || columns.first > 0 || columns.second < width;
        const int32_t* line = values.data() + i * width;
        for (int64_t j = columns.first; j < columns.second; ++j) {
            sum += line[j];
        }
        count += static_cast<size_t>(std::max<int64_t>(columns.second - columns.first, 0));
    }
    const double mean = sum / static_cast<double>(count == 0 ? 1 : count);
    const double scale = mean >= -10.0 && mean <= 10.0 ? 1.0 : mean;
    // The scanned points, (column, line, value / scale), in line order, handed to the fit as it walks
    // them (instead of a copy of three doubles per point).
    double plane[4] = {0.0, 0.0, 0.0, 0.0};
    if (count > 0) {
        fitPlaneOverPoints<double>(
            [&](auto&& visit) {
                for (int64_t i = 0; i < height; ++i) {
                    const int32_t* line = values.data() + i * width;
                    const auto& columns = scanned[static_cast<size_t>(i)];
                    for (int64_t j = columns.first; j < columns.second; ++j) {
                        visit(static_cast<double>(j), static_cast<double>(i), line[j] / scale, 1.0);
                    }
                }
            },
            plane);
    }
    const double a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    if (Base::Math::equal(c, 0.0, Base::Math::EPSILON_D)) {
        return LevellingOutcome::PlaneParallelToValues;
    }
    int32_t minimum = noMinimum;
    for (int64_t i = 0; i < height; ++i) {
        const double lineTerm = b * static_cast<double>(i) + d;
        int32_t* line = values.data() + i * width;
        const auto& columns = scanned[static_cast<size_t>(i)];
        for (int64_t j = columns.first; j < columns.second; ++j) {
            line[j] = roundClamped(line[j] - scale * (-(a * static_cast<double>(j) + lineTerm) / c));
            minimum = std::min(minimum, line[j]);
        }
    }
    if (unscanned) {
        fillUnscannedPoints(image, minimum);
    }
    return LevellingOutcome::Levelled;
}

void levelLinewise(const LevellingImage& image)
{
    const int64_t width = image.width;
    const int64_t height = image.height;
    std::vector<int32_t>& values = image.values;
    int32_t minimum = noMinimum;
    bool incomplete = false;
    int64_t firstValid = -1;
    int64_t validCount = 0;
    for (int64_t i = 0; i < height; ++i) {
        int32_t* line = values.data() + i * width;
        const auto entry = image.incompleteLines.find(static_cast<int>(i));
        if (entry != image.incompleteLines.end()) {
            incomplete = true;
        }
        const bool complete =
            entry == image.incompleteLines.end() || (image.backward ? entry->second == -1 : entry->second == width);
        if (!complete) {
            // A line the data did not fill: only its scanned points are counted; it is not fitted.
            int64_t first = 0, end = 0;
            image.scannedColumns(i, first, end);
            if (end > first) {
                validCount += end - first;
                if (firstValid < 0) {
                    firstValid = i * width + first;
                }
            }
            continue;
        }
        if (width > 0) {
            subtractLinearFit(line, static_cast<int32_t>(width));
            minimum = std::min(minimum, *std::min_element(line, line + width));
        }
    }
    if (incomplete) {
        if (firstValid >= 0) {
            const int64_t end = std::min<int64_t>(firstValid + validCount, static_cast<int64_t>(values.size()));
            std::fill(values.begin() + firstValid, values.begin() + end, minimum == noMinimum ? 0 : minimum);
        }
        fillUnscannedPoints(image, minimum);
    }
}

}  // namespace Main
