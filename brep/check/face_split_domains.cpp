// Split domains of a face's first loop at a vertex it passes twice.
#include "brep/check/face_split_domains.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/pcurve_areas.h"
#include "brep/split/topology_edits.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Poles are stored relative to the curve's origin, so the origin is added back to get surface uv.
// The caller must have checked that points exist.
void fsd_end(const pcurve *c, bool last, double uv[2])
{
    const int i = last ? c->npoints - 1 : 0;
    uv[0] = c->points[static_cast<size_t>(i) * GCO_POLE_SIZE] + c->origin[0];
    uv[1] = c->points[static_cast<size_t>(i) * GCO_POLE_SIZE + 1] + c->origin[1];
}

// Signed doubled area of the chain of uv curves of the slots (the gaps
// between consecutive curves bridged, closed unless it wraps), the first
// slot with a curve, and whether the chain wraps round the closed surface.
struct fsd_chain {
    double area = 0.0;
    int first_edge = -1;
    bool wraps = false;
};

fsd_chain fsd_measure(const face *f, const std::vector<int> &slots, int mode, double sign, int uclosed, int vclosed,
                      const double box[4])
{
    fsd_chain out;
    // Mode 2 integrates u over v instead of v over u; that turns the sign round, which the
    // caller's sign of -1 makes good.
    const int a = mode == 2 ? 1 : 0, b = mode == 2 ? 0 : 1;
    double first[2] = {0, 0}, prev[2] = {0, 0};
    bool any = false;
    for (int s : slots) {
        const pcurve *c = f->edgecurve ? f->edgecurve[s] : nullptr;
        if (!c || !c->points || c->npoints < 1)
            continue;
        double st[2], en[2], piece = 0.0;
        fsd_end(c, false, st);
        fsd_end(c, true, en);
        // A curve whose area fails adds nothing, but its ends still take part in the bridging
        // below.
        if (calc_pcurve_2d_area(c, mode, &piece) == 0)
            out.area += sign * piece;
        // Trapezoid rule, doubled: with mode 1 a gap from (0,1) to (2,3) adds (2-0)*(3+1) = 8,
        // twice the area 4 under it.
        if (any)
            out.area += sign * (st[a] - prev[a]) * (st[b] + prev[b]);
        else {
            first[0] = st[0];
            first[1] = st[1];
            out.first_edge = f->edgeptr[s];
        }
        prev[0] = en[0];
        prev[1] = en[1];
        any = true;
    }
    if (!any)
        return out;
    // With u closed over 0 to 6.28, a chain from 0.1 to 6.2 leaves a gap of 6.1, more than 3.14,
    // so it wraps. Closing it with a straight bridge would add a false area across the domain.
    out.wraps = (uclosed && std::fabs(first[0] - prev[0]) > 0.5 * (box[2] - box[0])) ||
                (vclosed && std::fabs(first[1] - prev[1]) > 0.5 * (box[3] - box[1]));
    if (!out.wraps)
        out.area += sign * (first[a] - prev[a]) * (first[b] + prev[b]);
    return out;
}

}  // namespace

int find_face_split_domains(gco_data *entries, int num_ents, int face_id, int *edge1, int *edge2, int *vertex)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (!f->nedges || !f->edgeptr || !f->direction || f->ndom < 1)
        return -1;
    const int n = f->nedges[0];
    if (n <= 1)
        return 0;
    struct pos {
        int slot, edge, start;
    };
    std::vector<pos> list;
    for (int s = 0; s < n; s++) {
        const int id = f->edgeptr[s];
        if (id <= 0 || topology_entry_type(entries, num_ents, id) != EDGE)
            continue;
        const edge *e = static_cast<const edge *>(entries[id].entity);
        // A direction below 1 means the loop runs the edge backwards, so it enters at the edge's
        // end vertex.
        list.push_back({s, id, f->direction[s] < 1 ? e->vertid[1] : e->vertid[0]});
    }
    const int k = static_cast<int>(list.size());
    if (k < 2)
        return 0;
    bool built = false, ready = false;
    int uclosed = 0, vclosed = 0, mode = 1;
    double sign = 1.0, box[4] = {0, 0, 1, 1};
    int result = 0;
    // Frees the curves of all loops, but only if they were built here; curves the face already had
    // stay.
    auto release = [&]() {
        if (!built)
            return;
        f = static_cast<face *>(entries[face_id].entity);
        for (int s = 0, m = face_entry_count(f); f->edgecurve && s < m; s++)
            free_pcurve(&f->edgecurve[s]);
    };
    // Positions by start vertex: only visits of one vertex are paired.
    std::unordered_map<int, std::vector<int>> visits;
    for (int l = 0; l < k; l++)
        visits[list[l].start].push_back(l);
    for (int l = 0; l < k && result == 0; l++) {
        const std::vector<int> &same = visits[list[l].start];
        for (size_t x = 0; x < same.size() && result == 0; x++) {
            const int d = same[x];
            // Positions in a visit list ascend, so each pair is tried once, with l before d.
            if (d <= l)
                continue;
            const int o = list[(l + k - 1) % k].edge, t = list[l].edge;
            const int m = list[d - 1].edge, w = list[d].edge;
            // o and m arrive at the vertex, t and w leave it. When d is l + 1, m equals t: a
            // sub-loop of one edge is passed over, as is an edge run out and back at the vertex.
            if (m == o || m == t || o == w || t == w)
                continue;
            // Curves and closure are costly, so they are prepared once, when the first candidate
            // pair turns up.
            if (!ready) {
                const bool has = f->edgecurve && f->edgecurve[list[0].slot];
                if (!has) {
                    // The entry's he_id is put back after the build, and the face pointer read
                    // again, so neither depends on what the build does to the entry.
                    const int he = entries[face_id].he_id;
                    const int made = make_face_curvelist_fit(entries, num_ents, face_id);
                    entries[face_id].he_id = he;
                    f = static_cast<face *>(entries[face_id].entity);
                    // Set before the result is tested, so that a failed build also has its curves
                    // released.
                    built = true;
                    if (made != 0) {
                        release();
                        return -1;
                    }
                }
                if (check_gco_surface_closed(entries, f->surfid, &uclosed, &vclosed, box) != 0) {
                    release();
                    return -1;
                }
                if (uclosed || vclosed) {
                    int cu = 0, cv = 0;
                    // The degeneracy check gets a copy, so box keeps the closure's range for the
                    // wrap test.
                    double dbox[4] = {box[0], box[1], box[2], box[3]};
                    check_gco_surface_degenerate(entries, f->surfid, &cu, &cv, dbox);
                    if (check_face_domain_degenerate(f, 0, uclosed, vclosed, cu, cv, box) == 2) {
                        mode = 2;
                        sign = -1.0;
                    }
                }
                ready = true;
            }
            std::vector<int> one, two;
            // With 6 slots and visits at slots 1 and 4, the first chain is 1, 2, 3 and the second
            // 4, 5, 0.
            for (int s = list[l].slot; s < list[d].slot; s++)
                one.push_back(s);
            for (int s = list[d].slot; s < n; s++)
                two.push_back(s);
            for (int s = 0; s < list[l].slot; s++)
                two.push_back(s);
            const fsd_chain c1 = fsd_measure(f, one, mode, sign, uclosed, vclosed, box);
            const fsd_chain c2 = fsd_measure(f, two, mode, sign, uclosed, vclosed, box);
            // A chain without any uv curve has no turning sense to compare.
            if (c1.first_edge < 0 || c2.first_edge < 0)
                continue;
            // Areas 2 and 3 turn the same way and are split; 5 and -1 are not, nor is a pair with
            // a zero area when neither wraps.
            if ((c2.wraps && c1.area < 0) || (c1.wraps && c2.area < 0) ||
                (!c1.wraps && !c2.wraps && c1.area * c2.area > 0)) {
                *edge1 = c2.first_edge;
                *edge2 = c1.first_edge;
                *vertex = list[l].start;
                result = 1;
            }
        }
    }
    release();
    return result;
}
