// The open-contour cases of the rotational sweep: the preparation of the
// contour (its ends on or off the axis, the snap of an end onto the axis,
// the feet and closing lines, the stations and their copies of the
// profile) and the course of one block; see rotational_sweep_open.h.
#include "brep/primitives/rotational_sweep_open.h"

#include "brep/primitives/rotational_sweep.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <utility>

namespace {

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// An end counts as on the axis within 0.25 mm along r, in model units.
double on_axis_tolerance()
{
    return 0.25 / effective_units_factor(translator_options.units_factor);
}

void foot_on_axis(const prswp *v, const double P[3], double F[3])
{
    const double d[3] = {P[0] - v->axis_point[0], P[1] - v->axis_point[1], P[2] - v->axis_point[2]};
    const double h = dot3(d, v->axis_dir);
    for (int i = 0; i < 3; i++)
        F[i] = v->axis_point[i] + h * v->axis_dir[i];
}

// Sets the start (end 0) or last (end 1) pole of the pcurve to the point.
void move_pcurve_end(pcurve *pc, int end, const double at[3])
{
    double *pole = pc->points + 4 * (end ? pc->npoints - 1 : 0);
    for (int i = 0; i < 3; i++)
        pole[i] = at[i] - pc->origin[i];
}

}  // namespace

void classify_contour_ends(const prswp *v, const double r[3], const double P0[3], const double Pa[3], int *c0, int *c1)
{
    const double *ends[2] = {P0, Pa};
    int *flags[2] = {c0, c1};
    for (int k = 0; k < 2; k++) {
        const double d[3] = {ends[k][0] - v->axis_point[0], ends[k][1] - v->axis_point[1],
                             ends[k][2] - v->axis_point[2]};
        *flags[k] = std::fabs(dot3(d, r)) < on_axis_tolerance() ? 0 : 1;
    }
}

int snap_contour_end_to_axis(int end, gco_data *entries, int curve_id, const prswp *v, double point[3])
{
    const double B[3] = {v->axis_point[0] + v->axis_dir[0], v->axis_point[1] + v->axis_dir[1],
                         v->axis_point[2] + v->axis_dir[2]};
    double foot[3], t = 0, dist = 0;
    util_project_point_to_line(v->axis_point, B, point, 3, foot, &t, &dist);
    gco_data &e = entries[curve_id];
    const int type = e.header && e.entity ? e.header->entity_type : 0;
    if (type == STRING) {
        string *s = static_cast<string *>(e.entity);
        if (s->nsections > 0) {
            section &sec = s->sections[end ? s->nsections - 1 : 0];
            double *p = sec.points + 3 * (end ? sec.npoints - 1 : 0);
            for (int i = 0; i < 3; i++)
                p[i] = foot[i];
        }
    } else if (type == PCURVE) {
        pcurve **address = reinterpret_cast<pcurve **>(&e.entity);
        if ((*address)->trim == 1 && trim_pcurve(address) != 0) {
            progress_error("Error - contour curve %d end cannot be moved onto the axis\n", curve_id);
            return -1;
        }
        move_pcurve_end(*address, end, foot);
    } else if (type == CONIC && dist > 1e-12) {
        // A conic cannot take an end of its own: its exact rational form
        // takes the end, and replaces it once that succeeded, so that the
        // vertex lies on the curve's end.
        pcurve *pc = nullptr;
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(e.entity), &pc) != 0 || !pc) {
            progress_error("Error - contour curve %d end cannot be moved onto the axis\n", curve_id);
            return -1;
        }
        move_pcurve_end(pc, end, foot);
        conic *old = static_cast<conic *>(e.entity);
        free_conic(&old);
        e.entity = pc;
        e.header->entity_type = PCURVE;
    }
    for (int i = 0; i < 3; i++)
        point[i] = foot[i];
    return 0;
}

namespace {

// The sense of the loop that the profile closes with the axis, in the
// coordinates along r and the axis: the area it encloses, sampled along
// each curve, positive when it runs anticlockwise. The face senses of the
// construction hold for that sense: a profile running the other way round
// has its swept faces, discs and sectors turned over (their surfaces'
// normals follow the profile) and its side faces' loops run the other way
// (their planes do not).
double profile_loop_area(gco_data *entries, const cont_dom *dom, const prswp *v, const double r[3],
                         const std::vector<double> &P)
{
    const int a = dom->num_curves, steps = 16;
    std::vector<double> xy;
    auto add = [&](const double p[3]) {
        const double d[3] = {p[0] - v->axis_point[0], p[1] - v->axis_point[1], p[2] - v->axis_point[2]};
        xy.push_back(dot3(d, r));
        xy.push_back(dot3(d, v->axis_dir));
    };
    for (int j = 0; j < a; j++)
        for (int k = 0; k < steps; k++) {
            const double t = static_cast<double>(k) / steps;
            double p[3];
            if (eval_gco_curve(entries, dom->curve_ids[j], 1, &t, 1, p) != 0)
                for (int i = 0; i < 3; i++)
                    p[i] = P[3 * j + i];
            add(p);
        }
    add(&P[3 * a]);
    const size_t n = xy.size() / 2;
    // The closing run along the axis: from the end's foot to the start's.
    const double ends[4] = {0.0, xy[2 * n - 1], 0.0, xy[1]};
    xy.insert(xy.end(), ends, ends + 4);
    double area = 0;
    const size_t m = xy.size() / 2;
    for (size_t i = 0; i < m; i++) {
        const size_t k = (i + 1) % m;
        area += xy[2 * i] * xy[2 * k + 1] - xy[2 * k] * xy[2 * i + 1];
    }
    return area / 2;
}

// The face's one loop run the other way round: its uses in reverse order,
// each against its former direction, with its uv curve (which runs with
// the use) reversed.
void reverse_face_loop(face *f)
{
    const int n = f->nedges[0];
    for (int i = 0, j = n - 1; i < j; i++, j--) {
        std::swap(f->edgeptr[i], f->edgeptr[j]);
        std::swap(f->direction[i], f->direction[j]);
        std::swap(f->edgecurve[i], f->edgecurve[j]);
    }
    for (int i = 0; i < n; i++) {
        f->direction[i] = -f->direction[i];
        if (f->edgecurve[i])
            reverse_pcurve(&f->edgecurve[i]);
    }
}

void free_lines(open_sweep &w)
{
    string **lines[3] = {&w.start_line, &w.end_line, &w.axis_line};
    for (string **s : lines)
        if (*s)
            free_string(s);
}

// One block at b.B for the contour domain; 0 or -1 after a message.
int open_sweep_block(int kind, const prim_brep_context &context, gco_data *entries, const prswp *v, const cont_dom *dom,
                     int he_id, gco_block *table, int *B)
{
    const int a = dom->num_curves;
    if (a <= 0 || !dom->curve_ids) {
        progress_error("Error - contour of rotational sweep has no curves - no solid made of it\n");
        return -1;
    }
    std::vector<double> P(3 * static_cast<size_t>(a + 1));
    for (int j = 0; j <= a; j++) {
        const double at = j < a ? 0.0 : 1.0;
        const int id = dom->curve_ids[j < a ? j : a - 1];
        if (eval_gco_curve(entries, id, 1, &at, 1, &P[3 * j]) != 0) {
            progress_error("Error in rotational sweep - contour curve %d cannot be evaluated\n", id);
            return -1;
        }
    }
    open_sweep w{};
    w.vase = v;
    w.entries = entries;
    w.curve_ids = dom->curve_ids;
    double r[3];
    if (make_revolution_frame(v, &P[0], &w.f) != 0) {
        progress_error("Error in rotational sweep - the axis runs along the contour normal\n");
        return -1;
    }
    for (int i = 0; i < 3; i++)
        r[i] = w.f.r[i];
    open_block b{kind, *B, a, 1, 1};
    classify_contour_ends(v, r, &P[0], &P[3 * a], &b.c0, &b.c1);
    if (!b.c0 && snap_contour_end_to_axis(0, entries, dom->curve_ids[0], v, &P[0]) != 0)
        return -1;
    if (!b.c1 && snap_contour_end_to_axis(1, entries, dom->curve_ids[a - 1], v, &P[3 * a]) != 0)
        return -1;
    // The reference point of the side sign: between the first two profile
    // points, or on a lone curve from axis to axis its middle.
    double Q[3];
    if (a == 1 && !b.c0 && !b.c1) {
        const double half = 0.5;
        if (eval_gco_curve(entries, dom->curve_ids[0], 1, &half, 1, Q) != 0) {
            progress_error("Error in rotational sweep - contour curve %d cannot be evaluated\n", dom->curve_ids[0]);
            return -1;
        }
    } else {
        for (int i = 0; i < 3; i++)
            Q[i] = 0.5 * (P[i] + P[3 + i]);
    }
    if (make_revolution_frame(v, Q, &w.f) != 0)
        return -1;
    if (b.c0)
        foot_on_axis(v, &P[0], w.F0);
    if (b.c1)
        foot_on_axis(v, &P[3 * a], w.F1);
    if (kind == 4) {
        // A full turn meets itself at pi, whatever the primitive's angles.
        w.angle[0] = 0;
        w.angle[1] = QX_PI;
        w.angle[2] = 2 * QX_PI;
        w.turned[0] = false;
        w.turned[1] = true;
    } else {
        const double s0 = v->start_angle, s1 = v->end_angle;
        w.angle[0] = s0;
        w.angle[1] = kind == 5 ? s0 + (s1 - s0) / 2 : s1;
        w.angle[2] = s1;
        w.turned[0] = w.turned[1] = w.turned[2] = true;
        const double *sp = b.c0 ? w.F0 : &P[0], *ep = b.c1 ? w.F1 : &P[3 * a];
        if (b.c0)
            w.start_line = create_string(302, w.F0[0], w.F0[1], w.F0[2], P[0], P[1], P[2], 304);
        if (b.c1)
            w.end_line = create_string(302, P[3 * a], P[3 * a + 1], P[3 * a + 2], w.F1[0], w.F1[1], w.F1[2], 304);
        w.axis_line = create_string(302, ep[0], ep[1], ep[2], sp[0], sp[1], sp[2], 304);
    }
    for (int st = 0; st < b.Nd(); st++) {
        if (w.turned[st])
            make_axis_turn(w.f.axis_pt, w.f.r, w.f.axis_dir, w.f.s, w.angle[st], w.turn[st]);
        w.P[st] = P;
        if (w.turned[st])
            for (int i = 0; i <= a; i++)
                apply_turn(w.turn[st], &w.P[st][3 * i]);
    }
    int status = 0;
    if (alloc_brep_table(context, b.size(), table) != 0) {
        progress_error("Error in rotational sweep - no memory for %d entries\n", b.size());
        status = -1;
    } else if (set_brep_solid_entry(table, b.B, b.F()) != 0) {
        status = -1;
    } else {
        table->gco_data[b.B].he_id = he_id;
        if (build_open_faces(table, b, w) != 0)
            status = -1;
        if (profile_loop_area(entries, dom, v, w.f.r, P) < 0)
            for (int k = 0; k < b.F(); k++) {
                gco_data &e = table->gco_data[b.pair(k) + 1];
                if (!e.entity || !e.header || e.header->entity_type != FACE)
                    continue;
                face *fc = static_cast<face *>(e.entity);
                if (!b.full() && (b.pair(k) + 1 == b.start_side() || b.pair(k) + 1 == b.end_side()))
                    reverse_face_loop(fc);
                else
                    fc->dirn = -fc->dirn;
            }
        if (build_open_edges(table, b, w) != 0)
            status = -1;
        build_open_vertices(table, b, w, &status);
    }
    free_lines(w);
    *B += b.size();
    return status;
}

int rotational_sweep_open(int kind, prim_brep_context context, gco_data *entries, gco_block *table)
{
    const prswp *v = static_cast<const prswp *>(static_cast<const psol *>(context.entity)->prim);
    const cont_def *c = v->contour;
    int B = 0, refused = 0;
    for (int i = 0; i < c->num_sols; i++) {
        const cont_sol *sol = c->sols[i];
        if (!sol || sol->num_doms != 1 || !sol->doms[0]) {
            progress_error("Error - contour solid %d of rotational sweep has %d loops - no solid made of it\n", i,
                           sol ? sol->num_doms : 0);
            refused++;
            continue;
        }
        if (open_sweep_block(kind, context, entries, v, sol->doms[0], context.he_id + i, table, &B) != 0)
            return -1;
    }
    if (refused > 0)
        progress_error("Error - %d of %d contour solids of rotational sweep not converted\n", refused, c->num_sols);
    return 0;
}

}  // namespace

int rotational_sweep_open_full(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_open(4, context, entries, table);
}

int rotational_sweep_open_wide(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_open(5, context, entries, table);
}

int rotational_sweep_open_narrow(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_open(6, context, entries, table);
}
