// Face-to-edge dimensions recognised as point to point, and the nesting of
// profile loops by winding angles.
#include "geometry/entity_ops/profile_dimensions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/entity_ops/curve_end_points.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"
#include "gco/records/pcurve_cache.h"
#include "platform/os/math_constants.h"

namespace {

// Works on records addressed by integer id, for two separate jobs. One projects an edge end onto a
// face's surface and rewrites the dimension between them when the distance agrees with its value.
// The other turns each loop of a profile into a polygon and sums the angle it subtends at another
// loop's start point, to tell which loop lies inside which. Both look ids up through one type
// query whose -1 covers a bad id, a missing header and a missing entity, so it has to come before
// an entity is cast.
int type_at(gco_data *entries, int count, int id)
{
    if (id < 0 || id >= count || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// The points a curve gives its loop's polygon, from its start up to (not
// including) its end.
void curve_polygon_points(gco_data *entries, int count, int id, std::vector<double> &out)
{
    switch (type_at(entries, count, id)) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(entries[id].entity);
        const double span = c->end_angle - c->start_angle;
        int npts = 10;
        if (c->type == 'a' || c->type == 'e') {
            const double uf = effective_units_factor(translator_options.units_factor);
            // On a circle, an angular step h leaves the chord about hmajor * h * h / 8 from the
            // arc, so this h keeps that gap near 0.0125 / uf whatever the radius. With uf * hmajor
            // = 10, h is 0.1 and a full turn of 6.283 gives 63 points.
            const double h = c->hmajor > 0 ? std::sqrt(0.1 / (uf * c->hmajor)) : 0.0;
            npts = h > 0 ? static_cast<int>(std::fabs(span) / h + 1) : 10;
        }
        if (npts < 1 || npts > 100000)
            npts = 10;
        std::vector<double> t(npts), p(3 * size_t(npts));
        // Dividing by npts stops one step short of end_angle, a point the next curve supplies as
        // its own first. A negative span walks the angles downwards.
        for (int k = 0; k < npts; k++)
            t[k] = c->start_angle + k * span / npts;
        if (eval_conic(c, npts, t.data(), 0, p.data()) == 0)
            out.insert(out.end(), p.begin(), p.end());
        break;
    }
    case STRING: {
        const string *s = static_cast<const string *>(entries[id].entity);
        if (s->nsections > 0 && s->sections && s->sections[0].points)
            out.insert(out.end(), s->sections[0].points, s->sections[0].points + 3 * (s->sections[0].npoints - 1));
        break;
    }
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(entries[id].entity);
        if (!pc->cache && build_pcurve_cache(pc) != 0)
            break;
        const pcurve_cache *c = pc->cache;
        // Samples lie six doubles apart and the first three are the point. Testing k + 1 leaves
        // out the last sample and copes with a count of 0 or 1.
        for (int k = 0; c && c->samples && k + 1 < c->nsamples; k++)
            out.insert(out.end(), c->samples + 6 * k, c->samples + 6 * k + 3);
        break;
    }
    default:
        break;
    }
}

// The polygon of a loop: its curves' points in loop order. A face's loop
// may hold curves that run against it (an edge used backwards): such a
// curve's points are taken from its end back, so the polygon follows the
// loop instead of crossing it.
void loop_polygon_points(gco_data *entries, int count, const int32_t *ids, int n, std::vector<double> &out)
{
    std::vector<double> ends(6 * (n > 0 ? size_t(n) : 0), 0.0);
    std::vector<char> known(n > 0 ? size_t(n) : 0, 0);
    // A curve whose ends cannot be had stays unknown: it is taken forwards, and its neighbours get
    // no direction from it.
    for (int k = 0; k < n; k++)
        known[k] = type_at(entries, count, ids[k]) >= 0 && get_curve_end_points(entries, ids[k], &ends[6 * k]) == 0;
    auto gap = [](const double *a, const double *b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    std::vector<char> backwards(known.size(), 0);
    // Runs front to back, since each curve is compared with the point where the one before it
    // leaves off after its own reversal.
    for (int k = 0; n >= 2 && k < n; k++) {
        if (!known[k])
            continue;
        const double *start = &ends[6 * k], *end = start + 3;
        if (k == 0) {
            // The first curve runs towards the second.
            if (!known[1])
                continue;
            const double *s1 = &ends[6], *e1 = s1 + 3;
            // Backwards when the stored start is the end that touches the second curve: (1,0) to
            // (0,0) followed by (1,0) to (1,1) gives 0 < 1. When two curves meet at both ends the
            // test is a tie, so the first stays forwards and the second adapts.
            backwards[0] = std::min(gap(start, s1), gap(start, e1)) < std::min(gap(end, s1), gap(end, e1));
            continue;
        }
        if (!known[k - 1])
            continue;
        const double *before = backwards[k - 1] ? &ends[6 * (k - 1)] : &ends[6 * (k - 1) + 3];
        backwards[k] = gap(end, before) < gap(start, before);
    }
    for (int k = 0; k < n; k++) {
        std::vector<double> pts;
        curve_polygon_points(entries, count, ids[k], pts);
        if (!backwards.empty() && backwards[k] && pts.size() >= 3) {
            // From the end back to (not including) the start.
            out.insert(out.end(), &ends[6 * k + 3], &ends[6 * k + 6]);
            // Index 0 is the stored start, which the next curve contributes. Points s0, s1, s2
            // with end E come out as E, s2, s1.
            for (size_t p = pts.size() / 3 - 1; p >= 1; p--)
                out.insert(out.end(), pts.begin() + 3 * p, pts.begin() + 3 * p + 3);
            continue;
        }
        out.insert(out.end(), pts.begin(), pts.end());
    }
}

// The start point of a curve: a conic at its start, a string's first
// point, a pcurve's first sample.
bool curve_start_point(gco_data *entries, int count, int id, double q[3])
{
    std::vector<double> pts;
    curve_polygon_points(entries, count, id, pts);
    if (pts.size() < 3)
        return false;
    for (int k = 0; k < 3; k++)
        q[k] = pts[k];
    return true;
}

// The signed angle the closed polygon subtends at Q, in the plane's axes.
double winding_sum(const std::vector<double> &poly, const double Q[3], const plane *pl, int debug)
{
    const size_t n = poly.size() / 3;
    auto uv = [&](size_t i, double &u, double &v) {
        const double d[3] = {poly[3 * i] - Q[0], poly[3 * i + 1] - Q[1], poly[3 * i + 2] - Q[2]};
        u = d[0] * pl->uvec[0] + d[1] * pl->uvec[1] + d[2] * pl->uvec[2];
        v = d[0] * pl->vvec[0] + d[1] * pl->vvec[1] + d[2] * pl->vvec[2];
    };
    if (debug > 0) {
        for (int k = 0; k < 3; k++)
            progress_debug("org[%d]        = %f\n", k, Q[k]);
        for (int k = 0; k < 3; k++)
            progress_debug("uvec[%d]       = %f\n", k, pl->uvec[k]);
        for (int k = 0; k < 3; k++)
            progress_debug("vvec[%d]       = %f\n", k, pl->vvec[k]);
        progress_debug("u1\tu2\tv1\tv2\tangA\tangB\tsumAng\n");
    }
    double sum = 0.0;
    for (size_t i = 0; i < n; i++) {
        double ua, va, ub, vb;
        uv(i, ua, va);
        // The modulo joins the last point back to the first. From the centre of a square the four
        // turns of pi/2 add up to 2 pi, while from outside they cancel to 0; the order of the
        // points sets the sign.
        uv((i + 1) % n, ub, vb);
        // The turn from one point to the next as seen from Q, in (-pi, pi].
        const double e = std::atan2(ua * vb - va * ub, ua * ub + va * vb);
        sum += e;
        if (debug > 0) {
            progress_debug("u1, v1         = %f %f\n", ua, va);
            progress_debug("u2, v2         = %f %f\n", ub, vb);
            progress_debug("%f\t%f\t%f\t%f\t%f\t%f\t%f\n", ua, ub, va, vb, std::atan2(va, ua), std::atan2(vb, ub), sum);
        }
    }
    return sum;
}

}  // namespace

int classify_face_edge_dimension2(gco_data *entries, int count, int index)
{
    if (type_at(entries, count, index) != DIMENSION2)
        return 0;
    dimension2 *d = static_cast<dimension2 *>(entries[index].entity);
    if (d->dim_type != DIM2_KIND_LINEAR || d->sub_type == 3 || d->ndatum != 2 || !d->datum || !d->datum[0] ||
        !d->datum[1])
        return 0;
    dim2_datum *fd = d->datum[0], *ed = d->datum[1];
    bool swapped = false;
    // Only the local pointers are exchanged here; the record keeps its order until the distance
    // test has passed.
    if (type_at(entries, count, fd->he_id) == EDGE && fd->dim_point > 0 && type_at(entries, count, ed->he_id) == FACE) {
        std::swap(fd, ed);
        swapped = true;
    }
    if (type_at(entries, count, ed->he_id) != EDGE || ed->dim_point <= 0 || type_at(entries, count, fd->he_id) != FACE)
        return 0;
    const int curve = static_cast<const edge *>(entries[ed->he_id].entity)->curvid;
    const int surf = static_cast<const face *>(entries[fd->he_id].entity)->surfid;
    double ends[6];
    if (type_at(entries, count, curve) < 0 || type_at(entries, count, surf) < 0 ||
        get_curve_end_points(entries, curve, ends) != 0)
        return 0;
    const double *P = ed->dim_point == 1 ? ends : ends + 3;
    double foot[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(P, entries, surf, 0.01, 0, 0, foot, uv) != 0)
        return 0;
    const double dist = std::sqrt((P[0] - foot[0]) * (P[0] - foot[0]) + (P[1] - foot[1]) * (P[1] - foot[1]) +
                                  (P[2] - foot[2]) * (P[2] - foot[2]));
    // The negated less-than refuses a NaN distance too. For a value of 25, a distance of 25.0004
    // passes and 25.002 does not.
    if (d->nvals < 1 || !d->value || !(std::fabs(dist - d->value[0]) < 0.001))
        return 0;
    d->sub_type = 3;
    if (swapped)
        std::swap(*d->datum[0], *d->datum[1]);
    return 0;
}

int calc_profile_winding_angle(int n, int *result, const int32_t *ncurves, const int32_t *ids, const plane *pl,
                               gco_data *entries, int count, int debug)
{
    if (n <= 0 || !result || !ncurves || !ids || !pl || !entries)
        return 0;
    std::vector<std::vector<double>> polygons(n);
    std::vector<int> first(n, -1);
    int at = 0;
    for (int i = 0; i < n; i++) {
        result[i] = -1;
        // The ids of all loops follow one another: counts 4, 1, 2 start at 0, 4 and 5. An empty
        // loop keeps -1 and does not advance the position.
        if (ncurves[i] > 0)
            first[i] = ids[at];
        loop_polygon_points(entries, count, ids + at, ncurves[i], polygons[i]);
        at += ncurves[i] > 0 ? ncurves[i] : 0;
        if (debug > 0)
            for (size_t k = 0; k < polygons[i].size(); k++)
                progress_debug("ncdata_pts[%d] = %f\n", (int)k, polygons[i][k]);
    }
    for (int i = 0; i < n; i++) {
        // Fewer than three points enclose nothing, yet such a loop can still be found inside
        // another.
        if (polygons[i].size() < 9)
            continue;
        for (int j = 0; j < n; j++) {
            double Q[3];
            if (j == i || first[j] < 0 || !curve_start_point(entries, count, first[j], Q))
                continue;
            // Pi lies halfway between the sums for outside, 0, and inside, 2 pi in size, and fabs
            // makes the loop's sense irrelevant. Three nested loops listed outermost first give
            // -1, 0, 1; listed innermost first, the outermost overwrites the middle one and they
            // give 2, 2, -1.
            if (std::fabs(winding_sum(polygons[i], Q, pl, debug)) > QX_PI)
                result[j] = i;
        }
    }
    return 0;
}
