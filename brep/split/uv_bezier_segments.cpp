// Decomposition of uv curves into polynomial Bezier segments.
#include "brep/split/uv_bezier_segments.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brep/split/rational_bezier_fit.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/kernels/knot_insertion.h"

namespace {

// Cuts a B-spline into Bezier segments of one common degree by raising each interior breakpoint to
// full multiplicity. A polynomial curve then only needs its poles copied out, while each segment
// of a rational one is replaced by a polynomial fit whose degree grows until the deviation is
// small enough or this limit is reached. The pcurve entry point unpacks the stored poles, runs the
// decomposition without the origin and adds it to the result. Poles and breaks come back as malloc
// arrays that the caller has to free.
const int kLargestFitDegree = 9;
const double kDecompositionTol = 1e-5;

double *copy_to_heap(const std::vector<double> &v)
{
    // An empty vector still gets one element, so a null result means only that the allocation
    // failed.
    double *out = static_cast<double *>(std::malloc(sizeof(double) * (v.empty() ? 1 : v.size())));
    if (out && !v.empty())
        std::memcpy(out, v.data(), sizeof(double) * v.size());
    return out;
}

}  // namespace

int fit_bezier_to_rational_segment(const double *poles, const double *weights, int degree, double tol, int max_degree,
                                   int dim, int *io_degree, double *out_poles)
{
    // The sampling call passes no count, so this number must agree with how many samples that
    // routine writes.
    const int kSamples = 15;
    double samples[kSamples * 4];
    double params[kSamples];
    double t0[4], t1[4];
    // End points and end tangents take up two poles at each end, hence at least four poles and
    // degree 3.
    if (*io_degree < 3 || max_degree < *io_degree ||
        sample_rational_bezier(poles, weights, degree, dim, samples, t0, t1) != 0)
        return -1;
    for (int s = 0; s < kSamples; s++)
        params[s] = (double)s / (kSamples - 1);
    // out_poles is refilled at each degree and needs room for max_degree + 1 poles. At max_degree
    // the fit is accepted with success whatever its deviation.
    for (int q = *io_degree;; q++) {
        double dev = 0.0;
        if (fit_bspline_with_end_tangents(samples, kSamples, params, t0, t1, dim, q + 1, out_poles) != 0)
            return -1;
        calc_fit_max_deviation(samples, kSamples, params, dim, q + 1, out_poles, &dev);
        if (dev <= tol || q >= max_degree) {
            *io_degree = q;
            return 0;
        }
    }
}

int bspline_to_bezier_segments(const double *points, int n, int p, const double *knots, int rational,
                               const double *weights, double tol, double **poles, double **breaks, int *nseg,
                               int *out_degree)
{
    *poles = nullptr;
    *breaks = nullptr;
    *nseg = 0;
    *out_degree = 0;
    if (p < 1 || n < p + 1 || !points || !knots || (rational && !weights))
        return -1;
    const int nknots = n + p - 1;
    const double span = knots[nknots - 1] - knots[0];
    if (!(span > 0.0))
        return -1;
    const double gap = 1e-7 * span;

    // Breakpoints: a knot clearly past the latest one, or one more repeat
    // of it than the degree allows.
    std::vector<double> b{knots[0]};
    // The first p knots all belong to the start, so the scan begins at index p with their count
    // already full.
    int repeats = p;
    for (int i = p; i < nknots; i++) {
        if (knots[i] - b.back() > gap || repeats >= p) {
            b.push_back(knots[i]);
            repeats = 1;
        } else {
            repeats++;
        }
    }
    const int segs = (int)b.size() - 1;
    if (segs < 1)
        return -1;

    // Every interior breakpoint inserted up to full multiplicity.
    const size_t room = (size_t)(n + segs * p + 1);
    // insert_knot grows these arrays in place, so they are sized beforehand for the poles and
    // knots of the finished decomposition.
    std::vector<double> pts(room * 3), w(room, 1.0), kn(room + (size_t)p);
    std::memcpy(pts.data(), points, sizeof(double) * 3 * (size_t)n);
    if (rational)
        std::memcpy(w.data(), weights, sizeof(double) * (size_t)n);
    std::memcpy(kn.data(), knots, sizeof(double) * (size_t)nknots);
    int count = n;
    // Cubic knots 0 0 0 1 2 2 2 have 5 poles; the 1 occurs once and is inserted twice more, giving
    // 7 poles for two segments. The multiplicity is counted afresh in kn, which earlier insertions
    // have changed.
    for (int k = 1; k < segs; k++) {
        int mult = 0;
        for (int i = 0; i < count + p - 1; i++)
            if (std::fabs(kn[(size_t)i] - b[(size_t)k]) <= gap)
                mult++;
        if (mult < p)
            insert_knot(pts.data(), &count, p, kn.data(), rational ? 1 : 0, w.data(), 3, b[(size_t)k], p - mult);
    }
    // Neighbouring segments share a pole, so segs segments need exactly segs * p + 1. The k * p
    // offsets below rely on it.
    if (count != segs * p + 1)
        return -1;

    std::vector<double> out;
    int degree = p;
    if (!rational) {
        // The shared poles are written twice: two cubic segments take poles 0 to 3 and 3 to 6 and
        // fill 8 places.
        out.resize((size_t)(segs * (p + 1) * 3));
        for (int k = 0; k < segs; k++)
            std::memcpy(&out[(size_t)(k * (p + 1) * 3)], &pts[(size_t)(k * p * 3)],
                        sizeof(double) * 3 * (size_t)(p + 1));
    } else {
        // Each segment from the degree the one before reached; the earlier
        // ones refitted at the final degree so that all share it.
        const int stride = (kLargestFitDegree + 1) * 3;
        std::vector<double> fitted((size_t)(segs * stride));
        std::vector<int> reached((size_t)segs);
        // Starts one degree above the curve's own and never below 3: degrees 1 and 2 start at 3,
        // degree 3 at 4. A rational curve of degree 9 would start at 10 and is refused.
        degree = p + 1 < 3 ? 3 : p + 1;
        if (degree > kLargestFitDegree)
            return -1;
        for (int k = 0; k < segs; k++) {
            if (fit_bezier_to_rational_segment(&pts[(size_t)(k * p * 3)], &w[(size_t)(k * p)], p, tol,
                                               kLargestFitDegree, 3, &degree, &fitted[(size_t)(k * stride)]) != 0)
                return -1;
            reached[(size_t)k] = degree;
        }
        // degree now holds the highest value reached, since it never falls from one segment to the
        // next. If the segments reached 4, 6, 6, only the first is refitted, at 6.
        for (int k = 0; k < segs; k++)
            if (reached[(size_t)k] < degree &&
                fit_polynomial_bezier_to_rational(&pts[(size_t)(k * p * 3)], &w[(size_t)(k * p)], p, 3, degree,
                                                  &fitted[(size_t)(k * stride)]) != 0)
                return -1;
        // Packs the segments closely; until here each lay in a slot sized for the largest degree.
        out.resize((size_t)(segs * (degree + 1) * 3));
        for (int k = 0; k < segs; k++)
            std::memcpy(&out[(size_t)(k * (degree + 1) * 3)], &fitted[(size_t)(k * stride)],
                        sizeof(double) * 3 * (size_t)(degree + 1));
    }
    *poles = copy_to_heap(out);
    *breaks = copy_to_heap(b);
    // Either both arrays are returned or neither, so a caller has nothing to free after a failure.
    if (!*poles || !*breaks) {
        std::free(*poles);
        std::free(*breaks);
        *poles = nullptr;
        *breaks = nullptr;
        return -1;
    }
    *nseg = segs;
    *out_degree = degree;
    return 0;
}

int uv_curve_to_bezier_segments(const pcurve *pc, double **poles, double **breaks, int *nseg, int *degree)
{
    *poles = nullptr;
    *breaks = nullptr;
    *nseg = 0;
    *degree = 0;
    if (!pc || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const int n = pc->npoints;
    const int p = pc->degree;
    std::vector<double> knots;
    if (pc->knots) {
        knots.assign(pc->knots, pc->knots + (n + p - 1));
    } else if (n == p + 1) {
        // A single Bezier without stored knots spans 0 .. 1.
        knots.assign((size_t)p, 0.0);
        // p zeros and p ones make 2p knots, which equals n + p - 1 for n = p + 1.
        knots.insert(knots.end(), (size_t)p, 1.0);
    } else {
        // Several spans without stored knots leave the breakpoints unknown.
        return -1;
    }
    // Stored poles are four doubles, three coordinates and a weight; the decomposition wants them
    // in separate arrays.
    std::vector<double> pts((size_t)(3 * n)), w((size_t)n);
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 3; k++)
            pts[(size_t)(3 * i + k)] = pc->points[4 * i + k];
        w[(size_t)i] = pc->points[4 * i + 3];
    }
    const int rational = pc->rational > 0 ? 1 : 0;
    if (bspline_to_bezier_segments(pts.data(), n, p, knots.data(), rational, w.data(), kDecompositionTol, poles, breaks,
                                   nseg, degree) != 0)
        return -1;
    // Moving every pole by the origin moves the curve by the same amount, so adding it after the
    // fit leaves the deviations unchanged.
    const int total = *nseg * (*degree + 1);
    for (int i = 0; i < total; i++)
        for (int k = 0; k < 3; k++)
            (*poles)[3 * i + k] += pc->origin[k];
    return 0;
}
