// Seam split-face sorting and link table.
#include "brep/check/seam_split_links.h"

#include <cmath>

#include "brep/split/face_edge_iso_split.h"
#include "brep/split/seam_boundary_edges.h"
#include "brep/check/seam_split_faces.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Sorts the edge uses of a closed face into pieces and records, for both ends of each use, how the
// boundary goes on from there. The sides are settled first, because that step can move a uv curve
// by a period and the joints are then measured on the moved curves. An end in curvends holds
// either minus the index of the use it joins or a split line code from 1 to 6, with its position
// on that line in curveuv. The finished table goes to build_seam_split_faces in one work record,
// under a journal that rolls the store back when a step fails.
const int kUnlinked = -10000;

// The corner links: the corner's u and v line codes, the pieces it applies
// to (0: any), and the link and parameter (a split box entry) of a use
// that starts there and of one that ends there.
struct corner_link {
    // The two *_at fields index split_box, where even entries are u values and odd ones v values.
    // A u line therefore takes an odd index and a v line an even one, since the parameter is the
    // coordinate that runs along the line.
    int u_line, v_line, piece_a, piece_b, start_link, start_at, end_link, end_at;
};

const corner_link kCornerLinks[14] = {
    {1, 2, 0, 0, 1, 1, 2, 0}, {1, 4, 1, 0, 4, 0, 1, 3}, {1, 4, 3, 0, 1, 3, 4, 0}, {1, 6, 0, 0, 6, 0, 1, 5},
    {3, 2, 1, 0, 2, 2, 3, 1}, {3, 2, 2, 0, 3, 1, 2, 2}, {3, 4, 1, 4, 3, 3, 4, 2}, {3, 4, 2, 3, 4, 2, 3, 3},
    {3, 6, 3, 0, 3, 5, 6, 2}, {3, 6, 4, 0, 6, 2, 3, 5}, {5, 2, 0, 0, 2, 4, 5, 1}, {5, 4, 2, 0, 5, 3, 4, 4},
    {5, 4, 4, 0, 4, 4, 5, 3}, {5, 6, 0, 0, 5, 5, 6, 4},
};

// Poles are stored four doubles apart and relative to origin, so changing origin[k] alone moves
// the whole curve in direction k.
double pole(const pcurve *pc, int i, int k)
{
    return pc->points[4 * i + k] + pc->origin[k];
}

void uv_first(const pcurve *pc, double p[2])
{
    p[0] = pole(pc, 0, 0);
    p[1] = pole(pc, 0, 1);
}

void uv_last(const pcurve *pc, double p[2])
{
    p[0] = pole(pc, pc->npoints - 1, 0);
    p[1] = pole(pc, pc->npoints - 1, 1);
}

void trace_links(const seam_split_work &w, const face *f, bool failed, int cu, int cv)
{
    progress_info("fail = %d\n", failed ? 1 : 0);
    if (cu)
        progress_info("closed in u  ");
    if (cv)
        progress_info("closed in v  ");
    progress_info(" \n");
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        progress_info("Domain flag %d\n", f->nedges[d] == 0 ? 1 : 0);
        for (int k = first; k < first + f->nedges[d]; k++) {
            const pcurve *pc = f->edgecurve[k];
            progress_info("curvends  %d %d, ", w.curvends[size_t(2 * k)], w.curvends[size_t(2 * k + 1)]);
            for (int end = 0; end < 2; end++) {
                // Only a positive entry is a line code. Zero is a direct join to use 0, because
                // minus zero cannot be told from zero, so the test must stay strictly greater than
                // zero.
                if (w.curvends[size_t(2 * k + end)] > 0) {
                    progress_info(" curveuv  %f ", w.curveuv[size_t(2 * k + end)]);
                } else {
                    double p[2];
                    end == 0 ? uv_first(pc, p) : uv_last(pc, p);
                    progress_info(" uv  %f %f ", p[0], p[1]);
                }
            }
            progress_info("  faceid %d\n", w.split_side[size_t(k)]);
        }
    }
}

}  // namespace

// The first pole decides unless it lies on a split line; then the first pole that leaves the line
// decides, and for a curve that stays on it the running direction. This relies on the curve not
// crossing a split line in its interior.
int classify_seam_edge_side(pcurve *pc, const double split_box[6], int direction, int *side)
{
    if (!pc || !pc->points || pc->npoints < 1 || (direction != 1 && direction != 2))
        return -1;
    const int k = direction - 1, o = 1 - k;
    const double lo = split_box[k], mid = split_box[k + 2], hi = split_box[k + 4], P = hi - lo;
    // With a box from 0 to 360 the tolerance is 0.0018, so a first pole at 90 gives side 1 at
    // once, while one at 180.001 counts as on the mid line.
    const double t = P * 5e-6;
    const double c = pole(pc, 0, k);
    int on = 0;  // 1 low seam, 2 mid line, 3 high seam
    // A first pole below the box also counts as on the low seam, just as one beyond the high end
    // counts as on the high seam.
    if (c < lo + t) {
        on = 1;
    } else if (c < mid - t) {
        *side = 1;
        return 0;
    } else if (c < mid + t) {
        on = 2;
    } else if (c >= hi - t) {
        on = 3;
    } else {
        *side = 2;
        return 0;
    }
    const double g = on == 1 ? lo : on == 2 ? mid : hi;
    // The middle between line and pole is compared with the mid line. From the high seam at 360 to
    // a pole at 270 the middle is 315, which is above 180 and gives side 2.
    for (int i = 1; i < pc->npoints; i++) {
        const double h = pole(pc, i, k);
        if (std::fabs(h - g) > t) {
            *side = mid > 0.5 * (g + h) ? 1 : 2;
            return 0;
        }
    }
    // Along the line: the running direction tells the side (the face lies
    // on the loop's left).
    const double run = pole(pc, pc->npoints - 1, o) - pole(pc, 0, o);
    // The two comparisons differ so that a curve with no run gets the same result in both
    // directions: side 1 on a seam, moved down if it was the high one, and side 2 on the mid line.
    const bool grows = k == 0 ? run > 0.0 : run >= 0.0;
    double by = 0.0;
    // Growing v on a u line has the face at smaller u. On the low seam such a curve is thus the
    // right border of the upper half and moves up by P, from 0 to 360. For v lines the sides are
    // swapped, since with growing u the left is at larger v.
    if (k == 0) {
        if (on == 1) {
            *side = grows ? 2 : 1;
            by = grows ? P : 0.0;
        } else if (on == 2) {
            *side = grows ? 1 : 2;
        } else {
            *side = grows ? 2 : 1;
            by = grows ? 0.0 : -P;
        }
    } else {
        if (on == 1) {
            *side = grows ? 1 : 2;
            by = grows ? 0.0 : P;
        } else if (on == 2) {
            *side = grows ? 2 : 1;
        } else {
            *side = grows ? 1 : 2;
            by = grows ? -P : 0.0;
        }
    }
    // The cache was made for the old position, so it has to go together with the change of origin.
    if (by != 0.0) {
        pc->origin[k] += by;
        free_pcurve_cache(&pc->cache);
    }
    return 0;
}

// An open direction is skipped and its code stays 0. The code is k + 1 + 2i, which gives 1, 3, 5
// for u and 2, 4, 6 for v.
int find_split_lines_at_point(const double split_box[6], int cu, int cv, const double uv[2], int *u_line, int *v_line)
{
    *u_line = *v_line = 0;
    int *out[2] = {u_line, v_line};
    const int closed[2] = {cu, cv};
    for (int k = 0; k < 2; k++) {
        if (!closed[k])
            continue;
        // Twice the tolerance of classify_seam_edge_side: 0.0036 for a period of 360.
        const double d = (split_box[k + 4] - split_box[k]) * 1e-5;
        for (int i = 0; i < 3 && !*out[k]; i++)
            if (std::fabs(uv[k] - split_box[k + 2 * i]) < d)
                *out[k] = k + 1 + 2 * i;
    }
    return *u_line || *v_line ? 1 : 0;
}

// Each direction is a chord over up to three poles, so a doubled pole at the joint does not by
// itself leave a zero direction. The sign of the cross product decides: (1, 0) followed by (0, -1)
// gives -1, a right turn, while a straight run or an exact reversal gives 0 and counts as none.
int is_right_turn_at_joint(const pcurve *previous, const pcurve *next)
{
    const int a = previous->npoints >= 3 ? previous->npoints - 3 : 0, z = previous->npoints - 1;
    const int b = next->npoints >= 3 ? 2 : next->npoints - 1;
    const double pu = pole(previous, z, 0) - pole(previous, a, 0), pv = pole(previous, z, 1) - pole(previous, a, 1);
    const double nu = pole(next, b, 0) - pole(next, 0, 0), nv = pole(next, b, 1) - pole(next, 0, 1);
    return pu * nv - pv * nu < 0.0 ? 1 : 0;
}

int link_seam_corner_end(const double split_box[6], int u_line, int v_line, int piece, int at_end, int *link,
                         double *param)
{
    for (const corner_link &c : kCornerLinks) {
        if (c.u_line != u_line || c.v_line != v_line)
            continue;
        if (c.piece_a != 0 && c.piece_a != piece && c.piece_b != piece)
            continue;
        *link = at_end ? c.end_link : c.start_link;
        *param = split_box[at_end ? c.end_at : c.start_at];
        return 0;
    }
    return -1;
}

// On a single line the parameter is the other coordinate: u at the mid line with v = 5 gives link
// 3 and parameter 5. On two lines at once the piece is needed to choose which line comes before
// the corner and which after it.
int link_seam_edge_end(const double split_box[6], int cu, int cv, const double uv[2], int piece, int at_end, int *link,
                       double *param)
{
    int ul = 0, vl = 0;
    if (!find_split_lines_at_point(split_box, cu, cv, uv, &ul, &vl))
        return -1;
    if (ul && vl)
        return link_seam_corner_end(split_box, ul, vl, piece, at_end, link, param);
    *link = ul ? ul : vl;
    *param = ul ? uv[1] : uv[0];
    return 0;
}

int assemble_seam_split_faces(gco_block *store, int face_id, int reuse_from, int cu, int cv, const double box[4],
                              int *extra_count, int *extra_ids, int room)
{
    if (extra_count)
        *extra_count = 0;
    if (!store || !box || !extra_count || face_id <= 0 || face_id >= store->num_ents ||
        !store->gco_data[face_id].header || store->gco_data[face_id].header->entity_type != FACE ||
        !store->gco_data[face_id].entity || (!cu && !cv))
        return -1;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    const int n = face_entry_count(f);
    // Checked for every use before the journal starts, since the later steps read the poles
    // without testing them.
    for (int k = 0; k < n; k++)
        if (!f->edgecurve || !f->edgecurve[k] || !f->edgecurve[k]->points) {
            progress_error("Error in sort of split seam face edges\n");
            return -1;
        }
    seam_split_work w{};
    w.store = store;
    w.face_id = face_id;
    w.input = f;
    w.surface_id = f->surfid;
    // Bit 1 stands for closed in u and bit 2 for closed in v, so a face closed both ways has 3.
    w.closed = (cu ? 1 : 0) + (cv ? 2 : 0);
    const double sb[6] = {box[0], box[1], 0.5 * (box[0] + box[2]), 0.5 * (box[1] + box[3]), box[2], box[3]};
    for (int i = 0; i < 6; i++)
        w.split_box[i] = sb[i];
    w.n = n;
    w.split_side.assign(size_t(n), 1);
    w.curvends.assign(size_t(2 * n), kUnlinked);
    w.curveuv.assign(size_t(2 * n), double(kUnlinked));
    for (int &c : w.corners)
        c = -1;
    w.reuse_from = reuse_from;
    w.layer_face = store->gco_data[face_id].header->layer_number;
    w.layer_surface = w.surface_id > 0 && w.surface_id < store->num_ents && store->gco_data[w.surface_id].header
                          ? store->gco_data[w.surface_id].header->layer_number
                          : w.layer_face;

    split_journal j;
    begin_split_journal(&j, store);
    w.journal = &j;
    // The face is journaled before the sides are sorted, because sorting may already move its uv
    // curves.
    bool saved = journal_split_entry(&j, face_id) == 0;
    for (int k = 0; k < n && saved; k++) {
        int hu = 1, hv = 1;
        if ((cu && classify_seam_edge_side(f->edgecurve[k], sb, 1, &hu) != 0) ||
            (cv && classify_seam_edge_side(f->edgecurve[k], sb, 2, &hv) != 0))
            saved = false;
        // An open direction keeps half 1. Upper half in u with lower half in v gives 2 + 2 - 2 =
        // 2, and the reverse gives 1 + 4 - 2 = 3.
        w.split_side[size_t(k)] = hu + 2 * hv - 2;
    }
    bool split = false, failed = !saved;
    for (int d = 0, first = 0; d < f->ndom && !failed; first += f->nedges[d], d++) {
        const int m = f->nedges[d];
        for (int q = 0; q < m; q++) {
            // The use before the first one is the last of the same loop; in a loop of one use, p
            // equals k and the use is linked to itself.
            const int k = first + q, p = first + (q + m - 1) % m;
            double S[2], E[2];
            uv_first(f->edgecurve[k], S);
            uv_last(f->edgecurve[p], E);
            const double d2 = (S[0] - E[0]) * (S[0] - E[0]) + (S[1] - E[1]) * (S[1] - E[1]);
            const bool same = w.split_side[size_t(k)] == w.split_side[size_t(p)];
            int ul = 0, vl = 0;
            const int on_line = find_split_lines_at_point(sb, cu, cv, S, &ul, &vl);
            // Ends less than 1e-4 apart in uv join directly only within one piece. At a right turn
            // on a split line the face reaches around the corner to the line itself, so the line
            // must bound the piece there and both ends get line links instead.
            if (d2 < 1e-8 && same && (!on_line || !is_right_turn_at_joint(f->edgecurve[p], f->edgecurve[k]))) {
                w.curvends[size_t(2 * k)] = -p;
                w.curvends[size_t(2 * p + 1)] = -k;
                continue;
            }
            int lk = 0, lp = 0;
            double tk = 0.0, tp = 0.0;
            if (link_seam_edge_end(sb, cu, cv, S, w.split_side[size_t(k)], 0, &lk, &tk) != 0) {
                // Off the split lines a looser gap of up to 0.01 in uv is still joined, as there
                // is no line along which it could be filled.
                if (d2 < 1e-4 && same && !on_line) {
                    w.curvends[size_t(2 * k)] = -p;
                    w.curvends[size_t(2 * p + 1)] = -k;
                    continue;
                }
                progress_error("Error in sort of split seam face edges\n");
                if (split_trace == 1)
                    progress_error("uv0 %f, %f   uv1 %f,%f\n", S[0], S[1], E[0], E[1]);
                // The rest of this loop is still examined, so its other bad joints are reported
                // too; no further loop is begun.
                failed = true;
                continue;
            }
            split = true;
            if (link_seam_edge_end(sb, cu, cv, E, w.split_side[size_t(p)], 1, &lp, &tp) != 0) {
                progress_error("Error in sort of split seam face edges\n");
                failed = true;
                continue;
            }
            // Both sides of a crossing must lie at one position, or a tiny gap would remain along
            // the line. Parameters 5.00002 and 5.00004 both become 5.00003.
            if (std::fabs(tk - tp) < 1e-4)
                tk = tp = 0.5 * (tk + tp);
            w.curvends[size_t(2 * k)] = lk;
            w.curveuv[size_t(2 * k)] = tk;
            w.curvends[size_t(2 * p + 1)] = lp;
            w.curveuv[size_t(2 * p + 1)] = tp;
        }
    }
    if (split_trace == 1)
        trace_links(w, f, failed, cu, cv);
    if (failed) {
        rollback_split_journal(&j);
        return -1;
    }
    // A first loop without edges has no joint that could set split, yet the face still has to be
    // divided, so it goes on to the building step.
    if (!split && !(f->ndom > 0 && f->nedges[0] == 0)) {
        end_split_journal(&j);
        return 0;
    }
    // Everything the building changes in place: the edges whose face
    // lists move and the vertices that get new edges.
    for (int k = 0; k < n && saved; k++) {
        const int e = f->edgeptr[k];
        // Uses that name no valid edge have nothing to journal and are passed over.
        if (e <= 0 || e >= store->num_ents || !store->gco_data[e].header ||
            store->gco_data[e].header->entity_type != EDGE || !store->gco_data[e].entity)
            continue;
        const edge *ed = static_cast<const edge *>(store->gco_data[e].entity);
        saved = journal_split_entry(&j, e) == 0 && journal_split_entry(&j, ed->vertid[0]) == 0 &&
                journal_split_entry(&j, ed->vertid[1]) == 0;
    }
    if (!saved || build_seam_split_faces(&w, extra_count, extra_ids, room) != 0) {
        *extra_count = 0;
        rollback_split_journal(&j);
        return -1;
    }
    end_split_journal(&j);
    return 0;
}
