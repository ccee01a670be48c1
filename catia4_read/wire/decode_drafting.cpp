// Decoders of the 2D drafting elements: points, lines, circles, ellipses,
// parabolas and hyperbolas in the plane z = 0 of their drafting plane, with
// the identity as the conics' placement. Angles are stored in radians.
#include "catia4_read/wire/element_decode.h"

#include "catia4_read/wire/decode_words.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"

#include <cmath>

namespace {
const double k_identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}  // namespace

int dr_cat_dpoint(const void *xmat, int lmat, point **out)
{
    double xyz[3] = {0, 0, 0};
    if (lmat < 2 || !cat_desc_doubles(xmat, 0, 2, xyz) || !cat_in_bound(xyz, 2, "coordinate"))
        return -1;
    return cat_decoded(create_point(101, xyz), out);
}

int dr_cat_dline(const void *xmat, int lmat, string **out)
{
    // Normal (nx, ny) as stored, distance r from the origin, range t0 to t1:
    // P(t) = (r nx + t ny, r ny - t nx).
    double w[5];
    if (lmat < 5 || !cat_desc_doubles(xmat, 0, 5, w))
        return -1;
    double nx = w[0], ny = w[1], r = w[2];
    double ends[6] = {r * nx + w[3] * ny, r * ny - w[3] * nx, 0.0, r * nx + w[4] * ny, r * ny - w[4] * nx, 0.0};
    if (!cat_in_bound(ends, 6, "coordinate"))
        return -1;
    return cat_decoded(create_string(303, ends, 304), out);
}

int dr_cat_dcircle(const void *xmat, int lmat, conic **out)
{
    double w[5];  // x, y, radius, start, end
    if (lmat < 5 || !cat_desc_doubles(xmat, 0, 5, w) || !cat_in_bound(w, 2, "coordinate") ||
        !cat_in_bound(w + 2, 1, "length"))
        return -1;
    double vertex[3] = {w[0], w[1], 0.0};
    return cat_decoded(create_conic(200, vertex, w[2], w[3], w[4], k_identity), out);
}

int dr_cat_dellipse(const void *xmat, int lmat, conic **out)
{
    double w[7];  // e, x, y, a, rotation, start, end
    if (lmat < 7 || !cat_desc_doubles(xmat, 0, 7, w) || !cat_in_bound(w + 1, 2, "coordinate") ||
        !cat_in_bound(w + 3, 1, "length"))
        return -1;
    double e = w[0], a = w[3];
    // An eccentricity beyond 1 has no minor axis.
    double q = a * a * (1.0 - e * e);
    if (q < 0.0)
        return -1;
    double vertex[3] = {w[1], w[2], 0.0};
    return cat_decoded(create_conic(204, vertex, w[4], a, std::sqrt(q), w[5], w[6], k_identity), out);
}

int dr_cat_dparabola(const void *xmat, int lmat, conic **out)
{
    double w[6];  // x, y, focal parameter p, rotation, t1, t2
    if (lmat < 6 || !cat_desc_doubles(xmat, 0, 6, w) || !cat_in_bound(w, 2, "coordinate") ||
        !cat_in_bound(w + 2, 1, "length"))
        return -1;
    double vertex[3] = {w[0], w[1], 0.0};
    double p = w[2];
    conic *rd = create_conic(208, vertex, w[3], p, w[5] * p, w[4] * p, k_identity);
    if (rd)
        rd->hminor = 0.0;
    return cat_decoded(rd, out);
}

int dr_cat_dhyperbola(const void *xmat, int lmat, conic **out)
{
    double w[7];  // e, x, y, a, rotation, t1, t2
    if (lmat < 7 || !cat_desc_doubles(xmat, 0, 7, w) || !cat_in_bound(w + 1, 2, "coordinate") ||
        !cat_in_bound(w + 3, 1, "length"))
        return -1;
    double e = w[0], a = w[3];
    // An eccentricity below 1 has no hyperbola.
    if (e * e - 1.0 < 0.0)
        return -1;
    double vertex[3] = {w[1], w[2], 0.0};
    return cat_decoded(create_conic(206, vertex, w[4], a, std::sqrt(e * e - 1.0) * a, cat_hyperbolic_angle(w[5]),
                                    cat_hyperbolic_angle(w[6]), k_identity),
                       out);
}
