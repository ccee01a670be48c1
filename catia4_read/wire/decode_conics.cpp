// Decoders of the 3D conics: circles, ellipses, parabolas and hyperbolas,
// each as its own element kind and as a general conic by eccentricity.
// Every one lies in the plane of its axes words (origin O, directions U
// and V, cat_desc_axes).
#include "catia4_read/wire/element_decode.h"

#include "catia4_read/wire/decode_words.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

namespace {
struct conic_axes {
    double origin[3];
    double u[3];
    double v[3];
};

bool read_axes(const void *xmat, conic_axes *axes)
{
    return cat_desc_axes(xmat, axes->origin, axes->u, axes->v);
}

// The conic's own frame: orient gets the unit x, y, z axes as columns and
// vertex the centre c in that frame. False for short or parallel axes.
bool conic_frame(conic_axes *axes, const double c[3], double vertex[3], double orient[9])
{
    if (util_dot_vector_point(axes->u, axes->u) < 1e-4 || util_dot_vector_point(axes->v, axes->v) < 1e-4)
        return false;
    if (util_normalise_vector(axes->u) != 0 || util_normalise_vector(axes->v) != 0)
        return false;
    return util_make_orthonormal_axes(c, axes->u, axes->v, vertex, orient) == 0;
}

// Axes and centre D[9..11] of the simple conic kinds.
bool simple_frame(const void *xmat, double vertex[3], double orient[9])
{
    conic_axes axes;
    double c[3];
    if (!read_axes(xmat, &axes) || !cat_desc_doubles(xmat, 9, 3, c) || !cat_in_bound(c, 3, "coordinate"))
        return false;
    return conic_frame(&axes, c, vertex, orient);
}
}  // namespace

int dr_cat_arc(const void *xmat, int lmat, conic **out)
{
    if (lmat < 15)
        return -1;
    if (translator_options.debug_level == 4)
        for (int i = 0; i < 15; ++i)
            progress_debug("Debug: in dr_cat_arc xmat[%d] = %f\n", i, cat_desc_double(xmat, i));
    double vertex[3], orient[9], w[3];
    if (!simple_frame(xmat, vertex, orient) || !cat_desc_doubles(xmat, 12, 3, w) || !cat_in_bound(w, 1, "length"))
        return -1;
    return cat_decoded(create_conic(200, vertex, w[0], cat_degrees(w[1]), cat_degrees(w[2]), orient), out);
}

int dr_cat_ellipse(const void *xmat, int lmat, conic **out)
{
    if (lmat < 17)
        return -1;
    double vertex[3], orient[9], w[5];
    if (!simple_frame(xmat, vertex, orient) || !cat_desc_doubles(xmat, 12, 5, w) || !cat_in_bound(w, 2, "length"))
        return -1;
    return cat_decoded(
        create_conic(204, vertex, cat_degrees(w[2]), w[0], w[1], cat_degrees(w[3]), cat_degrees(w[4]), orient), out);
}

int dr_cat_parabola(const void *xmat, int lmat, conic **out)
{
    if (lmat < 16)
        return -1;
    double vertex[3], orient[9], w[4];
    if (!simple_frame(xmat, vertex, orient) || !cat_desc_doubles(xmat, 12, 4, w) || !cat_in_bound(w, 1, "length"))
        return -1;
    double p = w[0];
    return cat_decoded(create_conic(208, vertex, cat_degrees(w[1]), p, -(w[3] * p), -(w[2] * p), orient), out);
}

int dr_cat_hyperbola(const void *xmat, int lmat, conic **out)
{
    if (lmat < 17)
        return -1;
    double vertex[3], orient[9], w[5];
    if (!simple_frame(xmat, vertex, orient) || !cat_desc_doubles(xmat, 12, 5, w) || !cat_in_bound(w, 1, "length"))
        return -1;
    double a = w[0];
    return cat_decoded(create_conic(206, vertex, cat_degrees(w[2]), a, a * std::tan(cat_degrees(w[1])),
                                    cat_hyperbolic_angle(w[3]), cat_hyperbolic_angle(w[4]), orient),
                       out);
}

int dr_cat_conic(const void *xmat, int lmat, conic **out)
{
    if (lmat < 16)
        return -1;
    conic_axes axes;
    double w[7];  // e, centre offsets along U and V, a, theta, start, end
    if (!read_axes(xmat, &axes) || !cat_desc_doubles(xmat, 9, 7, w))
        return -1;
    double e = w[0], a = w[3], theta = w[4], start = w[5], end = w[6];
    if (!(e >= 0.0) || !cat_in_bound(w + 1, 3, "length"))
        return -1;
    // The centre is placed along the axes as stored, before they are made unit.
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = axes.origin[i] + w[1] * axes.u[i] + w[2] * axes.v[i];
    if (!cat_in_bound(c, 3, "coordinate"))
        return -1;
    double vertex[3], orient[9];
    if (!conic_frame(&axes, c, vertex, orient))
        return -1;
    conic *rd = nullptr;
    if (e == 0.0)
        rd = create_conic(200, vertex, a, start, end, orient);
    else if (e < 1.0)
        rd = create_conic(204, vertex, theta, a, std::sqrt(a * a * (1.0 - e * e)), start, end, orient);
    else if (e == 1.0)
        rd = create_conic(208, vertex, theta, a, start * a, end * a, orient);
    else
        rd = create_conic(206, vertex, theta, a, std::sqrt(e * e - 1.0) * std::fabs(a), cat_hyperbolic_angle(start),
                          cat_hyperbolic_angle(end), orient);
    return cat_decoded(rd, out);
}
