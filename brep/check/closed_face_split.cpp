// Closed-face split preparation: one face on a closed surface made ready
// for the seam split, and the split asked for when its loops leave one
// period box.
#include "brep/check/closed_face_split.h"

#include "brep/check/analytic_to_srev.h"
#include "brep/check/degenerate_sides.h"
#include "brep/check/double_edges.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_orientation.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/edge_deletion.h"
#include "brep/split/face_edge_seam_split.h"
#include "brep/check/seam_split_links.h"
#include "brep/split/uv_curve_box.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double cf_at(const pcurve *c, int i, int k)
{
    return c->points[GCO_POLE_SIZE * i + k] + c->origin[k];
}

double cf_start(const pcurve *c, int k)
{
    return cf_at(c, 0, k);
}
double cf_end(const pcurve *c, int k)
{
    return cf_at(c, c->npoints - 1, k);
}

bool has_points(const pcurve *c)
{
    return c && c->points && c->npoints > 0;
}

int cf_first(const face *f, int d)
{
    int first = 0;
    for (int k = 0; k < d; k++)
        first += f->nedges[k];
    return first;
}

face *face_at(gco_block *s, int id)
{
    if (id < 0 || id >= s->num_ents || !s->gco_data[id].header || !s->gco_data[id].entity ||
        s->gco_data[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(s->gco_data[id].entity);
}

void move_curve(pcurve *c, int k, double by)
{
    if (!c || by == 0.0)
        return;
    c->origin[k] += by;
    free_pcurve_cache(&c->cache);
}

// Domain d moved to the front, its positions first, the others after in
// their order.
void move_domain_to_front(face *f, int d)
{
    if (d <= 0 || d >= f->ndom)
        return;
    const int n = face_entry_count(f), first = cf_first(f, d), count = f->nedges[d];
    std::vector<int32_t> ep(f->edgeptr, f->edgeptr + n), dr(f->direction, f->direction + n);
    std::vector<pcurve *> cv(n, nullptr);
    for (int i = 0; i < n && f->edgecurve; i++)
        cv[i] = f->edgecurve[i];
    int at = 0;
    auto take = [&](int from, int m) {
        for (int i = from; i < from + m; i++, at++) {
            f->edgeptr[at] = ep[i];
            f->direction[at] = dr[i];
            if (f->edgecurve)
                f->edgecurve[at] = cv[i];
        }
    };
    take(first, count);
    take(0, first);
    take(first + count, n - first - count);
    std::vector<int32_t> ne(f->nedges, f->nedges + f->ndom);
    f->nedges[0] = ne[d];
    for (int k = 0, out = 1; k < f->ndom; k++)
        if (k != d)
            f->nedges[out++] = ne[k];
}

// An empty first domain. 0, or -1 without memory.
int insert_empty_domain(face *f)
{
    int32_t *ne = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(f->ndom + 1)));
    if (!ne)
        return -1;
    ne[0] = 0;
    for (int d = 0; d < f->ndom; d++)
        ne[d + 1] = f->nedges[d];
    free(f->nedges);
    f->nedges = ne;
    f->ndom++;
    return 0;
}

// Whether domain d's loop jumps in a closed direction between two curves
// by more than a tenth of the period.
bool loop_wraps(const face *f, int d, int cu, int cv, const double box[4])
{
    const int first = cf_first(f, d), n = f->nedges[d];
    for (int j = 0; j < n && f->edgecurve; j++) {
        const pcurve *c = f->edgecurve[first + j], *p = f->edgecurve[first + (j + n - 1) % n];
        if (!has_points(c) || !has_points(p))
            continue;
        if (cu == 1 && std::fabs(cf_start(c, 0) - cf_end(p, 0)) > 0.1 * (box[2] - box[0]))
            return true;
        if (cv == 1 && std::fabs(cf_start(c, 1) - cf_end(p, 1)) > 0.1 * (box[3] - box[1]))
            return true;
    }
    return false;
}

bool vertex_loop_first(const face *f, int d)
{
    return f->nedges[d] > 0 && f->edgeptr[cf_first(f, d)] < 0;
}

// Whether a loop beside others is a pole's vertex loop.
bool has_pole_loop(const face *f)
{
    for (int d = 0; f->ndom > 1 && d < f->ndom; d++)
        if (f->nedges[d] == 1 && vertex_loop_first(f, d))
            return true;
    return false;
}

// Frees every u,v curve of the face.
void free_all_curves(face *f)
{
    for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
}

bool all_curves(const face *f)
{
    for (int k = 0, n = face_entry_count(f); k < n; k++)
        if (!f->edgecurve || !f->edgecurve[k])
            return false;
    return true;
}

int run_single_edge_split(gco_block *store, int face_id, int result)
{
    return split_single_edge_faces(store, face_id) == -1 ? -1 : result;
}

void reverse_face(gco_block *store, int face_id)
{
    if (face_at(store, face_id))
        reverse_face_loops(reinterpret_cast<face **>(&store->gco_data[face_id].entity));
}

}  // namespace

double face_loop_sum(const face *f, int d)
{
    const int first = cf_first(f, d), n = f->nedges[d];
    double sum = 0.0;
    for (int j = 0; j < n && f->edgecurve; j++) {
        const pcurve *c = f->edgecurve[first + j], *p = f->edgecurve[first + (j + n - 1) % n];
        double s = 0.0;
        if (has_points(c) && pcurve_trapezoid_sum(c, &s) == 0)
            sum += s;
        if (has_points(c) && has_points(p))
            sum += (cf_start(c, 1) + cf_end(p, 1)) * (cf_start(c, 0) - cf_end(p, 0));
    }
    return sum;
}

int check_closed_face_split_needed(face *f, int cu, int cv, int du, int dv, const double box[4], int *need)
{
    *need = 1;
    // The extent of the examined curves' ends, from the box turned inside out.
    double lo[2] = {box[2], box[3]}, hi[2] = {box[0], box[1]};
    // The extent of the same curves' whole courses (their control points
    // enclose them): a loop whose curves all start and end on the seam line
    // (an intersection circle of a ball cut where its seam meets it) runs
    // across the seam between its ends.
    double all_lo[2] = {box[2], box[3]}, all_hi[2] = {box[0], box[1]};
    int chosen = -1;
    bool chosen_special = false;
    for (int d = 0; d < f->ndom && chosen < 0; d++) {
        const int first = cf_first(f, d);
        for (int j = 0; j < f->nedges[d] && f->edgecurve; j++) {
            const pcurve *c = f->edgecurve[first + j];
            if (!has_points(c))
                continue;
            double course[4];
            const bool boxed = get_uv_curve_box(c, course) == 0;
            for (int k = 0; k < 2; k++) {
                lo[k] = std::min(lo[k], std::min(cf_start(c, k), cf_end(c, k)));
                hi[k] = std::max(hi[k], std::max(cf_start(c, k), cf_end(c, k)));
                all_lo[k] = std::min(all_lo[k], boxed ? course[k] : lo[k]);
                all_hi[k] = std::max(all_hi[k], boxed ? course[k + 2] : hi[k]);
            }
        }
        const bool special = vertex_loop_first(f, d) || loop_wraps(f, d, cu, cv, box);
        if (special || face_loop_sum(f, d) < 0) {
            chosen = d;
            chosen_special = special;
        }
    }
    if (chosen < 0 && cu > 0 && cv > 0) {
        for (int d = 0; d < f->ndom && chosen < 0; d++)
            if (f->nedges[d] == 0)
                chosen = d;
        if (chosen < 0) {
            if (insert_empty_domain(f) != 0)
                return -1;
            chosen = 0;
        }
        chosen_special = true;
    }
    if (chosen == 0 && !chosen_special)
        *need = 0;
    const double pu = box[2] - box[0], pv = box[3] - box[1];
    auto crosses = [](double l, double h, double at) { return l < at - 0.01 && h > at + 0.01; };
    if (((du == 1 || du == 3) && lo[0] < box[0]) || ((du == 2 || du == 3) && hi[0] > box[2]) ||
        ((dv == 1 || dv == 3) && lo[1] < box[1]) || ((dv == 2 || dv == 3) && hi[1] > box[3]))
        *need = 1;
    if (cu == 1 &&
        (crosses(all_lo[0], all_hi[0], box[0]) || crosses(all_lo[0], all_hi[0], box[2]) || hi[0] - lo[0] > 0.9999 * pu))
        *need = 1;
    if (cv == 1 &&
        (crosses(all_lo[1], all_hi[1], box[1]) || crosses(all_lo[1], all_hi[1], box[3]) || hi[1] - lo[1] > 0.9999 * pv))
        *need = 1;
    move_domain_to_front(f, chosen);
    return 0;
}

int put_outer_loop_first(face *f, int cu, int cv, const double box[4])
{
    if (!f || f->ndom < 2)
        return 0;
    int outer = -1;
    for (int d = 0; d < f->ndom && outer < 0; d++)
        if (vertex_loop_first(f, d) || loop_wraps(f, d, cu, cv, box))
            outer = d;
    if (outer < 0) {
        double most = 0.0;
        for (int d = 0; d < f->ndom; d++) {
            const double s = face_loop_sum(f, d);
            if (s < most) {
                most = s;
                outer = d;
            }
        }
    }
    if (outer > 0)
        move_domain_to_front(f, outer);
    return 0;
}

int remove_redundant_pole_vertex_loops(face **address, const double box[4], int du, int dv)
{
    face *f = address ? *address : nullptr;
    if (!f)
        return 0;
    const double tol = 0.001;
    // Whether a real edge of another domain starts or ends within tol of
    // `at` in coordinate k.
    auto reached = [&](int skip, int k, double at) {
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            if (d == skip)
                continue;
            for (int j = first; j < first + f->nedges[d]; j++) {
                const pcurve *c = f->edgecurve ? f->edgecurve[j] : nullptr;
                if (f->edgeptr[j] > 0 && has_points(c) &&
                    (std::fabs(cf_start(c, k) - at) < tol || std::fabs(cf_end(c, k) - at) < tol))
                    return true;
            }
        }
        return false;
    };
    const int codes[2] = {du, dv};
    for (int k = 0; k < 2; k++)
        for (int d = 0; d < f->ndom;) {
            const int first = cf_first(f, d);
            const pcurve *c = f->edgecurve ? f->edgecurve[first] : nullptr;
            bool removed = false;
            if (f->nedges[d] == 1 && f->edgeptr[first] < 0 && has_points(c)) {
                const double w = cf_start(c, k);
                const bool low = (codes[k] == 1 || codes[k] == 3) && std::fabs(w - box[k]) < tol;
                const bool high = (codes[k] == 2 || codes[k] == 3) && std::fabs(w - box[k + 2]) < tol;
                if ((low && reached(d, k, box[k])) || (high && reached(d, k, box[k + 2]))) {
                    remove_face_domain(d, address);
                    f = *address;
                    removed = true;
                }
            }
            if (!removed)
                d++;
        }
    return 0;
}

int process_face_degenerate_sides(gco_block *store, int face_id, int du, int dv)
{
    const face *f = face_at(store, face_id);
    if (!f || !all_curves(f))
        return 0;
    int sum = 0;
    if (du)
        sum += process_degenerate_edges_u(du, face_id, store);
    if (dv)
        sum += process_degenerate_edges_v(dv, face_id, store);
    return sum;
}

int split_single_edge_loops_closed(gco_block *store, int face_id, int cu, int cv, const double box[4])
{
    const face *f = face_at(store, face_id);
    if (!f)
        return -1;
    const int before = face_entry_count(f);
    if (split_single_edge_faces(store, face_id) != 0)
        return -1;
    f = face_at(store, face_id);
    if (!f || face_entry_count(f) <= before)
        return 0;
    for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++) {
        if (cu == 1)
            shift_uv_curve_into_domain(f->edgecurve[k], box[0], box[2], (box[2] - box[0]) * 5e-6, 1);
        if (cv == 1)
            shift_uv_curve_into_domain(f->edgecurve[k], box[1], box[3], (box[3] - box[1]) * 5e-6, 2);
    }
    return 0;
}

int shift_loops_into_period(face *f, int cu, int cv, const double box[4])
{
    if (!f)
        return -1;
    const int closed[2] = {cu, cv};
    for (int k = 0; k < 2; k++) {
        if (closed[k] != 1)
            continue;
        const double P = box[k + 2] - box[k];
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            const int n = f->nedges[d];
            if (n < 1 || !f->edgecurve)
                continue;
            double sum = 0.0;
            bool moved = false;
            for (int j = 1; j < n; j++) {
                pcurve *c = f->edgecurve[first + j];
                const pcurve *p = f->edgecurve[first + j - 1];
                if (!has_points(c) || !has_points(p))
                    continue;
                const double g = cf_end(p, k), s = cf_start(c, k);
                if (std::fabs(std::fabs(s - g) - P) < 0.001) {
                    move_curve(c, k, g - s);
                    sum += (cf_end(c, k) + g) / 2;
                    moved = true;
                }
            }
            const pcurve *a = f->edgecurve[first], *z = f->edgecurve[first + n - 1];
            if (has_points(a) && has_points(z) && std::fabs(std::fabs(cf_start(a, k) - cf_end(z, k)) - P) < 0.001) {
                progress_error("Error - disconnected face edges\n");
                return -1;
            }
            if (!moved)
                continue;
            const double mean = sum / n;
            const double by = box[k] > mean ? P : box[k + 2] < mean ? -P : 0.0;
            for (int j = 0; j < n; j++)
                move_curve(f->edgecurve[first + j], k, by);
        }
    }
    return 0;
}

int process_closed_face_split(gco_block *store, int face_id, int min_id, int *new_count, int *new_ids, int room)
{
    if (new_count)
        *new_count = 0;
    face *f = store ? face_at(store, face_id) : nullptr;
    if (!f || !new_count)
        return -1;
    const int sid = f->surfid;
    int cu = 0, cv = 0, du = 0, dv = 0;
    double box[4] = {0, 0, 0, 0}, cbox[4] = {0, 0, 0, 0};
    if (check_gco_surface_closed(store->gco_data, sid, &cu, &cv, cbox) != 0)
        cu = cv = 0;
    std::copy(cbox, cbox + 4, box);
    check_gco_surface_degenerate(store->gco_data, sid, &du, &dv, box);
    // 4.1 Curves for the work on a closed surface, made here (before the
    // orientation is measured from them) and freed at its end.
    bool made = false;
    if ((cu || cv) && face_entry_count(f) > 0 && !all_curves(f)) {
        if (make_face_curvelist_fit(store->gco_data, store->num_ents, face_id) != 0) {
            progress_error("Error in creating 2D edges for face %d\n", face_id);
            return -1;
        }
        made = true;
        f = face_at(store, face_id);
    }
    // Loops that run against the surface are turned round for the work
    // and turned back at its end.
    double m = 0.0;
    // A face whose outer loop is empty, or that has no loop at all (a whole
    // torus once its seam edges are gone), covers the whole closed surface:
    // it has no loop to measure and runs with the surface.
    const bool whole = f->ndom == 0 || f->nedges[0] == 0;
    // An outer loop that runs round a closed direction (a ring of a band
    // between two circles) has no sign of its own: alone it encloses
    // nothing, and a band whose rings run against the surface went unturned
    // and could not be split. The whole face's measure takes every ring and
    // the corrections at the poles; a loop inside one period keeps the outer
    // loop's sign. So does a face with a pole's vertex loop: its real loop
    // (the circle where a ball meets another) may be a hole beside the
    // poles, and by its own sign alone the face was turned inside out.
    const bool ring =
        !whole && (cu == 1 || cv == 1) && all_curves(f) && (loop_wraps(f, 0, cu, cv, cbox) || has_pole_loop(f));
    const int r = whole  ? 0
                  : ring ? check_face_orientation(store->gco_data, store->num_ents, face_id, &m)
                         : check_outer_loop_orientation(store->gco_data, store->num_ents, face_id, &m);
    const bool reversed = r == 0 && m > 0;
    if (reversed)
        reverse_face(store, face_id);
    int result = 0;
    if (!cu && !cv) {
        bool d_made = false;
        int d = 0;
        if (r == 0) {
            if (du || dv) {
                d = process_face_degenerate_sides(store, face_id, du, dv);
                d_made = true;
                result = d;
            }
            result = run_single_edge_split(store, face_id, result);
        }
        if (reversed)
            reverse_face(store, face_id);
        if (result != 0 && !(d_made && d == 0))
            return result;
        f = face_at(store, face_id);
        if (f && f->ndom > 1) {
            if (f->edgecurve && f->edgecurve[0]) {
                put_outer_loop_first(f, 0, 0, box);
            } else {
                if (make_face_curvelist_fit(store->gco_data, store->num_ents, face_id) != 0)
                    return result;
                f = face_at(store, face_id);
                put_outer_loop_first(f, 0, 0, box);
                free_all_curves(f);
            }
        }
        return result;
    }
    f = face_at(store, face_id);
    if (r != 0) {
        // Without the orientation the need to split is not judged: the
        // one-edge loops are split and the orientation's result returned.
        split_single_edge_faces(store, face_id);
        if (made && (f = face_at(store, face_id)))
            free_all_curves(f);
        return r;
    }
    int need = 1;
    align_face_curvelist_periods(f, store->gco_data);
    if (check_closed_face_split_needed(f, cu, cv, du, dv, box, &need) != 0)
        result = -1;
    if (result == 0 && !need) {
        result = run_single_edge_split(store, face_id, result);
        if (reversed)
            reverse_face(store, face_id);
        return result;
    }
    remove_redundant_pole_vertex_loops(reinterpret_cast<face **>(&store->gco_data[face_id].entity), box, du, dv);
    if (result == 0 && (du || dv))
        result = process_face_degenerate_sides(store, face_id, du, dv);
    if (result != 0 || (cu != 1 && cv != 1)) {
        result = run_single_edge_split(store, face_id, result);
    } else {
        if (cu == 1 && split_face_edges_seam(store, face_id, 1, box) != 0)
            result = -1;
        if (cv == 1 && split_face_edges_seam(store, face_id, 2, box) != 0)
            result = -1;
        if (split_single_edge_loops_closed(store, face_id, cu, cv, box) == -1)
            result = -1;
        if (result == 0) {
            int made_faces = 0;
            std::vector<int> ids(size_t(room > 0 ? room : 0) + 1);
            if (assemble_seam_split_faces(store, face_id, min_id, cu, cv, box, &made_faces, ids.data(),
                                          room > 0 ? room : 0) != 0) {
                result = -1;
            } else {
                *new_count = made_faces;
                std::copy(ids.begin(), ids.begin() + made_faces, new_ids);
            }
            if (result == 0 && shift_loops_into_period(face_at(store, face_id), cu, cv, box) != 0)
                result = -1;
        }
    }
    if (made && (f = face_at(store, face_id)))
        free_all_curves(f);
    for (int i = 0; made && i < *new_count; i++)
        if ((f = face_at(store, new_ids[i])))
            free_all_curves(f);
    if (reversed) {
        reverse_face(store, face_id);
        for (int i = 0; i < *new_count; i++)
            reverse_face(store, new_ids[i]);
    }
    return result;
}
