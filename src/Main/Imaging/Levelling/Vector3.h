/*
 * Holds three coordinates that start at zero, so a default-built value can serve as a running sum.
 */
#ifndef MAIN_IMAGING_VECTOR3_H
#define MAIN_IMAGING_VECTOR3_H

namespace Main {

template <typename T> struct Vector3 {
    Vector3() = default;
    Vector3(T x0, T y0, T z0) : x(x0), y(y0), z(z0) { }

    T dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }

    T x = 0;
    T y = 0;
    T z = 0;
};

}  // namespace Main

#endif
