#ifndef BASE_UTILITIES_MATRIX_H
#define BASE_UTILITIES_MATRIX_H

#include <vector>

namespace Base {

// A rectangular array of doubles stored by rows; never without rows. Shape errors throw
// std::runtime_error and leave the array unchanged. Element and row access check their
// indices (std::out_of_range).
class Basic2DArray {
public:
    Basic2DArray();  // 1 x 1 holding 0.0
    Basic2DArray(int rows, int cols);
    Basic2DArray(const Basic2DArray&) = default;

    // Takes over the other array's shape and content.
    Basic2DArray& operator=(const Basic2DArray& other);
    Basic2DArray& operator=(double value);

    void resize(int rows, int cols);
    int rows() const;
    int cols() const;

    double& operator()(int i, int j) { return m_rows.at(i).at(j); }
    double operator()(int i, int j) const { return m_rows.at(i).at(j); }
    double* operator[](int i) { return m_rows.at(i).data(); }
    const double* operator[](int i) const { return m_rows.at(i).data(); }

    void fill(double value);
    bool operator==(const Basic2DArray& other) const;

private:
    std::vector<std::vector<double>> m_rows;
};

// A dense matrix. Unlike the plain array, assignment from another matrix keeps the shape
// and refuses one of another shape.
class Matrix : public Basic2DArray {
public:
    Matrix() = default;
    Matrix(int rows, int cols) : Basic2DArray(rows, cols) { }
    Matrix(const Matrix&) = default;

    Matrix& operator=(const Matrix& other);
    Matrix& operator=(double value);

    void setDiagonal(double value);
    Matrix transpose() const;
    Matrix copy() const;
};

Matrix operator+(const Matrix& a, const Matrix& b);
Matrix operator-(const Matrix& a, const Matrix& b);
Matrix operator*(const Matrix& a, const Matrix& b);
Matrix operator*(double x, const Matrix& a);
bool operator==(const Matrix& a, const Matrix& b);  // throws when the shapes differ

Matrix commutator(const Matrix& a, const Matrix& b);  // a * b - b * a
double trace(const Matrix& a);
Matrix transpose(const Matrix& a);

}  // namespace Base

#endif
