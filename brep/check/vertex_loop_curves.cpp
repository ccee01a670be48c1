// Vertex loop curves along collapsed sides of surface boxes.
#include "brep/check/vertex_loop_curves.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_period_alignment.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 when the surface point at (u, v) lies within 0.001 of p in each
// coordinate, 0 when not, -1 when it cannot be evaluated.
int vertex_at(gco_data *entries, int surface, double u, double v, const double p[3])
{
    const double uv[2] = {u, v};
    double s[3];
    if (eval_gco_surface(entries, surface, 1, uv, s) != 0) {
        progress_error("Error in evaluation of surface point\n");
        return -1;
    }
    // This is a box test, not a distance: a point 0.0009 off in all three coordinates passes,
    // though it is about 0.0016 away.
    return std::fabs(s[0] - p[0]) < 0.001 && std::fabs(s[1] - p[1]) < 0.001 && std::fabs(s[2] - p[2]) < 0.001;
}

}  // namespace

// Works only where exactly one parameter direction collapses. The collapse codes are 1 for the low
// side, 2 for the high side and 3 for both. The vertex confirms a single collapsed side, or
// chooses between two. *out is written only on success.
int make_vertex_loop_curve(gco_data *entries, int surface, int vertex_id, pcurve **out)
{
    if (!entries || vertex_id < 0 || !entries[vertex_id].header || !entries[vertex_id].entity ||
        entries[vertex_id].header->entity_type != VERTEX)
        return -1;
    const double *p = static_cast<const vertex *>(entries[vertex_id].entity)->org;
    int cu = 0, cv = 0;
    double b[4] = {0.0, 0.0, 1.0, 1.0};
    check_gco_surface_degenerate(entries, surface, &cu, &cv, b);
    if (cu == 0 && cv == 0) {
        progress_error("Error in definition of vertex loop for non-degenerate surface\n");
        return -1;
    }
    if (cu != 0 && cv != 0) {
        progress_error("Error in definition of vertex loop for doubly--degenerate surface\n");
        return -1;
    }
    const double u0 = b[0], v0 = b[1], u1 = b[2], v1 = b[3];
    // The collapsed side, walked as the box's anticlockwise boundary walks
    // it: from (a, b) to (c, d).
    double line[4];
    bool found = false;
    // The low u side is walked down in v and the high u side up; the low v side is walked up in u
    // and the high v side back. For a box from (0, 0) to (1, 2) with cu = 2 the line runs from (1,
    // 0) to (1, 2).
    if (cu == 1 || cv == 1 || cu == 2 || cv == 2) {
        if (cu == 1) {
            const double l[4] = {u0, v1, u0, v0};
            std::copy(l, l + 4, line);
        } else if (cv == 1) {
            const double l[4] = {u0, v0, u1, v0};
            std::copy(l, l + 4, line);
        } else if (cu == 2) {
            const double l[4] = {u1, v0, u1, v1};
            std::copy(l, l + 4, line);
        } else {
            const double l[4] = {u1, v1, u0, v1};
            std::copy(l, l + 4, line);
        }
        // One end is enough to test, as the whole side collapses to a single point.
        const int at = vertex_at(entries, surface, line[0], line[1], p);
        if (at < 0)
            return -1;
        found = at == 1;
    } else {
        // Both sides of one direction collapse: the vertex says which.
        const int low = vertex_at(entries, surface, u0, v0, p);
        if (low < 0)
            return -1;
        if (low == 1) {
            // The corner (u0, v0) lies on both the low u and the low v side, so one evaluation
            // serves either direction; l is the u side, m the v side. The corner (u1, v1) does the
            // same for the high sides below.
            const double l[4] = {u0, v1, u0, v0}, m[4] = {u0, v0, u1, v0};
            std::copy(cu == 3 ? l : m, (cu == 3 ? l : m) + 4, line);
            found = true;
        } else {
            const int high = vertex_at(entries, surface, u1, v1, p);
            if (high < 0)
                return -1;
            if (high == 1) {
                const double l[4] = {u1, v0, u1, v1}, m[4] = {u1, v1, u0, v1};
                std::copy(cu == 3 ? l : m, (cu == 3 ? l : m) + 4, line);
                found = true;
            }
        }
    }
    if (!found) {
        progress_error("Error in position of vertex on degenerate surface\n");
        return -1;
    }
    pcurve *c = nullptr;
    // Success is judged by the curve pointer, which therefore has to start out null.
    create_uv_line_pcurve(line[0], line[1], line[2], line[3], &c);
    if (!c)
        return -1;
    *out = c;
    return 0;
}

namespace {

// Moves P's coordinate so that the fraction e of a period that the line
// covers becomes e - k: trunc(e - 1) periods when e <= 0, trunc(e) when e
// is above 1.01. sign is +1 when e grows with P's coordinate.
void normalise_period(double e, double R, double sign, double *p)
{
    // Whole periods are taken off, so the point on the surface does not change. e = -0.5 gives k =
    // -1 and becomes 0.5; e = 0 also gives k = -1 and becomes a full turn; e = 2.3 gives k = 2 and
    // becomes 0.3. The slack up to 1.01 keeps a full turn with a little rounding from being cut
    // down.
    double k = 0.0;
    if (e <= 0.0)
        k = std::trunc(e - 1.0);
    else if (e > 1.01)
        k = std::trunc(e);
    *p -= sign * k * R;
}

}  // namespace

// Gives an entry without an edge a straight u,v line from the end of the curve before it to the
// start of the curve after it, shifted by whole periods so that it runs the right way along the
// collapsed side. A line of no length makes the entry go instead, so after a return of 0 the
// caller cannot count on entry i still being there.
int make_degenerate_edge_curve(gco_data *entries, int num_ents, int face_id, int d, int k, int i)
{
    if (!entries || face_id < 0 || face_id >= num_ents || !entries[face_id].header || !entries[face_id].entity ||
        entries[face_id].header->entity_type != FACE)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (d < 0 || d >= f->ndom || !f->nedges || !f->edgecurve || !f->edgeptr)
        return -1;
    // The entries of all domains lie one after another in flat arrays. With nedges of 4 and 3, d =
    // 1 and k = 2, first is 4 and i must be 6.
    int first = 0;
    for (int j = 0; j < d; j++)
        first += f->nedges[j];
    const int n = f->nedges[d];
    if (k < 0 || k >= n || i != first + k || f->edgeptr[i] != 0)
        return -1;
    const int surface = f->surfid;
    if (surface < 0 || surface >= num_ents || !entries[surface].header || !entries[surface].entity)
        return -1;
    // A lone degenerate entry of the first domain joins the ends of the
    // second; any other lone entry is placed by the surface alone.
    bool single = n == 1;
    // The neighbours are cyclic within the domain: with first = 4, n = 4 and k = 0, prev is 7 and
    // next is 5.
    int prev = k == 0 ? first + n - 1 : i - 1, next = k == n - 1 ? first : i + 1;
    if (single && d == 0 && i == 0 && f->ndom > 1 && f->nedges[1] > 0) {
        // Here first is 0 and n is 1, so with four entries in the second domain prev is 4, its
        // last, and next is 1, its first.
        prev = first + n + f->nedges[1] - 1;
        next = first + n;
        single = false;
    }
    // NaN stands for "no neighbour". Every comparison with it is false, so a lone entry fails the
    // side tests below and falls to the branches for single, and the finite check later rejects
    // ends that nothing has placed.
    const double nan = std::nan("");
    double P[2] = {nan, nan}, N[2] = {nan, nan};
    if (!single) {
        double a[6], b[6];
        if (!f->edgecurve[prev] || !f->edgecurve[next] || get_pcurve_end_points(f->edgecurve[prev], a) != 0 ||
            get_pcurve_end_points(f->edgecurve[next], b) != 0)
            return -1;
        // End points come as start x, y, z and then end x, y, z; only u and v are used.
        P[0] = a[3], P[1] = a[4], N[0] = b[0], N[1] = b[1];
    }
    int cu = 0, cv = 0, uc = 0, vc = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    check_gco_surface_degenerate(entries, surface, &cu, &cv, box);
    // Exactly one direction has to collapse; neither or both is refused.
    if ((cu != 0) == (cv != 0))
        return -1;
    // The closure check gets its own copy, so box keeps the values from the collapse check.
    double cbox[4] = {box[0], box[1], box[2], box[3]};
    if (check_gco_surface_closed(entries, surface, &uc, &vc, cbox) != 0)
        return -1;
    const double t = 0.001;
    const double u0 = box[0], v0 = box[1], u1 = box[2], v1 = box[3];
    bool placed = false, on_side = false;
    // Periods matter only when the direction along the collapsed side is closed. If it is not,
    // neither branch runs and the neighbours' ends are joined as they are.
    if (cu != 0 && vc == 1) {
        const double R = std::max(v1 - v0, 1e-9);
        if (cu == 1 || cu == 3) {
            if (std::fabs(P[0] - u0) < t && std::fabs(N[0] - u0) < t) {
                // The low u side runs down in v. With a period of 6, P at v = 1 and N at v = 4, e
                // is -0.5 and P moves to 7, so the line falls from 7 to 4. Only P moves; N stays
                // on the next curve's start.
                normalise_period((P[1] - N[1]) / R, R, 1.0, &P[1]);
                placed = on_side = true;
            } else if (single) {
                P[0] = u0, P[1] = v1, N[0] = u0, N[1] = v0;
                placed = true;
            }
        }
        // When both sides collapse, a match on the low side settles it. A lone entry already
        // placed there is kept for now and may be moved to the high side further down.
        if ((cu == 2 || cu == 3) && !on_side) {
            if (std::fabs(P[0] - u1) < t && std::fabs(N[0] - u1) < t) {
                // The high side runs up in v, so e shrinks as P grows and the sign is -1: with a
                // period of 6, P at 5 and N at 2, P moves to -1.
                normalise_period((N[1] - P[1]) / R, R, -1.0, &P[1]);
                placed = on_side = true;
            } else if (single && !placed) {
                P[0] = u1, P[1] = v0, N[0] = u1, N[1] = v1;
                placed = true;
            }
        }
        if (!placed)
            return -1;
    } else if (cv != 0 && uc == 1) {
        // The same with u and v exchanged, where the low v side runs up in u and the high v side
        // down, so the signs change places too. The floor on R keeps the divisions from dividing
        // by zero.
        const double R = std::max(u1 - u0, 1e-9);
        if (cv == 1 || cv == 3) {
            if (std::fabs(P[1] - v0) < t && std::fabs(N[1] - v0) < t) {
                normalise_period((N[0] - P[0]) / R, R, -1.0, &P[0]);
                placed = on_side = true;
            } else if (single) {
                P[0] = u0, P[1] = v0, N[0] = u1, N[1] = v0;
                placed = true;
            }
        }
        if ((cv == 2 || cv == 3) && !on_side) {
            if (std::fabs(P[1] - v1) < t && std::fabs(N[1] - v1) < t) {
                normalise_period((P[0] - N[0]) / R, R, 1.0, &P[0]);
                placed = on_side = true;
            } else if (single && !placed) {
                P[0] = u1, P[1] = v1, N[0] = u0, N[1] = v1;
                placed = true;
            }
        }
        if (!placed)
            return -1;
    }
    if (!(std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(N[0]) && std::isfinite(N[1])))
        return -1;
    // A lone entry at a surface collapsing on both sides lies at the pole
    // that the face's other loops turn towards.
    if (single && !on_side && (cu == 3 || cv == 3) && f->edgecurve[0]) {
        for (int o = 0; o < f->ndom; o++) {
            if (o == d)
                continue;
            const int w = get_face_domain_wrap_direction(entries, num_ents, face_id, o);
            if (w == 0)
                continue;
            f = static_cast<face *>(entries[face_id].entity);
            // The face lies to the left of its loops: a loop running down in v has the higher u on
            // its left, and one running up in u has the higher v. Both point to the high side;
            // otherwise the low side chosen above stands. The first other loop that wraps decides.
            if (cu == 3 && vc == 1 && w == -2)
                P[0] = u1, P[1] = v0, N[0] = u1, N[1] = v1;
            else if (cv == 3 && uc == 1 && w == 1)
                P[0] = u1, P[1] = v1, N[0] = u0, N[1] = v1;
            break;
        }
    }
    if (std::fabs(N[0] - P[0]) + std::fabs(N[1] - P[1]) > 1e-7) {
        pcurve *c = nullptr;
        create_uv_line_pcurve(P[0], P[1], N[0], N[1], &c);
        if (!c)
            return -1;
        // The old curve is freed only once the new one exists, so a failure leaves the entry as it
        // was.
        if (f->edgecurve[i])
            free_pcurve(&f->edgecurve[i]);
        f->edgecurve[i] = c;
        return 0;
    }
    remove_face_entry(f, d, i);
    return 0;
}

// Answers 1 for a loop that goes round in u and 2 for one in v, negative when it runs towards
// lower values. 0 covers both a loop that does not wrap and a question that could not be answered.
int get_face_domain_wrap_direction(gco_data *entries, int num_ents, int face_id, int d)
{
    if (!entries || face_id < 0 || face_id >= num_ents || !entries[face_id].header || !entries[face_id].entity ||
        entries[face_id].header->entity_type != FACE)
        return 0;
    face *f = static_cast<face *>(entries[face_id].entity);
    const int surface = f->surfid;
    if (surface < 0 || surface >= num_ents || !entries[surface].header || !entries[surface].entity)
        return 0;
    int uclosed = 0, vclosed = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    if (check_gco_surface_closed(entries, surface, &uclosed, &vclosed, box) != 0 || (!uclosed && !vclosed))
        return 0;
    // When entry 0 has no curve, the face's curves are made for this question only and must be
    // freed on every way out below.
    const bool borrowed = !f->edgecurve || face_entry_count(f) < 1 || !f->edgecurve[0];
    if (borrowed) {
        // The face's mark and he_id are its own business: the question
        // leaves both as they were.
        const int he = entries[face_id].he_id;
        const int made = make_face_curvelist_fit(entries, num_ents, face_id);
        entries[face_id].he_id = he;
        f = static_cast<face *>(entries[face_id].entity);
        if (made != 0) {
            // A failed build may have made some of the curves, so they are freed here too.
            for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++)
                free_pcurve(&f->edgecurve[k]);
            return 0;
        }
    }
    int cu = 0, cv = 0;
    // The collapse check works on a copy because box, as the closure check left it, is still
    // needed for the next call.
    double dbox[4] = {box[0], box[1], box[2], box[3]};
    check_gco_surface_degenerate(entries, surface, &cu, &cv, dbox);
    const int r = check_face_domain_degenerate(f, d, uclosed, vclosed, cu, cv, box);
    int answer = 0;
    if (r == 1 || r == 2) {
        int first = 0;
        for (int k = 0; k < d; k++)
            first += f->nedges[k];
        const pcurve *a = f->edgecurve[first], *b = f->edgecurve[first + f->nedges[d] - 1];
        if (a && b && a->points && b->points) {
            const int coord = r - 1;
            // Poles are stored relative to the curve's origin, so it is added before comparing
            // ends of two different curves. With r = 1, a start at u = 6 and an end at u = 0 give
            // -1; the other way round gives 1.
            const double start = a->points[coord] + a->origin[coord];
            const double end = b->points[(size_t)(b->npoints - 1) * GCO_POLE_SIZE + coord] + b->origin[coord];
            answer = start > end ? -r : r;
        }
    }
    // The answer is already worked out, so the borrowed curves that a and b point to can go.
    if (borrowed)
        for (int k = 0, n = face_entry_count(f); k < n; k++)
            free_pcurve(&f->edgecurve[k]);
    return answer;
}
