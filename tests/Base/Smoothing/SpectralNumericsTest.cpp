#include "Base/Smoothing/SpectralNumerics.h"

#include "Base/Smoothing/SmoothingExceptions.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace {

using Base::SampledCurve;

std::vector<double> randomSequence(std::size_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) {
        v = value(generator);
    }
    return x;
}

// Direct transform with exponent sign `direction`, no scaling.
std::vector<std::complex<double>> directDft(const std::vector<std::complex<double>>& x, int direction)
{
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t f = 0; f < n; ++f) {
        std::complex<long double> sum = 0.0L;
        for (std::size_t j = 0; j < n; ++j) {
            const long double angle = direction * 2.0L * 3.141592653589793238462643383279502884L *
                static_cast<long double>((f * j) % n) / static_cast<long double>(n);
            sum += std::complex<long double>(x[j].real(), x[j].imag()) *
                std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        out[f] = std::complex<double>(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
    }
    return out;
}

TEST(IsAlmostEqual, CountsUnitsInTheLastPlace)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double big = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, b;
        int64_t ulps;
        bool expected;
    };
    const Case cases[] = {
        {0.0, -0.0, 0, true},
        {1.0, 1.0 + std::ldexp(1.0, -52), 0, false},
        {1.0, 1.0 + std::ldexp(1.0, -52), 1, true},
        {1.0, std::nextafter(1.0, 0.0), 1, true},
        {0.0, 10 * tiny, 10, true},
        {0.0, 11 * tiny, 10, false},
        {-tiny, tiny, 2, true},
        {-tiny, tiny, 1, false},
        {0.0, 1e-300, 10, false},
        {-1.0, 1.0, 10, false},
        {inf, inf, 0, true},
        {big, inf, 1, true},
        // The distance of these two exceeds the signed 64-bit range.
        {big, -big, std::numeric_limits<int64_t>::max(), false},
        {-inf, inf, std::numeric_limits<int64_t>::max(), false},
        {2.0, 2.0, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base::isAlmostEqual(c.a, c.b, c.ulps), c.expected) << c.a << " " << c.b << " " << c.ulps;
        EXPECT_EQ(Base::isAlmostEqual(c.b, c.a, c.ulps), c.expected) << c.b << " " << c.a << " " << c.ulps;
    }
}

TEST(NextPowerOfTwoAbove, IsStrictlyAbove)
{
    const std::pair<int, int> cases[] = {{0, 1},  {1, 2},  {2, 4},   {3, 4},   {7, 8},
                                         {8, 16}, {9, 16}, {13, 16}, {16, 32}, {(1 << 29) + 1, 1 << 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base::nextPowerOfTwoAbove(c.first), c.second) << c.first;
    }
    // No int holds the answer for these.
    EXPECT_THROW(Base::nextPowerOfTwoAbove(1 << 30), Base::Exception);
    EXPECT_THROW(Base::nextPowerOfTwoAbove(-1), Base::Exception);
}

TEST(InterpolateLinear, GivesTheLineOrRefusesEqualPositions)
{
    double value = -1.0;
    EXPECT_TRUE(Base::interpolateLinear(1.0, 10.0, 3.0, 20.0, 2.5, value));
    EXPECT_DOUBLE_EQ(value, 17.5);
    EXPECT_TRUE(Base::interpolateLinear(1.0, 10.0, 3.0, 20.0, 5.0, value));
    EXPECT_DOUBLE_EQ(value, 30.0);
    EXPECT_FALSE(Base::interpolateLinear(2.0, 10.0, 2.0, 20.0, 2.0, value));
    EXPECT_EQ(value, 0.0);
}

TEST(Fft, ComplexTransformEqualsTheDirectTransformInBothDirections)
{
    for (std::size_t m : {1u, 2u, 4u, 8u, 32u}) {
        for (int direction : {1, -1}) {
            std::vector<double> x = randomSequence(2 * m, static_cast<unsigned>(m * 7 + direction + 3));
            std::vector<std::complex<double>> z(m);
            for (std::size_t i = 0; i < m; ++i) {
                z[i] = {x[2 * i], x[2 * i + 1]};
            }
            const auto expected = directDft(z, direction);
            Base::complexFft(x, direction);
            for (std::size_t i = 0; i < m; ++i) {
                EXPECT_NEAR(x[2 * i], expected[i].real(), 1e-12) << m << " " << direction << " " << i;
                EXPECT_NEAR(x[2 * i + 1], expected[i].imag(), 1e-12) << m << " " << direction << " " << i;
            }
        }
    }
}

TEST(Fft, RealTransformGivesThePackedSpectrumAndInvertsToHalfTheLengthTimesTheInput)
{
    for (std::size_t n : {2u, 4u, 8u, 16u, 64u}) {
        const std::vector<double> input = randomSequence(n, static_cast<unsigned>(n));
        std::vector<std::complex<double>> z(input.begin(), input.end());
        const auto expected = directDft(z, 1);
        std::vector<double> x = input;
        Base::realFft(x, 1);
        EXPECT_NEAR(x[0], expected[0].real(), 1e-12) << n;
        EXPECT_NEAR(x[1], expected[n / 2].real(), 1e-12) << n;
        for (std::size_t k = 1; k < n / 2; ++k) {
            EXPECT_NEAR(x[2 * k], expected[k].real(), 1e-12) << n << " frequency " << k;
            EXPECT_NEAR(x[2 * k + 1], expected[k].imag(), 1e-12) << n << " frequency " << k;
        }
        Base::realFft(x, -1);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], input[i] * static_cast<double>(n / 2), 1e-12) << n << " " << i;
        }
    }
}

TEST(Fft, RefusesLengthsThatAreNoPowerOfTwo)
{
    for (std::size_t size : {0u, 1u, 3u, 6u, 12u}) {
        std::vector<double> x(size, 1.0);
        const std::vector<double> before = x;
        EXPECT_THROW(Base::realFft(x, 1), Base::Exception) << size;
        EXPECT_THROW(Base::complexFft(x, 1), Base::Exception) << size;
        EXPECT_EQ(x, before);
    }
    std::vector<double> c;
    EXPECT_THROW(Base::crossCorrelate(std::vector<double>(8, 1.0), std::vector<double>(4, 1.0), c), Base::Exception);
}

TEST(CrossCorrelate, EqualsTheCircularSum)
{
    for (std::size_t n : {2u, 4u, 16u, 128u}) {
        const std::vector<double> a = randomSequence(n, 11);
        const std::vector<double> b = randomSequence(n, 12);
        std::vector<double> c;
        Base::crossCorrelate(a, b, c);
        ASSERT_EQ(c.size(), n);
        for (std::size_t j = 0; j < n; ++j) {
            double sum = 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                sum += a[(j + k) % n] * b[k];
            }
            EXPECT_NEAR(c[j], sum, 1e-11) << n << " " << j;
        }
        Base::crossCorrelate(a, a, c);
        EXPECT_EQ(std::max_element(c.begin(), c.end()) - c.begin(), 0) << n;
    }
}

// A smooth peak, rotated by `shift` samples (positive: to higher indices).
std::vector<double> peak(std::size_t n, int shift)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(i) - 20.0;
        x[(i + n + static_cast<std::size_t>(shift + static_cast<int>(n))) % n] = std::exp(-d * d / 18.0) + 0.1;
    }
    return x;
}

TEST(FindCorrelationLag, FindsKnownRotations)
{
    const Base::CorrelationLagFinder finder;
    for (bool smooth : {false, true}) {
        for (int shift : {-7, -3, -1, 0, 1, 3, 9}) {
            double top = 0.0;
            double bottom = 0.0;
            const double lag = finder.findCorrelationLag(peak(64, 0), peak(64, shift), top, bottom, smooth, 2, 2);
            EXPECT_EQ(lag, -shift) << "shift " << shift << " smooth " << smooth;
            EXPECT_GT(top, bottom);
        }
    }
    // Without smoothing the peak and the minimum are those of the correlation itself.
    std::vector<double> c;
    Base::crossCorrelate(peak(64, 0), peak(64, 3), c);
    double top = 0.0;
    double bottom = 0.0;
    finder.findCorrelationLag(peak(64, 0), peak(64, 3), top, bottom, false, 2, 2);
    EXPECT_EQ(top, *std::max_element(c.begin(), c.end()));
    EXPECT_EQ(bottom, *std::min_element(c.begin(), c.end()));
}

TEST(FindCorrelationLag, PassesTheSmoothingFailureOn)
{
    const Base::CorrelationLagFinder finder;
    double top = 0.0;
    double bottom = 0.0;
    // Order 0 is below the derivative order 1 of the correlation smoothing.
    EXPECT_EQ(thrownMessage<Base::SavitzkyGolayException>(
                  [&] { finder.findCorrelationLag(peak(16, 0), peak(16, 1), top, bottom, true, 2, 0); }),
              L"The polynomial order must be at least as high as the order of the derivative.");
    // A correlation shorter than the smoothing window.
    EXPECT_EQ(thrownMessage<Base::SavitzkyGolayException>(
                  [&] { finder.findCorrelationLag(peak(4, 0), peak(4, 1), top, bottom, true, 2, 2); }),
              L"Not enough input data given.");
}

TEST(SampledCurve, ReadsSamplesExactlyAndInterpolatesBetweenThem)
{
    const SampledCurve curve({1.0, 3.0, 2.0, 6.0}, 10.0, 11.5, 0.5);
    EXPECT_EQ(curve.valueAt(10.0), 1.0);
    EXPECT_EQ(curve.valueAt(10.5), 3.0);
    EXPECT_EQ(curve.valueAt(11.0), 2.0);
    EXPECT_EQ(curve.valueAt(11.5), 6.0);
    EXPECT_EQ(curve.valueAt(-100.0), 1.0);
    EXPECT_EQ(curve.valueAt(100.0), 6.0);
    EXPECT_DOUBLE_EQ(curve.valueAt(10.25), 2.0);
    EXPECT_DOUBLE_EQ(curve.valueAt(11.375), 5.0);
    EXPECT_EQ(SampledCurve().valueAt(1.0), 0.0);
}

TEST(SampledCurve, ReadsNoSampleBeyondItsValuesWhenEndAndStepDisagree)
{
    // `end` claims more samples than there are; a zero step claims none.
    const SampledCurve longEnd({1.0, 2.0, 3.0}, 0.0, 10.0, 1.0);
    EXPECT_EQ(longEnd.valueAt(5.0), 3.0);
    EXPECT_DOUBLE_EQ(longEnd.integrate(0.0, 10.0), 4.0);
    EXPECT_EQ(longEnd.integrate(2.5, 9.0), 0.0);
    const SampledCurve noStep({1.0, 2.0, 3.0}, 0.0, 2.0, 0.0);
    EXPECT_EQ(noStep.valueAt(1.0), 1.0);
    EXPECT_EQ(noStep.integrate(0.0, 2.0), 0.0);
    const SampledCurve backwards({1.0, 2.0, 3.0}, 0.0, 2.0, -1.0);
    EXPECT_EQ(backwards.integrate(0.0, 2.0), 0.0);
    EXPECT_EQ(SampledCurve({}, 0.0, 2.0, 1.0).integrate(0.0, 2.0), 0.0);
}

TEST(SampledCurve, IntegratesByTheTrapezoidRuleWithMeanHeightsAtPartialIntervals)
{
    const SampledCurve constant(std::vector<double>(9, 2.5), 1.0, 3.0, 0.25);
    EXPECT_DOUBLE_EQ(constant.integrate(1.0, 3.0), 2.5 * 8 * 0.25);
    EXPECT_DOUBLE_EQ(constant.integrate(-5.0, 50.0), 2.5 * 8 * 0.25);
    EXPECT_EQ(constant.integrate(3.0, 4.0), 0.0);
    EXPECT_EQ(constant.integrate(-1.0, 1.0), 0.0);
    EXPECT_EQ(constant.integrate(2.0, 1.5), 0.0);

    const SampledCurve line({0.0, 2.0, 4.0, 6.0}, 0.0, 3.0, 1.0);
    EXPECT_DOUBLE_EQ(line.integrate(0.0, 3.0), 9.0);
    EXPECT_DOUBLE_EQ(line.integrate(1.0, 2.0), 3.0);
    // Partial intervals weigh their length by the mean of the two samples around them:
    // [0.5, 1] counts 0.5 * (0 + 2) / 2, [1, 2] 3, [2, 2.5] 0.5 * (4 + 6) / 2.
    EXPECT_DOUBLE_EQ(line.integrate(0.5, 2.5), 0.5 + 3.0 + 2.5);
    // Both ends inside one interval: its covered length is counted once.
    EXPECT_DOUBLE_EQ(line.integrate(1.25, 1.75), 0.5 * (2.0 + 4.0) / 2);
}

}  // namespace
