// The echo of a fillet-block constraint on a surface of revolution.
#include "brep/fix_solvers/srev_echo_type10.h"

#include "brep/split/curve_reversal.h"
#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_line_intersection.h"

#include <cstring>
#include <vector>

namespace {

// The partner's iso direction: 1 a surface of revolution of a line, 2 a
// tabulated cylinder of an arc; 0 for anything else.
int set_partner_dir(gco_block *store, int id)
{
    const int kind = vfix_entity_type(store->gco_data, store->num_ents, id);
    // The value returned is later passed on as the iso direction and also picks the foot parameter
    // to hold, so 1 goes with uv[0] and 2 with uv[1].
    if (kind == SREVOLUTION)
        return sfix_generator_kind(sfix_srev(store, id)) == STRING ? 1 : 0;
    if (kind == TCYLINDER) {
        const tcylinder *t = static_cast<const tcylinder *>(store->gco_data[id].entity);
        return t->generator && t->generator->curve && t->generator->type == CONIC ? 2 : 0;
    }
    return 0;
}

void *set_copy(int kind, const void *record)
{
    void *r = const_cast<void *>(record);
    if (kind == CONIC) {
        conic *c = static_cast<conic *>(r);
        return copy_conic(&c);
    }
    if (kind == STRING) {
        string *s = static_cast<string *>(r);
        return copy_string(&s);
    }
    if (kind == PCURVE) {
        pcurve *p = static_cast<pcurve *>(r);
        return copy_pcurve(&p);
    }
    return nullptr;
}

}  // namespace

int fix_srev_echo_type10(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                         const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const int O = table[row].constraints[index].gco_id;
    // Either surface may be the one with the arc: Rc becomes the one whose generator is a conic,
    // and St the other, whose iso curve will replace the shared edge curves. S is tried first; if
    // both generators are conics, set_partner_dir gives 0 and the fix stops.
    const srevolution *s = sfix_srev(store, S), *o = sfix_srev(store, O);
    int Rc = -1, St = -1, f = 0;
    if (s && sfix_generator_kind(s) == CONIC) {
        Rc = S, St = O, f = set_partner_dir(store, O);
    } else if (o && sfix_generator_kind(o) == CONIC) {
        Rc = O, St = S, f = set_partner_dir(store, S);
    }
    if (f == 0)
        return -1;
    const srevolution *rc = sfix_srev(store, Rc);
    double Cc[3];
    sfix_conic_centre(static_cast<const conic *>(rc->generator->curve), Cc);
    const std::vector<int> shared =
        sfix_shared_edges(faces, row, edges, S, O, "Error in location of srev echo type10 constraint edge\n", 0);
    if (shared.empty())
        return -1;
    double V[6], A[6], D[3];
    if (sfix_edge_curve(store, edges[shared[0]]) < 0 || get_line_from_string(rc->axis, A, D) != 0)
        return -1;
    {
        const edge *ed = static_cast<const edge *>(E[edges[shared[0]].id].entity);
        const double *P = vfix_vertex_org(E, n, ed->vertid[0]);
        if (!P)
            return -1;
        std::memcpy(V, P, 3 * sizeof(double));
    }
    // The arc centre turned about the axis into the start vertex's half-plane.
    double Fv[3], Fc[3], tv = 0, tc = 0, dv = 0, dc = 0;
    util_project_point_to_line(A, A + 3, V, 3, Fv, &tv, &dv);
    util_project_point_to_line(A, A + 3, Cc, 3, Fc, &tc, &dc);
    // The centre keeps its foot on the axis and its distance dc, and takes its direction from the
    // vertex. With dv = 5 and dc = 10 the vertex's offset is doubled. A vertex on the axis has no
    // direction to give, so the centre then stays where it is.
    if (dv > 1e-4)
        for (int k = 0; k < 3; k++)
            Cc[k] = Fc[k] + (V[k] - Fv[k]) * dc / dv;
    double out9[9], uv[2];
    if (vfix_foot(E, St, Cc, 0.001, 0, 1, out9, uv) != 0)
        return -1;
    double value = f == 1 ? uv[0] : uv[1];
    int kind = 0;
    void *iso = nullptr;
    if (create_surface_iso_curve(E, St, f, value, 0, &kind, &iso) != 0 || !iso)
        return -1;
    // Every old curve's middle is read before any curve is replaced.
    std::vector<double> mids(6 * shared.size());
    for (size_t i = 0; i < shared.size(); i++) {
        const int cid = sfix_edge_curve(store, edges[shared[i]]);
        const double half = 0.5;
        // Each edge gets six doubles, the midpoint and then the tangent there. No curve has been
        // replaced yet, so a failure can free the iso curve and return with the edges as they
        // were.
        if (cid < 0 || eval_gco_curve_deriv(E, cid, 1, &half, 1, &mids[6 * i]) != 0) {
            sfix_free_curve(kind, &iso);
            return -1;
        }
    }
    int result = 0;
    for (size_t i = 0; i < shared.size(); i++) {
        const edge_data &e = edges[shared[i]];
        const int cid = sfix_edge_curve(store, e);
        // Each edge curve gets its own copy, and the iso curve itself is freed at the end. A
        // failed copy sets the result and the loop goes on with the next edge.
        void *fresh = set_copy(kind, iso);
        if (!fresh) {
            result = -1;
            continue;
        }
        sfix_replace_curve(store, cid, kind, fresh);
        double foot[3], t = 0, d = 0, at[6];
        // The new curve must run the way the old one did, so the tangents are compared at the old
        // midpoint's foot: old (0, 1, 0) against new (0, -2, 0) gives -2, and the curve is
        // reversed. If the foot cannot be found, the direction is left alone.
        if (project_point_to_gco_curve_tol(E, cid, &mids[6 * i], 0.001, foot, &t, &d) == 0 &&
            eval_gco_curve_deriv(E, cid, 1, &t, 0, at) == 0 &&
            at[3] * mids[6 * i + 3] + at[4] * mids[6 * i + 4] + at[5] * mids[6 * i + 5] < 0.0)
            reverse_curve(&E[cid]);
        if (vfix_debug())
            progress_debug("srev echo type10 curve %d edge %d fixed\n", cid, e.id);
        // w is passed by address, so each edge starts from a fresh copy of value.
        double w = value;
        if (fix_iso_edge_vertices(store, St, shared[i], f, &w, "type10", edges, verts) != 0) {
            sfix_report(0, "Error in refix of srev echo type10 edge %d\n", e.id);
            result = -1;
        }
    }
    sfix_free_curve(kind, &iso);
    return result;
}
