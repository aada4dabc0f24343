/*
 * Fits y = intercept + slope * x by least squares; one overload reports unusable input as false,
 * the other wraps it and throws instead.
 */
#include "Base/ESpectroscopy/Regression.h"

#include "Base/ESpectroscopy/AlgorithmFailure.h"

namespace Base {

bool Regression::linearRegression(const std::vector<double>& x, const std::vector<double>& y, double& intercept,
                                  double& slope)
{
    if (x.empty() || x.size() != y.size()) {
        return false;
    }
    const std::size_t n = x.size();
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    const double mx = sx / static_cast<double>(n);
    const double my = sy / static_cast<double>(n);
    // Centred sums: far better conditioned than the textbook sums of squares for channel
    // numbers or energies with a large offset.
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x[i] - mx;
        sxx += dx * dx;
        sxy += dx * (y[i] - my);
    }
    // All x are equal, as with a single point, so no slope exists. The output arguments are still
    // untouched here.
    if (sxx == 0.0) {
        return false;
    }
    // For x = 1, 2, 3 and y = 3, 5, 7 the means are 2 and 5, sxx is 2 and sxy is 4, giving slope 2
    // and intercept 1.
    slope = sxy / sxx;
    intercept = my - slope * mx;
    return true;
}

std::pair<double, double> Regression::linearRegression(const std::vector<double>& x, const std::vector<double>& y)
{
    // Unequal lengths of two or more pass this test and fail in the call below.
    if (x.size() < 2 || y.size() < 2) {
        BASE_ALGORITHM_FAILURE(Exception, L"Logic Error.", L"Logic Error.");
    }
    double intercept = 0.0;
    double slope = 0.0;
    if (!linearRegression(x, y, intercept, slope)) {
        BASE_ALGORITHM_FAILURE(Exception, L"Error doing linear regression.", L"Error doing linear regression.");
    }
    return std::make_pair(intercept, slope);
}

}  // namespace Base
