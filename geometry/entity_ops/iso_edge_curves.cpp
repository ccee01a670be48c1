// Iso curves of edges.
#include "geometry/entity_ops/iso_edge_curves.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 when the iso line (kind 1: u = c, kind 2: v = c) lies on a boundary
// that collapses to a point.
int on_collapsed_boundary(int kind, double c, int ucode, int vcode, const double box[4])
{
    // The codes are bit sets: bit 1 marks the low end of the range as collapsed and bit 2 the high
    // end. With kind 1, ucode 2 and a u range of 0 to 3, the line u = 3 is collapsed and u = 0 is
    // not, although both are boundaries.
    const int code = (kind == 1) ? ucode : vcode;
    const double lo = (kind == 1) ? box[0] : box[1], hi = (kind == 1) ? box[2] : box[3];
    return (std::fabs(c - lo) < 1e-4 && (code & 1)) || (std::fabs(c - hi) < 1e-4 && (code & 2));
}

// The iso curve cut to [lo, hi] of its own parameter and turned to run
// the edge's way; 0 or -1 (the curve then released).
int cut_iso_curve(int type, void **curve, double lo, double hi, int sense)
{
    int status = -1;
    if (type == CONIC) {
        conic *c = static_cast<conic *>(*curve);
        // The angles are set before the reversal, so that reverse_conic turns the arc already cut.
        // Both bounds are used directly as angles of the conic.
        c->start_angle = lo;
        c->end_angle = hi;
        if (sense < 0)
            reverse_conic(reinterpret_cast<conic **>(curve));
        status = 0;
    } else if (type == STRING) {
        string *s = static_cast<string *>(*curve);
        const double t[2] = {lo, hi};
        double P[6];
        // Both cut points are evaluated into P before either is stored, because eval_string still
        // needs the old points while the loop below overwrites them.
        if (s->nsections >= 1 && s->sections[0].npoints >= 2 && eval_string(s, 2, t, 0, P) == 0) {
            for (int i = 0; i < 6; i++)
                s->sections[0].points[i] = P[i];
            if (sense < 0)
                reverse_string(reinterpret_cast<string **>(curve));
            status = 0;
        }
    } else if (type == PCURVE) {
        pcurve **pc = reinterpret_cast<pcurve **>(curve);
        (*pc)->trim = 1;
        (*pc)->trim_start = lo;
        (*pc)->trim_end = hi;
        status = trim_pcurve(pc);
        if (status == 0 && sense < 0)
            reverse_pcurve(pc);
    }
    // A type outside the three also arrives here with status -1. After a failure the caller holds
    // no curve to free.
    if (status != 0)
        free_curve_of_type(type, curve);
    return status;
}

}  // namespace

int extract_psurface_iso_curve(const psurface *s, int dir, double value, int normalised, pcurve **out)
{
    if (!s)
        return -1;
    if (s->form == 'n')
        return extract_nurbs_psurface_iso_curve(s, dir, value, normalised, out);
    if (s->form == 's' || s->form == 'z')
        return extract_bsurface_iso_curve(s, dir, value, normalised, out);
    return -1;
}

int uv_iso_curve_to_pcurve(const pcurve *uvc, const psurface *s, pcurve **out)
{
    // kind stays 0 when no iso line is found. Otherwise c is the fixed parameter, and t0 and t1
    // are the running parameter at the start and end of the u,v curve, so t0 > t1 means that it
    // runs downwards.
    int kind = 0;
    double c = 0, t0 = 0, t1 = 0;
    check_uv_curve_iso(uvc, &kind, &c, &t0, &t1);
    if (kind == 0 || !s)
        return -1;
    // Trimming changes the surface it is given, so the work is done on a copy and s is left as it
    // was. From here on each return has to free the copy.
    psurface *src = const_cast<psurface *>(s);
    psurface *copy = copy_psurface(&src);
    if (!copy)
        return -1;
    int du = 0, dv = 0;
    double box[4];
    check_psurface_degenerate_default(copy, &du, &dv, box);
    if (on_collapsed_boundary(kind, c, du, dv, box)) {
        free_psurface(&copy);
        return 1;
    }
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    // A line u = c runs in v, so its range is cut by trimming v, and the other way round for v =
    // c. With kind 1, t0 = 0.8 and t1 = 0.2, v is trimmed to [0.2, 0.8] and the extracted curve is
    // reversed afterwards.
    const int cut = (kind == 1) ? trim_psurface_v(copy, lo, hi) : trim_psurface_u(copy, lo, hi);
    pcurve *pc = nullptr;
    if (cut != 0 || extract_nurbs_psurface_iso_curve(copy, kind, c, 0, &pc) != 0) {
        free_psurface(&copy);
        return -1;
    }
    free_psurface(&copy);
    if (t0 > t1)
        reverse_pcurve(&pc);
    *out = pc;
    return 0;
}

int create_iso_edge_curve(gco_data *entries, int s, const pcurve *uvc, void **curve, int *type)
{
    int kind = 0;
    double c = 0, t0 = 0, t1 = 0;
    check_uv_curve_iso(uvc, &kind, &c, &t0, &t1);
    if (kind == 0 || !entries || s < 0 || !entries[s].header || !entries[s].entity)
        return -1;
    int du = 0, dv = 0;
    double box[4] = {0, 0, 0, 0};
    check_gco_surface_degenerate_tol(entries, s, 0.001, &du, &dv, box);
    if (on_collapsed_boundary(kind, c, du, dv, box))
        return 1;
    int t = 0;
    void *iso = nullptr;
    if (create_surface_iso_curve(entries, s, kind, c, 0, &t, &iso) != 0)
        return -1;
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    if (entries[s].header->entity_type == TCYLINDER && kind == 1) {
        // The ruling runs along the directrix: its own parameter is the
        // fraction of the v range.
        const tcylinder *tc = static_cast<const tcylinder *>(entries[s].entity);
        // With bounds 2 and 6 the span is 4, so a cut from 3 to 5 becomes 0.25 to 0.75 of the
        // ruling. The order of lo and hi is unchanged as long as the span is positive.
        const double span = tc->high_bound - tc->low_bound;
        lo = (lo - tc->low_bound) / span;
        hi = (hi - tc->low_bound) / span;
    }
    // min and max have dropped the direction, so it is passed on as the sense. On failure
    // cut_iso_curve has already released iso, and the caller's curve and type are written only
    // after success.
    if (cut_iso_curve(t, &iso, lo, hi, (t0 > t1) ? -1 : 1) != 0)
        return -1;
    *curve = iso;
    *type = t;
    return 0;
}

void free_curve_of_type(int type, void **curve)
{
    if (type == CONIC)
        free_conic(reinterpret_cast<conic **>(curve));
    else if (type == STRING)
        free_string(reinterpret_cast<string **>(curve));
    else if (type == PCURVE)
        free_pcurve(reinterpret_cast<pcurve **>(curve));
}
