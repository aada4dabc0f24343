/*
 * Implements a row-stored array and the matrix arithmetic built on it. The array's assignment
 * adopts the other shape, while the matrix's assignment demands an equal one. Arithmetic operators
 * check shapes first and then fill a new result, leaving their operands unchanged. Results are
 * returned by construction, so the assignment's shape rule applies only when a caller stores one
 * in an existing matrix.
 */
#include "Base/ESpectroscopy/Matrix.h"

#include <algorithm>
#include <stdexcept>

namespace Base {

Basic2DArray::Basic2DArray() : m_rows(1, std::vector<double>(1, 0.0))
{
}

Basic2DArray::Basic2DArray(int rows, int cols)
{
    resize(rows, cols);
}

Basic2DArray& Basic2DArray::operator=(const Basic2DArray& other)
{
    if (this != &other) {
        m_rows = other.m_rows;
    }
    return *this;
}

Basic2DArray& Basic2DArray::operator=(double value)
{
    fill(value);
    return *this;
}

// Discards the old content: every element is 0.0 afterwards, even where the shapes overlap. The
// sizes are tested before anything is touched.
void Basic2DArray::resize(int rows, int cols)
{
    if (rows <= 0 || cols <= 0) {
        throw std::runtime_error("bad Basic2DArray size");
    }
    m_rows.assign(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(cols), 0.0));
}

int Basic2DArray::rows() const
{
    return static_cast<int>(m_rows.size());
}

int Basic2DArray::cols() const
{
    // Row 0 can speak for all rows because resize gives each the same length.
    return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size());
}

void Basic2DArray::fill(double value)
{
    for (std::vector<double>& row : m_rows) {
        std::fill(row.begin(), row.end(), value);
    }
}

// Different shapes simply compare unequal here, whereas the comparison of two matrices throws. An
// element that is not a number makes the arrays unequal.
bool Basic2DArray::operator==(const Basic2DArray& other) const
{
    return m_rows == other.m_rows;
}

namespace {

bool isSameShape(const Basic2DArray& a, const Basic2DArray& b)
{
    return a.rows() == b.rows() && a.cols() == b.cols();
}

}  // namespace

// A default-constructed matrix is 1 x 1 and so accepts only another 1 x 1. Code that needs to
// change the shape must assign through Basic2DArray, as LUMatrix does.
Matrix& Matrix::operator=(const Matrix& other)
{
    if (this == &other) {
        return *this;
    }
    if (!isSameShape(*this, other)) {
        throw std::runtime_error("Matrices different sizes");
    }
    for (int i = 0; i < rows(); ++i) {
        std::copy(other[i], other[i] + cols(), (*this)[i]);
    }
    return *this;
}

Matrix& Matrix::operator=(double value)
{
    fill(value);
    return *this;
}

void Matrix::setDiagonal(double value)
{
    // The shorter side bounds the diagonal, so a 2 x 3 matrix gets (0, 0) and (1, 1). Other
    // elements keep their values.
    const int n = std::min(rows(), cols());
    for (int i = 0; i < n; ++i) {
        (*this)(i, i) = value;
    }
}

Matrix Matrix::transpose() const
{
    Matrix t(cols(), rows());
    for (int i = 0; i < rows(); ++i) {
        for (int j = 0; j < cols(); ++j) {
            t(j, i) = (*this)(i, j);
        }
    }
    return t;
}

Matrix Matrix::copy() const
{
    // Copy construction takes over the shape, so no size check is involved.
    return Matrix(*this);
}

Matrix operator+(const Matrix& a, const Matrix& b)
{
    if (!isSameShape(a, b)) {
        throw std::runtime_error("matrices different sizes");
    }
    Matrix sum(a.rows(), a.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < a.cols(); ++j) {
            sum(i, j) = a(i, j) + b(i, j);
        }
    }
    return sum;
}

Matrix operator-(const Matrix& a, const Matrix& b)
{
    if (!isSameShape(a, b)) {
        throw std::runtime_error("matrices different sizes");
    }
    Matrix difference(a.rows(), a.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < a.cols(); ++j) {
            difference(i, j) = a(i, j) - b(i, j);
        }
    }
    return difference;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    if (a.cols() != b.rows()) {
        throw std::runtime_error("Matrix a * Matrix b incommensurate");
    }
    // The inner dimensions must match and the outer ones remain: 2 x 3 times 3 x 4 gives 2 x 4.
    Matrix product(a.rows(), b.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < b.cols(); ++j) {
            double sum = 0.0;
            for (int k = 0; k < a.cols(); ++k) {
                sum += a(i, k) * b(k, j);
            }
            product(i, j) = sum;
        }
    }
    return product;
}

Matrix operator*(double x, const Matrix& a)
{
    Matrix scaled(a.rows(), a.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < a.cols(); ++j) {
            scaled(i, j) = x * a(i, j);
        }
    }
    return scaled;
}

bool operator==(const Matrix& a, const Matrix& b)
{
    if (!isSameShape(a, b)) {
        throw std::runtime_error("Matrix a and Matrix b different sizes");
    }
    // The casts select the array's member comparison. Without them this operator would be the
    // better match and call itself without end.
    return static_cast<const Basic2DArray&>(a) == static_cast<const Basic2DArray&>(b);
}

// Works only for square matrices of equal size. A 2 x 3 and a 3 x 2 matrix can be multiplied both
// ways, but the products are 3 x 3 and 2 x 2, so the subtraction throws.
Matrix commutator(const Matrix& a, const Matrix& b)
{
    const Matrix ba = b * a;
    const Matrix ab = a * b;
    return ab - ba;
}

double trace(const Matrix& a)
{
    double sum = 0.0;
    // A matrix that is not square is summed along its shorter side's diagonal instead of being
    // refused.
    const int n = std::min(a.rows(), a.cols());
    for (int i = 0; i < n; ++i) {
        sum += a(i, i);
    }
    return sum;
}

Matrix transpose(const Matrix& a)
{
    return a.transpose();
}

}  // namespace Base
