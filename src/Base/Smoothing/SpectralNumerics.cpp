/*
 * Compares doubles by representable distance, interpolates on lines, transforms and correlates
 * sequences, and reads or integrates equidistantly sampled curves. findCorrelationLag calls
 * crossCorrelate, which sends copies of both sequences through realFft, multiplies the packed
 * spectra and transforms back; realFft in turn rests on complexFft. The transforms work in place
 * and unscaled, so whoever pairs a forward with an inverse one must divide by n/2. SampledCurve
 * stores its axis unchecked, and its methods test the step when they use it.
 */
#include "Base/Smoothing/SpectralNumerics.h"

#include "Base/Core/Exception.h"
#include "Base/Numeric/Math.h"
#include "Base/Smoothing/SavitzkyGolay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Base {

namespace {

bool isPowerOfTwo(std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// Maps the bit pattern of a double onto a signed integer that is ordered like the values.
int64_t orderedPattern(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits >> 63) != 0) {
        // Two's-complement wrap-around is intended: -0.0 lands on 0, -x just below 0.
        bits = 0x8000000000000000ULL - bits;
    }
    int64_t pattern = 0;
    std::memcpy(&pattern, &bits, sizeof pattern);
    return pattern;
}

void checkTransformLength(std::size_t size)
{
    if (size < 2 || !isPowerOfTwo(size)) {
        throw Exception(L"The sequence length must be a power of two.");
    }
}

}  // namespace

bool isAlmostEqual(double a, double b, int64_t maxUlps)
{
    if (maxUlps < 0) {
        return false;
    }
    const int64_t pa = orderedPattern(a);
    const int64_t pb = orderedPattern(b);
    // The distance may exceed the signed range; in unsigned arithmetic it is exact.
    const uint64_t distance = pa >= pb ? static_cast<uint64_t>(pa) - static_cast<uint64_t>(pb)
                                       : static_cast<uint64_t>(pb) - static_cast<uint64_t>(pa);
    return distance <= static_cast<uint64_t>(maxUlps);
}

bool interpolateLinear(double x1, double y1, double x2, double y2, double x, double& value)
{
    if (Math::equal(x1, x2, Math::EPSILON_D)) {
        value = 0.0;
        return false;
    }
    value = y2 - (x2 - x) * (y2 - y1) / (x2 - x1);
    return true;
}

bool interpolateLinearBySlope(double x1, double y1, double x2, double y2, double x, double& value)
{
    if (Math::equal(x1, x2, 1e-14)) {
        value = 0.0;
        return false;
    }
    value = y2 - (x2 - x) * ((y2 - y1) / (x2 - x1));
    return true;
}

int nextPowerOfTwoAbove(int n)
{
    // Below 2^30 the loop counts at most 30 bits, so the shift still fits an int. For 5 it counts
    // 3 bits and returns 8, for 8 it counts 4 and returns 16.
    if (n < 0 || n >= (1 << 30)) {
        throw Exception(L"No power of two above the length can be represented.");
    }
    int bits = 0;
    for (int rest = n; rest != 0; rest >>= 1) {
        ++bits;
    }
    return 1 << bits;
}

void complexFft(std::vector<double>& x, int direction)
{
    checkTransformLength(x.size());
    const std::size_t m = x.size() / 2;

    // Reorders the complex values by bit-reversed index: the carry of j runs from the top bit
    // downwards, for m = 8 through 0, 4, 2, 6, 1, 5, 3, 7. Without the test i < j each pair would
    // be swapped twice and end up unchanged.
    for (std::size_t i = 0, j = 0; i < m; ++i) {
        if (i < j) {
            std::swap(x[2 * i], x[2 * j]);
            std::swap(x[2 * i + 1], x[2 * j + 1]);
        }
        std::size_t bit = m >> 1;
        while (bit != 0 && (j & bit) != 0) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }

    for (std::size_t span = 1; span < m; span *= 2) {
        const double theta = direction * Math::PI / static_cast<double>(span);
        const double halfSine = std::sin(0.5 * theta);
        // This is cos(theta) - 1, written through the half angle because the direct difference
        // loses digits at small angles. wr and wi are then advanced by this rotation instead of
        // calling sin and cos for each r.
        const double wpr = -2.0 * halfSine * halfSine;
        const double wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        for (std::size_t r = 0; r < span; ++r) {
            for (std::size_t i = r; i < m; i += 2 * span) {
                const std::size_t j = i + span;
                const double tr = wr * x[2 * j] - wi * x[2 * j + 1];
                const double ti = wr * x[2 * j + 1] + wi * x[2 * j];
                x[2 * j] = x[2 * i] - tr;
                x[2 * j + 1] = x[2 * i + 1] - ti;
                x[2 * i] += tr;
                x[2 * i + 1] += ti;
            }
            const double previous = wr;
            wr = wr + (wr * wpr - wi * wpi);
            wi = wi + (wi * wpr + previous * wpi);
        }
    }
}

void realFft(std::vector<double>& x, int direction)
{
    checkTransformLength(x.size());
    const std::size_t n = x.size();
    double theta = Math::PI / static_cast<double>(n / 2);
    const double c1 = 0.5;
    double c2 = -0.5;
    // Forward, the n reals are taken as n/2 complex values (even elements real, odd ones
    // imaginary), transformed, and then separated below. The inverse undoes the separation first,
    // with the opposite angle and sign, and transforms last.
    if (direction == 1) {
        complexFft(x, 1);
    } else {
        theta = -theta;
        c2 = 0.5;
    }
    const double halfSine = std::sin(0.5 * theta);
    const double wpr = -2.0 * halfSine * halfSine;
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr;
    double wi = wpi;
    // Frequencies i and n/2 - i are computed together from each other's old values. The partners
    // meet at n/4, where the formulas would return the element unchanged, so the loop stops before
    // it.
    for (std::size_t i = 1; i < n / 4; ++i) {
        const std::size_t a = 2 * i;
        const std::size_t b = n - 2 * i;
        const double h1r = c1 * (x[a] + x[b]);
        const double h1i = c1 * (x[a + 1] - x[b + 1]);
        const double h2r = -c2 * (x[a + 1] + x[b + 1]);
        const double h2i = c2 * (x[a] - x[b]);
        x[a] = h1r + wr * h2r - wi * h2i;
        x[a + 1] = h1i + wr * h2i + wi * h2r;
        x[b] = h1r - wr * h2r + wi * h2i;
        x[b + 1] = -h1i + wr * h2i + wi * h2r;
        const double previous = wr;
        wr = wr + (wr * wpr - wi * wpi);
        wi = wi + (wi * wpr + previous * wpi);
    }
    const double d0 = x[0];
    const double d1 = x[1];
    // The terms of frequency 0 and n/2 are both real and share the first two elements. With n = 2,
    // {3, 1} becomes {4, 2}, and the inverse gives 0.5 * 6 = 3 and 0.5 * 2 = 1.
    if (direction == 1) {
        x[0] = d0 + d1;
        x[1] = d0 - d1;
    } else {
        x[0] = 0.5 * (d0 + d1);
        x[1] = 0.5 * (d0 - d1);
        complexFft(x, -1);
    }
}

void crossCorrelate(const std::vector<double>& a, const std::vector<double>& b, std::vector<double>& c)
{
    if (a.size() != b.size()) {
        throw Exception(L"The sequences to correlate differ in length.");
    }
    checkTransformLength(a.size());
    const std::size_t n = a.size();
    // c is filled before b is copied, so c may be the same vector as a but not the same as b.
    c = a;
    std::vector<double> t = b;
    realFft(c, 1);
    realFft(t, 1);
    // The product with the conjugate spectrum; the scale undoes the inverse's factor n/2.
    const double h = static_cast<double>(n / 2);
    for (std::size_t q = 2; q + 2 <= n; q += 2) {
        const double ar = c[q];
        const double ai = c[q + 1];
        const double br = t[q];
        const double bi = t[q + 1];
        c[q] = (ar * br + ai * bi) / h;
        c[q + 1] = (ai * br - ar * bi) / h;
    }
    // These are two separate real terms, not one complex number, so each is multiplied on its own.
    // For a = {1, 2} and b = {3, 4}, {3, -1} times {7, -1} gives {21, 1}, and the inverse returns
    // {11, 10}.
    c[0] = c[0] * t[0] / h;
    c[1] = c[1] * t[1] / h;
    realFft(c, -1);
}

double CorrelationLagFinder::findCorrelationLag(const std::vector<double>& reference,
                                                const std::vector<double>& channel, double& peak, double& minimum,
                                                bool smooth, int smoothHalfWidth, int smoothOrder) const
{
    std::vector<double> correlation;
    crossCorrelate(reference, channel, correlation);
    if (smooth) {
        SavitzkyGolay::InputData request;
        request.past = smoothHalfWidth;
        request.future = smoothHalfWidth;
        request.derivativeOrder = 1;
        request.polynomialOrder = smoothOrder;
        request.data = correlation;
        request.smoothedData = &correlation;
        SavitzkyGolay(request).process();
    }
    const auto best = std::max_element(correlation.begin(), correlation.end());
    peak = *best;
    minimum = *std::min_element(correlation.begin(), correlation.end());
    const auto index = static_cast<int64_t>(best - correlation.begin());
    const auto n = static_cast<int64_t>(correlation.size());
    // The correlation is circular, so the upper half of the indices stands for negative lags: with
    // n = 8, index 3 gives 3, index 4 gives -4 and index 7 gives -1.
    return static_cast<double>(index < n / 2 ? index : index - n);
}

SampledCurve::SampledCurve() : start(0.0), end(0.0), step(0.0)
{
}

SampledCurve::SampledCurve(std::vector<double> values_, double start_, double end_, double step_)
    : values(std::move(values_)), start(start_), end(end_), step(step_)
{
}

double SampledCurve::valueAt(double x) const
{
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t last = values.size() - 1;
    if (x <= start) {
        return values.front();
    }
    if (x >= end) {
        return values.back();
    }
    // A zero or negative step places no sample after the first one.
    if (!(step > 0.0)) {
        return values.front();
    }
    // `end` may lie beyond the last sample: such positions read the last one.
    const double d = (x - start) / step;
    // A NaN position passes the comparisons above and ends here with the first sample, before d is
    // turned into an index.
    if (!(d > 0.0)) {
        return values.front();
    }
    if (d >= static_cast<double>(last)) {
        return values.back();
    }
    const auto i0 = static_cast<std::size_t>(std::floor(d));
    const auto i1 = static_cast<std::size_t>(std::ceil(d));
    if (i0 == i1) {
        return values[i0];
    }
    double value = 0.0;
    interpolateLinear(start + static_cast<double>(i0) * step, values[i0], start + static_cast<double>(i1) * step,
                      values[i1], x, value);
    return value;
}

double SampledCurve::integrate(double lower, double upper) const
{
    // The negated form also returns 0 for a NaN limit. Limits in reverse order give 0 too, not a
    // negative area.
    if (!(lower < upper && lower < end && upper > start) || values.empty() || !(step > 0.0)) {
        return 0.0;
    }
    lower = std::max(lower, start);
    upper = std::min(upper, end);
    const double last = static_cast<double>(values.size() - 1);
    const double fl = std::max((lower - start) / step, 0.0);
    const double fh = std::min((upper - start) / step, last);
    // Both ends must fall on the samples, in order; otherwise nothing of them is covered.
    if (!(std::isfinite(fl) && std::isfinite(fh) && fl < fh)) {
        return 0.0;
    }
    // These are the first and last samples inside the limits. Values 0, 2, 4, 6 from start 0 at
    // step 1 over [0.5, 2.5] give i0 = 1 and i1 = 2: 0.5 on the left, 2.5 on the right and 3 in
    // between, 6 in total.
    const auto i0 = static_cast<std::size_t>(std::ceil(fl));
    const auto i1 = static_cast<std::size_t>(std::floor(fh));
    if (i0 > i1) {
        // Both ends inside one interval: count its covered part once, not once per end.
        return (fh - fl) * step * (values[i1] + values[i0]) / 2.0;
    }
    double sum = 0.0;
    // Besides skipping a negligible slice, this keeps i0 - 1 valid: i0 is 0 only when fl is
    // exactly 0, which the test excludes.
    if (!Math::equal(static_cast<double>(i0), fl, 1e-8)) {
        sum += (static_cast<double>(i0) - fl) * step * (values[i0 - 1] + values[i0]) / 2.0;
    }
    // Likewise i1 is the last sample only when fh equals it, so i1 + 1 is not read past the end.
    if (!Math::equal(static_cast<double>(i1), fh, 1e-8)) {
        sum += (fh - static_cast<double>(i1)) * step * (values[i1] + values[i1 + 1]) / 2.0;
    }
    for (std::size_t i = i0; i < i1; ++i) {
        sum += step * (values[i] + values[i + 1]) / 2.0;
    }
    return sum;
}

}  // namespace Base
