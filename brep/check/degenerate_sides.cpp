// Degenerate edges and vertex loops along the collapsed sides of a face's
// surface. The u and v forms are one walk over a coordinate index: c is the
// direction whose sides collapse, w the closed one.
#include "brep/check/degenerate_sides.h"

#include "brep/check/face_period_alignment.h"
#include "brep/check/pcurve_areas.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double ds_at(const pcurve *p, int i, int coord)
{
    return p->points[GCO_POLE_SIZE * i + coord] + p->origin[coord];
}

void ds_set(pcurve *p, int i, int coord, double value)
{
    p->points[GCO_POLE_SIZE * i + coord] = value - p->origin[coord];
}

int sign_of(double x)
{
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

// The extent of the curve's control points in one coordinate.
double ds_extent(const pcurve *p, int coord)
{
    double lo = ds_at(p, 0, coord), hi = lo;
    for (int i = 1; i < p->npoints; i++) {
        lo = std::min(lo, ds_at(p, i, coord));
        hi = std::max(hi, ds_at(p, i, coord));
    }
    return hi - lo;
}

int domain_first(const face *f, int d)
{
    int first = 0;
    for (int k = 0; k < d; k++)
        first += f->nedges[k];
    return first;
}

// Inserts one entry (edge id, direction, curve) at overall index `at`,
// inside domain d. 0, or -1 with the face unchanged.
int insert_face_entry(face *f, int d, int at, int edge_id, int dir, pcurve *curve)
{
    const int n = face_entry_count(f);
    int32_t *ep = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n + 1)));
    int32_t *dr = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n + 1)));
    pcurve **cv = static_cast<pcurve **>(calloc(size_t(n + 1), sizeof(pcurve *)));
    if (!ep || !dr || !cv) {
        free(ep);
        free(dr);
        free(cv);
        return -1;
    }
    for (int i = 0, j = 0; i <= n; i++) {
        if (i == at) {
            ep[i] = edge_id;
            dr[i] = dir;
            cv[i] = curve;
            continue;
        }
        ep[i] = f->edgeptr[j];
        dr[i] = f->direction[j];
        cv[i] = f->edgecurve ? f->edgecurve[j] : nullptr;
        j++;
    }
    free(f->edgeptr);
    free(f->direction);
    free(f->edgecurve);
    f->edgeptr = ep;
    f->direction = dr;
    f->edgecurve = cv;
    f->nedges[d]++;
    return 0;
}

// New one-entry domains in front of the old ones, in the order given.
int prepend_vertex_loops(face *f, int count, const int32_t *vertex_ids, pcurve **curves)
{
    const int n = face_entry_count(f);
    int32_t *ne = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(f->ndom + count)));
    int32_t *ep = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n + count)));
    int32_t *dr = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n + count)));
    pcurve **cv = static_cast<pcurve **>(calloc(size_t(n + count), sizeof(pcurve *)));
    if (!ne || !ep || !dr || !cv) {
        free(ne);
        free(ep);
        free(dr);
        free(cv);
        return -1;
    }
    for (int i = 0; i < count; i++) {
        ne[i] = 1;
        ep[i] = -vertex_ids[i];
        dr[i] = 1;
        cv[i] = curves[i];
    }
    for (int d = 0; d < f->ndom; d++)
        ne[count + d] = f->nedges[d];
    for (int i = 0; i < n; i++) {
        ep[count + i] = f->edgeptr[i];
        dr[count + i] = f->direction[i];
        cv[count + i] = f->edgecurve ? f->edgecurve[i] : nullptr;
    }
    free(f->nedges);
    free(f->edgeptr);
    free(f->direction);
    free(f->edgecurve);
    f->nedges = ne;
    f->edgeptr = ep;
    f->direction = dr;
    f->edgecurve = cv;
    f->ndom += count;
    return 0;
}

struct side_gap {
    bool found = false;
    int pos = 0;  // overall index of the next curve
    double from[2] = {0, 0}, to[2] = {0, 0};
};

// One coordinate pair written as (u, v).
void uv_of(int c, double along_c, double along_w, double out[2])
{
    out[c] = along_c;
    out[1 - c] = along_w;
}

int fill_side_gaps(face *f, const double box[4], int k, int closed_other, int *filled, int c)
{
    const int w = 1 - c;
    const double lo = box[c], hi = box[c + 2];
    const double l = std::min(0.001 * (hi - lo), 1e-4);
    const double N = std::min(0.001 * (box[w + 2] - box[w]), 0.001);
    const double period = closed_other ? box[w + 2] - box[w] : 0.0;
    const double R = 0.1 * (hi - lo);
    const bool low = k == 1 || k == 3, high = k == 2 || k == 3;
    bool sides[2] = {false, false};
    bool again = true;
    for (int pass = 0; again && pass < 10; pass++) {
        again = false;
        for (int d = 0; d < f->ndom; d++) {
            const int first = domain_first(f, d), n = f->nedges[d];
            // A vertex loop, or a loop of one degenerate entry (a pole's),
            // has no gap to fill.
            if (n < 1 || f->edgeptr[first] < 0 || (n == 1 && f->edgeptr[first] == 0) || !f->edgecurve)
                continue;
            side_gap gaps[2];
            for (int j = 0; j < n; j++) {
                pcurve *prev = f->edgecurve[first + (j + n - 1) % n], *next = f->edgecurve[first + j];
                if (!prev || !next || !prev->points || !next->points || prev->npoints < 2 || next->npoints < 2)
                    continue;
                const int pl = prev->npoints - 1;
                int o = sign_of(ds_at(prev, pl, c) - ds_at(prev, pl - 1, c));
                int J = sign_of(ds_at(next, 1, c) - ds_at(next, 0, c));
                // 1. Ends that turn at a collapsed side snapped onto it.
                if (o < 0 && J > 0 && low) {
                    if (std::fabs(ds_at(prev, pl, c) - lo) < l)
                        ds_set(prev, pl, c, lo);
                    if (std::fabs(ds_at(next, 0, c) - lo) < l)
                        ds_set(next, 0, c, lo);
                }
                if (o > 0 && J < 0 && high) {
                    if (std::fabs(ds_at(prev, pl, c) - hi) < l)
                        ds_set(prev, pl, c, hi);
                    if (std::fabs(ds_at(next, 0, c) - hi) < l)
                        ds_set(next, 0, c, hi);
                }
                double pu = ds_at(prev, pl, c), nu = ds_at(next, 0, c);
                const double pw = ds_at(prev, pl, w), nw = ds_at(next, 0, w);
                const double jump = std::fabs(nw - pw);
                if (jump <= N)
                    continue;
                // 2.1 The snap tolerance by the curves' extents across.
                const double en = ds_extent(next, c), ep = ds_extent(prev, c);
                double Q = l;
                if (en > R && en > ep)
                    Q = 0.01 * en;
                else if (ep > R && ep > en)
                    Q = 0.01 * ep;
                // 2.2 Both near one collapsed side: both onto it.
                if (std::fabs(pu - nu) > Q) {
                    for (int side = 0; side < 2; side++) {
                        const bool examined = side == 0 ? low : high;
                        const double at = side == 0 ? lo : hi;
                        if (examined && std::fabs(pu - at) <= Q && std::fabs(nu - at) <= Q && std::fabs(nu - at) > l) {
                            ds_set(prev, pl, c, at);
                            ds_set(next, 0, c, at);
                            pu = nu = at;
                            o = side == 0 ? -1 : 1;
                            J = -o;
                            break;
                        }
                    }
                }
                // 2.3 One on the side it approaches, the other near it.
                const double U = std::max(0.2 * std::max(ds_extent(prev, w), ds_extent(next, w)), 0.025);
                if (std::fabs(pu - nu) > l && jump > U) {
                    for (int side = 0; side < 2; side++) {
                        const bool examined = side == 0 ? low : high;
                        const double at = side == 0 ? lo : hi;
                        if (!examined)
                            continue;
                        if (std::fabs(pu - at) < l && std::fabs(nu - at) < R) {
                            nu = at;
                            ds_set(next, 0, c, at);
                            break;
                        }
                        if (std::fabs(nu - at) < l && std::fabs(pu - at) < R) {
                            pu = at;
                            ds_set(prev, pl, c, at);
                            break;
                        }
                    }
                }
                // 2.4 A gap along a collapsed side.
                bool recorded = false;
                if (std::fabs(pu - nu) <= l) {
                    for (int side = 0; side < 2; side++) {
                        const bool examined = side == 0 ? low : high;
                        const double at = side == 0 ? lo : hi;
                        const bool towards = side == 0 ? (o < 0 && J > 0) : (o > 0 && J < 0);
                        if (!examined || !towards || std::fabs(pu - at) > l)
                            continue;
                        double to_w = nw;
                        // The gap runs along the side with the face on its
                        // left: with u collapsing (c 0) to lower v on the low
                        // side and higher v on the high one; with v
                        // collapsing the frame (v, u) is a mirror of u,v, so
                        // to higher u on the low side and lower u on the high
                        // one. The other way it would run across the hole a
                        // loop through the pole leaves there.
                        const bool down = (side == 0) == (c == 0);
                        if (period > 0.0 && down && to_w > pw)
                            to_w -= period;
                        if (period > 0.0 && !down && to_w < pw)
                            to_w += period;
                        recorded = true;
                        if (std::fabs(to_w - pw) < 1e-6)
                            break;
                        if (gaps[side].found) {
                            again = true;
                            break;
                        }
                        gaps[side].found = true;
                        gaps[side].pos = first + j;
                        uv_of(c, at, pw, gaps[side].from);
                        uv_of(c, at, to_w, gaps[side].to);
                        break;
                    }
                }
                if (recorded)
                    continue;
                // 2.5 Any other jump is a failure.
                const bool same = std::fabs(pu - nu) <= l;
                if ((same && std::fabs(jump - period) > N && jump > U) ||
                    (jump > U && (std::fabs(pu - nu) > 10 * l || std::fabs(jump - period) > 5 * N)))
                    return -2;
            }
            // 4. The degenerate edges into the domain, the low side's first.
            // Inserting at the larger position first keeps the other valid;
            // at the same position the low gap goes in last so that it leads.
            int order[2] = {1, 0};
            if (gaps[0].found && gaps[1].found && gaps[0].pos > gaps[1].pos) {
                order[0] = 0;
                order[1] = 1;
            }
            for (int side : order) {
                if (!gaps[side].found)
                    continue;
                pcurve *line = nullptr;
                create_uv_line_pcurve(gaps[side].from[0], gaps[side].from[1], gaps[side].to[0], gaps[side].to[1],
                                      &line);
                if (!line || insert_face_entry(f, d, gaps[side].pos, 0, 1, line) != 0) {
                    if (line)
                        free_pcurve(&line);
                    return -1;
                }
                sides[side] = true;
            }
        }
    }
    *filled += int(sides[0]) + int(sides[1]);
    return 0;
}

int fill_gaps_reported(face *f, const double box[4], int k, int closed_other, int *filled, int c)
{
    const int status = fill_side_gaps(f, box, k, closed_other, filled, c);
    if (status == -2)
        progress_warning("WARN : Unable to process surface domain for surface id %d\n", f->surfid);
    return status == 0 ? 0 : -1;
}

double sq_dist(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The u,v line along one side of the box: side 0 u min, 1 u max, 2 v min,
// 3 v max, running the way the box's anticlockwise boundary runs there.
void side_line(const double box[4], int side, pcurve **out)
{
    const double u0 = box[0], v0 = box[1], u1 = box[2], v1 = box[3];
    switch (side) {
    case 0:
        create_uv_line_pcurve(u0, v1, u0, v0, out);
        return;
    case 1:
        create_uv_line_pcurve(u1, v0, u1, v1, out);
        return;
    case 2:
        create_uv_line_pcurve(u0, v0, u1, v0, out);
        return;
    default:
        create_uv_line_pcurve(u1, v1, u0, v1, out);
        return;
    }
}

int domain_area(const face *f, int d, int mode, double *area)
{
    if (!f || d < 0 || d >= f->ndom)
        return -1;
    const int first = domain_first(f, d);
    double sum = 0.0;
    for (int j = first; j < first + f->nedges[d]; j++) {
        double a = 0.0;
        if (f->edgecurve && f->edgecurve[j] && calc_pcurve_2d_area(f->edgecurve[j], mode, &a) == 0)
            sum += a;
    }
    *area = sum;
    return 0;
}

// Vertex loops on the max side (first) and the min side of coordinate c.
int add_side_vertex_loops(gco_block *store, int face_id, int c, bool add_max, bool add_min, const double box[4])
{
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    const int sid = f->surfid;
    int32_t ids[2];
    pcurve *curves[2] = {nullptr, nullptr};
    int count = 0;
    const bool want[2] = {add_max, add_min};
    for (int i = 0; i < 2; i++) {
        if (!want[i])
            continue;
        const bool max_side = i == 0;
        double uv[2];
        if (c == 0) {
            uv[0] = max_side ? box[2] : box[0];
            uv[1] = box[1];
        } else {
            uv[0] = max_side ? box[2] : box[0];
            uv[1] = max_side ? box[3] : box[1];
        }
        double p[9];
        if (eval_gco_surface(store->gco_data, sid, 1, uv, p) != 0) {
            progress_error("ERROR: Error %d in evaluation of suface with gco id %d\n", max_side ? 1 : 2, sid);
            for (int j = 0; j < count; j++)
                free_pcurve(&curves[j]);
            return -1;
        }
        // Room first: the entry array may move.
        if (reserve_gco_entries(store, 1) != 0) {
            progress_error("ERROR: no room in the store for a vertex loop of face %d\n", face_id);
            for (int j = 0; j < count; j++)
                free_pcurve(&curves[j]);
            return -1;
        }
        const int id = add_gco_entry(store);
        gco_data &e = store->gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, VERTEX, 1, 'm', 'y', 'y', 'g');
        e.entity = create_vertex(2300, p, f->solid, 0, nullptr);
        e.he_id = 0;
        side_line(box, c == 0 ? (max_side ? 1 : 0) : (max_side ? 3 : 2), &curves[count]);
        if (!e.header || !e.entity || !curves[count]) {
            for (int j = 0; j <= count; j++)
                if (curves[j])
                    free_pcurve(&curves[j]);
            return -1;
        }
        ids[count++] = id;
    }
    if (prepend_vertex_loops(f, count, ids, curves) != 0) {
        for (int j = 0; j < count; j++)
            free_pcurve(&curves[j]);
        return -1;
    }
    return 0;
}

// The answer of process_degenerate_edges when the face's wrapping loops
// leave its only collapsed side outside it.
const int k_loops_against_surface = -2;

int process_degenerate_edges(int k, int face_id, gco_block *store, int c, bool turned)
{
    if (!store || face_id < 0 || face_id >= store->num_ents || !store->gco_data[face_id].header ||
        !store->gco_data[face_id].entity || store->gco_data[face_id].header->entity_type != FACE)
        return -1;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    const int w = 1 - c, sid = f->surfid;
    int closed[2] = {0, 0};
    double box[4] = {0, 0, 0, 0};
    if (check_gco_surface_closed(store->gco_data, sid, &closed[0], &closed[1], box) != 0)
        return -1;
    int filled = 0;
    if (fill_gaps_reported(f, box, k, closed[w], &filled, c) != 0) {
        const double uv[2] = {box[2], box[1]};
        double p[9] = {0};
        eval_gco_surface(store->gco_data, sid, 1, uv, p);
        progress_warning("WARN : ... Problem at %f %f %f\n", p[0], p[1], p[2]);
        return -1;
    }
    if (filled > 0) {
        if (align_face_curvelist_periods(f, store->gco_data) != 0)
            return -1;
        if (filled == 2)
            return 0;
    }
    if (!closed[0] && !closed[1])
        return 0;
    if (fix_vertex_loop_uv_curves(store->gco_data, f, box, c + 1) != 0)
        return -1;
    // 6. The domains that wrap once round the closed direction.
    const double range = box[w + 2] - box[w], K = 0.001 * range;
    bool found = false;
    double low_u = 0, high_u = 0, start_w = 0, first_area = 0;
    int low_dir = 0, high_dir = 0, first_wrap = -1;
    for (int d = 0; d < f->ndom; d++) {
        const int first = domain_first(f, d), n = f->nedges[d];
        if (n < 1 || !f->edgecurve || !f->edgecurve[first] || !f->edgecurve[first + n - 1])
            continue;
        const pcurve *a = f->edgecurve[first], *b = f->edgecurve[first + n - 1];
        const double dist = ds_at(b, b->npoints - 1, w) - ds_at(a, 0, w);
        if (std::fabs(std::fabs(dist) - range) >= K)
            continue;
        const int M = dist > 0 ? 1 : -1;
        const double su = ds_at(a, 0, c), sw = ds_at(a, 0, w);
        if (!found) {
            found = true;
            low_u = high_u = su;
            low_dir = high_dir = M;
            start_w = sw;
            first_wrap = d;
            continue;
        }
        if (std::fabs(sw - start_w) < K) {
            if (su < low_u) {
                low_u = su;
                low_dir = M;
            } else if (su > high_u) {
                high_u = su;
                high_dir = M;
            }
            continue;
        }
        double area = 0;
        const int mode = c == 0 ? 2 : 1;
        if (domain_area(f, d, mode, &area) != 0)
            continue;
        if (first_area == 0 && domain_area(f, first_wrap, mode, &first_area) != 0)
            continue;
        if (area * M < first_area * low_dir) {
            low_u = su;
            low_dir = M;
        } else {
            high_u = su;
            high_dir = M;
        }
    }
    if (found) {
        // The wraps' senses run along w. A face's loops run anticlockwise
        // in u,v: with u collapsing (c 0) the loop on the low side runs -v
        // and the one on the high side +v; with v collapsing (c 1, a cone
        // of the kernel: u round, v along its generators) the frame (v, u)
        // is a mirror of u,v, and the low loop runs +u, the high one -u.
        const int s = c == 0 ? 1 : -1;
        if (low_dir == -s && high_dir == s)
            return 0;
        // A turned face is taken only as it stands: one that would still
        // need a side added had loops that disagree among themselves.
        if (turned) {
            progress_warning("WARN : Unable to process degenerate surface edges for surface id %d\n", sid);
            return -1;
        }
        const bool need_min = low_dir == s, need_max = high_dir == -s;
        if ((need_min && k == 2) || (need_max && k == 1)) {
            return k_loops_against_surface;
        }
        if (!need_min && !need_max)
            return 0;
        return add_side_vertex_loops(store, face_id, c, need_max, need_min, box);
    }
    // 8. No domain wraps.
    if (filled > 0)
        return 0;
    double a0 = 0;
    const bool first_negative = f->ndom > 0 && domain_area(f, 0, 1, &a0) == 0 && a0 < 0;
    if (c == 1 || closed[0] != closed[1]) {
        if (first_negative || f->ndom == 1)
            return 0;
    } else {
        double most_neg = 0, most_pos = 0;
        for (int d = 0; d < f->ndom; d++) {
            double a = 0;
            if (domain_area(f, d, 1, &a) != 0)
                continue;
            most_neg = std::min(most_neg, a);
            most_pos = std::max(most_pos, a);
        }
        if ((most_neg < 0 && most_pos <= 0) || -most_neg > most_pos)
            return 0;
    }
    if (k == 3 && c == 1 && add_seam_domain_degenerate_edges(f, box) == 0)
        return 0;
    if (k != 3) {
        progress_warning("WARN : Unable to process degenerate surface edges for surf id %d\n", sid);
        return -1;
    }
    return add_side_vertex_loops(store, face_id, c, true, true, box);
}

}  // namespace

int calc_domain_uv_area(const face *f, int d, double *area)
{
    return domain_area(f, d, 1, area);
}

int calc_domain_vu_area(const face *f, int d, double *area)
{
    return domain_area(f, d, 2, area);
}

int fill_degenerate_u_side_gaps(face *f, const double box[4], int code, int closed_other, int *filled)
{
    return f && box && filled ? fill_gaps_reported(f, box, code, closed_other, filled, 0) : -1;
}

int fill_degenerate_v_side_gaps(face *f, const double box[4], int code, int closed_other, int *filled)
{
    return f && box && filled ? fill_gaps_reported(f, box, code, closed_other, filled, 1) : -1;
}

int fix_vertex_loop_uv_curves(gco_data *entries, face *f, const double box[4], int direction)
{
    if (!entries || !f)
        return -1;
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        if (f->nedges[d] != 1 || f->edgeptr[first] >= 0)
            continue;
        const int vid = -f->edgeptr[first];
        const double corners[4] = {box[0], box[1], box[2], box[3]};
        double p1[9], p2[9];
        if (!entries[vid].entity || eval_gco_surface(entries, f->surfid, 1, corners, p1) != 0 ||
            eval_gco_surface(entries, f->surfid, 1, corners + 2, p2) != 0) {
            progress_error("Error in processing vertex loop domain surface id %d\n", f->surfid);
            return -1;
        }
        const double *org = static_cast<const vertex *>(entries[vid].entity)->org;
        const double d1 = sq_dist(org, p1), d2 = sq_dist(org, p2);
        bool low = d1 <= d2;
        pcurve *&cv = f->edgecurve[first];
        if (std::fabs(d1 - d2) < 0.05 * (d1 + d2) && cv && cv->points) {
            const int coord = direction == 1 ? 0 : 1;
            const double s = ds_at(cv, 0, coord);
            low = std::fabs(s - box[coord]) <= std::fabs(s - box[coord + 2]);
        }
        pcurve *line = nullptr;
        side_line(box, (direction == 1 ? 0 : 2) + (low ? 0 : 1), &line);
        if (!line) {
            progress_error("Error in processing vertex loop domain surface id %d\n", f->surfid);
            return -1;
        }
        if (cv)
            free_pcurve(&cv);
        cv = line;
    }
    return 0;
}

int add_seam_domain_degenerate_edges(face *f, const double box[4])
{
    if (!f || !f->edgecurve || f->ndom != 1 || f->nedges[0] != 2 || f->edgeptr[0] != f->edgeptr[1] ||
        !f->edgecurve[0] || !f->edgecurve[1])
        return -1;
    const double tol = 0.01 * (box[3] - box[1]);
    const pcurve *a = f->edgecurve[0], *b = f->edgecurve[1];
    auto near_side = [&](double x, double y) {
        if (std::fabs(x - box[1]) < tol && std::fabs(y - box[1]) < tol)
            return 2;
        if (std::fabs(x - box[3]) < tol && std::fabs(y - box[3]) < tol)
            return 3;
        return -1;
    };
    const int front = near_side(ds_at(a, 0, 1), ds_at(b, b->npoints - 1, 1));
    const int between = near_side(ds_at(b, 0, 1), ds_at(a, a->npoints - 1, 1));
    // Between first: inserting there leaves the front position as it is.
    const int sides[2] = {between, front}, at[2] = {1, 0};
    for (int i = 0; i < 2; i++) {
        if (sides[i] < 0)
            continue;
        pcurve *line = nullptr;
        side_line(box, sides[i], &line);
        if (!line || insert_face_entry(f, 0, at[i], 0, 1, line) != 0) {
            if (line)
                free_pcurve(&line);
            return -1;
        }
    }
    return 0;
}

namespace {

// A face whose loops run round its surface's closed direction with its one
// collapsed side outside them cannot be: bounded by those loops alone it
// must hold the pole. Its loops run against the surface (a face read from
// the kernel on a surface whose normal points away from the face's
// outside, as a sphere cut from a block gives), and the face is turned
// (loops, senses and dirn) to run with it, the same face on the same
// surface. The turn is kept only when the turned face needs nothing added
// (its pole's vertex loop is there); else it is turned back and refused.
int process_degenerate_edges_turning(int code, int face_id, gco_block *store, int c)
{
    const int r = process_degenerate_edges(code, face_id, store, c, false);
    if (r != k_loops_against_surface)
        return r;
    face **address = reinterpret_cast<face **>(&store->gco_data[face_id].entity);
    reverse_face_loops(address);
    const int again = process_degenerate_edges(code, face_id, store, c, true);
    if (again != 0)
        reverse_face_loops(reinterpret_cast<face **>(&store->gco_data[face_id].entity));
    return again == 0 ? 0 : -1;
}

}  // namespace

int process_degenerate_edges_u(int code, int face_id, gco_block *store)
{
    return process_degenerate_edges_turning(code, face_id, store, 0);
}

int process_degenerate_edges_v(int code, int face_id, gco_block *store)
{
    return process_degenerate_edges_turning(code, face_id, store, 1);
}
