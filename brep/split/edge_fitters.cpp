// The edge fitters of the face curve lists; see edge_fitters.h.
#include "brep/split/edge_fitters.h"

#include "brep/split/edge_uv_fit.h"
#include "brep/split/uv_unwrap.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kAltSamplesPerSpan = 8;
const int kAltMaxSamples = 4096;

int entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// The fitters' tolerance, relaxed while a forced retry runs.
double relaxed(double tol)
{
    return translator_options.make_face_force_pass == 1 ? 10.0 * tol : tol;
}

double fit_dist(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// A point at an end of the polyline that lies on a collapsed side of the
// box has a free coordinate there: it takes its neighbour's.
void settle_collapsed_ends(gco_data *entries, int s, std::vector<double> &uv)
{
    const int n = (int)uv.size() / 2;
    if (n < 2)
        return;
    int cu = 0, cv = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    check_gco_surface_degenerate(entries, s, &cu, &cv, box);
    if (!cu && !cv)
        return;
    const double hu = 1e-9 * std::max(1.0, box[2] - box[0]);
    const double hv = 1e-9 * std::max(1.0, box[3] - box[1]);
    for (int end = 0; end < 2; end++) {
        const int i = end ? n - 1 : 0, a = end ? n - 2 : 1;
        double *p = &uv[2 * (size_t)i];
        // u = u min or u max collapsed: v is free there.
        if (((cu & 1) && std::fabs(p[0] - box[0]) < hu) || ((cu & 2) && std::fabs(p[0] - box[2]) < hu))
            p[1] = uv[2 * (size_t)a + 1];
        if (((cv & 1) && std::fabs(p[1] - box[1]) < hv) || ((cv & 2) && std::fabs(p[1] - box[3]) < hv))
            p[0] = uv[2 * (size_t)a];
    }
}

// Inverts the 3D points onto the surface, each from the one before; -1
// when one fails or lies farther than tol from the surface.
int invert_points(gco_data *entries, int s, const std::vector<double> &P, double tol,
                  std::vector<double> &uv)
{
    const int n = (int)P.size() / 3;
    uv.assign(2 * (size_t)n, 0.0);
    double S[9];
    for (int i = 0; i < n; i++) {
        double *q = &uv[2 * (size_t)i];
        if (i > 0) {
            q[0] = q[-2];
            q[1] = q[-1];
        }
        if (project_point_to_gco_surface(&P[3 * (size_t)i], entries, s, 1e-9, i > 0, 1, S, q) != 0 ||
            !(fit_dist(S, &P[3 * (size_t)i]) <= tol))
            return -1;
    }
    int uc = 0, vc = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    if (check_gco_surface_closed(entries, s, &uc, &vc, box) == 0 && (uc == 1 || vc == 1))
        unwrap_uv_points_periodic(uv.data(), n, uc == 1, vc == 1, box);
    settle_collapsed_ends(entries, s, uv);
    return 0;
}

// The degree-one uv polyline through the points, in the use's direction,
// with the 3D ends of the use.
int make_uv_polyline(const std::vector<double> &uv, const std::vector<double> &P, int direction,
                     double *ends, pcurve **out)
{
    const int n = (int)uv.size() / 2;
    if (n < 2 || n > 32767)
        return -1;
    std::vector<double> poles(4 * (size_t)n), knots(n);
    for (int i = 0; i < n; i++) {
        const int j = direction < 1 ? n - 1 - i : i;
        poles[4 * (size_t)i] = uv[2 * (size_t)j];
        poles[4 * (size_t)i + 1] = uv[2 * (size_t)j + 1];
        poles[4 * (size_t)i + 2] = 0.0;
        poles[4 * (size_t)i + 3] = 1.0;
        knots[i] = i;
    }
    const double origin[3] = {0.0, 0.0, 0.0}, range[2] = {0.0, (double)(n - 1)};
    pcurve *c = create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    if (!c)
        return -1;
    if (ends) {
        const double *a = &P[0], *b = &P[3 * (size_t)(n - 1)];
        if (direction < 1)
            std::swap(a, b);
        std::copy(a, a + 3, ends);
        std::copy(b, b + 3, ends + 3);
    }
    *out = c;
    return 0;
}

// The points of every section of a string, a point shared by two sections
// taken once.
void string_points(const string *str, std::vector<double> &P)
{
    P.clear();
    for (int k = 0; k < str->nsections; k++) {
        const section &sec = str->sections[k];
        for (int i = 0; i < sec.npoints; i++) {
            const double *p = sec.points + 3 * (size_t)i;
            if (!P.empty() && fit_dist(&P[P.size() - 3], p) == 0.0)
                continue;
            P.insert(P.end(), p, p + 3);
        }
    }
}

// Sample parameters of a conic or pcurve: kAltSamplesPerSpan steps per
// knot span, per quarter turn of a conic.
int alt_sample_params(gco_data *entries, int k, std::vector<double> &t)
{
    double t0 = 0.0, t1 = 0.0;
    if (get_gco_curve_extents(entries, k, &t0, &t1) != 0 || !(t1 > t0))
        return -1;
    int spans = 1;
    if (entries[k].header->entity_type == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(entries[k].entity);
        spans = std::max(1, pc->npoints - pc->degree);
    } else {
        spans = std::max(1, (int)std::ceil((t1 - t0) / (0.5 * M_PI) - 1e-9));
    }
    const int n = std::min(kAltMaxSamples, kAltSamplesPerSpan * spans) + 1;
    t.resize(n);
    for (int i = 0; i < n; i++)
        t[i] = t0 + (t1 - t0) * i / (double)(n - 1);
    return 0;
}

}  // namespace

int fit_edge_curve_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    return fit_edge_curve_uv_tol(entries, s, k, direction < 1 ? -1 : 1,
                                 relaxed(EDGE_FIT_DEFAULT_TOL), ends, out);
}

int fit_pcurve_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    return fit_pcurve_edge_uv_tol(entries, s, k, direction, EDGE_FIT_DEFAULT_TOL, ends, out);
}

int fit_pcurve_edge_uv_tol(gco_data *entries, int s, int k, int direction, double tol,
                           double *ends, pcurve **out)
{
    *out = nullptr;
    if (entry_type(entries, k) != PCURVE)
        return -1;
    return fit_edge_curve_uv_tol(entries, s, k, direction < 1 ? -1 : 1, relaxed(tol), ends, out);
}

int map_string_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    *out = nullptr;
    if (entry_type(entries, k) != STRING || entry_type(entries, s) < 0)
        return -2;
    std::vector<double> P, uv;
    string_points(static_cast<const string *>(entries[k].entity), P);
    if (P.size() < 6)
        return -2;
    const double tol = relaxed(EDGE_FIT_DEFAULT_TOL);
    if (invert_points(entries, s, P, tol, uv) != 0)
        return -1;
    // A straight segment maps onto a straight uv segment only where the
    // surface is flat along it: its middle must hold too.
    const int n = (int)P.size() / 3;
    for (int i = 0; i + 1 < n; i++) {
        const double m[2] = {0.5 * (uv[2 * i] + uv[2 * i + 2]), 0.5 * (uv[2 * i + 1] + uv[2 * i + 3])};
        double S[3], M[3];
        for (int c = 0; c < 3; c++)
            M[c] = 0.5 * (P[3 * i + c] + P[3 * i + 3 + c]);
        if (eval_gco_surface(entries, s, 1, m, S) != 0 || !(fit_dist(S, M) <= tol))
            return -1;
    }
    return make_uv_polyline(uv, P, direction, ends, out) == 0 ? 0 : -2;
}

int fit_edge_curve_uv_alt(gco_data *entries, int s, int k, int direction, double *ends,
                          pcurve **out)
{
    *out = nullptr;
    const int type = entry_type(entries, k);
    if (entry_type(entries, s) < 0 || (type != CONIC && type != STRING && type != PCURVE))
        return -1;
    std::vector<double> P, uv;
    if (type == STRING) {
        std::vector<double> corners;
        string_points(static_cast<const string *>(entries[k].entity), corners);
        const int m = (int)corners.size() / 3;
        for (int i = 0; i + 1 < m; i++)
            for (int j = 0; j < kAltSamplesPerSpan; j++)
                for (int c = 0; c < 3; c++)
                    P.push_back(corners[3 * i + c] +
                                (corners[3 * i + 3 + c] - corners[3 * i + c]) * j / kAltSamplesPerSpan);
        if (m > 0)
            P.insert(P.end(), corners.end() - 3, corners.end());
    } else {
        std::vector<double> t;
        if (alt_sample_params(entries, k, t) != 0)
            return -1;
        P.resize(3 * t.size());
        if (eval_gco_curve(entries, k, (int)t.size(), t.data(), 0, P.data()) != 0)
            return -1;
    }
    if (P.size() < 6)
        return -1;
    const double uf = translator_options.units_factor;
    const double tol = relaxed(uf > 0 && uf < 1000 ? 0.01 / uf : 0.01);
    if (invert_points(entries, s, P, tol, uv) != 0)
        return -1;
    return make_uv_polyline(uv, P, direction, ends, out);
}
