// Edge parameter ranges from vertices, their unwrapping over the seam of
// closed curves, and generator ends on the axis of a surface of
// revolution.
#include "geometry/kernels/edge_param_ranges.h"

#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/curve_param_range.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

void *record_of(gco_data *entries, int id, int type)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

const edge *edge_of(gco_data *entries, int edge_id)
{
    const edge *e = static_cast<const edge *>(record_of(entries, edge_id, EDGE));
    if (!e || e->curvid < 0 || !entries[e->curvid].header || !entries[e->curvid].entity)
        return nullptr;
    return e;
}

// The parameter of vertex i of the edge on its curve; -1 when the vertex
// is missing or cannot be projected.
int vertex_param(gco_data *entries, const edge *e, int i, double *t)
{
    const vertex *v = static_cast<const vertex *>(record_of(entries, e->vertid[i], VERTEX));
    double foot[3], dist;
    if (!v || project_point_to_gco_curve(entries, e->curvid, v->org, foot, t, &dist) != 0)
        return -1;
    return 0;
}

// A pcurve's trim put aside while the whole curve is looked at, and put
// back afterwards.
struct trim_state {
    pcurve *pc;
    int16_t trim;
    double start, end;
};

trim_state clear_trim(gco_data *entries, int curve_id)
{
    trim_state s{static_cast<pcurve *>(record_of(entries, curve_id, PCURVE)), 0, 0.0, 0.0};
    if (s.pc) {
        s.trim = s.pc->trim;
        s.start = s.pc->trim_start;
        s.end = s.pc->trim_end;
        s.pc->trim = 0;
    }
    return s;
}

void restore_trim(const trim_state &s)
{
    if (s.pc) {
        s.pc->trim = s.trim;
        s.pc->trim_start = s.start;
        s.pc->trim_end = s.end;
    }
}

// An interval whose start lies at or beyond its end on a closed curve of
// period P and range (s, e): the end goes round once more when the start
// lies inside the range (short of its last tenth) or before it, else the
// start goes back a period.
void unwrap_interval(double range[2], double P, double s, double e)
{
    const double t0 = range[0];
    if ((t0 - s) * (e - 0.1 * P - t0) >= 0.0 || s > t0)
        range[1] += P;
    else
        range[0] -= P;
}

}  // namespace

int get_edge_param_range(gco_data *entries, int edge_id, double range[2])
{
    const edge *e = edge_of(entries, edge_id);
    if (!e)
        return -1;
    const int c = e->curvid;
    const trim_state saved = clear_trim(entries, c);
    if (get_gco_curve_extents(entries, c, &range[0], &range[1]) != 0) {
        restore_trim(saved);
        return -1;
    }
    const double R = range[1] - range[0];
    for (int i = 0; i < 2; i++) {
        double t;
        if (vertex_param(entries, e, i, &t) == 0)
            range[i] = t;
    }
    int closed = 0;
    double se[2];
    int done = 0;
    if (e->vertid[0] == e->vertid[1] && std::fabs(range[0] - range[1]) < 0.01 * R &&
        check_gco_curve_closed(entries, c, &closed, se) == 0 && closed == 1) {
        // A vertex a hair either side of the curve's seam (a moved vertex
        // can project just short of the end) keeps the whole curve: one
        // period from just short of the end would lie beyond the curve.
        const double P = se[1] - se[0];
        if (std::fabs(range[0] - se[0]) < 0.001 * P || std::fabs(range[0] - se[1]) < 0.001 * P) {
            range[0] = se[0];
            range[1] = se[1];
        } else {
            range[1] = range[0] + R;
        }
        done = 1;
    }
    if (!done && range[0] > range[1] - 1e-9) {
        closed = 0;
        if (check_gco_curve_closed(entries, c, &closed, se) == 0 && closed == 1) {
            unwrap_interval(range, R, se[0], se[1]);
        } else if (range[0] > range[1] - 1e-9 && entries[c].header->entity_type == CONIC) {
            // An arc or ellipse short of a full turn still runs across 0.
            const conic *k = static_cast<const conic *>(entries[c].entity);
            if (k->type == 'a' || k->type == 'e')
                unwrap_interval(range, QX_TWO_PI, k->start_angle, k->end_angle);
        }
    }
    restore_trim(saved);
    return 0;
}

int trim_edge_curve_to_vertices(gco_data *entries, int edge_id, double tol)
{
    (void)tol;
    const edge *e = edge_of(entries, edge_id);
    if (!e)
        return -1;
    const int c = e->curvid;
    double t0, t1;
    if (vertex_param(entries, e, 0, &t0) != 0 || vertex_param(entries, e, 1, &t1) != 0)
        return -1;
    if (t0 > t1 - 1e-9) {
        const trim_state saved = clear_trim(entries, c);
        int closed = 0;
        double se[2];
        const int status = check_gco_curve_closed(entries, c, &closed, se);
        restore_trim(saved);
        if (status == 0 && closed == 1) {
            const double s = se[0], E = se[1], P = E - s;
            if (e->vertid[0] == e->vertid[1] && (std::fabs(t0 - s) < 0.001 * P || std::fabs(t0 - E) < 0.001 * P))
                return 0;
            if ((t0 - s) * (E - t0) > 0.0 || s >= t0)
                t1 += P;
            else
                t0 -= P;
            pcurve *old = static_cast<pcurve *>(record_of(entries, c, PCURVE));
            if (old && (t0 < s - 1e-6 * P || t1 > E + 1e-6 * P)) {
                // The range leaves the curve: start the curve at the start
                // vertex instead, so that one period from there covers it.
                const vertex *v = static_cast<const vertex *>(record_of(entries, e->vertid[0], VERTEX));
                pcurve *fresh = nullptr;
                if (reseam_closed_pcurve(old, v->org, &fresh) != 0)
                    return -1;
                if (fresh) {
                    entries[c].entity = fresh;
                    free_pcurve(&old);
                    double f0, f1;
                    get_pcurve_extents(fresh, &f0, &f1);
                    t1 += f0 - t0;
                    t0 = f0;
                }
            }
        }
    }
    return set_curve_param_range(entries, c, t0, t1);
}

namespace {

// Moves one end of the generator onto the axis where the axis line meets
// the generator near X. 0 when moved or when the axis does not meet the
// generator there; -1 when the meeting point is too far from that end.
int snap_generator_end(srevolution *s, const double A0[3], const double D[3], const double X0[3], int end, double tol,
                       const double box[4])
{
    generator *g = s->generator;
    double X[3] = {X0[0], X0[1], X0[2]}, tau;
    if (intersect_line_and_gco_curve(g->curve, g->type, A0, D, X, tol * 1e-4, &tau) != 0)
        return 0;
    const double gap = 0.1 * (box[2] - box[0]);
    int status = -1;
    if (g->type == CONIC) {
        conic *k = static_cast<conic *>(g->curve);
        double *angle = end ? &k->end_angle : &k->start_angle;
        if (std::fabs(*angle - tau) < gap) {
            *angle = tau;
            status = 0;
        }
    } else if (g->type == STRING) {
        string *str = static_cast<string *>(g->curve);
        if (std::fabs(end ? tau - 1.0 : tau) < gap && str->nsections >= 1 && str->sections[0].npoints >= 2) {
            double *P = str->sections[0].points + 3 * end;
            for (int x = 0; x < 3; x++)
                P[x] = X[x];
            status = 0;
        }
    } else if (g->type == PCURVE) {
        if (std::fabs(tau - (end ? box[2] : box[0])) < gap)
            status = set_pcurve_end_pole(static_cast<pcurve *>(g->curve), X, end);
    }
    if (status == 0)
        free_srevolution_cache(&s->cache);
    return status;
}

}  // namespace

int check_srevolution_generator_on_axis(srevolution *s, double tol, int *ends, int *second, double box[4])
{
    *ends = 0;
    *second = 0;
    get_srevolution_extents(s, box);
    double A[6];
    if (get_first_two_points(s->axis, A) != 0)
        return -1;
    double D[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    if (util_normalise_vector(D) != 0)
        return -1;
    int failures = 0, snapped = 0;
    const double b[4] = {box[0], box[1], box[2], box[3]};
    for (int end = 0; end < 2; end++) {
        const double uv[2] = {end ? b[2] : b[0], end ? b[3] : b[1]};
        double P[3], foot[3], t, d;
        failures += eval_srevolution(s, 1, uv, P);
        // An end is looked at only while nothing has failed.
        if (failures != 0)
            continue;
        util_project_point_to_line(A, A + 3, P, 3, foot, &t, &d);
        if (d < tol) {
            *ends += end ? 2 : 1;
            if (d > tol * 1e-4) {
                failures += snap_generator_end(s, A, D, P, end, tol, b);
                snapped = 1;
            }
        }
    }
    if (snapped)
        get_srevolution_extents(s, box);
    return failures;
}
