// Small vector arithmetic of the swept-feature builders (three doubles).
#ifndef QX_NX_WRITE_FEATURES_FEATURE_VECTORS_H
#define QX_NX_WRITE_FEATURES_FEATURE_VECTORS_H

#include <cmath>

inline double fv_dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void fv_cross(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
inline void fv_sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}
inline double fv_len(const double a[3])
{
    return std::sqrt(fv_dot(a, a));
}
// a made a unit vector in place; its length before (nothing changes when
// it is 0).
inline double fv_unit(double a[3])
{
    const double l = fv_len(a);
    if (l > 0)
        for (int k = 0; k < 3; ++k)
            a[k] /= l;
    return l;
}

#endif
