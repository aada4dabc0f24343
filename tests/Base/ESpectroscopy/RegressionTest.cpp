/*
 * Exercises both forms of the straight-line fit: one returns a bool and fills two references, the
 * other returns an (intercept, slope) pair and throws when it refuses the data. Small exact fits
 * come first, then refused inputs given to both forms, then noisy data compared with a fit worked
 * out separately in the test. The last test covers the helpers that cut a path to its file name
 * and add line and file to a message.
 */
#include "Base/ESpectroscopy/Regression.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Base::Regression;

TEST(RegressionTest, FitsStraightLines)
{
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {2, 4, 6};
    // Neither start value is an expected result, so a call that returned true without writing its
    // outputs would fail.
    double intercept = -1.0;
    double slope = -1.0;
    ASSERT_TRUE(Regression::linearRegression(x, y, intercept, slope));
    EXPECT_EQ(slope, 2.0);
    EXPECT_EQ(intercept, 0.0);
    EXPECT_EQ(Regression::linearRegression(x, y), std::make_pair(0.0, 2.0));

    // Two points define the line exactly.
    EXPECT_EQ(Regression::linearRegression({0.0, 4.0}, {1.0, -1.0}), std::make_pair(1.0, -0.5));
}

TEST(RegressionTest, RefusedFits)
{
    const struct {
        std::vector<double> x, y;
        // In these rows the throwing form says "Logic Error." when either list has fewer than two
        // points, even if the sizes also differ; otherwise it gives the regression text.
        const wchar_t* pairFormMessage;
    } cases[] = {
        {{1, 1, 1}, {1, 2, 3}, L"Error doing linear regression."},  // all x equal
        {{5}, {1}, L"Logic Error."},  // one point
        {{1, 2}, {1, 2, 3}, L"Error doing linear regression."},  // sizes differ
        {{1, 2, 3}, {1}, L"Logic Error."},
        {{}, {1, 2}, L"Logic Error."},
    };
    for (const auto& c : cases) {
        // A refused fit must leave the caller's variables alone, so 7 and 8 have to survive the
        // call.
        double intercept = 7.0;
        double slope = 8.0;
        EXPECT_FALSE(Regression::linearRegression(c.x, c.y, intercept, slope));
        EXPECT_EQ(intercept, 7.0);
        EXPECT_EQ(slope, 8.0);
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { Regression::linearRegression(c.x, c.y); }), c.pairFormMessage);
    }
}

TEST(RegressionTest, MatchesNormalEquations)
{
    // Independent check: the textbook normal equations in long double on noisy lines, some
    // with the large offsets of channel energies.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.5);
    const double offsets[] = {0.0, 1000.0, 1e5};
    for (double offset : offsets) {
        std::vector<double> x, y;
        for (int i = 0; i < 128; ++i) {
            x.push_back(offset + i * 0.25);
            y.push_back(3.5 - 0.75 * x.back() + noise(random));
        }
        long double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const long double n = x.size();
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double dx = x[i] - offset;  // shifted to keep the reference well conditioned
            sx += dx;
            sy += y[i];
            sxx += dx * dx;
            sxy += dx * y[i];
        }
        const long double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        // Undoes the shift: y = a + b * (x - offset) has its true intercept at a - b * offset.
        // With offset 1000 and slope -0.75, a is near -746.5 and the result near 3.5.
        const long double intercept = (sy - slope * sx) / n - slope * offset;

        const std::pair<double, double> fit = Regression::linearRegression(x, y);
        EXPECT_NEAR(fit.second, static_cast<double>(slope), 1e-12) << offset;
        // The intercept lies far from the data, so a tiny slope error is multiplied by the offset;
        // the tolerance grows with it, to about 1e-7 at 1e5.
        EXPECT_NEAR(fit.first, static_cast<double>(intercept), 1e-12 * (1.0 + std::fabs(offset))) << offset;
    }
}

TEST(RegressionTest, SourceFileNameOfLocatedTexts)
{
    EXPECT_EQ(Base::getSourceFileName("/work/src/Base/Utilities/Regression.cpp"), L"Regression.cpp");
    EXPECT_EQ(Base::getSourceFileName("Regression.cpp"), L"Regression.cpp");
    EXPECT_EQ(Base::getSourceFileName("src\\Base\\Value.cpp"), L"Value.cpp");
    EXPECT_EQ(Base::getSourceFileName(nullptr), L"");
    EXPECT_EQ(Base::locatedMessage(L"Logic Error.", 42, Base::getSourceFileName("a/Regression.cpp")),
              L"Logic Error. - line 42 in Regression.cpp");
}

}  // namespace
