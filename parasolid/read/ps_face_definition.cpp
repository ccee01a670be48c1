// The definition passes of a face read from the kernel.
#include "parasolid/read/ps_face_definition.h"

#include "brep/check/closed_face_split.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/pcurve_areas.h"
#include "brep/check/edge_deletion.h"
#include "brep/split/edge_uv_curve.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"
#include "parasolid/read/ps_pole_uv_curves.h"
#include "parasolid/read/ps_sphere_poles.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Completes a face read from the kernel so that its loops close in the surface's u,v plane.
// define_face_ps runs the passes in order: uv curves for edges and vertex loops, shifts by whole
// periods on closed surfaces, the outer domain to the front, the poles of spheres, tori and
// blends, and last the surface extended under the curves. The passes share the slot arrays
// edgeptr, direction and edgecurve, where the domains lie end to end and nedges holds their
// counts. A positive edgeptr is an edge, a negative one a negated vertex id, and 0 a uv line
// without an edge.
face *face_of(gco_block *store, int face_id)
{
    if (face_id < 0 || face_id >= store->num_ents)
        return nullptr;
    if (store->gco_data[face_id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(store->gco_data[face_id].entity);
}

int first_slot_of(const face *f, int d)
{
    // Counts of 3, 2 and 4 put the start of domain 2 at slot 5.
    int at = 0;
    for (int i = 0; i < d; i++)
        at += f->nedges[i];
    return at;
}

void uv_start(const pcurve *pc, double uv[2])
{
    // Each point takes four doubles, u and v first, relative to the curve's origin.
    uv[0] = pc->origin[0] + pc->points[0];
    uv[1] = pc->origin[1] + pc->points[1];
}

void uv_end(const pcurve *pc, double uv[2])
{
    const double *p = pc->points + 4 * (pc->npoints - 1);
    uv[0] = pc->origin[0] + p[0];
    uv[1] = pc->origin[1] + p[1];
}

void move_uv_curve(pcurve *pc, int c, double by)
{
    // The points are relative to the origin, so moving that moves the whole curve; the cache was
    // made for the old place and has to go.
    pc->origin[c] += by;
    if (pc->cache != nullptr)
        free_pcurve_cache(&pc->cache);
}

double fitting_tolerance()
{
    double uf = translator_options.units_factor;
    // A units factor of 25.4 gives about 0.00039; a factor of 0 or less, or of 1000 and more, is
    // disregarded and gives 0.01.
    return uf > 0 && uf < 1000 ? 0.01 / uf : 0.01;
}

// Grows the face's slot arrays by one at position `at` of domain d.
int insert_face_slot(face *f, int d, int at, int edgeptr, int dirn, pcurve *pc)
{
    // The position counts from the start of the face, not of the domain. With counts 2 and 3, at =
    // 2 and d = 0, the old slots 2 to 4 become 3 to 5 and the counts 3 and 3.
    int total = 0;
    for (int i = 0; i < f->ndom; i++)
        total += f->nedges[i];
    int32_t *ep = static_cast<int32_t *>(realloc(f->edgeptr, sizeof(int32_t) * (total + 1)));
    if (ep == nullptr)
        return -1;
    // Each grown array is stored at once: if a later realloc fails, the face still points at valid
    // memory and its counts are unchanged.
    f->edgeptr = ep;
    int32_t *dr = static_cast<int32_t *>(realloc(f->direction, sizeof(int32_t) * (total + 1)));
    if (dr == nullptr)
        return -1;
    f->direction = dr;
    pcurve **ec = static_cast<pcurve **>(realloc(f->edgecurve, sizeof(pcurve *) * (total + 1)));
    if (ec == nullptr)
        return -1;
    f->edgecurve = ec;
    for (int i = total; i > at; i--) {
        ep[i] = ep[i - 1];
        dr[i] = dr[i - 1];
        ec[i] = ec[i - 1];
    }
    ep[at] = edgeptr;
    dr[at] = dirn;
    // From here the face owns the curve; after a -1 it still belongs to the caller.
    ec[at] = pc;
    f->nedges[d]++;
    return 0;
}

// A new domain of one slot in front of the others.
int insert_face_domain_front(face *f, int edgeptr, int dirn, pcurve *pc)
{
    int32_t *nd = static_cast<int32_t *>(realloc(f->nedges, sizeof(int32_t) * (f->ndom + 1)));
    if (nd == nullptr)
        return -1;
    f->nedges = nd;
    for (int i = f->ndom; i > 0; i--)
        nd[i] = nd[i - 1];
    // The new domain starts empty, because insert_face_slot raises its count to 1 itself.
    nd[0] = 0;
    f->ndom++;
    if (insert_face_slot(f, 0, 0, edgeptr, dirn, pc) != 0) {
        for (int i = 0; i + 1 < f->ndom; i++)
            nd[i] = nd[i + 1];
        f->ndom--;
        return -1;
    }
    return 0;
}

int surface_facts(gco_block *store, int s, int *cu, int *cv, int *ud, int *vd, double box[4])
{
    *cu = *cv = *ud = *vd = 0;
    double dbox[4];
    // The box of this check is dropped; the caller gets the one from the closure check.
    check_gco_surface_degenerate(store->gco_data, s, ud, vd, dbox);
    return check_gco_surface_closed(store->gco_data, s, cu, cv, box);
}

// The signed area sum of a domain's uv curves.
double domain_uv_area(const face *f, int d)
{
    int first = first_slot_of(f, d);
    double sum = 0;
    for (int j = 0; j < f->nedges[d]; j++) {
        const pcurve *pc = f->edgecurve[first + j];
        double a = 0;
        // A missing curve or a failed area adds nothing, so the sum can cover only part of the
        // loop.
        if (pc != nullptr && calc_pcurve_uv_area(pc, &a) == 0)
            sum += a;
    }
    return sum;
}

}  // namespace

namespace {
// The first vertex loop of the face goes on the low side, a later one on
// the high side.
bool lower_by_rank(const face *f, int slot)
{
    int rank = 0;
    for (int i = 0; i < slot; i++)
        if (f->edgeptr[i] < 0)
            rank++;
    return rank == 0;
}
}  // namespace

// Returns -1 on an error or when no side is collapsed, and -2 when the vertex sits on no collapsed
// side, which build_face_edge_uv_curves uses to drop the loop.
int make_vertex_loop_uv_curve(gco_block *store, face *f, int slot)
{
    gco_data *e = store->gco_data;
    int vid = -f->edgeptr[slot];
    if (vid <= 0 || vid >= store->num_ents || e[vid].header->entity_type != VERTEX)
        return -1;
    const vertex *v = static_cast<const vertex *>(e[vid].entity);
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate_tol(e, f->surfid, 0.01, &ud, &vd, box);
    if (ud == 0 && vd == 0)
        return -1;
    // The box runs umin, vmin, umax, vmax, so the two points are its low and high corner. A
    // collapsed side is one point in space, so one corner stands for the whole side.
    double uv[4] = {box[0], box[1], box[2], box[3]}, P[6];
    if (eval_gco_surface(e, f->surfid, 2, uv, P) != 0) {
        progress_error("Error in evaluation of surface id %d for vertex loop\n", f->surfid);
        return -1;
    }
    bool match[2] = {false, false};
    for (int c = 0; c < 2; c++) {
        // ud is 1 for a collapsed low side, 2 for the high one and 3 for both; with just one
        // collapsed, the opposite corner is no pole to compare with.
        if ((c == 0 && ud == 2) || (c == 1 && ud == 1))
            continue;
        double d2 = 0;
        for (int i = 0; i < 3; i++)
            d2 += (v->org[i] - P[3 * c + i]) * (v->org[i] - P[3 * c + i]);
        // The distance is squared, so 1e-4 means 0.01 in length.
        match[c] = d2 < 1e-4;
    }
    if (!match[0] && !match[1])
        return -2;
    bool lower = false;
    if (ud == 1) {
        lower = true;
    } else if (ud == 3) {
        // Both poles lie at the vertex, so the point cannot tell them apart. The first domain that
        // runs over more than half the v range decides: rising v takes the low side, falling v the
        // high side.
        if (match[0] && match[1]) {
            int decided = 0, at = 0;
            for (int d = 0; d < f->ndom && decided == 0; d++) {
                int n = f->nedges[d];
                const pcurve *a = f->edgecurve[at], *b = f->edgecurve[at + n - 1];
                at += n;
                if (n == 0 || a == nullptr || b == nullptr)
                    continue;
                double s[2], t[2];
                uv_start(a, s);
                uv_end(b, t);
                if (std::fabs(t[1] - s[1]) > 0.5 * (box[3] - box[1]))
                    decided = t[1] > s[1] ? 1 : 2;
            }
            if (decided != 0) {
                lower = decided == 1;
            } else {
                lower = lower_by_rank(f, slot);
            }
        } else {
            lower = match[0];
        }
    }
    pcurve *pc = nullptr;
    // A collapsed u side takes precedence; v counts only when neither u side collapses. The four
    // possible lines run counterclockwise round the box: vmin with rising u, umax with rising v,
    // vmax with falling u, umin with falling v.
    if (ud == 0) {
        // A collapsed v side (a pole at v = vmin or v = vmax): the curve runs
        // along that side, the way the box's boundary runs there.
        const bool low = vd == 1 || (vd == 3 && match[0] && !match[1]) ||
                         (vd == 3 && match[0] && match[1] && lower_by_rank(f, slot));
        if (low)
            create_uv_line_pcurve(box[0], box[1], box[2], box[1], &pc);
        else
            create_uv_line_pcurve(box[2], box[3], box[0], box[3], &pc);
    } else if (lower) {
        create_uv_line_pcurve(box[0], box[3], box[0], box[1], &pc);
    } else {
        create_uv_line_pcurve(box[2], box[1], box[2], box[3], &pc);
    }
    if (pc == nullptr)
        return -1;
    if (f->edgecurve[slot] != nullptr)
        free_pcurve(&f->edgecurve[slot]);
    f->edgecurve[slot] = pc;
    return 0;
}

int build_face_edge_uv_curves(gco_block *store, int face_id, int token)
{
    face *f = face_of(store, face_id);
    if (f == nullptr)
        return -1;
    gco_data *e = store->gco_data;
    int s = f->surfid;
    double tol = fitting_tolerance();
    int at = 0;
    bool vertex_loops = false;
    for (int d = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, at++) {
            if (f->edgeptr[at] < 0)
                vertex_loops = true;
            // Slots with 0 have no edge and keep the curve they have; vertex loops wait for the
            // second pass.
            if (f->edgeptr[at] <= 0)
                continue;
            const edge *x = static_cast<const edge *>(e[f->edgeptr[at]].entity);
            int k = x->curvid, ctype = e[k].header->entity_type, dirn = f->direction[at];
            if (translator_options.read_diags)
                progress_read_ents("      surftype = %d, curveid = %d, curvetype  = %d\n", token, k, ctype);
            if (f->edgecurve[at] != nullptr)
                free_pcurve(&f->edgecurve[at]);
            pcurve *uv = nullptr;
            double ends[6];
            // A blend's PCURVE goes straight to the fit for collapsed sides; the other pairs are
            // tried by curve type first.
            int r = token == KI_surface_blend && ctype == PCURVE
                        ? fit_pcurve_edge_uv_degenerate(e, s, k, dirn, tol, ends, &uv)
                        : create_edge_curve_by_type(e, s, k, dirn, ends, &uv);
            if (r != 0) {
                if (uv != nullptr)
                    free_pcurve(&uv);
                int ud = 0, vd = 0;
                double box[4];
                check_gco_surface_degenerate(e, s, &ud, &vd, box);
                // Second attempt for a sphere held as a PSURFACE: it is extended to its poles
                // before the fit is tried, and a curve that is no PCURVE stays a failure.
                if (token == KI_surface_sphere && e[s].header->entity_type == PSURFACE) {
                    if (extend_sphere_psurface_to_poles(store, s) == 0) {
                        if (ctype == PCURVE)
                            r = fit_pcurve_edge_uv_degenerate(e, s, k, dirn, tol, ends, &uv);
                        else
                            progress_error("Error - PS surftype = %d, gco surftype = PSURF, but curve type %d\n", token,
                                           ctype);
                    }
                } else if (token != KI_surface_blend && (ud != 0 || vd != 0)) {
                    r = ctype == PCURVE ? fit_pcurve_edge_uv_degenerate(e, s, k, dirn, tol, ends, &uv)
                                        : create_edge_uv_curve(e, s, k, dirn, tol, 5e-5, nullptr, &uv);
                }
            }
            if (r != 0 || uv == nullptr) {
                if (uv != nullptr)
                    free_pcurve(&uv);
                progress_read_ents("curve %d surface %d\n", k, s);
                progress_error("Error in generation of face edge curve for edge %d of face id %d\n", j + 1,
                               e[face_id].he_id);
                return -1;
            }
            f->edgecurve[at] = uv;
        }
    if (!vertex_loops)
        return 0;
    // Vertex loops come after all edges because make_vertex_loop_uv_curve may read the other
    // domains' curves to pick a side.
    for (int d = 0; d < f->ndom;) {
        int first = first_slot_of(f, d), n = f->nedges[d];
        bool removed = false;
        for (int j = 0; j < n; j++) {
            if (f->edgeptr[first + j] >= 0)
                continue;
            int r = make_vertex_loop_uv_curve(store, f, first + j);
            if (r == 0)
                continue;
            // The vertex lies on no collapsed side, so its loop bounds nothing in u,v and the
            // domain is removed.
            if (r == -2 && n == 1) {
                face *address = f;
                if (remove_face_domain(d, &address) != 0) {
                    progress_error("Error in identification of loop vertex edge for surface id %d\n", s);
                    progress_error("Error in generation of vertex loop edge curve for edge %d of face id %d\n", j + 1,
                                   e[face_id].he_id);
                    return -1;
                }
                // The removal may hand back another face record, so the store entry is set to it.
                f = address;
                e[face_id].entity = f;
                removed = true;
                break;
            }
            progress_error("Error in generation of vertex loop edge curve for edge %d of face id %d\n", j + 1,
                           e[face_id].he_id);
            return -1;
        }
        // After a removal the next domain has moved to index d, so d stays.
        if (!removed)
            d++;
    }
    return 0;
}

int align_face_domains_to_periods(face *f, gco_block *store)
{
    int cu = 0, cv = 0, ud = 0, vd = 0;
    double box[4];
    if (surface_facts(store, f->surfid, &cu, &cv, &ud, &vd, box) != 0)
        return -1;
    if (cu != 1 && cv != 1)
        return 0;
    const int closed[2] = {cu, cv}, deg[2] = {ud, vd};
    for (int c = 0; c < 2; c++) {
        if (closed[c] != 1)
            continue;
        int o = 1 - c;
        double p = box[c + 2] - box[c];
        double join = p < 1e-4 ? 1e-5 : 0.1 * p;
        // Whether a point lies within .01 on a collapsed side of the other
        // direction: 1 the lower, 2 the upper, 0 neither.
        auto pole_side = [&](const double pt[2]) {
            if ((deg[o] & 1) && std::fabs(pt[o] - box[o]) < 0.01)
                return 1;
            if ((deg[o] & 2) && std::fabs(pt[o] - box[o + 2]) < 0.01)
                return 2;
            return 0;
        };
        int at = 0;
        for (int d = 0; d < f->ndom; at += f->nedges[d], d++) {
            int n = f->nedges[d];
            if (n < 2 || f->edgeptr[at] < 0)
                continue;
            for (int j = 0; j < n; j++) {
                // The first curve is compared with the last one, and later ones with a predecessor
                // that may have just been moved, so a shift carries on along the loop.
                int cur = at + j, prev = at + (j + n - 1) % n;
                pcurve *pc = f->edgecurve[cur], *pp = f->edgecurve[prev];
                if (pc == nullptr || pp == nullptr)
                    continue;
                double start[2], end[2];
                uv_start(pc, start);
                uv_end(pp, end);
                double gap = end[c] - start[c], size = std::fabs(gap);
                // Number of periods in the jump: with p = 6.283 and a jump of 12.566, trunc(13.194
                // / 6.283) gives 2. A jump near 0 is compared with one period and so leaves the
                // curve alone.
                double N = size > 1.5 * p && p >= 1e-9 ? std::trunc((0.1 * p + size) / p) : 1;
                bool real = f->edgeptr[cur] > 0 && f->edgeptr[prev] > 0;
                if (std::fabs(size - N * p) < join) {
                    // Two real edges that meet on the same pole a period apart stay as they are,
                    // since the stretch between them runs along the collapsed side. Otherwise the
                    // curve moves by the gap itself, not by N periods, so that the ends agree in
                    // this direction.
                    int ps = pole_side(start), pe = pole_side(end);
                    if (!(real && ps != 0 && ps == pe))
                        move_uv_curve(pc, c, gap);
                } else if (size > p && real && pole_side(end) != 0) {
                    // Whole periods only. At the lower pole the new start falls at the end or less
                    // than a period above it, at the upper pole at the end or below it: with p =
                    // 6, end 1 and start 9 it becomes 3 or -3.
                    double by = pole_side(end) == 1 ? std::ceil((end[c] - start[c]) / p) * p
                                                    : -std::ceil((start[c] - end[c]) / p) * p;
                    move_uv_curve(pc, c, by);
                }
            }
        }
        // Whole domains lying outside the range moved by one period.
        double lo = box[c] + 0.001 * p, hi = box[c + 2] - 0.001 * p;
        at = 0;
        bool stop = false;
        for (int d = 0; d < f->ndom && !stop; at += f->nedges[d], d++) {
            double move = 0;
            for (int j = 0; j < f->nedges[d] && !stop; j++) {
                pcurve *pc = f->edgecurve[at + j];
                if (f->edgeptr[at + j] <= 0 || pc == nullptr)
                    continue;
                double pts[6], half = 0.5, mid[3];
                uv_start(pc, pts);
                uv_end(pc, pts + 2);
                if (eval_pcurve(pc, 1, &half, 1, mid) != 0)
                    mid[c] = pts[c];
                pts[4 + c] = mid[c];
                // One point strictly inside the range is enough to stop the pass for this
                // direction.
                for (int q = 0; q < 3 && !stop; q++)
                    if (pts[2 * q + c] > lo && pts[2 * q + c] < hi)
                        stop = true;
                // The side on which the start lies decides: beyond the upper end the domain goes
                // down a period, otherwise up.
                if (!stop)
                    move = pts[c] > hi ? -p : p;
            }
            if (stop || move == 0)
                continue;
            // All curves of the domain move, lines without an edge included, so that it stays
            // connected.
            for (int j = 0; j < f->nedges[d]; j++)
                if (f->edgecurve[at + j] != nullptr)
                    move_uv_curve(f->edgecurve[at + j], c, move);
        }
    }
    return 0;
}

int order_face_outer_domain(face *f)
{
    if (f->ndom <= 1)
        return 0;
    double least = 0;
    int candidate = -1, at = 0;
    for (int d = 0; d < f->ndom; at += f->nedges[d], d++) {
        int n = f->nedges[d];
        // A domain starting with a vertex loop or an edgeless line cannot become the outer one.
        if (n == 0 || f->edgeptr[at] <= 0)
            continue;
        // While there is no candidate, a domain whose uv curves do not close becomes the
        // provisional choice; only a later domain with negative area replaces it. Otherwise the
        // most negative area wins.
        if (candidate < 0) {
            bool open = false;
            for (int j = 0; j < n && !open; j++) {
                const pcurve *a = f->edgecurve[at + j], *b = f->edgecurve[at + (j + 1) % n];
                if (a == nullptr || b == nullptr)
                    continue;
                double x[2], y[2];
                uv_end(a, x);
                uv_start(b, y);
                open = std::fabs(x[0] - y[0]) + std::fabs(x[1] - y[1]) > 0.01;
            }
            if (open) {
                candidate = d;
                continue;
            }
        }
        double area = domain_uv_area(f, d);
        if (area < least) {
            least = area;
            candidate = d;
        }
    }
    if (candidate <= 0)
        return 0;
    int start = first_slot_of(f, candidate), n = f->nedges[candidate];
    // Rotating brings the block to the front and keeps the others in order: with counts 2, 3, 4
    // and candidate 2, slots 5 to 8 move to the front and the counts become 4, 2, 3. All four
    // arrays have to turn alike.
    std::rotate(f->edgeptr, f->edgeptr + start, f->edgeptr + start + n);
    std::rotate(f->direction, f->direction + start, f->direction + start + n);
    std::rotate(f->edgecurve, f->edgecurve + start, f->edgecurve + start + n);
    std::rotate(f->nedges, f->nedges + candidate, f->nedges + candidate + 1);
    return 0;
}

namespace {

// A face without loops is the whole sphere (the kernel's sphere is one
// such face). Its boundary in u,v is the two collapsed sides, so it is
// given a vertex loop at each pole: the closed-face split then cuts it
// along its seam like any sphere face reaching its poles. 0, or -1.
int give_whole_sphere_pole_loops(gco_block *store, int face_id, int ud, int vd, const double box[4])
{
    face *f = face_of(store, face_id);
    if (f == nullptr || f->ndom != 0 || (ud != 3 && vd != 3))
        return 0;
    // Both ends of the collapsed direction, at the start of the other.
    double uv[4] = {box[0], box[1], ud == 3 ? box[2] : box[0], ud == 3 ? box[1] : box[3]}, P[6];
    // Without the pole points the face stays without loops, and the caller accepts that.
    if (eval_gco_surface(store->gco_data, f->surfid, 2, uv, P) != 0)
        return 0;
    int32_t *ptr = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 2));
    int32_t *dir = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 2));
    int32_t *counts = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 2));
    // Zeroed, because make_vertex_loop_uv_curve frees a curve it finds in the slot.
    pcurve **curves = static_cast<pcurve **>(std::calloc(2, sizeof(pcurve *)));
    if (!ptr || !dir || !counts || !curves) {
        std::free(ptr), std::free(dir), std::free(counts), std::free(curves);
        return -1;
    }
    for (int end = 0; end < 2; end++) {
        vertex *v = create_vertex(2300, P + 3 * end, -1, 0, static_cast<const int32_t *>(nullptr));
        int entry = v == nullptr ? -1 : add_ps_read_entry(store, VERTEX, v, 'g', store->gco_data[face_id].he_id);
        if (entry < 0) {
            std::free(ptr), std::free(dir), std::free(counts), std::free(curves);
            return -1;
        }
        ptr[end] = -entry, dir[end] = 1, counts[end] = 1;
    }
    f = face_of(store, face_id);
    std::free(f->edgeptr), std::free(f->direction), std::free(f->nedges), std::free(f->edgecurve);
    f->edgeptr = ptr, f->direction = dir, f->nedges = counts, f->edgecurve = curves;
    // Both domains have to be in place before the uv curves are made, since that step goes through
    // the face's slots.
    f->ndom = 2;
    for (int slot = 0; slot < 2; slot++)
        if (make_vertex_loop_uv_curve(store, f, slot) != 0)
            return -1;
    return 0;
}

}  // namespace

int complete_sphere_face_poles(gco_block *store, int face_id)
{
    face *f = face_of(store, face_id);
    if (f == nullptr)
        return -1;
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(store->gco_data, f->surfid, &ud, &vd, box);
    if (f->ndom == 0) {
        if (give_whole_sphere_pole_loops(store, face_id, ud, vd, box) != 0)
            return -1;
        f = face_of(store, face_id);
        // Still no domain means that the surface lacks two opposite collapsed sides or could not
        // be evaluated, and the face is left without loops.
        if (f->ndom == 0)
            return 0;
    }
    if (ud == 0 && vd == 0)
        return 0;
    return process_face_degenerate_sides(store, face_id, ud, vd) < 0 ? -1 : 0;
}

int bridge_sphere_domain_poles(face *f, const double box[4], int ud, int cv, int *inserted)
{
    *inserted = 0;
    // Domain 0 alone is looked at, so order_face_outer_domain has to come first.
    if (f->ndom < 1 || f->nedges[0] < 2)
        return 0;
    int n = f->nedges[0];
    double p = box[3] - box[1];
    if (cv != 1)
        p *= 2;
    struct bridge {
        int before;
        double a[2], b[2];
    };
    std::vector<bridge> found;
    for (int j = 0; j < n; j++) {
        const pcurve *pc = f->edgecurve[j], *nc = f->edgecurve[(j + 1) % n];
        if (pc == nullptr || nc == nullptr)
            continue;
        double ps[2], pe[2], ns[2], ne[2];
        uv_start(pc, ps);
        uv_end(pc, pe);
        uv_start(nc, ns);
        uv_end(nc, ne);
        double dv = std::fabs(pe[1] - ns[1]);
        // Ends that meet in v, or lie one period p apart, need no line.
        if (dv <= 0.01 || std::fabs(dv - p) <= 0.01)
            continue;
        // The u tolerance is a tenth of the longer neighbour's u extent, at least 1e-4.
        double m = std::max(1e-4, 0.1 * std::max(std::fabs(pe[0] - ps[0]), std::fabs(ne[0] - ns[0])));
        double ju = pe[0];
        bool meet = std::fabs(pe[0] - ns[0]) < m;
        bridge b{(j + 1) % n, {pe[0], pe[1]}, {ju, ns[1]}};
        // At the low u pole the curve before must arrive with falling u and the next leave with
        // rising u; the line then runs down in v. With p = 6.28, an end at v = 1 and a next start
        // at 3, the target becomes -3.28, a period below that start.
        if (meet && (ud & 1) && std::fabs(ju - box[0]) < m && pe[0] < ps[0] && ne[0] > ns[0]) {
            if (!(pe[1] > ns[1]))
                b.b[1] -= p;
            found.push_back(b);
        } else if (meet && (ud & 2) && std::fabs(ju - box[2]) < m && pe[0] > ps[0] && !(ne[0] > ns[0])) {
            // The high pole mirrors this and runs up: from an end at 3 to a start at 1 the target
            // is 7.28.
            if (!(pe[1] < ns[1]))
                b.b[1] += p;
            found.push_back(b);
        } else if (std::hypot(pe[0] - ns[0], pe[1] - ns[1]) > 0.025) {
            // A wider gap away from the poles cannot be bridged and is reported as an error.
            return -1;
        }
    }
    // Inserted from the last so that the earlier positions stay.
    std::sort(found.begin(), found.end(), [](const bridge &x, const bridge &y) { return x.before > y.before; });
    for (const bridge &b : found) {
        pcurve *pc = nullptr;
        create_uv_line_pcurve(b.a[0], b.a[1], b.b[0], b.b[1], &pc);
        int at = b.before == 0 ? n : b.before;
        if (pc == nullptr || insert_face_slot(f, 0, at, 0, 1, pc) != 0) {
            if (pc != nullptr)
                free_pcurve(&pc);
            return -1;
        }
        (*inserted)++;
    }
    return 0;
}

int complete_torus_face_domains(gco_block *store, int face_id)
{
    face *f = face_of(store, face_id);
    if (f == nullptr)
        return -1;
    int s = f->surfid, cu = 0, cv = 0, ud = 0, vd = 0;
    double box[4];
    if (surface_facts(store, s, &cu, &cv, &ud, &vd, box) != 0)
        return -1;
    if (ud == 0 && vd == 0)
        return 0;
    if (vd != 0) {
        progress_error("Error in processing for torus bounds - inconsistency for surface id %d\n", s);
        return -1;
    }
    int bridges = 0;
    if (bridge_sphere_domain_poles(f, box, ud, cv, &bridges) != 0) {
        progress_error("Error in processing sphere domain - error for surface %d\n", s);
        return -1;
    }
    // A bridge may end a period away from the next curve's start, so the curves are aligned again.
    if (bridges > 0 && align_face_domains_to_periods(f, store) != 0)
        return -1;
    if (bridges == 2)
        return 0;
    if (cu != 1 && cv != 1)
        return 0;
    // Loops around v: the ones at the smallest and the largest u, with their
    // sense (1 forwards in v).
    double vspan = box[3] - box[1], umin_loop = 0, umax_loop = 0;
    int min_sense = 0, max_sense = 0, loops = 0, at = 0;
    for (int d = 0; d < f->ndom; at += f->nedges[d], d++) {
        int n = f->nedges[d];
        if (n == 0)
            continue;
        if (f->edgeptr[at] < 0)
            return 0;
        const pcurve *a = f->edgecurve[at], *b = f->edgecurve[at + n - 1];
        if (a == nullptr || b == nullptr)
            continue;
        double st[2], en[2];
        uv_start(a, st);
        uv_end(b, en);
        // Only a domain whose net run in v is the full range goes round; the others are passed
        // over.
        if (std::fabs(std::fabs(en[1] - st[1]) - vspan) >= 1e-5)
            continue;
        int sense = en[1] > st[1] ? 1 : -1;
        if (loops == 0 || st[0] < umin_loop)
            umin_loop = st[0], min_sense = sense;
        if (loops == 0 || st[0] > umax_loop)
            umax_loop = st[0], max_sense = sense;
        loops++;
    }
    bool need_max = false, need_min = false;
    if (loops > 0) {
        // The boundary runs up at the high u side and down at the low one. So a loop at the
        // largest u that runs down leaves the face open towards umax, and one at the smallest u
        // that runs up leaves it open towards umin: a single loop running up needs only the low
        // pole.
        need_max = max_sense < 0;
        need_min = min_sense > 0;
        if (need_max && need_min && ud == 1) {
            progress_error("Error 2 in processing torus edges - inconsistency for surface id %d\n", s);
            return -1;
        }
    } else {
        if (bridges > 0)
            return 0;
        // A first domain with negative area bounds the face by itself.
        if (f->ndom > 0 && domain_uv_area(f, 0) < 0)
            return 0;
        if (ud != 3) {
            progress_error("Error 1 in processing torus edges - inconsistency for surface id %d\n", s);
            return -1;
        }
        need_max = need_min = true;
    }
    // The high side goes first; as each new domain is put in front, the low one ends up as domain
    // 0 when both are made.
    for (int side = 0; side < 2; side++) {
        bool upper = side == 0;
        if (upper ? !need_max : !need_min)
            continue;
        double u = upper ? box[2] : box[0], uv[2] = {u, box[1]}, P[3];
        if (eval_gco_surface(store->gco_data, s, 1, uv, P) != 0) {
            progress_error("Error %d in evaluation of suface with gco id %d\n", upper ? 1 : 2, s);
            return -1;
        }
        vertex *v = create_vertex(2300, P, f->solid, 0, nullptr);
        if (v == nullptr)
            return -1;
        int vid = add_ps_read_entry(store, VERTEX, v, 'g', 0);
        if (vid < 0)
            return -1;
        f = face_of(store, face_id);
        pcurve *pc = nullptr;
        if (upper)
            create_uv_line_pcurve(u, box[1], u, box[3], &pc);
        else
            create_uv_line_pcurve(u, box[3], u, box[1], &pc);
        if (pc == nullptr || insert_face_domain_front(f, -vid, 1, pc) != 0) {
            if (pc != nullptr)
                free_pcurve(&pc);
            return -1;
        }
    }
    return 0;
}

int close_face_degenerate_gaps(face *f, gco_block *store)
{
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(store->gco_data, f->surfid, &ud, &vd, box);
    if (ud == 0 && vd == 0)
        return 0;
    auto on_side = [&](const double a[2], const double b[2], int c, int flags) {
        for (int side = 0; side < 2; side++) {
            if (!(flags & (1 << side)))
                continue;
            double val = box[c + 2 * side];
            // Both ends have to lie on the same collapsed side, within 1e-4.
            if (std::fabs(a[c] - val) < 1e-4 && std::fabs(b[c] - val) < 1e-4)
                return true;
        }
        return false;
    };
    int at = 0;
    for (int d = 0; d < f->ndom; at += f->nedges[d], d++) {
        for (int j = 0; j < f->nedges[d]; j++) {
            int n = f->nedges[d];
            const pcurve *a = f->edgecurve[at + j], *b = f->edgecurve[at + (j + 1) % n];
            if (a == nullptr || b == nullptr || n < 2)
                continue;
            double x[2], y[2];
            uv_end(a, x);
            uv_start(b, y);
            // The jump is measured along the side: a difference in u counts on a collapsed v side,
            // one in v on a collapsed u side. Other gaps are left.
            bool gap = (std::fabs(x[0] - y[0]) > 0.001 && on_side(x, y, 1, vd)) ||
                       (std::fabs(x[1] - y[1]) > 0.001 && on_side(x, y, 0, ud));
            if (!gap)
                continue;
            pcurve *pc = nullptr;
            create_uv_line_pcurve(x[0], x[1], y[0], y[1], &pc);
            if (pc == nullptr || insert_face_slot(f, d, at + j + 1, 0, 1, pc) != 0) {
                if (pc != nullptr)
                    free_pcurve(&pc);
                return -1;
            }
            // Steps over the line just inserted, which already ends where the next curve starts.
            j++;
        }
    }
    return 0;
}

int extend_psurface_keeping_knots(psurface *ps, int c, double a, double b)
{
    // The trim that reaches past the domain starts the knots at 0.
    if ((c == 0 ? trim_psurface_u(ps, a, b) : trim_psurface_v(ps, a, b)) != 0)
        return -1;
    double *knots = c == 0 ? ps->uknots : ps->vknots;
    int n = c == 0 ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    // Adding a restores the old parameters: a range of 0 to 1 widened down to -0.2 comes back with
    // knots 0 to 1.2 and ends as -0.2 to 1, so existing uv curves still fit.
    for (int i = 0; knots != nullptr && i < n; i++)
        knots[i] += a;
    // The cache and the collapse code belong to the old extent.
    if (ps->cache != nullptr)
        free_psurface_cache(&ps->cache);
    ps->degen_code = 0;
    return 0;
}

int extend_surface_to_face_curves(gco_block *store, int face_id)
{
    face *f = face_of(store, face_id);
    if (f == nullptr)
        return -1;
    gco_data *e = store->gco_data;
    int s = f->surfid, cu = 0, cv = 0;
    double range[4];
    if (check_gco_surface_closed(e, s, &cu, &cv, range) != 0)
        return -1;
    if (cu == 1 && cv == 1)
        return 0;
    double box[4];
    bool started = false;
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    // With a vertex loop in front the box starts as the whole surface range, so it can only grow.
    if (total > 0 && f->edgeptr[0] < 0) {
        for (int i = 0; i < 4; i++)
            box[i] = range[i];
        started = true;
    }
    for (int i = 0; i < total; i++) {
        const pcurve *pc = f->edgecurve[i];
        if (pc == nullptr)
            continue;
        for (int k = 0; k < pc->npoints; k++) {
            double u = pc->origin[0] + pc->points[4 * k], v = pc->origin[1] + pc->points[4 * k + 1];
            if (!started) {
                box[0] = box[2] = u;
                box[1] = box[3] = v;
                started = true;
            }
            box[0] = std::min(box[0], u);
            box[2] = std::max(box[2], u);
            box[1] = std::min(box[1], v);
            box[3] = std::max(box[3], v);
        }
    }
    if (!started)
        return 0;
    int type = e[s].header->entity_type;
    const int closed[2] = {cu, cv};
    for (int c = 0; c < 2; c++) {
        if (closed[c] == 1)
            continue;
        double span = range[c + 2] - range[c];
        double below = range[c] - box[c], above = box[c + 2] - range[c + 2];
        // Overshoot up to 2e-5 of the span is ignored: 0.0002 on a span of 10.
        if (!(below > 2e-5 * span || above > 2e-5 * span))
            continue;
        // The new range contains the old one, so the surface is never cut back.
        double a = std::min(box[c], range[c]), b = std::max(box[c + 2], range[c + 2]);
        const char letter = c == 0 ? 'U' : 'V';
        if (type == PSURFACE) {
            // Extrapolating by more than the surface's own span is not attempted; the pass goes on
            // and the face does not fail.
            if (below > span || above > span) {
                progress_info("Large %c surface extension for extrapolated surface trim - ignoring\n", letter);
                continue;
            }
            psurface *ps = static_cast<psurface *>(e[s].entity);
            int r = extend_psurface_keeping_knots(ps, c, a, b);
            if (r != 0) {
                progress_error("Error in surface extension for extrapolated surface trim\n");
                return -1;
            }
        } else if (type == TCYLINDER || type == SREVOLUTION || type == PLANE) {
            int r = c == 0 ? trim_gco_surface_u(e, s, a, b) : trim_gco_surface_v(e, s, a, b);
            if (r != 0) {
                progress_error("Error in surface extension for extrapolated surface trim\n");
                return -1;
            }
        } else if (type == CYLINDER || type == CONE || type == SPHERE) {
            // Analytic surfaces reach over any uv box of their faces.
        } else {
            progress_error("Error in surface extension for extrapolated surface trim\n");
            progress_error("Unsupported surface type\n");
            return -1;
        }
    }
    return 0;
}

int define_face_ps(gco_block *store, int face_id, int token)
{
    if (build_face_edge_uv_curves(store, face_id, token) != 0)
        return -1;
    // Looked up after the first pass, which may replace the face record.
    face *f = face_of(store, face_id);
    if (f == nullptr || align_face_domains_to_periods(f, store) != 0)
        return -1;
    // Areas are compared only once the curves have been joined across the period, and the torus
    // pass reads domain 0 as the outer one.
    if (order_face_outer_domain(f) != 0)
        return -1;
    int r = 0;
    if (token == KI_surface_sphere)
        r = complete_sphere_face_poles(store, face_id);
    else if (token == KI_surface_torus)
        r = complete_torus_face_domains(store, face_id);
    else if (token == KI_surface_blend)
        r = close_face_degenerate_gaps(face_of(store, face_id), store);
    if (r != 0)
        return -1;
    // Last, so that the lines added at the poles count towards the needed range too.
    return extend_surface_to_face_curves(store, face_id);
}
