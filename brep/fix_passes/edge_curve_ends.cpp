// An edge's curve against its vertices: the distance check and the snaps of
// a conic's angles, a string's end points and a pcurve's trim and end poles.
#include "brep/fix_passes/edge_curve_ends.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/knots_degree_joins.h"

#include <cmath>
#include <cstring>

// Both vertex points are looked up before either copy, so V1 and V2 keep their old values whenever
// -1 is returned. The order is that of the edge's vertid, whichever way its curve runs; the snaps
// below rely on it to tell start from end.
int edge_vertex_points(gco_block *store, int edge_id, double V1[3], double V2[3])
{
    if (vfix_entity_type(store->gco_data, store->num_ents, edge_id) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(store->gco_data[edge_id].entity);
    const double *a = vfix_vertex_org(store->gco_data, store->num_ents, e->vertid[0]);
    const double *b = vfix_vertex_org(store->gco_data, store->num_ents, e->vertid[1]);
    if (!a || !b)
        return -1;
    std::memcpy(V1, a, 3 * sizeof(double));
    std::memcpy(V2, b, 3 * sizeof(double));
    return 0;
}

namespace {

// The EDGE record of the row, or null.
const edge *ece_edge(gco_block *store, const edge_data *row)
{
    if (!row || vfix_entity_type(store->gco_data, store->num_ents, row->id) != EDGE)
        return nullptr;
    return static_cast<const edge *>(store->gco_data[row->id].entity);
}

// The curve record of entry id when its type is `type`, else null.
void *ece_curve(gco_block *store, int id, int type)
{
    // The type is compared before the pointer is handed out, because the callers cast the untyped
    // result straight to the record they asked for.
    return vfix_entity_type(store->gco_data, store->num_ents, id) == type ? store->gco_data[id].entity : nullptr;
}

// The part of a closed pcurve from a (past its seam, a > b) round to b: the
// piece [a, end] followed by [start, b]. 0 with *out, or -1.
int ece_wrap_pcurve(pcurve *pc, double a, double b, double k0, double k1, pcurve **out)
{
    // Works on two copies, so pc stays whole if a trim or the join fails. With knots from 0 to 10,
    // a = 8 and b = 3, head becomes [8, 10] and tail [0, 3], and joining them in that order gives
    // a curve that runs 8 to 10 and on to 3.
    pcurve *head = copy_pcurve(&pc), *tail = copy_pcurve(&pc);
    int r = -1;
    if (head && tail) {
        head->trim = 1, head->trim_start = a, head->trim_end = k1;
        tail->trim = 1, tail->trim_start = k0, tail->trim_end = b;
        if (trim_pcurve(&head) == 0 && trim_pcurve(&tail) == 0 && join_pcurves(head, tail, out) == 0 && *out)
            r = 0;
    }
    free_pcurve(&head);
    free_pcurve(&tail);
    return r;
}

}  // namespace

int check_edge_vertex_dists(gco_block *store, const edge_data *row, const vertex_data *, double tol)
{
    const edge *e = ece_edge(store, row);
    if (!e)
        return 0;
    int result = 0;
    for (int end = 0; end < 2; end++) {
        const double *V = vfix_vertex_org(store->gco_data, store->num_ents, e->vertid[end]);
        double foot[3], t = 0.0, d = 0.0;
        // An end without a vertex point, or whose projection fails, is skipped and doesn't count
        // as a miss. The projection runs at a hundredth of tol, to keep its own error small
        // against the limit tested below.
        if (!V || project_point_to_gco_curve_tol(store->gco_data, e->curvid, V, 0.01 * tol, foot, &t, &d) != 0)
            continue;
        // A distance equal to tol still passes. The loop goes on after a miss, so the debug log
        // can name both ends.
        if (d > tol) {
            result = -1;
            if (vfix_debug())
                progress_debug("Edge gco id %d curve id %d vertex gco id %d - dist %.10f\n", row->id, e->curvid,
                               e->vertid[end], d);
        }
    }
    return result;
}

int snap_conic_ends_to_vertices(gco_block *store, int curve, const edge_data *row, const vertex_data *)
{
    conic *c = static_cast<conic *>(ece_curve(store, curve, CONIC));
    double V1[3], V2[3];
    if (!c || edge_vertex_points(store, row->id, V1, V2) != 0)
        return 0;
    double foot[3], a1 = 0.0, a2 = 0.0, d = 0.0;
    // Both angles are found before either is written, so the second projection still sees the
    // unchanged conic, and a failure leaves the record as it was.
    if (project_point_to_conic(c, V1, foot, &a1, &d) != 0 || project_point_to_conic(c, V2, foot, &a2, &d) != 0)
        return 0;
    const double s = c->start_angle, t = c->end_angle;
    // The start may move back by less than 1.0, lengthening the arc, but forward by less than 0.1;
    // changes up to 1e-12 forward are ignored. With s = 0.5, a1 = -0.2 and a1 = 0.55 are taken,
    // while a1 = 0.7 leaves the start alone.
    if ((s - 1.0 < a1 && a1 < s) || (s + 1e-12 < a1 && a1 < s + 0.1)) {
        if (vfix_debug())
            progress_debug("conic %d start change from %-.8f to %-.8f\n", curve, s, a1);
        c->start_angle = a1;
    }
    // The mirror image for the end: with t = 2.0, a2 = 2.6 and a2 = 1.95 are taken, a2 = 1.8 is
    // not.
    if ((t < a2 && a2 < t + 1.0) || (t - 0.1 < a2 && a2 < t - 1e-12)) {
        if (vfix_debug())
            progress_debug("conic %d end change from %-.8f to %-.8f\n", curve, t, a2);
        c->end_angle = a2;
    }
    return 0;
}

int snap_string_ends_to_vertices(gco_block *store, int curve, const edge_data *row, const vertex_data *)
{
    string *s = static_cast<string *>(ece_curve(store, curve, STRING));
    double V1[3], V2[3];
    if (!s || s->nsections < 1 || edge_vertex_points(store, row->id, V1, V2) != 0)
        return 0;
    section &first = s->sections[0], &last = s->sections[s->nsections - 1];
    if (first.npoints < 1 || last.npoints < 1)
        return 0;
    double foot[3], t1 = 0.0, t2 = 0.0, d = 0.0;
    if (project_point_to_string(s, V1, foot, &t1, &d) != 0 || project_point_to_string(s, V2, foot, &t2, &d) != 0)
        return 0;
    // The string may run against its edge, so the vertex with the smaller parameter goes to the
    // first point and the other to the last.
    const double *lo = t1 < t2 ? V1 : V2, *hi = t1 < t2 ? V2 : V1;
    std::memcpy(first.points, lo, 3 * sizeof(double));
    std::memcpy(last.points + 3 * (last.npoints - 1), hi, 3 * sizeof(double));
    return 0;
}

int snap_pcurve_ends_to_vertices(gco_block *store, int curve, const edge_data *row, const vertex_data *)
{
    pcurve *pc = static_cast<pcurve *>(ece_curve(store, curve, PCURVE));
    const edge *e = ece_edge(store, row);
    double V1[3], V2[3];
    if (!pc || !e || pc->npoints < 2 || edge_vertex_points(store, row->id, V1, V2) != 0)
        return 0;
    // With one vertex at both ends the two projections would give the same parameter, which leaves
    // no range to trim to.
    if (e->vertid[0] == e->vertid[1])
        return 0;
    double foot[3], t1 = 0.0, t2 = 0.0, d = 0.0;
    if (project_point_to_pcurve(pc, V1, foot, &t1, &d) != 0 || project_point_to_pcurve(pc, V2, foot, &t2, &d) != 0)
        return 0;
    // The curve's own range: the knots of a closed curve give its period.
    const int last = pc->npoints - 1;
    // Poles are compared without adding the origin, since the shared offset cancels out.
    const double *p0 = pc->points, *pn = pc->points + GCO_POLE_SIZE * last;
    const bool closed =
        std::fabs(p0[0] - pn[0]) < 0.001 && std::fabs(p0[1] - pn[1]) < 0.001 && std::fabs(p0[2] - pn[2]) < 0.001;
    double k0 = 0.0, k1 = 0.0;
    if (pc->knots) {
        k0 = pc->knots[0];
        // The stored knots number npoints + degree - 1, so 8 poles of degree 3 have 10 and the
        // last is at index 9.
        k1 = pc->knots[pc->npoints + pc->degree - 2];
    } else {
        get_pcurve_extents(pc, &k0, &k1);
    }
    const double *start = V1, *end = V2;
    if (t1 > t2 && closed && pc->knots) {
        // Across the seam: the part from the start vertex round to the end
        // vertex becomes the curve.
        pcurve *wrapped = nullptr;
        // On failure the store entry still holds the original curve.
        if (ece_wrap_pcurve(pc, t1, t2, k0, k1, &wrapped) != 0)
            return -1;
        wrapped->on_surface = pc->on_surface;
        wrapped->on_surface_mark = pc->on_surface_mark;
        // The old record is freed only after its surface fields have been copied, and pc must then
        // follow the new one because the end poles are written through it.
        free_pcurve(&pc);
        store->gco_data[curve].entity = wrapped;
        pc = wrapped;
    } else {
        double lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
        if (!closed) {
            // An open curve is never stretched past its own range.
            double e0 = 0.0, e1 = 0.0;
            get_pcurve_extents(pc, &e0, &e1);
            // For an open curve with extents 0 to 1, parameters 0.1 and 1.02 give the trim 0.1 to
            // 1.
            lo = lo < e0 ? e0 : lo;
            hi = hi > e1 ? e1 : hi;
        }
        // The curve runs against the edge, so its low end belongs to V2.
        if (!(t1 < t2)) {
            start = V2;
            end = V1;
        }
        // An empty range skips the trim, but the end poles are still set below.
        if (hi > lo) {
            pc->trim = 1;
            pc->trim_start = lo;
            pc->trim_end = hi;
            if (trim_pcurve(&pc) != 0)
                return -1;
            // The trim takes the pointer by address and may replace the record, so the entry is
            // set again.
            store->gco_data[curve].entity = pc;
        }
    }
    // Taken after the trim or join, which can change both the pole array and its count.
    double *first = pc->points, *lastp = pc->points + GCO_POLE_SIZE * (pc->npoints - 1);
    for (int k = 0; k < 3; k++) {
        // Poles are stored relative to the origin: a vertex at x = 105 with origin x = 100 is
        // written as 5.
        first[k] = start[k] - pc->origin[k];
        lastp[k] = end[k] - pc->origin[k];
    }
    // The cache was built from the old poles, so it has to go once they move.
    free_pcurve_cache(&pc->cache);
    return 0;
}
