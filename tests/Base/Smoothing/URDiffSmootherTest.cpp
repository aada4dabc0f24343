#include "Base/Smoothing/URDiffSmoother.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Base::URDiffSmoother;

struct Outputs {
    std::vector<double> smoothed;
    std::vector<double> derivative;
    std::vector<double> window;

    explicit Outputs(std::size_t n, double fill = -7.0) : smoothed(n, fill), derivative(n, fill), window(n, fill) { }
};

URDiffSmoother::InputData request(std::vector<double>* data, Outputs& out, int minRange, int maxRange,
                                  double errorValue)
{
    URDiffSmoother::InputData in;
    in.data = data;
    in.smoothedData = &out.smoothed;
    in.derivativeData = &out.derivative;
    in.windowData = &out.window;
    in.minRange = minRange;
    in.maxRange = maxRange;
    in.errorValue = errorValue;
    return in;
}

// Least-squares quintic through (k, y[k]) for offsets k = -w ... w, solved independently in
// long double; returns the coefficients of powers of k.
std::vector<long double> fitQuintic(const std::vector<double>& y, int centre, int w)
{
    const int n = 6;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0.0L));
    for (int k = -w; k <= w; ++k) {
        const long double v = y[static_cast<std::size_t>(centre + k)];
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                a[i][j] += std::pow(static_cast<long double>(k), i + j);
            }
            a[i][n] += v * std::pow(static_cast<long double>(k), i);
        }
    }
    for (int col = 0; col < n; ++col) {
        int best = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[best][col])) {
                best = r;
            }
        }
        std::swap(a[col], a[best]);
        for (int r = 0; r < n; ++r) {
            if (r != col) {
                const long double f = a[r][col] / a[col][col];
                for (int c = col; c <= n; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    std::vector<long double> c(n);
    for (int i = 0; i < n; ++i) {
        c[i] = a[i][n] / a[i][i];
    }
    return c;
}

TEST(URDiffSmoother, ReproducesAQuinticAndItsDerivative)
{
    const int n = 60;
    std::vector<double> data(n);
    std::vector<double> slope(n);
    for (int x = 1; x <= n; ++x) {
        const double u = (x - 30.0) / 20.0;
        data[x - 1] = 100 + 3 * u - 2 * u * u + 0.5 * std::pow(u, 3) + 0.2 * std::pow(u, 4) - 0.05 * std::pow(u, 5);
        slope[x - 1] = (3 - 4 * u + 1.5 * u * u + 0.8 * std::pow(u, 3) - 0.25 * std::pow(u, 4)) / 20.0;
    }
    Outputs out(n);
    URDiffSmoother smoother(request(&data, out, 3, 12, 1e-4));
    smoother.preProcess();
    ASSERT_TRUE(smoother.process());
    for (int a = 1; a <= n; ++a) {
        const auto i = static_cast<std::size_t>(a - 1);
        EXPECT_NEAR(out.smoothed[i], data[i], 1e-9) << a;
        EXPECT_NEAR(out.derivative[i], slope[i], 1e-9) << a;
        // Every window fits the polynomial, so each point gets the widest one that fits
        // into the curve; where not even 3 fits, the start value 3 stays.
        EXPECT_EQ(out.window[i], std::max(3, std::min({a - 1, n - a, 12}))) << a;
    }
}

TEST(URDiffSmoother, NarrowsTheWindowsThatWouldSpanAStep)
{
    const int n = 60;
    std::vector<double> data(n);
    for (int x = 1; x <= n; ++x) {
        data[x - 1] = 100 + 0.5 * x - 0.01 * x * x + (x > 30 ? 50.0 : 0.0);
    }
    Outputs out(n);
    URDiffSmoother smoother(request(&data, out, 3, 10, 1e-4));
    ASSERT_TRUE(smoother.process());
    for (int a = 1; a <= n; ++a) {
        const int limit = std::min({a - 1, n - a, 10, a <= 30 ? 30 - a : a - 31});
        EXPECT_EQ(out.window[static_cast<std::size_t>(a - 1)], limit >= 3 ? limit : 3) << a;
    }
}

TEST(URDiffSmoother, AveragesTheFitsOfAllCoveringWindows)
{
    // Any error is accepted, so the widths depend on the fit into the curve alone; each
    // point is then the mean of the quintics fitted over every window covering it.
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> value(10.0, 20.0);
    const int n = 25;
    std::vector<double> data(n);
    for (double& v : data) {
        v = value(generator);
    }
    Outputs out(n);
    URDiffSmoother smoother(request(&data, out, 3, 6, 1e12));
    ASSERT_TRUE(smoother.process());

    std::vector<double> padded(n + 1, 0.0);
    std::copy(data.begin(), data.end(), padded.begin() + 1);
    std::vector<long double> sum(n + 1, 0.0L);
    std::vector<long double> slopeSum(n + 1, 0.0L);
    std::vector<int> coverage(n + 1, 0);
    for (int b = 4; b <= n - 3; ++b) {
        const int w = std::min({b - 1, n - b, 6});
        ASSERT_EQ(out.window[static_cast<std::size_t>(b - 1)], w) << b;
        const std::vector<long double> c = fitQuintic(padded, b, w);
        for (int k = -w; k <= w; ++k) {
            long double p = 0.0L;
            long double dp = 0.0L;
            for (int j = 5; j >= 0; --j) {
                p = p * k + c[j];
            }
            for (int j = 5; j >= 1; --j) {
                dp = dp * k + j * c[j];
            }
            sum[b + k] += p;
            slopeSum[b + k] += dp;
            ++coverage[b + k];
        }
    }
    for (int a = 1; a <= n; ++a) {
        ASSERT_GT(coverage[a], 0) << a;
        EXPECT_NEAR(out.smoothed[static_cast<std::size_t>(a - 1)], static_cast<double>(sum[a] / coverage[a]), 1e-9)
            << a;
        EXPECT_NEAR(out.derivative[static_cast<std::size_t>(a - 1)], static_cast<double>(slopeSum[a] / coverage[a]),
                    1e-9)
            << a;
    }
}

TEST(URDiffSmoother, HandlesCurvesThatNoWindowFits)
{
    // Ten values and half-width 3 only: centres 4 ... 7 cover every point.
    std::vector<double> ten(10);
    for (int i = 0; i < 10; ++i) {
        ten[static_cast<std::size_t>(i)] = 5.0 + i;
    }
    Outputs out(10);
    ASSERT_TRUE(URDiffSmoother(request(&ten, out, 3, 3, 1.0)).process());
    EXPECT_EQ(out.window, std::vector<double>(10, 3.0));
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(out.smoothed[i], ten[i], 1e-10) << i;
        EXPECT_NEAR(out.derivative[i], 1.0, 1e-10) << i;
    }

    // Six values: no window of half-width 3 fits, nothing is covered.
    std::vector<double> six = {1, 2, 3, 4, 5, 6};
    Outputs none(6);
    ASSERT_TRUE(URDiffSmoother(request(&six, none, 3, 30, 1.0)).process());
    EXPECT_EQ(none.smoothed, std::vector<double>(6, 0.0));
    EXPECT_EQ(none.derivative, std::vector<double>(6, 0.0));
    EXPECT_EQ(none.window, std::vector<double>(6, 3.0));

    // A huge maximum is no reason to search long: beyond half-width 4 no window fits.
    Outputs four(10);
    ASSERT_TRUE(URDiffSmoother(request(&ten, four, 3, 4, 1.0)).process());
    Outputs wide(10);
    ASSERT_TRUE(URDiffSmoother(request(&ten, wide, 3, std::numeric_limits<int>::max(), 1.0)).process());
    EXPECT_EQ(wide.window, four.window);
    EXPECT_EQ(wide.smoothed, four.smoothed);
    EXPECT_EQ(wide.window[4], 4.0);
}

TEST(URDiffSmoother, FailsOnSingularWindowsWithoutWritingAnything)
{
    std::vector<double> data(10, 2.0);
    for (int minRange : {1, 2}) {
        Outputs out(10);
        EXPECT_FALSE(URDiffSmoother(request(&data, out, minRange, 5, 1.0)).process()) << minRange;
        EXPECT_EQ(out.smoothed, std::vector<double>(10, -7.0));
        EXPECT_EQ(out.derivative, std::vector<double>(10, -7.0));
        EXPECT_EQ(out.window, std::vector<double>(10, -7.0));
    }
}

TEST(URDiffSmoother, WritesOnlyOutputsLongEnoughForTheCurve)
{
    std::vector<double> data(12, 4.0);
    Outputs out(12);
    out.derivative.assign(11, -7.0);
    URDiffSmoother::InputData in = request(&data, out, 3, 4, 1.0);
    ASSERT_TRUE(URDiffSmoother(in).process());
    EXPECT_EQ(out.derivative, std::vector<double>(11, -7.0));
    EXPECT_NEAR(out.smoothed[0], 4.0, 1e-12);
    EXPECT_NE(out.window[0], -7.0);

    // Longer outputs keep their tail.
    std::vector<double> longer(14, -7.0);
    in.smoothedData = &longer;
    ASSERT_TRUE(URDiffSmoother(in).process());
    EXPECT_NEAR(longer[11], 4.0, 1e-12);
    EXPECT_EQ(longer[12], -7.0);
    EXPECT_EQ(longer[13], -7.0);
}

TEST(URDiffSmoother, RefusesBadRecords)
{
    std::vector<double> data(10, 1.0);
    std::vector<double> four(4, 1.0);
    std::vector<double> three(3, 1.0);
    struct Case {
        std::vector<double>* data;
        bool outputs;
        int minRange, maxRange;
        double errorValue;
        const wchar_t* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {nullptr, true, 3, 30, 3.0, L"No input data container given."},
        {&three, true, 3, 30, 3.0, L"Not enough input data available."},
        {&data, false, 3, 30, 3.0, L"No output data container given."},
        {&data, true, 0, 30, 3.0, L"Invalid minimum range value."},
        {&data, true, -4, 30, 3.0, L"Invalid minimum range value."},
        {&data, true, 5, 4, 3.0, L"Maximum range value must be greater or equal the minimum range value."},
        {&data, true, 3, 30, -1.0, L"Error value must be positive."},
        {&data, true, 3, 30, nan, L"Error value must be positive."},
        {&four, true, 3, 3, 0.0, L"<nothing thrown>"},
    };
    for (const Case& c : cases) {
        Outputs out(10);
        URDiffSmoother::InputData in = request(c.data, out, c.minRange, c.maxRange, c.errorValue);
        if (!c.outputs) {
            in.smoothedData = nullptr;
            in.derivativeData = nullptr;  // the window output alone is not enough
        }
        URDiffSmoother smoother(in);
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { smoother.preProcess(); }), c.message) << c.minRange;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { smoother.process(); }), c.message) << c.minRange;
    }
}

}  // namespace
