#include "Base/Smoothing/SavitzkyGolay.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Base::SavitzkyGolay;
using Base::SavitzkyGolayException;

// The filter keeps a reference to its record: it cannot be made from a temporary one.
static_assert(std::is_constructible_v<SavitzkyGolay, SavitzkyGolay::InputData&>);
static_assert(!std::is_constructible_v<SavitzkyGolay, SavitzkyGolay::InputData&&>);
static_assert(!std::is_constructible_v<SavitzkyGolay, const SavitzkyGolay::InputData&&>);

std::vector<double> weights(int past, int future, int order, int derivative)
{
    SavitzkyGolay::InputData in;
    in.past = past;
    in.future = future;
    in.polynomialOrder = order;
    in.derivativeOrder = derivative;
    std::vector<double> smoothing;
    std::vector<double> differentiating;
    in.smoothingCoefficients = &smoothing;
    in.derivativeCoefficients = &differentiating;
    SavitzkyGolay(in).process();
    return derivative == 0 ? smoothing : differentiating;
}

// Independent least-squares weights: solves the normal equations of the polynomial fit in
// long double by Gauss-Jordan elimination with partial pivoting, then evaluates the d-th
// coefficient's response to a unit value at each offset.
std::vector<double> referenceWeights(int past, int future, int order, int derivative)
{
    const int n = order + 1;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(2 * n, 0.0L));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = -past; k <= future; ++k) {
                a[i][j] += std::pow(static_cast<long double>(k), i + j);
            }
        }
        a[i][n + i] = 1.0L;
    }
    for (int col = 0; col < n; ++col) {
        int best = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[best][col])) {
                best = r;
            }
        }
        std::swap(a[col], a[best]);
        const long double pivot = a[col][col];
        for (auto& x : a[col]) {
            x /= pivot;
        }
        for (int r = 0; r < n; ++r) {
            if (r != col) {
                const long double f = a[r][col];
                for (int c = 0; c < 2 * n; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    std::vector<double> w;
    for (int k = -past; k <= future; ++k) {
        long double sum = 0.0L;
        for (int j = 0; j < n; ++j) {
            sum += a[derivative][n + j] * std::pow(static_cast<long double>(k), j);
        }
        w.push_back(static_cast<double>(sum));
    }
    return w;
}

struct PublishedTable {
    int past, future, order, derivative;
    std::vector<double> numerators;
    double denominator;
};

TEST(SavitzkyGolayWeights, EqualThePublishedTables)
{
    const std::vector<PublishedTable> tables = {
        {2, 2, 2, 0, {-3, 12, 17, 12, -3}, 35},
        {2, 2, 3, 0, {-3, 12, 17, 12, -3}, 35},
        {3, 3, 2, 0, {-2, 3, 6, 7, 6, 3, -2}, 21},
        {4, 4, 2, 0, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231},
        {3, 3, 4, 0, {5, -30, 75, 131, 75, -30, 5}, 231},
        {2, 2, 2, 1, {-2, -1, 0, 1, 2}, 10},
        {3, 3, 3, 1, {22, -67, -58, 0, 58, 67, -22}, 252},
        // Second derivative, which the filter gives divided by 2!.
        {2, 2, 2, 2, {2, -1, -2, -1, 2}, 14},
        {0, 4, 1, 0, {3, 2, 1, 0, -1}, 5},
        {2, 2, 0, 0, {1, 1, 1, 1, 1}, 5},
        {1, 2, 0, 0, {1, 1, 1, 1}, 4},
    };
    for (const PublishedTable& t : tables) {
        SCOPED_TRACE(testing::Message() << t.past << "/" << t.future << " order " << t.order << " derivative "
                                        << t.derivative);
        const std::vector<double> w = weights(t.past, t.future, t.order, t.derivative);
        ASSERT_EQ(w.size(), t.numerators.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            EXPECT_NEAR(w[i], t.numerators[i] / t.denominator, 1e-13) << "weight " << i;
        }
    }
}

TEST(SavitzkyGolayWeights, MatchAnIndependentLeastSquaresSolutionForEveryWindow)
{
    for (int past = 0; past <= 6; ++past) {
        for (int future = 0; future <= 6; ++future) {
            for (int order = 0; order < past + future && order <= 5; ++order) {
                for (int derivative = 0; derivative <= order; ++derivative) {
                    SCOPED_TRACE(testing::Message()
                                 << past << "/" << future << " order " << order << " derivative " << derivative);
                    const std::vector<double> w = weights(past, future, order, derivative);
                    const std::vector<double> expected = referenceWeights(past, future, order, derivative);
                    ASSERT_EQ(w.size(), expected.size());
                    double scale = 0.0;
                    for (double e : expected) {
                        scale = std::max(scale, std::fabs(e));
                    }
                    for (std::size_t i = 0; i < w.size(); ++i) {
                        EXPECT_NEAR(w[i], expected[i], 1e-9 * scale) << "weight " << i;
                    }
                    // The weights reproduce the d-th Taylor coefficient of every polynomial
                    // the fit can represent.
                    for (int j = 0; j <= order; ++j) {
                        double moment = 0.0;
                        for (int k = -past; k <= future; ++k) {
                            moment += w[static_cast<std::size_t>(k + past)] * std::pow(k, j);
                        }
                        EXPECT_NEAR(moment, j == derivative ? 1.0 : 0.0, 1e-8) << "moment " << j;
                    }
                }
            }
        }
    }
}

TEST(SavitzkyGolaySeries, LeavesALineUnchangedAtEveryPointAndGivesItsSlope)
{
    for (int order : {1, 2, 3}) {
        SavitzkyGolay::InputData in;
        in.past = 3;
        in.future = 2;
        in.polynomialOrder = order;
        in.derivativeOrder = 1;
        for (int i = 0; i < 9; ++i) {
            in.data.push_back(4.0 - 0.75 * i);
        }
        std::vector<double> smoothed;
        std::vector<double> derivative;
        in.smoothedData = &smoothed;
        in.derivativeData = &derivative;
        SavitzkyGolay(in).process();
        ASSERT_EQ(smoothed.size(), in.data.size());
        ASSERT_EQ(derivative.size(), in.data.size());
        for (std::size_t i = 0; i < smoothed.size(); ++i) {
            EXPECT_NEAR(smoothed[i], in.data[i], 1e-12) << "order " << order << " point " << i;
            EXPECT_NEAR(derivative[i], -0.75, 1e-12) << "order " << order << " point " << i;
        }
    }
}

TEST(SavitzkyGolaySeries, ReflectsThroughTheEndPointsAndDifferentiatesTheSmoothedSeries)
{
    // A quadratic is kept inside; at the ends the reflected values bend it, as worked out
    // by hand: padding of x = (0, 1, 4, 9, 16) with past = future = 1 is (-1 | 0 1 4 9 16 | 23).
    SavitzkyGolay::InputData in;
    in.past = 1;
    in.future = 1;
    in.polynomialOrder = 1;
    in.derivativeOrder = 1;
    in.data = {0, 1, 4, 9, 16};
    std::vector<double> smoothed;
    std::vector<double> derivative;
    in.smoothedData = &smoothed;
    in.derivativeData = &derivative;
    SavitzkyGolay(in).process();
    const std::vector<double> expectedSmoothed = {0.0, 5.0 / 3, 14.0 / 3, 29.0 / 3, 48.0 / 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(smoothed[i], expectedSmoothed[i], 1e-12) << i;
    }
    // Derivative weights (-1/2, 0, 1/2) applied to the smoothed series, reflected again.
    const std::vector<double> s = expectedSmoothed;
    const std::vector<double> padded = {2 * s[0] - s[1], s[0], s[1], s[2], s[3], s[4], 2 * s[4] - s[3]};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(derivative[i], (padded[i + 2] - padded[i]) / 2, 1e-12) << i;
    }
}

TEST(SavitzkyGolaySeries, SmoothsInPlace)
{
    std::vector<double> series = {0, 0, 0, 35, 0, 0, 0};
    SavitzkyGolay::InputData in;
    in.past = 2;
    in.future = 2;
    in.polynomialOrder = 2;
    in.data = series;
    in.smoothedData = &series;
    SavitzkyGolay(in).process();
    const std::vector<double> expected = {0, -3, 12, 17, 12, -3, 0};
    ASSERT_EQ(series.size(), expected.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        EXPECT_NEAR(series[i], expected[i], 1e-12) << i;
    }
}

TEST(SavitzkyGolayChecks, RefuseBadRecordsInOrderWithoutWritingAnything)
{
    struct Case {
        int past, future, order, derivative;
        std::size_t dataCount;
        bool series;
        bool derivativeWeights;
        const wchar_t* message;
    };
    const wchar_t* const notEnough = L"Not enough input data given.";
    const wchar_t* const negativeWindow = L"Past and Future parameter must be larger than 0.";
    const wchar_t* const orderBelowDerivative =
        L"The polynomial order must be at least as high as the order of the derivative.";
    const wchar_t* const orderTooHigh =
        L"The polynomial order must be smaller than the sum of future and past element count.";
    const wchar_t* const negativeDerivative = L"The order of the derivative must not be negative.";
    const std::vector<Case> cases = {
        {5, 5, 2, 1, 10, true, false, notEnough},
        {5, 5, 2, 1, 0, true, false, notEnough},
        {-1, 3, 1, 0, 10, true, false, negativeWindow},
        {3, -1, 1, 0, 10, false, false, negativeWindow},
        {2, 2, 2, 3, 10, true, false, orderBelowDerivative},
        {2, 2, 2, 3, 0, false, false, orderBelowDerivative},
        {2, 2, 4, 0, 10, true, false, orderTooHigh},
        {0, 0, 0, 0, 10, true, false, orderTooHigh},
        {2, 2, 2, -1, 10, false, true, negativeDerivative},
        {2, 2, 2, -1, 10, true, true, negativeDerivative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.past << "/" << c.future << " order " << c.order << " derivative "
                                        << c.derivative << " values " << c.dataCount);
        SavitzkyGolay::InputData in;
        in.past = c.past;
        in.future = c.future;
        in.polynomialOrder = c.order;
        in.derivativeOrder = c.derivative;
        in.data.assign(c.dataCount, 1.0);
        std::vector<double> smoothed = {42.0};
        std::vector<double> smoothingWeights = {42.0};
        std::vector<double> derivativeWeights = {42.0};
        in.smoothedData = c.series ? &smoothed : nullptr;
        in.smoothingCoefficients = &smoothingWeights;
        in.derivativeCoefficients = c.derivativeWeights ? &derivativeWeights : nullptr;
        EXPECT_EQ(thrownMessage<SavitzkyGolayException>([&] { SavitzkyGolay(in).process(); }), c.message);
        EXPECT_EQ(smoothed, std::vector<double>{42.0});
        EXPECT_EQ(smoothingWeights, std::vector<double>{42.0});
        EXPECT_EQ(derivativeWeights, std::vector<double>{42.0});
    }
}

TEST(SavitzkyGolayChecks, AcceptTheBoundaryCases)
{
    // Exactly past + future + 1 values are enough.
    SavitzkyGolay::InputData in;
    in.data.assign(11, 2.0);
    std::vector<double> smoothed;
    in.smoothedData = &smoothed;
    SavitzkyGolay(in).process();
    EXPECT_EQ(smoothed.size(), 11u);

    // Weights alone need no data; a negative derivative order is harmless when no derivative
    // output is asked for.
    SavitzkyGolay::InputData weightsOnly;
    weightsOnly.derivativeOrder = -1;
    std::vector<double> w;
    weightsOnly.smoothingCoefficients = &w;
    SavitzkyGolay(weightsOnly).process();
    EXPECT_EQ(w.size(), 11u);

    // Nothing requested: nothing happens, whatever the data.
    SavitzkyGolay::InputData nothing;
    EXPECT_NO_THROW(SavitzkyGolay(nothing).process());
}

TEST(SavitzkyGolayChecks, ANegativePolynomialOrderFailsInTheMatrix)
{
    SavitzkyGolay::InputData in;
    in.polynomialOrder = -1;
    in.derivativeOrder = -1;
    std::vector<double> w;
    in.smoothingCoefficients = &w;
    EXPECT_EQ(thrownText<std::runtime_error>([&] { SavitzkyGolay(in).process(); }), "bad Basic2DArray size");
    EXPECT_TRUE(w.empty());
}

}  // namespace
