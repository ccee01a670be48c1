// Iso curves of swept and analytic surfaces: circles where a parameter
// turns about an axis, rulings where it runs along a straight line, and
// moved or turned copies of a generator.
#include "geometry/kernels/surface_iso_curves.h"

#include "geometry/kernels/surface_inversion_steps.h"

#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_placement.h"
#include "geometry/kernels/curve_transforms.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>

namespace {

// An arc of the given radius about centre in the plane of the directions x
// and (about) y, from start to end; -1 when the frame or the record cannot
// be made.
int make_arc(const double centre[3], const double xdir[3], const double ydir[3], double radius, double start,
             double end, int *curve_type, void **curve)
{
    double x[3] = {xdir[0], xdir[1], xdir[2]}, y[3] = {ydir[0], ydir[1], ydir[2]};
    double local[3], M[9];
    if (util_make_orthonormal_axes(centre, x, y, local, M) != 0)
        return -1;
    conic *c = create_conic(200, local, radius, start, end, M);
    if (!c)
        return -1;
    *curve_type = 2;
    *curve = c;
    return 0;
}

int make_segment(const double a[3], const double b[3], int *curve_type, void **curve)
{
    string *s = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
    if (!s)
        return -1;
    *curve_type = 3;
    *curve = s;
    return 0;
}

// A copy of a conic, string or pcurve generator's curve; null for another
// kind or a failed copy.
void *copy_generator_curve(const generator *g)
{
    if (!g || !g->curve)
        return nullptr;
    switch (g->type) {
    case 2: {
        conic *c = static_cast<conic *>(g->curve);
        return copy_conic(&c);
    }
    case 3: {
        string *s = static_cast<string *>(g->curve);
        return copy_string(&s);
    }
    case 6: {
        pcurve *p = static_cast<pcurve *>(g->curve);
        return copy_pcurve(&p);
    }
    default:
        return nullptr;
    }
}

// The record turned rigidly about the line through F along the unit axis by
// R (a rotation of model vectors, R . v): a conic's frame turns and its
// centre moves with it; every point of a string or pcurve turns.
int turn_curve_record(int type, void *record, const double F[3], const double R[9])
{
    double Rt[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            Rt[3 * i + j] = R[3 * j + i];
    const double back[3] = {-F[0], -F[1], -F[2]};
    if (type == 2) {
        conic *c = static_cast<conic *>(record);
        const double *o = &c->orient[0][0];
        const double vl[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        double V[3], d[3], Vn[3];
        util_matrix3_times_vector(o, vl, V);
        util_subtract_vectors(V, F, d);
        util_matrix3_times_vector(R, d, Vn);
        util_add_vectors(Vn, F, Vn);
        // orient becomes R . orient: each column, an axis, turns.
        rotate_conic(Rt, c);
        c->vertex.x = c->orient[0][0] * Vn[0] + c->orient[1][0] * Vn[1] + c->orient[2][0] * Vn[2];
        c->vertex.y = c->orient[0][1] * Vn[0] + c->orient[1][1] * Vn[1] + c->orient[2][1] * Vn[2];
        c->vertex.z = c->orient[0][2] * Vn[0] + c->orient[1][2] * Vn[1] + c->orient[2][2] * Vn[2];
        return 0;
    }
    if (type == 3) {
        string **s = reinterpret_cast<string **>(&record);
        if (translate_string(back, s) != 0 || rotate_string(Rt, s) != 0 || translate_string(F, s) != 0)
            return -1;
        return 0;
    }
    if (type == 6) {
        pcurve **p = reinterpret_cast<pcurve **>(&record);
        if (translate_pcurve(back, p) != 0 || rotate_pcurve(Rt, p) != 0 || translate_pcurve(F, p) != 0)
            return -1;
        return 0;
    }
    return -1;
}

int move_curve_record(int type, void *record, const double offset[3])
{
    if (type == 2)
        return translate_conic(offset, static_cast<conic *>(record));
    if (type == 3) {
        string *s = static_cast<string *>(record);
        return translate_string(offset, &s);
    }
    if (type == 6) {
        pcurve *p = static_cast<pcurve *>(record);
        return translate_pcurve(offset, &p);
    }
    return -1;
}

double map_into(double value, int normalised, double lo, double hi)
{
    return (normalised == 1) ? lo + value * (hi - lo) : value;
}

// X, Y = unit(Z x X), Z of an analytic surface's frame (Y formed within
// 1e-7).
int analytic_axes(const double ref[3], const double axis[3], double X[3], double Y[3], double Z[3])
{
    for (int i = 0; i < 3; i++) {
        X[i] = ref[i];
        Z[i] = axis[i];
    }
    if (util_unit_cross_product(Z, X, Y, 1e-7) != 0)
        return -1;
    return 0;
}

// out = C + a A + b B (C null: the origin).
void point_at(const double *C, double a, const double A[3], double b, const double B[3], double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = (C ? C[i] : 0.0) + a * A[i] + b * B[i];
}

}  // namespace

int extract_srevolution_iso_curve(const srevolution *s, int dir, double value, int normalised, int *curve_type,
                                  void **curve)
{
    if (!s || !s->axis || !s->generator)
        return -1;
    double box[4];
    get_srevolution_extents(s, box);
    double A[6];
    if (get_first_two_points(s->axis, A) != 0)
        return -1;
    double axis[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    if (util_normalise_vector(axis) != 0)
        return -1;

    if (dir == 1) {
        // The parallel circle through the generator point at u.
        const double uv[2] = {map_into(value, normalised, box[0], box[2]), 0.0};
        double P[3], F[3], t, rho;
        if (eval_srevolution(s, 1, uv, P) != 0 || project_point_to_string(s->axis, P, F, &t, &rho) != 0)
            return -1;
        double radial[3] = {1000.0 * (P[0] - F[0]), 1000.0 * (P[1] - F[1]), 1000.0 * (P[2] - F[2])};
        double c[3];
        if (util_normalise_vector(radial) != 0 || util_unit_cross_product(axis, radial, c, 1e-8) != 0)
            return -1;
        const double M[9] = {radial[0], c[0], axis[0], radial[1], c[1], axis[1], radial[2], c[2], axis[2]};
        const double local[3] = {util_dot_vector_point(F, radial), util_dot_vector_point(F, c),
                                 util_dot_vector_point(F, axis)};
        conic *arc = create_conic(200, local, rho, s->start_angle, s->end_angle, M);
        if (!arc)
            return -1;
        *curve_type = 2;
        *curve = arc;
        return 0;
    }

    // The generator turned by v about the axis. Any point of the axis line
    // serves as the centre of the turn: the foot of the generator's middle.
    const double theta = map_into(value, normalised, box[1], box[3]);
    const double half = 0.5;
    double M[3], F[3], t, d, R[9];
    if (eval_generator(s->generator, 1, &half, 1, M) != 0 || project_point_to_string(s->axis, M, F, &t, &d) != 0 ||
        util_axis_angle_matrix(theta, axis, R) != 0)
        return -1;
    const int type = s->generator->type;
    void *copy = copy_generator_curve(s->generator);
    if (!copy)
        return -1;
    if (turn_curve_record(type, copy, F, R) != 0) {
        free_generator_curve(copy, type);
        return -1;
    }
    *curve_type = type;
    *curve = copy;
    return 0;
}

int extract_tcylinder_iso_curve(const tcylinder *t, int dir, double value, int normalised, int *curve_type,
                                void **curve)
{
    if (!t || !t->generator)
        return -1;
    double box[4];
    get_tcylinder_extents(t, box);
    if (dir == 1) {
        const double u = map_into(value, normalised, box[0], box[2]);
        const double uv[4] = {u, box[1], u, box[3]};
        double P[6];
        if (eval_tcylinder(t, 2, uv, P) != 0)
            return -1;
        return make_segment(P, P + 3, curve_type, curve);
    }
    const double v = map_into(value, normalised, box[1], box[3]);
    const double L = t->high_bound - t->low_bound;
    double D[6];
    if (!t->directrix || t->directrix->type != 3 || !(std::fabs(L) > 0.0) ||
        get_first_two_points(static_cast<const string *>(t->directrix->curve), D) != 0)
        return -1;
    const double w = (v - t->low_bound) / L;
    const double offset[3] = {D[0] + w * (D[3] - D[0]), D[1] + w * (D[4] - D[1]), D[2] + w * (D[5] - D[2])};
    const int type = t->generator->type;
    void *copy = copy_generator_curve(t->generator);
    if (!copy)
        return -1;
    if (move_curve_record(type, copy, offset) != 0) {
        free_generator_curve(copy, type);
        return -1;
    }
    *curve_type = type;
    *curve = copy;
    return 0;
}

int extract_cylinder_iso_curve(const cylinder *c, int dir, double value, int normalised, int *curve_type, void **curve)
{
    double X[3], Y[3], Z[3], P[3];
    if (!c || analytic_axes(c->reference_axis, c->centre_vector, X, Y, Z) != 0)
        return -1;
    if (dir == 1) {
        point_at(c->centre_point, value, Z, 0.0, Z, P);
        return make_arc(P, X, Y, c->radius, 0.0, QX_TWO_PI, curve_type, curve);
    }
    const double th = (normalised == 1) ? QX_TWO_PI * value : value;
    double Q[3];
    point_at(c->centre_point, c->radius * std::cos(th), X, c->radius * std::sin(th), Y, P);
    point_at(P, 1.0, Z, 0.0, Z, Q);
    return make_segment(P, Q, curve_type, curve);
}

int extract_cone_iso_curve(const cone *c, int dir, double value, int normalised, int *curve_type, void **curve)
{
    double X[3], Y[3], Z[3], P[3];
    if (!c || analytic_axes(c->reference_axis, c->centre_vector, X, Y, Z) != 0)
        return -1;
    const double sa = std::sin(c->cone_angle), ca = std::cos(c->cone_angle);
    if (dir == 1) {
        point_at(c->centre_point, value * ca, Z, 0.0, Z, P);
        return make_arc(P, X, Y, std::fabs(c->radius + value * sa), 0.0, QX_TWO_PI, curve_type, curve);
    }
    const double th = (normalised == 1) ? QX_TWO_PI * value : value;
    double radial[3], Q[3];
    point_at(nullptr, std::cos(th), X, std::sin(th), Y, radial);
    point_at(c->centre_point, c->radius, radial, 0.0, Z, P);
    point_at(c->centre_point, c->radius + sa, radial, ca, Z, Q);
    return make_segment(P, Q, curve_type, curve);
}

int extract_sphere_iso_curve(const sphere *s, int dir, double value, int normalised, int *curve_type, void **curve)
{
    double X[3], Y[3], Z[3], P[3];
    if (!s || analytic_axes(s->reference_axis, s->centre_vector, X, Y, Z) != 0)
        return -1;
    if (dir == 1) {
        const double u = (normalised == 1) ? (2.0 * value - 1.0) * QX_HALF_PI : value;
        point_at(s->centre_point, s->radius * std::sin(u), Z, 0.0, Z, P);
        return make_arc(P, X, Y, s->radius * std::cos(u), 0.0, QX_TWO_PI, curve_type, curve);
    }
    const double th = (normalised == 1) ? QX_TWO_PI * value : value;
    double x[3];
    point_at(nullptr, std::cos(th), X, std::sin(th), Y, x);
    return make_arc(s->centre_point, x, Z, s->radius, -QX_HALF_PI, QX_HALF_PI, curve_type, curve);
}

void torus_minor_angle_range(double R, double r, double *m, double *e)
{
    if (std::fabs(R) > std::fabs(r)) {
        *m = 0.0;
        *e = QX_TWO_PI;
        return;
    }
    // The tube reaches the axis where R + r cos u = 0; the torus keeps the
    // part of the tube outside it.
    const double ratio = (r != 0.0) ? std::min(1.0, std::max(-1.0, R / r)) : 0.0;
    *e = (R > 0.0) ? QX_TWO_PI / 2 - std::acos(ratio) : std::acos(-ratio);
    *m = -*e;
}

int extract_torus_iso_curve(const torus *t, int dir, double value, int normalised, int *curve_type, void **curve)
{
    double X[3], Y[3], Z[3], P[3];
    if (!t || analytic_axes(t->reference_axis, t->centre_vector, X, Y, Z) != 0)
        return -1;
    const double R = t->major_radius, r = t->minor_radius;
    double m, e;
    torus_minor_angle_range(R, r, &m, &e);
    if (dir == 1) {
        const double u = map_into(value, normalised, m, e);
        point_at(t->centre_point, r * std::sin(u), Z, 0.0, Z, P);
        return make_arc(P, X, Y, R + r * std::cos(u), 0.0, QX_TWO_PI, curve_type, curve);
    }
    const double th = (normalised == 1) ? QX_TWO_PI * value : value;
    double x[3];
    point_at(nullptr, std::cos(th), X, std::sin(th), Y, x);
    point_at(t->centre_point, R, x, 0.0, Z, P);
    return make_arc(P, x, Z, r, m, e, curve_type, curve);
}
