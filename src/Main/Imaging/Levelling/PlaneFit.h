#ifndef MAIN_IMAGING_PLANEFIT_H
#define MAIN_IMAGING_PLANEFIT_H

#include "Main/Imaging/Levelling/EigenSolver3.h"
#include "Main/Imaging/Levelling/Vector3.h"

#include <cstddef>
#include <cstring>

namespace Main {

// The orthogonal least-squares plane a.x + b.y + c.z + d = 0 ((a, b, c) a unit normal) through
// `count` points of three consecutive T each, `pointStride` bytes apart, with optional weights
// `weightStride` bytes apart (none: every weight 1). No point, or a weight sum of 0 or one that is not
// finite, gives the plane 0, 0, 0, 0.
template <typename T>
void fitPlaneLeastSquares(size_t count, const T* points, size_t pointStride, const T* weights, size_t weightStride,
                          T plane[4])
{
    plane[0] = plane[1] = plane[2] = plane[3] = T(0);
    const auto point = [&](size_t i) {
        const T* p = reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(points) + i * pointStride);
        return Vector3<T>(p[0], p[1], p[2]);
    };
    const auto weight = [&](size_t i) {
        return weights ? *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(weights) + i * weightStride)
                       : T(1);
    };
    if (count == 0 || points == nullptr) {
        return;
    }
    T weightSum = 0;
    Vector3<T> sum;
    for (size_t i = 0; i < count; ++i) {
        const T w = weight(i);
        const Vector3<T> p = point(i);
        weightSum += w;
        sum.x += w * p.x;
        sum.y += w * p.y;
        sum.z += w * p.z;
    }
    if (weightSum == T(0) || !std::isfinite(weightSum)) {
        return;
    }
    const T inverse = T(1) / weightSum;
    const Vector3<T> centroid(sum.x * inverse, sum.y * inverse, sum.z * inverse);
    T sxx = 0, sxy = 0, sxz = 0, syy = 0, syz = 0, szz = 0;
    for (size_t i = 0; i < count; ++i) {
        const T w = weight(i);
        const Vector3<T> p = point(i);
        const Vector3<T> delta(w * (p.x - centroid.x), w * (p.y - centroid.y), w * (p.z - centroid.z));
        sxx += delta.x * delta.x;
        sxy += delta.x * delta.y;
        sxz += delta.x * delta.z;
        syy += delta.y * delta.y;
        syz += delta.y * delta.z;
        szz += delta.z * delta.z;
    }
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

}  // namespace Main

#endif
