// The u,v curve of an edge that ends at a collapsed corner of its surface:
// the edge's ends are snapped onto the corners before the u,v fit.
#include "brep/split/edge_uv_curve.h"

#include "brep/split/uv_pole_lines.h"
#include "brep/split/edge_uv_fit.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/surface_closure.h"

// Snaps the ends of pcurve k onto collapsed corners of surface s and then fits its uv curve. The
// edge's range is first cut where it meets a pole, and its ends are compared in 3D with two box
// corners; without a match nothing is fitted. The snapping works on a copy put into entries[k],
// because fit_edge_curve_uv_tol finds the edge through its entry. Between that swap and the line
// that puts own back there must be no return, or the entry would keep the copy.
int create_edge_uv_curve(gco_data *entries, int s, int k, int sense, double snap_tol, double fit_tol, void *data,
                         pcurve **out)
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
    if (trim_curve_range_at_poles(entries, s, k, du, dv, snap_tol, &found, range) != 0 || !found) {
        // Without a cut the whole curve is used: 0 to 1 goes to the evaluation below as a
        // normalised range, a found cut as true parameters.
        found = 0;
        range[0] = 0.0;
        range[1] = 1.0;
    }
    double E[6], S[6];
    const double corners[4] = {box[0], box[1], box[2], box[3]};
    if (eval_gco_curve(entries, k, 2, range, found ? 0 : 1, E) != 0 || eval_gco_surface(entries, s, 2, corners, S) != 0)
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
        // The trim works through the entry's slot and can leave another record there, so copy is
        // read again.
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
        // An end moves only by a gap small against the edge: for L = 10 and an end leg of 1 the
        // limits are 1 and 0.2, so an end with a gap of 0.3 stays put.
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
