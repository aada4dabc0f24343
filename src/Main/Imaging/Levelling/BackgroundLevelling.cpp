#include "Main/Imaging/Levelling/BackgroundLevelling.h"

#include "Main/Imaging/ColorMaps/WideVectors.h"

#include "Main/Imaging/Levelling/PlaneFit.h"

#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Main {
KESTRELLE_IMAGING_BEGIN

namespace {

constexpr int32_t noMinimum = std::numeric_limits<int32_t>::max();

double clampToInt(double value)
{
    // NaN is taken as 0: no value that is not a number reaches an integer conversion. (A selection,
    // not a branch, so that loops over an image vectorise.)
    const double number = std::isnan(value) ? 0.0 : value;
    return std::min(std::max(number, -2147483648.0), 2147483647.0);
}

}  // namespace

namespace {

// roundClamped in 32 bits, inline for the loops over an image (which it lets vectorise): the shifted
// value lies within [-2147483647.5, 2147483647.5], where truncation to 32 bits is defined, and the
// step down for negative fractions ends at -2147483648 at the lowest.
inline int32_t roundToInt(double value)
{
    const double shifted = clampToInt(value) + 0.5;
    const int32_t rounded = static_cast<int32_t>(shifted);
    return static_cast<double>(rounded) > shifted ? rounded - 1 : rounded;
}

}  // namespace

int32_t roundClamped(double value)
{
    // floor(x + 0.5) without a call of the library's floor: within the int range, truncation and a
    // step down for negative fractions give the same.
    return roundToInt(value);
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
    // Up to this length every term and every partial sum, in any order, is an integer below 2^53
    // (|y| <= 2^31, the sum of i * |y| <= 2^31 n (n - 1) / 2): then the sums are exact, and four
    // independent partial sums give the very same result as one sum in order, without waiting on
    // each other's additions.
    if (static_cast<int64_t>(n) * (n - 1) <= (int64_t{1} << 23)) {
        double partY[4] = {0, 0, 0, 0};
        double partXY[4] = {0, 0, 0, 0};
        int32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            for (int32_t k = 0; k < 4; ++k) {
                const double y = values[i + k];
                partY[k] += y;
                partXY[k] += (i + k) * y;
            }
        }
        for (; i < n; ++i) {
            const double y = values[i];
            partY[0] += y;
            partXY[0] += i * y;
        }
        sy = (partY[0] + partY[1]) + (partY[2] + partY[3]);
        sxy = (partXY[0] + partXY[1]) + (partXY[2] + partXY[3]);
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const double y = values[i];
            sy += y;
            sxy += i * y;
        }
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

KESTRELLE_WIDE_VECTORS LevellingOutcome levelSimple(const LevellingImage& image)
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
        // Columns in 32 bits (the width is): their conversion to double vectorises.
        for (int32_t j = static_cast<int32_t>(first); j < static_cast<int32_t>(end); ++j) {
            const int32_t value = roundToInt(line[j] - (static_cast<double>(j) * sx + lineTerm));
            line[j] = value;
            minimum = std::min(minimum, value);
        }
    }
    if (unscanned) {
        fillUnscannedPoints(image, minimum);
    }
    return LevellingOutcome::Levelled;
}

namespace {

// Each integer up to this is a double, and so is every sum of integers that stays below it.
constexpr uint64_t exactIntegers = uint64_t{1} << 53;

// The orthogonal least-squares plane through the scanned points (column, line, value / scale) with
// unit weights, as fitPlaneOverPoints computes it when it is handed the points in line order: the same
// operations in the same order, with those whose result is known in advance left out. Unit weights
// change no value they multiply; the sums of the weights, columns and lines are integers, exact in any
// order while they stay below 2^53 (false is returned otherwise, with nothing computed); the values
// divided by the scale are summed in order, after a vectorised division of each line.
bool fitPlaneOverGrid(const std::vector<int32_t>& values, int64_t width,
                      const std::vector<std::pair<int64_t, int64_t>>& scanned, uint64_t count, double scale,
                      double plane[4])
{
    uint64_t columnSum = 0;
    uint64_t lineSum = 0;
    for (size_t i = 0; i < scanned.size(); ++i) {
        const auto& columns = scanned[i];
        if (columns.second > columns.first) {
            const auto n = static_cast<uint64_t>(columns.second - columns.first);
            columnSum += static_cast<uint64_t>(columns.first + columns.second - 1) * n / 2;
            lineSum += i * n;
        }
    }
    if (count > exactIntegers || columnSum > exactIntegers || lineSum > exactIntegers) {
        return false;
    }
    std::vector<double> scaled(static_cast<size_t>(width));
    const auto scaleLine = [&](size_t i) {
        const int32_t* line = values.data() + static_cast<int64_t>(i) * width;
        const auto& columns = scanned[i];
        for (int64_t j = columns.first; j < columns.second; ++j) {
            scaled[static_cast<size_t>(j)] = line[j] / scale;
        }
    };
    double valueSum = 0;
    for (size_t i = 0; i < scanned.size(); ++i) {
        scaleLine(i);
        for (int64_t j = scanned[i].first; j < scanned[i].second; ++j) {
            valueSum += scaled[static_cast<size_t>(j)];
        }
    }
    const double inverse = 1.0 / static_cast<double>(count);
    const Vector3<double> centroid(static_cast<double>(columnSum) * inverse, static_cast<double>(lineSum) * inverse,
                                   valueSum * inverse);
    // The deviations of the columns, the same in every line.
    std::vector<double> dxs(static_cast<size_t>(width));
    std::vector<double> dxxs(static_cast<size_t>(width));
    for (int64_t j = 0; j < width; ++j) {
        const double dx = static_cast<double>(j) - centroid.x;
        dxs[static_cast<size_t>(j)] = dx;
        dxxs[static_cast<size_t>(j)] = dx * dx;
    }
    double sxx = 0, sxy = 0, sxz = 0, syy = 0, syz = 0, szz = 0;
    for (size_t i = 0; i < scanned.size(); ++i) {
        scaleLine(i);
        const double dy = static_cast<double>(i) - centroid.y;
        const double dyy = dy * dy;
        for (int64_t j = scanned[i].first; j < scanned[i].second; ++j) {
            const auto k = static_cast<size_t>(j);
            const double dx = dxs[k];
            const double dz = scaled[k] - centroid.z;
            sxx += dxxs[k];
            sxy += dx * dy;
            sxz += dx * dz;
            syy += dyy;
            syz += dy * dz;
            szz += dz * dz;
        }
    }
    planeFromMoments(centroid, inverse, sxx, sxy, sxz, syy, syz, szz, plane);
    return true;
}

}  // namespace

LevellingOutcome levelLeastSquares(const LevellingImage& image)
{
    const int64_t width = image.width;
    const int64_t height = image.height;
    std::vector<int32_t>& values = image.values;
    std::vector<std::pair<int64_t, int64_t>> scanned(static_cast<size_t>(std::max<int64_t>(height, 0)));
    size_t count = 0;
    bool unscanned = false;
    for (int64_t i = 0; i < height; ++i) {
        std::pair<int64_t, int64_t>& columns = scanned[static_cast<size_t>(i)];
        image.scannedColumns(i, columns.first, columns.second);
        unscanned = unscanned || columns.first > 0 || columns.second < width;
        count += static_cast<size_t>(std::max<int64_t>(columns.second - columns.first, 0));
    }
    // Up to 2^22 values (of at most 2^31 each) every partial sum is an integer below 2^53: the sum in
    // 64-bit integers is then the very sum in double, in order, without waiting on each addition.
    double sum = 0.0;
    if (count <= (size_t{1} << 22)) {
        int64_t exactSum = 0;
        for (int64_t i = 0; i < height; ++i) {
            const int32_t* line = values.data() + i * width;
            const auto& columns = scanned[static_cast<size_t>(i)];
            for (int64_t j = columns.first; j < columns.second; ++j) {
                exactSum += line[j];
            }
        }
        sum = static_cast<double>(exactSum);
    } else {
        for (int64_t i = 0; i < height; ++i) {
            const int32_t* line = values.data() + i * width;
            const auto& columns = scanned[static_cast<size_t>(i)];
            for (int64_t j = columns.first; j < columns.second; ++j) {
                sum += line[j];
            }
        }
    }
    const double mean = sum / static_cast<double>(count == 0 ? 1 : count);
    const double scale = mean >= -10.0 && mean <= 10.0 ? 1.0 : mean;
    double plane[4] = {0.0, 0.0, 0.0, 0.0};
    if (count > 0 && !fitPlaneOverGrid(values, width, scanned, count, scale, plane)) {
        // The scanned points, (column, line, value / scale), in line order, handed to the fit as it
        // walks them (instead of a copy of three doubles per point).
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
        // Columns in 32 bits (the width is): their conversion to double vectorises.
        for (int32_t j = static_cast<int32_t>(columns.first); j < static_cast<int32_t>(columns.second); ++j) {
            const int32_t value = roundToInt(line[j] - scale * (-(a * static_cast<double>(j) + lineTerm) / c));
            line[j] = value;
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
            for (int64_t j = 0; j < width; ++j) {
                minimum = std::min(minimum, line[j]);
            }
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

KESTRELLE_IMAGING_END
}  // namespace Main
