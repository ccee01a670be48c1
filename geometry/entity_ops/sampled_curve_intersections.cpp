// Sampled intersections of two curve records.
#include "geometry/entity_ops/sampled_curve_intersections.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/conic_projection.h"
#include "gco/records/pcurve_cache.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

void clear_hits(int *count, double **pa, double **pb)
{
    *count = 0;
    *pa = nullptr;
    *pb = nullptr;
}

// Bare records seen as a two-entry store, so that the entry evaluators
// serve them; nothing is copied or released.
struct record_pair {
    entity_header headers[2];
    gco_data entries[2];
    record_pair(void *a, int type_a, void *b, int type_b) : headers{}, entries{}
    {
        headers[0].entity_type = (uint8_t)type_a;
        headers[1].entity_type = (uint8_t)type_b;
        entries[0].header = &headers[0];
        entries[0].entity = a;
        entries[1].header = &headers[1];
        entries[1].entity = b;
    }
};

// The distance from A(t) to B, or a huge value where B has no foot.
double distance_to_b(record_pair *pair, void *b, int type_b, double t, double tol, double X[3])
{
    double foot[3], u, dist;
    if (eval_gco_curve(pair->entries, 0, 1, &t, 0, X) != 0 ||
        project_point_to_curve_tol(b, type_b, X, tol, foot, &u, &dist) != 0)
        return HUGE_VAL;
    return dist;
}

// Where A comes nearest to B between two samples (golden section on the
// distance): a touching point that the crossing refinement cannot reach,
// since there the curves' tangents run together. 0 with t and X when the
// nearest distance is within tol.
int find_touching_point(record_pair *pair, void *b, int type_b, double lo, double hi, double tol, double *t,
                        double X[3])
{
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), P1[3], P2[3];
    double f1 = distance_to_b(pair, b, type_b, x1, tol, P1);
    double f2 = distance_to_b(pair, b, type_b, x2, tol, P2);
    for (int k = 0; k < 80 && hi - lo > 1e-14 * (1.0 + std::fabs(lo)); k++) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = distance_to_b(pair, b, type_b, x1, tol, P1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = distance_to_b(pair, b, type_b, x2, tol, P2);
        }
    }
    *t = f1 <= f2 ? x1 : x2;
    if (distance_to_b(pair, b, type_b, *t, tol, X) > tol)
        return -1;
    return 0;
}

}  // namespace

int intersect_gco_curves(void *a, int type_a, void *b, int type_b, double tol, int nsamples, const double *samples,
                         int *count, double **pa, double **pb)
{
    clear_hits(count, pa, pb);
    if (!a || !b || nsamples < 1 || !samples)
        return -1;
    record_pair pair(a, type_a, b, type_b);
    const size_t n = (size_t)nsamples;
    std::vector<double> P(6 * n);
    double a0, a1, b0, b1;
    if (eval_gco_curve_deriv(pair.entries, 0, nsamples, samples, 0, P.data()) != 0 ||
        get_gco_curve_extents(pair.entries, 0, &a0, &a1) != 0 || get_gco_curve_extents(pair.entries, 1, &b0, &b1) != 0)
        return -1;

    // Per sample: the side of B it lies on (V, from the sample to its foot
    // on B), whether A runs towards B there (status 1) or away (-1; 2 when
    // the sample has no foot), and where on B the foot is.
    std::vector<double> V(3 * n), u(n), gap(n, 0.0);
    std::vector<int> status(n);
    int candidates = 0;
    std::vector<char> candidate(n, 0);
    for (size_t i = 0; i < n; i++) {
        const double *Pi = &P[6 * i];
        double foot[3], dist;
        if (project_point_to_curve_tol(b, type_b, Pi, tol, foot, &u[i], &dist) != 0) {
            status[i] = 2;
            continue;
        }
        gap[i] = dist;
        double dot = 0.0;
        for (int x = 0; x < 3; x++) {
            V[3 * i + x] = foot[x] - Pi[x];
            dot += Pi[3 + x] * V[3 * i + x];
        }
        status[i] = dot > 0.0 ? 1 : -1;
        if (i == 0)
            continue;
        const int s0 = status[i - 1], s1 = status[i];
        int crossing = 0;
        if (s0 != 2) {
            double side = 0.0;
            for (int x = 0; x < 3; x++)
                side += V[3 * (i - 1) + x] * V[3 * i + x];
            crossing = side < 0.0;
        }
        // A hit inside the interval is no farther from either end than the
        // curve's length between them, bounded by twice the larger end speed
        // times the step: an interval whose ends are both farther from B
        // and do not change side is passed over without a refinement, which
        // is where the time goes.
        const double speed = std::fmax(
            std::sqrt(P[6 * i - 3] * P[6 * i - 3] + P[6 * i - 2] * P[6 * i - 2] + P[6 * i - 1] * P[6 * i - 1]),
            std::sqrt(Pi[3] * Pi[3] + Pi[4] * Pi[4] + Pi[5] * Pi[5]));
        const double reach = 2.0 * speed * std::fabs(samples[i] - samples[i - 1]) + tol;
        const bool near = s0 == 2 || std::fmin(gap[i - 1], gap[i]) <= reach;
        if (crossing || (near && ((s0 == 1 && s1 == -1) || (s0 == 1 && u[i - 1] > u[i]) ||
                                  (s1 == 1 && s0 != 2 && u[i] > u[i - 1])))) {
            candidate[i] = 1;
            candidates++;
        }
    }
    if (candidates == 0)
        return 0;

    double *ra = static_cast<double *>(std::malloc(sizeof(double) * 2 * (size_t)candidates));
    double *rb = static_cast<double *>(std::malloc(sizeof(double) * 2 * (size_t)candidates));
    if (!ra || !rb) {
        std::free(ra);
        std::free(rb);
        return -1;
    }
    std::vector<double> found;  // the hit points, three per hit
    int hits = 0;
    const double refine = 0.01 * tol;
    for (size_t i = 1; i < n; i++) {
        if (!candidate[i])
            continue;
        int reached = 0;
        for (size_t k = i - 1; k <= i + 1; k++) {
            double X[3], t;
            if (k <= i)
                for (int x = 0; x < 3; x++)
                    X[x] = P[6 * k + x];
            if (k > i) {
                // Neither end reached B: the curves may touch in between.
                if (reached || status[i - 1] != 1 ||
                    find_touching_point(&pair, b, type_b, samples[i - 1], samples[i], tol, &t, X) != 0)
                    break;
            } else if (intersect_gco_curve_and_curve(a, type_a, b, type_b, X, refine, &t) != 0 || t < a0 || t > a1) {
                continue;
            }
            reached = 1;
            bool repeat = false;
            for (size_t h = 0; h < found.size() && !repeat; h += 3) {
                const double dx = found[h] - X[0], dy = found[h + 1] - X[1], dz = found[h + 2] - X[2];
                repeat = dx * dx + dy * dy + dz * dz < tol * tol;
            }
            if (repeat)
                continue;
            found.insert(found.end(), X, X + 3);
            double foot[3], dist, ub;
            if (project_point_to_curve_tol(b, type_b, X, tol, foot, &ub, &dist) != 0)
                ub = 0.5 * (b0 + b1);
            else if (dist > tol)
                continue;  // a refinement that settled beside B is no hit
            if (ub < b0 || ub > b1)
                continue;
            ra[hits] = t;
            rb[hits] = ub;
            hits++;
        }
    }
    if (hits == 0) {
        std::free(ra);
        std::free(rb);
        return 0;
    }
    *count = hits;
    *pa = ra;
    *pb = rb;
    return 0;
}

std::vector<double> pcurve_intersection_samples(const pcurve *pc)
{
    // The cache samples follow the curve's own knots and turns only; the
    // other curve may wave between them and cross three times in one
    // interval. Four intervals for each one of the cache keep the hits
    // apart at little cost (a copy also survives a rebuilt cache).
    const int n = pc->cache->nsamples;
    const double *c = pc->cache->sample_params;
    std::vector<double> s;
    s.reserve((size_t)(4 * n));
    for (int i = 0; i < n; i++) {
        if (i > 0)
            for (int k = 1; k < 4; k++)
                s.push_back(c[i - 1] + 0.25 * k * (c[i] - c[i - 1]));
        s.push_back(c[i]);
    }
    return s;
}

int conic_sample_count(const conic *c)
{
    const int n = (int)(2.0 + c->end_angle - c->start_angle);
    return n < 2 ? 2 : n;
}

void fill_conic_samples(const conic *c, int count, double *out)
{
    const double step = (c->end_angle - c->start_angle) / (count - 1);
    for (int i = 0; i < count; i++)
        out[i] = c->start_angle + i * step;
    out[count - 1] = c->end_angle;
}

int intersect_conic_and_conic(const conic *c1, const conic *c2, double tol, int *count, double **p1, double **p2)
{
    clear_hits(count, p1, p2);
    if (!c1 || !c2)
        return -1;
    std::vector<double> s((size_t)conic_sample_count(c1));
    fill_conic_samples(c1, (int)s.size(), s.data());
    return intersect_gco_curves(const_cast<conic *>(c1), CONIC, const_cast<conic *>(c2), CONIC, tol, (int)s.size(),
                                s.data(), count, p1, p2);
}

int intersect_pcurve_and_conic(pcurve *pc, const conic *c, double tol, int *count, double **ppc, double **pconic)
{
    clear_hits(count, ppc, pconic);
    if (!pc || !c || (!pc->cache && build_pcurve_cache(pc) != 0) || !pc->cache)
        return -1;
    const std::vector<double> s = pcurve_intersection_samples(pc);
    return intersect_gco_curves(pc, PCURVE, const_cast<conic *>(c), CONIC, tol, (int)s.size(), s.data(), count, ppc,
                                pconic);
}

int intersect_pcurve_and_pcurve(pcurve *pc1, pcurve *pc2, double tol, int *count, double **p1, double **p2)
{
    clear_hits(count, p1, p2);
    if (!pc1 || !pc2 || (!pc1->cache && build_pcurve_cache(pc1) != 0) || !pc1->cache)
        return -1;
    const std::vector<double> s = pcurve_intersection_samples(pc1);
    return intersect_gco_curves(pc1, PCURVE, pc2, PCURVE, tol, (int)s.size(), s.data(), count, p1, p2);
}
