/*
 * Checks the constants, angle conversions, rotation, tolerant comparisons and base 2 logarithm of
 * the Math helpers.
 */
#include "Base/Numeric/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Base::Math;

TEST(MathTest, Constants)
{
    EXPECT_EQ(Math::PI, 3.141592653589793);
    EXPECT_EQ(Math::EPSILON, std::numeric_limits<double>::epsilon());
    EXPECT_EQ(Math::EPSILON_D, Math::EPSILON);
}

TEST(MathTest, AnglesOfPoints)
{
    // Angles run counter-clockwise from the x axis and below it continue past 180, so (1, -1)
    // gives 315 and not -45.
    const struct {
        double x, y, degrees;
    } cases[] = {
        {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {1, 1, 45},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Math::xyToDeg(c.x, c.y), c.degrees, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(Math::xyToRad(c.x, c.y), Math::degToRad(c.degrees), 1e-12);
    }
    EXPECT_EQ(Math::xyToRad(-1, 0), Math::PI);
    // A negative zero y keeps its sign and is not lifted to a full turn.
    EXPECT_TRUE(std::signbit(Math::xyToRad(1, -0.0)));
    EXPECT_EQ(Math::radToDeg(Math::PI), 180.0);
    EXPECT_EQ(Math::degToRad(180.0), Math::PI);
}

TEST(MathTest, RotationIsCounterClockwiseFromTheOldCoordinates)
{
    double x = 1;
    double y = 0;
    // Both results need the old x. If x were overwritten with 0 first, y would come out as 0
    // instead of 1.
    Math::rotateDegrees(90, &x, &y);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);

    x = 2;
    y = 1;
    Math::rotateRadians(Math::PI, &x, &y);
    EXPECT_NEAR(x, -2, 1e-15);
    EXPECT_NEAR(y, -1, 1e-15);
}

TEST(MathTest, TolerantComparisons)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double a, b, tolerance;
        bool equal, less, greater;
    } cases[] = {
        {1.0, 1.000000001, 0.000001, true, false, false},
        {1.0, 1.000000001, 0.0, false, true, false},
        {1.000000001, 1.0, 0.0, false, false, true},
        {1.0, 1.5, 0.5, true, false, false},
        {1.0, 1.5, 0.49, false, true, false},
        {nan, 1.0, 0.0, true, false, false},
        {1.0, nan, 0.0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " within " << c.tolerance);
        EXPECT_EQ(Math::equal(c.a, c.b, c.tolerance), c.equal);
        // The remaining three functions must be exact opposites of the three in the table, for NaN
        // too.
        EXPECT_EQ(Math::notEqual(c.a, c.b, c.tolerance), !c.equal);
        EXPECT_EQ(Math::less(c.a, c.b, c.tolerance), c.less);
        EXPECT_EQ(Math::lessEqual(c.a, c.b, c.tolerance), !c.greater);
        EXPECT_EQ(Math::greater(c.a, c.b, c.tolerance), c.greater);
        EXPECT_EQ(Math::greaterEqual(c.a, c.b, c.tolerance), !c.less);
    }
}

TEST(MathTest, Log2)
{
    EXPECT_DOUBLE_EQ(Math::log2(8.0), 3.0);
    EXPECT_DOUBLE_EQ(Math::log2(0.5), -1.0);
}
