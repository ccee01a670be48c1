// Corner gaps of loops measured and covered by vertex tolerances.
#include "parasolid/write/ps_vertex_corner_gaps.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Gives 0 for a negative id and for an empty slot, which the callers here treat as the wrong type.
int vcg_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

// One edge curve at the corner: the vertex's foot on it, point and tangent.
struct CornerCurve {
    int curve = 0;
    double t = 0, dist = 0, p[3] = {0, 0, 0}, d[3] = {0, 0, 0};
};

// Fills the corner data from the foot of v on the edge's curve. The derivative is kept
// unnormalised, so lengths along it are in the curve's parameter, and the later tests scale by its
// length.
int vcg_curve_at(gco_data *entries, int eid, const double v[3], CornerCurve *c)
{
    if (vcg_type(entries, eid) != EDGE)
        return -1;
    c->curve = static_cast<const edge *>(entries[eid].entity)->curvid;
    double foot[3], out[6];
    if (project_point_to_gco_curve(entries, c->curve, v, foot, &c->t, &c->dist) != 0)
        return -1;
    if (eval_gco_curve_deriv(entries, c->curve, 1, &c->t, 0, out) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        c->p[k] = out[k];
        c->d[k] = out[3 + k];
    }
    return 0;
}

// The curves intersected from X (refined in place) with the tolerance: the
// parameter on the first curve, or false.
bool vcg_intersect(gco_data *entries, int c1, int c2, double X[3], double tol, double *t)
{
    int t1 = vcg_type(entries, c1), t2 = vcg_type(entries, c2);
    if (t1 == 0 || t2 == 0)
        return false;
    return intersect_gco_curve_and_curve(entries[c1].entity, t1, entries[c2].entity, t2, X, tol, t) == 0;
}

// The bounds may come in either order; a value on a bound, or two equal bounds, gives false.
bool vcg_strictly_between(double x, double a, double b)
{
    return (x > a && x < b) || (x > b && x < a);
}

// The gap at the corner; 0 when there is none to cover. -1 on a failure.
int vcg_gap(gco_data *entries, const face *f, int first, int next, const double v[3], double a, double *w)
{
    *w = 0;
    const int e1 = f->edgeptr[first], e2 = f->edgeptr[next];
    CornerCurve c1, c2;
    if (vcg_curve_at(entries, e1, v, &c1) != 0 || vcg_curve_at(entries, e2, v, &c2) != 0)
        return -1;
    // The loop runs along the first edge into the corner and along the second out of it, so these
    // signs turn the curves' own senses into the loop's.
    const int d1 = f->direction[first] > 0 ? 1 : -1, d2 = f->direction[next] > 0 ? 1 : -1;
    double n[3] = {c1.d[1] * c2.d[2] - c1.d[2] * c2.d[1], c1.d[2] * c2.d[0] - c1.d[0] * c2.d[2],
                   c1.d[0] * c2.d[1] - c1.d[1] * c2.d[0]};
    const double l1 = std::sqrt(dot(c1.d, c1.d)), l2 = std::sqrt(dot(c2.d, c2.d));
    if (l1 == 0 || l2 == 0)
        return -1;
    // The cross product is compared with both tangent lengths, so the test depends on the angle
    // alone. Past it, den below is the squared length of n and cannot be zero in exact arithmetic.
    if (std::sqrt(dot(n, n)) > 1e-9 * l1 * l2) {
        // The tangent lines' closest approach: p1 + s1 d1 and p2 + s2 d2.
        double r[3] = {c1.p[0] - c2.p[0], c1.p[1] - c2.p[1], c1.p[2] - c2.p[2]};
        const double A = dot(c1.d, c1.d), B = dot(c1.d, c2.d), C = dot(c2.d, c2.d);
        const double D = dot(c1.d, r), E = dot(c2.d, r), den = A * C - B * B;
        const double s1 = (B * E - C * D) / den, s2 = (A * E - B * D) / den;
        // A gap counts only when the crossing lies back along the first edge and ahead on the
        // second. With both edges forward, feet (1,0,0) and (0.9,-0.1,0) and tangents x and y, s1
        // = -0.1 and s2 = 0.1: the lines cross at (0.9,0,0).
        if ((d1 > 0 ? s1 >= 0 : s1 <= 0) || (d2 > 0 ? s2 <= 0 : s2 >= 0))
            return 0;
        double X[3];
        for (int k = 0; k < 3; k++)
            X[k] = 0.5 * (c1.p[k] + s1 * c1.d[k] + c2.p[k] + s2 * c2.d[k]);
        *w = dist(v, X);
        // Far from the vertex the tangents are only a first guess, so the curves themselves are
        // intersected from X. The hit must lie between the middle of the first edge and the foot:
        // for a range of 0 to 10 with the foot at 10, between 5 and 10. Otherwise the corner
        // counts as having no gap.
        if (*w > 0.1 * a) {
            double t = 0, range[2] = {0, 0};
            if (!vcg_intersect(entries, c1.curve, c2.curve, X, a * 1e-6, &t) ||
                get_edge_param_range(entries, e1, range) != 0 ||
                !vcg_strictly_between(t, 0.5 * (range[0] + range[1]), c1.t)) {
                *w = 0;
                return 0;
            }
            *w = dist(v, X);
        }
        return 0;
    }
    // Parallel tangents running on in loop order: a smooth corner.
    if (dot(c1.d, c2.d) * d1 * d2 > 0)
        return 0;
    // A cusp: walk back along the first edge to where the curves part by a.
    if (c1.dist < 1e-11)
        return 0;
    double range[2] = {0, 0};
    if (get_edge_param_range(entries, e1, range) != 0)
        return 0;
    // The walk starts at the edge's end in loop order. For a range of 0 to 2 a forward edge is
    // sampled at 2.0, 1.9 down to 1.1, a reversed one at 0.0, 0.1 up to 0.9.
    const double from = d1 > 0 ? range[1] : range[0], step = 0.05 * (range[0] - range[1]) * (d1 > 0 ? 1 : -1);
    for (int k = 0; k < 10; k++) {
        double t = from + k * step, X[3], foot[3], u = 0, d = 0;
        if (eval_gco_curve(entries, c1.curve, 1, &t, 0, X) != 0)
            return 0;
        if (project_point_to_gco_curve(entries, c2.curve, X, foot, &u, &d) != 0)
            return 0;
        if (d <= a)
            continue;
        // Only the first sample farther than a from the second curve is used. It is the start for
        // the intersection, which must fall between that sample and the foot; X then holds the
        // crossing.
        double hit = 0;
        if (!vcg_intersect(entries, c1.curve, c2.curve, X, a * 1e-6, &hit) || !vcg_strictly_between(hit, t, c1.t))
            return 0;
        *w = dist(v, X);
        return 0;
    }
    return 0;
}

// Returns the first matching item, or null; a null name accepts any name. The pointer leads into
// the entity's own array, so writing through it changes the store.
Gco_attribute *vcg_item(gco_data *entries, int id, int code, const char *name)
{
    attributes *list = entries[id].attributes;
    if (list == nullptr)
        return nullptr;
    for (int row = 0; row < list->count; row++) {
        Gco_attribute &item = list->items[row];
        if (item.code != code || item.type != 'd' || item.count < 1)
            continue;
        if (name != nullptr && std::strcmp(item.name, name) != 0)
            continue;
        return &item;
    }
    return nullptr;
}

}  // namespace

int check_vertex_corner_gap(gco_data *entries, const face *f, int first, int next)
{
    if (entries == nullptr || f == nullptr)
        return -1;
    const int e1 = f->edgeptr[first];
    if (vcg_type(entries, e1) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(entries[e1].entity);
    // The corner is where the first edge ends in loop order: its second vertex when run forward,
    // its first when reversed.
    const int vid = f->direction[first] > 0 ? e->vertid[1] : e->vertid[0];
    if (vcg_type(entries, vid) != VERTEX)
        return -1;
    double v[3];
    std::memcpy(v, static_cast<const vertex *>(entries[vid].entity)->org, sizeof v);
    const double a = 0.1 / translator_options.units_factor;
    double w = 0;
    if (vcg_gap(entries, f, first, next, v, a, &w) != 0)
        return -1;
    // With a units_factor of 1, gaps between 0.000001 and 0.1 are covered; smaller ones are
    // ignored and larger ones left alone. Written as a negation, the test also turns away a NaN.
    if (!(w > a * 1e-5 && w < a))
        return 0;
    Gco_attribute *tol = vcg_item(entries, vid, CHECK_VERTEX_TOL, nullptr);
    Gco_attribute *curve_tol = vcg_item(entries, vid, CHECK_VERTEX_CURVE_TOL, nullptr);
    Gco_attribute *mult = vcg_item(entries, vid, PS_VERTEX_TOL_MULT, "VERTEX_TOL_MULT");
    double F = 0;
    if (tol != nullptr) {
        // These corrections are stored even when the gap turns out to be covered already: the
        // tolerance is at least 1e-9 and not below the vertex's curve tolerance.
        if (tol->values[0].d < 1e-9)
            tol->values[0].d = 1e-9;
        F = tol->values[0].d;
        if (curve_tol != nullptr && F < curve_tol->values[0].d)
            F = tol->values[0].d = curve_tol->values[0].d;
    }
    const double E = mult != nullptr ? mult->values[0].d : 0;
    if ((mult == nullptr && F > w) || (mult != nullptr && E * F > w))
        return 0;
    // An existing tolerance is not widened here; the multiplier carries the increase. For w = 0.02
    // and F = 0.01, wide is 0.0202 and the multiplier becomes at least 2.02. A tolerance added
    // just now is already wide, so a new multiplier is 1.
    const double wide = 1.01 * w;
    if (tol == nullptr) {
        add_double_attribute(entries, vid, CHECK_VERTEX_TOL, "VERTEX_TOL", wide);
        F = wide;
    }
    // Adding may move the item array: look the multiplier up again.
    mult = vcg_item(entries, vid, PS_VERTEX_TOL_MULT, "VERTEX_TOL_MULT");
    if (mult == nullptr)
        add_double_attribute(entries, vid, PS_VERTEX_TOL_MULT, "VERTEX_TOL_MULT", wide / F);
    else if (mult->values[0].d < wide / F)
        mult->values[0].d = wide / F;
    return 0;
}

int check_vertex_edge_curve_tols(gco_data *entries, int solid_id)
{
    const int type = entries != nullptr ? vcg_type(entries, solid_id) : 0;
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    const brep *s = static_cast<const brep *>(entries[solid_id].entity);
    int failures = 0, low = solid_id, high = solid_id;
    const int total = brep_face_total(s);
    for (int k = 0; k < total; k++) {
        const int fid = s->faceid[k];
        if (vcg_type(entries, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        int start = 0;
        for (int d = 0; d < f->ndom; d++) {
            // The slots of all loops follow one another in one array: loops of 4 and 3 edges take
            // slots 0 to 3 and 4 to 6.
            const int last = start + f->nedges[d] - 1;
            for (int slot = start; slot <= last; slot++) {
                const int eid = f->edgeptr[slot];
                if (eid <= 0)
                    continue;
                if (vcg_type(entries, eid) == EDGE)
                    for (int end : static_cast<const edge *>(entries[eid].entity)->vertid)
                        if (end > 0) {
                            low = std::min(low, end);
                            high = std::max(high, end);
                        }
                int next = -1;
                // A slot without a next edge is passed over and not counted as a failure.
                if (get_next_loop_edge(f, slot, d, start, last, &next) != 0)
                    continue;
                if (check_vertex_corner_gap(entries, f, slot, next) != 0)
                    failures++;
            }
            start = last + 1;
        }
    }
    // Multipliers are applied only after every corner has been visited, since several corners can
    // share a vertex and each may raise its multiplier. A failed corner does not stop this step;
    // it only makes the result -1.
    for (int id = low; id <= high; id++) {
        if (vcg_type(entries, id) != VERTEX)
            continue;
        Gco_attribute *tol = vcg_item(entries, id, CHECK_VERTEX_TOL, nullptr);
        Gco_attribute *mult = vcg_item(entries, id, PS_VERTEX_TOL_MULT, "VERTEX_TOL_MULT");
        // Continuing the example, 0.01 times 2.02 gives a VERTEX_TOL of 0.0202, just above the gap
        // of 0.02.
        if (tol != nullptr && mult != nullptr && tol->values[0].d > 0 && mult->values[0].d > 0)
            tol->values[0].d *= mult->values[0].d;
    }
    return failures > 0 ? -1 : 0;
}
