// Ranges, cuts, closure, equality and reversal of the curve entries.
#include "geometry/entity_ops/curve_ranges.h"

#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "gco/records/pcurve_cache.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Reads and changes the parameter ranges of conics, strings and pcurves in the entry table, and
// compares and reverses the records themselves. The entry functions switch on entry_type, whose -1
// for a null table, a negative id or an empty entry lands in the default case with the foreign
// types; no upper bound is tested, so the id must lie within the table. A cut runs from
// cut_gco_curve_at_param through get_gco_curve_extents to set_gco_curve_range, which edits the
// record or hands it to apply_pcurve_trim or set_string_range. Reversal works on the record in
// place and either mirrors a pcurve's sample cache or drops it.
int entry_type(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// Reverses count records of size doubles each in place.
void reverse_records(double *v, int count, int size)
{
    // Records are swapped whole from both ends, so the order of the doubles inside each is kept.
    // The middle record of an odd count stays, and a count of 0 or 1 changes nothing.
    for (int i = 0, j = count - 1; i < j; i++, j--)
        for (int c = 0; c < size; c++)
            std::swap(v[size * i + c], v[size * j + c]);
}

}  // namespace

int get_gco_curve_extents(gco_data *entries, int id, double *t0, double *t1)
{
    const int type = entry_type(entries, id);
    switch (type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(entries[id].entity);
        *t0 = c->start_angle;
        *t1 = c->end_angle;
        return 0;
    }
    case STRING:
        *t0 = 0.0;
        *t1 = 1.0;
        return 0;
    case PCURVE:
        get_pcurve_extents(static_cast<const pcurve *>(entries[id].entity), t0, t1);
        return 0;
    default:
        progress_error("Error in definition of curve extents");
        progress_error("- unsupported curve type %d\n", type);
        return -1;
    }
}

int set_gco_curve_range(gco_data *entries, int id, double a, double b)
{
    switch (entry_type(entries, id)) {
    case CONIC: {
        conic *c = static_cast<conic *>(entries[id].entity);
        c->start_angle = a;
        c->end_angle = b;
        return 0;
    }
    case PCURVE: {
        // The address of the entry's own slot is passed on, not a copy of the pointer, so a record
        // put there by apply_pcurve_trim is the one the store sees. Don't carry a pcurve pointer
        // across this call.
        pcurve **address = reinterpret_cast<pcurve **>(&entries[id].entity);
        (*address)->trim_start = a;
        (*address)->trim_end = b;
        (*address)->trim = 1;
        return apply_pcurve_trim(address);
    }
    case STRING:
        return set_string_range(static_cast<string *>(entries[id].entity), a, b);
    default:
        return -1;
    }
}

int set_string_range(string *s, double a, double b)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 2 || !s->sections[0].points)
        return -1;
    // The first section is the curve, parameterised by point index over
    // 0 .. 1: the cut keeps its points at a and b and every vertex between
    // them, in the order a to b.
    const int n = s->sections[0].npoints;
    const double *old = s->sections[0].points;
    // The cut is worked in units of point index. With 5 points, a = 0.25 and b = 0.8 give ha = 1
    // and hb = 3.2, so vertices 2 and 3 are kept and the result has 4 points. eps keeps a vertex
    // lying on a cut, here vertex 1, from being stored twice.
    const double ha = a * (n - 1), hb = b * (n - 1), eps = 1e-9;
    const double params[2] = {a, b};
    double ends[6];
    if (eval_string(s, 2, params, 1, ends) != 0)
        return -1;
    std::vector<double> pts(ends, ends + 3);
    const double lo = std::min(ha, hb), hi = std::max(ha, hb);
    // An end vertex is never kept inside: a range beyond an end runs on
    // along the end segment, so the old end would only split a straight
    // run (a line extended stays a line of two points).
    std::vector<int> inner;
    for (int i = 1; i + 1 < n; i++)
        if (i > lo + eps && i < hi - eps)
            inner.push_back(i);
    // The vertices were gathered in rising order; for b below a they must run downwards to lie
    // between the point at a and the point at b.
    if (hb < ha)
        std::reverse(inner.begin(), inner.end());
    for (int i : inner)
        pts.insert(pts.end(), old + 3 * i, old + 3 * i + 3);
    pts.insert(pts.end(), ends + 3, ends + 6);
    const int m = (int)pts.size() / 3;
    // An unchanged count is written over the old points without a new record. A two-point line has
    // no inner vertex, so it ends here for any a and b.
    if (m == n) {
        std::copy(pts.begin(), pts.end(), s->sections[0].points);
        return 0;
    }
    // Another point count: the string is made again with the cut first
    // section and copies of the others, and takes the new record's place.
    string *cut = create_string(301, m, pts.data(), 304);
    if (!cut)
        return -1;
    for (int k = 1; k < s->nsections; k++)
        modify_string(&cut, 1, (int)s->sections[k].npoints, s->sections[k].points);
    // The section count shows whether every copy was added. Until the swap below the caller's
    // string is untouched, so a failure here leaves it as it was.
    if (!cut || cut->nsections != s->nsections) {
        free_string(&cut);
        return -1;
    }
    // The contents are exchanged, not the pointers: the caller's pointer stays valid, and
    // free_string then releases the old arrays, which cut now holds.
    std::swap(*s, *cut);
    free_string(&cut);
    return 0;
}

int cut_gco_curve_at_param(gco_data *entries, int id, double x, int side)
{
    double t0, t1;
    if (get_gco_curve_extents(entries, id, &t0, &t1) != 0)
        return 0;
    // For a range 2 to 10, side 0 with x = 3 leaves 3 to 10, while x = 7 cuts nothing because it
    // lies past the middle at 6. A successful cut returns 0 as well, so the result does not tell
    // whether the curve changed.
    const double half = 0.5 * (t1 - t0), tol = 1e-6 * (t1 - t0);
    if (side == 0 && x < t0 + half && std::fabs(t0 - x) > tol)
        return set_gco_curve_range(entries, id, x, t1);
    if (side == 1 && x > t1 - half && std::fabs(t1 - x) > tol)
        return set_gco_curve_range(entries, id, t0, x);
    return 0;
}

int check_gco_curve_closed(gco_data *entries, int id, int *closed, double range[2])
{
    switch (entry_type(entries, id)) {
    case CONIC:
        check_conic_closed(static_cast<const conic *>(entries[id].entity), closed, range);
        return 0;
    case STRING:
        *closed = 0;
        // A string is reported open whatever its points are, even when the first and the last
        // coincide.
        range[0] = 0.0;
        range[1] = 1.0;
        return 0;
    case PCURVE:
        return check_pcurve_closed(static_cast<pcurve *>(entries[id].entity), closed, range);
    default:
        progress_error("Error in checking of curve for closed condition\n");
        return -1;
    }
}

int check_pcurves_equal(const pcurve *a, const pcurve *b, double tol)
{
    if (a->degree != b->degree || a->npoints != b->npoints || !a->knots || !b->knots)
        return 0;
    for (int i = 0; i < a->npoints; i++) {
        // Poles are compared where they lie, origin added: x = 1 on origin 4 matches x = 2 on
        // origin 3. Such a pair passes here and gets 2 from the origin test at the end.
        const double *p = a->points + GCO_POLE_SIZE * i, *q = b->points + GCO_POLE_SIZE * i;
        for (int c = 0; c < 3; c++)
            if (std::fabs(p[c] + a->origin[c] - q[c] - b->origin[c]) > tol)
                return 0;
        if (std::fabs(p[3] - q[3]) > tol)
            return 0;
    }
    // Index of the last knot, there being npoints + degree - 1 of them. Knots are compared as
    // offsets from their own first knot, so 0, 1, 2 matches 5, 6, 7 here and the differing start
    // then gives 2.
    const int last = a->degree + a->npoints - 2;
    for (int i = 1; i <= last; i++)
        if (std::fabs((a->knots[i] - a->knots[0]) - (b->knots[i] - b->knots[0])) > tol)
            return 0;
    if (std::fabs(a->trim_end - b->trim_end) > tol || std::fabs(a->trim_start - b->trim_start) > tol ||
        std::fabs(a->knots[0] - b->knots[0]) > tol)
        return 2;
    for (int c = 2; c >= 0; c--)
        if (std::fabs(a->origin[c] - b->origin[c]) > tol)
            return 2;
    return 1;
}

void reverse_pcurve(pcurve **address)
{
    pcurve *pc = address ? *address : nullptr;
    if (!pc || !pc->points)
        return;
    reverse_records(pc->points, pc->npoints, GCO_POLE_SIZE);
    if (pc->form != 'n' || !pc->knots) {
        // Uniform knots are their own mirror image; a trim on them is
        // mirrored about their range.
        if (pc->trim) {
            // The uniform range is 0 to the number of spans. With 7 poles of degree 3, R is 4 and
            // a trim of 1 to 1.5 becomes 2.5 to 3.
            const double R = pc->npoints - pc->degree;
            const double s = pc->trim_start;
            pc->trim_start = R - pc->trim_end;
            pc->trim_end = R - s;
        }
        free_pcurve_cache(&pc->cache);
        return;
    }
    const int N = pc->npoints + pc->degree - 1;
    double *K = pc->knots;
    // Read before the loop, which overwrites the last knot.
    const double c = K[N - 1];
    // Mirrors and reverses in one pass, so the knots stay in rising order: 0 0 0 1 4 4 4 becomes 0
    // 0 0 3 4 4 4. The test i <= j takes in the middle knot of an odd count, which needs mirroring
    // too.
    for (int i = 0, j = N - 1; i <= j; i++, j--) {
        const double ki = K[i], kj = K[j];
        K[i] = c - kj;
        K[j] = c - ki;
    }
    const double s = pc->trim_start;
    pc->trim_start = c - pc->trim_end;
    pc->trim_end = c - s;
    pcurve_cache *cache = pc->cache;
    if (cache) {
        for (int i = 0; i < cache->ndistinct; i++)
            cache->distinct_knots[i] = c - cache->distinct_knots[i];
        reverse_records(cache->distinct_knots, cache->ndistinct, 1);
        std::reverse(cache->multiplicities, cache->multiplicities + cache->ndistinct);
        // The sample parameters may share the array of the distinct knots. That array is already
        // mirrored, and a second pass would turn it back.
        if (cache->sample_params != cache->distinct_knots) {
            for (int i = 0; i < cache->nsamples; i++)
                cache->sample_params[i] = c - cache->sample_params[i];
            reverse_records(cache->sample_params, cache->nsamples, 1);
        }
        reverse_records(cache->samples, cache->nsamples, 6);
        // A sample is a point followed by its first derivative. The point stays, but the
        // derivative changes sign with the direction.
        for (int i = 0; i < cache->nsamples; i++)
            for (int x = 3; x < 6; x++)
                cache->samples[6 * i + x] = -cache->samples[6 * i + x];
    }
}

void reverse_conic(conic **address)
{
    conic *c = address ? *address : nullptr;
    if (!c)
        return;
    // Negating both y and z is a half turn about the local x axis, so the frame keeps its
    // handedness. The point at angle t is then found at -t, and a range 0.5 to 2 becomes -2 to
    // -0.5, still rising.
    for (int i = 0; i < 3; i++) {
        c->orient[i][1] = -c->orient[i][1];
        c->orient[i][2] = -c->orient[i][2];
    }
    c->vertex.y = -c->vertex.y;
    c->vertex.z = -c->vertex.z;
    c->theta = -c->theta;
    const double s = c->start_angle;
    c->start_angle = -c->end_angle;
    c->end_angle = -s;
}

void reverse_string(string **address)
{
    string *s = address ? *address : nullptr;
    if (!s || s->nsections < 1 || !s->sections || !s->sections[0].points)
        return;
    reverse_records(s->sections[0].points, s->sections[0].npoints, 3);
}
