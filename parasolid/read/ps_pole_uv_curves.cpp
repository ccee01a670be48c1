// uv curves of pcurve edges next to collapsed sides of their surface.
#include "parasolid/read/ps_pole_uv_curves.h"

#include "brep/split/edge_fitters.h"
#include "brep/split/point_list_normals.h"
#include "brep/split/uv_unwrap.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"

#include <cmath>
#include <cstdlib>
#include <vector>

// Turns an edge curve into a uv curve on a surface that may have collapsed parameter sides. The
// curve is sampled at fractions taken from its distinct knots, the samples are carried to uv,
// unwrapped where the surface is closed, and compared with the sides of the parameter box. Samples
// that stay on one side give a straight uv line; other edges, and surfaces without a collapsed
// side, go to the general fitters. The sample array is malloc'ed here and the caller frees it.
int pole_uv_sample_params(const pcurve *pc, double **params, int *count)
{
    *params = nullptr;
    *count = 0;
    if (pc == nullptr || pc->knots == nullptr)
        return -1;
    int nk = pc->npoints + pc->degree - 1;
    double *d = nullptr;
    int nd = 0;
    if (get_distinct_knots(pc->knots, nk, pc->degree, &nd, &d) != 0)
        return -1;
    double a = pc->trim == 1 ? pc->trim_start : pc->knots[0];
    double b = pc->trim == 1 ? pc->trim_end : pc->knots[nk - 1];
    std::vector<double> breaks;
    if (nd <= 2) {
        breaks = {0, 0.5, 1};
    } else {
        for (int i = 0; i < nd; i++) {
            // Knots become fractions of the trimmed range: with a trim from 1 to 3, knot 2 gives
            // 0.5. An empty or reversed range maps each knot to 0, which avoids the division.
            double t = b > a ? (d[i] - a) / (b - a) : 0;
            if (t < 0 || t > 1)
                continue;
            if (breaks.empty() || t > breaks.back() + 1e-12)
                breaks.push_back(t);
        }
        if (!breaks.empty() && breaks.back() < 1 - 1e-12)
            breaks.push_back(1);
        if (breaks.size() < 2)
            breaks = {0, 0.5, 1};
    }
    free(d);
    // Each interval contributes its start and three inner points, and the final break closes the
    // list: breaks 0, 0.5, 1 give 4 * 3 - 3 = 9 samples, 0.125 apart.
    int n = 4 * static_cast<int>(breaks.size()) - 3;
    double *p = static_cast<double *>(malloc(sizeof(double) * n));
    if (p == nullptr)
        return -1;
    for (size_t i = 0; i + 1 < breaks.size(); i++)
        for (int j = 0; j < 4; j++)
            p[4 * i + j] = breaks[i] + (breaks[i + 1] - breaks[i]) * j / 4.0;
    // The loop writes interval starts only, so the last slot is filled here, with exactly 1 and no
    // rounding.
    p[n - 1] = 1;
    *params = p;
    *count = n;
    return 0;
}

namespace {

// The side value (index into box) that every sample from `from` to `to`
// lies on within 1e-4 in coordinate c, or -1.
int pole_uv_side_of(const double *uv, int from, int to, int c, const double box[4])
{
    // The low side is tried before the high one. An empty index range would pass at once as the
    // low side, so callers must give from <= to.
    for (int side : {c, c + 2}) {
        bool all = true;
        for (int i = from; i <= to && all; i++)
            if (std::fabs(uv[2 * i + c] - box[side]) > 1e-4)
                all = false;
        if (all)
            return side;
    }
    return -1;
}

}  // namespace

int fit_pcurve_edge_uv_degenerate(gco_data *entries, int s, int k, int direction, double tol, double *ends,
                                  pcurve **out)
{
    *out = nullptr;
    int ud = 0, vd = 0, cu = 0, cv = 0;
    double box[4] = {0, 0, 1, 1};
    check_gco_surface_degenerate(entries, s, &ud, &vd, box);
    // Without a collapsed side no tolerance applies: tol is not passed on to this fitter.
    if (ud == 0 && vd == 0)
        return fit_pcurve_edge_uv(entries, s, k, direction, ends, out);
    if (entries[k].header->entity_type != PCURVE)
        return -1;
    if (check_gco_surface_closed(entries, s, &cu, &cv, box) != 0)
        return -1;
    int stype = entries[s].header->entity_type;
    if (stype == PSURFACE) {
        psurface *ps = static_cast<psurface *>(entries[s].entity);
        // The flags are written into the stored surface itself, so they remain after this call,
        // even one that fails later.
        ps->uclosed = static_cast<int16_t>(cu);
        ps->vclosed = static_cast<int16_t>(cv);
    }
    pcurve *pc = static_cast<pcurve *>(entries[k].entity);
    double corner_uv[4] = {box[0], box[1], box[2], box[3]}, corner[6], cend[6];
    if (eval_gco_surface(entries, s, 2, corner_uv, corner) != 0) {
        progress_error("Error in evaluation of surface\n");
        return -1;
    }
    double zero_one[2] = {0, 1};
    if (eval_pcurve(pc, 2, zero_one, 1, cend) != 0) {
        progress_error("Error in evaluation of edge curve end points\n");
        return -1;
    }
    // Which collapsed corner (1 low, 2 high) each curve end sits on.
    int on_corner[2] = {0, 0};
    for (int e = 0; e < 2; e++)
        for (int c = 0; c < 2; c++) {
            double dx = cend[3 * e] - corner[3 * c], dy = cend[3 * e + 1] - corner[3 * c + 1],
                   dz = cend[3 * e + 2] - corner[3 * c + 2];
            // Squared distances are compared, so a curve end counts as on a corner when it lies
            // less than 5e-5 away in model space.
            if (dx * dx + dy * dy + dz * dz < 5e-5 * 5e-5)
                on_corner[e] = c + 1;
        }
    double *params = nullptr;
    int n = 0;
    if (pole_uv_sample_params(pc, &params, &n) != 0)
        return -1;
    std::vector<double> pts(3 * n), S(9 * n), uv(2 * n);
    int r = eval_pcurve(pc, n, params, 1, pts.data());
    free(params);
    if (r != 0)
        return -1;
    if (define_point_list_normals_mid(pts.data(), n, entries, s, 5e-6, S.data(), uv.data()) != 0)
        return -1;
    // Unwrapping comes before the side test, since a jump of one period between neighbouring
    // samples would take them off the side they follow.
    if (cu == 1 || cv == 1)
        unwrap_uv_points_periodic(uv.data(), n, cu, cv, box);
    if (stype != PLANE)
        snap_uv_ends_to_domain(uv.data(), S.data(), n, 1e-4, box);
    // Along a side: the v sides when no v side collapses, else the u sides.
    int c = vd == 0 ? 1 : 0;
    // The four samples at each end are left out here because inversion near a collapsed side is
    // unreliable; the two end samples are tested separately below. At least 9 samples are needed
    // for a non-empty range: 9 leave only index 4, while 5 would ask for 4 to 0.
    int side = n > 8 ? pole_uv_side_of(uv.data(), 4, n - 5, c, box) : -1;
    if (side >= 0 && pole_uv_side_of(uv.data(), 0, 0, c, box) == side &&
        pole_uv_side_of(uv.data(), n - 1, n - 1, c, box) == side) {
        double a[2] = {uv[0], uv[1]}, b[2] = {uv[2 * (n - 1)], uv[2 * n - 1]};
        // Samples may be up to 1e-4 off the side; the line is put exactly on it.
        a[c] = b[c] = box[side];
        int f = 1 - c;  // the free coordinate along the side
        // A corner at the low end of the side is (umin, vmin), at the high end
        // (umax, vmax): it matches when the side is the corner's own.
        for (int e = 0; e < 2; e++) {
            double *p = e == 0 ? a : b;
            // With c = 1 and side 1 (v at its minimum), an end on the low corner gets u = box[0];
            // on side 3 an end on the high corner gets u = box[2].
            if (on_corner[e] == 1 && side == c)
                p[f] = box[f];
            if (on_corner[e] == 2 && side == c + 2)
                p[f] = box[f + 2];
        }
        create_uv_line_pcurve(a[0], a[1], b[0], b[1], out);
        if (*out == nullptr)
            return -1;
        // The line was built along the curve, so a slot running against it needs the reverse, and
        // the 3D ends below are swapped to match.
        if (direction < 1)
            reverse_pcurve(out);
        if (ends != nullptr) {
            int first = direction < 1 ? 1 : 0;
            for (int i = 0; i < 3; i++) {
                ends[i] = cend[3 * first + i];
                ends[3 + i] = cend[3 * (1 - first) + i];
            }
        }
        return 0;
    }
    // Any other edge: the general fit, held to the caller's tolerance.
    return fit_pcurve_edge_uv_tol(entries, s, k, direction, tol, ends, out);
}
