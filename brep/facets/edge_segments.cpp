// The segment count of each edge of a solid within the edge tolerance: arc
// and sag rules for conics, one for a string, the segment distribution of a
// pcurve refined against its faces.
#include "brep/facets/edge_segments.h"

#include "brep/facets/facet_records.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/segment_distribution.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// 3.14159 / 6 and 3.14159 / 12: the largest angular step and the span above
// which an arc gets at least three segments.
const double kLargestStep = 0.5235983333333333;
const double kThreeSegmentSpan = 0.26179916666666664;
// Beyond this a count is no count: the curve or the tolerance is unusable.
const double kMostSegments = 1e8;

// Returns 0 for a value that is no usable count. A value from just above -1 up to 0 also rounds up
// to 0, so the callers test the span to tell a refused count from an empty range.
int whole_count(double value)
{
    // Tested before the cast, because converting a NaN or a double beyond int's range to int is
    // undefined.
    if (!std::isfinite(value) || value > kMostSegments)
        return 0;
    return int(std::ceil(value));
}

// The arc rule for radius r: step from the sag, a minimum of three above a
// twelfth of a turn, two at least.
int arc_rule(double r, double span, double tol)
{
    // Written as !(tol > 0.0) so that a NaN tolerance is turned away too.
    if (!(tol > 0.0) || !std::isfinite(r) || !std::isfinite(span))
        return 0;
    double step = kLargestStep;
    // A chord of angle s on radius r has sag r * (1 - cos(s / 2)), solved here for s. With r = 10
    // and tol = 0.01 the step is about 0.0894, so a span of 1.5708 gives 17.6, rounded up to 18.
    // When tol exceeds r the largest step stands, which keeps the division away from r = 0 and the
    // acos argument at 0 or above.
    if (!(tol > r))
        step = std::min(kLargestStep, 2.0 * std::acos(1.0 - tol / r));
    // The step becomes 0 when tol / r is so small that 1 - tol / r rounds to 1.
    if (!(step > 0.0))
        return 0;
    const int n = whole_count(span / step);
    if (n == 0 && span > 0.0)
        return 0;
    // A span of 0.3 fits in one largest step but still gets 3 segments; a span of 0.2 gets 2, and
    // so does a span of 0.
    if (span > kThreeSegmentSpan && n < 3)
        return 3;
    return std::max(n, 2);
}

// Count from the square root of the sag rule with curvature k.
int sag_rule(double k, double span, double tol)
{
    if (!(tol > 0.0) || !(k > 0.0) || !std::isfinite(k) || !std::isfinite(span))
        return 0;
    // Over a parameter step h the sag is about k * h * h / 8, solved here for h. With k = 2 and
    // tol = 0.01 the step is 0.2, and a span of 0.9 gives 4.5, rounded up to 5.
    const double step = std::sqrt(8.0 * tol / k);
    if (!(step > 0.0))
        return 0;
    const int n = whole_count(span / step);
    if (n == 0 && span > 0.0)
        return 0;
    return std::max(n, 2);
}

// Room the segment distribution of a pcurve needs.
size_t distribution_room(const pcurve *pc)
{
    return size_t(4) * size_t(std::max(1, pc->npoints + pc->degree));
}

// counts[i] is the running number of segments from params[0] up to params[i], fractions included.
// n is the last index in use, not the number of entries, so counts[n] holds the total.
struct distribution {
    std::vector<double> counts, params;
    std::vector<int32_t> flags;
    int n = 0;
};

// Sizes the arrays before the kernel fills them; a pcurve without points or with a negative degree
// is refused first. Any nonzero result means d must not be read.
int build_distribution(const pcurve *pc, distribution *d)
{
    if (!pc || pc->npoints <= 0 || pc->degree < 0)
        return -1;
    const size_t room = distribution_room(pc);
    d->counts.assign(room, 0.0);
    d->params.assign(room, 0.0);
    d->flags.assign(room, 0);
    return calc_bspline_segment_distribution(pc, d->counts.data(), d->params.data(), d->flags.data(), &d->n);
}

int total_of(const double *counts, int n)
{
    if (n < 0)
        return 0;
    return whole_count(counts[n] - 0.01);
}

// id must be a valid index into entries. Null means the entry is not a usable pcurve.
const pcurve *pcurve_of(gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    if (e.he_id < 0 || !e.header || e.header->entity_type != PCURVE || !e.entity)
        return nullptr;
    return static_cast<const pcurve *>(e.entity);
}

// The face the edge walk refines against, with the store edge it names at
// face_pos[0]; null when the edge is not such a face edge.
const face *refinable_face(gco_data *entries, const ogl_edge *edge, const struct edge **store_edge)
{
    if (edge->face_id[0] < 0)
        return nullptr;
    const gco_data &fe = entries[edge->face_id[0]];
    if (fe.he_id < 0 || !fe.header || fe.header->entity_type != FACE || !fe.entity)
        return nullptr;
    const face *f = static_cast<const face *>(fe.entity);
    int total = 0;
    // face_pos is one flat position running through the edges of all the face's domains, so its
    // limit is the sum over the domains.
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges ? f->nedges[d] : 0;
    if (edge->face_pos[0] < 0 || edge->face_pos[0] >= total || !f->edgeptr)
        return nullptr;
    const int eid = f->edgeptr[edge->face_pos[0]];
    if (eid <= 0)
        return nullptr;
    const gco_data &ee = entries[eid];
    if (ee.he_id < 0 || !ee.header || ee.header->entity_type != EDGE || !ee.entity)
        return nullptr;
    const struct edge *e = static_cast<const struct edge *>(ee.entity);
    // The store edge must use the same curve as the facet edge, otherwise its face ids would
    // describe another boundary. *store_edge is set on success and left alone on each null return.
    if (e->curvid != edge->curvid)
        return nullptr;
    *store_edge = e;
    return f;
}

// Accepts a negative id and returns null, so a face slot that is not filled can be passed straight
// in.
const face *face_record(gco_data *entries, int id)
{
    if (id < 0)
        return nullptr;
    const gco_data &fe = entries[id];
    if (fe.he_id < 0 || !fe.header || fe.header->entity_type != FACE || !fe.entity)
        return nullptr;
    return static_cast<const face *>(fe.entity);
}

// edgecurve is indexed by the same flat position as edgeptr. Null covers a missing face, a
// position out of range and an edge without a u,v curve.
pcurve *uv_curve_at(const face *f, int pos)
{
    if (!f || pos < 0 || !f->edgecurve)
        return nullptr;
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges ? f->nedges[d] : 0;
    return pos < total ? f->edgecurve[pos] : nullptr;
}

// Where the store edge's face slot sits in that face's entry list.
int position_in_face(const ogl_edge *edge, int face_id)
{
    if (edge->face_id[0] == face_id)
        return edge->face_pos[0];
    if (edge->face_id[1] == face_id)
        return edge->face_pos[1];
    // uv_curve_at turns this -1 into a null curve, so a face the edge does not know gets no u,v.
    return -1;
}

}  // namespace

int calc_arc_segments(const conic *c, double tol)
{
    // The angles may run in either direction; the size of the span is what counts.
    return arc_rule(c->hmajor, std::fabs(c->end_angle - c->start_angle), tol);
}

namespace {
// Whether [a0, a1] (either order) holds a whole multiple of pi, where the
// ellipse bends most.
bool holds_major_axis_end(double a0, double a1)
{
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    // The product is the largest multiple of pi not above hi, so the range holds one when it is
    // not below lo. For 3 to 4 it is 3.1416 and the answer is true; for 3.5 to 6 it is also 3.1416
    // and the answer is false.
    return std::floor(hi / QX_PI) * QX_PI >= lo;
}
}  // namespace

int calc_ellipse_segments(const conic *c, double tol)
{
    // hmajor, the radius for a range reaching the major axis, is replaced below when the range
    // stays clear of 0 and of multiples of pi. Then the distance from the centre to the end nearer
    // the major axis is used, which allows a longer step. With half axes 10 and 5 and a range of
    // 1.0 to 1.5, r is about 6.85.
    double r = c->hmajor;
    const double a0 = c->start_angle, a1 = c->end_angle;
    if (!(a0 * a1 <= 0.0) && !((a1 - 3.14159) * (3.1416 - a0) >= 0.0) && !holds_major_axis_end(a0, a1)) {
        const double theta = std::fabs(std::cos(a0)) > std::fabs(std::cos(a1)) ? a0 : a1;
        const double x = c->hmajor * std::cos(theta), y = c->hminor * std::sin(theta);
        r = std::sqrt(x * x + y * y);
    }
    return arc_rule(r, std::fabs(a1 - a0), tol);
}

int calc_parabola_segments(const conic *c, double tol)
{
    if (c->hmajor == 0.0)
        return 0;
    // The second derivative is constant along the parabola, so no end has to be chosen. With
    // hmajor = 4 and tol = 0.01, k is 0.5 and the step 0.4; a span of 3 gives 8 segments.
    return sag_rule(std::fabs(2.0 / c->hmajor), std::fabs(c->end_angle - c->start_angle), tol);
}

int calc_hyperbola_segments(const conic *c, double tol)
{
    const double a0 = c->start_angle, a1 = c->end_angle;
    // The second derivative grows with |t| on either side of 0: the end
    // farther from 0 bounds it over the whole range, so the chords there
    // keep the tolerance too.
    const double theta = std::fabs(a1) > std::fabs(a0) ? a1 : a0;
    const double s = std::sin(theta), co = std::cos(theta);
    // A and B are the second derivatives of hminor * tan(t) and hmajor / cos(t). Both divide by
    // the cosine cubed, so an end where that is 0 has no count. The bound taken from the farther
    // end holds for a range within one branch, between -pi/2 and pi/2.
    const double c3 = co * co * co;
    if (c3 == 0.0)
        return 0;
    const double A = 2.0 * c->hminor * s / c3;
    const double B = (2.0 * s * s + co * co) * c->hmajor / c3;
    return sag_rule(std::sqrt(A * A + B * B), std::fabs(a1 - a0), tol);
}

// Takes no tolerance: the distribution uses the one in translator_options, so a caller must have
// set it there. The tol given to calc_curve_segments does not reach this function.
int calc_pcurve_segments(const pcurve *pc)
{
    distribution d;
    if (build_distribution(pc, &d) != 0)
        return 0;
    return total_of(d.counts.data(), d.n);
}

// 0 means no count could be made, for an unknown type as well as for unusable data;
// calc_edge_segment_counts reports it as an error.
int calc_curve_segments(const void *record, int type, double tol)
{
    if (!record || !(tol > 0.0))
        return 0;
    switch (type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(record);
        switch (c->type) {
        case 'a':
            return calc_arc_segments(c, tol);
        case 'e':
            return calc_ellipse_segments(c, tol);
        case 'p':
            return calc_parabola_segments(c, tol);
        case 'h':
            return calc_hyperbola_segments(c, tol);
        default:
            return 0;
        }
    }
    case STRING:
        return 1;
    case PCURVE:
        return calc_pcurve_segments(static_cast<const pcurve *>(record));
    default:
        return 0;
    }
}

// Walks the points the counts would give, measures on each adjoining face how far the surface
// leaves the chord, and raises the running counts in place where that exceeds tol. The caller
// reads the new total from counts[n]. After -1 the counts may be partly raised and must be
// dropped.
int refine_pcurve_segments_on_faces(gco_data *entries, const ogl_edge *edge, double tol, int n, const double *params,
                                    double *counts)
{
    const struct edge *se = nullptr;
    const face *f1 = refinable_face(entries, edge, &se);
    pcurve *pc = const_cast<pcurve *>(pcurve_of(entries, edge->curvid));
    if (!f1 || !pc || n < 1 || !(tol > 0.0))
        return -1;
    double t0 = 0.0, t1 = 1.0;
    get_pcurve_extents(pc, &t0, &t1);
    // An empty parameter range would make the normalisation below divide by zero.
    if (!(t1 != t0))
        return -1;

    // The uv mode reads points off face 1's surface through its uv curve.
    const face *f2 = se->nface == 2 ? face_record(entries, edge->face_id[1]) : nullptr;
    pcurve *uv1 = uv_curve_at(f1, edge->face_pos[0]);
    pcurve *uv2 = f2 ? uv_curve_at(f2, edge->face_pos[1]) : nullptr;
    // With two faces both u,v curves are required; if one is missing, the points come from the
    // pcurve itself and the u,v from projection.
    const bool uv_mode = se->nface == 2 ? (uv1 && uv2) : uv1 != nullptr;

    auto point_at = [&](double t, double P[3]) {
        if (!uv_mode)
            return eval_pcurve(pc, 1, &t, 0, P);
        // The u,v curves run from 0 to 1 while t is the pcurve's own parameter: with extents 2 and
        // 6, t = 3 becomes 0.25.
        double s = (t - t0) / (t1 - t0), uvp[3];
        if (eval_pcurve(uv1, 1, &s, 1, uvp) != 0)
            return -1;
        return eval_gco_surface(entries, f1->surfid, 1, uvp, P);
    };

    // Per face slot of the store edge: its face, surface and last u,v.
    struct slot {
        int face_id = -1;
        const face *f = nullptr;
        pcurve *uvc = nullptr;
        double prev_uv[2] = {0, 0};
        bool prev_known = false;  // the previous point's u,v was made at the previous step
    } slots[2];
    for (int k = 0; k < 2; k++) {
        slots[k].face_id = se->faceid[k];
        slots[k].f = face_record(entries, se->faceid[k]);
        // The slots follow the store edge's face order, which need not be that of the facet edge,
        // so the position is looked up by face id.
        if (uv_mode && slots[k].f)
            slots[k].uvc = uv_curve_at(slots[k].f, position_in_face(edge, se->faceid[k]));
    }
    // In uv mode the u,v is read from the slot's curve and start_from_prev has no effect.
    // Otherwise P is projected onto the surface, starting from the slot's prev_uv when asked, so
    // prev_uv has to be set before such a call.
    auto uv_on = [&](slot &s, double t, const double P[3], bool start_from_prev, double uv[2]) {
        if (uv_mode) {
            if (!s.uvc)
                return -1;
            double p = (t - t0) / (t1 - t0), out[3];
            if (eval_pcurve(s.uvc, 1, &p, 1, out) != 0)
                return -1;
            uv[0] = out[0];
            uv[1] = out[1];
            return 0;
        }
        double out9[9];
        if (start_from_prev) {
            uv[0] = s.prev_uv[0];
            uv[1] = s.prev_uv[1];
        }
        return project_point_to_gco_surface(P, entries, s.f->surfid, tol / 100.0, start_from_prev ? 1 : 0, 0, out9, uv);
    };

    double prev[3];
    double prev_t = params[0];
    if (point_at(params[0], prev) != 0)
        return -1;
    int N = total_of(counts, n);
    if (N < 1)
        return 0;
    int i = 0;
    // k is the running count at which the next point lies. It has no step in the loop header
    // because added segments make it jump.
    for (int k = 1; k <= N;) {
        double t;
        if (k < N) {
            // i never moves back, since k grows from step to step. With counts 0, 2.5, 4 and
            // params 0, 1, 3, k = 3 stops at i = 1 and gives t = 1 + 0.5 / 1.5 * 2, about 1.667.
            while (i < n - 1 && !(counts[i] < k && k <= counts[i + 1]))
                i++;
            const double span = counts[i + 1] - counts[i];
            t = span > 0.0 ? params[i] + (k - counts[i]) / span * (params[i + 1] - params[i]) : params[i + 1];
        } else {
            // The last point is set to the end parameter itself, because counts[n] is seldom
            // exactly N.
            t = params[n];
            i = n - 1;
        }
        double P[3];
        if (point_at(t, P) != 0)
            return -1;
        const double chord = dist(P, prev);
        int F = 0;
        bool made_uv[2] = {false, false};
        double now_uv[2][2] = {{0, 0}, {0, 0}};
        // Chords of up to 10 * tol are left as they are. For longer ones by_length below comes to
        // at least 1.
        if (chord * chord > 100.0 * tol * tol) {
            for (int s = 0; s < 2; s++) {
                slot &sl = slots[s];
                if (sl.face_id < 0 || !sl.f)
                    continue;
                double uv_prev[2] = {sl.prev_uv[0], sl.prev_uv[1]};
                // The previous u,v is made afresh on the first step and after a step that made
                // none, such as one with a short chord.
                if (!sl.prev_known || uv_mode) {
                    if (uv_on(sl, prev_t, prev, false, uv_prev) != 0)
                        continue;
                }
                double uv_now[2] = {uv_prev[0], uv_prev[1]};
                sl.prev_uv[0] = uv_prev[0];
                sl.prev_uv[1] = uv_prev[1];
                // A failed projection leaves this face out for the step, while a failed surface
                // evaluation below ends the whole refinement.
                if (uv_on(sl, t, P, true, uv_now) != 0)
                    continue;
                made_uv[s] = true;
                now_uv[s][0] = uv_now[0];
                now_uv[s][1] = uv_now[1];
                // The surface point at the middle of the two u,v pairs stands for the face between
                // the points; its distance from the line through them is the sag.
                const double mid_uv[2] = {0.5 * (uv_prev[0] + uv_now[0]), 0.5 * (uv_prev[1] + uv_now[1])};
                double M[3];
                if (eval_gco_surface(entries, sl.f->surfid, 1, mid_uv, M) != 0)
                    return -1;
                double foot[3], along = 0.0, d = 0.0;
                util_project_point_to_line(prev, P, M, 3, foot, &along, &d);
                if (d > tol) {
                    // Sag falls with the square of the number of pieces, hence the root. With tol
                    // = 0.01, d = 0.1 and a chord of 0.25, by_sag is 3 and by_length 2, so 2
                    // segments are added. The face asking for more decides.
                    const double by_sag = std::trunc(std::sqrt(d / tol));
                    const double by_length = std::trunc(0.1 * chord / tol);
                    F = std::max(F, int(std::min({by_sag, by_length, kMostSegments})));
                }
            }
        }
        // Done for both slots on every step, so a u,v from an older point is not taken for that of
        // the new prev.
        for (int s = 0; s < 2; s++) {
            slots[s].prev_known = made_uv[s];
            if (made_uv[s]) {
                slots[s].prev_uv[0] = now_uv[s][0];
                slots[s].prev_uv[1] = now_uv[s][1];
            }
        }
        if (F >= 1) {
            // The F new segments are spread by parameter from the start to the end of the current
            // interval, and later entries rise by the full F, which keeps the counts ascending.
            // With F = 2, i = 1 and params 0, 1, 3, counts 0, 2.5, 4 become about 0, 3.17, 6.
            const double width = params[i + 1] - params[0];
            for (int j = 1; j <= i; j++)
                counts[j] += width != 0.0 ? F * (params[j] - params[0]) / width : 0.0;
            for (int j = i + 1; j <= n; j++)
                counts[j] += F;
            if (double(N) + F > kMostSegments)
                return -1;
            // N and k both move on by F, so the steps left still fall by one each time and the
            // loop ends.
            N += F;
            k += F + 1;
        } else {
            k += 1;
        }
        prev[0] = P[0];
        prev[1] = P[1];
        prev[2] = P[2];
        prev_t = t;
    }
    return 0;
}

int calc_pcurve_edge_segments(gco_data *entries, const ogl_edge *edge, double tol)
{
    const struct edge *se = nullptr;
    const pcurve *pc = pcurve_of(entries, edge->curvid);
    // An edge without a matching face edge, or whose curve is no pcurve, gets the plain count of
    // its curve with no refinement.
    if (!refinable_face(entries, edge, &se) || !pc) {
        const gco_data &c = entries[edge->curvid];
        if (c.he_id < 0 || !c.header)
            return 0;
        return calc_curve_segments(c.entity, c.header->entity_type, tol);
    }
    distribution d;
    if (build_distribution(pc, &d) != 0)
        return 0;
    // Taken before the refinement, which changes the counts in place; it is the answer when the
    // refinement fails.
    const int first = total_of(d.counts.data(), d.n);
    if (refine_pcurve_segments_on_faces(entries, edge, tol, d.n, d.params.data(), d.counts.data()) == 0)
        return total_of(d.counts.data(), d.n);
    return first;
}

// Fills npts of each edge and gives the largest and the total segment count. On -1 the two outputs
// are not written, and edges before the failing one keep their new npts.
int calc_edge_segment_counts(gco_data *entries, int nedges, ogl_edge *edges, int *max_segs_out, int *total_segs_out)
{
    translator_option_state &o = translator_options;
    const double found = o.surf_facet_tol;
    // The edge tolerance counts when it is positive and below ten times the surface one: with 0.01
    // for surfaces, 0.05 is used, but 0.2 is passed over for 0.01.
    const double tol = (o.edge_facet_tol > 0.0 && o.edge_facet_tol < 10.0 * found) ? o.edge_facet_tol : found;
    // The distribution of a pcurve reads its tolerance from the option state.
    o.surf_facet_tol = tol;
    int largest = 1;
    long total = 0;
    int result = 0;
    for (int i = 0; i < nedges; i++) {
        ogl_edge &e = edges[i];
        const gco_data &c = entries[e.curvid];
        const int type = c.header ? c.header->entity_type : 0;
        int count = 0;
        if (c.he_id >= 0 && c.entity)
            count =
                type == PCURVE ? calc_pcurve_edge_segments(entries, &e, tol) : calc_curve_segments(c.entity, type, tol);
        if (count <= 0) {
            progress_error("Error in processing edge curve %s %d to tolerance %f\n", source_id_label, c.he_id, tol);
            result = -1;
            // Leaves the loop instead of returning, so that the surface tolerance is put back
            // below on failure too.
            break;
        }
        // A run of count segments has one more point than segments.
        e.npts = count + 1;
        total += count;
        largest = std::max(largest, count);
    }
    o.surf_facet_tol = found;
    if (result != 0)
        return -1;
    *max_segs_out = largest;
    *total_segs_out = int(std::min<long>(total, INT_MAX));
    return 0;
}
