// Small helpers of the pcurve inversion kernels (this folder only): the
// foot function at a sample and squared distances.
#ifndef QX_GEOMETRY_PCURVE_FOOT_H
#define QX_GEOMETRY_PCURVE_FOOT_H

#include "platform/os/vec3.h"

// f = (Q - S) . T for a sample S (point, then derivative T).
inline double foot_value(const double *Q, const double *S)
{
    const double d[3] = {Q[0] - S[0], Q[1] - S[1], Q[2] - S[2]};
    return dot(d, S + 3);
}

inline double foot_dist2(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot(d, d);
}

#endif
