// NX planes and b-surfaces read into PLANE and PSURFACE records of the
// store.
#include "nx_read/core/surface_readers.h"

#include "frame/log/uf_check.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "geometry/entity_ops/surface_trims.h"
#include "platform/nx_ugopen/uf_modl_surf.h"

#include <cmath>
#include <vector>

// Reads NX planes and b-surfaces and stores them as plane and psurface records in model units.
// RD_plane_UG fetches a point and a normal, scales the point and lets make_plane_record build the
// axes, with perp_unit_vector supplying the first. RD_bsurface_UG fetches knots and homogeneous
// poles, has their values judged unscaled, scales the poles and passes them to
// make_bsurface_psurface. An entry receives its entity only after the record was built, so a
// failure leaves it unchanged.
int perp_unit_vector(const double v[3], double out[3])
{
    const double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
    double w[3];
    // Dropping a component that is not the largest keeps the result away from zero length. For (0,
    // 0, 1) the second branch applies and gives (-1, 0, 0).
    if (ax < ay && ax < az) {
        w[0] = 0, w[1] = -v[2], w[2] = v[1];
    } else if (ay < az) {
        w[0] = -v[2], w[1] = 0, w[2] = v[0];
    } else {
        w[0] = -v[1], w[1] = v[0], w[2] = 0;
    }
    const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // A normal that is not finite gives a length that is not either.
    if (!(len >= 1e-10) || !std::isfinite(len))
        return -1;
    for (int k = 0; k < 3; k++)
        out[k] = w[k] / len;
    return 0;
}

// The normal must have unit length: only u is normalised here, and v = n x u takes its length from
// n. For n = (0, 0, 1) and p = (2, 3, 5), u is (-1, 0, 0), v is (0, -1, 0) and d is -5, so that
// n.x + d = 0 on the plane.
int make_plane_record(const double p[3], const double n[3], plane **out)
{
    double u[3];
    if (perp_unit_vector(n, u) != 0)
        return -2;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double d = -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
    plane *pl = create_plane(2500, n[0], n[1], n[2], d, p, u, v);
    if (!pl)
        return -1;
    *out = pl;
    return 0;
}

int RD_plane_UG(tag_t tag, gco_data *entry)
{
    double point[3], normal[3];
    int status = 0;
    uf5375(&tag, point, normal, &status);
    if (check_uf_status("uf5375", status) != 0)
        return -1;
    const double f = unit_conversion_factor();
    // The normal is a direction and is not scaled.
    for (int k = 0; k < 3; k++)
        point[k] *= f;
    plane *pl = nullptr;
    if (make_plane_record(point, normal, &pl) != 0)
        return -1;
    entry->entity = pl;
    return 0;
}

int make_bsurface_psurface(int nu, int nv, int ku, int kv, int uclosed, int vclosed, const double *uknots,
                           const double *vknots, const double *poles, psurface **out)
{
    // A surface needs at least as many poles as its order in each direction, and an order of 2 or
    // more.
    if (nu < 2 || nv < 2 || ku < 2 || kv < 2 || ku > nu || kv > nv || !uknots || !vknots || !poles)
        return -1;
    const size_t n = (size_t)nu * nv;
    const double w0 = poles[3];
    if (!(w0 > 0.0))
        return -1;
    // Points are stored relative to the first pole's point, and weights relative to its weight. If
    // the first pole is (2, 4, 6, 2), the origin is (1, 2, 3) and its row (0, 0, 0, 1); a pole (6,
    // 4, 6, 4) becomes (0.5, -1, -1.5, 2).
    const double origin[3] = {poles[0] / w0, poles[1] / w0, poles[2] / w0};
    std::vector<double> rows;
    rows.reserve(4 * n);
    int rational = 0;
    for (size_t i = 0; i < n; i++) {
        const double *p = poles + 4 * i;
        if (!(p[3] > 0.0))
            return -1;
        for (int k = 0; k < 3; k++)
            rows.push_back(p[k] / p[3] - origin[k]);
        rows.push_back(p[3] / w0);
        // Equal weights, whatever their value, leave the surface non-rational.
        if (p[3] != w0)
            rational = 1;
    }
    psurface *s = create_psurface(802, ku - 1, kv - 1, nu, nv, rows.data(), 0.0, uknots + 1, vknots + 1, origin, 0, 0,
                                  rational, uclosed, vclosed, 0, 0);
    if (!s)
        return -2;
    // The valid range runs from knot order - 1 to knot pole count: 6 poles of order 4 have 10
    // knots and the range uknots[3] to uknots[6]. If a trim fails, the record is freed and *out is
    // not set.
    if ((uclosed == 1 && trim_psurface_u(s, uknots[ku - 1], uknots[nu]) != 0) ||
        (vclosed == 1 && trim_psurface_v(s, vknots[kv - 1], vknots[nv]) != 0)) {
        free_psurface(&s);
        return -3;
    }
    *out = s;
    return 0;
}

namespace {

// The weights, then the points of n homogeneous poles.
bool poles_past_model(const char *kind, tag_t tag, const double *poles, long n)
{
    // The weights are judged first because the loop below divides by them.
    if (refuse_weights_past_model(kind, tag, poles, n) != 0)
        return true;
    for (long i = 0; i < n; i++) {
        const double *p = poles + 4 * i;
        const double xyz[3] = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
        if (refuse_values_past_model(kind, tag, "poles", xyz, 3) != 0)
            return true;
    }
    return false;
}

// Knots and poles as NX gives them, before any is converted (the writer
// judges no b-surface by its values).
bool bsurface_past_model(tag_t tag, const UF_MODL_bsurface_t &d)
{
    if (d.num_poles_u <= 0 || d.num_poles_v <= 0 || d.order_u <= 0 || d.order_v <= 0)
        return false;  // no surface at all: the record builder refuses it
    const char *kind = "b-surface";
    // The number of knots is poles plus order, and an array that is null is skipped.
    return (d.knots_u && refuse_values_past_model(kind, tag, "u knots", d.knots_u, d.num_poles_u + d.order_u) != 0) ||
           (d.knots_v && refuse_values_past_model(kind, tag, "v knots", d.knots_v, d.num_poles_v + d.order_v) != 0) ||
           (d.poles && poles_past_model(kind, tag, &d.poles[0][0], (long)d.num_poles_u * d.num_poles_v));
}

}  // namespace

int RD_bsurface_UG(tag_t tag, gco_data *entry)
{
    UF_MODL_bsurface_t data{};
    if (check_uf_status("UF_MODL_ask_bsurf", UF_MODL_ask_bsurf(tag, &data)) != 0)
        return -1;
    const size_t n = (size_t)data.num_poles_u * data.num_poles_v;
    if (bsurface_past_model(tag, data)) {
        UF_MODL_free_bsurf_data(&data);
        return -1;
    }
    // Homogeneous poles scale as their points do.
    const double f = unit_conversion_factor();
    // The weight is left alone: with f = 25.4 the pole (2, 0, 0, 2), the point x = 1, becomes
    // (50.8, 0, 0, 2), the point x = 25.4.
    for (size_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            data.poles[i][k] *= f;
    // The stand-in keeps no closed flags: its b-surfaces are open.
    psurface *s = nullptr;
    const int status = make_bsurface_psurface(data.num_poles_u, data.num_poles_v, data.order_u, data.order_v, 0, 0,
                                              data.knots_u, data.knots_v, data.poles ? &data.poles[0][0] : nullptr, &s);
    // The builder reads the knots and poles straight from NX's data, so these are freed only after
    // it returns, but before its status is looked at, so that a failure frees them too.
    UF_MODL_free_bsurf_data(&data);
    if (status != 0)
        return -1;
    entry->entity = s;
    return 0;
}
