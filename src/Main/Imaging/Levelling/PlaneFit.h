#ifndef MAIN_IMAGING_PLANEFIT_H
#define MAIN_IMAGING_PLANEFIT_H

#include "Main/Imaging/Levelling/EigenSolver3.h"
#include "Main/Imaging/Levelling/Vector3.h"

#include <cstddef>
#include <cstring>

namespace Main {

// The plane through the centroid whose normal is the eigenvector of the smallest eigenvalue of the
// points' covariance: from the sums of the weighted deviations from the centroid (sxx = sum of
// (w.dx)^2, sxy = sum of (w.dx).(w.dy) and so on) and the inverse of the weight sum.
template <typename T>
void planeFromMoments(const Vector3<T>& centroid, T inverse, T sxx, T sxy, T sxz, T syy, T syz, T szz, T plane[4])
{
    EigenSolver3<T> solver;
    solver.m[0][0] = sxx * inverse;
    solver.m[0][1] = solver.m[1][0] = sxy * inverse;
    solver.m[0][2] = solver.m[2][0] = sxz * inverse;
    solver.m[1][1] = syy * inverse;
    solver.m[1][2] = solver.m[2][1] = syz * inverse;
    solver.m[2][2] = szz * inverse;
    solver.decompose();
    const Vector3<T> normal(solver.m[0][2], solver.m[1][2], solver.m[2][2]);
    plane[0] = normal.x;
    plane[1] = normal.y;
    plane[2] = normal.z;
    plane[3] = -normal.dot(centroid);
}

// The orthogonal least-squares plane through the points that `forEachPoint` hands, one after the
// other, to the function it is given, as (x, y, z, weight); it is called twice, and must hand the same
// points both times. No point, or a weight sum of 0 or one that is not finite, gives the plane 0, 0,
// 0, 0.
template <typename T, typename ForEachPoint> void fitPlaneOverPoints(ForEachPoint forEachPoint, T plane[4])
{
    plane[0] = plane[1] = plane[2] = plane[3] = T(0);
    T weightSum = 0;
    Vector3<T> sum;
    forEachPoint([&](T x, T y, T z, T w) {
        weightSum += w;
        sum.x += w * x;
        sum.y += w * y;
        sum.z += w * z;
    });
    if (weightSum == T(0) || !std::isfinite(weightSum)) {
        return;
    }
    const T inverse = T(1) / weightSum;
    const Vector3<T> centroid(sum.x * inverse, sum.y * inverse, sum.z * inverse);
    T sxx = 0, sxy = 0, sxz = 0, syy = 0, syz = 0, szz = 0;
    forEachPoint([&](T x, T y, T z, T w) {
        const T dx = w * (x - centroid.x);
        const T dy = w * (y - centroid.y);
        const T dz = w * (z - centroid.z);
        sxx += dx * dx;
        sxy += dx * dy;
        sxz += dx * dz;
        syy += dy * dy;
        syz += dy * dz;
        szz += dz * dz;
    });
    planeFromMoments(centroid, inverse, sxx, sxy, sxz, syy, syz, szz, plane);
}

// The orthogonal least-squares plane a.x + b.y + c.z + d = 0 ((a, b, c) a unit normal) through
// `count` points of three consecutive T each, `pointStride` bytes apart, with optional weights
// `weightStride` bytes apart (none: every weight 1). No point, or a weight sum of 0 or one that is not
// finite, gives the plane 0, 0, 0, 0.
template <typename T>
void fitPlaneLeastSquares(size_t count, const T* points, size_t pointStride, const T* weights, size_t weightStride,
                          T plane[4])
{
    plane[0] = plane[1] = plane[2] = plane[3] = T(0);
    if (count == 0 || points == nullptr) {
        return;
    }
    const auto* pointBytes = reinterpret_cast<const unsigned char*>(points);
    const auto* weightBytes = reinterpret_cast<const unsigned char*>(weights);
    fitPlaneOverPoints<T>(
        [&](auto&& visit) {
            for (size_t i = 0; i < count; ++i) {
                const T* p = reinterpret_cast<const T*>(pointBytes + i * pointStride);
                visit(p[0], p[1], p[2], weights ? *reinterpret_cast<const T*>(weightBytes + i * weightStride) : T(1));
            }
        },
        plane);
}

}  // namespace Main

#endif
