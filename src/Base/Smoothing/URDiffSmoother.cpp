/*
 * Smooths a curve and differentiates it through least-squares quintic fits in sliding windows.
 * process() checks the record, then uses a SmoothingDifferentiator in the order load, run, store.
 * run makes two passes: the first tries one common half-width after another and notes for each
 * point the last one whose fit passed, the second refits each centre at its own width and adds the
 * polynomial's values and slopes to every point it covers. The sums are finally divided by the
 * number of contributions. The caller's vectors are written only after run has succeeded.
 */
#include "Base/Smoothing/URDiffSmoother.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Base/Numeric/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define SMOOTHER_FAILURE(message) BASE_ALGORITHM_FAILURE(Exception, (message), (message))
#define DIFFERENTIATOR_FAILURE(check) BASE_ALGORITHM_FAILURE(Exception, (check), L"Internal Error.")

namespace Base {

namespace {

// Power sums of the abscissae t = k/4, k = -w ... w, and the determinants of the odd and the
// even normal equations of a quintic fit over them.
struct WindowMoments {
    // Odd power sums are missing because they cancel over the symmetric window. For w = 3, s0 is 7
    // and s2 is 2 * (1 + 4 + 9) / 16 = 1.75.
    double s0 = 0.0;
    double s2 = 0.0;
    double s4 = 0.0;
    double s6 = 0.0;
    double s8 = 0.0;
    double s10 = 0.0;
    double oddDeterminant = 0.0;
    double evenDeterminant = 0.0;
    double determinant = 0.0;
};

// P(t) = c5 t^5 + c4 t^4 + c3 t^3 + c2 t^2 + c1 t + c0 with t = (x - centre)/4.
struct QuinticCoefficients {
    double c5 = 0.0;
    double c4 = 0.0;
    double c3 = 0.0;
    double c2 = 0.0;
    double c1 = 0.0;
    double c0 = 0.0;

    double valueAt(double t) const
    {
        return c5 * std::pow(t, 5) + c4 * std::pow(t, 4) + c3 * std::pow(t, 3) + c2 * std::pow(t, 2) + c1 * t + c0;
    }
    // This is the derivative with respect to t; neighbouring points are a quarter of t apart, so
    // the slope per point is this value divided by 4.
    double slopeAt(double t) const
    {
        return 5 * c5 * std::pow(t, 4) + 4 * c4 * std::pow(t, 3) + 3 * c3 * std::pow(t, 2) + 2 * c2 * t + c1;
    }
};

double determinant3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The working object of one process() call. Its vectors are indexed from 1, element 0 unused.
class SmoothingDifferentiator {
public:
    void load(const std::vector<double>& data);
    bool run(int minRange, int maxRange, double errorValue);
    void store(std::vector<double>* smoothed, std::vector<double>* derivative, std::vector<double>* window) const;

private:
    void computeMoments(int centre, WindowMoments& moments) const;
    void fitWindow(int centre, const WindowMoments& moments, QuinticCoefficients& coefficients) const;
    void checkWindow(int centre, const QuinticCoefficients& coefficients, int w);
    bool isSingular(const WindowMoments& moments) const
    {
        return Math::equal(moments.determinant, 0.0, Math::EPSILON_D);
    }

    int m_count = 0;
    std::vector<double> m_values;
    std::vector<double> m_work;
    std::vector<double> m_smoothSum;
    std::vector<double> m_derivativeSum;
    std::vector<double> m_coverage;
    // The half-width that computeMoments and fitWindow use for each centre; it must be set before
    // either is called.
    std::vector<double> m_halfWidth;
    std::vector<double> m_bestWidth;
    int m_minRange = 3;
    int m_maxRange = 30;
    double m_errorRatio = 3.0;
};

void SmoothingDifferentiator::load(const std::vector<double>& data)
{
    if (data.empty()) {
        DIFFERENTIATOR_FAILURE(L"No input data give.");
    }
    m_count = static_cast<int>(data.size());
    m_values.assign(data.size() + 1, 0.0);
    std::copy(data.begin(), data.end(), m_values.begin() + 1);
}

bool SmoothingDifferentiator::run(int minRange, int maxRange, double errorValue)
{
    m_minRange = minRange;
    m_maxRange = maxRange;
    m_errorRatio = errorValue / 100.0;
    const std::size_t size = static_cast<std::size_t>(m_count) + 1;
    m_work = m_values;
    m_smoothSum.assign(size, 0.0);
    m_derivativeSum.assign(size, 0.0);
    m_coverage.assign(size, 0.0);
    m_halfWidth.assign(size, 0.0);
    // Half-width 3 stands for every point until checkWindow accepts one.
    m_bestWidth.assign(size, 3.0);

    // Width search. Beyond the half-width at which a window no longer fits into the curve
    // nothing can change, so the search stops there whatever the maximum.
    for (int64_t w = minRange; w <= maxRange && 2 * w + 1 <= m_count; ++w) {
        // w has 64 bits so that 2 * w + 1 cannot overflow for a large maxRange; inside the loop it
        // is bounded by m_count and fits an int.
        const int width = static_cast<int>(w);
        std::fill(m_halfWidth.begin() + 1, m_halfWidth.end(), static_cast<double>(width));
        WindowMoments moments;
        // The sums depend on the width alone, so one set computed at the first centre serves all
        // centres of this width.
        computeMoments(width + 1, moments);
        if (isSingular(moments)) {
            return false;
        }
        // Only centres with a full window on both sides are tried: 10 points and width 3 leave
        // centres 4 to 7.
        for (int a = width + 1; a <= m_count - width; ++a) {
            QuinticCoefficients coefficients;
            fitWindow(a, moments, coefficients);
            checkWindow(a, coefficients, width);
        }
    }
    // From here on each point has its own width, which is why the second pass computes the moments
    // anew for each centre. An accepted width was tested only where its window fits, so it fits
    // again here.
    m_halfWidth = m_bestWidth;
    m_halfWidth[0] = 0.0;
    m_work = m_values;

    for (int64_t centre = static_cast<int64_t>(minRange) + 1; centre <= m_count - static_cast<int64_t>(minRange);
         ++centre) {
        const int b = static_cast<int>(centre);
        WindowMoments moments;
        computeMoments(b, moments);
        if (isSingular(moments)) {
            return false;
        }
        QuinticCoefficients coefficients;
        fitWindow(b, moments, coefficients);
        const int w = static_cast<int>(m_halfWidth[static_cast<std::size_t>(b)]);
        // Points before the first centre can still receive values, from windows that reach over
        // them: with half-width 3, centre 4 covers points 1 to 7.
        for (int k = -w; k <= w; ++k) {
            const int index = b + k;
            if (index < 1 || index > m_count) {
                DIFFERENTIATOR_FAILURE(L"Invalid index.");
            }
            const double t = k / 4.0;
            const auto i = static_cast<std::size_t>(index);
            m_smoothSum[i] += coefficients.valueAt(t);
            m_derivativeSum[i] += coefficients.slopeAt(t) / 4.0;
            m_coverage[i] += 1.0;
        }
    }
    for (std::size_t i = 1; i < size; ++i) {
        // A point that no window covers keeps the sum 0 instead of becoming 0/0.
        const double divisor = m_coverage[i] == 0.0 ? 1.0 : m_coverage[i];
        m_smoothSum[i] /= divisor;
        m_derivativeSum[i] /= divisor;
    }
    return true;
}

void SmoothingDifferentiator::computeMoments(int centre, WindowMoments& m) const
{
    const int w = static_cast<int>(m_halfWidth[static_cast<std::size_t>(centre)]);
    for (int k = -w; k <= w; ++k) {
        const double t = k / 4.0;
        // The sums are added to what is already there, so the caller must pass a fresh
        // WindowMoments.
        m.s0 += 1.0;
        m.s2 += std::pow(t, 2);
        m.s4 += std::pow(t, 4);
        m.s6 += std::pow(t, 6);
        m.s8 += std::pow(t, 8);
        m.s10 += std::pow(t, 10);
    }
    m.oddDeterminant = determinant3(m.s2, m.s4, m.s6, m.s4, m.s6, m.s8, m.s6, m.s8, m.s10);
    m.evenDeterminant = determinant3(m.s0, m.s2, m.s4, m.s2, m.s4, m.s6, m.s4, m.s6, m.s8);
    m.determinant = m.oddDeterminant * m.evenDeterminant;
}

void SmoothingDifferentiator::fitWindow(int centre, const WindowMoments& m, QuinticCoefficients& c) const
{
    const int w = static_cast<int>(m_halfWidth[static_cast<std::size_t>(centre)]);
    double y0 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    double y4 = 0.0;
    double y5 = 0.0;
    for (int k = -w; k <= w; ++k) {
        const int index = centre + k;
        if (index < 1 || index > m_count) {
            DIFFERENTIATOR_FAILURE(L"Invalid Index.");
        }
        const double t = k / 4.0;
        const double y = m_work[static_cast<std::size_t>(index)];
        y0 += y;
        y1 += y * t;
        y2 += y * std::pow(t, 2);
        y3 += y * std::pow(t, 3);
        y4 += y * std::pow(t, 4);
        y5 += y * std::pow(t, 5);
    }
    // The abscissae are symmetric, so odd and even coefficients have separate normal
    // equations; each is solved by Cramer's rule over the product of both determinants.
    const double d = m.determinant;
    // Each unknown has its own column replaced by the y sums. The factor evenDeterminant cancels
    // against d and leaves a division by oddDeterminant; for the even coefficients it is the other
    // way round. d must not be zero, which run tests before it calls this method.
    c.c1 = determinant3(y1, m.s4, m.s6, y3, m.s6, m.s8, y5, m.s8, m.s10) * m.evenDeterminant / d;
    c.c3 = determinant3(m.s2, y1, m.s6, m.s4, y3, m.s8, m.s6, y5, m.s10) * m.evenDeterminant / d;
    c.c5 = determinant3(m.s2, m.s4, y1, m.s4, m.s6, y3, m.s6, m.s8, y5) * m.evenDeterminant / d;
    c.c0 = determinant3(y0, m.s2, m.s4, y2, m.s4, m.s6, y4, m.s6, m.s8) * m.oddDeterminant / d;
    c.c2 = determinant3(m.s0, y0, m.s4, m.s2, y2, m.s6, m.s4, y4, m.s8) * m.oddDeterminant / d;
    c.c4 = determinant3(m.s0, m.s2, y0, m.s2, m.s4, y2, m.s4, m.s6, y4) * m.oddDeterminant / d;
}

void SmoothingDifferentiator::checkWindow(int centre, const QuinticCoefficients& c, int w)
{
    if (centre < 1 || centre > m_count) {
        DIFFERENTIATOR_FAILURE(L"Index out of range.");
    }
    const int halfWidth = static_cast<int>(m_halfWidth[static_cast<std::size_t>(centre)]);
    for (int k = -halfWidth; k <= halfWidth; ++k) {
        const int index = centre + k;
        if (index < 1 || index > m_count) {
            DIFFERENTIATOR_FAILURE(L"Index out of range.");
        }
        const double p = c.valueAt(k / 4.0);
        // The deviation is relative to the fitted value, so a fit of exactly zero cannot be judged
        // and the width is not accepted.
        if (p == 0.0) {
            return;
        }
        const double deviation = std::fabs(m_values[static_cast<std::size_t>(index)] - p) / std::fabs(p);
        // The negated form also rejects the width on a NaN deviation. At 3 percent and p = 100, a
        // value of 102 passes (0.02) and 104 fails (0.04).
        if (!(deviation <= m_errorRatio)) {
            return;
        }
    }
    // run tries the widths in rising order, so a later success overwrites an earlier one, even if
    // a width in between failed.
    m_bestWidth[static_cast<std::size_t>(centre)] = w;
}

void SmoothingDifferentiator::store(std::vector<double>* smoothed, std::vector<double>* derivative,
                                    std::vector<double>* window) const
{
    if (m_count <= 0) {
        DIFFERENTIATOR_FAILURE(L"Invalid input data count.");
    }
    const auto n = static_cast<std::size_t>(m_count);
    const auto copyInto = [n](const std::vector<double>& from, std::vector<double>* to) {
        // A null or too short target is skipped silently; in a longer one the elements past the
        // curve keep their contents.
        if (to != nullptr && to->size() >= n) {
            std::copy(from.begin() + 1, from.begin() + 1 + static_cast<std::ptrdiff_t>(n), to->begin());
        }
    };
    copyInto(m_smoothSum, smoothed);
    copyInto(m_derivativeSum, derivative);
    copyInto(m_bestWidth, window);
}

}  // namespace

// The record is copied, but its pointers still refer to the caller's vectors, which must live
// until process() returns.
URDiffSmoother::URDiffSmoother(const InputData& input) : m_input(input)
{
}

URDiffSmoother::~URDiffSmoother() = default;

void URDiffSmoother::preProcess()
{
    const InputData& in = m_input;
    if (in.data == nullptr) {
        SMOOTHER_FAILURE(L"No input data container given.");
    }
    if (in.data->size() <= 3) {
        SMOOTHER_FAILURE(L"Not enough input data available.");
    }
    if (in.smoothedData == nullptr && in.derivativeData == nullptr) {
        SMOOTHER_FAILURE(L"No output data container given.");
    }
    if (in.minRange <= 0) {
        SMOOTHER_FAILURE(L"Invalid minimum range value.");
    }
    if (in.maxRange < in.minRange) {
        SMOOTHER_FAILURE(L"Maximum range value must be greater or equal the minimum range value.");
    }
    // The negated form also rejects NaN; zero is accepted and demands an exact fit.
    if (!(in.errorValue >= 0.0)) {
        SMOOTHER_FAILURE(L"Error value must be positive.");
    }
    // The working object counts the points in an int.
    if (in.data->size() > static_cast<std::size_t>(INT32_MAX / 2)) {
        SMOOTHER_FAILURE(L"Too many input data values.");
    }
}

bool URDiffSmoother::process()
{
    // The vectors behind the pointers may have changed since an earlier preProcess(), so the
    // checks run again.
    preProcess();
    SmoothingDifferentiator differentiator;
    // load copies the curve and store writes at the very end, so an output may be the input vector
    // itself.
    differentiator.load(*m_input.data);
    const bool done = differentiator.run(m_input.minRange, m_input.maxRange, m_input.errorValue);
    if (done) {
        differentiator.store(m_input.smoothedData, m_input.derivativeData, m_input.windowData);
    }
    return done;
}

}  // namespace Base
