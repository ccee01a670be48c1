// The orientation measure of a face from its loops' u,v curves.
#include "brep/check/face_orientation.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/pcurve_areas.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

namespace {

// Gives null unless the id is in range and names a face with both header and entity, so callers
// need only test the pointer.
face *live_face(gco_data *entries, int num_ents, int id)
{
    if (!entries || id < 0 || id >= num_ents || !entries[id].header || !entries[id].entity ||
        entries[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[id].entity);
}

// The join term from (pu, pv) to (tu, tv) in the mode's sum.
double join_term(int mode, double pu, double pv, double tu, double tv)
{
    // Twice the signed area between the segment and an axis: the u axis in mode 1, the v axis in
    // mode 2. Round the unit square counterclockwise from (0,0), mode 1 sums to -2 and mode 2 to
    // +2.
    return mode == 2 ? (pu + tu) * (tv - pv) : (tu - pu) * (pv + tv);
}

// cu and cv are 1 for a closed direction. The corrections below read du and dv as the collapsed
// sides: 1 the low one, 2 the high one, 3 both. box holds umin, vmin, umax, vmax.
struct surface_facts {
    int cu = 0, cv = 0, du = 0, dv = 0;
    double box[4] = {0, 0, 0, 0};
    // True when the surface has no border: closed in both directions, or closed in one with both
    // sides of the other collapsed, as on a sphere.
    bool closed_all_round() const { return cu + cv == 2 || (cu == 1 && dv == 3) || (cv == 1 && du == 3); }
};

// The measure from curves in place (steps of the wrap, sum and corrections).
double loop_measure(face *f, const surface_facts &s)
{
    // Twice the box's area, to match the doubled areas of the loops: a box of 6 by 3 gives 36.
    const double B = 2.0 * (s.box[2] - s.box[0]) * (s.box[3] - s.box[1]);
    std::vector<int> wrap(f->ndom, 0);
    int w = 0, n = 0;
    if (s.cu + s.cv == 1) {
        // Needs at least one loop; check_face_orientation deals with faces of none before it
        // measures.
        wrap[0] = check_face_domain_degenerate(f, 0, s.cu, s.cv, s.du, s.dv, s.box);
        w = wrap[0];
        if (s.du == 3 || s.dv == 3) {
            n = wrap[0] > 0 ? 1 : 0;
            for (int d = 1; d < f->ndom; d++) {
                wrap[d] = check_face_domain_degenerate(f, d, s.cu, s.cv, s.du, s.dv, s.box);
                n += wrap[d] > 0 ? 1 : 0;
                // The last loop's answer is the one left in w, and so picks the mode.
                w = wrap[d];
            }
        } else {
            for (int d = 1; d < f->ndom; d++)
                wrap[d] = check_face_domain_degenerate(f, d, s.cu, s.cv, s.du, s.dv, s.box);
            // Loops running round v at a constant u add nothing in mode 1, so their area only
            // shows in mode 2.
            if (s.cv == 1)
                w = 2;
        }
    } else if (s.cu + s.cv == 2) {
        for (int d = 0; d < f->ndom; d++) {
            wrap[d] = check_face_domain_degenerate(f, d, s.cu, s.cv, s.du, s.dv, s.box);
            n += wrap[d] > 0 ? 1 : 0;
            w = wrap[d];
        }
    } else {
        w = s.du >= 1 ? 2 : s.dv > 0 ? 1 : 0;
    }
    const int mode = w == 2 ? 2 : 1;
    // Mode 2 sums have the opposite sign to mode 1; with this factor a counterclockwise loop
    // counts as negative in both.
    const double sign = w == 2 ? -1.0 : 1.0;

    double S = 0.0;
    bool mixed = false;
    int open_wraps = 0;
    for (int d = 0; d < f->ndom; d++) {
        // A loop that runs round the closed direction must stay open, as a closing term would
        // cancel it. With u from 0 to 6, loops at v = 1 forward and v = 3 backward give 12 - 36 =
        // -24, twice the band's area; closed, each would give 0.
        int close = 1;
        if ((s.cu || s.cv) && wrap[d] >= 1) {
            close = 0;
            open_wraps++;
        }
        double a = 0.0;
        if (calc_face_domain_area(f, d, close, mode, &a) == 0) {
            S += sign * a;
            if (sign * a < 0.0)
                mixed = true;
        }
    }
    if (S > 0.0) {
        if (s.closed_all_round()) {
            // A positive sum here measures what the loops cut away, and taking off B leaves the
            // rest: with B = 36, a sum of 2 becomes -34. Where two sides are collapsed, each
            // wrapping loop takes off half of B; with no wrapping loop, B goes only if no loop
            // counted negative.
            if (s.cu + s.cv == 2)
                S -= B;
            else if (n > 0)
                S -= B * n / 2.0;
            else if (!mixed)
                S -= B;
        } else if (open_wraps == 1 && s.du + s.dv > 0) {
            // The single wrapping loop bounds the face together with a collapsed side, whose line
            // is added here. With u 0 to 6, v 0 to 3 and the top collapsed, a forward loop at v =
            // 1 gives 12, and 12 - 36 = -24 is twice the area above it.
            int first = 0;
            for (int d = 0; d < f->ndom; first += f->nedges[d], d++) {
                if (wrap[d] <= 0)
                    continue;
                const int last = first + f->nedges[d] - 1;
                double a[6], b[6];
                // When an end curve is missing or cannot be read, the sum stays uncorrected.
                if (f->nedges[d] < 1 || !f->edgecurve[first] || !f->edgecurve[last] ||
                    get_pcurve_end_points(f->edgecurve[first], a) != 0 ||
                    get_pcurve_end_points(f->edgecurve[last], b) != 0)
                    break;
                const double su = a[0], sv = a[1], eu = b[3], ev = b[4];
                const double umin = s.box[0], vmin = s.box[1], umax = s.box[2], vmax = s.box[3];
                if (wrap[d] == 1 && s.dv > 0) {
                    if (eu > su && (s.dv == 2 || s.dv == 3))
                        S += 2.0 * sign * vmax * (umin - umax);
                    else if (eu < su && s.dv != 2)
                        S += 2.0 * sign * vmin * (umax - umin);
                } else if (wrap[d] == 2 && s.du >= 1) {
                    // The v direction compares the other way round: a loop running down in v has
                    // the higher u on its left, so it is joined to the umax side.
                    if (ev < sv && (s.du == 2 || s.du == 3))
                        S += 2.0 * sign * umax * (vmax - vmin);
                    else if (ev > sv && s.du != 2)
                        S += 2.0 * sign * umin * (vmin - vmax);
                }
                break;
            }
        }
    }
    return S;
}

void free_face_curves(face *f)
{
    const int n = face_entry_count(f);
    for (int k = 0; k < n && f->edgecurve; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
}

// One measure on the face's curves as they are, origins put back after.
double measure_on_curves(face *f, const surface_facts &s)
{
    const int n = face_entry_count(f);
    std::vector<double> origins;
    // Only on a closed surface does loop_measure call check_face_domain_degenerate, which gets the
    // face to change; the u and v origins are kept for that case alone.
    if (s.cu || s.cv) {
        origins.resize(2 * n);
        for (int k = 0; k < n; k++)
            if (f->edgecurve[k]) {
                origins[2 * k] = f->edgecurve[k]->origin[0];
                origins[2 * k + 1] = f->edgecurve[k]->origin[1];
            }
    }
    const double S = loop_measure(f, s);
    for (int k = 0; k < n && !origins.empty(); k++)
        if (f->edgecurve[k]) {
            f->edgecurve[k]->origin[0] = origins[2 * k];
            f->edgecurve[k]->origin[1] = origins[2 * k + 1];
        }
    return S;
}

}  // namespace

// Sums the first loop's curves in mode 1 without join terms, so gaps between curves are not
// accounted for. One curve that fails ends it with -1, and the measure is written only on success.
int check_outer_loop_orientation(gco_data *entries, int num_ents, int face_id, double *measure)
{
    const face *f = live_face(entries, num_ents, face_id);
    if (!f || !measure || f->ndom < 1 || f->nedges[0] < 1 || !f->edgecurve)
        return -1;
    double sum = 0.0;
    for (int k = 0; k < f->nedges[0]; k++) {
        double a = 0.0;
        if (calc_pcurve_2d_area(f->edgecurve[k], 1, &a) != 0)
            return -1;
        sum += a;
    }
    *measure = sum;
    return 0;
}

// Adds twice the signed area of each curve and of the straight joins between them. A slot without
// a usable curve is bridged by the next join; a loop with no curves at all gives 0 and still
// succeeds.
int calc_face_domain_area(const face *f, int d, int close, int mode, double *area)
{
    if (!f || !area || d < 0 || f->ndom < d + 1)
        return -1;
    int first = 0;
    for (int k = 0; k < d; k++)
        first += f->nedges[k];
    double a = 0.0, first_uv[2] = {0, 0}, last_uv[2] = {0, 0};
    bool seen = false;
    for (int p = first; p < first + f->nedges[d]; p++) {
        const pcurve *pc = f->edgecurve ? f->edgecurve[p] : nullptr;
        double ends[6];
        if (!pc || get_pcurve_end_points(pc, ends) != 0)
            continue;
        double part = 0.0;
        // A curve whose area fails adds nothing, but its ends still take part in the joins.
        if (calc_pcurve_2d_area(pc, mode, &part) == 0)
            a += part;
        if (seen)
            a += join_term(mode, last_uv[0], last_uv[1], ends[0], ends[1]);
        else {
            first_uv[0] = ends[0];
            first_uv[1] = ends[1];
        }
        last_uv[0] = ends[3];
        last_uv[1] = ends[4];
        seen = true;
    }
    if (close == 1 && seen)
        a += join_term(mode, last_uv[0], last_uv[1], first_uv[0], first_uv[1]);
    *area = a;
    return 0;
}

int check_face_orientation(gco_data *entries, int num_ents, int face_id, double *measure)
{
    face *f = live_face(entries, num_ents, face_id);
    if (!f || !measure)
        return -1;
    surface_facts s;
    if (f->surfid < 0 || f->surfid >= num_ents ||
        check_gco_surface_closed(entries, f->surfid, &s.cu, &s.cv, s.box) != 0)
        return -1;
    check_gco_surface_degenerate(entries, f->surfid, &s.du, &s.dv, s.box);
    const double B = 2.0 * (s.box[2] - s.box[0]) * (s.box[3] - s.box[1]);

    // A face without edges covers the whole surface, which has a measure only when the surface has
    // no border.
    if (f->ndom == 0 || (f->ndom == 1 && f->nedges[0] == 0)) {
        if (s.closed_all_round()) {
            *measure = -B;
            return 0;
        }
        *measure = 0.0;
        return -1;
    }
    const int n = face_entry_count(f);
    // The first slot decides whether the face is taken to have its own curves. Vertex loops and
    // degenerate entries may lack theirs, real edges may not.
    if (f->edgecurve && f->edgecurve[0]) {
        // The face's own curves: every real edge must have its curve, or the
        // sum would be that of an open loop.
        for (int k = 0; k < n; k++)
            if (f->edgeptr[k] > 0 && !f->edgecurve[k])
                return -1;
        *measure = measure_on_curves(f, s);
        return 0;
    }
    // The curves are built for the measure only: a failed build's mark on
    // the face's he_id is taken back with them.
    const int he_id = entries[face_id].he_id;
    if (make_face_curvelist_fit(entries, num_ents, face_id) != 0) {
        // A failed build can still have filled some slots.
        free_face_curves(f);
        entries[face_id].he_id = he_id;
        return -1;
    }
    double S = measure_on_curves(f, s);
    free_face_curves(f);
    // A sum this close to zero does not settle the orientation: 0.05 is measured again on curves
    // of the default build, -0.5 is taken as it is. If the second build fails, the first sum
    // stands.
    if (S > -0.001 && S < 0.1 && make_face_curvelist(entries, num_ents, face_id) == 0)
        S = measure_on_curves(f, s);
    free_face_curves(f);
    // Needed after success as well, since the fit build changes an earlier failure mark.
    entries[face_id].he_id = he_id;
    *measure = S;
    return 0;
}
