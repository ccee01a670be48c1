// Point lists inverted onto surfaces; see point_list_normals.h.
#include "brep/split/point_list_normals.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_corner_inversion.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

// Shared by the whole process; atomic, so that inversions running in several threads lose no
// count.
std::atomic<long> plm_projections{0}, plm_retries{0};

// Distances are compared squared throughout, so a limit of 0.01 means a distance of 0.1.
double plm_d2(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// dP/du x dP/dv, not brought to unit length: callers use only the sign of a dot product. Where the
// normal vanishes that product is 0, which does not count as turned over.
void plm_normal(const double *S9, double N[3])
{
    const double *a = S9 + 3, *b = S9 + 6;
    N[0] = a[1] * b[2] - a[2] * b[1];
    N[1] = a[2] * b[0] - a[0] * b[2];
    N[2] = a[0] * b[1] - a[1] * b[0];
}

// uv is both input and output: with use_start set it has to hold a start value on entry, and the
// foot's u, v replaces it.
int plm_project(const double *P, gco_data *entries, int s, double tol, int use_start, double *S9, double *uv)
{
    plm_projections++;
    return project_point_to_gco_surface(P, entries, s, tol, use_start, 1, S9, uv);
}

// An index of 0 or more selects the numbered message and leaves what unused, so what may then be
// null.
void plm_fail(const char *what, int index, const double *P)
{
    if (index >= 0)
        progress_error("Error in defining normal of point %d of list\n", index);
    else
        progress_error("Error in defining normal of %s point of list\n", what);
    progress_error("  at location %.9f %.9f %.9f\n", P[0], P[1], P[2]);
}

// A point far off compared with its neighbour is projected again without a
// start; the nearer foot wins. d is the point's squared distance (maybe
// raised as a penalty); true when the point was suspicious and nothing
// nearer was found.
bool plm_check(const double *P, gco_data *entries, int s, double tol, double d_ref, double *d, double *S9, double *uv)
{
    // Two limits on squared distances: over 100 times the neighbour's distance and over 0.001, or
    // over 10 times and over 0.1. With d_ref = 1e-12 a d of 1e-7 passes, being below the absolute
    // floor of 1e-6.
    const bool suspicious = (*d > 1e4 * d_ref && *d > 1e-6) || (*d > 100.0 * d_ref && *d > 0.01);
    if (!suspicious)
        return false;
    plm_retries++;
    plm_projections++;
    return project_point_keep_nearest(P, entries, s, tol, d, S9, uv) != 0;
}

// The start of point i from samples i-1 and i-2: their uv step scaled by
// how far the points move on, held at a side of the box it would pass, and
// not carried across a jump of a quarter of the range (a seam).
void plm_predict(const double *points, const double *uv, int i, const double box[4], double *out)
{
    const double *A = points + 3 * (i - 2), *B = points + 3 * (i - 1), *C = points + 3 * i;
    const double D[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double E[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
    const double h = dot(D, D);
    // The part of the new step that runs along the old one, in units of the old step: steps of 2
    // and then 3 in one direction give 1.5, a right-angle turn gives 0. Nearly coincident points
    // (h up to 1e-7) give 0 as well, which starts at the last sample and avoids the division.
    const double lam = h > 1e-7 ? std::min(dot(D, E) / h, 2.0) : 0.0;
    for (int c = 0; c < 2; c++) {
        const double p = uv[2 * (i - 1) + c], q = uv[2 * (i - 2) + c];
        const double lo = box[c], hi = box[c + 2];
        double x = p;
        if (std::fabs(p - q) < 0.25 * (hi - lo)) {
            x = p + lam * (p - q);
            // Only a step that crosses a side is held there; when sample i-1 already lies beyond
            // that side, the extrapolation stands.
            if (x > hi && p <= hi)
                x = hi;
            else if (x < lo && p >= lo)
                x = lo;
        }
        out[c] = x;
    }
}

// Points 2 .. n-1 in order after the first two; jump_box non-null adds the
// test of a uv leaving that widened box between two samples.
int plm_walk(const double *points, int n, gco_data *entries, int s, double tol, const double box[4],
             const double *jump_box, double d_ref, double *N_ref, double *out9, double *uv)
{
    // Samples i-1 and i-2 must be filled before point i is reached. N_ref enters as the normal of
    // sample 1 and is overwritten with each sample's normal.
    for (int i = 2; i < n; i++) {
        const double *P = points + 3 * i;
        double *S9 = out9 + 9 * i, *q = uv + 2 * i;
        plm_predict(points, uv, i, box, q);
        if (plm_project(P, entries, s, tol, 1, S9, q) != 0) {
            plm_fail(nullptr, i, P);
            return -1;
        }
        double d = plm_d2(P, S9), N[3];
        plm_normal(S9, N);
        bool jumped = false;
        if (jump_box)
            for (int c = 0; c < 2; c++) {
                const double a = uv[2 * (i - 1) + c], b = q[c];
                const double lo = jump_box[c], hi = jump_box[c + 2];
                // A jump is a side of the box lying strictly between the two values; two samples
                // outside on the same side are no jump.
                jumped = jumped || (b < lo && lo < a) || (a < hi && hi < b);
            }
        // The penalty is chosen so that plm_check finds the point suspicious whatever its true
        // distance: d_ref = 1e-6 gives 0.1, above both 1e4 d_ref and 1e-6. For a tiny or zero
        // d_ref the fixed 1.0 does the same.
        if (dot(N_ref, N) < 0.0 || jumped)
            d = d_ref > 1e-9 ? 1e5 * d_ref : 1.0;
        const bool kept_nothing = plm_check(P, entries, s, tol, d_ref, &d, S9, q);
        // A bad point that could not be improved leaves d_ref alone, otherwise its large distance
        // would loosen the test for the points after it.
        if (!kept_nothing) {
            d_ref = d;
        }
        // Computed again, because the retry may have replaced the sample.
        plm_normal(S9, N_ref);
    }
    return 0;
}

// Swaps whole rows of stride values; the order inside a row is kept, so a 9-value sample stays
// foot, dP/du, dP/dv.
void plm_reverse(double *a, int n, int stride)
{
    for (int i = 0, j = n - 1; i < j; i++, j--)
        for (int c = 0; c < stride; c++)
            std::swap(a[stride * i + c], a[stride * j + c]);
}

}  // namespace

point_list_counts get_point_list_counts()
{
    return point_list_counts{plm_projections.load(), plm_retries.load()};
}

void reset_point_list_counts()
{
    plm_projections = 0;
    plm_retries = 0;
}

int define_point_list_normals(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                              double *uv)
{
    if (!points || !out9 || !uv || n < 1)
        return -1;
    if (n == 1) {
        if (plm_project(points, entries, s, tol, 0, out9, uv) != 0) {
            plm_fail("only", -1, points);
            return -1;
        }
        return 0;
    }
    double box[4] = {0, 0, 0, 0};
    get_gco_surface_extents(entries, s, box);
    // Point 1 goes first and supplies the start, the reference distance and the reference normal
    // for point 0.
    if (plm_project(points + 3, entries, s, tol, 0, out9 + 9, uv + 2) != 0) {
        plm_fail("first", -1, points + 3);
        return -1;
    }
    double d_ref = plm_d2(points + 3, out9 + 9), N_ref[3], N[3];
    plm_normal(out9 + 9, N_ref);
    uv[0] = uv[2];
    uv[1] = uv[3];
    if (plm_project(points, entries, s, tol, 1, out9, uv) != 0) {
        plm_fail("1st", -1, points);
        return -1;
    }
    double d = plm_d2(points, out9);
    plm_normal(out9, N);
    // The same penalty as in plm_walk: a normal turned against point 1 forces a retry of point 0.
    if (dot(N_ref, N) < 0.0)
        d = d_ref > 1e-9 ? 1e5 * d_ref : 1.0;
    if (!plm_check(points, entries, s, tol, d_ref, &d, out9, uv))
        d_ref = d;
    // N_ref is still the normal of point 1, the neighbour of point 2, where the walk begins.
    return plm_walk(points, n, entries, s, tol, box, nullptr, d_ref, N_ref, out9, uv);
}

int define_point_list_normals_from(const double *points, int n, gco_data *entries, int s, double tol,
                                   const double Ng[3], double *out9, double *uv)
{
    if (!points || !out9 || !uv || n < 1)
        return -1;
    double box[4] = {0, 0, 0, 0};
    get_gco_surface_extents(entries, s, box);
    const double wu = 0.05 * (box[2] - box[0]), wv = 0.05 * (box[3] - box[1]);
    // The widened box serves only to detect samples out of place; starts are held to the true box.
    // A range of 0 .. 10 widens to -0.5 .. 10.5.
    const double wide[4] = {box[0] - wu, box[1] - wv, box[2] + wu, box[3] + wv};
    bool clamped[2] = {false, false};
    for (int c = 0; c < 2; c++) {
        // A start beyond the box is moved to the nearest side and the direction remembered, which
        // waives the out-of-place test for it below.
        if (uv[c] < box[c]) {
            uv[c] = box[c];
            clamped[c] = true;
        } else if (uv[c] > box[c + 2]) {
            uv[c] = box[c + 2];
            clamped[c] = true;
        }
    }
    if (plm_project(points, entries, s, tol, 1, out9, uv) != 0) {
        plm_fail("start", -1, points);
        return -1;
    }
    if (n == 1)
        return 0;
    double d = plm_d2(points, out9);
    bool out_of_place = false;
    for (int c = 0; c < 2; c++)
        out_of_place = out_of_place || ((uv[c] < wide[c] || uv[c] > wide[c + 2]) && !clamped[c]);
    const double step2 = plm_d2(points, points + 3);
    // A squared limit: the foot may be a tenth of the step to the next point away, and at most
    // 0.1. Points 0.5 apart give 0.25 and 0.0025, a distance of 0.05.
    const double allowed = step2 < 1.0 ? 0.01 * step2 : 0.01;
    if (d > allowed || out_of_place) {
        // The retry writes to locals, so that a failure leaves uv as the start for projecting the
        // point once more.
        double S9[9], q[2] = {uv[0], uv[1]};
        if (plm_project(points, entries, s, tol, 0, S9, q) == 0) {
            std::copy(S9, S9 + 9, out9);
            uv[0] = q[0];
            uv[1] = q[1];
            d = plm_d2(points, out9);
        } else {
            plm_project(points, entries, s, tol, 1, out9, uv);
        }
    }
    double N0[3], N1[3];
    plm_normal(out9, N0);
    // The first sample faces away from the one before the list: its distance is raised so that a
    // global foot can win, and N0 is refreshed only when one did.
    if (dot(Ng, N0) < 0.0) {
        d = d > 1e-9 ? 1e5 * d : 1.0;
        plm_retries++;
        plm_projections++;
        if (project_point_keep_nearest(points, entries, s, tol, &d, out9, uv) == 0)
            plm_normal(out9, N0);
    }
    double d_ref = d;
    // With one sample there is no step to extrapolate, so the second point starts from the first
    // one's u, v.
    uv[2] = uv[0];
    uv[3] = uv[1];
    if (plm_project(points + 3, entries, s, tol, 1, out9 + 9, uv + 2) != 0) {
        plm_fail("second", -1, points + 3);
        return -1;
    }
    double d1 = plm_d2(points + 3, out9 + 9);
    plm_normal(out9 + 9, N1);
    bool jumped = false;
    for (int c = 0; c < 2; c++) {
        const double a = uv[c], b = uv[2 + c];
        jumped = jumped || (b < wide[c] && wide[c] < a) || (a < wide[c + 2] && wide[c + 2] < b);
    }
    if (dot(N0, N1) < 0.0 || jumped)
        d1 = d_ref > 1e-9 ? 1e5 * d_ref : 1.0;
    if (!plm_check(points + 3, entries, s, tol, d_ref, &d1, out9 + 9, uv + 2))
        d_ref = d1;
    if (n == 2)
        return 0;
    // N1 may be out of date here, since plm_check can have replaced the second sample.
    double N_ref[3];
    plm_normal(out9 + 9, N_ref);
    return plm_walk(points, n, entries, s, tol, box, wide, d_ref, N_ref, out9, uv);
}

int invert_point_list_psurface(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                               double *uv)
{
    if (n <= 1 || !entries || s < 0 || !entries[s].header || !entries[s].entity ||
        entries[s].header->entity_type != PSURFACE)
        return -1;
    psurface *ps = static_cast<psurface *>(entries[s].entity);
    if (ps->form != 'n')
        return -1;
    int uc = 0, vc = 0, ucode = 0, vcode = 0;
    double box[4], dbox[4];
    // Past this test and the next, uc, vc, ucode and vcode are all 0, and these zeros are what the
    // end inversion receives.
    check_psurface_closed(ps, &uc, &vc, box);
    if (uc || vc)
        return -1;
    check_psurface_degenerate_default(ps, &ucode, &vcode, dbox);
    if (ucode || vcode)
        return -1;
    // An end point is used only when some coordinate differs from its neighbour's by more than 100
    // tol, 0.1 for a tol of 0.001.
    const double c = 100.0 * tol;
    auto apart = [&](const double *a, const double *b) {
        return std::fabs(a[0] - b[0]) > c || std::fabs(a[1] - b[1]) > c || std::fabs(a[2] - b[2]) > c;
    };
    // The end point from the corners of the box, with the evaluator state
    // set up for this inversion only.
    auto invert_end = [&](const double *P, double *S9, double *q) {
        psurface_eval_context ctx{};
        if (init_psurface_eval_context(&ctx, ps) != 0)
            return -1;
        const int r = invert_point_on_psurface(P, ps, 10.0 * tol, ucode, vcode, uc, vc, 0, box, S9, q, &ctx);
        free_psurface_eval_context(&ctx);
        return r;
    };
    // The end's sample fills slot 0 and its u, v and normal start the walk over the other n - 1
    // points. If that walk fails the other end is not tried.
    if (apart(points, points + 3) && invert_end(points, out9, uv) == 0) {
        double N0[3];
        plm_normal(out9, N0);
        uv[2] = uv[0];
        uv[3] = uv[1];
        return define_point_list_normals_from(points + 3, n - 1, entries, s, tol, N0, out9 + 9, uv + 2);
    }
    const double *last = points + 3 * (n - 1);
    if (apart(last, last - 3) && invert_end(last, out9, uv) == 0) {
        // From the far end the list is walked backwards: the last point's sample sits in slot 0
        // until both arrays are reversed, after which row i belongs to points[i] again.
        std::vector<double> rev(points, points + 3 * (size_t)n);
        plm_reverse(rev.data(), n, 3);
        double N0[3];
        plm_normal(out9, N0);
        uv[2] = uv[0];
        uv[3] = uv[1];
        const int r = define_point_list_normals_from(rev.data() + 3, n - 1, entries, s, tol, N0, out9 + 9, uv + 2);
        if (r == 0) {
            plm_reverse(out9, n, 9);
            plm_reverse(uv, n, 2);
        }
        return r;
    }
    return -1;
}

int define_point_list_normals_mid(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                                  double *uv)
{
    if (!points || !out9 || !uv || n < 1)
        return -1;
    if (n == 1)
        return define_point_list_normals(points, 1, entries, s, tol, out9, uv);
    // A failed fast path may leave samples behind; both halves below overwrite them.
    if (invert_point_list_psurface(points, n, entries, s, tol, out9, uv) == 0)
        return 0;
    // For n = 5, b is 2: points 2, 3, 4 are done forwards, then 1 and 0 backwards. With n of at
    // least 2 neither half is empty.
    const int b = n / 2;
    if (define_point_list_normals(points + 3 * b, n - b, entries, s, tol, out9 + 9 * b, uv + 2 * b) != 0)
        return -1;
    double box[4] = {0, 0, 0, 0};
    get_gco_surface_extents(entries, s, box);
    // The first half walked backwards from the point before the middle,
    // its start extrapolated from the middle's two samples.
    std::vector<double> rev(points, points + 3 * (size_t)b);
    plm_reverse(rev.data(), b, 3);
    double start[2] = {uv[2 * b], uv[2 * b + 1]};
    if (n - b >= 2) {
        const double *Pb = points + 3 * b;
        const double cc = plm_d2(Pb, Pb - 3), ss = plm_d2(Pb, Pb + 3);
        // A ratio of squared lengths, held at 0.5: a step back of 1 against a step forward of 2
        // gives 1 / 4 = 0.25. A very short forward step takes 0.5 without dividing.
        const double lam = (cc > 0.5 * ss || ss < 1e-4) ? 0.5 : cc / ss;
        for (int c = 0; c < 2; c++) {
            const double ub = uv[2 * b + c], un = uv[2 * (b + 1) + c];
            const double lo = box[c], hi = box[c + 2];
            double x = std::fabs(ub - un) < 0.25 * (hi - lo) ? ub + lam * (ub - un) : ub;
            // A start crossing the side stops on it; if the middle sample is already outside, the
            // start goes no further out than that sample.
            if (x < lo)
                x = ub >= lo ? lo : std::max(x, ub);
            else if (x > hi)
                x = ub <= hi ? hi : std::min(x, ub);
            start[c] = x;
        }
    }
    double Nb[3];
    plm_normal(out9 + 9 * b, Nb);
    // The backward walk fills its own arrays in walking order; they are turned round and copied
    // only after it has succeeded.
    std::vector<double> S9((size_t)9 * b), q((size_t)2 * b);
    q[0] = start[0];
    q[1] = start[1];
    if (define_point_list_normals_from(rev.data(), b, entries, s, tol, Nb, S9.data(), q.data()) != 0)
        return -1;
    plm_reverse(S9.data(), b, 9);
    plm_reverse(q.data(), b, 2);
    std::copy(S9.begin(), S9.end(), out9);
    std::copy(q.begin(), q.end(), uv);
    return 0;
}
