// Three-vector arithmetic on double[3]: the dot and cross products, the
// difference, the length and the distance of two points. Every layer above
// measures and builds frames with these, so they sit at the bottom.
//
// Each one is written out term by term in a fixed order, so that a result
// is the same to the last bit wherever it is computed: dot is
// a0*b0 + a1*b1 + a2*b2, norm is sqrt(dot(a, a)) and dist is the norm of
// a - b.
#ifndef QX_PLATFORM_OS_VEC3_H
#define QX_PLATFORM_OS_VEC3_H

#include <cmath>

inline double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out = a x b; out may be a or b.
inline void cross(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// out = a - b; out may be a or b.
inline void sub(const double a[3], const double b[3], double out[3])
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double norm(const double a[3])
{
    return std::sqrt(dot(a, a));
}

inline double dist(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return norm(d);
}

#endif
