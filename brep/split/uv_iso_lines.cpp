// Iso-parametric uv lines; see uv_iso_lines.h.
#include "brep/split/uv_iso_lines.h"

#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Replaces the fitted uv curve of an edge with a two-pole line when its samples keep one
// coordinate. fit_iso_uv_line picks the candidates by comparing end, second and last-but-one
// samples, then hands each one to a fitter. Both fitters work alike: they cheaply reject uv values
// that stray, set the held coordinate in a copy of the samples, evaluate the surface there and
// measure against the 3D data. A line is created after those checks pass, so a rejected candidate
// leaves *out null and the next one can be tried.
const double kIsoSame = 1e-5;

// The line along coordinate c held at its first value; skip_last leaves
// the last sample out of the 3D check.
int fit_const_line(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol, int c,
                   bool allow_pole_end, pcurve **out)
{
    *out = nullptr;
    // Written as a negated "less than" so that a NaN coordinate is refused as well.
    if (n < 2 || !(std::fabs(uv[c] - uv[2 * (n - 1) + c]) < kIsoSame))
        return -1;
    const double w = uv[c];
    std::vector<double> line(2 * (size_t)n), Q(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        if (std::fabs(uv[2 * i + c] - w) > 0.01)
            return -1;
        line[2 * i] = uv[2 * i];
        line[2 * i + 1] = uv[2 * i + 1];
        line[2 * i + c] = w;
    }
    if (eval_gco_surface(entries, s, n, line.data(), Q.data()) != 0)
        return -1;
    // The 3D check starts at sample 1, so the first sample is taken on trust; last is the final
    // index still checked.
    int last = n - 1;
    if (allow_pole_end) {
        int ucode = 0, vcode = 0;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        check_gco_surface_degenerate(entries, s, &ucode, &vcode, box);
        const double ul = uv[2 * (n - 1)];
        // On a collapsed u side the whole side is one 3D point, so the last sample says nothing
        // about the line there. The test looks at u alone, which is why only the constant v caller
        // asks for it.
        if (((ucode == 1 || ucode == 3) && std::fabs(ul - box[0]) < 1e-4) ||
            ((ucode == 2 || ucode == 3) && std::fabs(ul - box[2]) < 1e-4))
            last = n - 2;
    }
    for (int i = 1; i <= last; i++) {
        if (dist(&P[3 * i], &Q[3 * i]) <= tol)
            continue;
        double foot[3], param = 0.0, dist = 0.0;
        // A surface point may miss its own sample and still lie on the edge, merely shifted along
        // it. Its distance to curve k then decides.
        if (project_point_to_gco_curve(entries, k, &Q[3 * i], foot, &param, &dist) != 0 || dist > tol)
            return -1;
    }
    create_uv_line_pcurve(line[0], line[1], line[2 * (n - 1)], line[2 * (n - 1) + 1], out);
    return *out ? 0 : -1;
}

}  // namespace

int fit_uv_line_const_v(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol,
                        pcurve **out)
{
    return fit_const_line(entries, s, k, P, uv, n, tol, 1, true, out);
}

int fit_uv_line_const_u(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol,
                        pcurve **out)
{
    return fit_const_line(entries, s, k, P, uv, n, tol, 0, false, out);
}

// Unlike fit_const_line, the held value comes from the caller, so neither end sample has to carry
// it. The line still starts and ends at the other coordinate of the first and last samples.
int fit_uv_iso_line_at(gco_data *entries, int s, int, const double *P, const double *uv, int n, int mode, double value,
                       double tol, pcurve **out, double *deviation)
{
    *out = nullptr;
    if (n < 2 || (mode != 1 && mode != 2))
        return -1;
    const int c = mode - 1;
    // Only inner samples face this limit. The last sample is judged by the 3D check alone, and the
    // first by neither.
    for (int i = 1; i < n - 1; i++)
        if (std::fabs(uv[2 * i + c] - value) > 0.1)
            return -1;
    std::vector<double> line(uv, uv + 2 * (size_t)n), Q(3 * (size_t)n);
    for (int i = 0; i < n; i++)
        line[2 * i + c] = value;
    if (eval_gco_surface(entries, s, n, line.data(), Q.data()) != 0)
        return -1;
    double worst = 0.0;
    for (int i = 1; i < n; i++) {
        double d = dist(&P[3 * i], &Q[3 * i]);
        if (d > tol) {
            // Between two line points the surface may bulge: the chord
            // between them is as good a measure of the edge there.
            double foot[3], tp = 0.0;
            // Overwrites d with the distance to the chord. With tol 0.01, line points (0,0,0) and
            // (1,0,0) and a sample at (0.9, 0.005, 0), d drops from about 0.1 to 0.005 and the
            // sample passes.
            util_project_point_to_line(&Q[3 * (i - 1)], &Q[3 * i], &P[3 * i], 3, foot, &tp, &d);
        }
        if (d > tol)
            return -1;
        if (d > worst)
            worst = d;
    }
    // Reached only when all checked samples passed, so a rejected candidate leaves the caller's
    // value as it was.
    if (deviation)
        *deviation = worst;
    create_uv_line_pcurve(line[0], line[1], line[2 * (n - 1)], line[2 * (n - 1) + 1], out);
    return *out ? 0 : -1;
}

int fit_uv_iso_line_at_noerr(gco_data *entries, int s, int k, const double *P, const double *uv, int n, int mode,
                             double value, double tol, pcurve **out)
{
    return fit_uv_iso_line_at(entries, s, k, P, uv, n, mode, value, tol, out, nullptr);
}

int fit_iso_uv_line(gco_data *entries, int s, int k, const double *P, const double *uv, int n, double tol, pcurve **out)
{
    *out = nullptr;
    if (n < 2)
        return -1;
    const double *first = uv, *last = uv + 2 * (n - 1);
    const double gap_u = std::fabs(first[0] - last[0]), gap_v = std::fabs(first[1] - last[1]);
    bool const_v_failed = false;
    // Two candidate lines: the one whose 3D check strays least is kept.
    auto try_u_line_at = [&](double u) {
        double dev_u = 0.0, dev_v = 0.0;
        if (fit_uv_iso_line_at(entries, s, k, P, uv, n, 1, u, tol, out, &dev_u) != 0)
            return -1;
        if (gap_u > gap_v) {
            pcurve *other = nullptr;
            if (fit_uv_iso_line_at(entries, s, k, P, uv, n, 2, first[1], tol, &other, &dev_v) == 0) {
                // Exactly one of the two lines survives and the loser is freed here. On equal
                // deviation the constant u line stays.
                if (dev_v < dev_u) {
                    free_pcurve(out);
                    *out = other;
                } else {
                    free_pcurve(&other);
                }
            }
        }
        return 0;
    };
    if (gap_u < kIsoSame) {
        // An edge that closes on itself in uv tries the constant v line first.
        if (gap_u > gap_v) {
            if (fit_uv_line_const_v(entries, s, k, P, uv, n, tol, out) == 0)
                return 0;
            const_v_failed = true;
        }
        if (fit_uv_line_const_u(entries, s, k, P, uv, n, tol, out) == 0)
            return 0;
    } else if (n > 2 && std::fabs(uv[0] - uv[2]) < kIsoSame) {
        // One end may sit off the line the rest follows. With u values 0.5, 0.5, 0.5, 0.9 the ends
        // differ by 0.4, but the second sample matches the first, so u = 0.5 is tried.
        if (try_u_line_at(uv[2]) == 0)
            return 0;
    } else if (n > 2 && std::fabs(uv[2 * (n - 2)] - last[0]) < kIsoSame) {
        if (try_u_line_at(uv[2 * (n - 2)]) == 0)
            return 0;
    }
    // The constant v line has already failed, and gap_v is below gap_u here, so the next test
    // would only repeat the same fit.
    if (const_v_failed)
        return -1;
    if (gap_v < kIsoSame)
        return fit_uv_line_const_v(entries, s, k, P, uv, n, tol, out);
    if (n > 2 && std::fabs(uv[1] - uv[3]) < kIsoSame)
        return fit_uv_iso_line_at_noerr(entries, s, k, P, uv, n, 2, uv[3], tol, out);
    if (n > 2 && std::fabs(uv[2 * (n - 2) + 1] - last[1]) < kIsoSame)
        return fit_uv_iso_line_at_noerr(entries, s, k, P, uv, n, 2, uv[2 * (n - 2) + 1], tol, out);
    return -1;
}
