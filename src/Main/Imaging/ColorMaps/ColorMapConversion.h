#ifndef MAIN_IMAGING_COLORMAPCONVERSION_H
#define MAIN_IMAGING_COLORMAPCONVERSION_H

#include "Main/Imaging/ColorMaps/ImagingNames.h"

#include <cstdint>

namespace Main {

// value below low gives low, above high gives high; anything else (NaN included) stays.
template <typename T> T clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace Main

KESTRELLE_IMAGING_BEGIN

// The linear map from a data range onto colour indices 0 ... levels - 1.
class ColorMapConversion {
public:
    explicit ColorMapConversion(int32_t levelCount) : levels(levelCount) { }

    // Stores the range and computes factor and offset; throws Base::MathException (after a trace) when they cannot be computed.
    void setRange(double minimum, double maximum);
    // Inline: called once per pixel.
    uint8_t toColorIndex(double value) const
    {
        double x = factor * value + offset;
        // NaN compares false both ways: it is taken as the bottom of the range.
        if (!(x >= 0.0)) {
            x = 0.0;
        }
        x = Main::clamp(x, 0.0, static_cast<double>(levels - 1));
        return static_cast<uint8_t>(static_cast<int32_t>(x + 0.5));
    }

    int32_t getLevels() const { return levels; }
    double getMinimum() const { return minimum; }
    double getMaximum() const { return maximum; }
    double getFactor() const { return factor; }
    double getOffset() const { return offset; }

private:
    void calculateConversion();

    int32_t levels;
    double minimum = 1e300;
    double maximum = -1e300;
    double factor = 1.0;
    double offset = 0.0;
};

KESTRELLE_IMAGING_END

#endif
