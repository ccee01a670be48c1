// Edge-to-edge width of a face at the vertices of one of its edges.
#include "brep/check/edge_edge_width.h"

#include "brep/split/topology_edits.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Null for an id that is no EDGE. The callers turn that into a skipped neighbour or, for the edge
// being measured, a return of -1.
const edge *eew_edge(gco_data *entries, int num_ents, int id)
{
    if (topology_entry_type(entries, num_ents, id) != EDGE)
        return nullptr;
    return static_cast<const edge *>(entries[id].entity);
}

// Conics get ten samples per unit of parameter: a full turn of 6.283 gives 64, and a span of 100
// gives the same 1002 that stands for longer ones. The caller divides by the count less one, so a
// result of 1 would not do.
int eew_sample_count(gco_data *entries, int curve, double span)
{
    const int type = entries[curve].header ? entries[curve].header->entity_type : -1;
    // A conic's span of a turn or a few gives tens of samples; a damaged
    // one (no number, or of many turns) is held to the most a check takes.
    if (type == CONIC)
        return std::fabs(span) <= 100.0 ? std::max(5, static_cast<int>(10 * std::fabs(span) + 2)) : 1002;
    if (type == STRING)
        return 5;
    if (type == PCURVE && entries[curve].entity)
        return std::min(100, static_cast<const pcurve *>(entries[curve].entity)->npoints + 3);
    return 10;
}

// Whether another edge of the face (not at slot i, not edge A) lies between
// the samples P and their feet F on A along the strip.
bool eew_edge_between(gco_data *entries, int num_ents, const face *f, int i, int A, const std::vector<double> &P,
                      const std::vector<double> &F, const std::vector<double> &d)
{
    const int n = face_entry_count(f), m = static_cast<int>(d.size());
    for (int j = 0; j < n; j++) {
        const int G = f->edgeptr[j];
        // Entries of 0 or below are uses without a real edge, so there is no curve to project
        // onto.
        if (j == i || G <= 0 || G == A)
            continue;
        const edge *g = eew_edge(entries, num_ents, G);
        double range[2];
        if (!g || get_edge_param_range(entries, G, range) != 0)
            continue;
        for (int k = 0; k < m; k++) {
            double H[3], v, e;
            if (project_point_to_gco_curve(entries, g->curvid, &P[3 * k], H, &v, &e) != 0)
                continue;
            // Only a foot inside G's own range counts, because the projection works on the whole
            // curve. G must also be nearer to the sample than A is.
            if (v < range[0] || v > range[1] || !(d[k] > e))
                continue;
            // With the test above, H must be nearer than d[k] to both the sample and its foot on
            // A. For a strip 1 wide, a point midway is 0.5 from each and counts; one 0.3 behind
            // the sample is 1.3 from the foot and does not.
            if (d[k] > dist(H, &F[3 * k]))
                return true;
        }
    }
    return false;
}

}  // namespace

int calc_face_edge_edge_width(gco_data *entries, int num_ents, int face_id, int slot, double b, double *width)
{
    if (slot < 0) {
        *width = 0.0;
        return 0;
    }
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (slot >= face_entry_count(f))
        return -1;
    const int E = f->edgeptr[slot];
    const edge *e = eew_edge(entries, num_ents, E);
    if (!e)
        return -1;
    double range[2];
    if (get_edge_param_range(entries, E, range) != 0)
        return -1;
    // After the swap span and gap may be negative; the sample formula below works for either sign.
    if (f->direction[slot] < 0)
        std::swap(range[0], range[1]);
    const double span = range[1] - range[0];
    if (!std::isfinite(span))
        return -1;
    const int m = eew_sample_count(entries, e->curvid, span);
    // The samples stop short of both vertices by a thousandth of the span. For a range of 0 to 10
    // with five samples they fall at 0.01, 2.505, 5, 7.495 and 9.99.
    const double gap = 0.001 * span;
    std::vector<double> t(static_cast<size_t>(m)), P(3 * static_cast<size_t>(m));
    for (int k = 0; k < m; k++)
        t[k] = range[0] + gap + (span - 2 * gap) * k / (m - 1);
    if (eval_gco_curve(entries, e->curvid, m, t.data(), 0, P.data()) != 0)
        return -1;

    // A strip that is found is at most b wide, so for a positive b the value 2b can only mean that
    // there is none.
    double result = 2 * b;
    std::vector<double> F(3 * static_cast<size_t>(m)), d(static_cast<size_t>(m));
    for (int end = 0; end < 2; end++) {
        int A = -1;
        if (find_adjacent_face_edge(entries, num_ents, face_id, E, e->vertid[end], &A) != 0 || A == E || A <= 0)
            continue;
        const edge *a = eew_edge(entries, num_ents, A);
        double ar[2];
        if (!a || get_edge_param_range(entries, A, ar) != 0)
            continue;
        const double g = 0.001 * (ar[1] - ar[0]);
        double w = 0.0;
        bool strip = false, out = false;
        for (int k = 0; k < m && !out; k++) {
            double u;
            // One sample that fails to project, is farther than b, or has its foot beyond the
            // neighbour's range by more than g rules out this end altogether.
            if (project_point_to_gco_curve(entries, a->curvid, &P[3 * k], &F[3 * k], &u, &d[k]) != 0 || d[k] > b ||
                u < ar[0] - g || u > ar[1] + g) {
                out = true;
                break;
            }
            if (u > ar[0] && u < ar[1])
                strip = true;
            w = std::max(w, d[k]);
        }
        // Feet that all sit at the neighbour's ends or just past them, within g, mean that the two
        // edges do not run alongside each other.
        if (out || !strip)
            w = 2 * b;
        // F and d are reused for both ends and are filled completely only when no sample was ruled
        // out. The reset to 2b above keeps a half-filled set from reaching this test.
        if (w < b && eew_edge_between(entries, num_ents, f, slot, A, P, F, d))
            w = 2 * b;
        result = std::min(result, w);
    }
    *width = result;
    return 0;
}
