// Vertices at the poles of degenerate surfaces.
#include "brep/check/pole_vertices.h"

#include "brep/check/short_edges.h"
#include "brep/split/topology_edits.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_transforms.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Moves the vertices of a solid onto the poles of its degenerate surfaces and fits curves and
// surfaces to them. Codes and poles are gathered for every face first; then, shell by shell, the
// loops tell which faces reach each vertex, and a vertex within tol of a pole is snapped and its
// edges are cut. A face's position in the solid's list is the shared index into the codes, poles
// and ids. Edges found too short are collected along the way and deleted after the last shell,
// since deletion changes the loops being read; the whole then runs again.
struct face_poles {
    int id;
    // 4 * du + dv, taken apart again by / 4 and % 4: du = 3, dv = 0 gives 12.
    int code;
    int npoles;
    // The first npoles are filled. Index 1 is used only when both sides are collapsed, and is then
    // the high one; with code 2 alone the high pole sits at index 0.
    double poles[2][3];
};

}  // namespace

// Dispatches on the record type. The id is checked against zero but not against the store's count,
// which the caller must ensure.
int set_curve_end_point(gco_data *entries, int curve_id, const double point[3], int at_end)
{
    if (!entries || curve_id < 0 || !entries[curve_id].header || !entries[curve_id].entity)
        return -1;
    switch (entries[curve_id].header->entity_type) {
    case CONIC:
        // Conics and strings are handed over by the address of their slot, which lets the setter
        // put another record there; a pcurve is changed in place. Do not keep an old entity
        // pointer across this call.
        return set_conic_end_point(reinterpret_cast<conic **>(&entries[curve_id].entity), point, at_end);
    case STRING:
        return set_string_end_point(reinterpret_cast<string **>(&entries[curve_id].entity), point, at_end);
    case PCURVE:
        return set_pcurve_end_pole(static_cast<pcurve *>(entries[curve_id].entity), point, at_end);
    default:
        return -1;
    }
}

// One match moves the vertex alone. Several matches move the vertex to the mean of their poles and
// then pull the matched psurfaces' collapsed sides to the same point, so that the surfaces meet
// there.
int snap_vertex_to_poles(gco_data *entries, int num_ents, int vertex_id, int count, const pole_match *matches,
                         const double (*poles)[2][3], const int *codes, const int *face_ids)
{
    if (count < 1 || topology_entry_type(entries, num_ents, vertex_id) != VERTEX)
        return -1;
    vertex *v = static_cast<vertex *>(entries[vertex_id].entity);
    // True when one direction is collapsed at both ends: code 12 through 12 / 4 = 3, code 3
    // through 3 % 4 = 3.
    auto both = [&](int fp) { return codes[fp] / 4 == 3 || codes[fp] % 4 == 3; };
    if (count == 1) {
        const pole_match &m = matches[0];
        // A second pole exists only on such a surface, so any other index 1 is refused before the
        // vertex is touched.
        if (m.pole_index == 1 && !both(m.face_pos))
            return -1;
        for (int c = 0; c < 3; c++)
            v->org[c] = poles[m.face_pos][m.pole_index][c];
        return 0;
    }
    double mean[3] = {0, 0, 0};
    // A face that reaches the vertex twice is matched twice and weighs double: poles at x = 0, 0
    // and 0.003 give 0.001.
    for (int i = 0; i < count; i++)
        for (int c = 0; c < 3; c++)
            mean[c] += poles[matches[i].face_pos][matches[i].pole_index][c] / count;
    // Set before the surfaces are visited, so the vertex keeps the mean even when the loop below
    // stops early.
    for (int c = 0; c < 3; c++)
        v->org[c] = mean[c];
    for (int i = 0; i < count; i++) {
        const int fp = matches[i].face_pos, pi = matches[i].pole_index;
        const int du = codes[fp] / 4, dv = codes[fp] % 4;
        if (pi == 1 && du != 3 && dv != 3)
            break;
        const int fid = face_ids[fp];
        if (topology_entry_type(entries, num_ents, fid) != FACE)
            break;
        const int sid = static_cast<const face *>(entries[fid].entity)->surfid;
        if (topology_entry_type(entries, num_ents, sid) != PSURFACE)
            break;
        psurface *s = static_cast<psurface *>(entries[sid].entity);
        const int rows = s->nrows, cols = s->ncols;
        double rel[3];
        // Psurface poles are stored relative to the surface's origin, so the mean has to be
        // shifted before it is written.
        for (int c = 0; c < 3; c++)
            rel[c] = mean[c] - s->origin[c];
        auto set_pole = [&](int r, int c) {
            // A pole takes four numbers; the first three are replaced and the fourth is kept.
            double *p = s->rows[r] + 4 * c;
            for (int k = 0; k < 3; k++)
                p[k] = rel[k];
        };
        // Columns run with u and rows with v, so a collapsed u side is the first or last column in
        // every row, and a collapsed v side a whole row. For code 3 the pole index picks the side;
        // for 1 and 2 the code itself does, because the single pole is at index 0.
        if (du == 1 || (du == 3 && pi == 0)) {
            for (int r = 0; r < rows; r++)
                set_pole(r, 0);
        } else if (du == 2 || (du == 3 && pi == 1)) {
            for (int r = 0; r < rows; r++)
                set_pole(r, cols - 1);
        } else if (du == 0 && (dv == 1 || (dv == 3 && pi == 0))) {
            // v counts only when u has no collapsed side, the same precedence by which the poles
            // were evaluated.
            for (int c = 0; c < cols; c++)
                set_pole(0, c);
        } else if (du == 0 && (dv == 2 || (dv == 3 && pi == 1))) {
            for (int c = 0; c < cols; c++)
                set_pole(rows - 1, c);
        }
        // The poles moved: the cached answers no longer hold.
        s->degen_code = 0;
        free_psurface_cache(&s->cache);
    }
    return 0;
}

namespace {

// The vertex's edges cut at it where it matched a pole; edges to a vertex
// closer than tol are added to `shorts`. -1 when a curve range cannot be
// had or a cut fails, else 0.
int cut_edges_at_vertex(gco_data *entries, int num_ents, int vid, double tol, std::vector<int> &shorts)
{
    int result = 0;
    const vertex *v = static_cast<const vertex *>(entries[vid].entity);
    for (int i = 0; i < v->ncurves; i++) {
        const int eid = v->edgelist[i];
        if (topology_entry_type(entries, num_ents, eid) != EDGE)
            continue;
        const edge *e = static_cast<const edge *>(entries[eid].entity);
        // On a closed edge both ends are this vertex, so o equals vid and the distance is zero;
        // the test on o further down keeps such an edge out of `shorts`.
        const int o = e->vertid[0] == vid ? e->vertid[1] : e->vertid[0];
        if (topology_entry_type(entries, num_ents, o) != VERTEX)
            continue;
        const double D = dist(v->org, static_cast<const vertex *>(entries[o].entity)->org);
        double foot[3], p = 0, sdist = 0;
        if (project_point_to_gco_curve(entries, e->curvid, v->org, foot, &p, &sdist) != 0)
            continue;
        if (D > tol) {
            double t0 = 0, t1 = 0;
            if (get_gco_curve_extents(entries, e->curvid, &t0, &t1) != 0)
                return -1;
            const bool at_start = e->vertid[0] == vid;
            // The vertex's end of the range moves to the foot and F is the share cut off: in [0,
            // 10], a start vertex with its foot at 2 gives a = 2, b = 10 and F = 0.2.
            double a = t0, b = t1, F = 0;
            if (at_start) {
                a = p;
                F = t1 > t0 ? std::fabs(t0 - p) / (t1 - t0) : 0;
            } else {
                b = p;
                F = t1 > t0 ? std::fabs(t1 - p) / (t1 - t0) : 0;
            }
            // A pole moved a little beyond the curve's end projects past it:
            // there is nothing to cut then, only the end to move.
            const bool beyond = p < std::fmin(t0, t1) || p > std::fmax(t0, t1);
            // Nothing is done when the vertex lies on the curve and at its end already. Otherwise
            // the range is cut first and the end point set second, so that the end being moved is
            // the new one. A failure is noted and the other edges still get their turn.
            if (sdist > 1e-10 || F > 1e-5) {
                if ((!beyond && set_curve_param_range(entries, e->curvid, a, b) != 0) ||
                    set_curve_end_point(entries, e->curvid, v->org, at_start ? 0 : 1) != 0)
                    result = -1;
            }
        } else if (D < tol && o != vid) {
            // An edge whose two vertices both match a pole is met twice, but must be deleted once.
            if (std::find(shorts.begin(), shorts.end(), eid) == shorts.end())
                shorts.push_back(eid);
        }
    }
    return result;
}

}  // namespace

// Returns 0 on success. Statuses are summed over deletions and repeated runs, so test for nonzero
// rather than for -1.
int process_solid_degenerate_surfaces(gco_data *entries, int num_ents, int solid, double tol)
{
    const int stype = topology_entry_type(entries, num_ents, solid);
    if (stype != BREPSOL && stype != OPENSOL)
        return -1;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    int nfaces = 0;
    // The faces of all shells follow one another in faceid, and a negative count adds nothing.
    for (int sh = 0; sh < b->nshells; sh++)
        nfaces += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
    // 1. Codes and poles of every face, in shell order.
    std::vector<face_poles> fp(static_cast<size_t>(nfaces));
    // Kept in step with fp, one slot per face. A slot that holds no face or no valid surface keeps
    // code 0 and no poles, so no vertex matches it.
    std::vector<int> face_ids(size_t(nfaces), -1), codes(size_t(nfaces), 0);
    for (int i = 0; i < nfaces; i++) {
        face_poles &f = fp[size_t(i)];
        f = face_poles{b->faceid[i], 0, 0, {{0, 0, 0}, {0, 0, 0}}};
        face_ids[size_t(i)] = f.id;
        if (topology_entry_type(entries, num_ents, f.id) != FACE)
            continue;
        const int sid = static_cast<const face *>(entries[f.id].entity)->surfid;
        if (topology_entry_type(entries, num_ents, sid) <= 0)
            continue;
        int du = 0, dv = 0;
        double box[4] = {0, 0, 0, 0};
        check_gco_surface_degenerate_tol(entries, sid, tol, &du, &dv, box);
        f.code = 4 * du + dv;
        codes[size_t(i)] = f.code;
        // A u collapse takes precedence over a v collapse, and snap_vertex_to_poles picks its side
        // by the same rule.
        const int d = du > 0 ? du : dv;
        const double lo[2] = {box[0], box[1]}, hi[2] = {box[2], box[3]};
        if (d == 1 || d == 3)
            eval_gco_surface(entries, sid, 1, lo, f.poles[f.npoles++]);
        if (d == 2 || d == 3)
            eval_gco_surface(entries, sid, 1, hi, f.poles[f.npoles++]);
    }
    // Copied out of the structs because snap_vertex_to_poles wants bare blocks of two points, six
    // numbers per face: face 2, pole 1, z is at 12 + 3 + 2 = 17.
    std::vector<double> poles_flat(size_t(nfaces) * 6);
    for (int i = 0; i < nfaces; i++)
        for (int k = 0; k < 2; k++)
            for (int c = 0; c < 3; c++)
                poles_flat[size_t(i) * 6 + size_t(k) * 3 + size_t(c)] = fp[size_t(i)].poles[k][c];
    const double(*poles)[2][3] = reinterpret_cast<const double(*)[2][3]>(poles_flat.data());

    int result = 0;
    std::vector<int> shorts;
    // 2. Shell by shell: which faces' loops reach each vertex.
    for (int sh = 0, first = 0; sh < b->nshells; first += std::max(0, b->nfaces[sh]), sh++) {
        std::unordered_map<int, std::vector<int>> users;
        // Vertices in the order first met. The map's own order is unspecified, and the order
        // matters because each snap and cut changes geometry that later vertices use.
        std::vector<int> order;
        for (int i = first; i < first + b->nfaces[sh]; i++) {
            const int fid = face_ids[size_t(i)];
            if (topology_entry_type(entries, num_ents, fid) != FACE)
                continue;
            const face *f = static_cast<const face *>(entries[fid].entity);
            const int slots = face_entry_count(f);
            for (int k = 0; k < slots; k++) {
                const int e = f->edgeptr[k];
                if (e == 0)
                    continue;
                int w = -1;
                // A negative entry is a loop made of one vertex, which no loop entry met before it
                // in the shell may have used.
                if (e < 0) {
                    w = -e;
                    if (topology_entry_type(entries, num_ents, w) != VERTEX)
                        continue;
                    if (!users[w].empty()) {
                        progress_continue("Error in vertex topology check for degenerate surface\n");
                        return -1;
                    }
                } else {
                    if (topology_entry_type(entries, num_ents, e) != EDGE)
                        continue;
                    const edge *ed = static_cast<const edge *>(entries[e].entity);
                    // Only the vertex where the entry starts is counted, so each corner of a loop
                    // is counted once although two entries meet there.
                    w = f->direction[k] < 1 ? ed->vertid[1] : ed->vertid[0];
                    if (topology_entry_type(entries, num_ents, w) != VERTEX)
                        continue;
                    const vertex *v = static_cast<const vertex *>(entries[w].entity);
                    // A vertex may be reached at most as often as it has edges: with three edges
                    // the fourth visit is an error. The return leaves the changes made to earlier
                    // shells in place.
                    if (int(users[w].size()) >= v->ncurves) {
                        progress_continue(
                            "Error in vertex gco_id %d x,y,z %g, %g, %g topology "
                            "check for degenerate surfaces\n",
                            w, v->org[0], v->org[1], v->org[2]);
                        return -1;
                    }
                }
                if (users[w].empty())
                    order.push_back(w);
                users[w].push_back(i);
            }
        }
        // 3. and 4. Vertices onto their poles, their edges cut there.
        for (int w : order) {
            vertex *v = static_cast<vertex *>(entries[w].entity);
            std::vector<pole_match> matches;
            bool move = false;
            for (int i : users[w]) {
                const face_poles &f = fp[size_t(i)];
                for (int k = 0; k < f.npoles; k++) {
                    const double d = dist(v->org, f.poles[k]);
                    if (d < tol) {
                        matches.push_back({i, k});
                        // One pole off by more than 1e-10 is enough to move the vertex. With d
                        // below that for every match the vertex stays, but its edges are still
                        // checked against it.
                        move = move || d > 1e-10;
                    }
                }
            }
            // A failed snap sets the write status and does not change the result; the edges are
            // then cut at wherever the vertex stands.
            if (move && snap_vertex_to_poles(entries, num_ents, w, int(matches.size()), matches.data(), poles,
                                             codes.data(), face_ids.data()) != 0) {
                progress_continue("Error in processing degenerate surface data\n");
                translator_options.write_status = 1;
            }
            if (!matches.empty() && cut_edges_at_vertex(entries, num_ents, w, tol, shorts) != 0)
                result = -1;
        }
    }
    // 5. Edges left shorter than the tolerance go, and the whole runs again.
    int deleted = 0;
    for (int eid : shorts) {
        // Tested again here, since an earlier deletion may have removed this edge or changed its
        // length. The limit is 2.5 tol, wider than the tol used for collecting.
        if (topology_entry_type(entries, num_ents, eid) != EDGE ||
            is_short_edge(entries, num_ents, eid, 2.5 * tol) != 1)
            continue;
        const int r = delete_short_edge(entries, num_ents, eid, 2.5 * tol);
        result += r;
        if (r == 0)
            deleted++;
    }
    // Deletion changes loops and neighbouring edges, so all codes, poles and users are worked out
    // anew. Each further run needs at least one deleted edge, which keeps the recursion finite,
    // and the solid itself must still be there.
    if (deleted > 0 && topology_entry_type(entries, num_ents, solid) > 0)
        result += process_solid_degenerate_surfaces(entries, num_ents, solid, tol);
    return result;
}
