// Two-edge faces folded away when their edges coincide.
#include "parasolid/write/ps_two_edge_face.h"

#include "brep/check/edge_tolerance.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/check/vertex_reposition.h"
#include "brep/facets/surface_ranges.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "parasolid/write/ps_edge_vertex_tolerances.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives 0 for a negative id and for a slot without header or entity, so the lookups below can test
// the type alone before they cast.
int tef_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

edge *tef_edge(gco_data *entries, int id)
{
    return tef_type(entries, id) == EDGE ? static_cast<edge *>(entries[id].entity) : nullptr;
}

vertex *tef_vertex(gco_data *entries, int id)
{
    return tef_type(entries, id) == VERTEX ? static_cast<vertex *>(entries[id].entity) : nullptr;
}

// The parameters at which an edge curve is sampled between its vertices'
// projections: a pcurve at its distinct knots, degree + 1 per span; other
// curves ten per span. The ends are pulled in by 1e-4 of the range.
bool tef_samples(gco_data *entries, const edge *e, std::vector<double> *out)
{
    double t[2], foot[3], d = 0;
    for (int k = 0; k < 2; k++) {
        const vertex *v = tef_vertex(entries, e->vertid[k]);
        if (v == nullptr || project_point_to_gco_curve(entries, e->curvid, v->org, foot, &t[k], &d) != 0)
            return false;
    }
    // With t[0] = 0 and t[1] = 10 the samples run from 0.001 to 9.999. Nothing orders the ends, so
    // a may exceed b; the span count below therefore uses min and max.
    const double a = 0.9999 * t[0] + 1e-4 * t[1], b = 1e-4 * t[0] + 0.9999 * t[1];
    int per_span = 10, spans = 1;
    if (tef_type(entries, e->curvid) == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(entries[e->curvid].entity);
        per_span = pc->degree + 1;
        if (pc->knots != nullptr) {
            const int n = pc->npoints + pc->degree - 1;
            spans = 0;
            // Repeated knots add no span, and spans wholly outside the edge's part of the curve
            // are left out. A cubic with three spans in range gives 3 * 4 = 12 steps, so 13
            // samples, spread evenly in the parameter and not placed on the knots.
            for (int i = 1; i < n; i++)
                if (pc->knots[i] > pc->knots[i - 1] && pc->knots[i] > std::min(a, b) &&
                    pc->knots[i - 1] < std::max(a, b))
                    spans++;
            spans = std::max(spans, 1);
        }
    }
    const int n = spans * per_span;
    out->clear();
    for (int i = 0; i <= n; i++)
        out->push_back(a + (b - a) * i / n);
    return true;
}

// Whether every sample of curve a's edge lies within K of curve b.
bool tef_within(gco_data *entries, const edge *a, const edge *b, double K)
{
    std::vector<double> params;
    if (!tef_samples(entries, a, &params))
        return false;
    std::vector<double> points(3 * params.size());
    if (eval_gco_curve(entries, a->curvid, static_cast<int>(params.size()), params.data(), 0, points.data()) != 0)
        return false;
    // The distance is taken to curve b without regard to its edge's vertices, and one sample
    // beyond K or one failed projection ends the test. The answer is one-sided, so the caller asks
    // it both ways round.
    for (size_t i = 0; i < params.size(); i++) {
        double foot[3], t = 0, d = 0;
        if (project_point_to_gco_curve(entries, b->curvid, &points[3 * i], foot, &t, &d) != 0 || d > K)
            return false;
    }
    return true;
}

// Distance from the vertex to the farthest curve in its edge list, 0 for an empty list. One
// missing edge or failed projection makes the result -1, so that a partial maximum is not taken
// for a tolerance.
double tef_largest_gap(gco_data *entries, const vertex *v)
{
    double largest = 0;
    for (int k = 0; k < v->ncurves; k++) {
        const edge *e = tef_edge(entries, v->edgelist[k]);
        double foot[3], t = 0, d = 0;
        if (e == nullptr || project_point_to_gco_curve(entries, e->curvid, v->org, foot, &t, &d) != 0)
            return -1;
        largest = std::max(largest, d);
    }
    return largest;
}

// Overwrites the item in place when the entity already has one under this code, so repeated calls
// do not pile up items.
void tef_set_double(gco_data *entries, int id, int code, const char *name, double value)
{
    Gco_attribute *item = find_attribute_item(entries, id, code, 'd', 1);
    if (item != nullptr)
        item->values[0].d = value;
    else
        add_double_attribute(entries, id, code, name, value);
}

// The edge's curve measured against the surfaces of its faces.
double tef_measured(gco_data *entries, const edge *e)
{
    int s[2] = {-1, -1};
    for (int k = 0; k < e->nface && k < 2; k++)
        if (tef_type(entries, e->faceid[k]) == FACE)
            s[k] = static_cast<const face *>(entries[e->faceid[k]].entity)->surfid;
    // A lone surface has to stand first: s[0] is tested below, while s[1] may go on as -1.
    if (s[0] < 0)
        std::swap(s[0], s[1]);
    if (s[0] < 0)
        return -1;
    edge_tolerance_result r{};
    const double range[2] = {0, 0};
    if (calc_edge_tolerance(entries, e->curvid, s[0], s[1], range, &r) != 0)
        return -1;
    return r.tol;
}

// Closes up the list in place, keeping its order; a second call for the same edge changes nothing.
void tef_drop_from_vertex(gco_data *entries, int vid, int eid)
{
    vertex *v = tef_vertex(entries, vid);
    if (v == nullptr)
        return;
    int kept = 0;
    for (int k = 0; k < v->ncurves; k++)
        if (v->edgelist[k] != eid)
            v->edgelist[kept++] = v->edgelist[k];
    v->ncurves = kept;
}

}  // namespace

int fix_two_edge_face(gco_data *entries, int num_ents, int solid_id, int face_id, double factor)
{
    const int stype = tef_type(entries, solid_id);
    if ((stype != BREPSOL && stype != OPENSOL) || tef_type(entries, face_id) != FACE)
        return 0;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (f->ndom != 1 || f->nedges[0] != 2)
        return 0;
    const int id1 = f->edgeptr[0], id2 = f->edgeptr[1];
    edge *e1 = tef_edge(entries, id1), *e2 = tef_edge(entries, id2);
    if (e1 == nullptr || e2 == nullptr || id1 == id2)
        return 0;
    const double fct = factor < 2 ? 1.5 : factor, sf = translator_options.scale_factor;
    // With a factor of 1.5, edge tolerances of 0.001 and 0.002 sum to K = 0.0045; a vertex
    // tolerance of 0.004 then raises it to 0.006.
    double K = 0;
    for (int id : {id1, id2})
        K += std::max(fct * first_tolerance_value(entries, id, CHECK_EDGE_TOL), 1e-8 * sf);
    for (int vid : e2->vertid)
        K = std::max(K, fct * first_tolerance_value(entries, vid, CHECK_VERTEX_TOL));
    if (!tef_within(entries, e1, e2, K) || !tef_within(entries, e2, e1, K))
        return 0;
    // The first edge's other face takes the second edge in its place.
    int other = -1;
    for (int k = 0; k < e1->nface && k < 2; k++)
        if (e1->faceid[k] != face_id)
            other = e1->faceid[k];
    // Also stops an edge that has this face on both sides, or no second face: other is then still
    // -1.
    if (tef_type(entries, other) != FACE)
        return 0;
    face *g = static_cast<face *>(entries[other].entity);
    int total = 0;
    for (int d = 0; d < g->ndom; d++)
        total += g->nedges[d];
    int at = -1;
    for (int k = 0; k < total && at < 0; k++)
        if (g->edgeptr[k] == id1)
            at = k;
    if (at < 0)
        return 0;
    // Both edges are measured while they still refer to their old faces; once the ids below
    // change, this value can no longer be had.
    const double before = std::max(tef_measured(entries, e1), tef_measured(entries, e2));
    g->edgeptr[at] = id2;
    // Equal directions in the folded loop mean that the two edges run opposite ways, so the sense
    // flips: with 1 and 1 there, -1 here becomes 1. With 1 and -1 the edges run alike and -1 stays
    // -1.
    g->direction[at] = -(g->direction[at] * f->direction[0] * f->direction[1]);
    for (int k = 0; k < 2; k++)
        if (e2->faceid[k] == face_id)
            e2->faceid[k] = other;
    const double after = tef_measured(entries, e2);
    // A failed measurement is -1 and loses to any that succeeded; if all fail, the old EDGE_TOL
    // stays.
    const double measured = std::max(before, after);
    if (measured >= 0)
        tef_set_double(entries, id2, CHECK_EDGE_TOL, "EDGE_TOL", 1.1 * measured);
    if (make_face_curvelist(entries, num_ents, other) == 0)
        extend_surface_to_face_box(entries, other);
    for (int vid : {e1->vertid[0], e1->vertid[1]}) {
        // The edge has to go first, or the gap measured below would still count the curve that was
        // folded away.
        tef_drop_from_vertex(entries, vid, id1);
        double t = first_tolerance_value(entries, vid, CHECK_VERTEX_TOL);
        if (reposition_vertex_on_edges(entries, num_ents, vid, t > 0 ? 0.01 * t : 1e-6) != 0)
            continue;
        const vertex *v = tef_vertex(entries, vid);
        double gap = v != nullptr ? tef_largest_gap(entries, v) : -1;
        if (gap >= 0)
            tef_set_double(entries, vid, CHECK_VERTEX_TOL, "VERTEX_TOL", 1.1 * gap);
    }
    // The face leaves its shell.
    brep *s = static_cast<brep *>(entries[solid_id].entity);
    int index = 0;
    for (int sh = 0; sh < s->nshells; sh++) {
        for (int k = 0; k < s->nfaces[sh]; k++, index++) {
            if (s->faceid[index] != face_id)
                continue;
            int all = 0;
            for (int x = 0; x < s->nshells; x++)
                all += s->nfaces[x];
            // The face ids of all shells lie in one array, so later shells move up too. With
            // shells of 3 and 2 faces, dropping index 1 moves entries 2 to 4 down to 1 to 3, and
            // the counts become 2 and 2.
            for (int m = index; m + 1 < all; m++)
                s->faceid[m] = s->faceid[m + 1];
            s->nfaces[sh]--;
            return 1;
        }
    }
    return 1;
}
