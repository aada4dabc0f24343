#ifndef MAIN_IMAGING_EIGENSOLVER3_H
#define MAIN_IMAGING_EIGENSOLVER3_H

#include <cmath>
#include <utility>

namespace Main {

// Eigen decomposition of a symmetric 3x3 array: Householder reduction to tridiagonal form, then
// implicit QL iteration with shifts. On output diag holds the eigenvalues in decreasing order and the
// columns of m the eigenvectors, forming a rotation.
template <typename T> struct EigenSolver3 {
    T m[3][3] = {};
    T diag[3] = {};
    T subd[3] = {};
    bool isRotation = false;

    void decompose()
    {
        tridiagonalize();
        qlIterate();
        sortDecreasing();
        guaranteeRotation();
    }

    void tridiagonalize()
    {
        const T m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m11 = m[1][1], m12 = m[1][2], m22 = m[2][2];
        diag[0] = m00;
        subd[2] = 0;
        const T length = std::sqrt(m01 * m01 + m02 * m02);
        // A length of 0 although m02 is not (both squares too small for T) is reduced as if m02 were 0.
        if (m02 != T(0) && length > T(0) && std::isfinite(length)) {
            const T inverse = T(1) / length;
            const T u = m01 * inverse;
            const T v = m02 * inverse;
            const T q = T(2) * u * m12 + v * (m22 - m11);
            diag[1] = m11 + v * q;
            diag[2] = m22 - v * q;
            subd[0] = length;
            subd[1] = m12 - u * q;
            setRows({T(1), T(0), T(0)}, {T(0), u, v}, {T(0), v, -u});
            isRotation = false;
        } else {
            diag[1] = m11;
            diag[2] = m22;
            subd[0] = m01;
            subd[1] = m12;
            setRows({T(1), T(0), T(0)}, {T(0), T(1), T(0)}, {T(0), T(0), T(1)});
            isRotation = true;
        }
    }

    void qlIterate()
    {
        const int maxIterations = 32;
        for (int i0 = 0; i0 < 3; ++i0) {
            int iteration = 0;
            for (; iteration < maxIterations; ++iteration) {
                int i2 = i0;
                for (; i2 <= 1; ++i2) {
                    const T t = std::fabs(diag[i2]) + std::fabs(diag[i2 + 1]);
                    if (std::fabs(subd[i2]) + t == t) {
                        break;
                    }
                }
                if (i2 == i0) {
                    break;
                }
                // Not reached with a zero sub-diagonal entry (the test above ends the eigenvalue then);
                // kept as an explicit check, as values that are not finite fail that test.
                if (subd[i0] == T(0) || !std::isfinite(subd[i0])) {
                    break;
                }
                T g = (diag[i0 + 1] - diag[i0]) / (T(2) * subd[i0]);
                T r = std::sqrt(g * g + T(1));
                g = diag[i2] - diag[i0] + subd[i0] / (g < T(0) ? g - r : g + r);
                T s = 1, c = 1, p = 0;
                for (int i3 = i2 - 1; i3 >= i0; --i3) {
                    const T f = s * subd[i3];
                    const T b = c * subd[i3];
                    if (std::fabs(f) >= std::fabs(g) && f != T(0)) {
                        c = g / f;
                        r = std::sqrt(c * c + T(1));
                        subd[i3 + 1] = f * r;
                        s = T(1) / r;
                        c *= s;
                    } else if (g != T(0)) {
                        s = f / g;
                        r = std::sqrt(s * s + T(1));
                        subd[i3 + 1] = g * r;
                        c = T(1) / r;
                        s *= c;
                    } else {
                        // f and g both 0: no rotation.
                        subd[i3 + 1] = 0;
                        c = 1;
                        s = 0;
                    }
                    g = diag[i3 + 1] - p;
                    r = (diag[i3] - g) * s + T(2) * b * c;
                    p = s * r;
                    diag[i3 + 1] = g + p;
                    g = c * r - b;
                    for (int k = 0; k < 3; ++k) {
                        const T h = m[k][i3 + 1];
                        m[k][i3 + 1] = s * m[k][i3] + c * h;
                        m[k][i3] = c * m[k][i3] - s * h;
                    }
                }
                diag[i0] -= p;
                subd[i0] = g;
                subd[i2] = 0;
            }
            if (iteration == maxIterations) {
                // Not converged: the following steps run on the values reached.
                return;
            }
        }
    }

    void sortDecreasing()
    {
        for (int i0 = 0; i0 <= 1; ++i0) {
            int largest = i0;
            for (int i1 = i0 + 1; i1 < 3; ++i1) {
                if (diag[i1] > diag[largest]) {
                    largest = i1;
                }
            }
            if (largest != i0) {
                std::swap(diag[i0], diag[largest]);
                for (int k = 0; k < 3; ++k) {
                    std::swap(m[k][i0], m[k][largest]);
                }
                isRotation = !isRotation;
            }
        }
    }

    void guaranteeRotation()
    {
        if (!isRotation) {
            for (int k = 0; k < 3; ++k) {
                m[k][0] = -m[k][0];
            }
        }
    }

private:
    struct Row {
        T a, b, c;
    };
    void setRows(Row r0, Row r1, Row r2)
    {
        const Row rows[3] = {r0, r1, r2};
        for (int k = 0; k < 3; ++k) {
            m[k][0] = rows[k].a;
            m[k][1] = rows[k].b;
            m[k][2] = rows[k].c;
        }
    }
};

}  // namespace Main

#endif
