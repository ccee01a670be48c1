// Vertices moved onto the curves of their edges.
#include "brep/check/vertex_reposition.h"

#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_topology.h"
#include "gco/services/pcurve_extension.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Brings a vertex and the ends of its edge curves together. The vertex is projected onto each edge
// curve; when the largest distance is small the curves are only cut at the feet. Otherwise
// candidate corners are formed from pairs of edges that share a face, each candidate is projected
// onto the same curves, and the one accepted replaces the vertex before the cut. Edges, curves,
// parameters and use flags run in parallel, one slot for each entry of the vertex's edge list.
// Cutting comes last because the candidates have to be measured against curves not yet cut.
struct point_box {
    double lo[3] = {INFINITY, INFINITY, INFINITY};
    double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool empty = true;
    void add(const double p[3])
    {
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
        empty = false;
    }
    void centre(double c[3]) const
    {
        for (int k = 0; k < 3; k++)
            c[k] = 0.5 * (lo[k] + hi[k]);
    }
};

// A point projected onto every edge curve of the vertex.
struct projections {
    std::vector<double> param;
    std::vector<char> ok;
    double largest = 0;
    point_box feet;
};

projections project_on_curves(gco_data *entries, const std::vector<int> &curves, const double p[3])
{
    projections r;
    r.param.assign(curves.size(), 0.0);
    r.ok.assign(curves.size(), 0);
    for (size_t i = 0; i < curves.size(); i++) {
        double foot[3], t = 0, d = 0;
        if (project_point_to_gco_curve(entries, curves[i], p, foot, &t, &d) != 0)
            continue;
        r.param[i] = t;
        r.ok[i] = 1;
        r.largest = std::max(r.largest, d);
        r.feet.add(foot);
    }
    return r;
}

// Whether parameters a and b lie on the same side of the middle of the
// curve's range.
bool same_half(gco_data *entries, int curve, double a, double b)
{
    double t0 = 0, t1 = 0;
    // Without a readable range the answer is true, so the callers keep the crossing they are
    // testing rather than drop it.
    if (get_gco_curve_extents(entries, curve, &t0, &t1) != 0)
        return true;
    const double mid = 0.5 * (t0 + t1);
    return (a < mid) == (b < mid);
}

// Whether t lies past either end of a pcurve's range by more than the
// curve cuts accept (1e-7 of the range).
bool beyond_pcurve_range(gco_data *entries, int curve, double t)
{
    double t0 = 0, t1 = 0;
    if (entries[curve].header->entity_type != PCURVE || get_gco_curve_extents(entries, curve, &t0, &t1) != 0)
        return false;
    const double reach = 1e-7 * (t1 - t0);
    return t < t0 - reach || t > t1 + reach;
}

// The parameter of the curve's end at the vertex.
double vertex_end_param(gco_data *entries, const edge *e, int vertex_id)
{
    double t0 = 0, t1 = 0;
    get_gco_curve_extents(entries, e->curvid, &t0, &t1);
    return e->vertid[0] == vertex_id ? t0 : t1;
}

// The curve ends of the vertex's edges cut at the given parameters (only
// where `use` is set); a closed edge gets one whole period ending or
// starting there, at its first listing only.
int cut_curve_ends(gco_data *entries, const std::vector<int> &edges, int vertex_id, const std::vector<double> &t,
                   const std::vector<char> &use)
{
    int result = 0;
    for (size_t i = 0; i < edges.size(); i++) {
        if (!use[i])
            continue;
        const edge *e = static_cast<const edge *>(entries[edges[i]].entity);
        const int curve = e->curvid;
        if (e->vertid[0] == vertex_id && e->vertid[1] == vertex_id) {
            // A closed edge can stand in the vertex's list twice. The first listing sets both
            // ends, and a second one would move the range again with its own parameter.
            if (std::find(edges.begin(), edges.begin() + long(i), edges[i]) != edges.begin() + long(i))
                continue;
            double t0 = 0, t1 = 0;
            if (get_gco_curve_extents(entries, curve, &t0, &t1) != 0) {
                result -= 1;
                continue;
            }
            const double P = t1 - t0;
            // The new range keeps the length P and has the foot as its end or its start, whichever
            // moves it less: on 0 to 6 a foot at 5 gives -1 to 5, one at 1 gives 1 to 7.
            const double a = t[i] > 0.5 * (t0 + t1) ? t[i] - P : t[i];
            const double b = a + P;
            if (entries[curve].header->entity_type == CONIC) {
                conic *c = static_cast<conic *>(entries[curve].entity);
                c->start_angle = a;
                c->end_angle = b;
                continue;
            }
            result += cut_gco_curve_at_param(entries, curve, a, 0);
            result += cut_gco_curve_at_param(entries, curve, b, 1);
            continue;
        }
        result += cut_gco_curve_at_param(entries, curve, t[i], e->vertid[0] == vertex_id ? 0 : 1);
    }
    return result;
}

// Every VERTEX_TOL value of the vertex below `gap` becomes `gap`.
void raise_vertex_tol(gco_data *entries, int vertex_id, double gap)
{
    attributes *a = entries[vertex_id].attributes;
    for (int k = 0; a && k < a->count; k++) {
        Gco_attribute &item = a->items[k];
        if (item.code != CHECK_VERTEX_TOL || item.type != 'd' || !item.values)
            continue;
        for (int c = 0; c < item.count; c++)
            if (item.values[c].d < gap)
                item.values[c].d = gap;
    }
}

bool edge_has_face(const edge *e, int f)
{
    for (int s = 0; s < e->nface && s < 2; s++)
        if (e->faceid[s] == f)
            return true;
    return false;
}

// The corner estimate of edges i and j at the vertex; false for none.
bool pair_estimate(gco_data *entries, int vertex_id, int ei, int ej, double pi, double pj, double tol, double out[3])
{
    const edge *a = static_cast<const edge *>(entries[ei].entity);
    const edge *b = static_cast<const edge *>(entries[ej].entity);
    double da[6], db[6];
    // With one derivative asked for, da and db hold the point in slots 0 to 2 and the tangent in 3
    // to 5.
    if (eval_gco_curve_deriv(entries, a->curvid, 1, &pi, 0, da) != 0 ||
        eval_gco_curve_deriv(entries, b->curvid, 1, &pj, 0, db) != 0)
        return false;
    const double la = da[3] * da[3] + da[4] * da[4] + da[5] * da[5];
    const double lb = db[3] * db[3] + db[4] * db[4] + db[5] * db[5];
    // Cosine of the angle between the tangents. Where a tangent all but vanishes the quotient
    // would mean nothing, and 1.0 sends the pair down the tangent path.
    const double c = la * lb > 1e-13 ? (da[3] * db[3] + da[4] * db[4] + da[5] * db[5]) / std::sqrt(la * lb) : 1.0;
    double M[3];
    for (int k = 0; k < 3; k++)
        M[k] = 0.5 * (da[k] + db[k]);
    // The midpoint of the two feet is written first and stands as the estimate wherever a later
    // exit returns true without writing out again.
    std::copy(M, M + 3, out);
    // Curves within about 2.6 degrees of parallel, in the same or the opposite sense, have no
    // sharply placed crossing.
    if (std::fabs(c) >= 0.999)
        return true;
    double X[3] = {M[0], M[1], M[2]}, t = 0;
    if (intersect_gco_curve_and_curve(entries[a->curvid].entity, entries[a->curvid].header->entity_type,
                                      entries[b->curvid].entity, entries[b->curvid].header->entity_type, X, tol,
                                      &t) != 0)
        return true;
    // A crossing at the far end of the curve is another corner.
    if (!same_half(entries, a->curvid, t, vertex_end_param(entries, a, vertex_id)))
        return false;
    // The two curves may pass each other at a small gap, so the crossing is carried over to the
    // second curve and the middle taken. A foot in that curve's far half leaves the midpoint
    // standing, whereas a far crossing on the first curve drops the pair.
    double foot[3], tj = 0, d = 0;
    if (project_point_to_gco_curve(entries, b->curvid, X, foot, &tj, &d) != 0) {
        std::copy(X, X + 3, out);
        return true;
    }
    if (!same_half(entries, b->curvid, tj, vertex_end_param(entries, b, vertex_id)))
        return true;
    for (int k = 0; k < 3; k++)
        out[k] = 0.5 * (X[k] + foot[k]);
    return true;
}

}  // namespace

int reposition_vertex_on_edges(gco_data *entries, int num_ents, int vertex_id, double tol)
{
    if (topology_entry_type(entries, num_ents, vertex_id) != VERTEX)
        return -1;
    vertex *v = static_cast<vertex *>(entries[vertex_id].entity);
    std::vector<int> edges, curves;
    if (v->edgelist && v->ncurves > 0) {
        edges.reserve(size_t(v->ncurves));
        curves.reserve(size_t(v->ncurves));
    }
    // The whole list is checked before a curve is touched, so a bad entry ends the call with
    // vertex and curves as they were.
    for (int i = 0; v->edgelist && i < v->ncurves; i++) {
        const int e = v->edgelist[i];
        if (topology_entry_type(entries, num_ents, e) != EDGE)
            return -1;
        const int c = static_cast<const edge *>(entries[e].entity)->curvid;
        if (c < 0 || topology_entry_type(entries, num_ents, c) <= 0)
            return -1;
        edges.push_back(e);
        curves.push_back(c);
    }
    const size_t n = edges.size();

    // First projections; a pcurve that stops short of the vertex is
    // extended to it.
    std::vector<double> p(n), d(n);
    point_box feet;
    double V = 0;
    for (size_t i = 0; i < n; i++) {
        double foot[3];
        if (project_point_to_gco_curve(entries, curves[i], v->org, foot, &p[i], &d[i]) != 0) {
            // A failed projection is tolerated only if the curve can be extended to the vertex;
            // foot is then evaluated at the new parameter, because the projection gave none.
            if (extend_pcurve_to_point(entries, curves[i], v->org, &p[i], &d[i]) != 0 ||
                eval_gco_curve(entries, curves[i], 1, &p[i], 0, foot) != 0)
                return -1;
        } else if (beyond_pcurve_range(entries, curves[i], p[i])) {
            // The foot lies on the curve's extrapolation: the curve stops
            // short of the vertex, and its end could not be cut there. It
            // is extended to the vertex as when the projection fails (the
            // foot found stays when it cannot be).
            double t = 0, dt = 0, at[3];
            // The extension writes to t and dt, not to p[i] and d[i], so a failure leaves the
            // first result in force.
            if (extend_pcurve_to_point(entries, curves[i], v->org, &t, &dt) == 0 &&
                eval_gco_curve(entries, curves[i], 1, &t, 0, at) == 0) {
                p[i] = t, d[i] = dt;
                std::copy(at, at + 3, foot);
            }
        }
        feet.add(foot);
        V = std::max(V, d[i]);
    }
    const std::vector<char> all(n, 1);
    // With tol 0.001 the vertex stays put up to a distance of 0.0009. A vertex without edges has V
    // = 0 and, unless tol is negative, ends here with nothing to cut.
    if (V <= 0.9 * tol)
        return cut_curve_ends(entries, edges, vertex_id, p, all);

    // Corner estimates from the pairs of edges that share a face.
    double I[3] = {v->org[0], v->org[1], v->org[2]};
    if (!feet.empty)
        feet.centre(I);
    std::vector<std::array<double, 3>> estimates;
    for (size_t i = 0; i < n; i++) {
        const edge *ei = static_cast<const edge *>(entries[edges[i]].entity);
        for (int s = 0; s < ei->nface && s < 2; s++) {
            const int f = ei->faceid[s];
            if (f < 0 || (s == 1 && f == ei->faceid[0]))
                continue;
            for (size_t j = i + 1; j < n; j++) {
                // A closed edge listed twice makes no corner with itself. A pair comes up once for
                // each face its edges share, so two edges sharing both faces weigh twice in the
                // mean.
                if (edges[j] == edges[i] || !edge_has_face(static_cast<const edge *>(entries[edges[j]].entity), f))
                    continue;
                std::array<double, 3> est;
                if (pair_estimate(entries, vertex_id, edges[i], edges[j], p[i], p[j], tol, est.data()))
                    estimates.push_back(est);
            }
        }
    }
    if (estimates.empty())
        return 0;

    double C[3] = {0, 0, 0};
    for (const auto &e : estimates)
        for (int k = 0; k < 3; k++)
            C[k] += e[k] / double(estimates.size());
    // Each candidate is rated by its largest distance to the curves, as V rates the vertex itself.
    // B is built from the feet of C, so C has to be projected first.
    const projections pc = project_on_curves(entries, curves, C);
    const double DC = pc.largest;
    const bool c_worse = DC > V;
    double B[3] = {C[0], C[1], C[2]};
    if (!pc.feet.empty)
        pc.feet.centre(B);
    const projections pb = project_on_curves(entries, curves, B);
    const double DB = pb.largest;
    const bool b_worse = DB > DC || DB > V;
    const projections pi = project_on_curves(entries, curves, I);
    const double DI = pi.largest;
    const bool i_worse = DI > DC || DI > DB || DI > V;

    const double *chosen = nullptr;
    const projections *at = nullptr;
    double gap = 0;
    if (!i_worse) {
        chosen = I, at = &pi, gap = DI;
    } else if (!b_worse) {
        chosen = B, at = &pb, gap = DB;
    } else if (!c_worse) {
        chosen = C, at = &pc, gap = DC;
    }
    if (!chosen) {
        const int result = cut_curve_ends(entries, edges, vertex_id, p, all);
        raise_vertex_tol(entries, vertex_id, V);
        return result;
    }
    const double moved[3] = {chosen[0], chosen[1], chosen[2]};
    std::copy(moved, moved + 3, v->org);
    // The parameters are those of the chosen point, not of the old vertex. A curve it could not be
    // projected onto has ok 0 and keeps its end.
    const int result = cut_curve_ends(entries, edges, vertex_id, at->param, at->ok);
    raise_vertex_tol(entries, vertex_id, gap);
    return result;
}
