// Tabulated-cylinder fix for two type-6 dependencies.
#include "brep/fix_solvers/tcyl_2x6_fix.h"

#include "brep/fix_solvers/tcyl_fix_frames.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>

namespace {

// Makes a circular tcylinder touch two planar neighbours. Each neighbour is reduced to a unit
// normal and a point, the surface's circle to a centre, axes and radius, and the new values are
// worked out on these local copies. tfix_store_circle then writes them to the record, and only
// after it are the shared edges laid on the touching rulings, since those are taken from the final
// centre, direction and radius.
void x6_debug(const char *line)
{
    if (vfix_debug())
        progress_debug("%s", line);
}

// A planar neighbour's unit normal and a point of its plane. 0, or -1.
int x6_plane_of(gco_block *store, int id, double n[3], double O[3])
{
    const int type = vfix_entity_type(store->gco_data, store->num_ents, id);
    if (type == PLANE) {
        const plane *p = static_cast<const plane *>(store->gco_data[id].entity);
        for (int k = 0; k < 3; k++)
            O[k] = p->org[k];
        return util_unit_cross_product(p->uvec, p->vvec, n, 1e-4);
    }
    // A tcylinder counts as a plane when its generator is a string that reads as a line: that line
    // crossed with the sweep direction gives the normal, and its start plus the directrix start
    // gives the point.
    tcylinder *N = tfix_tcylinder(store, id);
    if (N && N->generator && N->generator->type == STRING) {
        double e[3], a = 0, b = 0, ends[6], f[3];
        const double *P0 = tfix_directrix_start(N);
        if (get_tcyl_line_dir(N, e, &a, &b) != 0 ||
            get_line_from_string(static_cast<const string *>(N->generator->curve), ends, f) != 0 || !P0)
            return -1;
        for (int k = 0; k < 3; k++)
            O[k] = ends[k] + P0[k];
        return util_unit_cross_product(f, e, n, 1e-4);
    }
    x6_debug("2xtype6 other than plane required\n");
    return -1;
}

}  // namespace

int fix_tcyl_2xtype6(gco_block *store, int row, constraint *table, int surf, const int *list, const face_data *faces,
                     const edge_data *edges, vertex_data *verts)
{
    tcylinder *t = tfix_tcylinder(store, surf);
    double d[3], a = 0, b = 0;
    if (!t || get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    tfix_trace_vec("tcyl 2xtype6 original vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
    const int N1 = table[row].constraints[list[0]].gco_id, N2 = table[row].constraints[list[1]].gco_id;
    double n1[3], n2[3], O1[3], O2[3];
    // The second plane is not read when the first fails, so n2 and O2 may be unset until planes
    // has been tested below.
    const bool planes = x6_plane_of(store, N1, n1, O1) == 0 && x6_plane_of(store, N2, n2, O2) == 0;
    if (!t->generator || t->generator->type != CONIC || !t->generator->curve) {
        x6_debug("2xtype6 other than tcyl conic required\n");
        return -1;
    }
    conic *g = tfix_generator_conic(t, true);
    if (!g) {
        x6_debug("2xtype6 other than tcyl conic arc required\n");
        return -1;
    }
    if (!planes)
        return -1;
    // The circle's centre where the surface puts it, and its axes.
    double C[3], x[3], y[3], z[3];
    tfix_circle_frame(t, g, d, C, x, y, z);
    const double r = g->hmajor;
    tfix_trace_conic("2xtype6", "orig", C, z);
    // The direction along the planes' line of intersection; between
    // parallel planes, the old direction turned into the first.
    double tv[3], w[3];
    // (n1 x d) x n1 is d less its part along n1, so the fallback tilts d just enough to lie in the
    // first plane. The sign of tv is free, as tfix_align_circle takes whichever sense is nearer d.
    if (util_unit_cross_product(n1, n2, tv, 1e-4) != 0 &&
        (util_unit_cross_product(n1, d, w, 1e-4) != 0 || util_unit_cross_product(w, n1, tv, 1e-4) != 0))
        return -1;
    if (tfix_align_circle(tv, "2xtype6", d, x, y, z) != 0)
        return -1;
    // Both normals made to point from their plane to the centre.
    double L = (C[0] - O1[0]) * n1[0] + (C[1] - O1[1]) * n1[1] + (C[2] - O1[2]) * n1[2];
    double M = (C[0] - O2[0]) * n2[0] + (C[1] - O2[1]) * n2[1] + (C[2] - O2[2]) * n2[2];
    if (L < 0) {
        L = -L;
        for (double &v : n1)
            v = -v;
    }
    if (M < 0) {
        M = -M;
        for (double &v : n2)
            v = -v;
    }
    // P and r - M are the distances the centre still has to gain from each plane. Q is the cosine
    // between the normals, clamped so that rounding cannot make R, the squared sine, negative.
    const double P = r - L, Q = std::max(-1.0, std::min(1.0, dot(n1, n2))), R = 1 - Q * Q;
    double radius = r;
    if (R < 1e-5) {
        // Parallel planes: nearly parallel ones, and planes on one side of
        // the centre, are refused before anything is divided by R.
        if (R > 1e-7) {
            x6_debug("tcyl 2xtype6 almost parallel planes required\n");
            return -1;
        }
        if (Q > 0 && std::fabs(L - M) > 1e-10) {
            x6_debug("tcyl 2xtype6 almost equal planes required\n");
            return -1;
        }
        // Opposite planes with L = 4 and M = 6 give S = 5: the centre moves 1 along n1 and stands
        // 5 from both.
        const double S = (L + M) / 2;
        for (int k = 0; k < 3; k++)
            C[k] += (S - L) * n1[k];
        radius = S;
    } else {
        // Solves alpha + Q beta = P and Q alpha + beta = r - M. For planes at right angles with r
        // = 5, L = 4 and M = 5.5, alpha is 1 and beta -0.5, leaving the centre 5 from both.
        const double alpha = (P - Q * (r - M)) / R, beta = ((r - M) - Q * P) / R;
        for (int k = 0; k < 3; k++)
            C[k] += alpha * n1[k] + beta * n2[k];
    }
    if (tfix_store_circle(t, g, d, a, b, C, x, y, radius, "2xtype6") != 0)
        return -1;
    // The circle is already stored here, so a -1 from the loop reports an edge failure, not an
    // unchanged surface.
    int result = 0;
    const int Ns[2] = {N1, N2};
    const double *ns[2] = {n1, n2};
    for (int i = 0; i < 2; i++) {
        double W[3];
        for (int k = 0; k < 3; k++)
            W[k] = C[k] - radius * ns[i][k];
        if (tfix_refit_shared(
                faces[row], edges, surf, Ns[i],
                [&](int e) { return refit_tcyl_2xtype6_edge(store, e, W, d, edges, verts); },
                "Error in refix of srev 2xtype5 edge %d\n", "Error in location of srev 2xtype5 constraint edge\n",
                true) != 0)
            result = -1;
    }
    return result;
}
