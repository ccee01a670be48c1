// The region of a profile chosen by a point: a walk round the curves that
// bound it, on copies of the profile turned into the plane's frame.
#include "nx_read/features/region_curves.h"
#include "nx_read/features/profile_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "nx_read/core/reader_state.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

const double PARAM_TOL = 0.001;    // curve parameters
const double TANGENT_TOL = 0.001;  // sine of the angle under which curves continue each other
const int MAX_RAYS = 100;          // ray lengthenings
const int MAX_STEPS = 100;         // walk steps

struct walk_curve {
    int used = 0;
    double start = 0, end = 0;
};

// The walk's copies of the profile, entry i for curve i of the list.
struct walk_copies {
    gco_block block{};
    gco_data *e() const { return block.gco_data; }
};

void apply(const double m[12], const double p[3], double out[3])
{
    for (int j = 0; j < 3; j++)
        out[j] = p[0] * m[j] + p[1] * m[3 + j] + p[2] * m[6 + j];
}

int unit_tangent(gco_data *e, int i, double t, double out[3])
{
    double d[6];
    if (eval_gco_curve_deriv(e, i, 1, &t, 0, d) != 0)
        return -1;
    out[0] = d[3], out[1] = d[4], out[2] = d[5];
    return util_normalise_vector(out);
}

// The hits of two curves of the walk as pairs (parameter on a, on b).
void meetings(gco_data *e, int a, int b, double limit, double tol, std::vector<double> *on_a, std::vector<double> *on_b)
{
    // A curve that is its own neighbour (a loop of one circle) meets itself
    // only where the walk comes round to its search limit; its
    // self-intersection would cut it anywhere.
    const bool self = a == b;
    int count = 0;
    double *pa = nullptr, *pb = nullptr;
    if (!self && intersect_curves(e[a].entity, e[a].header->entity_type, e[b].entity, e[b].header->entity_type, tol,
                                  &count, &pa, &pb) == 0)
        for (int i = 0; i < count; i++)
            on_a->push_back(pa[i]), on_b->push_back(pb[i]);
    std::free(pa);
    std::free(pb);
    double foot[3], param = 0, dist = 0, p[3];
    // The search limit's point on b.
    if (eval_gco_curve(e, a, 1, &limit, 0, p) == 0 &&
        project_point_to_curve(e[b].entity, e[b].header->entity_type, p, foot, &param, &dist) == 0 && dist < tol)
        on_a->push_back(limit), on_b->push_back(param);
    // b's ends on a.
    int closed = 0;
    double range[2];
    if (self || check_gco_curve_closed(e, b, &closed, range) != 0)
        return;
    for (int k = 0; k < 2; k++)
        if (eval_gco_curve(e, b, 1, &range[k], 0, p) == 0 &&
            project_point_to_curve(e[a].entity, e[a].header->entity_type, p, foot, &param, &dist) == 0 && dist < tol)
            on_a->push_back(param), on_b->push_back(range[k]);
}

// The size of the profile in the plane frame: the diagonal of the box of
// points sampled on its curves (model units).
double profile_size(gco_data *e, int n)
{
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    const double u[5] = {0, 0.25, 0.5, 0.75, 1};
    for (int i = 0; i < n; i++) {
        double p[15];
        if (eval_gco_curve(e, i, 5, u, 1, p) != 0)
            continue;
        for (int k = 0; k < 15; k++)
            lo[k % 3] = std::fmin(lo[k % 3], p[k]), hi[k % 3] = std::fmax(hi[k % 3], p[k]);
    }
    if (lo[0] > hi[0])
        return 0;
    return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

// The first curve above q (the smallest ray parameter, first in list order
// among equals) and its parameter there. -1 when no ray meets any curve.
int find_start(gco_data *e, int n, const double q[3], double step, double tol, int *start, double *at)
{
    for (int r = 0; r < MAX_RAYS; r++) {
        const double length = step * (r + 2);
        string *ray = create_string(302, q[0], q[1], q[2], q[0], q[1] + length, q[2], 304);
        if (ray == nullptr)
            return -1;
        if (qxl_debug_set) {
            progress_debug("<FEAT> : region point line point 1 : %f %f %f\n", q[0], q[1], q[2]);
            progress_debug("<FEAT> : region point line point 2 : %f %f %f\n", q[0], q[1] + length, q[2]);
        }
        double best = 2;
        *start = -1;
        for (int i = 0; i < n; i++) {
            int count = 0;
            double *pc = nullptr, *pl = nullptr;
            if (intersect_curves_by_type(e[i].entity, e[i].header->entity_type, ray, tol, &count, &pc, &pl) == 0)
                for (int k = 0; k < count; k++)
                    if (pl[k] < best)
                        best = pl[k], *start = i, *at = pc[k];
            std::free(pc);
            std::free(pl);
        }
        free_string(&ray);
        if (*start >= 0)
            return 0;
    }
    return -1;
}

// Walks from the start round the region. 0 when it came back to the start.
int walk(gco_data *e, const std::vector<int> &loop_first, const std::vector<int> &loop_size, int start, double at,
         double tol, std::vector<walk_curve> *w)
{
    double t[3];
    if (unit_tangent(e, start, at, t) != 0) {
        progress_error("ERROR : Failed to find region point start curve %d deriv\n", start);
        return -1;
    }
    // Above the point the walk heads towards -x: counter-clockwise round it.
    int s = t[0] < 0 ? 1 : -1;
    int c = start, d = 1, next = -1, steps = 0;
    bool taken_any = false;
    double tau = at;
    while (next != start && steps < MAX_STEPS) {
        steps++;
        bool retried = false;
        for (;;) {
            int closed = 0;
            double range[2];
            if (check_gco_curve_closed(e, c, &closed, range) != 0) {
                progress_error("ERROR : Failed to check region point curve %d closed \n", c);
                return -1;
            }
            const double P = closed ? range[1] - range[0] : 0;
            double L = P > 0 ? tau + s * P : (s > 0 ? range[1] : range[0]);
            // The neighbour in the curve's own loop (a loop's last curve is
            // followed by its first), so a profile of several loops keeps
            // each walk on one of them.
            const int f = loop_first[c], size = loop_size[c];
            const int k = f + ((c - f + d) % size + size) % size;
            std::vector<double> on_c, on_k;
            meetings(e, c, k, L, tol, &on_c, &on_k);
            int pick = -1;
            for (size_t m = 0; m < on_c.size(); m++) {
                double x = on_c[m];
                if (s > 0) {
                    if (P > 0 && x < tau - PARAM_TOL)
                        x += P;
                    if (x > tau + PARAM_TOL && x <= L)
                        L = x, pick = (int)m;
                } else {
                    if (P > 0 && x > tau + PARAM_TOL)
                        x -= P;
                    if (x < tau - PARAM_TOL && x >= L)
                        L = x, pick = (int)m;
                }
            }
            if (pick >= 0) {
                const double entry = on_k[pick];
                if (qxl_debug_set) {
                    progress_debug("<FEAT> : Current Curve %d : Int : %f \n", c, L);
                    progress_debug("<FEAT> : Next Curve %d : Int : %f \n", k, entry);
                }
                (*w)[c].used = 1;
                if (s > 0)
                    (*w)[c].end = L;
                else
                    (*w)[c].start = L;
                double tc[3], tk[3];
                if (unit_tangent(e, c, L, tc) != 0 || unit_tangent(e, k, entry, tk) != 0) {
                    progress_error("ERROR : Failed to find curve %d derivatives \n", c);
                    return -1;
                }
                const double z = tc[0] * tk[1] - tc[1] * tk[0];
                if (std::fabs(z) < TANGENT_TOL) {
                    if (tc[0] * tk[0] + tc[1] * tk[1] + tc[2] * tk[2] < 0)
                        s = -s;
                } else {
                    s = s * z > 0 ? 1 : -1;
                }
                if (s > 0)
                    (*w)[k].start = entry;
                else
                    (*w)[k].end = entry;
                taken_any = true;
                next = k;
                c = k;
                tau = entry;
                break;
            }
            if (retried) {
                progress_error("ERROR : Failed to correctly process region point\n");
                return -1;
            }
            if (d > 0 && !taken_any) {
                d = -1;
                continue;
            }
            // A dead end: back along the same curve.
            if (s > 0)
                (*w)[c].end = (*w)[c].start;
            else
                (*w)[c].start = (*w)[c].end;
            s = -s;
            retried = true;
        }
    }
    if (next != start) {
        // A walk that never came back bounds no region.
        progress_error("ERROR : Region point walk did not close after %d steps\n", steps);
        return -1;
    }
    return 0;
}

}  // namespace

int select_region_curves(const double plane[9], const double point[3], gco_block *store, int *next_gco_id,
                         const std::vector<int> &ids, std::vector<int> *used)
{
    const int n = (int)ids.size();
    if (n == 0 || store == nullptr || *next_gco_id != store->num_ents) {
        progress_error("ERROR : Failed to find region point start curve\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        const bool in_store = ids[i] >= 0 && ids[i] < store->num_ents;
        const gco_data *g = in_store ? &store->gco_data[ids[i]] : nullptr;
        const int type = g && g->header ? g->header->entity_type : 0;
        if (g == nullptr || g->entity == nullptr || (type != CONIC && type != STRING && type != PCURVE)) {
            progress_error("ERROR : in region point rotate : curve %d\n", ids[i]);
            return -1;
        }
    }
    // The meeting tolerance: 0.01 mm in model units.
    const double uf = effective_units_factor(translator_options.units_factor);
    const double tol = 0.01 / uf;

    double nrm[3];
    if (util_unit_cross_product(&plane[3], &plane[6], nrm, 1e-12) != 0) {
        progress_error("ERROR : in region point rotate\n");
        return -1;
    }
    const double R[12] = {plane[3], plane[6], nrm[0], plane[4], plane[7], nrm[1], plane[5], plane[8], nrm[2], 0, 0, 0};
    const double RT[12] = {R[0], R[3], R[6], R[1], R[4], R[7], R[2], R[5], R[8], 0, 0, 0};
    if (qxl_debug_set)
        for (int r = 0; r < 3; r++)
            progress_debug("<FEAT> : region point rotate : %f %f %f\n", R[3 * r], R[3 * r + 1], R[3 * r + 2]);
    const bool rotate = !(std::fabs(nrm[2]) > 0.99999 && std::fabs(nrm[2]) < 1.00001);

    // The walk's own copies: the caller's curves are never turned.
    walk_copies wc;
    init_gco_block(&wc.block, store->source_system);
    int status = reserve_gco_entries(&wc.block, n);
    for (int i = 0; status == 0 && i < n; i++) {
        if (add_gco_entry(&wc.block) != i || copy_gco_data_entity(store->gco_data, ids[i], wc.e(), i) != 0) {
            progress_error("ERROR : in region point copy : curve %d\n", ids[i]);
            status = -1;
        } else if (rotate && transform_curve_rigid(R, &wc.e()[i]) != 0) {
            progress_error("ERROR : in region point rotate : curve %d\n", ids[i]);
            status = -1;
        }
    }
    double q[3] = {point[0], point[1], point[2]};
    if (rotate)
        apply(R, point, q);

    std::vector<walk_curve> w(n);
    int start = -1;
    double at = 0;
    if (status == 0) {
        const double size = profile_size(wc.e(), n);
        // Rays grow in steps of the profile's size, so a point beside a
        // profile of any size finds it in the first steps.
        const double step = size > 100 * tol ? size : 100 * tol;
        if (find_start(wc.e(), n, q, step, tol, &start, &at) != 0) {
            progress_error("ERROR : Failed to find region point start curve\n");
            status = -1;
        }
    }
    if (status == 0) {
        progress_debug("<FEAT> : Start found on curve %d : Int : %f \n", ids[start], at);
        for (int i = 0; i < n; i++) {
            int closed = 0;
            double range[2] = {0, 1};
            check_gco_curve_closed(wc.e(), i, &closed, range);
            w[i].start = range[0], w[i].end = range[1];
        }
        std::vector<int> counts, loop_first(n, 0), loop_size(n, n);
        count_profile_domains(store->gco_data, ids.data(), n, &counts);
        for (int l = 0, i = 0; l < (int)counts.size(); i += counts[l], l++)
            for (int j = i; j < i + counts[l] && j < n; j++)
                loop_first[j] = i, loop_size[j] = counts[l];
        status = walk(wc.e(), loop_first, loop_size, start, at, tol, &w);
    }
    std::vector<int> made;
    for (int i = 0; status == 0 && i < n; i++) {
        if (!w[i].used) {
            if (qxl_debug_set)
                progress_debug("<FEAT> : %d : Curve %d : NOT Used\n", i, ids[i]);
            continue;
        }
        double a = w[i].start, b = w[i].end;
        if (wc.e()[i].header->entity_type == CONIC && a > b)
            b += 2 * QX_PI;
        if (set_curve_param_range(wc.e(), i, a, b) != 0 || (rotate && transform_curve_rigid(RT, &wc.e()[i]) != 0)) {
            progress_error("ERROR : in region point rotate back : curve %d\n", ids[i]);
            status = -1;
            break;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> : %d : Curve %d : Used between %f and %f\n", i, ids[i], a, b);
        made.push_back(i);
    }
    // Only a complete region reaches the store.
    const int first = store->num_ents;
    for (size_t m = 0; status == 0 && m < made.size(); m++) {
        int id = -1;
        if (reserve_gco_entries(store, 1) != 0 || (id = add_gco_entry(store)) < 0 ||
            copy_gco_data_entity(wc.e(), made[m], store->gco_data, id) != 0) {
            progress_error("ERROR : in region point copy : curve %d\n", ids[made[m]]);
            status = -1;
        } else {
            store->gco_data[id].he_id = 0;
        }
    }
    if (status != 0) {
        for (int id = store->num_ents - 1; id >= first; id--)
            clear_gco_entity(store->gco_data, id);
        store->num_ents = first;
    } else {
        used->clear();
        for (int id = first; id < store->num_ents; id++)
            used->push_back(id);
        *next_gco_id = store->num_ents;
        progress_debug("<FEAT> : Original curves : %d Used in region %d\n", n, (int)used->size());
    }
    free_gco_block(&wc.block);
    return status;
}

void use_region_curves(const double plane[9], const double point[3], gco_block *store, int *next_gco_id,
                       std::vector<int> *curves)
{
    std::vector<int> chosen;
    if (select_region_curves(plane, point, store, next_gco_id, *curves, &chosen) == 0) {
        *curves = chosen;
        return;
    }
    progress_error("ERROR - determining profile curves used in region\n");
    progress_error("ERROR - All curves will be used\n");
}
