#ifndef BASE_MATH_H
#define BASE_MATH_H

namespace Base {

// Angle conversions, rotation and comparisons of doubles within a tolerance.
class Math {
public:
    Math() = delete;

    static const double PI;
    static const double EPSILON;
    static const double EPSILON_D;

    static double degToRad(double degrees);
    static double radToDeg(double radians);
    // The angle of the point (x, y) in [0, 2*PI).
    static double xyToRad(double x, double y);
    static double xyToDeg(double x, double y);
    // Rotates the point counter-clockwise in place.
    static void rotateRadians(double angle, double* x, double* y);
    static void rotateDegrees(double angle, double* x, double* y);

    // a and b count as equal when they differ by no more than the tolerance; NaN equals anything.
    static bool equal(double a, double b, double tolerance);
    static bool notEqual(double a, double b, double tolerance);
    static bool less(double a, double b, double tolerance);
    static bool lessEqual(double a, double b, double tolerance);
    static bool greater(double a, double b, double tolerance);
    static bool greaterEqual(double a, double b, double tolerance);

    static double log2(double value);

private:
    static int _cmp(double a, double b, double tolerance);
};

}  // namespace Base

#endif
