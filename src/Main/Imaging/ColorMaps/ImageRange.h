#ifndef MAIN_IMAGING_IMAGERANGE_H
#define MAIN_IMAGING_IMAGERANGE_H

#include "Main/Imaging/ColorMaps/ImagingNames.h"

#include <cstdint>
#include <vector>

namespace Main {
KESTRELLE_IMAGING_BEGIN

// Narrows [low, high] by the percentage of its width at both ends (rounded half up).
void shrinkRangeByPercent(int32_t& low, int32_t& high, double percent);

// Cuts the configured percentile ("Main.ImageBrickletDataProcessor.PercentileOfPixel", read once per
// program) off both ends of the values, leaving out those equal to the marker when markMissing is
// set. The cut is at most (n - 1) / 2 values, so that low never passes high; a cut of 0 leaves low
// and high as they are.
void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker);
// The same with the percentile given.
void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values, bool markMissing,
                            int32_t marker, double percentile);

// "Main.ImageBrickletDataProcessor.AdjustByPercentile" and "...PercentileOfPixel", each read from the
// configuration once per program, by whichever thread asks first.
bool isAdjustByPercentile();
double getPercentileOfPixel();

// Turns width x height values (row after row) into 8-bit colour indices, each row padded to a
// multiple of 4 bytes with 255. With markMissing the smallest value marks missing pixels: they get
// index 0 and no other pixel does. Empty values leave the image untouched.
void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                           std::vector<unsigned char>& image, bool markMissing);
// The same with the range rule given instead of the configured one.
void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                           std::vector<unsigned char>& image, bool markMissing, bool adjustByPercentile,
                           double percentile);

KESTRELLE_IMAGING_END
}  // namespace Main

#endif
