// Face loops on closed surfaces moved by whole periods into one parameter
// window.
#include "catia4_write/solids/face_domain_order.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/record_boxes.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"

#include <cfloat>
#include <cstddef>
#include <vector>

// Loops on a closed surface may lie whole periods apart in the parameter plane, and this code
// brings them together by shifting the origins of their u,v curves while the poles stay put. The
// ordinary route compares each further loop with loop 0. A face with a loop at a collapsed side
// goes to the degenerate route instead, which orders two pole loops and fits the others between
// them, using boxes it keeps in step with the shifts. All curves of a face sit in one flat array,
// loop after loop, so positions come from summing the edge counts. A box starts inverted so that
// its first point sets both limits.
void init_uv_box(double box[6])
{
    for (int i = 0; i < 3; i++) {
        box[i] = DBL_MAX;
        box[3 + i] = -DBL_MAX;
    }
}

// A missing curve leaves the box as it was, so a loop without curves keeps the inverted box. Poles
// are taken with the origin added because shifts are stored there alone.
void add_pcurve_to_box(const pcurve *curve, double box[6])
{
    if (!curve || !curve->points)
        return;
    for (int i = 0; i < curve->npoints; i++) {
        const double *p = &curve->points[4 * i];
        add_point_to_box(p[0] + curve->origin[0], p[1] + curve->origin[1], p[2] + curve->origin[2], box);
    }
}

namespace {

// The surface's closure and its periods (0 where open).
struct surface_periods {
    int uclosed = 0, vclosed = 0;
    // Four values in the order u min, v min, u max, v max, unlike the six-value boxes of the pole
    // loops.
    double box[4] = {0, 0, 0, 0};
    double P[2] = {0, 0};
    int ucode = 0, vcode = 0;
    double dbox[4] = {0, 0, 0, 0};
};

int read_periods(gco_data *entries, const face *f, surface_periods *s)
{
    if (check_gco_surface_closed(entries, f->surfid, &s->uclosed, &s->vclosed, s->box) != 0)
        return -1;
    // The period is the full extent of the closed direction: a u range from 0 to 10 gives 10. An
    // open direction gets 0, which callers must not divide by.
    s->P[0] = s->uclosed ? s->box[2] - s->box[0] : 0;
    s->P[1] = s->vclosed ? s->box[3] - s->box[1] : 0;
    check_gco_surface_degenerate(entries, f->surfid, &s->ucode, &s->vcode, s->dbox);
    return 0;
}

// With edge counts 4, 3 and 2, loop 2 starts at 7. Passing the number of loops gives 9, the total.
int loop_start(const face *f, int d)
{
    int k = 0;
    for (int i = 0; i < d; i++)
        k += f->nedges[i];
    return k;
}

// One curve anywhere in the face is enough, so single entries can still be null and later steps
// test each of them.
bool has_edge_curves(const face *f)
{
    if (!f->edgecurve || f->ndom < 1)
        return false;
    const int total = loop_start(f, f->ndom);
    for (int k = 0; k < total; k++)
        if (f->edgecurve[k])
            return true;
    return false;
}

// Adds shift to coordinate c (0 u, 1 v) of the origin of every curve of loop d.
void move_loop(face *f, int d, int c, double shift)
{
    const int k0 = loop_start(f, d);
    for (int k = k0; k < k0 + f->nedges[d]; k++)
        if (pcurve *pc = f->edgecurve[k]) {
            // The cache must not outlive the position it was computed for, so it is dropped before
            // the origin changes.
            if (pc->cache)
                free_pcurve_cache(&pc->cache);
            pc->origin[c] += shift;
        }
}

// Null stands for a bad id, an entry out of use or a record that is no face. Callers ask again
// after any step that may have changed the face.
face *face_of(gco_data *entries, int face_id)
{
    if (face_id < 0 || entries[face_id].he_id < 0 || !entries[face_id].header ||
        entries[face_id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[face_id].entity);
}

// Brings loop i within the window of loop 0 in coordinate c (box layout
// umin, vmin, umax, vmax) when a whole number of periods puts it strictly
// inside.
void move_into_window(face *f, int i, int c, double P, const double *b0, const double *bi)
{
    const double lo0 = b0[c], hi0 = b0[2 + c], lo = bi[c], hi = bi[2 + c];
    // Both comparisons are strict, so a loop that would touch the border of the window is not
    // moved.
    auto inside = [&](double x) { return x > lo0 && x < hi0; };
    if (lo > hi0) {
        // With P 10, a window of 0 to 10 and a loop from 21 to 24, (int)(11 / 10) + 1 = 2 periods
        // give a shift of 20, and the loop lands at 1 to 4. If either end missed the window, the
        // loop would stay.
        const double shift = ((int)((lo - hi0) / P) + 1) * P;
        if (inside(lo - shift) && inside(hi - shift))
            move_loop(f, i, c, -shift);
    } else if (lo0 > hi) {
        // The mirror case: a loop from -8 to -3 below the window 0 to 10 gets (int)(3 / 10) + 1 =
        // 1 period and lands at 2 to 7.
        const double shift = ((int)((lo0 - hi) / P) + 1) * P;
        if (inside(lo + shift) && inside(hi + shift))
            move_loop(f, i, c, shift);
    }
}

// Puts the upper pole loop one period window above the lower one in
// coordinate c and the other loops between them (boxes of six values).
void order_pole_loops(face *f, int lower, int upper, int c, double P, std::vector<std::vector<double>> &boxes)
{
    auto mn = [&](int d) { return boxes[(size_t)d][(size_t)c]; };
    auto mx = [&](int d) { return boxes[(size_t)d][(size_t)(3 + c)]; };
    // The box moves with the curves, so later comparisons see the new place without measuring
    // again.
    auto shift_loop = [&](int d, double s) {
        move_loop(f, d, c, s);
        boxes[(size_t)d][(size_t)c] += s;
        boxes[(size_t)d][(size_t)(3 + c)] += s;
    };
    // In order means that the upper loop lies wholly above the lower one and ends before the lower
    // one's next repetition.
    bool ordered = mn(upper) > mx(lower) && mn(lower) > mx(upper) - P;
    // With P 10, a lower loop at 8 to 8.5 and an upper one at 2 to 3, the upper loop is lifted to
    // 12 to 13, because 8.5 is below 2 + 10.
    if (!ordered && mx(upper) < mn(lower) && mx(lower) < mn(upper) + P) {
        shift_loop(upper, P);
        ordered = true;
    }
    // If the pole loops could not be ordered there is no gap to aim at, and with only two loops
    // nothing is left to place.
    if (!ordered || f->ndom <= 2 || !(P > 0))
        return;
    for (int g = 0; g < f->ndom; g++) {
        if (g == lower || g == upper)
            continue;
        if (mn(g) > mx(lower) && mn(upper) > mx(g))
            continue;
        if (mn(g) < mn(lower)) {
            // For lower 8 to 8.5, upper 12 to 13 and a loop at 0 to 1, (int)(1 + 0.8) = 1 period
            // takes it to 10 to 11. The test that follows leaves the loop alone when the result is
            // not strictly in the gap.
            const double s = (int)(1 + (mn(lower) - mn(g)) / P) * P;
            if (mx(lower) < mn(g) + s && mn(upper) > mx(g) + s)
                shift_loop(g, s);
        } else if (mx(g) > mx(upper)) {
            const double s = (int)(1 + (mx(g) - mx(upper)) / P) * P;
            if (mn(upper) > mx(g) - s && mx(lower) < mn(g) - s)
                shift_loop(g, -s);
        }
    }
}

int order_degenerate(gco_data *entries, face *f, const surface_periods &s)
{
    const int n = f->ndom;
    // Class 0 is an ordinary loop; 1 and 2 are the two kinds of pole loop. Class 1 is told apart
    // by its run in u and ordered in v, class 2 the other way round.
    std::vector<int> cls((size_t)n, 0);
    bool any = false;
    for (int d = 0; d < n; d++) {
        cls[(size_t)d] = check_face_domain_degenerate(f, d, s.uclosed, s.vclosed, s.ucode, s.vcode, s.dbox);
        any = any || cls[(size_t)d] > 0;
    }
    (void)entries;
    if (!any)
        return 0;
    int m = 0, l = 0;
    int desc[3] = {-1, -1, -1}, asc[3] = {-1, -1, -1};
    std::vector<std::vector<double>> boxes((size_t)n, std::vector<double>(6));
    for (int d = 0; d < n; d++) {
        init_uv_box(boxes[(size_t)d].data());
        const int k0 = loop_start(f, d), ne = f->nedges[d];
        for (int k = k0; k < k0 + ne; k++)
            add_pcurve_to_box(f->edgecurve[k], boxes[(size_t)d].data());
        const int c = cls[(size_t)d];
        if (c != 1 && c != 2)
            continue;
        (c == 1 ? m : l)++;
        // Such a loop has been counted already but fills no slot, so the pair counts as incomplete
        // further down and the call fails.
        const pcurve *first = f->edgecurve[k0], *last = f->edgecurve[k0 + ne - 1];
        if (!first || !last || !first->points || !last->points)
            continue;
        const int q = c == 1 ? 0 : 1;
        // The run is judged from the first pole of the first curve to the last pole of the last
        // one, origins included. Equal values count as ascending.
        const double start = first->points[q] + first->origin[q];
        const double end = last->points[4 * (last->npoints - 1) + q] + last->origin[q];
        // The array picked by name first: GCC 12's UBSan miscompiles an
        // element of a conditional array.
        int *const slots = start > end ? desc : asc;
        slots[c] = d;
    }
    // Pole loops of both classes would need ordering in u and v at once, which is refused.
    if (m && l)
        return -1;
    // Two loops running the same way share a slot and leave the other at -1, which is the failure
    // tested here. A single pole loop needs no partner and gives 0.
    if (m == 2) {
        if (desc[1] < 0 || asc[1] < 0)
            return -1;
        // This matches a border followed counter-clockwise: the side at low v runs towards higher
        // u and the side at high v back.
        order_pole_loops(f, asc[1], desc[1], 1, s.P[1], boxes);
    } else if (l == 2) {
        if (desc[2] < 0 || asc[2] < 0)
            return -1;
        // In the other direction the roles swap: the side at low u runs down in v, the side at
        // high u runs up.
        order_pole_loops(f, desc[2], asc[2], 0, s.P[0], boxes);
    }
    return 0;
}

// The face and its surface's periods: 1 when the surface closes in u or v,
// 0 when in neither, -1 when the face or the closure cannot be had.
int open_closed_face(gco_data *entries, int face_id, face **f, surface_periods *s)
{
    *f = face_of(entries, face_id);
    if (!*f || read_periods(entries, *f, s) != 0)
        return -1;
    return s->uclosed || s->vclosed ? 1 : 0;
}

}  // namespace

int order_face_domains_degenerate(gco_data *entries, int count, int face_id)
{
    face *f = nullptr;
    surface_periods s;
    const int closed = open_closed_face(entries, face_id, &f, &s);
    if (closed <= 0)
        return closed;
    const bool temporary = !has_edge_curves(f);
    if (temporary && make_face_curvelist_fit(entries, count, face_id) != 0)
        return -1;
    // The fit may have changed the face's record, so the earlier pointer is not used again.
    f = face_of(entries, face_id);
    const int result = f ? order_degenerate(entries, f, s) : -1;
    // Curves fitted for this call are freed after success and failure alike.
    if (temporary && f && f->edgecurve) {
        const int total = loop_start(f, f->ndom);
        for (int k = 0; k < total; k++)
            free_pcurve(&f->edgecurve[k]);
    }
    return result;
}

int order_face_domains(gco_data *entries, int count, int face_id)
{
    face *f = nullptr;
    surface_periods s;
    const int closed = open_closed_face(entries, face_id, &f, &s);
    if (closed <= 0)
        return closed;
    if (!has_edge_curves(f))
        return 0;
    // One pole loop sends the whole face to the other route, before any loop has been moved here.
    for (int d = 0; d < f->ndom; d++)
        if (check_face_domain_degenerate(f, d, s.uclosed, s.vclosed, s.ucode, s.vcode, s.dbox) > 0)
            return order_face_domains_degenerate(entries, count, face_id);
    // The window step divides by the period, and a value near zero would give a count of periods
    // too large for an int.
    if ((s.uclosed && s.P[0] < 0.001) || (s.vclosed && s.P[1] < 0.001))
        return -1;
    double b0[4];
    if (calc_face_domain_uv_box(f, 0, b0) != 0)
        return -1;
    // Loop 0 is the reference and never moves. A loop whose box fails ends the call, with the
    // loops before it already moved.
    for (int i = 1; i < f->ndom; i++) {
        double bi[4];
        if (calc_face_domain_uv_box(f, i, bi) != 0)
            return -1;
        // One box per loop serves both directions, because a shift in u leaves the v range alone.
        for (int c = 0; c < 2; c++)
            if (c == 0 ? s.uclosed : s.vclosed)
                move_into_window(f, i, c, s.P[c], b0, bi);
    }
    return 0;
}
