// Reading an element description: D[n] is the double in bytes 8n to 8n + 7,
// H[n] the 16-bit integer in bytes 2n and 2n + 1, both in the model's form
// (IBM hexadecimal doubles in an MVS model, big-endian IEEE otherwise).
// The callers check n against the description's size first.
#ifndef QX_CATIA4_READ_DECODE_WORDS_H
#define QX_CATIA4_READ_DECODE_WORDS_H

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/value_bound.h"

#include <cmath>
#include <cstddef>

inline double cat_desc_double(const void *xmat, int n)
{
    return util_read_model_double(static_cast<const unsigned char *>(xmat) + size_t(n) * 8);
}

inline int cat_desc_half(const void *xmat, int n)
{
    return util_get_be_short(static_cast<const unsigned char *>(xmat) + size_t(n) * 2);
}

// D[first] .. D[first + count - 1] into out; false when one is not a finite
// number (an IEEE model may hold NaN or infinity, which no record takes).
inline bool cat_desc_doubles(const void *xmat, int first, int count, double *out)
{
    for (int i = 0; i < count; ++i) {
        out[i] = cat_desc_double(xmat, first + i);
        if (!cat_value_is_number(out[i], "value"))
            return false;
    }
    return true;
}

// True when each of v[0] .. v[count - 1] is within the model's bound
// (cat_value_in_bound): a coordinate or a length no model holds is damage,
// kept with its kind for the message that names the element.
inline bool cat_in_bound(const double *v, int count, const char *kind)
{
    for (int i = 0; i < count; ++i)
        if (!cat_value_in_bound(v[i], kind))
            return false;
    return true;
}

// The axes words of a plane or conic, laid out component by component:
// origin o = (D0, D3, D6), first direction u = (D1, D4, D7), second
// direction v = (D2, D5, D8). False when one is not a finite number or
// the origin is past the model's bound.
inline bool cat_desc_axes(const void *xmat, double o[3], double u[3], double v[3])
{
    double w[9];
    if (!cat_desc_doubles(xmat, 0, 9, w))
        return false;
    for (int i = 0; i < 3; ++i) {
        o[i] = w[3 * i];
        u[i] = w[3 * i + 1];
        v[i] = w[3 * i + 2];
    }
    return cat_in_bound(o, 3, "coordinate");
}

// Degrees to radians with the ten-digit pi that CATIA V4 models are read
// with: a full circle ends at 6.2831853072.
inline double cat_degrees(double degrees)
{
    return degrees * 3.1415926536 / 180.0;
}

// sinh t as (e^2t - 1) / (2 e^t); where e^2t leaves the double range the
// library sinh gives the limit instead of a NaN.
inline double cat_sinh(double t)
{
    double e = std::exp(t);
    double e2 = e * e;
    if (!std::isfinite(e2) || e == 0.0 || e2 == 0.0)
        return std::sinh(t);
    return (e2 - 1.0) / (2.0 * e);
}

// The angle the store keeps for hyperbolic parameter t: atan(sinh t).
inline double cat_hyperbolic_angle(double t)
{
    return std::atan(cat_sinh(t));
}

// A decoder's result: 0 with the new record set, -1 when there is none.
template <typename R>
int cat_decoded(R *rd, R **out)
{
    if (!rd)
        return -1;
    *out = rd;
    return 0;
}

#endif
