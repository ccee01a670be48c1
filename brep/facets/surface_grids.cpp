// The u,v grids faces are facetted on, by surface kind, from the segment
// distributions of the surface's defining curves; the curve evaluators and
// distribution helpers they use, and closed psurfaces extended by a period.
#include "brep/facets/surface_grids.h"

#include "brep/facets/edge_segments.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/surface_ranges.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/segment_distribution.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Builds the u and v values on which a surface is facetted and stores them in its ogl_face record.
// For psurfaces and rsurfaces, curves become tables of cumulated segment counts over their
// parameter; these are merged at fixed stations by the larger count, scaled to a whole number and
// inverted into grid values. Surfaces of revolution and tcylinders take u from their generator
// curve. create_fsurf_grid_by_type picks the grid by kind, after fitting the surface to its face
// where one is found, which can change the surface record in the store. Grid arrays come from
// malloc and belong to the record.
const double kLargestAngleStep = 0.5235983333333333;  // 3.14159 / 6
// Twenty intervals, so the station tables hold 21 values. The factor 0.05 used with them is 1 /
// 20, and the two have to change together.
const int kStations = 20;
// The facetting records carry the face's solid data under this code.
const int kOglNedgesListCode = 11011;

// The first index is the value callers pass to generator_u_values as which, 0 for a surface of
// revolution and 1 for a tcylinder. The second tells a failed segment count from failed points.
const char *kGridMessages[2][2] = {
    {"Failure to evaluate nsegs for generator curve of srev %s %d\n",
     "Failure to evaluate points for generator curve of srev %s %d\n"},
    {"Failure to evaluate nsegs for generator curve of tcyl %s %d\n",
     "Failure to evaluate points for generator curve of tcyl %s %d\n"},
};

// Null unless the entry is in use, has a header of the wanted type and holds an entity. There is
// no upper bound test, so the id has to lie below the end of the store.
template <typename T>
T *record_of(gco_data *entries, int id, int type)
{
    const gco_data &e = entries[id];
    if (id < 0 || e.he_id < 0 || !e.header || e.header->entity_type != type || !e.entity)
        return nullptr;
    return static_cast<T *>(e.entity);
}

// Common length of the count, parameter and flag tables of a curve. With 10 points and degree 3 it
// is 52, and the max keeps at least 4 places for a record with no points.
int pcurve_room(const pcurve *pc)
{
    return 4 * std::max(1, pc->npoints + pc->degree);
}

// The grid values of one direction, replacing what the record held.
void set_grid(ogl_face &r, bool u, std::vector<double> values)
{
    // Comes from malloc because the record's arrays are released with free. If it fails, the
    // record keeps its old array together with the count that belongs to it.
    double *array = static_cast<double *>(malloc(sizeof(double) * values.size()));
    if (!array)
        return;
    memcpy(array, values.data(), sizeof(double) * values.size());
    if (u) {
        // A pointer beside a count of 0 is not freed, so a record has to hold a true count for any
        // array it owns.
        if (r.nuvals > 0)
            free(r.uvals);
        r.uvals = array;
        r.nuvals = int32_t(values.size());
    } else {
        if (r.nvvals > 0)
            free(r.vvals);
        r.vvals = array;
        r.nvvals = int32_t(values.size());
    }
}

// u values from a generator curve: its segment count within tol, its points
// at those segments and their parameters on the curve's own range.
int generator_u_values(const generator *g, double tol, int surface_he_id, int which, std::vector<double> *u,
                       std::vector<double> *points)
{
    // A missing generator gives 0 and takes the same error path as a failed count.
    const int n = g && g->curve ? calc_curve_segments(g->curve, g->type, tol) : 0;
    if (n <= 0) {
        progress_error(kGridMessages[which][0], source_id_label, surface_he_id);
        return -1;
    }
    points->assign(size_t(3) * (n + 1), 0.0);
    u->assign(size_t(n) + 1, 0.0);
    if (eval_curve_segment_points(g->curve, g->type, n, points->data(), u->data()) != 0) {
        progress_error(kGridMessages[which][1], source_id_label, surface_he_id);
        return -1;
    }
    // The parameters arrive as fractions from 0 to 1 and are mapped to the range of the curve: on
    // a range of 1 to 3 the fraction 0.25 becomes 1.5.
    double start = 0.0, end = 1.0;
    get_curve_param_range(g->curve, g->type, &start, &end);
    for (double &t : *u)
        t = start + (end - start) * t;
    return 0;
}

// Station table of one psurface direction or of an rsurface's generators,
// scaled to whole segments and inverted into grid values.
std::vector<double> invert_table(const double *s, double *D)
{
    const double top = D[kStations];
    // A table that ends at 3.4 is stretched by 4 / 3.4 to 4 segments and gives five values. The
    // small subtraction keeps a 3 with rounding noise from becoming 4, and an all-zero table still
    // gives one segment from the first station to the last.
    const int d = std::max(1, int(std::ceil(top - 1e-12)));
    if (top > 0.0)
        for (int i = 0; i <= kStations; i++)
            D[i] *= d / top;
    std::vector<double> values(size_t(d) + 1);
    invert_segment_distribution(kStations, D, s, d + 1, values.data());
    return values;
}

}  // namespace

// The defaults of 0 and 1 hold for a null curve and for kinds other than conics and pcurves, as
// well as for a pcurve of form 'n' that has neither a trim nor knots.
void get_curve_param_range(const void *curve, int type, double *start, double *end)
{
    *start = 0.0;
    *end = 1.0;
    if (!curve)
        return;
    if (type == CONIC) {
        const conic *c = static_cast<const conic *>(curve);
        *start = c->start_angle;
        *end = c->end_angle;
    } else if (type == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(curve);
        // With 5 points and degree 3, form 'n' takes its end from knots[6], the last of 7 knots,
        // unless a trim replaces the knot range. The other forms run from 0 to 5 - 3 = 2.
        if (pc->form == 'n') {
            if (pc->trim) {
                *start = pc->trim_start;
                *end = pc->trim_end;
            } else if (pc->knots) {
                *start = pc->knots[0];
                *end = pc->knots[pc->npoints + pc->degree - 2];
            }
        } else {
            *start = 0.0;
            *end = pc->npoints - pc->degree;
        }
    }
}

// The line is given by the first two points of the first section; further ones are ignored. The
// caller provides room for n + 1 points and parameters. At i = n the parameter is exactly 1, so
// the last point is p1 without rounding.
int eval_line_points(const void *string_record, int n, double *points, double *params)
{
    const string *s = static_cast<const string *>(string_record);
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 2 || n < 1)
        return -1;
    const double *p0 = s->sections[0].points, *p1 = p0 + 3;
    for (int i = 0; i <= n; i++) {
        const double t = double(i) / n;
        params[i] = t;
        for (int k = 0; k < 3; k++)
            points[3 * i + k] = (1 - t) * p0[k] + t * p1[k];
    }
    return 0;
}

// The table has S intervals of four steps, 4 S + 1 entries, and total is read anew in each round
// because earlier rounds shifted it. Take 0, 0.5, ... 4 with S = 2, N = 5 and a zero flag at entry
// 4: h is 1.25 and the first interval would end at 2.5, the ceiling of 2.5 - 0.25 puts it at 3,
// and the second interval keeps its length of 2 to end at 5.
void rescale_segment_distribution(int S, double N, double *c, const double *, const int32_t *flags)
{
    if (S < 1)
        return;
    for (int i = 0; i < S; i++) {
        const double e = c[4 * i], f = c[4 * i + 4], total = c[4 * S];
        // Both differences are divisors further down, so neither may be zero past this point.
        if (!(total - e != 0.0) || !(f - e != 0.0)) {
            // Nothing left to spread: the rest of the table ends at N.
            for (int k = 4 * i + 1; k <= 4 * S; k++)
                c[k] = std::min(std::max(c[k], e), N);
            continue;
        }
        double h = (N - e) / (total - e);
        double l = (f - e) * h;
        // Rounding up to a whole count is done just when the table is being stretched and a later
        // interval can take up the difference. Half of the last quarter step comes off first, so
        // an end slightly past a whole count is not pushed on by a full segment.
        if (h > 1.0 && i < S - 1 && flags && flags[4 * i + 4] == 0) {
            l = std::min(N, std::ceil(e + l - 0.5 * (f - c[4 * i + 3])) - e);
            h = l / (f - e);
        }
        for (int k = 4 * i + 1; k < 4 * i + 4; k++)
            c[k] = e + (c[k] - e) * h;
        const double shift = l - (f - e);
        // Later entries move by as much as this interval grew or shrank, so their spacing is kept
        // for their own round.
        for (int k = 4 * i + 4; k <= 4 * S; k++)
            c[k] += shift;
    }
    // Replaces the rounding error of the repeated shifts by the exact end.
    c[4 * S] = N;
}

// N is the number of values wanted, one more than the segments, and D has to rise to N - 1. With D
// = 0, 1, 4 over s = 0, 0.5, 1 and N = 5, the counts 1, 2 and 3 fall at 0.5, 0.667 and 0.833, so
// the values lie closer together where D is steep.
void invert_segment_distribution(int nstations, const double *D, const double *s, int N, double *out)
{
    if (N < 1)
        return;
    out[0] = s[0];
    int i = 0;
    for (int k = 1; k <= N - 2; k++) {
        // The index is not reset between values, which works because k grows and D must not fall.
        while (i < nstations - 1 && !(D[i] < k && k <= D[i + 1]))
            i++;
        const double span = D[i + 1] - D[i];
        out[k] = span > 0.0 ? s[i] + (k - D[i]) / span * (s[i + 1] - s[i]) : s[i + 1];
    }
    // The two ends are copied from the stations instead of interpolated, so the grid meets the
    // ends of the range exactly.
    if (N >= 2)
        out[N - 1] = s[nstations];
}

// D has to start at zero or hold earlier merges. The larger count wins at a station, so the order
// in which curves are merged does not matter, and a table without an interval changes nothing.
void merge_segment_distribution(const double *s, double *D, int nstations, const double *t, const double *c, int m,
                                int mode)
{
    if (m < 1)
        return;
    const double width = s[nstations] - s[0];
    for (int i = 0; i < nstations; i++) {
        // Stations are matched to the curve by relative position, so s and t may cover different
        // parameter ranges.
        const double w = width != 0.0 ? (s[i] - s[0]) / width * (t[m] - t[0]) : 0.0;
        // With t = 0, 0.5, 1 and c = 0, 2, 10, the station at a quarter of the way counts 1 when
        // the curve runs forwards. Backwards it is read at 0.75, where the count is 6, and becomes
        // 10 - 6 = 4.
        const double p = mode == 1 ? t[0] + w : t[m] - w;
        int k = 1;
        while (k < m && p > t[k])
            k++;
        const double span = t[k] - t[k - 1];
        double count = span != 0.0 ? c[k - 1] + (p - t[k - 1]) / span * (c[k] - c[k - 1]) : c[k];
        // Run backwards, the stations count the segments from the curve's
        // end: the table must rise from 0 whichever way a curve runs.
        if (mode != 1)
            count = c[m] - count;
        D[i] = std::max(D[i], count);
    }
    D[nstations] = std::max(D[nstations], c[m]);
}

// On success the caller owns both arrays and has to free them; on failure both pointers are null.
// The index of the last table entry goes to m, so the tables hold m + 1 values.
int get_curve_segment_distribution(const void *curve, int type, double **params, double **counts, int *m)
{
    *params = nullptr;
    *counts = nullptr;
    *m = 0;
    if (!curve)
        return -1;
    // Points on these kinds are spread evenly over the parameter, so a table of two entries is
    // enough: 0 segments at 0 and n at 1.
    if (type == CONIC || type == STRING) {
        const int n = calc_curve_segments(curve, type, translator_options.surf_facet_tol);
        if (n <= 0)
            return -1;
        *params = static_cast<double *>(malloc(2 * sizeof(double)));
        *counts = static_cast<double *>(malloc(2 * sizeof(double)));
        if (!*params || !*counts) {
            free(*params);
            free(*counts);
            *params = *counts = nullptr;
            return -1;
        }
        (*params)[0] = 0.0;
        (*params)[1] = 1.0;
        (*counts)[0] = 0.0;
        (*counts)[1] = n;
        *m = 1;
        return 0;
    }
    if (type != PCURVE)
        return -1;
    const pcurve *pc = static_cast<const pcurve *>(curve);
    const int room = pcurve_room(pc);
    *params = static_cast<double *>(calloc(size_t(room), sizeof(double)));
    *counts = static_cast<double *>(calloc(size_t(room), sizeof(double)));
    std::vector<int32_t> flags(size_t(room), 0);
    if (!*params || !*counts || calc_bspline_segment_distribution(pc, *counts, *params, flags.data(), m) != 0) {
        free(*params);
        free(*counts);
        *params = *counts = nullptr;
        return -1;
    }
    return 0;
}

int eval_pcurve_segment_points(pcurve *pc, int n, double *points, double *params)
{
    if (!pc || n < 1)
        return -1;
    const int room = pcurve_room(pc);
    std::vector<double> counts(size_t(room), 0.0), samples(size_t(room), 0.0);
    std::vector<int32_t> flags(size_t(room), 0);
    int m = 0;
    // With m below 1 the table has no interval that could be inverted.
    if (calc_bspline_segment_distribution(pc, counts.data(), samples.data(), flags.data(), &m) != 0 || m < 1)
        return -1;
    return eval_pcurve_distribution_points(pc, m, counts.data(), samples.data(), flags.data(), n, points, params);
}

int eval_pcurve_distribution_points(pcurve *pc, int m, double *counts, const double *samples, const int32_t *flags,
                                    int n, double *points, double *params)
{
    // The table has four steps per interval, hence m / 4. It is rescaled in place, so the caller's
    // counts change, and it has to end at n before it is inverted into n + 1 parameters.
    rescale_segment_distribution(m / 4, n, counts, samples, flags);
    invert_segment_distribution(m, counts, samples, n + 1, params);
    if (eval_pcurve(pc, n + 1, params, 0, points) != 0)
        return -1;
    const double first = params[0], last = params[n];
    // Done after the evaluation, which needs the curve's own parameters. Parameters 2, 3 and 6
    // become 0, 0.25 and 1, and a range of no length gives zeros.
    for (int i = 0; i <= n; i++)
        params[i] = last != first ? (params[i] - first) / (last - first) : 0.0;
    return 0;
}

// The kinds handled here hand back params as fractions from 0 to 1, which generator_u_values
// relies on. A null curve, a count below 1 or an unsupported kind gives 1, while a failed
// evaluation gives -1.
int eval_curve_segment_points(const void *curve, int type, int n, double *points, double *params)
{
    if (!curve || n < 1)
        return 1;
    if (type == STRING)
        return eval_line_points(curve, n, points, params);
    if (type == PCURVE)
        return eval_pcurve_segment_points(static_cast<pcurve *>(const_cast<void *>(curve)), n, points, params);
    if (type != CONIC)
        return 1;
    const conic *c = static_cast<const conic *>(curve);
    for (int i = 0; i <= n; i++)
        params[i] = double(i) / n;
    switch (c->type) {
    case 'a':
        return eval_arc_points(c, n + 1, params, 1, points) == 0 ? 0 : -1;
    case 'e':
        return eval_ellipse_points(c, n + 1, params, 1, points) == 0 ? 0 : -1;
    case 'p':
        return eval_parabola_points(c, n + 1, params, 1, points) == 0 ? 0 : -1;
    case 'h':
        return eval_hyperbola_points(c, n + 1, params, 1, points) == 0 ? 0 : -1;
    default:
        return 1;
    }
}

int grid_srevolution(gco_data *entries, int record, ogl_face *records, double tol)
{
    ogl_face &r = records[record];
    srevolution *s = record_of<srevolution>(entries, r.surfid, SREVOLUTION);
    const int he_id = entries[r.surfid].he_id;
    std::vector<double> u, points;
    if (!s || generator_u_values(s->generator, tol, he_id, 0, &u, &points) != 0)
        return -1;
    if (!s->axis || s->axis->nsections < 1 || s->axis->sections[0].npoints < 2)
        return -1;
    const double *A = s->axis->sections[0].points, *B = A + 3;
    const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // An axis of no length has no direction, and dd is a divisor in the loop below. Written as a
    // negated comparison, the test also turns away NaN.
    if (!(dd > 0.0))
        return -1;
    double R2 = 0.0;
    for (size_t i = 0; i < u.size(); i++) {
        const double w[3] = {points[3 * i] - A[0], points[3 * i + 1] - A[1], points[3 * i + 2] - A[2]};
        // What is left of w after taking off its part along the axis is perpendicular to it, and
        // its squared length is the squared radius of the point. The largest radius has the
        // greatest chord error, so it sets the angle step.
        const double along = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd;
        double q = 0.0;
        for (int k = 0; k < 3; k++)
            q += (w[k] - along * d[k]) * (w[k] - along * d[k]);
        R2 = std::max(R2, q);
    }
    double g = kLargestAngleStep;
    // A chord over the angle g leaves a circle of radius R by R (1 - cos(g / 2)), and solving for
    // tol gives the step. R = 10 and tol = 0.1 give 2 acos(0.99) = 0.283, so a full turn takes 23
    // steps and 24 values. A radius below tol, zero included, skips the formula and uses the cap.
    if (!(tol * tol > R2))
        g = std::min(kLargestAngleStep, 2.0 * std::acos(1.0 - tol / std::sqrt(R2)));
    // A tolerance of zero on a positive radius ends up here, as it would divide the sweep by zero.
    if (!(g > 0.0))
        return -1;
    const double sweep = s->end_angle - s->start_angle;
    const double steps = std::ceil(std::fabs(sweep) / g);
    // Tested while still a double, because converting an infinite or oversized value to int is
    // undefined.
    if (!std::isfinite(steps) || steps > 1e7)
        return -1;
    // A sweep of zero gives a single value, for which the divisor 1 below avoids 0 / 0. The sweep
    // keeps its sign, so v falls from the start angle when the end angle is smaller.
    const int nv = int(steps) + 1;
    std::vector<double> v(static_cast<size_t>(nv));
    for (int j = 0; j < nv; j++)
        v[j] = s->start_angle + j * sweep / (nv > 1 ? nv - 1 : 1);
    // Stored after the last test, so a return of -1 leaves the grid of the record as it was.
    set_grid(r, true, u);
    set_grid(r, false, v);
    return 0;
}

int grid_tcylinder(gco_data *entries, int record, ogl_face *records, double tol)
{
    ogl_face &r = records[record];
    tcylinder *t = record_of<tcylinder>(entries, r.surfid, TCYLINDER);
    std::vector<double> u, points;
    if (!t || generator_u_values(t->generator, tol, entries[r.surfid].he_id, 1, &u, &points) != 0)
        return -1;
    set_grid(r, true, u);
    // The surface is straight in v, so its two bounds are enough.
    set_grid(r, false, {t->low_bound, t->high_bound});
    return 0;
}

// The tolerance argument is unused here; get_curve_segment_distribution takes the one for conics
// and strings from translator_options.
int grid_rsurface(gco_data *entries, int record, ogl_face *records, double)
{
    ogl_face &r = records[record];
    rsurface *rs = record_of<rsurface>(entries, r.surfid, RSURFACE);
    if (!rs || !rs->curves)
        return -1;
    double *t[2] = {nullptr, nullptr}, *c[2] = {nullptr, nullptr};
    int m[2] = {0, 0};
    bool ok = true;
    for (int k = 0; k < 2 && ok; k++)
        ok = rs->curves[k] &&
             get_curve_segment_distribution(rs->curves[k]->curve, rs->curves[k]->type, &t[k], &c[k], &m[k]) == 0;
    // The first curve may have delivered its tables before the second failed, so both pairs are
    // freed; pointers not filled are null, which free accepts.
    if (!ok) {
        for (int k = 0; k < 2; k++) {
            free(t[k]);
            free(c[k]);
        }
        progress_error("Failure to calculate segment distribution for rsurf %s %d\n", source_id_label,
                       entries[r.surfid].he_id);
        return -1;
    }
    double s[kStations + 1], D[kStations + 1] = {};
    for (int i = 0; i <= kStations; i++)
        s[i] = i * 0.05;
    merge_segment_distribution(s, D, kStations, t[0], c[0], m[0], 1);
    // With jdir 0 the mode is 1 and the second curve is read forwards like the first. With jdir 1
    // the mode is 2 and it is read from its end, so that its counts rise in the same sense as
    // those of the first.
    merge_segment_distribution(s, D, kStations, t[1], c[1], m[1], rs->jdir + 1);
    for (int k = 0; k < 2; k++) {
        free(t[k]);
        free(c[k]);
    }
    set_grid(r, true, invert_table(s, D));
    set_grid(r, false, {rs->vstart, rs->vend});
    return 0;
}

int grid_psurface(gco_data *entries, int record, ogl_face *records, double)
{
    ogl_face &r = records[record];
    psurface *ps = record_of<psurface>(entries, r.surfid, PSURFACE);
    if (!ps)
        return -1;
    // Direction 1 iso curves run in v and give the v values; direction 2 the u values.
    std::vector<double> values[2];
    for (int dir = 1; dir <= 2; dir++) {
        // Both tables start afresh for each direction, because merging takes the maximum with what
        // D already holds.
        double s[kStations + 1] = {}, D[kStations + 1] = {};
        // The curves are taken at 0.05, 0.5 and 0.95, and the one that needs the most segments at
        // a station decides there.
        for (int j = 0; j < 3; j++) {
            pcurve *iso = nullptr;
            if (extract_psurface_iso_curve(ps, dir, 0.05 + j * 0.45, 1, &iso) != 0 || !iso)
                return -1;
            const int room = pcurve_room(iso);
            std::vector<double> counts(size_t(room), 0.0), params(size_t(room), 0.0);
            std::vector<int32_t> flags(size_t(room), 0);
            int m = 0;
            const int status = calc_bspline_segment_distribution(iso, counts.data(), params.data(), flags.data(), &m);
            // Released before the status is tested, so a failure leaks nothing; the tables already
            // hold what is needed.
            free_pcurve(&iso);
            if (status != 0 || m < 1)
                return -1;
            // The stations span the parameter range of the first curve, and the others are matched
            // to it by relative position.
            if (j == 0)
                for (int i = 0; i <= kStations; i++)
                    s[i] = params[0] + i * 0.05 * (params[m] - params[0]);
            merge_segment_distribution(s, D, kStations, params.data(), counts.data(), m, 1);
        }
        values[dir - 1] = invert_table(s, D);
    }
    set_grid(r, false, values[0]);
    set_grid(r, true, values[1]);
    return 0;
}

// Adds one more period to a closed surface, after the old range when side is positive and before
// it otherwise. The new arrays are allocated before the surface is touched, so a return of -1
// leaves it unchanged.
int extend_psurface_period(psurface *s, int direction, int side)
{
    if (!s || !s->rows)
        return -1;
    int uclosed = 0, vclosed = 0;
    double box[4];
    check_psurface_closed(s, &uclosed, &vclosed, box);
    const bool in_u = direction == 1;
    if (!(in_u ? uclosed : vclosed))
        return -1;
    const int nc = s->ncols, nr = s->nrows;
    // The poles at the seam are shared by both periods and stored once: 5 columns become 9, and
    // the new columns 5 to 8 repeat the old columns 1 to 4.
    const int new_nc = in_u ? 2 * nc - 1 : nc, new_nr = in_u ? nr : 2 * nr - 1;
    // The counts are stored as int16_t, whose largest value is 32767.
    if (new_nc > 32767 || new_nr > 32767)
        return -1;
    const int degree = in_u ? s->degree_u : s->degree_v;
    const int n = in_u ? nc : nr;
    const int nknots = n + degree - 1;
    double *old_knots = in_u ? s->uknots : s->vknots;
    double *block = static_cast<double *>(malloc(sizeof(double) * 4 * size_t(new_nc) * new_nr));
    double **rows = static_cast<double **>(malloc(sizeof(double *) * size_t(new_nr)));
    double *knots = old_knots ? static_cast<double *>(malloc(sizeof(double) * size_t(nknots + n - 1))) : nullptr;
    if (!block || !rows || (old_knots && !knots)) {
        free(block);
        free(rows);
        free(knots);
        return -1;
    }
    for (int r = 0; r < new_nr; r++) {
        // The rows point into one block that starts at rows[0], the same layout that the frees
        // below expect of the old poles.
        rows[r] = block + size_t(4) * new_nc * r;
        const int src_r = in_u ? r : (r < nr ? r : r - nr + 1);
        for (int c = 0; c < new_nc; c++) {
            const int src_c = in_u ? (c < nc ? c : c - nc + 1) : c;
            memcpy(rows[r] + 4 * c, s->rows[src_r] + 4 * src_c, 4 * sizeof(double));
        }
    }
    if (old_knots) {
        const double P = box[in_u ? 2 : 3] - box[in_u ? 0 : 1];
        // With degree 3, 5 poles and knots 0 0 0 1 2 2 2, the high side appends 3 4 4 4 and the
        // low side puts -2 -2 -2 -1 in front. The poles come out the same either way, so the knots
        // alone decide on which side the period lies.
        if (side > 0) {
            memcpy(knots, old_knots, sizeof(double) * size_t(nknots));
            for (int i = 0; i < n - 1; i++)
                knots[nknots + i] = old_knots[degree + i] + P;
        } else {
            for (int i = 0; i < n - 1; i++)
                knots[i] = old_knots[i] - P;
            memcpy(knots + n - 1, old_knots, sizeof(double) * size_t(nknots));
        }
    }
    free(s->rows[0]);
    free(s->rows);
    s->rows = rows;
    if (old_knots) {
        free(old_knots);
        (in_u ? s->uknots : s->vknots) = knots;
    }
    s->ncols = int16_t(new_nc);
    s->nrows = int16_t(new_nr);
    s->degen_code = 0;
    return 0;
}

// A face on another kind of surface needs no extension and gives 0. The value -1 is left for an id
// that is no face and for an extension that failed.
int extend_closed_psurface_to_face(gco_data *entries, int face_id)
{
    face *f = record_of<face>(entries, face_id, FACE);
    if (!f)
        return -1;
    psurface *s = record_of<psurface>(entries, f->surfid, PSURFACE);
    if (!s)
        return 0;
    for (int dir = 1; dir <= 2; dir++) {
        int uclosed = 0, vclosed = 0;
        double sbox[4], fbox[4];
        // Asked again in each round, because the first round may have extended the surface in u.
        check_psurface_closed(s, &uclosed, &vclosed, sbox);
        if (!(dir == 1 ? uclosed : vclosed) || get_face_uv_box(f, fbox) != 0)
            continue;
        const int lo = dir == 1 ? 0 : 1, hi = lo + 2;
        // A face that spans at least 0.9 of the surface in this direction is left alone.
        if (!(fbox[hi] - fbox[lo] < 0.9 * (sbox[hi] - sbox[lo])))
            continue;
        int side = 0;
        // A surface from 0 to 2 with a face from 1.5 to 2.5 is exceeded at the upper end, so a
        // period is added there and the surface runs from 0 to 4.
        if (sbox[hi] < fbox[hi])
            side = 1;
        else if (sbox[lo] > fbox[lo])
            side = -1;
        if (side != 0 && extend_psurface_period(s, dir, side) != 0)
            return -1;
    }
    return 0;
}

int create_fsurf_grid_by_type(gco_data *entries, int record, ogl_face *records, double tol)
{
    ogl_face &r = records[record];
    // Only these kinds have a grid of their own; the others keep theirs and
    // their surface is not fitted either.
    if (r.surftype != PSURFACE && r.surftype != TCYLINDER && r.surftype != SREVOLUTION && r.surftype != RSURFACE)
        return 0;
    int face_id = -1;
    const int total = [&] {
        int n = 0;
        for (int d = 0; d < r.ndom; d++)
            n += r.nedges ? r.nedges[d] : 0;
        return n;
    }();
    if (total > 0 && r.edges) {
        // The face is found through the first edge of the record: of the edge's faces, the first
        // one that lies on the same surface is taken.
        const edge *e = record_of<edge>(entries, r.edges[0], EDGE);
        for (int k = 0; e && k < 2 && k < e->nface && face_id < 0; k++) {
            const face *f = e->faceid[k] >= 0 ? record_of<face>(entries, e->faceid[k], FACE) : nullptr;
            if (f && f->surfid == r.surfid)
                face_id = e->faceid[k];
        }
    }
    int row = -1;
    // extend_closed_psurface_to_face rewrites the surface in the store, so this has to come before
    // the grid functions read it. If no face was found, the surface is gridded as it stands.
    if (face_id >= 0 && get_attribute_index(entries, face_id, kOglNedgesListCode, &row) != 0) {
        if (extend_closed_psurface_to_face(entries, face_id) != 0 ||
            trim_surface_to_face_box_default(entries, face_id) != 0 ||
            extend_surface_to_face_box(entries, face_id) != 0)
            return -1;
    }
    switch (r.surftype) {
    case PSURFACE:
        return grid_psurface(entries, record, records, tol);
    case TCYLINDER:
        return grid_tcylinder(entries, record, records, tol);
    case SREVOLUTION:
        return grid_srevolution(entries, record, records, tol);
    case RSURFACE:
        return grid_rsurface(entries, record, records, tol);
    default:
        return 0;
    }
}
