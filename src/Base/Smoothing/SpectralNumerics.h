#ifndef BASE_UTILITIES_SPECTRALNUMERICS_H
#define BASE_UTILITIES_SPECTRALNUMERICS_H

#include <cstdint>
#include <vector>

namespace Base {

// True when a and b lie at most maxUlps representable doubles apart; -0.0 and +0.0 coincide.
bool isAlmostEqual(double a, double b, int64_t maxUlps);

// The value at x of the straight line through (x1, y1) and (x2, y2); false (value 0) when
// the two positions are equal.
bool interpolateLinear(double x1, double y1, double x2, double y2, double x, double& value);
// The same line, with positions closer than 1e-14 counting as equal and the slope formed
// before it is applied, as the peak and edge measurements compute it.
bool interpolateLinearBySlope(double x1, double y1, double x2, double y2, double x, double& value);

// The smallest power of two strictly greater than n (a power of two is doubled).
int nextPowerOfTwoAbove(int n);

// Radix-2 transforms in place, unscaled; direction +1 multiplies by e^(+i...). A complex
// sequence of m values is stored as 2m doubles (real, imaginary). The lengths must be powers
// of two (at least 2 doubles); others throw Base::Exception before anything is touched.
void complexFft(std::vector<double>& x, int direction);
// Forward (+1): n real values become the packed spectrum (element 0 the zero-frequency term,
// element 1 the term of frequency n/2, then real and imaginary parts of frequencies 1 ...
// n/2 - 1). Inverse (-1) returns n/2 times the sequence that was transformed forward.
void realFft(std::vector<double>& x, int direction);

// c[j] = sum over k of a[(j + k) mod n] * b[k], for two sequences of one power-of-two length.
void crossCorrelate(const std::vector<double>& a, const std::vector<double>& b, std::vector<double>& c);

// Finds by how many samples a channel curve is displaced against a reference curve.
class CorrelationLagFinder {
public:
    // The lag of best circular correlation: positive when the channel's features lie at lower
    // indices than the reference's. With `smooth` the correlation is first smoothed by a
    // Savitzky-Golay filter, whose SavitzkyGolayException passes to the caller.
    double findCorrelationLag(const std::vector<double>& reference, const std::vector<double>& channel, double& peak,
                              double& minimum, bool smooth, int smoothHalfWidth, int smoothOrder) const;
};

// A curve sampled on an equidistant axis: sample k lies at start + k * step. `end` is used as
// stored; it need not be the position of the last sample.
struct SampledCurve {
    SampledCurve();
    SampledCurve(std::vector<double> values, double start, double end, double step);

    // Linear interpolation between neighbouring samples; the end samples outside the curve.
    double valueAt(double x) const;
    // Trapezoid rule over [lower, upper] cut to the curve; a partial interval at either end
    // takes the mean of its two samples.
    double integrate(double lower, double upper) const;

    std::vector<double> values;
    double start;
    double end;
    double step;
};

}  // namespace Base

#endif
