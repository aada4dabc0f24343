#include "Main/Imaging/Levelling/BackgroundLevelling.h"

#include "Main/Imaging/Levelling/PlaneFit.h"

#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    return static_cast<int32_t>(std::min(std::floor(clampToInt(value) + 0.5), 2147483647.0));
}

int32_t truncateClamped(double value)
{
    return static_cast<int32_t>(clampToInt(value));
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
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double x = i;
        const double y = values[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double count = n;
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
        for (int64_t j = 0; j < width; ++j) {
            if (!image.isValid(i, j)) {
                unscanned = true;
                continue;
            }
            int32_t& value = values[static_cast<size_t>(i * width + j)];
            value = roundClamped(value - (j * sx + i * sy));
            minimum = std::min(minimum, value);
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
    double sum = 0.0;
    size_t count = 0;
    for (int64_t i = 0; i < height; ++i) {
        for (int64_t j = 0; j < width; ++j) {
            if (image.isValid(i, j)) {
                sum += values[static_cast<size_t>(i * width + j)];
                ++count;
            }
        }
    }
    const double mean = sum / static_cast<double>(count == 0 ? 1 : count);
    const double scale = mean >= -10.0 && mean <= 10.0 ? 1.0 : mean;
    std::vector<double> points;
    points.reserve(3 * count);
    for (int64_t i = 0; i < height; ++i) {
        for (int64_t j = 0; j < width; ++j) {
            if (image.isValid(i, j)) {
                points.push_back(static_cast<double>(j));
                points.push_back(static_cast<double>(i));
                points.push_back(values[static_cast<size_t>(i * width + j)] / scale);
            }
        }
    }
    double plane[4] = {0.0, 0.0, 0.0, 0.0};
    if (count > 0) {
        fitPlaneLeastSquares<double>(count, points.data(), 3 * sizeof(double), nullptr, 0, plane);
    }
    points = std::vector<double>();
    const double a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    if (Base::Math::equal(c, 0.0, Base::Math::EPSILON_D)) {
        return LevellingOutcome::PlaneParallelToValues;
    }
    int32_t minimum = noMinimum;
    bool unscanned = false;
    for (int64_t i = 0; i < height; ++i) {
        const double lineTerm = b * static_cast<double>(i) + d;
        for (int64_t j = 0; j < width; ++j) {
            if (!image.isValid(i, j)) {
                unscanned = true;
                continue;
            }
            int32_t& value = values[static_cast<size_t>(i * width + j)];
            value = roundClamped(value - scale * (-(a * static_cast<double>(j) + lineTerm) / c));
            minimum = std::min(minimum, value);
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
    std::vector<int32_t> line(static_cast<size_t>(std::max<int64_t>(width, 0)));
    int32_t minimum = noMinimum;
    bool incomplete = false;
    int64_t firstValid = -1;
    int64_t validCount = 0;
    for (int64_t i = 0; i < height; ++i) {
        const auto entry = image.incompleteLines.find(static_cast<int>(i));
        int64_t limit = image.backward ? -1 : width;
        if (entry != image.incompleteLines.end()) {
            limit = entry->second;
            incomplete = true;
        }
        const bool complete = image.backward ? limit == -1 : limit == width;
        int32_t* target = values.data() + i * width;
        std::copy(target, target + width, line.begin());
        if (!complete) {
            for (int64_t j = 0; j < width; ++j) {
                if (image.isValid(i, j)) {
                    ++validCount;
                    if (firstValid < 0) {
                        firstValid = i * width + j;
                    }
                }
            }
        } else if (width > 0) {
            subtractLinearFit(line.data(), static_cast<int32_t>(width));
        }
        std::copy(line.begin(), line.end(), target);
        if (complete && width > 0) {
            minimum = std::min(minimum, *std::min_element(line.begin(), line.end()));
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
