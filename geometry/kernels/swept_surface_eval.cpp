// One-pair evaluation of surfaces of revolution, tabulated cylinders and
// ruled surfaces from their generator curves.
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/generator_trims.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

enum generator_status { GEN_OK = 0, GEN_KIND = -1, GEN_FAILED = -2 };

// Point and derivative (6 doubles) of a generator curve at one parameter;
// for a pcurve also the knot index at which the parameter's span starts
// (beyond_last when it lies beyond the last knot), and a point a hair off
// an end knot is carried along the tangent onto the parameter.
int eval_generator_deriv(const generator *g, double u, int mode, double *G, int *span, int beyond_last)
{
    if (!g || !g->curve)
        return GEN_KIND;
    switch (g->type) {
    case 2:
        eval_conic_deriv(static_cast<const conic *>(g->curve), 1, &u, mode, G);
        return GEN_OK;
    case 3:
        eval_string_deriv(static_cast<const string *>(g->curve), 1, &u, mode, G);
        return GEN_OK;
    case 6: {
        pcurve *pc = static_cast<pcurve *>(g->curve);
        if (eval_pcurve_deriv(pc, 1, &u, mode, G) != 0)
            return GEN_FAILED;
        if (!span || !pc->knots)
            return GEN_OK;
        const int nk = pc->npoints + pc->degree - 1;
        const double *K = pc->knots;
        const double eps = 1e-7 * (K[nk - 1] - K[0]);
        *span = beyond_last;
        for (int j = pc->degree; j <= nk - 1; j++)
            if (K[j] > u - eps) {
                *span = j - 1;
                break;
            }
        double shift = 0.0;
        if (std::fabs(u - K[0]) < 0.001 * eps)
            shift = u - K[0];
        else if (std::fabs(u - K[nk - 1]) < 0.001 * eps)
            shift = u - K[nk - 1];
        for (int x = 0; x < 3; x++)
            G[x] += shift * G[3 + x];
        return GEN_OK;
    }
    default:
        return GEN_KIND;
    }
}

int beyond_last_span(const generator *g, int srev)
{
    if (!g || g->type != 6 || !g->curve)
        return 0;
    const pcurve *pc = static_cast<const pcurve *>(g->curve);
    const int nk = pc->npoints + pc->degree - 1;
    return srev ? nk - 2 : nk - pc->degree - 1;
}

// The range of a ruled-surface generator's own parameter that its
// normalised parameter spans: the generator extents, except for a string,
// whose own parameter is the point index (0 .. points - 1).
int own_range(const generator *g, double *range)
{
    double a, b;
    if (g->type == 3) {
        const string *s = static_cast<const string *>(g->curve);
        const int n = (s->nsections > 0 && s->sections) ? s->sections[0].npoints : 0;
        *range = n > 1 ? n - 1 : 1.0;
        return 0;
    }
    if (get_generator_extents(g, &a, &b) != 0)
        return -1;
    *range = b - a;
    return 0;
}

}  // namespace

int get_two_point_string(const string *s, double ends[6])
{
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npoints != 2 || !s->sections[0].points)
        return -1;
    for (int i = 0; i < 6; i++)
        ends[i] = s->sections[0].points[i];
    return 0;
}

int get_first_two_points(const string *s, double ends[6])
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 2 || !s->sections[0].points)
        return -1;
    for (int i = 0; i < 6; i++)
        ends[i] = s->sections[0].points[i];
    return 0;
}

void count_string_points(const string *s, int *nsegs, int *nlocs)
{
    *nsegs = s ? s->nsections : 0;
    *nlocs = (s && s->nsections > 0 && s->sections) ? s->sections[0].npoints : 0;
}

int get_tcylinder_directrix(const tcylinder *t, double D[6])
{
    const string *dir =
        (t->directrix && t->directrix->type == 3) ? static_cast<const string *>(t->directrix->curve) : nullptr;
    if (get_two_point_string(dir, D) == 0)
        return 0;
    int nsegs, nlocs;
    count_string_points(dir, &nsegs, &nlocs);
    progress_error("  Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs, nlocs);
    return -1;
}

int get_srevolution_axis(const srevolution *s, double A[6])
{
    if (get_two_point_string(s->axis, A) == 0)
        return 0;
    int nsegs, nlocs;
    count_string_points(s->axis, &nsegs, &nlocs);
    progress_error("  Srev unsupported axis definition nsegs %d nlocs %d\n", nsegs, nlocs);
    return -1;
}

int eval_srevolution_deriv(const double uv[2], const srevolution *s, double out[9], int *span)
{
    double A[6];
    if (get_two_point_string(s->axis, A) != 0) {
        screen_print("  Srev evaluation - unsupported axis definition\n");
        return -1;
    }
    double d[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    if (util_normalise_vector(d) != 0) {
        screen_print("  Srev evaluation - unsupported axis definition\n");
        return -1;
    }
    double G[6];
    int st = eval_generator_deriv(s->generator, uv[0], 0, G, span, beyond_last_span(s->generator, 1));
    if (st == GEN_KIND) {
        progress_error("  Unsupported Srevolution generator\n");
        return -1;
    }
    if (st != GEN_OK)
        return -1;
    const double *A0 = A;
    double GA[3] = {G[0] - A0[0], G[1] - A0[1], G[2] - A0[2]};
    const double h = dot(d, GA);
    double C[3], R[3], Rp[3];
    for (int x = 0; x < 3; x++) {
        C[x] = A0[x] + h * d[x];
        R[x] = G[x] - C[x];
    }
    util_cross_product(d, R, Rp);
    const double c = std::cos(uv[1]), sn = std::sin(uv[1]);
    const double *D = G + 3;
    const double axial = dot(d, D);
    double Dr[3], Drp[3];
    for (int x = 0; x < 3; x++)
        Dr[x] = D[x] - axial * d[x];
    util_cross_product(d, Dr, Drp);
    for (int x = 0; x < 3; x++) {
        out[x] = C[x] + c * R[x] + sn * Rp[x];
        out[3 + x] = axial * d[x] + c * Dr[x] + sn * Drp[x];
        out[6 + x] = c * Rp[x] - sn * R[x];
    }
    return 0;
}

int eval_tcylinder_deriv(const double uv[2], const tcylinder *t, double out[9], int *span)
{
    double D[6];
    if (get_tcylinder_directrix(t, D) != 0)
        return -1;
    double G[6];
    int st = eval_generator_deriv(t->generator, uv[0], 0, G, span, beyond_last_span(t->generator, 0));
    if (st == GEN_FAILED) {
        progress_error("Error in evaluation of tcyl generator pcurve\n");
        return -1;
    }
    if (st != GEN_OK) {
        progress_error("  Unsupported Tcylinder generator\n");
        return -1;
    }
    const double L = t->high_bound - t->low_bound;
    const double w = (uv[1] - t->low_bound) / L;
    for (int x = 0; x < 3; x++) {
        const double step = D[3 + x] - D[x];
        out[x] = G[x] + D[x] + w * step;
        out[3 + x] = G[3 + x];
        out[6 + x] = step / L;
    }
    return 0;
}

int eval_rsurface_deriv(const double uv[2], const rsurface *r, double out[9])
{
    const generator *g1 = r->curves ? r->curves[0] : nullptr;
    const generator *g2 = r->curves ? r->curves[1] : nullptr;
    const double u = uv[0], v = uv[1];
    double C1[6], C2[6], range1, range2;
    const int st1 = eval_generator_deriv(g1, r->jdir == 1 ? 1.0 - u : u, 1, C1, nullptr, 0);
    const int st2 = eval_generator_deriv(g2, u, 1, C2, nullptr, 0);
    if (st1 == GEN_KIND || st2 == GEN_KIND) {
        progress_error("  Unsupported Rsurface generator\n");
        return -1;
    }
    // A pcurve that cannot be evaluated leaves no point to blend.
    if (st1 != GEN_OK || st2 != GEN_OK)
        return -1;
    if (own_range(g1, &range1) != 0 || own_range(g2, &range2) != 0)
        return -1;
    if (r->jdir == 1)
        range1 = -range1;
    for (int x = 0; x < 3; x++) {
        const double d1 = C1[3 + x] * range1, d2 = C2[3 + x] * range2;
        out[x] = C1[x] + v * (C2[x] - C1[x]);
        out[3 + x] = d1 + v * (d2 - d1);
        out[6 + x] = C2[x] - C1[x];
    }
    return 0;
}
