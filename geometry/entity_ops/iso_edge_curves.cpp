// Iso curves of edges and edge u,v curves at collapsed corners.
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

#include "brep/check/surface_degeneracy.h"
#include "brep/check/surface_iso_curve.h"
#include "brep/split/edge_fit_pending.h"
#include "brep/split/edge_uv_fit.h"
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
    const int code = (kind == 1) ? ucode : vcode;
    const double lo = (kind == 1) ? box[0] : box[1], hi = (kind == 1) ? box[2] : box[3];
    return (std::fabs(c - lo) < 1e-4 && (code & 1)) || (std::fabs(c - hi) < 1e-4 && (code & 2));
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

// The iso curve cut to [lo, hi] of its own parameter and turned to run
// the edge's way; 0 or -1 (the curve then released).
int cut_iso_curve(int type, void **curve, double lo, double hi, int sense)
{
    int status = -1;
    if (type == CONIC) {
        conic *c = static_cast<conic *>(*curve);
        c->start_angle = lo;
        c->end_angle = hi;
        if (sense < 0)
            reverse_conic(reinterpret_cast<conic **>(curve));
        status = 0;
    } else if (type == STRING) {
        string *s = static_cast<string *>(*curve);
        const double t[2] = {lo, hi};
        double P[6];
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
    if (status != 0)
        free_curve_of_type(type, curve);
    return status;
}

}  // namespace

int extract_psurface_iso_curve(const psurface *s, int dir, double value, int normalised,
                               pcurve **out)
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
    int kind = 0;
    double c = 0, t0 = 0, t1 = 0;
    check_uv_curve_iso(uvc, &kind, &c, &t0, &t1);
    if (kind == 0 || !s)
        return -1;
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
        const double span = tc->high_bound - tc->low_bound;
        lo = (lo - tc->low_bound) / span;
        hi = (hi - tc->low_bound) / span;
    }
    if (cut_iso_curve(t, &iso, lo, hi, (t0 > t1) ? -1 : 1) != 0)
        return -1;
    *curve = iso;
    *type = t;
    return 0;
}

int create_edge_uv_curve(gco_data *entries, int s, int k, int sense, double snap_tol,
                         double fit_tol, void *data, pcurve **out)
{
    if (!entries || k < 0 || s < 0 || !entries[k].header || !entries[k].entity ||
        entries[k].header->entity_type != PCURVE || !entries[s].header || !entries[s].entity)
        return -1;
    int du = 0, dv = 0;
    double box[4] = {0, 0, 0, 0};
    check_gco_surface_degenerate(entries, s, &du, &dv, box);
    if (du == 0 && dv == 0)
        return -1;
    int found = 0;
    double range[2] = {0.0, 1.0};
    if (find_edge_pole_params(entries, s, k, du, dv, snap_tol, &found, range) != 0 || !found) {
        found = 0;
        range[0] = 0.0;
        range[1] = 1.0;
    }
    double E[6], S[6];
    const double corners[4] = {box[0], box[1], box[2], box[3]};
    if (eval_gco_curve(entries, k, 2, range, found ? 0 : 1, E) != 0 ||
        eval_gco_surface(entries, s, 2, corners, S) != 0)
        return -1;
    int match[2][2] = {{0, 0}, {0, 0}}, any = 0;
    double gap[2][2];
    for (int r = 0; r < 2; r++)
        for (int p = 0; p < 2; p++) {
            util_point_distance(S + 3 * r, E + 3 * p, &gap[r][p]);
            match[r][p] = gap[r][p] < snap_tol;
            any |= match[r][p];
        }
    if (!any)
        return -1;

    // The edge's own record stays aside while a copy stands in for it.
    pcurve *own = static_cast<pcurve *>(entries[k].entity);
    pcurve *copy = copy_pcurve(&own);
    if (!copy)
        return -1;
    entries[k].entity = copy;
    int status = 0;
    if (found) {
        copy->trim = 1;
        copy->trim_start = range[0];
        copy->trim_end = range[1];
        status = trim_pcurve(reinterpret_cast<pcurve **>(&entries[k].entity));
        copy = static_cast<pcurve *>(entries[k].entity);
    }
    double L = 0.0;
    if (status == 0)
        status = calc_pcurve_length(copy, &L);
    if (status == 0) {
        const int n = copy->npoints;
        const double *P = copy->points;
        double legs[2];
        util_point_distance(P, P + GCO_POLE_SIZE, &legs[0]);
        util_point_distance(P + GCO_POLE_SIZE * (n - 2), P + GCO_POLE_SIZE * (n - 1), &legs[1]);
        for (int r = 0; r < 2; r++)
            for (int p = 0; p < 2; p++)
                if (match[r][p] && gap[r][p] < 0.1 * L && gap[r][p] < 0.2 * legs[p])
                    set_pcurve_end_pole(copy, S + 3 * r, p);
        status = fit_edge_curve_uv_tol(entries, s, k, sense, fit_tol, data, out);
    }
    pcurve *stand_in = static_cast<pcurve *>(entries[k].entity);
    entries[k].entity = own;
    free_pcurve(&stand_in);
    return status;
}
