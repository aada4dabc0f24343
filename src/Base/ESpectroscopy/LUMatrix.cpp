#include "Base/ESpectroscopy/LUMatrix.h"

#include "Base/Core/Exception.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Base {

namespace {

[[noreturn]] void throwZeroPivot()
{
    // The text of the processor's divide-by-zero fault, which a solve would otherwise raise.
    throw MathException(L"Floating divide by zero");
}

}  // namespace

LUMatrix::LUMatrix() = default;

LUMatrix::LUMatrix(int rows, int cols) : m_factors(rows, cols), m_pivots(static_cast<std::size_t>(rows), 0)
{
}

LUMatrix::LUMatrix(const Matrix& a)
{
    const int n = a.rows();
    if (a.cols() < n) {
        throw std::runtime_error("Matrix not square");
    }
    Matrix factors(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            factors(i, j) = a(i, j);
        }
    }
    std::vector<int32_t> pivots(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        pivots[k] = k;
    }

    for (int l = 0; l + 1 < n; ++l) {
        // The pivot row is chosen from the original matrix, never the diagonal row unless
        // everything below it is zero. Results depend on this choice, so it stays.
        double best = 0.0;
        int p = l;
        for (int m = l + 1; m < n; ++m) {
            const double v = std::fabs(a(m, l));
            if (best < v) {
                best = v;
                p = m;
            }
        }
        pivots[l] = p;

        if (factors(p, l) == 0.0) {
            throwZeroPivot();
        }
        if (p != l) {
            for (int k = l; k < n; ++k) {
                std::swap(factors(p, k), factors(l, k));
            }
        }
        const double r = 1.0 / factors(l, l);
        for (int j = l + 1; j < n; ++j) {
            const double f = -r * factors(j, l);
            factors(j, l) = f;
            for (int k = l + 1; k < n; ++k) {
                factors(j, k) = f * factors(l, k) + factors(j, k);
            }
        }
    }
    pivots[n - 1] = n - 1;
    if (factors(n - 1, n - 1) == 0.0) {
        throwZeroPivot();
    }
    // Array assignment: the member starts as 1 x 1 and takes the new shape.
    static_cast<Basic2DArray&>(m_factors) = factors;
    m_pivots = std::move(pivots);
}

}  // namespace Base
