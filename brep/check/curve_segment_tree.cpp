// Segment trees of edge curves.
#include "brep/check/curve_segment_tree.h"

#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/pcurve_span_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The box of the piece: its ends, and for curved kinds the two inner
// Bezier points of the cubic through the ends and their tangents.
void cst_box(curve_segment &s, int type)
{
    for (int k = 0; k < 3; k++) {
        s.box[k] = std::min(s.start[k], s.end[k]);
        s.box[k + 3] = std::max(s.start[k], s.end[k]);
    }
    // A string piece is straight, so its two ends already bound it.
    if (type == STRING)
        return;
    // A third of the interval times the end derivative leads from each end to its inner Bezier
    // point, so the derivatives must be taken with respect to t. For t from 0 to 3, x from 0 to 3
    // and x derivatives 2 and -1, h is 1, the inner points lie at 2 and 4, and the box spans 0 to
    // 4 in x.
    const double h = (s.t1 - s.t0) / 3.0;
    for (int k = 0; k < 3; k++) {
        const double b1 = s.start[k] + h * s.start[k + 3], b2 = s.end[k] - h * s.end[k + 3];
        s.box[k] = std::min(s.box[k], std::min(b1, b2));
        s.box[k + 3] = std::max(s.box[k + 3], std::max(b1, b2));
    }
}

// Leaves start, end and box to the caller, who must fill both ends before calling cst_box.
void cst_init(curve_segment &s, int depth, double t0, double t1, int span)
{
    s.depth = depth;
    s.t0 = t0;
    s.t1 = t1;
    s.span = span;
    s.children = nullptr;
    s.contact = nullptr;
}

int cst_alloc(curve_segment_tree *tree, int n)
{
    // The count stays 0 until the array exists, so a tree whose allocation failed can still go to
    // free_curve_segment_tree. The zeroed array likewise gives unfilled segments null children and
    // contacts.
    tree->nseg = 0;
    tree->segments = static_cast<curve_segment *>(std::calloc(static_cast<size_t>(n), sizeof(curve_segment)));
    if (!tree->segments)
        return -1;
    tree->nseg = n;
    return 0;
}

int cst_eval_any(const curve_segment_tree *tree, int n, const double *t, double *out)
{
    switch (tree->curve_type) {
    case CONIC:
        return eval_conic_deriv(static_cast<const conic *>(tree->curve), n, t, 0, out);
    case STRING:
        return eval_string_deriv(static_cast<const string *>(tree->curve), n, t, 0, out);
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(tree->curve);
        if (pc->form == 'n')
            return eval_nurbs_pcurve_at_spans(pc, n, t, 0, nullptr, 0, out);
        return eval_pcurve_deriv(pc, n, t, 0, out);
    }
    default:
        return -1;
    }
}

// Segments between the given parameters, with points and derivatives at
// them (6 doubles each).
int cst_fill(curve_segment_tree *tree, const std::vector<double> &t, const std::vector<double> &pd)
{
    // n + 1 samples bound n segments: sample i + 1 ends segment i and starts the next, so
    // neighbours meet in exactly the same point.
    const int n = static_cast<int>(t.size()) - 1;
    if (n < 1 || cst_alloc(tree, n) != 0)
        return -1;
    for (int i = 0; i < n; i++) {
        curve_segment &s = tree->segments[i];
        cst_init(s, 1, t[i], t[i + 1], -1);
        for (int k = 0; k < 6; k++) {
            s.start[k] = pd[6 * i + k];
            s.end[k] = pd[6 * (i + 1) + k];
        }
        // A string's direction jumps at its points, and the derivative sampled at a piece's end
        // belongs to the piece after it. The piece therefore keeps its own start derivative at
        // both ends.
        if (tree->curve_type == STRING)
            for (int k = 3; k < 6; k++)
                s.end[k] = s.start[k];
        cst_box(s, tree->curve_type);
    }
    return 0;
}

// Goes down through the child trees by way of free_curve_segment_tree. The curve record is left
// alone, since a child tree points to the same one as its parent.
void cst_free_segments(curve_segment_tree *tree)
{
    for (int i = 0; tree && i < tree->nseg; i++) {
        free_curve_segment_tree(tree->segments[i].children);
        std::free(tree->segments[i].contact);
    }
    if (tree) {
        std::free(tree->segments);
        tree->segments = nullptr;
        tree->nseg = 0;
    }
}

}  // namespace

int eval_segment_tree_curve(const curve_segment_tree *tree, int n, const double *t, double *out)
{
    return tree && tree->curve ? cst_eval_any(tree, n, t, out) : -1;
}

int build_conic_segments(void *curve, curve_segment_tree *tree)
{
    const conic *c = static_cast<const conic *>(curve);
    tree->curve = curve;
    tree->curve_type = CONIC;
    const double span = c->end_angle - c->start_angle;
    // Written as a negation so that a NaN span fails too; the upper limit bounds the segment count
    // before it is cast to int.
    if (!(span > 0.0) || span > 1e6)
        return -1;
    // Truncating 1 + span gives more pieces than radians, so each covers less than one radian: a
    // span of 6.28 gives 7 pieces of about 0.9.
    const int n = static_cast<int>(1 + span);
    std::vector<double> t(static_cast<size_t>(n) + 1), pd(6 * (static_cast<size_t>(n) + 1));
    // The last parameter is copied from end_angle, so rounding cannot move the end of the curve.
    for (int i = 0; i <= n; i++)
        t[i] = i == n ? c->end_angle : c->start_angle + span * i / n;
    if (eval_conic_deriv(c, n + 1, t.data(), 0, pd.data()) != 0)
        return -1;
    return cst_fill(tree, t, pd);
}

int build_string_segments(void *curve, curve_segment_tree *tree)
{
    const string *s = static_cast<const string *>(curve);
    tree->curve = curve;
    tree->curve_type = STRING;
    if (!s || s->nsections < 1 || s->sections[0].npoints < 2)
        return -1;
    // Parameter i stands for point i of the first section: 4 points give parameters 0 to 3 and 3
    // segments.
    const int n = s->sections[0].npoints - 1;
    std::vector<double> t(static_cast<size_t>(n) + 1), pd(6 * (static_cast<size_t>(n) + 1));
    for (int i = 0; i <= n; i++)
        t[i] = i;
    if (eval_string_deriv(s, n + 1, t.data(), 0, pd.data()) != 0)
        return -1;
    // A point's derivative is that of the segment that starts there; the
    // last point's of the segment before.
    return cst_fill(tree, t, pd);
}

int build_pcurve_segments(void *curve, curve_segment_tree *tree)
{
    pcurve *pc = static_cast<pcurve *>(curve);
    tree->curve = curve;
    tree->curve_type = PCURVE;
    if (!pc->cache && build_pcurve_cache(pc) != 0)
        return -1;
    const pcurve_cache *cache = pc->cache;
    const int m = cache->nsamples;
    if (m < 2)
        return -1;
    std::vector<int> at;
    // Up to 200 samples, each cache interval becomes a segment; above that, samples are skipped
    // according to the curve's length.
    if (m <= 200) {
        for (int k = 0; k < m; k++)
            at.push_back(k);
    } else {
        double L = 0.0;
        for (int k = 0; k + 1 < m; k++) {
            const double *a = cache->samples + 6 * k, *b = cache->samples + 6 * (k + 1);
            L += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                           (b[2] - a[2]) * (b[2] - a[2]));
        }
        const double target = L * translator_options.units_factor * 8;
        // Clamped before the cast, so T can neither overflow nor be 0 as a divisor.
        const int T = target < 1.0 ? 1 : target > 1e8 ? 100000000 : static_cast<int>(target);
        // With 1001 samples and a target of 200, the stride is 1000 / 200 = 5, which picks samples
        // 0, 5, ... 995 and then 1000, making 200 segments. The stride is at least 2, so a long
        // curve can get fewer segments than the target.
        const int c = std::max(2, (m - 1) / T);
        // Stops short of the last sample, which is added once afterwards; the final segment may
        // thus span fewer samples than the others.
        for (int k = 0; k < m - 1; k += c)
            at.push_back(k);
        at.push_back(m - 1);
    }
    std::vector<double> t(at.size()), pd(6 * at.size());
    for (size_t i = 0; i < at.size(); i++) {
        t[i] = cache->sample_params[at[i]];
        for (int k = 0; k < 6; k++)
            pd[6 * i + k] = cache->samples[6 * at[i] + k];
    }
    return cst_fill(tree, t, pd);
}

int create_curve_segment_tree(void *curve, int curve_type, curve_segment_tree **out)
{
    *out = nullptr;
    if (!curve)
        return -1;
    curve_segment_tree *tree = static_cast<curve_segment_tree *>(std::calloc(1, sizeof(curve_segment_tree)));
    if (!tree)
        return -1;
    // Stays -1 for a type with no builder, so that case shares the cleanup of a failed build.
    int got = -1;
    if (curve_type == CONIC)
        got = build_conic_segments(curve, tree);
    else if (curve_type == STRING)
        got = build_string_segments(curve, tree);
    else if (curve_type == PCURVE)
        got = build_pcurve_segments(curve, tree);
    if (got != 0) {
        free_curve_segment_tree(tree);
        return -1;
    }
    *out = tree;
    return 0;
}

void free_curve_segment_tree(curve_segment_tree *tree)
{
    if (!tree)
        return;
    cst_free_segments(tree);
    std::free(tree);
}

int subdivide_curve_segment(curve_segment_tree *tree, int index)
{
    if (!tree || index < 0 || index >= tree->nseg)
        return -1;
    curve_segment &S = tree->segments[index];
    if (S.children)
        return 0;
    double t[6], pd[36];
    // The last parameter is S.t1 itself, so the children end exactly where their parent does.
    for (int k = 0; k < 6; k++)
        t[k] = k == 5 ? S.t1 : S.t0 + k * (S.t1 - S.t0) / 5;
    // Evaluated before anything is allocated, so a failure leaves the segment as it was and there
    // is nothing to free.
    if (cst_eval_any(tree, 6, t, pd) != 0)
        return -1;
    curve_segment_tree *child = static_cast<curve_segment_tree *>(std::calloc(1, sizeof(curve_segment_tree)));
    if (!child)
        return -1;
    child->curve = tree->curve;
    child->curve_type = tree->curve_type;
    if (cst_alloc(child, 5) != 0) {
        std::free(child);
        return -1;
    }
    for (int i = 0; i < 5; i++) {
        curve_segment &c = child->segments[i];
        cst_init(c, S.depth + 1, t[i], t[i + 1], S.span);
        for (int k = 0; k < 6; k++) {
            c.start[k] = pd[6 * i + k];
            c.end[k] = pd[6 * (i + 1) + k];
        }
        if (tree->curve_type == STRING)
            for (int k = 3; k < 6; k++)
                c.end[k] = c.start[k];
        cst_box(c, tree->curve_type);
    }
    // The union of the children's boxes replaces the parent's box instead of being merged into it,
    // because the hulls of shorter pieces lie closer to the curve.
    for (int k = 0; k < 3; k++) {
        S.box[k] = child->segments[0].box[k];
        S.box[k + 3] = child->segments[0].box[k + 3];
        for (int i = 1; i < 5; i++) {
            S.box[k] = std::min(S.box[k], child->segments[i].box[k]);
            S.box[k + 3] = std::max(S.box[k + 3], child->segments[i].box[k + 3]);
        }
    }
    // Attached only once the five children are complete, so a non-null pointer means a usable
    // child tree.
    S.children = child;
    return 0;
}

int segment_boxes_overlap(const curve_segment *A, const curve_segment *B, const double range_a[2],
                          const double range_b[2], double tol)
{
    // Boxes are apart as soon as one axis shows a gap wider than tol. If A ends at x 1.0 and B
    // starts at 1.05, a tol of 0.01 rejects the pair and 0.1 keeps it.
    for (int k = 0; k < 3; k++)
        if (A->box[k] > B->box[k + 3] + tol || B->box[k] - tol > A->box[k + 3])
            return 0;
    // The parameter test has no tolerance, but touching counts: a segment that ends exactly where
    // its range begins still passes. Each range must be given in ascending order.
    if (range_a[0] > A->t1 || A->t0 > range_a[1])
        return 0;
    if (range_b[0] > B->t1 || B->t0 > range_b[1])
        return 0;
    return 1;
}
