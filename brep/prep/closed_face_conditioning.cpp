// Closed-face conditioning and the widening of open surface ranges.
#include "brep/prep/closed_face_conditioning.h"

#include "brep/check/double_edges.h"
#include "brep/check/face_curvelist.h"
#include "brep/facets/surface_ranges.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_closure.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>

namespace {

// Yields null for an id out of range, an empty entry or an entity of another type, so both callers
// can turn a bad id into -1 before touching the record.
face *face_of(gco_data *entries, int num_ents, int face_id)
{
    if (face_id < 0 || face_id >= num_ents || entries[face_id].header == nullptr ||
        entries[face_id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[face_id].entity);
}

bool surface_in_store(gco_data *entries, int num_ents, int s)
{
    return s >= 0 && s < num_ents && entries[s].header != nullptr && entries[s].entity != nullptr;
}

// Start (end) of a u,v curve in direction c (0 u, 1 v).
double curve_start(const pcurve *pc, int c)
{
    return pc->origin[c] + pc->points[c];
}
double curve_end(const pcurve *pc, int c)
{
    // Points lie four doubles apart and are relative to origin, so the last one starts at 4 *
    // (npoints - 1). The curve must have at least one point.
    return pc->origin[c] + pc->points[4 * (pc->npoints - 1) + c];
}
void shift_curve(pcurve *pc, int c, double by)
{
    // Moving the origin moves the whole curve, since every point is stored relative to it; the
    // points themselves stay untouched.
    pc->origin[c] += by;
}

// first is the offset of the loop's first entry in the face's flat edge arrays, not a loop number.
// Entries without a positive edge id or without a curve are passed over.
void shift_domain(face *f, int first, int count, int c, double by)
{
    for (int k = first; k < first + count; k++)
        if (f->edgeptr[k] > 0 && f->edgecurve[k] != nullptr)
            shift_curve(f->edgecurve[k], c, by);
}

// Places the first domain found inside the window, domain by domain, in
// direction c; a domain wholly below moves up a period, above down.
void place_in_window(face *f, int c, const double box[4])
{
    const double lo = box[c], hi = box[c + 2], P = hi - lo, m = 0.001 * P;
    int first = 0;
    // The step adds the current loop's entry count before d advances, so first stays right after a
    // continue too; a negative count adds nothing.
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++) {
        int cls = 0;  // 1 above, -1 below
        bool inside = false;
        for (int k = first; k < first + f->nedges[d]; k++) {
            const pcurve *pc = f->edgecurve[k];
            if (f->edgeptr[k] <= 0 || pc == nullptr)
                continue;
            double s = curve_start(pc, c), e = curve_end(pc, c), mid = 0.5 * (s + e);
            // A point must be inside by 0.1% of the period, so a curve running along the window's
            // border does not count as inside.
            auto in = [&](double x) { return x > lo + m && x < hi - m; };
            if (in(s) || in(e) || in(mid)) {
                inside = true;
                break;
            }
            // The start decides before the end, and the end before the middle. With a window of 0
            // to 10, a curve from 10 to 12 starts on the border and is classed as above by its
            // end; one lying wholly at 10 gives no class and leaves the earlier one standing.
            if (s > hi + m)
                cls = 1;
            else if (s < lo - m)
                cls = -1;
            else if (e > hi + m)
                cls = 1;
            else if (e < lo - m)
                cls = -1;
            else if (mid > hi + m)
                cls = 1;
            else if (mid < lo - m)
                cls = -1;
        }
        if (inside)
            return;
        if (cls != 0)
            shift_domain(f, first, f->nedges[d], c, cls < 0 ? P : -P);
    }
}

// Loops winding around a surface closed both ways are moved so that the
// increasing and the decreasing one do not cross.
void separate_winding_loops(face *f, const double box[4])
{
    // The curves must already be continuous within each loop: only then does a full period between
    // the last curve's end and the first curve's start mean that the loop winds around the
    // surface.
    const double Pu = box[2] - box[0], Pv = box[3] - box[1];
    int inc = -1, dec = -1, inc_first = 0, dec_first = 0, last_kind = 0;
    double inc_key = 0, dec_key = 0;
    int first = 0;
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++) {
        int n = f->nedges[d];
        if (n < 1)
            continue;
        const pcurve *a = f->edgecurve[first + n - 1], *c = f->edgecurve[first];
        if (a == nullptr || c == nullptr)
            continue;
        double Au = curve_end(a, 0), Av = curve_end(a, 1), Cu = curve_start(c, 0), Cv = curve_start(c, 1);
        // Winding in u: of the loops with increasing u the one lowest in v is kept, of those with
        // decreasing u the highest. For winding in v the choice is mirrored: the largest u when v
        // increases, the smallest when it decreases.
        if (std::fabs(std::fabs(Au - Cu) - Pu) < 1e-5) {
            if (Au > Cu) {
                if (inc < 0 || Av < inc_key)
                    inc = d, inc_first = first, inc_key = Av;
            } else if (dec < 0 || Av > dec_key) {
                dec = d, dec_first = first, dec_key = Av;
            }
            last_kind = 1;
        } else if (std::fabs(std::fabs(Av - Cv) - Pv) < 1e-5) {
            if (Av > Cv) {
                if (inc < 0 || Au > inc_key)
                    inc = d, inc_first = first, inc_key = Au;
            } else if (dec < 0 || Au < dec_key) {
                dec = d, dec_first = first, dec_key = Au;
            }
            last_kind = 2;
        }
    }
    // A single winding loop, or several running the same way, has no partner to be separated from.
    if (inc < 0 || dec < 0)
        return;
    // The face lies between the pair, above the loop with increasing u or to the left of the one
    // with increasing v. With a v period of 10, an increasing loop at v 8 and a decreasing one at
    // v 2, the latter moves to 12 and the face spans 8 to 12.
    if (last_kind == 2 && dec_key > inc_key)
        shift_domain(f, inc_first, f->nedges[inc], 0, Pu);
    else if (last_kind == 1 && dec_key < inc_key)
        shift_domain(f, dec_first, f->nedges[dec], 1, Pv);
}

// Trims direction c of a surface closed there to the face's range, or,
// when the face covers the period, takes out its seam edges.
int trim_or_unseam(gco_data *entries, int num_ents, int face_id, int c, const double sbox[4], const double fbox[4])
{
    face *f = static_cast<face *>(entries[face_id].entity);
    const double lo = sbox[c], hi = sbox[c + 2], P = hi - lo;
    const double flo = fbox[c], fhi = fbox[c + 2];
    // With a period of 100, a face 98 wide is trimmed, while one 99 wide counts as covering the
    // period and goes on to the seam search.
    if (0.99 * P > fhi - flo) {
        const double near = 0.05 * P, m = 0.001 * P, first_m = c == 0 ? m : 0.01 * P;
        // An end is cut only when the face stays more than 5% of the period away from it or passes
        // beyond it. For a period 0 to 100 in u, a face from 20 to 60 gives 19.9 to 60.1; in v the
        // margin is ten times wider, giving 19 to 61.
        double start = (flo - lo > near || flo < lo) ? flo - first_m : lo;
        double end = (hi - fhi > near || fhi > hi) ? fhi + first_m : hi;
        // Both ends may have been kept, which would leave the surface closed. A face from 3 to 97
        // first gives 0 to 100 and is then cut closely to 2.9 to 97.1.
        if (end - start > 0.999 * P) {
            start = std::max(flo - m, lo);
            end = std::min(fhi + m, hi);
        }
        int rc = c == 0 ? trim_gco_surface_u(entries, f->surfid, start, end)
                        : trim_gco_surface_v(entries, f->surfid, start, end);
        return rc != 0 ? -1 : 0;
    }
    // Each pass takes out one seam edge, at most three per direction, and fetches the face record
    // afresh because the removal alters its loops.
    for (int pass = 0; pass < 3; pass++) {
        f = static_cast<face *>(entries[face_id].entity);
        int seam = 0, first = 0;
        // A seam is an edge id found twice within one loop; an edge shared by two different loops
        // does not match.
        for (int d = 0; d < f->ndom && seam == 0; first += std::max(0, f->nedges[d]), d++)
            for (int a = first; a < first + f->nedges[d] && seam == 0; a++)
                for (int b = a + 1; b < first + f->nedges[d]; b++)
                    if (f->edgeptr[a] > 0 && f->edgeptr[a] == f->edgeptr[b]) {
                        seam = f->edgeptr[a];
                        break;
                    }
        if (seam == 0)
            break;
        if (remove_double_edge(entries, num_ents, seam) != 0) {
            progress_error("Error in removal of seam edge\n");
            return -1;
        }
    }
    return 0;
}

bool any_curve_missing(const face *f)
{
    int n = face_entry_count(f);
    for (int k = 0; k < n; k++)
        if (f->edgecurve[k] == nullptr)
            return true;
    return false;
}

// Order matters: curves are built if needed, aligned to the period, measured as a box, and only
// then is the surface trimmed or unseamed, in u before v. An empty face, an open surface or a
// failed closure test returns 0 with the curves kept.
int condition_closed(gco_data *entries, int num_ents, int face_id, bool psurfaces_too)
{
    face *f = face_of(entries, num_ents, face_id);
    if (f == nullptr || !surface_in_store(entries, num_ents, f->surfid))
        return -1;
    if (f->ndom < 1 || face_entry_count(f) < 1)
        return 0;
    if (!psurfaces_too && entries[f->surfid].header->entity_type == PSURFACE)
        return 0;
    int uc = 0, vc = 0;
    double sbox[4];
    if (check_gco_surface_closed(entries, f->surfid, &uc, &vc, sbox) != 0 || (!uc && !vc))
        return 0;
    bool build = psurfaces_too ? any_curve_missing(f) : f->edgecurve[0] == nullptr;
    if (build) {
        if (make_face_curvelist_fit(entries, num_ents, face_id) != 0 ||
            align_face_curves_to_period(static_cast<face *>(entries[face_id].entity), uc, vc, sbox) != 0) {
            progress_error("Error in processing closed face surface %d edges\n", f->surfid);
            return -1;
        }
    } else if (align_face_curves_to_period(f, uc, vc, sbox) != 0) {
        progress_error("Error in processing closed face surface %d cycles\n", f->surfid);
        return -1;
    }
    f = static_cast<face *>(entries[face_id].entity);
    // Both boxes are measured once, before any change, so the v step still judges by the extents
    // found before the u step.
    double fbox[4];
    if (get_face_uv_box(f, fbox) != 0)
        return -1;
    if (uc && trim_or_unseam(entries, num_ents, face_id, 0, sbox, fbox) != 0)
        return -1;
    if (vc && trim_or_unseam(entries, num_ents, face_id, 1, sbox, fbox) != 0)
        return -1;
    f = static_cast<face *>(entries[face_id].entity);
    // The entries are counted again, since taking out seam edges changes how many the face has.
    int n = face_entry_count(f);
    for (int k = 0; k < n; k++)
        free_pcurve(&f->edgecurve[k]);
    return 0;
}

}  // namespace

int condition_closed_face(gco_data *entries, int num_ents, int face_id)
{
    return condition_closed(entries, num_ents, face_id, false);
}

int condition_closed_psurface_face(gco_data *entries, int num_ents, int face_id)
{
    return condition_closed(entries, num_ents, face_id, true);
}

int align_face_curves_to_period(face *f, int uclosed, int vclosed, const double box[4])
{
    if ((!uclosed && !vclosed) || f == nullptr)
        return 0;
    const double P[2] = {box[2] - box[0], box[3] - box[1]};
    const int closed[2] = {uclosed, vclosed};
    int first = 0;
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++) {
        int n = f->nedges[d];
        if (n < 2 || f->edgecurve[first + n - 1] == nullptr)
            continue;
        // Starting from the end of the loop's last curve lets the first curve be aligned like the
        // others. Each shifted curve then sets the target for the next.
        double prev[2] = {curve_end(f->edgecurve[first + n - 1], 0), curve_end(f->edgecurve[first + n - 1], 1)};
        for (int k = first; k < first + n; k++) {
            pcurve *pc = f->edgecurve[k];
            if (pc == nullptr)
                continue;
            for (int c = 0; c < 2; c++) {
                if (!closed[c])
                    continue;
                double gap = prev[c] - curve_start(pc, c);
                // Only a gap of one period, within 1e-5, is closed; the shift is the gap itself,
                // so the start lands exactly on the previous end. With period 10, a previous end
                // at 10 and a start at 0, the curve moves up by 10.
                if (std::fabs(std::fabs(gap) - P[c]) < 1e-5)
                    shift_curve(pc, c, gap);
            }
            prev[0] = curve_end(pc, 0);
            prev[1] = curve_end(pc, 1);
        }
    }
    // This must follow the alignment, which can push a winding loop out of the window: curves 0 to
    // 5 and 5 to 10 become 10 to 15 and 15 to 20, and a shift down by one period restores them.
    if (uclosed)
        place_in_window(f, 0, box);
    if (vclosed)
        place_in_window(f, 1, box);
    if (uclosed && vclosed)
        separate_winding_loops(f, box);
    return 0;
}

int extend_open_surface_range(gco_data *entries, int num_ents, int face_id)
{
    face *f = face_of(entries, num_ents, face_id);
    if (f == nullptr || !surface_in_store(entries, num_ents, f->surfid))
        return -1;
    int ud = 0, vd = 0, uc = 0, vc = 0;
    double dbox[4], box[4], fbox[4];
    check_gco_surface_degenerate(entries, f->surfid, &ud, &vd, dbox);
    if (check_gco_surface_closed(entries, f->surfid, &uc, &vc, box) != 0 || get_face_uv_box(f, fbox) != 0)
        return -1;
    bool changed = false;
    const int codes[2] = {ud, vd}, closed[2] = {uc, vc};
    const double rel_tol[2] = {1e-8, 2e-7};
    for (int c = 0; c < 2; c++) {
        if (closed[c])
            continue;
        const double lo = box[c], hi = box[c + 2], flo = fbox[c], fhi = fbox[c + 2];
        // The tolerance scales with the surface's range, the widening with the face's width.
        const double tol = rel_tol[c] * (hi - lo), ext = 5e-5 * (fhi - flo);
        double start = lo;
        bool start_moved = false;
        // Codes 0 and 2 let the lower end move, codes 0 and 1 the upper; with another code neither
        // end moves.
        if ((codes[c] == 0 || codes[c] == 2) && flo < lo + tol)
            start = flo - ext, start_moved = true;
        int rc = 0;
        // Both ends go into one call. A face filling a range of 0 to 10 gives -0.0005 to 10.0005;
        // if only the upper end is reached, start is still the old lower limit.
        if ((codes[c] == 0 || codes[c] == 1) && fhi > hi - tol) {
            rc = c == 0 ? set_surface_u_range(entries, f->surfid, start, fhi + ext)
                        : set_surface_v_range(entries, f->surfid, start, fhi + ext);
            changed = true;
        } else if (start_moved) {
            rc = c == 0 ? set_surface_u_range(entries, f->surfid, start, hi)
                        : set_surface_v_range(entries, f->surfid, start, hi);
            changed = true;
        }
        if (rc != 0)
            return -1;
    }
    return changed ? 1 : 0;
}
