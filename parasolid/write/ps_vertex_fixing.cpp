// Vertex fixing of a store solid before face creation.
#include "parasolid/write/ps_vertex_fixing.h"

#include "brep/check/vertex_reposition.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "parasolid/geometry/ps_curve_services.h"

#include <cmath>

namespace {

// Type 0 stands for a negative id or an entry without a header, so callers can compare types
// without testing the id first.
int fix_entry_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// The type is matched before the cast, so one null result covers a negative id, an entry of
// another type and an empty entity.
template <class T>
T *fix_record(gco_data *entries, int id, int type)
{
    return fix_entry_type(entries, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// The degenerate ends of the edge's pcurve taken off, once per pcurve; true
// when the curve changed.
bool fix_edge_pcurve(gco_data *entries, int edge_id, int *curve_id)
{
    // The curve id is handed out even when nothing is trimmed, and is -1 when the id is not an
    // edge.
    const edge *e = fix_record<edge>(entries, edge_id, EDGE);
    *curve_id = e != nullptr ? e->curvid : -1;
    pcurve *pc = e != nullptr ? fix_record<pcurve>(entries, e->curvid, PCURVE) : nullptr;
    if (pc == nullptr || entries[e->curvid].tg_id == -2)
        return false;
    // The mark is set before the trim and whatever its outcome, so a pcurve reached again through
    // another edge or vertex is not tried twice.
    entries[e->curvid].tg_id = -2;
    return remove_degenerate_pcurve_end_spans(pc, 1e-5 / translator_options.units_factor) == 1;
}

// The pair of one evaluation at parameter p on N: the cosine, the distance,
// E's parameter and the middle of the two points.
struct FoldPoint {
    // A cosine near -1 means the two curves run back along each other, so |c + 1| measures how far
    // the fold has opened: 0 is a perfect fold, 1 a right angle.
    double c = 0, d = 0, q = 0, middle[3] = {0, 0, 0};
};

// On failure the middle is left unset, so callers must drop the FoldPoint when this returns -1.
int fold_eval(gco_data *entries, int n_curve, int e_curve, double p, int sn, int se, FoldPoint *out)
{
    double pn[6], pe[6];
    if (compare_curves_at_point(entries, n_curve, e_curve, p, sn, se, pn, pe, &out->c, &out->d, &out->q) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        out->middle[k] = (pn[k] + pe[k]) / 2;
    return 0;
}

// The use of the domain next to position k (from the domain's start
// `first`, m uses) on the given side, by the rules for degenerate
// neighbours; -1 when there is none.
int fold_neighbour(const face *f, int first, int m, int k, int side)
{
    // Uses that are zero or negative carry no edge here; at most one of them is stepped over. With
    // m = 4, k = 1 and side -1, an empty use 0 leads back round the loop to use 3. The use stepped
    // to is not tested again, so the caller checks its sign.
    auto positive = [&](int i) { return i >= 0 && i < m && f->edgeptr[first + i] > 0; };
    int n;
    if (side < 0) {
        if (k == 0)
            n = positive(m - 1) ? m - 1 : m - 2;
        else if (k == 1)
            n = positive(0) ? 0 : m - 1;
        else
            n = positive(k - 1) ? k - 1 : k - 2;
    } else {
        if (k == m - 1)
            n = positive(0) ? 0 : 1;
        else if (k == m - 2)
            n = positive(k + 1) ? k + 1 : 0;
        else
            n = positive(k + 1) ? k + 1 : k + 2;
    }
    return n >= 0 && n < m ? n : -1;
}

}  // namespace

int trim_folded_edge_pair(gco_data *entries, int face_id, int vertex_id)
{
    vertex *v = fix_record<vertex>(entries, vertex_id, VERTEX);
    if (v == nullptr)
        return -1;
    // A spike is the meeting of exactly two edges; at any other count there is no single pair to
    // cut.
    if (v->ncurves != 2)
        return 0;
    const face *f = fix_record<face>(entries, face_id, FACE);
    if (f == nullptr || f->nedges == nullptr || f->edgeptr == nullptr)
        return -1;
    // The first use meeting the vertex, its side (-1 start, +1 end) and its
    // neighbour there.
    int use = -1, other = -1, side = 0;
    // Positions in edgeptr run on across the domains, so `first` grows by each domain's count,
    // while neighbours wrap inside their own domain.
    for (int d = 0, first = 0; d < f->ndom && use < 0; first += f->nedges[d], d++) {
        int m = f->nedges[d];
        for (int k = 0; k < m && use < 0; k++) {
            int id = f->edgeptr[first + k];
            const edge *e = id > 0 ? fix_record<edge>(entries, id, EDGE) : nullptr;
            if (e == nullptr)
                continue;
            int dir = f->direction != nullptr ? f->direction[first + k] : 1;
            // Start and end are taken in loop order, so a use with a negative direction swaps the
            // stored vertices. An edge with the vertex at both ends counts as starting there.
            int start = dir >= 0 ? e->vertid[0] : e->vertid[1], end = dir >= 0 ? e->vertid[1] : e->vertid[0];
            if (start != vertex_id && end != vertex_id)
                continue;
            side = start == vertex_id ? -1 : 1;
            use = first + k;
            int n = fold_neighbour(f, first, m, k, side);
            other = n >= 0 ? first + n : -1;
        }
    }
    if (use < 0 || other < 0 || f->edgeptr[use] <= 0 || f->edgeptr[other] <= 0)
        return -1;
    const edge *ee = fix_record<edge>(entries, f->edgeptr[use], EDGE);
    const edge *ne = fix_record<edge>(entries, f->edgeptr[other], EDGE);
    if (ee == nullptr || ne == nullptr)
        return -1;
    int e_curve = ee->curvid, n_curve = ne->curvid;
    int se = f->direction != nullptr ? f->direction[use] : 1;
    int sn = f->direction != nullptr ? f->direction[other] : 1;
    double foot[3], p0 = 0, dist = 0;
    if (project_point_to_gco_curve(entries, n_curve, v->org, foot, &p0, &dist) != 0)
        return -1;
    FoldPoint at;
    if (fold_eval(entries, n_curve, e_curve, p0, sn, se, &at) != 0)
        return -1;
    double uf = translator_options.units_factor;
    double b0 = std::fabs(at.c + 1), d0 = at.d;
    // The cosine alone decides for a fold within about 4 degrees (1 - cos = 0.0025); up to about
    // 26 degrees (0.1) the curves must also lie within 0.005 / units_factor. The negated test also
    // turns away a NaN.
    if (!(b0 < 0.0025 || (b0 < 0.1 && d0 < 0.005 / uf)))
        return 0;
    double a = 0, b = 0, ae = 0, be = 0;
    if (get_gco_curve_extents(entries, n_curve, &a, &b) != 0)
        return -1;
    // The walk leaves the vertex into the neighbour curve. If E starts at the vertex (side -1) and
    // N runs forwards, N ends there, the product is negative and the steps go towards a. Each step
    // is 1/500 of the parameter range left on that side.
    double step = sn * side > 0 ? 0.002 * (b - p0) : 0.002 * (a - p0);
    if (get_gco_curve_extents(entries, e_curve, &ae, &be) != 0)
        return -1;

    // First walk: until the fold opens.
    double previous_b = b0, previous_d = d0;
    bool closer = false, opened = false;
    int best = 0;
    FoldPoint best_at;
    for (int i = 0; i < 100 && !opened; i++) {
        FoldPoint here;
        // The extra 0.1 puts the first sample just off the foot, which has already been evaluated
        // as d0 and b0.
        if (fold_eval(entries, n_curve, e_curve, p0 + (i + 0.1) * step, sn, se, &here) != 0)
            return -1;
        // A partner point outside E's extents means E has run out before the fold opened, so there
        // is nothing to cut.
        if (here.q < ae || here.q > be)
            return 0;
        double bend = std::fabs(here.c + 1);
        // The first rise in bend over the sample before marks the opening. If that happens on the
        // first sample with the distance growing too, the curves simply part at the vertex, and it
        // stays as it is.
        if (bend > previous_b) {
            best = i;
            best_at = here;
            if (i == 0 && here.d > d0)
                return 0;
            opened = true;
        } else if (previous_b > 0.1 && here.d > d0 && here.d > 0.01 / uf) {
            return 0;
        }
        closer = closer || here.d < previous_d;
        previous_b = bend;
        previous_d = here.d;
    }
    if (!opened)
        return 0;
    // Second walk: on while the curves come closer.
    double smallest = previous_d;
    bool stopped = false;
    // Counting goes on from the step where the fold opened and ends at the first sample that is
    // not closer than the smallest so far, so a local minimum is taken. At most 199 steps are
    // reached, about 0.4 of the range.
    for (int j = best + 1; j < 200; j++) {
        FoldPoint here;
        if (fold_eval(entries, n_curve, e_curve, p0 + j * step, sn, se, &here) != 0)
            return -1;
        closer = closer || here.d < previous_d;
        previous_d = here.d;
        if (here.d < smallest) {
            smallest = here.d;
            best = j;
            best_at = here;
        } else {
            stopped = true;
            break;
        }
    }
    // Both are needed: a minimum passed within the steps, and at least one sample nearer than its
    // predecessor. Otherwise the curves only drift apart.
    if (!stopped || !closer)
        return 0;
    // Nothing in the store is written by this function before this point, so the earlier returns
    // leave vertex and curves as they were.
    for (int k = 0; k < 3; k++)
        v->org[k] = best_at.middle[k];
    // The end to cut is chosen by the edge's stored vertices, not by loop order, since the curve's
    // own ends follow the stored order.
    int result = cut_gco_curve_at_param(entries, e_curve, best_at.q, ee->vertid[0] == vertex_id ? 0 : 1);
    result += cut_gco_curve_at_param(entries, n_curve, p0 + best * step, ne->vertid[0] == vertex_id ? 0 : 1);
    return result;
}

int fix_brep_vertices(gco_data *entries, int solid_id)
{
    int type = fix_entry_type(entries, solid_id);
    const brep *s =
        (type == BREPSOL || type == OPENSOL) ? static_cast<const brep *>(entries[solid_id].entity) : nullptr;
    if (s == nullptr) {
        progress_error("Error in vertex fixing - entry %d is not a solid\n", solid_id);
        return -1;
    }
    int lowest = 0, highest = 0;
    get_brep_id_range(entries, solid_id, &lowest, &highest);
    double tol = 1e-4 / translator_options.units_factor;
    int position = 0;
    // faceid is one flat list over the shells, so position also advances past faces that are
    // skipped.
    for (int sh = 0; sh < s->nshells; sh++)
        for (int n = 0; n < s->nfaces[sh]; n++, position++) {
            int face_id = s->faceid[position];
            const face *f = fix_record<face>(entries, face_id, FACE);
            if (f == nullptr || f->edgeptr == nullptr)
                continue;
            int count = face_entry_count(f);
            for (int k = 0; k < count; k++) {
                int id = f->edgeptr[k];
                const edge *e = id > 0 ? fix_record<edge>(entries, id, EDGE) : nullptr;
                if (e == nullptr)
                    continue;
                // Senses are compared by sign: a damaged store's words would
                // overflow a product.
                const int dir = f->direction != nullptr ? f->direction[k] : 1;
                // Equal signs pick one of the two uses of a shared edge: direction -1 on a face
                // with dirn -1 counts as forwards. An edge with one face has no second use and is
                // taken either way.
                const bool along = (dir > 0 && f->dirn > 0) || (dir < 0 && f->dirn < 0);
                if (!(along || e->nface == 1))
                    continue;
                if (translator_options.fix_degen) {
                    int curve = -1;
                    if (fix_edge_pcurve(entries, id, &curve))
                        progress_debug("INFO : degen pcurve %d (edge %d) fixed\n", curve, id);
                    // The other edges at both vertices are trimmed as well, before the vertex is
                    // moved onto the curves of its edges.
                    for (int end = 0; end < 2; end++) {
                        const vertex *v = fix_record<vertex>(entries, e->vertid[end], VERTEX);
                        for (int j = 0; v != nullptr && v->edgelist != nullptr && j < v->ncurves; j++)
                            if (v->edgelist[j] > 0 && fix_edge_pcurve(entries, v->edgelist[j], &curve))
                                progress_debug("INFO : degen pcurve %d fixed\n", curve);
                    }
                }
                for (int end = 0; end < 2; end++) {
                    int vid = e->vertid[end];
                    const vertex *v = fix_record<vertex>(entries, vid, VERTEX);
                    // Only the edge heading the vertex's list handles it, so the vertex is not
                    // moved again from its other edges.
                    if (v == nullptr || v->ncurves < 1 || v->edgelist == nullptr || v->edgelist[0] != id)
                        continue;
                    // Repositioning comes first because the trim projects the vertex's position to
                    // find where its walk begins. Neither result is read: a vertex that fails does
                    // not stop the rest.
                    reposition_vertex_on_edges(entries, highest + 1, vid, tol);
                    trim_folded_edge_pair(entries, face_id, vid);
                }
            }
        }
    return 0;
}
