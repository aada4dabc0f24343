/*
 * Provides angle conversion, point rotation and tolerant comparison of doubles. The six
 * comparisons share _cmp, so for the same arguments they agree with each other.
 */
#include "Base/Numeric/Math.h"

#include <cmath>
#include <limits>

namespace Base {

const double Math::PI = 3.141592653589793;
const double Math::EPSILON = std::numeric_limits<double>::epsilon();
const double Math::EPSILON_D = std::numeric_limits<double>::epsilon();

double Math::degToRad(double degrees)
{
    return degrees / 180.0 * PI;
}

double Math::radToDeg(double radians)
{
    return radians / PI * 180.0;
}

double Math::xyToRad(double x, double y)
{
    const double angle = std::atan2(y, x);
    // atan2 yields negative angles below the x axis; a full turn moves them up. The point (0, -1)
    // gives -PI/2 and so 3*PI/2.
    return angle < 0.0 ? angle + 2.0 * PI : angle;
}

double Math::xyToDeg(double x, double y)
{
    return radToDeg(xyToRad(x, y));
}

void Math::rotateRadians(double angle, double* x, double* y)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both old coordinates are needed for both results, so they are saved before *x is
    // overwritten.
    const double oldX = *x;
    const double oldY = *y;
    *x = oldX * c - oldY * s;
    *y = oldX * s + oldY * c;
}

void Math::rotateDegrees(double angle, double* x, double* y)
{
    rotateRadians(degToRad(angle), x, y);
}

// Not an ordering fit for sorting: with tolerance 0.1, 1.0 equals 1.08 and 1.08 equals 1.16, yet
// 1.0 is less than 1.16.
int Math::_cmp(double a, double b, double tolerance)
{
    const double d = a - b;
    if (d > tolerance) {
        return 1;
    }
    if (d < -tolerance) {
        return -1;
    }
    return 0;
}

bool Math::equal(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) == 0;
}

bool Math::notEqual(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) != 0;
}

bool Math::less(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) < 0;
}

bool Math::lessEqual(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) <= 0;
}

bool Math::greater(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) > 0;
}

bool Math::greaterEqual(double a, double b, double tolerance)
{
    return _cmp(a, b, tolerance) >= 0;
}

double Math::log2(double value)
{
    // Zero gives minus infinity and a negative value NaN.
    return std::log(value) / std::log(2.0);
}

}  // namespace Base
