// Coincident free edges of the face bodies merged; see sew_edge_merge.h.
#include "catia4_write/solids/sew_edge_merge.h"

#include "brep/check/surface_intersection_points.h"
#include "brep/split/topology_edits.h"
#include "brep/check/vertex_reposition.h"
#include "brep/fix_passes/bspline_fit.h"
#include "brep/fix_solvers/srev_edge_refit.h"
#include "catia4_write/solids/writer_utilities.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <utility>

namespace {

// An entry without a header or a record gives 0, so callers can compare the result with a kind
// without testing for null first.
int type_of(gco_data *entries, int id)
{
    return entries[id].header && entries[id].entity ? entries[id].header->entity_type : 0;
}

// The cast is unchecked: the caller must already know that the entry is live and holds a T,
// through type_of, topology_entry_type or the topology that led to the id.
template <class T>
T *rec(gco_data *entries, int id)
{
    return static_cast<T *>(entries[id].entity);
}

void negate(double *a)
{
    for (int i = 0; i < 3; i++)
        a[i] = -a[i];
}

// An edge is free while one face uses it. merge_edge_pair raises nface to 2 on the edge it keeps
// and deletes the other, so both fail this test from then on.
bool live_free_edge(gco_data *entries, int num_ents, int id)
{
    return topology_entry_type(entries, num_ents, id) == EDGE && rec<edge>(entries, id)->nface == 1;
}

// The curve entry takes a new record of the kind given, the old freed.
void replace_curve_record(gco_data *entries, int curve, void *record, int kind)
{
    // The header outlives the freed record and is reused on the next lines with the new kind. The
    // entry takes ownership of the record, so the caller must not free it.
    free_gco_entity(entries, curve);
    entries[curve].entity = record;
    entries[curve].header->entity_type = char(kind);
}

// An entry deleted for good: record and header freed, he_id -999.
void delete_entry(gco_data *entries, int id)
{
    free_gco_entity(entries, id);
    free_entity_header(&entries[id].header);
    entries[id].he_id = GCO_ID_DELETED;
}

// Point and derivative at the normalised ends 0 and 1 (twelve doubles),
// the derivatives negated for sign -1.
int curve_end_data(gco_data *entries, int edge_id, int sign, double out[12])
{
    const double ends[2] = {0.0, 1.0};
    if (eval_gco_curve_deriv(entries, rec<edge>(entries, edge_id)->curvid, 2, ends, 1, out) != 0)
        return 1005;
    // The two ends are not swapped, only their derivatives turned. With sign -1 the data at offset
    // 0 is still the curve's own start, which is why merge_edge_group compares start with end when
    // signs differ.
    if (sign < 0) {
        negate(out + 3);
        negate(out + 9);
    }
    return 0;
}

// The greatest distance from the samples to the edge's curve. Samples hold six doubles apiece,
// point then derivative, hence the division by 6.
double deviation_from(gco_data *entries, const std::vector<double> &samples, int edge_id, double t)
{
    double dev = 0;
    max_curve_deviation(samples.data(), int(samples.size() / 6), entries, rec<edge>(entries, edge_id)->curvid, t, &dev);
    return dev;
}

int sample_edge(gco_data *entries, int edge_id, std::vector<double> *samples)
{
    return sample_curve_points(entries, rec<edge>(entries, edge_id)->curvid, samples);
}

}  // namespace

// Tests the squared sine of the angle against 0.008, about 5.1 degrees, with no need for unit
// vectors. For a = (1,0,0) and b = (1,0.05,0) the difference 0.0025 is below 0.00802 and gives 1;
// with b = (1,0.1,0) 0.01 exceeds 0.00808 and gives 0. Opposite vectors fail on ab > 0, and so
// does a zero vector.
int tangents_parallel(const double a[3], const double b[3])
{
    const double ab = dot(a, b), aa = dot(a, a), bb = dot(b, b);
    return ab > 0 && 0.008 * aa * bb > std::fabs(ab * ab - aa * bb) ? 1 : 0;
}

// Gives the parameters that bound the curve's spans and returns how many samples a span needs:
// degree + 1 for a pcurve with knots, 0 when the caller is to choose the number for the two
// extents, -1 on failure.
int curve_sample_knots(gco_data *entries, int curve, std::vector<double> *knots)
{
    const pcurve *pc = type_of(entries, curve) == PCURVE ? rec<pcurve>(entries, curve) : nullptr;
    if (pc && pc->knots) {
        int count = 0;
        double *distinct = nullptr;
        if (get_distinct_knots(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count, &distinct) != 0)
            return -1;
        knots->assign(distinct, distinct + count);
        // The list of distinct knots belongs to this function once it has been copied out.
        free(distinct);
        return pc->degree + 1;
    }
    double t0 = 0, t1 = 0;
    if (get_gco_curve_extents(entries, curve, &t0, &t1) != 0)
        return -1;
    *knots = {t0, t1};
    return 0;
}

// Fills six doubles per sample, point then derivative. The parameters lie span by span and keep
// slightly inside both curve ends. Returns 1005 when the curve cannot be evaluated and 1003 when
// memory runs out.
int sample_curve_points(gco_data *entries, int curve, std::vector<double> *points)
{
    std::vector<double> k;
    int m = curve_sample_knots(entries, curve, &k);
    if (m < 0)
        return 1005;
    // A conic gets samples in proportion to its parameter range: a range of 1.5 gives 1.5 * 20 / 3
    // + 1 = 11. Other curves without knots get 10.
    if (m == 0)
        m = type_of(entries, curve) == CONIC ? int((k[1] - k[0]) * 20 / 3) + 1 : 10;
    const size_t n = k.size();
    // The code below reads k[1] and k[n - 2] and divides by m, so it needs two knots and one step
    // at least.
    if (n < 2 || m < 1)
        return 1005;
    std::vector<double> p;
    try {
        // One span of m steps yields m parameters, and three more come from the two leading ones
        // and the last. Knots 0 and 1 with m = 10 give 13.
        p.reserve((n - 1) * size_t(m) + 3);
        const double a = 0.9999 * k[0] + 0.0001 * k[1];
        p.push_back(a);
        // The second sample lies a third of a step in, so the first span's samples are shifted off
        // the even division. With knots 0 and 1 and m = 10 they run 0.0001, 0.0334, 0.1334 and so
        // on up to 0.9333.
        p.push_back(a + (k[1] - a) / (3.0 * m));
        for (size_t j = 1; j < n; j++) {
            const double step = (k[j] - (j == 1 ? a : k[j - 1])) / m;
            for (int i = 1; i < m; i++)
                p.push_back(p.back() + step);
            // Inner knots are sampled exactly, which also stops rounding from building up across
            // spans. In the last span the step is cut to about two thirds, because the samples
            // there may carry the shift of a third and a full step would overrun the end.
            p.push_back(j + 1 == n ? p.back() + 0.666 * step : k[j]);
        }
        p.push_back(0.9999 * k[n - 1] + 0.0001 * k[n - 2]);
        points->assign(6 * p.size(), 0.0);
    } catch (const std::bad_alloc &) {
        return 1003;
    }
    // The flag 0 marks parameters in the curve's own range; the calls that pass 0, 0.5 or 1 as a
    // fraction of the curve use 1.
    if (eval_gco_curve_deriv(entries, curve, int(p.size()), p.data(), 0, points->data()) != 0)
        return 1005;
    return 0;
}

// Reads the position of each six-double sample and measures its distance to the curve. A sample
// that cannot be projected adds nothing to the maximum, and the return value is 0 either way.
int max_curve_deviation(const double *points, int count, gco_data *entries, int curve, double t, double *max)
{
    *max = 0;
    for (int i = 0; i < count; i++) {
        double foot[3], u = 0, d = 0;
        // The projection tolerance is a hundredth of t, so that the error of the foot stays small
        // beside the t that callers compare the distance with.
        if (project_point_to_gco_curve_tol(entries, curve, points + 6 * i, 0.01 * t, foot, &u, &d) == 0)
            *max = std::max(*max, d);
    }
    return 0;
}

// Decides whether two edges between the same two vertices can become one. Returns 1 when they can,
// 0 when the ends agree but the curves drift apart by t or more, 1008 when vertices, end points or
// end directions disagree, and otherwise the code of a failed evaluation or sampling.
int check_edge_pair_offset(gco_block *store, const int pair[2], double t, double *deviation, bool debug)
{
    gco_data *entries = store->gco_data;
    *deviation = 100 * t;
    const edge *A = rec<edge>(entries, pair[0]), *B = rec<edge>(entries, pair[1]);
    // The order of the vertices tells whether B runs with A or against it; the sign is needed to
    // compare derivatives below.
    int sign = 0;
    if (B->vertid[0] == A->vertid[0] && B->vertid[1] == A->vertid[1])
        sign = 1;
    else if (B->vertid[0] == A->vertid[1] && B->vertid[1] == A->vertid[0])
        sign = -1;
    else
        return 1008;
    for (int end = 0; end < 2; end++) {
        // A's vertex is projected on both curves, so the two points compared belong to the same
        // end whichever way B runs.
        const double *org = rec<vertex>(entries, A->vertid[end])->org;
        double ea[6], eb[6], foot[3], ua = 0, ub = 0, d = 0;
        if (project_point_to_gco_curve_tol(entries, A->curvid, org, 0.05 * t, foot, &ua, &d) != 0 ||
            project_point_to_gco_curve_tol(entries, B->curvid, org, 0.05 * t, foot, &ub, &d) != 0 ||
            eval_gco_curve_deriv(entries, A->curvid, 1, &ua, 0, ea) != 0 ||
            eval_gco_curve_deriv(entries, B->curvid, 1, &ub, 0, eb) != 0)
            return 1005;
        if (sign < 0)
            negate(eb + 3);
        const double g[3] = {ea[0] - eb[0], ea[1] - eb[1], ea[2] - eb[2]};
        const double g2 = dot(g, g);
        if (g2 > t * t) {
            // Near misses, up to five times the tolerance, are logged to show pairs that a
            // slightly larger t would have joined.
            if (debug && g2 < 25 * t * t)
                progress_info("Merge offset distance %f for edges %d, %d\n", std::sqrt(g2), pair[0], pair[1]);
            return 1008;
        }
        if (dot(ea + 3, eb + 3) < 0)
            return 1008;
    }
    std::vector<double> samples;
    const int status = sample_edge(entries, pair[0], &samples);
    // The end checks come first because they are cheap; the samples along A then catch curves that
    // share their ends but bulge apart, such as an arc and its chord.
    if (status != 0)
        return status;
    *deviation = deviation_from(entries, samples, pair[1], t);
    if (*deviation < t)
        return 1;
    if (debug && *deviation < 5 * t)
        progress_info("Merge offset distance %f for edges %d, %d\n", *deviation, pair[0], pair[1]);
    return 0;
}

namespace {

// A's curve entry takes a copy of B's record, reversed when asked.
template <class T>
void take_other_curve(gco_data *entries, int ca, int cb, bool reversed, T *(*copy)(T **), void (*reverse)(T **),
                      int kind)
{
    // A copy is needed because merge_edge_pair deletes B's curve entry, record included, right
    // after the choice. If copying fails, A keeps its own curve.
    T *c = copy(reinterpret_cast<T **>(&entries[cb].entity));
    if (!c)
        return;
    if (reversed)
        reverse(&c);
    replace_curve_record(entries, ca, c, kind);
}

}  // namespace

// Used when the two curves practically coincide, so the simpler one is kept: a string before a
// conic, a conic before the rest, and of two pcurves the one of lower degree, or of equal degree
// with fewer points. Degree 3 with 12 points in A gives way to degree 3 with 8 in B; on a tie A's
// curve stays.
int choose_merged_edge_curve(gco_block *store, const int pair[2], const int signs[2])
{
    gco_data *entries = store->gco_data;
    const int ca = rec<edge>(entries, pair[0])->curvid, cb = rec<edge>(entries, pair[1])->curvid;
    const int a = type_of(entries, ca), b = type_of(entries, cb);
    // Only the product of the signs counts: two edges that both run against the group's first edge
    // run the same way as each other, and B's curve then needs no reversal.
    const bool reversed = signs[0] * signs[1] < 0;
    if (a == STRING)
        return 0;
    if (b == STRING) {
        take_other_curve(entries, ca, cb, reversed, copy_string, reverse_string, STRING);
        return 0;
    }
    if (a == CONIC)
        return 0;
    if (b == CONIC) {
        take_other_curve(entries, ca, cb, reversed, copy_conic, reverse_conic, CONIC);
        return 0;
    }
    if (a == PCURVE && b == PCURVE) {
        const pcurve *pa = rec<pcurve>(entries, ca), *pb = rec<pcurve>(entries, cb);
        if (pa->degree > pb->degree || (pa->degree == pb->degree && pb->npoints < pa->npoints))
            take_other_curve(entries, ca, cb, reversed, copy_pcurve, reverse_pcurve, PCURVE);
    }
    return 0;
}

namespace {

// A line string whose two ends are moved onto both surfaces (the midpoint
// of their feet, or the point where the surfaces meet when that lies
// nearer): 0 and the ends, -1 to keep the curve as it is.
int merged_line_ends(gco_data *entries, int curve, int s1, int s2, double t, double ends_out[6])
{
    double ends[6], dir[3];
    if (get_line_from_string(rec<string>(entries, curve), ends, dir) != 0)
        return -1;
    // Feet no more than a tenth of t apart are close enough for their midpoint to serve. With t =
    // 0.01 the search for the surfaces' meeting point starts once the gap exceeds 0.001.
    const double g = 0.1 * t;
    for (int e = 0; e < 2; e++) {
        double f1[9], f2[9], uv1[2], uv2[2];
        if (project_point_to_gco_surface(ends + 3 * e, entries, s1, 0.01 * t, 0, 0, f1, uv1) != 0 ||
            project_point_to_gco_surface(ends + 3 * e, entries, s2, 0.01 * t, 0, 0, f2, uv2) != 0)
            return -1;
        double *out = ends_out + 3 * e;
        for (int i = 0; i < 3; i++)
            out[i] = 0.5 * (f1[i] + f2[i]);
        const double gap[3] = {f1[0] - f2[0], f1[1] - f2[1], f1[2] - f2[2]};
        const double q = std::sqrt(dot(gap, gap));
        if (q <= g)
            continue;
        // The search starts from the foot on the first surface. If it fails, the midpoint already
        // stored in out stands.
        double P[3] = {f1[0], f1[1], f1[2]}, na[3], nb[3];
        if (point_to_surface_intersection(entries, s1, s2, 0.01 * t, P, na, nb, uv1, uv2, 0) != 0)
            continue;
        const double off[3] = {P[0] - out[0], P[1] - out[1], P[2] - out[2]};
        // The meeting point is taken when it lies nearer to the midpoint than the width of the
        // gap. Surfaces that meet at a shallow angle can intersect far from the edge, and such a
        // point would drag the end away.
        if (std::sqrt(dot(off, off)) < q)
            std::copy(P, P + 3, out);
    }
    return 0;
}

// The full section conic cut to the edge's vertices, running the way its
// curve runs from the first vertex. 0, or -1 when that cannot be done.
int section_along_edge(gco_data *entries, int edge_id, conic *section)
{
    const edge *A = rec<edge>(entries, edge_id);
    double ends[6], start[6];
    const double zero = 0.0;
    for (int e = 0; e < 2; e++)
        std::copy(rec<vertex>(entries, A->vertid[e])->org, rec<vertex>(entries, A->vertid[e])->org + 3, ends + 3 * e);
    // The derivative at the curve's start tells which of the two arcs between the vertices is
    // meant, since the end points alone fit both.
    if (eval_gco_curve_deriv(entries, A->curvid, 1, &zero, 1, start) != 0)
        return -1;
    return trim_conic_to_points(section, ends, start + 3);
}

}  // namespace

// Builds a curve for the kept edge from the surfaces on its two sides. A->faceid[1] must already
// name the second face and B's curve must still exist, so merge_edge_pair calls this after it has
// linked the face and before it deletes B. The record returned belongs to the caller.
int make_merged_edge_curve(gco_block *store, const int pair[2], double t, void **record, int *kind)
{
    gco_data *entries = store->gco_data;
    const edge *A = rec<edge>(entries, pair[0]);
    const int C = A->curvid, a = type_of(entries, C), b = type_of(entries, rec<edge>(entries, pair[1])->curvid);
    const int s1 = rec<face>(entries, A->faceid[0])->surfid, s2 = rec<face>(entries, A->faceid[1])->surfid;
    *record = nullptr;
    *kind = a;
    if (a == STRING && b == STRING) {
        double ends[6];
        if (merged_line_ends(entries, C, s1, s2, t, ends) == 0) {
            string **s = reinterpret_cast<string **>(&entries[C].entity);
            set_string_end_point(s, ends, 0);
            set_string_end_point(s, ends + 3, 1);
        }
        // The caller frees the entry's present record when it installs the new one, so a copy is
        // handed over and not the entry's own pointer.
        copy_curve(&entries[C].entity, STRING, record);
        return 0;
    }
    const int k1 = type_of(entries, s1), k2 = type_of(entries, s2);
    // A plane and a surface of revolution can meet in an exact conic, which is tried before any
    // fit. Failure to build or trim it falls through to the fit.
    if (a == CONIC && b == CONIC && ((k1 == PLANE && k2 == SREVOLUTION) || (k1 == SREVOLUTION && k2 == PLANE))) {
        const int pl = k1 == PLANE ? s1 : s2, sr = k1 == PLANE ? s2 : s1;
        conic *section = nullptr;
        if (srev_plane_section_conic(rec<srevolution>(entries, sr), rec<plane>(entries, pl), &section) == 0 &&
            section_along_edge(entries, pair[0], section) == 0) {
            *record = section;
            *kind = CONIC;
            return 0;
        }
        // The section may have been built and then failed in trimming, so it is released here
        // before the fit takes over.
        free_conic(&section);
    }
    pcurve *fit = nullptr;
    // The fit works to a tenth of t, the same bound below which merge_edge_pair accepts an
    // existing curve unchanged.
    if (fit_bspline_to_curve(entries, C, 3, 1, s1, s2, 0.1 * t, &fit) == 0 && fit) {
        *record = fit;
        *kind = PCURVE;
        return 0;
    }
    free_pcurve(&fit);
    copy_curve(&entries[C].entity, a, record);
    return 0;
}

// Makes pair[0] the shared edge of both faces and deletes pair[1] with its curve. Both must be
// free edges between the same vertices, and signs give their running directions relative to a
// common one. Returns 1008 when B's face or loop entry is not found, before anything has changed,
// or when B is missing from an open edge's vertex list, by which time the faces are already
// joined.
int merge_edge_pair(gco_block *store, const int pair[2], const int signs[2], double deviation, double t, bool debug)
{
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    edge *A = rec<edge>(entries, pair[0]);
    const edge *B = rec<edge>(entries, pair[1]);
    const int F = B->faceid[0];
    face *f = topology_entry_type(entries, n, F) == FACE ? rec<face>(entries, F) : nullptr;
    int dom = -1, pos = -1, at = -1;
    if (!f || f->ndom < 1 || find_face_domain_edge(f, pair[1], &dom, &pos, &at) != 0)
        return 1008;
    A->faceid[1] = F;
    A->nface = 2;
    f->edgeptr[at] = pair[0];
    // The loop entry now names A, so its sense must flip if A runs against B. A direction of -1
    // with signs 1 and -1 becomes 1, and the loop is still walked the same way.
    f->direction[at] *= signs[0] * signs[1];
    if (debug)
        progress_info("Merge edge %d with edge %d between vertices %d & %d, faces %d & %d\n", pair[0], pair[1],
                      A->vertid[0], A->vertid[1], A->faceid[0], F);
    // Below a tenth of t either curve serves both faces. Above it neither may lie well on the
    // other's surface, so a new curve is made from both.
    if (deviation < 0.1 * t) {
        choose_merged_edge_curve(store, pair, signs);
    } else {
        void *record = nullptr;
        int kind = 0;
        make_merged_edge_curve(store, pair, t, &record, &kind);
        if (record)
            replace_curve_record(entries, A->curvid, record, kind);
    }
    // The curve goes first because its id is read from B's record, which the next line frees.
    // After that B must not be used, and pair[1] serves merely as a number to search for.
    delete_entry(entries, B->curvid);
    delete_entry(entries, pair[1]);
    const bool closed = A->vertid[0] == A->vertid[1];
    // A closed edge has one vertex at both ends, so a single pass avoids removing and
    // repositioning twice.
    for (int end = 0; end < (closed ? 1 : 2); end++) {
        vertex *v = rec<vertex>(entries, A->vertid[end]);
        if (closed) {
            remove_vertex_edge(v, pair[1]);
        } else {
            int32_t *hit = std::find(v->edgelist, v->edgelist + v->ncurves, pair[1]);
            if (v->ncurves == 0 || hit == v->edgelist + v->ncurves)
                return 1008;
            // Closing the gap keeps the order of the vertex's other edges.
            std::copy(hit + 1, v->edgelist + v->ncurves, hit);
            v->ncurves--;
        }
        // The vertex is moved after its list has lost the deleted edge and A has its final curve,
        // so that the new position is found from the edges that remain.
        reposition_vertex_on_edges(entries, n, A->vertid[end], 0.05 * t);
    }
    return 0;
}

namespace {

// A handler's answer to scan_coincident_sets: whether to go on after a set, and the return code if
// not. The code is ignored while stop is false.
struct scan_step {
    bool stop;  // the scan ends here with code
    int code;
};

// Per edge of the group in order that is not yet used: the later unused
// edges whose end tangents agree with it (match gives the sign, 0 for
// none) and whose curves lie within t of its samples join its set, and
// handle(members, signs, deviation of the last joined) decides what
// becomes of the set. The end data are twelve doubles per edge.
template <class Match, class Handle>
int scan_coincident_sets(gco_data *entries, const int *group, int n, const int *first_signs, double t, Match match,
                         Handle handle)
{
    // Marks positions in the group, not entity ids. A handler may delete edges that joined a set,
    // and the mark keeps the scan from sampling them later.
    std::vector<char> used(size_t(n), 0);
    std::vector<double> samples;
    for (int i = 0; i < n; i++) {
        if (used[size_t(i)])
            continue;
        const int status = sample_edge(entries, group[i], &samples);
        if (status != 0)
            return status;
        std::vector<int> members{group[i]}, signs{first_signs ? first_signs[i] : 1};
        double kept = 0;
        for (int j = i + 1; j < n; j++) {
            const int sign = used[size_t(j)] ? 0 : match(i, j);
            if (sign == 0)
                continue;
            // Candidates are measured against the set's first edge alone, so two later members can
            // lie further than t from each other.
            const double dev = deviation_from(entries, samples, group[j], t);
            if (dev < t) {
                members.push_back(group[j]);
                signs.push_back(sign);
                used[size_t(j)] = 1;
                // With two members this is the deviation of that very pair, and the handlers read
                // it in no other case.
                kept = dev;
            }
        }
        if (members.size() < 2)
            continue;
        const scan_step step = handle(members, signs, kept);
        if (step.stop)
            return step.code;
        used[size_t(i)] = 1;
    }
    return 0;
}

// Lays out twelve doubles per edge: start point, start derivative, end point, end derivative. A
// null signs array counts as 1 throughout. The data is gathered once, before the scan starts
// deleting edges.
int group_end_data(gco_data *entries, const int *group, const int *signs, int n, std::vector<double> *ends)
{
    ends->assign(size_t(12 * n), 0.0);
    for (int i = 0; i < n; i++)
        if (curve_end_data(entries, group[i], signs ? signs[i] : 1, &(*ends)[size_t(12 * i)]) != 0)
            return 1005;
    return 0;
}

}  // namespace

// Closed edges share a single vertex, which says nothing about their direction, so the match takes
// the sign from the tangents. Both orders are tried: ends alike gives 1, and end against the
// reversed start of the other gives -1.
int merge_closed_edge_group(gco_block *store, const int *group, int n, double t, bool debug)
{
    std::vector<double> ends;
    if (group_end_data(store->gco_data, group, nullptr, n, &ends) != 0)
        return 1005;
    const auto match = [&](int i, int j) {
        const double *ei = &ends[size_t(12 * i)], *ej = &ends[size_t(12 * j)];
        const double rs[3] = {-ej[3], -ej[4], -ej[5]}, re[3] = {-ej[9], -ej[10], -ej[11]};
        if (tangents_parallel(ei + 9, ej + 9) && tangents_parallel(ei + 3, ej + 3))
            return 1;
        return tangents_parallel(ei + 9, rs) && tangents_parallel(ei + 3, re) ? -1 : 0;
    };
    // A pair that cannot be merged stays as it is; more than two gives up.
    const auto handle = [&](const std::vector<int> &members, const std::vector<int> &signs, double dev) {
        if (members.size() > 2)
            return scan_step{true, 1008};
        merge_edge_pair(store, members.data(), signs.data(), dev, t, debug);
        return scan_step{false, 0};
    };
    return scan_coincident_sets(store->gco_data, group, n, nullptr, t, match, handle);
}

// For three or more open edges between the same two vertices, whose signs the caller derived from
// the vertex order. Several separate curves may join these vertices, so the scan first sorts them
// into coincident sets.
int merge_edge_group(gco_block *store, const int *group, const int *signs, int n, double t, bool debug)
{
    std::vector<double> ends;
    if (group_end_data(store->gco_data, group, signs, n, &ends) != 0)
        return 1005;
    const auto match = [&](int i, int j) {
        const double *ei = &ends[size_t(12 * i)], *ej = &ends[size_t(12 * j)];
        // A derivative of an edge with sign -1 is already negated but still stored under the
        // curve's own ends. If i runs from V1 to V2 and j from V2 to V1, the start of i lies at
        // V1, where j ends.
        const bool agree = signs[i] != signs[j]
                               ? tangents_parallel(ei + 3, ej + 9) && tangents_parallel(ei + 9, ej + 3)
                               : tangents_parallel(ei + 9, ej + 9) && tangents_parallel(ei + 3, ej + 3);
        return agree ? signs[j] : 0;
    };
    const auto handle = [&](const std::vector<int> &members, const std::vector<int> &member_signs, double dev) {
        if (members.size() > 2)
            return scan_step{
                // Three or more coincident edges need a choice of partners, made by the faces'
                // directions. Its code ends this scan, 0 included; edges still free are grouped
                // again when merge_free_edge_groups reaches them.
                true, pair_coincident_edges(store, members.data(), member_signs.data(), int(members.size()), t, debug)};
        const int r = merge_edge_pair(store, members.data(), member_signs.data(), dev, t, debug);
        return scan_step{r != 0, r};
    };
    return scan_coincident_sets(store->gco_data, group, n, signs, t, match, handle);
}

// Pairs edges that lie on top of one another by the side on which their faces leave the edge. The
// directions are compared near the middle of the first edge, and faces pointing most nearly the
// same way are joined. With an odd n the last edge stays free.
int pair_coincident_edges(gco_block *store, const int *group, const int *signs, int n, double t, bool debug)
{
    gco_data *entries = store->gco_data;
    std::vector<double> at(size_t(6 * n)), inward(size_t(3 * n));
    const double half = 0.5;
    if (eval_gco_curve_deriv(entries, rec<edge>(entries, group[0])->curvid, 1, &half, 1, &at[0]) != 0)
        return 1005;
    for (int i = 1; i < n; i++) {
        const int c = rec<edge>(entries, group[i])->curvid;
        double foot[3], u = 0, d = 0;
        // The other edges are evaluated at the foot of the first edge's midpoint, because equal
        // parameters need not mean equal places on different curves.
        if (project_point_to_gco_curve_tol(entries, c, &at[0], t, foot, &u, &d) != 0 ||
            eval_gco_curve_deriv(entries, c, 1, &u, 0, &at[size_t(6 * i)]) != 0)
            return 1005;
    }
    for (int i = 0; i < n; i++) {
        const edge *E = rec<edge>(entries, group[i]);
        const face *f = rec<face>(entries, E->faceid[0]);
        int dom = -1, pos = -1, k = -1;
        const int sense = find_face_domain_edge(f, group[i], &dom, &pos, &k) == 0 ? f->direction[k] : 1;
        double *p = &at[size_t(6 * i)];
        // Turned into the loop's sense, the tangent no longer depends on which way the curve
        // happens to run.
        if (sense < 0)
            negate(p + 3);
        double s9[9], uv[2], normal[3];
        // The surface normal crossed with the tangent gives a unit vector in the tangent plane, to
        // the left of the loop's direction. With normal (0,0,1) and tangent (1,0,0) it is (0,1,0).
        // Failure to obtain it returns 1009 before any pair has been merged.
        if (project_point_to_gco_surface(p, entries, f->surfid, t, 0, 0, s9, uv) != 0 ||
            util_unit_cross_product(s9 + 3, s9 + 6, normal, 1e-12) != 0 ||
            util_unit_cross_product(normal, p + 3, &inward[size_t(3 * i)], 1e-12) != 0)
            return 1009;
    }
    std::vector<int> left;
    for (int i = 0; i < n; i++)
        left.push_back(i);
    std::vector<double> samples;
    while (left.size() > 1) {
        const int first = left[0];
        size_t best = 1;
        // The largest dot product means the smallest angle. For directions at 0, 180, 10 and 170
        // degrees the first takes the one at 10, and 180 and 170 are left for each other.
        for (size_t j = 2; j < left.size(); j++)
            if (dot(&inward[size_t(3 * first)], &inward[size_t(3 * left[j])]) >
                dot(&inward[size_t(3 * first)], &inward[size_t(3 * left[best])]))
                best = j;
        const int partner = left[best];
        int status = sample_edge(entries, group[first], &samples);
        if (status != 0)
            return status;
        const double dev = deviation_from(entries, samples, group[partner], t);
        const int pair[2] = {group[first], group[partner]}, s[2] = {signs[first], signs[partner]};
        if ((status = merge_edge_pair(store, pair, s, dev, t, debug)) != 0)
            return status;
        // The partner sits at index 1 or later, so it is erased first; erasing the front before it
        // would shift its index.
        left.erase(left.begin() + long(best));
        left.erase(left.begin());
    }
    return 0;
}

namespace {

// The (lower, higher) vertex pair of an edge as one key.
uint64_t ends_key(const edge *x)
{
    // Ordering the ids gives an edge and its reverse the same key: 3 to 7 and 7 to 3 both put 3 in
    // the upper half and 7 in the lower.
    const std::pair<int, int> p = std::minmax(x->vertid[0], x->vertid[1]);
    return uint64_t(uint32_t(p.first)) << 32 | uint32_t(p.second);
}

}  // namespace

// Merges the free edges listed in E wherever two or more join the same vertices. A group that ends
// in 1008 does not stop the others but makes the final result 1008; other failures return at once,
// with the earlier merges kept.
int merge_free_edge_groups(gco_block *store, const std::vector<int> &E, double t, bool debug)
{
    // The positions of E by the (lower, higher) vertex pair of their edge:
    // a group is found among the edges between the same two vertices alone.
    // Each pair's positions, rising, are one run of `at`; a pair is found
    // by hashing, whatever the number of edges.
    std::unordered_map<uint64_t, int> run_of;
    std::vector<int> run_start, run_fill, at;
    std::vector<int> run_at(E.size(), -1);
    run_of.reserve(E.size());
    for (size_t k = 0; k < E.size(); k++)
        if (live_free_edge(store->gco_data, store->num_ents, E[k])) {
            // A new vertex pair takes the next run number, which is the present length of
            // run_fill; a known pair keeps the number it has.
            const auto r = run_of.emplace(ends_key(rec<edge>(store->gco_data, E[k])), int(run_fill.size()));
            if (r.second)
                run_fill.push_back(0);
            run_at[k] = r.first->second;
            run_fill[size_t(run_at[k])]++;
        }
    run_start.assign(run_fill.size() + 1, 0);
    // Running sums turn the counts into run starts: counts 2 and 1 give 0, 2, 3, and the extra
    // last entry closes the final run.
    for (size_t r = 0; r < run_fill.size(); r++)
        run_start[r + 1] = run_start[r] + run_fill[r];
    // From here run_fill holds the next free place of a run instead of its count. Filling in order
    // of k keeps the positions within a run rising.
    run_fill.assign(run_start.begin(), run_start.end() - 1);
    at.resize(size_t(run_start.back()));
    for (size_t k = 0; k < E.size(); k++)
        if (run_at[k] >= 0)
            at[size_t(run_fill[size_t(run_at[k])]++)] = int(k);
    int result = 0;
    std::vector<int> group, signs;
    for (size_t k = 0; k < E.size(); k++) {
        gco_data *entries = store->gco_data;
        const int n = store->num_ents;
        // Tested again because an earlier group may have merged or deleted this edge since the
        // runs were built.
        if (!live_free_edge(entries, n, E[k]))
            continue;
        const edge *first = rec<edge>(entries, E[k]);
        group.assign(1, E[k]);
        signs.assign(1, 1);
        // Merging rewrites faces and curves but leaves vertid of the edges alone, so the runs
        // built at the start still fit.
        const auto found = run_of.find(ends_key(first));
        const int from = found == run_of.end() ? 0 : run_start[size_t(found->second)];
        const int to = found == run_of.end() ? 0 : run_start[size_t(found->second) + 1];
        for (int r = from; r < to; r++) {
            const size_t j = size_t(at[size_t(r)]);
            // Positions up to k have had their turn. E may name an edge more than once, and the
            // checks on the id keep an edge from being grouped, and then merged, with itself.
            if (j <= k || E[j] == E[k] || !live_free_edge(entries, n, E[j]) ||
                std::find(group.begin(), group.end(), E[j]) != group.end())
                continue;
            const edge *x = rec<edge>(entries, E[j]);
            // A closed edge satisfies this first test and gets sign 1; merge_closed_edge_group
            // works out the real sign from the tangents.
            if (x->vertid[0] == first->vertid[0] && x->vertid[1] == first->vertid[1]) {
                group.push_back(E[j]);
                signs.push_back(1);
            } else if (x->vertid[0] == first->vertid[1] && x->vertid[1] == first->vertid[0]) {
                group.push_back(E[j]);
                signs.push_back(-1);
            }
        }
        if (group.size() < 2)
            continue;
        int status = 0;
        const int count = int(group.size());
        if (first->vertid[0] == first->vertid[1]) {
            status = merge_closed_edge_group(store, group.data(), count, t, debug);
        } else if (count == 2) {
            double dev = 0;
            status = check_edge_pair_offset(store, group.data(), t, &dev, debug);
            // A 0 from the check means the curves lie too far apart. Both edges then stay free,
            // and this does not count as a failure.
            if (status == 1)
                status = merge_edge_pair(store, group.data(), signs.data(), dev, t, debug);
        } else {
            status = merge_edge_group(store, group.data(), signs.data(), count, t, debug);
        }
        if (status == 1008)
            result = 1008;
        else if (status != 0)
            return status;
    }
    return result;
}
