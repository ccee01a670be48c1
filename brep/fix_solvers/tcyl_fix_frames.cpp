// Small steps the tabulated-cylinder fixes share.
#include "brep/fix_solvers/tcyl_fix_frames.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "platform/os/vec3.h"

#include <cmath>

// Reads, aligns and writes back the circle of a tcylinder, and runs the edge refits that follow.
// The generator is held relative to the directrix start, so points and centres have that start
// added before use. A fix takes the frame with tfix_circle_frame, turns it with tfix_align_circle,
// moves the centre itself and hands everything to tfix_store_circle; tfix_refit_shared comes last,
// on the stored surface.
int tfix_generator_point(const tcylinder *t, double u, double G[3])
{
    const double *P0 = tfix_directrix_start(t);
    if (!t || !t->generator || !P0 || eval_generator(t->generator, 1, &u, 0, G) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        G[k] += P0[k];
    return vfix_finite3(G) ? 0 : -1;
}

// The pointer returned is the surface's own conic, so writing through it changes the surface. With
// arc set, a conic of a type other than 'a' gives null.
conic *tfix_generator_conic(tcylinder *t, bool arc)
{
    if (!t || !t->generator || t->generator->type != CONIC || !t->generator->curve)
        return nullptr;
    conic *c = static_cast<conic *>(t->generator->curve);
    return arc && c->type != 'a' ? nullptr : c;
}

int tfix_move_generator(tcylinder *t, const double v[3], bool strings)
{
    if (!t || !t->generator || (!strings && t->generator->type == STRING))
        return -1;
    return translate_tcylinder(v, t);
}

void tfix_circle_frame(const tcylinder *t, const conic *g, const double d[3], double C[3], double x[3], double y[3],
                       double z[3])
{
    tfix_conic_frame(g, C, x, y, z);
    const double *P0 = tfix_directrix_start(t);
    if (!P0)
        return;
    // Only the part of the directrix start across d is added, so d must be a unit vector. With d =
    // (0,0,1), P0 = (3,4,7) and a conic centre of (1,0,0), C becomes (4,4,0).
    const double along = dot(P0, d);
    for (int k = 0; k < 3; k++)
        C[k] += P0[k] - along * d[k];
}

int tfix_align_circle(const double T[3], const char *label, double d[3], double x[3], double y[3], double z[3])
{
    const bool debug = vfix_debug();
    // T may point either way along its line; s picks the sense nearer d. The turn is refused once
    // the cosine falls more than 1e-4 below 1, about 0.8 degrees.
    const double s = dot(d, T) >= 0 ? 1.0 : -1.0;
    if (std::fabs(s * dot(d, T) - 1) > 1e-4) {
        if (debug)
            progress_debug("%s tcyl vector mismatch required\n", label);
        return -1;
    }
    double dn[3], zn[3], yn[3], xn[3];
    for (int k = 0; k < 3; k++)
        dn[k] = s * T[k];
    // The conic's normal may run against the direction; u keeps that sense, so the circle is not
    // reversed.
    const double u = dot(dn, z) >= 0 ? 1.0 : -1.0;
    if (std::fabs(u * dot(dn, z) - 1) > 1e-4) {
        if (debug)
            progress_debug("%s conic orient mismatch required\n", label);
        return -1;
    }
    for (int k = 0; k < 3; k++)
        zn[k] = u * dn[k];
    // Rebuilding y from the old x, then x from y, gives a right-handed frame whose x stays as near
    // the old one as the new normal allows. The caller's vectors are written only after these
    // checks pass.
    if (util_unit_cross_product(zn, x, yn, 1e-4) != 0 || util_unit_cross_product(yn, zn, xn, 1e-4) != 0) {
        if (debug)
            progress_debug("%s conic vector processing error\n", label);
        return -1;
    }
    for (int k = 0; k < 3; k++) {
        d[k] = dn[k];
        z[k] = zn[k];
        y[k] = yn[k];
        x[k] = xn[k];
    }
    return 0;
}

int tfix_store_circle(tcylinder *t, conic *g, double d[3], double a, double b, const double C[3], const double x[3],
                      const double y[3], double r, const char *label)
{
    if (set_tcyl_line_vec(t, d, a, b) != 0 || tfix_set_conic_frame(g, C, x, y) != 0)
        return -1;
    g->hmajor = r;
    // The cache was built from the old shape and must go once direction, frame or radius has
    // changed.
    free_tcylinder_cache(&t->cache);
    if (vfix_debug()) {
        progress_debug("tcyl %s reset vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", label, d[0], d[1], d[2], t->low_bound,
                       t->high_bound);
        progress_debug("tcyl %s reset conic %-.8f %-.8f %-.8f, %-.8f %-.8f %-8.f\n", label, C[0], C[1], C[2],
                       g->orient[0][2], g->orient[1][2], g->orient[2][2]);
    }
    return 0;
}

void tfix_trace_conic(const char *label, const char *what, const double C[3], const double z[3])
{
    if (vfix_debug())
        progress_debug("tcyl %s %s conic %-.8f %-.8f %-.8f, %-.8f %-.8f %-8.f\n", label, what, C[0], C[1], C[2], z[0],
                       z[1], z[2]);
}

// Each shared edge is tried even after one fails. With refit_counts false such failures are only
// logged, but finding no shared edge gives -1 either way. refix is a format taking the edge's id;
// missing is printed as plain text.
int tfix_refit_shared(const face_data &face, const edge_data *edges, int surf, int other,
                      const std::function<int(int)> &refit, const char *refix, const char *missing, bool refit_counts)
{
    const std::vector<int> shared = pfix_shared_edges(face, edges, surf, other);
    int result = 0;
    for (int e : shared)
        if (refit(e) != 0) {
            progress_error(refix, edges[e].id);
            if (refit_counts)
                result = -1;
        }
    if (shared.empty()) {
        progress_error("%s", missing);
        return -1;
    }
    return result;
}

// fmt must take five doubles: the three parts of d, then the low and high bounds.
void tfix_trace_vec(const char *fmt, const double d[3], const tcylinder *t)
{
    if (vfix_debug() && t)
        progress_debug(fmt, d[0], d[1], d[2], t->low_bound, t->high_bound);
}
