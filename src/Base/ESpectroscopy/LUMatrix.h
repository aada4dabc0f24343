#ifndef BASE_UTILITIES_LUMATRIX_H
#define BASE_UTILITIES_LUMATRIX_H

#include "Base/ESpectroscopy/Matrix.h"

#include <cstdint>
#include <vector>

namespace Base {

// LU factorisation of a square matrix with row exchanges, in one combined matrix: U on and
// above the diagonal; below it, at (j, l), the negated multiplier of elimination step l.
// pivots[l] is the row exchanged with row l at step l. Exchanges move only columns l and
// right of it, so earlier multipliers stay where they were stored.
class LUMatrix {
public:
    LUMatrix();  // 1 x 1 zero factors, no pivots
    LUMatrix(int rows, int cols);  // zero factors of that shape, one pivot 0 per row

    // Factorises the leading rows x rows block of `a`. Throws std::runtime_error
    // "Matrix not square" when `a` has fewer columns than rows, and Base::MathException
    // "Floating divide by zero" when a pivot is exactly zero (the matrix is singular or the
    // pivot choice met a zero), since a solve with those factors would divide by it.
    explicit LUMatrix(const Matrix& a);

    double operator()(int i, int j) const { return m_factors(i, j); }
    const Matrix& getFactors() const { return m_factors; }
    const std::vector<int32_t>& getPivots() const { return m_pivots; }

private:
    Matrix m_factors;
    std::vector<int32_t> m_pivots;
};

}  // namespace Base

#endif
