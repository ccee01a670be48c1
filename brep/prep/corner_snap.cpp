// Face corners onto knot lines and closed surfaces trimmed to their face;
// see corner_snap.h.
#include "brep/prep/corner_snap.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/pole_vertices.h"
#include "brep/facets/surface_ranges.h"
#include "brep/prep/edge_refix.h"
#include "brep/split/surface_knot_lines.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Near in parameter space.
const double kSnapNearParam = 0.01;

// One curve in any slot is enough for true, so a face with a partly filled edgecurve array counts
// as having its curves.
bool snap_has_uv_curves(const face *f)
{
    if (!f->edgecurve)
        return false;
    int total = 0;
    // edgecurve is one flat array over all loops, so its length is the sum of the loops' edge
    // counts.
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++)
        if (f->edgecurve[k])
            return true;
    return false;
}

// Frees the curves in the slots but leaves the edgecurve array itself on the face.
void snap_free_uv_curves(face *f)
{
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total && f->edgecurve; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
}

// A u,v curve's corner data: its start (end) point and the midpoint of its
// first (last) control-polygon leg.
void snap_uv_corner(const pcurve *uvc, bool at_end, double corner[2], double leg_mid[2])
{
    double ends[6];
    // ends holds the start point in elements 0 to 2 and the end point in 3 to 5. If the end points
    // cannot be had, the first or last control point plus the origin fills the u and v of the
    // wanted end.
    if (get_pcurve_end_points(uvc, ends) != 0) {
        const int i = at_end ? uvc->npoints - 1 : 0;
        ends[3 * (at_end ? 1 : 0)] = uvc->points[4 * i] + uvc->origin[0];
        ends[3 * (at_end ? 1 : 0) + 1] = uvc->points[4 * i + 1] + uvc->origin[1];
    }
    corner[0] = ends[at_end ? 3 : 0];
    corner[1] = ends[at_end ? 4 : 1];
    // The leg runs from control point a to b. With four points the last leg is 2 to 3 and the
    // first is 0 to 1. A curve with fewer than two points has no leg, so its midpoint falls on the
    // corner.
    const int a = at_end ? uvc->npoints - 2 : 0, b = a + 1;
    if (uvc->npoints < 2 || a < 0) {
        leg_mid[0] = corner[0];
        leg_mid[1] = corner[1];
        return;
    }
    // Control points are stored relative to the origin, which is therefore added once, after
    // averaging.
    for (int k = 0; k < 2; k++)
        leg_mid[k] = 0.5 * (uvc->points[4 * a + k] + uvc->points[4 * b + k]) + uvc->origin[k];
}

// Tells whether h lies between a and x, given in either order; strict leaves out the two ends
// themselves.
bool snap_between(double h, double a, double x, bool strict)
{
    const double lo = std::min(a, x), hi = std::max(a, x);
    return strict ? (h > lo && h < hi) : (h >= lo && h <= hi);
}

// The start (at_end 0) or end point of a curve entry, and whether its two
// ends lie within tol.
int snap_curve_end(gco_data *entries, int c, int at_end, double tol, double end[3], bool *closed)
{
    // Both ends are evaluated whichever one is wanted, because the closed test needs the distance
    // between them.
    const double t[2] = {0.0, 1.0};
    double p[6];
    if (eval_gco_curve(entries, c, 2, t, 1, p) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        end[k] = p[3 * at_end + k];
    *closed = dist(p, p + 3) <= tol;
    return 0;
}

// Moves the curve's corner end onto S: a pcurve re-trimmed at the foot of S
// first. 0, or -1 when the re-trim failed or the end could not be set
// while the gap exceeds 1e-8.
int snap_move_curve_end(gco_data *entries, int c, int at_end, const double S[3], bool closed, double gap)
{
    if (entries[c].header->entity_type == PCURVE) {
        pcurve *pc = static_cast<pcurve *>(entries[c].entity);
        double foot[3], N = 0, dist = 0, M = 0, L = 0;
        if (project_point_to_gco_curve(entries, c, S, foot, &N, &dist) == 0) {
            get_pcurve_extents(pc, &M, &L);
            const double period = L - M;
            // On a closed curve both ends of the range are the same point, so the projection may
            // land at the far side of the seam. For a start corner on the range 0 to 1, a foot at
            // 0.98 is nearer the wrong end and is shifted to -0.02. That lies outside the range,
            // so no trim follows; unshifted, it would cut the curve down to 0.98 to 1.
            const double wrong = at_end ? M : L, right = at_end ? L : M;
            bool shift = false;
            if (closed) {
                // Here the end points lie more than tol apart, so closure is checked only when the
                // foot falls within 2 percent of the range from the opposite end.
                shift = std::fabs(N - wrong) < std::fabs(N - right);
            } else if (std::fabs(N - wrong) < 0.02 * period) {
                int is_closed = 0;
                double range[2];
                shift = check_gco_curve_closed(entries, c, &is_closed, range) == 0 && is_closed;
            }
            if (shift)
                N += at_end ? period : -period;
            // A foot at the corner end itself leaves the range as it is.
            const double eps = 1e-12 * std::max(1.0, std::fabs(period));
            if (N > M + eps && N < L - eps) {
                pc->trim = 1;
                pc->trim_start = at_end ? M : N;
                pc->trim_end = at_end ? N : L;
                // trim_pcurve takes the address of the pointer, so the entry is given whatever
                // pointer it leaves before the return code is looked at.
                const int rc = trim_pcurve(&pc);
                entries[c].entity = pc;
                if (rc != 0) {
                    pc->trim = 0;
                    return -1;
                }
            }
        }
    }
    // Runs whether or not a trim took place, to put the end on S itself. A refusal counts as
    // failure only when the gap was above 1e-8.
    if (set_curve_end_point(entries, c, S, at_end) != 0 && gap > 1e-8)
        return -1;
    return 0;
}

// The corner between loop entries p (predecessor) and k of face f.
int snap_corner(gco_data *entries, int num_ents, const face *f, int p, int k, const surface_knot_lines &kl, double tol)
{
    // A corner whose curves or records cannot be used is passed over with 0, so it does not count
    // as a failure.
    const pcurve *prev_uv = f->edgecurve[p], *next_uv = f->edgecurve[k];
    const int e = f->edgeptr[k];
    if (!prev_uv || !next_uv || e <= 0 || e >= num_ents || !entries[e].header ||
        entries[e].header->entity_type != EDGE || !entries[e].entity)
        return 0;
    const int c = static_cast<const edge *>(entries[e].entity)->curvid;
    if (c < 0 || c >= num_ents || !entries[c].header || !entries[c].entity)
        return 0;
    double prev_corner[2], prev_mid[2], next_corner[2], next_mid[2];
    snap_uv_corner(prev_uv, true, prev_corner, prev_mid);
    snap_uv_corner(next_uv, false, next_corner, next_mid);
    const double up = prev_corner[0], vp = prev_corner[1], un = next_corner[0], vn = next_corner[1];
    // A negative direction means the loop runs the edge backwards, so the corner at its start is
    // the end of the curve.
    const int at_end = f->direction[k] < 0 ? 1 : 0;
    double end[3];
    bool closed = false;
    if (snap_curve_end(entries, c, at_end, tol, end, &closed) != 0)
        return 0;
    // Candidate lines in u (dir 0) and v (dir 1): the last one whose
    // surface point lies within tol of the curve's corner end is kept.
    double kept[2] = {up, vp};
    bool found = false;
    for (int dir = 0; dir < 2; dir++) {
        const double *lines = dir == 0 ? kl.u_lines : kl.v_lines;
        // A positive count stands for one more line than its value: nu of 3 gives four u lines,
        // while 0 gives none.
        const int count = dir == 0 ? (kl.nu > 0 ? kl.nu + 1 : 0) : (kl.nv > 0 ? kl.nv + 1 : 0);
        const double cp = dir == 0 ? up : vp, cn = dir == 0 ? un : vn;
        for (int i = 0; i < count; i++) {
            const double H = lines[i];
            // The line must first be near one of the two corners. With H 0.5 and corners at 0.495
            // and 0.6, the first is 0.005 away and H goes on to the next test.
            if (!(std::fabs(H - cp) < kSnapNearParam || std::fabs(H - cn) < kSnapNearParam))
                continue;
            const double a = prev_mid[dir];
            // The line must also lie between the predecessor's leg midpoint and the next leg's
            // midpoint or either corner. With midpoints 0.47 and 0.53, H 0.5 passes. The corner
            // spans include their ends, so a line exactly through a corner is accepted.
            if (!snap_between(H, a, next_mid[dir], true) && !snap_between(H, a, cn, false) &&
                !snap_between(H, a, cp, false))
                continue;
            // The other parameter is held at the predecessor's corner while a line is tried.
            const double uv[2] = {dir == 0 ? H : up, dir == 0 ? vp : H};
            double P[3];
            if (eval_gco_surface(entries, f->surfid, 1, uv, P) == 0 && dist(P, end) < tol) {
                kept[dir] = H;
                found = true;
            }
        }
    }
    if (!found)
        return 0;
    // The u and v lines were tried separately, so the point for the kept pair is evaluated afresh.
    // A direction without a line keeps the predecessor's corner value.
    double S[3];
    if (eval_gco_surface(entries, f->surfid, 1, kept, S) != 0)
        return 0;
    int result = 0;
    const double gap = dist(S, end);
    // An end already on S to within a tiny fraction of tol is left alone.
    if (gap > tol * 1e-10 && snap_move_curve_end(entries, c, at_end, S, closed, gap) != 0)
        result = -1;
    // The predecessor's edge meets the corner at its own end.
    const int pe = f->edgeptr[p];
    // In a loop of one edge the predecessor is the edge itself, and the second move is skipped.
    if (pe > 0 && pe < num_ents && pe != e && entries[pe].header && entries[pe].header->entity_type == EDGE &&
        entries[pe].entity) {
        const int pc = static_cast<const edge *>(entries[pe].entity)->curvid;
        const int p_end = f->direction[p] < 0 ? 0 : 1;
        double pend[3];
        bool pclosed = false;
        if (pc >= 0 && pc < num_ents && entries[pc].header && entries[pc].entity &&
            snap_curve_end(entries, pc, p_end, tol, pend, &pclosed) == 0) {
            const double pgap = dist(S, pend);
            // The predecessor's end played no part in choosing the lines, so its distance to S is
            // held to tol here before it is moved.
            if (pgap > tol * 1e-10 && pgap <= tol && snap_move_curve_end(entries, pc, p_end, S, pclosed, pgap) != 0)
                result = -1;
        }
    }
    return result;
}

}  // namespace

// Snaps each loop corner in turn. Returns -1 when the face, surface, u,v curves or knot lines
// cannot be had, or when any corner move failed.
int snap_face_corners_to_knot_lines(gco_data *entries, int face_id, double tol)
{
    const int num_ents = face_entry_bound(entries, face_id);
    if (num_ents < 0)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    const int s = f->surfid;
    if (s < 0 || s >= num_ents || !entries[s].header || !entries[s].entity)
        return -1;
    if (!snap_has_uv_curves(f))
        make_face_curvelist_fit(entries, num_ents, face_id);
    // The face is read again after the curve build, and the edgecurve array, not the build's
    // return code, decides whether to go on.
    f = static_cast<face *>(entries[face_id].entity);
    if (!f->edgecurve)
        return -1;
    surface_knot_lines kl{};
    if (build_surface_knot_lines(entries, s, &kl) != 0)
        return -1;
    // A failed corner is recorded and the loop carries on, so the other corners are still tried
    // and the knot lines are freed below.
    int result = 0;
    if (kl.nu > 0 || kl.nv > 0) {
        int first = 0;
        for (int d = 0; d < f->ndom; d++) {
            const int n = f->nedges[d];
            for (int i = 0; i < n; i++) {
                // The predecessor wraps within its own loop. With loops of 4 and 3 edges, the
                // second starts at entry 4 and its predecessor there is entry 6.
                const int p = first + (i == 0 ? n - 1 : i - 1);
                if (snap_corner(entries, num_ents, f, p, first + i, kl, tol) != 0)
                    result = -1;
            }
            first += n;
        }
    }
    free_surface_knot_lines(&kl);
    return result;
}

// Trims the surface only when it is a PSURFACE closed in u or v. Each path returns 0, so a failed
// curve build or trim shows only in the messages.
int trim_closed_face_surface(gco_data *entries, int face_id)
{
    const int num_ents = face_entry_bound(entries, face_id);
    if (num_ents < 0)
        return 0;
    face *f = static_cast<face *>(entries[face_id].entity);
    const int s = f->surfid;
    if (s < 0 || s >= num_ents || !entries[s].header || !entries[s].entity ||
        entries[s].header->entity_type != PSURFACE)
        return 0;
    int uclosed = 0, vclosed = 0;
    double box[4];
    check_psurface_closed(static_cast<psurface *>(entries[s].entity), &uclosed, &vclosed, box);
    if (!uclosed && !vclosed)
        return 0;
    // Remembers whether the face came without u,v curves, so that only curves made here are freed
    // and those it already carried survive.
    const bool built = !snap_has_uv_curves(f);
    if (built && make_face_curvelist_fit(entries, num_ents, face_id) != 0) {
        progress_error("Error in processing closed face surface %d edges\n", s);
        snap_free_uv_curves(static_cast<face *>(entries[face_id].entity));
        return 0;
    }
    // The flag is shared state outside this function; clearing it keeps a value from an earlier
    // trim from being reported for this surface.
    surface_trimmed_flag = 0;
    if (trim_surface_to_face_box_default(entries, face_id) != 0) {
        progress_info("ERROR Trimming Surface %s %d ", source_id_label, entries[s].he_id);
        progress_continue("to avoid continuity problems\n");
    } else if (surface_trimmed_flag) {
        progress_info("Surface %s %d has been ", source_id_label, entries[s].he_id);
        progress_continue("trimmed to avoid continuity problems\n");
    }
    if (built)
        snap_free_uv_curves(static_cast<face *>(entries[face_id].entity));
    return 0;
}
