#ifndef BASE_UTILITIES_REGRESSION_H
#define BASE_UTILITIES_REGRESSION_H

#include <utility>
#include <vector>

namespace Base {

// Straight-line least-squares fit y = intercept + slope * x.
class Regression {
public:
    // False, with intercept and slope untouched, when x is empty, the sizes differ or all x are equal.
    static bool linearRegression(const std::vector<double>& x, const std::vector<double>& y, double& intercept,
                                 double& slope);

    // (intercept, slope); throws Base::Exception "Logic Error." for fewer than two values and
    // "Error doing linear regression." when the fit is not possible.
    static std::pair<double, double> linearRegression(const std::vector<double>& x, const std::vector<double>& y);
};

}  // namespace Base

#endif
