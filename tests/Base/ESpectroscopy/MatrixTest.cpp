/*
 * Checks a two-dimensional array, the matrix arithmetic built on it, an LU factorisation and
 * rounding to 32-bit integers. The helpers makeMatrix and elements translate between nested
 * vectors and matrices, so that whole contents can be compared at once. Factorisations are checked
 * twice: by exact factors and pivots for small inputs, and by solving random systems with solve(),
 * which combines the stored factors and row exchanges. Errors are compared by their text, so
 * changing a message breaks these tests.
 */
#include "Base/ESpectroscopy/Matrix.h"
#include "Base/ESpectroscopy/LUMatrix.h"
#include "Base/ESpectroscopy/Rounding.h"

#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Base::Basic2DArray;
using Base::LUMatrix;
using Base::Matrix;

// Needs at least one row, since the first one sets the column count. A longer row would make the
// element access throw.
Matrix makeMatrix(const std::vector<std::vector<double>>& rows)
{
    Matrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            m(static_cast<int>(i), static_cast<int>(j)) = rows[i][j];
        }
    }
    return m;
}

std::vector<std::vector<double>> elements(const Basic2DArray& a)
{
    std::vector<std::vector<double>> rows(a.rows());
    for (int i = 0; i < a.rows(); ++i) {
        // a[i] points to the first element of row i, and the elements of a row are adjacent.
        rows[i].assign(a[i], a[i] + a.cols());
    }
    return rows;
}

TEST(MatrixTest, ArrayShapes)
{
    // A default array is not empty: it has one element, which is zero.
    Basic2DArray a;
    EXPECT_EQ(elements(a), (std::vector<std::vector<double>>{{0.0}}));
    a.resize(2, 3);
    EXPECT_EQ(elements(a), (std::vector<std::vector<double>>{{0, 0, 0}, {0, 0, 0}}));
    a(1, 2) = 5.0;
    for (const auto& shape : {std::make_pair(0, 3), std::make_pair(2, 0), std::make_pair(-1, -1)}) {
        EXPECT_EQ(thrownText<std::runtime_error>([&] { a.resize(shape.first, shape.second); }),
                  "bad Basic2DArray size");
        EXPECT_EQ(thrownText<std::runtime_error>([&] { Basic2DArray(shape.first, shape.second); }),
                  "bad Basic2DArray size");
    }
    // The refused sizes above must leave shape and contents alone, so the size has to be checked
    // before anything is released.
    EXPECT_EQ(a.rows(), 2);
    EXPECT_EQ(a.cols(), 3);
    EXPECT_EQ(a(1, 2), 5.0);
    EXPECT_THROW(a(2, 0), std::out_of_range);
    // Each index is checked against its own dimension. Row 0, column 3 would be flat position 3,
    // still inside the six elements.
    EXPECT_THROW(a(0, 3), std::out_of_range);

    a = 1.5;
    EXPECT_EQ(elements(a), (std::vector<std::vector<double>>{{1.5, 1.5, 1.5}, {1.5, 1.5, 1.5}}));
    Basic2DArray b(a);
    EXPECT_TRUE(b == a);
    b(0, 0) = 2.0;
    EXPECT_FALSE(b == a);
    // Arrays of different shape are merely unequal, even with the same six zeros; comparing two
    // Matrix objects of different sizes throws instead.
    EXPECT_FALSE(Basic2DArray(2, 3) == Basic2DArray(3, 2));
}

TEST(MatrixTest, AssignmentKeepsTheMatrixShape)
{
    Matrix small = makeMatrix({{1, 2}, {3, 4}});
    const Matrix big(3, 3);
    EXPECT_EQ(thrownText<std::runtime_error>([&] { small = big; }), "Matrices different sizes");
    EXPECT_EQ(elements(small), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));

    small = makeMatrix({{5, 6}, {7, 8}});
    EXPECT_EQ(elements(small), (std::vector<std::vector<double>>{{5, 6}, {7, 8}}));

    // Through the base reference the operator of Basic2DArray is chosen, which takes over the
    // shape of the source. The size check of Matrix does not apply, and small grows from 2x2 to
    // 3x3.
    Basic2DArray& asArray = small;
    asArray = big;
    EXPECT_EQ(small.rows(), 3);
    EXPECT_EQ(small.cols(), 3);
}

TEST(MatrixTest, Arithmetic)
{
    const Matrix a = makeMatrix({{1, 2, 3}, {4, 5, 6}});
    const Matrix b = makeMatrix({{7, 8}, {9, 10}, {11, 12}});
    // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    EXPECT_EQ(elements(a * b), (std::vector<std::vector<double>>{{58, 64}, {139, 154}}));
    EXPECT_EQ(thrownText<std::runtime_error>([&] { (void)(a * a); }), "Matrix a * Matrix b incommensurate");
    EXPECT_EQ(elements(a + a), (std::vector<std::vector<double>>{{2, 4, 6}, {8, 10, 12}}));
    EXPECT_EQ(elements(a - 2.0 * a), (std::vector<std::vector<double>>{{-1, -2, -3}, {-4, -5, -6}}));
    EXPECT_EQ(thrownText<std::runtime_error>([&] { (void)(a + b); }), "matrices different sizes");
    EXPECT_EQ(thrownText<std::runtime_error>([&] { (void)(a - b); }), "matrices different sizes");
    EXPECT_EQ(thrownText<std::runtime_error>([&] { (void)(a == b); }), "Matrix a and Matrix b different sizes");
    EXPECT_TRUE(a == a.copy());
    EXPECT_FALSE(a == 2.0 * a);

    EXPECT_EQ(elements(a.transpose()), (std::vector<std::vector<double>>{{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_TRUE(Base::transpose(a) == a.transpose());
    // The trace also accepts a matrix that is not square and adds up the diagonal elements that
    // exist.
    EXPECT_EQ(Base::trace(a), 1.0 + 5.0);

    Matrix tall(3, 2);
    tall = 9.0;
    // A 3x2 matrix has two diagonal elements, so the last row keeps its values.
    tall.setDiagonal(1.0);
    EXPECT_EQ(elements(tall), (std::vector<std::vector<double>>{{1, 9}, {9, 1}, {9, 9}}));
}

TEST(MatrixTest, Commutator)
{
    const Matrix raise = makeMatrix({{0, 1}, {0, 0}});
    const Matrix lower = makeMatrix({{0, 0}, {1, 0}});
    // raise * lower has its single 1 at the top left, lower * raise at the bottom right; the
    // difference is the expected diagonal.
    EXPECT_EQ(elements(Base::commutator(raise, lower)), (std::vector<std::vector<double>>{{1, 0}, {0, -1}}));
    // Both products have the trace 55 (12 + 43 and 15 + 40), so the trace of the commutator
    // vanishes.
    EXPECT_EQ(Base::trace(Base::commutator(makeMatrix({{1, 2}, {3, 4}}), makeMatrix({{0, 5}, {6, 7}}))), 0.0);

    const Matrix wide(2, 3);
    const Matrix tall(3, 2);
    // Both products exist here, one 2x2 and the other 3x3, so it is the subtraction that fails.
    // With wide twice, the first product already does.
    EXPECT_EQ(thrownText<std::runtime_error>([&] { Base::commutator(wide, tall); }), "matrices different sizes");
    EXPECT_EQ(thrownText<std::runtime_error>([&] { Base::commutator(wide, wide); }),
              "Matrix a * Matrix b incommensurate");
}

// The solve that goes with the factor storage, written from its definition: apply the row
// exchanges and negated multipliers in order, then back-substitute with U.
std::vector<double> solve(const LUMatrix& lu, std::vector<double> v)
{
    const int n = static_cast<int>(lu.getPivots().size());
    for (int i = 0; i < n; ++i) {
        const int p = lu.getPivots()[i];
        // Exchange and elimination have to alternate column by column, because the multipliers in
        // column i belong to the row order after exchange i. They are stored negated, hence the
        // addition below.
        std::swap(v[p], v[i]);
        for (int j = i + 1; j < n; ++j) {
            v[j] += v[i] * lu(j, i);
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        // From here v[k] is final, and its share is taken out of all rows above.
        v[k] /= lu(k, k);
        for (int j = 0; j < k; ++j) {
            v[j] -= v[k] * lu(j, k);
        }
    }
    return v;
}

TEST(MatrixTest, LUFactorsWithPivotRowsFromTheInput)
{
    // Row 1 is the pivot row although 4 on the diagonal is larger: the search never looks at
    // the diagonal row itself.
    const LUMatrix first(makeMatrix({{4, 1}, {2, 3}}));
    // After the exchange the rows are (2, 3) and (4, 1). The multiplier -4 / 2 = -2 is stored
    // below the diagonal, and 1 - 2 * 3 = -5 remains.
    EXPECT_EQ(elements(first.getFactors()), (std::vector<std::vector<double>>{{2, 3}, {-2, -5}}));
    // Entry i names the row exchanged with row i. The last column has no rows below it, so its
    // entry is its own row.
    EXPECT_EQ(first.getPivots(), (std::vector<int32_t>{1, 1}));
    // The exchange turns (1, 0) into (0, 1); then x[1] = 1 / -5 = -0.2 and x[0] = (0 + 3 * 0.2) /
    // 2 = 0.3.
    const std::vector<double> x = solve(first, {1, 0});
    EXPECT_DOUBLE_EQ(x[0], 0.3);
    EXPECT_DOUBLE_EQ(x[1], -0.2);

    const LUMatrix second(makeMatrix({{2, 1}, {4, 3}}));
    EXPECT_EQ(elements(second.getFactors()), (std::vector<std::vector<double>>{{4, 3}, {-0.5, -0.5}}));
    EXPECT_EQ(second.getPivots(), (std::vector<int32_t>{1, 1}));

    // Equal magnitudes: the lowest row wins; a column already zero below the diagonal keeps
    // the diagonal row.
    const LUMatrix third(makeMatrix({{1, 0, 0}, {-2, 1, 0}, {2, 0, 1}}));
    EXPECT_EQ(third.getPivots(), (std::vector<int32_t>{1, 1, 2}));

    const LUMatrix defaulted;
    EXPECT_EQ(elements(defaulted.getFactors()), (std::vector<std::vector<double>>{{0.0}}));
    EXPECT_TRUE(defaulted.getPivots().empty());
    // Giving only a shape factorises nothing: it provides one zero pivot per row.
    const LUMatrix shaped(2, 3);
    EXPECT_EQ(shaped.getFactors().cols(), 3);
    EXPECT_EQ(shaped.getPivots(), (std::vector<int32_t>{0, 0}));
}

TEST(MatrixTest, LUSolvesRandomSystems)
{
    // Independent check: the residual A x - b of the solution.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (int n = 1; n <= 7; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            Matrix a(n, n);
            std::vector<double> b(n);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // Diagonal elements lie between 15 and 35, the others within 10 of zero, which
                    // makes nearly singular systems and large residuals unlikely.
                    a(i, j) = value(random) + (i == j ? 25.0 : 0.0);
                }
                b[i] = value(random);
            }
            const LUMatrix lu(a);
            const std::vector<double> x = solve(lu, b);
            for (int i = 0; i < n; ++i) {
                double ax = 0.0;
                for (int j = 0; j < n; ++j) {
                    // The residual uses a after the factorisation, so LUMatrix must not change its
                    // argument.
                    ax += a(i, j) * x[j];
                }
                EXPECT_NEAR(ax, b[i], 1e-10) << "n " << n << " trial " << trial;
            }
        }
    }
}

TEST(MatrixTest, LUReportsZeroPivots)
{
    // In the last case rows 0 and 2 are exchanged, and elimination turns (1, 1, 0) into (0, 0,
    // -0.5). The input has a 2 in column 1 of row 2, but the reduced element there is zero.
    const std::vector<std::vector<std::vector<double>>> refused = {
        {{0, 1}, {0, 1}},  // nothing below a zero diagonal
        {{1, 2}, {2, 4}},  // singular: the last diagonal element reduces to zero
        // Regular, but the pivot chosen from the input meets a reduced zero; the factors would
        // otherwise record an exchange that never happened and solve to (8, -1.5, -4) for (1, 2, 3).
        {{1, 1, 0}, {0, 1, 0}, {2, 2, 1}},
    };
    for (const auto& rows : refused) {
        EXPECT_EQ(thrownMessage<Base::MathException>([&] { LUMatrix lu(makeMatrix(rows)); }),
                  L"Floating divide by zero");
    }
    EXPECT_EQ(thrownText<std::runtime_error>([] { LUMatrix lu(Matrix(3, 2)); }), "Matrix not square");
    // A wider matrix is factorised in its leading square block.
    EXPECT_EQ(LUMatrix(makeMatrix({{4, 1, 9}, {2, 3, 9}})).getPivots(), (std::vector<int32_t>{1, 1}));
}

TEST(MatrixTest, RoundToInt)
{
    // Halves go up, towards positive infinity: 2.5 gives 3, but -2.5 gives -2. What must fit into
    // 32 bits is the rounded result, so -2147483648.4 is still valid. The minimum therefore does
    // not by itself tell a caller that the input was out of range.
    const struct {
        double x;
        int32_t rounded;
    } cases[] = {{2.5, 3},
                 {-2.5, -2},
                 {-0.5, 0},
                 {1.4999, 1},
                 {-1.5001, -2},
                 {2147483646.6, 2147483647},
                 {-2147483648.4, std::numeric_limits<int32_t>::min()},
                 // Beyond 32 bits the hardware's "integer indefinite", never undefined behaviour.
                 {1e10, std::numeric_limits<int32_t>::min()},
                 {std::nan(""), std::numeric_limits<int32_t>::min()},
                 {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base::roundToInt(c.x), c.rounded) << c.x;
    }
}

}  // namespace
