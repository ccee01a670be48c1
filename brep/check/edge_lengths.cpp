// Edge lengths over the vertex range of the edge's curve.
#include "brep/check/edge_lengths.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/segment_distribution.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The sum of the segment estimates over consecutive samples (point and
// first derivative, 6 doubles each).
double el_sum_segments(const std::vector<double> &samples)
{
    double total = 0.0;
    const size_t n = samples.size() / 6;
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < n; i++) {
        double piece = 0.0;
        estimate_segment_length(&samples[6 * i], &samples[6 * (i + 1)], &piece);
        total += piece;
    }
    return total;
}

// a .. b in s equal steps, a itself included only when the list is empty.
void el_steps(std::vector<double> &t, double a, double b, int s)
{
    if (s < 1)
        s = 1;
    if (t.empty())
        t.push_back(a);
    // The last step is b itself, not a rounded value, so that a following call can start from it
    // without a gap. Steps 0 to 1 by 4 and then 1 to 2 by 2 give 0, 0.25, 0.5, 0.75, 1, 1.5, 2.
    for (int j = 1; j <= s; j++)
        t.push_back(j == s ? b : a + (b - a) * j / s);
}

// Steps for a stretch of the given width at a density of l per knot span, rounded down plus one:
// width 0.5 in a span of 1 with l = 4 gives 3. A span that is not positive gives one step, and the
// count is capped at a million.
int el_count(double width, double span, int l)
{
    if (!(span > 0.0))
        return 1;
    const double s = width / (span / l);
    return s < 1e6 ? static_cast<int>(s) + 1 : 1000000;
}

// Gauss-Kronrod 7-15 nodes on [-1, 1] (the positive half and 0) with the
// Kronrod weights, and the Gauss weights of the odd-numbered nodes.
const double el_xk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                         0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                         0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                         0.207784955007898467600689403773245, 0.0};
const double el_wk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                         0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                         0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                         0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// Entries 0 to 2 belong to el_xk[1], [3] and [5], and the last one to the centre node.
const double el_wg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                         0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The integral of |C'| over consecutive sample parameters. Each piece is
// integrated by Gauss-Kronrod 7-15; a piece whose two rules differ by more
// than 1e-11 of its length (or 1e-14) is halved, at most 16 times, so the
// length converges to well below 1e-9 even where the curvature varies
// within a piece. All nodes of one round go to the evaluator together.
int el_integrate_speed(pcurve *pc, const std::vector<double> &t, double *length)
{
    struct piece {
        double a, b;
        int depth;
    };
    std::vector<piece> todo, next;
    // Repeated parameters make pieces of no width, which add nothing and are dropped.
    for (size_t i = 0; i + 1 < t.size(); i++)
        if (t[i + 1] != t[i])
            todo.push_back({t[i], t[i + 1], 0});
    std::vector<double> nodes, D;
    double total = 0.0;
    while (!todo.empty()) {
        nodes.resize(15 * todo.size());
        for (size_t i = 0; i < todo.size(); i++) {
            const double c = 0.5 * (todo[i].a + todo[i].b), h = 0.5 * (todo[i].b - todo[i].a);
            // Each piece owns 15 consecutive nodes: the mirrored pair of el_xk[k] at 2k and 2k +
            // 1, and the centre at 14. The summing loop below relies on this layout.
            for (int k = 0; k < 7; k++) {
                nodes[15 * i + 2 * k] = c - h * el_xk[k];
                nodes[15 * i + 2 * k + 1] = c + h * el_xk[k];
            }
            nodes[15 * i + 14] = c;
        }
        D.resize(6 * nodes.size());
        if (eval_pcurve_deriv(pc, static_cast<int>(nodes.size()), nodes.data(), 0, D.data()) != 0)
            return -1;
        next.clear();
        for (size_t i = 0; i < todo.size(); i++) {
            const double h = 0.5 * (todo[i].b - todo[i].a);
            auto speed = [&](size_t n) {
                // The evaluator writes six doubles per node, the point and then the first
                // derivative, so the derivative starts at offset 3.
                const double *d = &D[6 * (15 * i + n) + 3];
                return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            };
            double kron = el_wk[7] * speed(14), gauss = el_wg[3] * speed(14);
            for (int k = 0; k < 7; k++) {
                const double pair = speed(2 * k) + speed(2 * k + 1);
                kron += el_wk[k] * pair;
                if (k % 2 == 1)
                    gauss += el_wg[k / 2] * pair;
            }
            // The rules are stated for [-1, 1], so half the width of the piece scales them to its
            // own interval.
            kron *= std::fabs(h);
            gauss *= std::fabs(h);
            const double err = std::fabs(kron - gauss);
            // The depth limit ends the halving even where the two rules never agree, such as at a
            // sharp change of speed; the Kronrod value is then taken as it is.
            if (err <= 1e-11 * kron || err <= 1e-14 || todo[i].depth >= 16) {
                // A piece that runs backwards counts negative, so the total is the net length
                // along the list of parameters.
                total += h > 0 ? kron : -kron;
            } else {
                const double m = 0.5 * (todo[i].a + todo[i].b);
                next.push_back({todo[i].a, m, todo[i].depth + 1});
                next.push_back({m, todo[i].b, todo[i].depth + 1});
            }
        }
        todo.swap(next);
    }
    *length = std::fabs(total);
    return 0;
}

}  // namespace

void calc_conic_range_length(const conic *c, const double range[2], double *length)
{
    *length = 0.0;
    const double t0 = range[0], t1 = range[1];
    // The length of an arc is exact, angle times radius: a range of 0 to 1.5 with hmajor 2 gives
    // 3. The other types are summed from samples.
    if (c->type == 'a') {
        *length = (t1 - t0) * c->hmajor;
        return;
    }
    if (c->type != 'e' && c->type != 'h' && c->type != 'p')
        return;
    const double n_real = (t1 - t0) * 10 + 2;
    // The negated test also catches a range that is not a number. A reversed or huge range leaves
    // the length at 0.
    if (!(n_real >= 2.0) || n_real > 1e7)
        return;
    const int n = static_cast<int>(n_real);
    std::vector<double> t(static_cast<size_t>(n)), samples(6 * static_cast<size_t>(n));
    // n is at least 2 here, so the division is sound, and the last sample is t1 exactly.
    for (int j = 0; j < n; j++)
        t[j] = j == n - 1 ? t1 : t0 + (t1 - t0) * j / (n - 1);
    if (eval_conic_deriv(c, n, t.data(), 0, samples.data()) != 0)
        return;
    *length = el_sum_segments(samples);
}

void calc_string_range_length(const string *s, const double range[2], double *length)
{
    *length = 0.0;
    if (!s || s->nsections < 1 || s->sections[0].npoints < 2)
        return;
    double t0 = range[0], t1 = range[1];
    if (t1 < t0)
        std::swap(t0, t1);
    const int n = s->sections[0].npoints;
    const double *P = s->sections[0].points;
    const double t[2] = {t0, t1};
    double ends[6];
    if (eval_string(s, 2, t, 0, ends) != 0)
        return;
    // The whole range lies on one straight piece, the first or the last, so the distance between
    // its ends is the length.
    if (n == 2 || t1 <= 1.0 || t0 >= n - 1) {
        *length = dist(ends, ends + 3);
        return;
    }
    const double *last = ends;
    double total = 0.0;
    // Point k has parameter k, so the walk starts at the first point after t0. For 0.5 to 2.5 it
    // adds the end at 0.5 to point 1, point 1 to point 2, and then point 2 to the end at 2.5.
    for (int k = static_cast<int>(std::floor(t0)) + 1; k < n && k < t1; k++) {
        total += dist(last, P + 3 * k);
        last = P + 3 * k;
    }
    *length = total + dist(last, ends + 3);
}

int calc_pcurve_range_length(pcurve *pc, const double range[2], double *length)
{
    if (!pc || pc->degree < 1 || pc->npoints < 2)
        return -1;
    double t0 = range[0], t1 = range[1];
    if (t1 < t0)
        std::swap(t0, t1);
    const int p = pc->degree, l = p + 1;
    int K = 0;
    double *u = nullptr;
    // Form 'n' with knots uses its own distinct knots, any other pcurve the index knots. The array
    // u is released here on both the failing and the normal path.
    const int got = (pc->form == 'n' && pc->knots) ? get_distinct_knots(pc->knots, pc->npoints + p - 1, p, &K, &u)
                                                   : make_index_knots(p, pc->npoints, &K, &u);
    if (got != 0 || K < 2) {
        std::free(u);
        return -1;
    }
    std::vector<double> t;
    // A range wholly before the first knot or after the last has no span of its own, so the
    // nearest span sets the step density.
    if (t1 <= u[0]) {
        el_steps(t, t0, t1, el_count(t1 - t0, u[1] - u[0], l));
    } else if (t0 >= u[K - 1]) {
        el_steps(t, t0, t1, el_count(t1 - t0, u[K - 1] - u[K - 2], l));
    } else {
        int a = -1;
        for (int i = 0; i + 1 < K; i++)
            if (u[i] <= t0 && t1 <= u[i + 1])
                a = i;
        if (a >= 0) {
            el_steps(t, t0, t1, el_count(t1 - t0, u[a + 1] - u[a], l));
        } else {
            // ut becomes the first knot above t0 and um the last below t1. With knots 0, 1, 2, 3,
            // degree 3 and a range of 0.5 to 2.25, they are knots 1 and 2: 3 steps reach 1, 4
            // steps reach 2 and 2 steps reach 2.25. Breaking at the knots keeps each piece smooth
            // inside, which the integration needs to converge quickly.
            int ut = 0;
            while (ut < K && u[ut] <= t0)
                ut++;
            int um = K - 1;
            while (um >= 0 && u[um] >= t1)
                um--;
            const double S = ut == 0 ? u[1] - u[0] : u[ut] - u[ut - 1];
            el_steps(t, t0, u[ut], el_count(u[ut] - t0, S, l));
            for (int i = ut; i < um; i++)
                el_steps(t, u[i], u[i + 1], l);
            const double S1 = um == K - 1 ? u[K - 1] - u[K - 2] : u[um + 1] - u[um];
            el_steps(t, u[um], t1, el_count(t1 - u[um], S1, l));
        }
    }
    std::free(u);
    return el_integrate_speed(pc, t, length);
}

int calc_edge_curve_length(gco_data *entries, int edge_id, double *length)
{
    double range[2];
    if (get_edge_param_range(entries, edge_id, range) != 0)
        return -1;
    const int c = static_cast<const edge *>(entries[edge_id].entity)->curvid;
    if (c <= 0 || !entries[c].header || !entries[c].entity)
        return -1;
    switch (entries[c].header->entity_type) {
    case CONIC: {
        const conic *k = static_cast<const conic *>(entries[c].entity);
        // The type is checked here because calc_conic_range_length returns no status and would
        // just leave a length of 0 for an unknown one.
        if (k->type != 'a' && k->type != 'e' && k->type != 'h' && k->type != 'p')
            return -1;
        calc_conic_range_length(k, range, length);
        return 0;
    }
    case STRING:
        calc_string_range_length(static_cast<const string *>(entries[c].entity), range, length);
        return 0;
    case PCURVE:
        return calc_pcurve_range_length(static_cast<pcurve *>(entries[c].entity), range, length);
    default:
        return -1;
    }
}
