#ifndef MAIN_IMAGING_BACKGROUNDLEVELLING_H
#define MAIN_IMAGING_BACKGROUNDLEVELLING_H

#include "Main/Imaging/ColorMaps/ImagingNames.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Main {
KESTRELLE_IMAGING_BEGIN

// One direction image to level: width x height values, row-major, the line limits of the lines that
// the data did not fill (line -> first column without a value, in reading direction), and whether the
// direction reads its lines backward. A point is valid (was scanned) when its line has no limit, or
// its column lies before the limit in reading direction.
struct LevellingImage {
    std::vector<int32_t>& values;
    int32_t width;
    int32_t height;
    const std::map<int, int>& incompleteLines;
    bool backward;

    bool isValid(int64_t line, int64_t column) const;
    // The scanned columns of a line: first to end (exclusive).
    void scannedColumns(int64_t line, int64_t& first, int64_t& end) const;
};

enum class LevellingOutcome {
    Levelled,
    // Simple: the image is too narrow or too low for its four corner regions; unchanged.
    WidthTooSmall,
    HeightTooSmall,
    // Advanced: the plane is parallel to the value axis (or there is no point); unchanged.
    PlaneParallelToValues,
};

// "Simple": removes the tilt of the plane through four averaged regions near the corners (no
// constant); unscanned points are set just below the new minimum.
LevellingOutcome levelSimple(const LevellingImage& image);
// "Advanced": removes the orthogonal least-squares plane through all scanned points.
LevellingOutcome levelLeastSquares(const LevellingImage& image);
// "Linewise": removes the least-squares line of every complete line.
void levelLinewise(const LevellingImage& image);

// Replaces each of the n values by its residual from the least-squares line over 0 ... n - 1 (one
// value becomes 0).
void subtractLinearFit(int32_t* values, int32_t n);
// The mean of the 3 x 3 neighbourhood of point k, truncated; the neighbourhood must lie inside.
int32_t average3x3(const std::vector<int32_t>& values, int32_t width, int64_t k);
// Sets every unscanned point to minimum - 1 (minimum 2147483647 counts as 0; -2147483648 raises every
// such value by one first).
void fillUnscannedPoints(const LevellingImage& image, int32_t minimum);

// double -> int conversions of the levelling: limited to the int range, then rounded half up or
// truncated.
int32_t roundClamped(double value);
int32_t truncateClamped(double value);

KESTRELLE_IMAGING_END
}  // namespace Main

#endif
