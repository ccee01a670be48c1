// Transformation matrices (rows of four: the 3x3 part and the translation)
// and moving or copying objects by one.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_calls.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// Maps a point, or the first three values of a homogeneous pole when w is its weight. With a
// translation of 5, the pole x = 3 of weight 2 is held as 6 and becomes 6 + 2 * 5 = 16, which is
// 16 / 2 = 8 = 3 + 5. The local q lets callers pass the same array as p and out.
void apply(const double m[12], const double p[3], double out[3], double w = 1)
{
    double q[3];
    for (int r = 0; r < 3; r++)
        q[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + w * m[4 * r + 3];
    std::memcpy(out, q, sizeof q);
}

// The 3x3 part times a direction.
void turn(const double m[12], const double v[3], double out[3])
{
    // Writes out as it goes, so v and out must be different arrays. The translation column is
    // skipped because a direction has no position.
    for (int r = 0; r < 3; r++)
        out[r] = m[4 * r] * v[0] + m[4 * r + 1] * v[1] + m[4 * r + 2] * v[2];
}

// The uniform scale of a similarity's 3x3 part; 0 when it is none.
double similarity_scale(const double m[12])
{
    double cols[3][3];
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            cols[c][r] = m[4 * r + c];
    auto dot = [&](int a, int b) {
        return cols[a][0] * cols[b][0] + cols[a][1] * cols[b][1] + cols[a][2] * cols[b][2];
    };
    double s2 = dot(0, 0);
    // Written as a negation so that a NaN is turned down along with a zero column.
    if (!(s2 > 0))
        return 0;
    // The tolerance grows with the squared scale. A uniform scale of 2 gives s2 = 4 and passes;
    // factors 2, 2, 1 give 4, 4, 1 and fail. Mirrors pass too, as the sign of the determinant is
    // not looked at.
    const double tol = 1e-9 * s2;
    if (std::fabs(dot(1, 1) - s2) > tol || std::fabs(dot(2, 2) - s2) > tol || std::fabs(dot(0, 1)) > tol ||
        std::fabs(dot(0, 2)) > tol || std::fabs(dot(1, 2)) > tol)
        return 0;
    return std::sqrt(s2);
}

// Expands along the first row of the 3x3 part; elements 3, 7 and 11 are the translation and take
// no part.
double determinant(const double m[12])
{
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
           m[2] * (m[4] * m[9] - m[5] * m[8]);
}

// Points, lines and splines take any matrix, because mapping their points or poles maps the whole
// curve. Arcs and conics are held as a plane matrix plus lengths, which fits only a uniform scale
// with a rotation or mirror. transform relies on this check for a non-null matrix and a scale
// above 0.
int check_transformable(const Object *o, const double m[12])
{
    switch (o->type) {
    case UF_point_type:
    case UF_line_type:
    case UF_spline_type:
        return 0;
    case UF_circle_type:
    case UF_conic_type:
        return o->matrix != nullptr && similarity_scale(m) > 0 ? 0 : NX_ERR_NOT_SUPPORTED;
    default:
        return NX_ERR_NOT_SUPPORTED;
    }
}

// Moves a checked object by the matrix: arcs and conics turn their own
// matrix, or get a new matrix object for their turned plane when they share it.
int transform(Object *o, const double m[12])
{
    Part *p = o->part;
    note_view_input_change();
    double *d = o->d;
    switch (o->type) {
    case UF_point_type:
        apply(m, d, d);
        return 0;
    case UF_line_type:
        apply(m, d, d);
        apply(m, d + 3, d + 3);
        return 0;
    case UF_spline_type: {
        // Homogeneous poles (x w, y w, z w, w) take the translation times w.
        double *poles = const_cast<double *>(poles_of(o));
        // Only the first three values of each pole are written, so the weights stay as they were.
        for (uint32_t i = 0; i < o->npoles; i++)
            apply(m, poles + 4 * i, poles + 4 * i, poles[4 * i + 3]);
        return 0;
    }
    default:
        break;
    }
    const double s = similarity_scale(m);
    Shape frame;
    frame.type = UF_matrix_type;
    frame.nd = 9;
    const double *axes = o->matrix->d;
    double x[3], y[3];
    turn(m, axes, x);
    turn(m, axes + 3, y);
    // The turned axes have length s; dividing by it makes them unit vectors again, as a matrix
    // object must hold.
    for (int c = 0; c < 3; c++)
        x[c] /= s, y[c] /= s;
    // The third axis is the cross product, not the turned old one. Under a mirror in Z, x and y
    // stay put and z remains (0, 0, 1), where turning it would give (0, 0, -1) and a left-handed
    // matrix.
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    std::memcpy(frame.d, x, sizeof x);
    std::memcpy(frame.d + 3, y, sizeof y);
    std::memcpy(frame.d + 6, z, sizeof z);
    if (o->matrix->users == 1) {
        // A matrix of this object alone turns with it: a new matrix would
        // come after the object in the part file, which refers only back.
        double *values = own_values(o->matrix);
        // The matrix is dealt with before the object's own values, so running out of memory here
        // leaves its centre and sizes unchanged.
        if (values == nullptr)
            return NX_ERR_NO_MEMORY;
        std::memcpy(values, frame.d, sizeof frame.d[0] * 9);
        part_changed(p);
    } else {
        // Other objects use the old matrix too, so it must keep its values; only this object is
        // pointed at the turned plane.
        Object *plane = create_object(p, frame);
        if (plane == nullptr)
            return NX_ERR_NO_MEMORY;
        set_matrix(o, plane);
    }
    if (o->type == UF_circle_type) {
        // An arc's centre starts at d[2] and its radius is d[5]. The first two values stay, since
        // the axes they refer to have turned with the arc.
        apply(m, d + 2, d + 2);
        d[5] *= s;
    } else {
        // A conic's centre starts at d[3], and d[6] and d[7] are lengths that grow with the scale.
        apply(m, d + 3, d + 3);
        d[6] *= s;
        d[7] *= s;
        // A parabola's parameter is its distance along the plane's Y.
        if (o->kind == UF_conic_parabola_subtype)
            d[1] *= s, d[2] *= s;
    }
    return 0;
}

}  // namespace

// Writes the matrix of a pure translation; a null translation counts as zero and gives the
// identity.
extern "C" void uf5943(const double translation[3], double matrix[12])
{
    if (matrix == nullptr)
        return;
    const double t[3] = {translation != nullptr ? translation[0] : 0, translation != nullptr ? translation[1] : 0,
                         translation != nullptr ? translation[2] : 0};
    const double m[12] = {1, 0, 0, t[0], 0, 1, 0, t[1], 0, 0, 1, t[2]};
    std::memcpy(matrix, m, sizeof m);
}

// Writes the matrix of a scaling about a point. Type 1 applies the first factor to all three axes,
// type 2 takes one factor for each. The outcome goes to status, and matrix is written only on
// success.
extern "C" void uf5944(const int *type, const double factors[3], const double point[3], double matrix[12], int *status)
{
    int injected = take_failure("uf5944");
    if (status == nullptr)
        return;
    if (injected != 0) {
        *status = injected;
        return;
    }
    *status = NX_ERR_BAD_ARGUMENT;
    if (type == nullptr || factors == nullptr || point == nullptr || matrix == nullptr || (*type != 1 && *type != 2))
        return;
    const double f[3] = {factors[0], *type == 1 ? factors[0] : factors[1], *type == 1 ? factors[0] : factors[2]};
    // A zero factor would flatten the geometry and is refused; negative factors are accepted and
    // mirror.
    if (!finite_values(f, 3) || !finite_values(point, 3) || f[0] == 0 || f[1] == 0 || f[2] == 0)
        return;
    // The translation p * (1 - f) keeps the given point fixed: with f = 2 and p = 3 it is -3, and
    // 3 * 2 - 3 = 3.
    const double m[12] = {f[0], 0, 0,    point[0] * (1 - f[0]), 0, f[1], 0, point[1] * (1 - f[1]),
                          0,    0, f[2], point[2] * (1 - f[2])};
    std::memcpy(matrix, m, sizeof m);
    *status = 0;
}

// Moves (1) or copies (2) the n objects by the matrix. All objects are checked before the first
// one is changed, so a bad tag or an unsuitable kind late in the list leaves the earlier ones
// where they were.
extern "C" void uf5947(const double matrix[12], const tag_t objects[], const int *n, const int *move_or_copy,
                       const int *dest_layer, const int *trace_curves, tag_t copies[], tag_t *trace_group, int *status)
{
    int injected = take_failure("uf5947");
    if (status == nullptr)
        return;
    *status = injected;
    if (injected != 0)
        return;
    if (!session().initialized) {
        *status = NX_ERR_NOT_INITIALIZED;
        return;
    }
    if (trace_group != nullptr)
        *trace_group = NULL_TAG;
    *status = NX_ERR_BAD_ARGUMENT;
    // The two arrays may be null only when n is 0. The determinant test refuses matrices that
    // collapse space onto a plane, line or point.
    if (matrix == nullptr || n == nullptr || *n < 0 || (*n > 0 && (objects == nullptr || copies == nullptr)) ||
        move_or_copy == nullptr || (*move_or_copy != 1 && *move_or_copy != 2) || dest_layer == nullptr ||
        *dest_layer < -1 || *dest_layer > NUM_LAYERS || trace_curves == nullptr ||
        (*trace_curves != 1 && *trace_curves != 2) || !finite_values(matrix, 12) ||
        std::fabs(determinant(matrix)) < 1e-300)
        return;
    if (*trace_curves == 1) {
        *status = NX_ERR_NOT_SUPPORTED;
        return;
    }
    std::vector<Object *> found;
    for (int i = 0; i < *n; i++) {
        Object *o;
        int s = live_object(objects[i], &o);
        if (s == 0)
            s = check_transformable(o, matrix);
        if (s != 0) {
            *status = s;
            return;
        }
        found.push_back(o);
    }
    for (size_t i = 0; i < found.size(); i++) {
        Object *o = found[i];
        if (*move_or_copy == 2) {
            tag_t copy = NULL_TAG;
            int s = copy_object_data(o, &copy);
            if (s != 0) {
                *status = s;
                return;
            }
            Object *c = find_object(copy);
            // The layer and display attributes are carried over from the original; a destination
            // layer given by the caller replaces the layer further down.
            c->layer = o->layer, c->color = o->color, c->font = o->font, c->width = o->width;
            o = c;
        }
        int s = transform(o, matrix);
        if (s != 0) {
            *status = s;
            return;
        }
        // 0 keeps the object's layer, -1 means the work layer of its part, and a positive number
        // is the layer itself.
        if (*dest_layer != 0)
            o->layer = (int16_t)(*dest_layer == -1 ? o->part->work_layer : *dest_layer);
        part_changed(o->part);
        // A moved object no longer stands where the drawings show it.
        if (*move_or_copy == 1)
            mark_views_showing(o);
        // For a move this is the object's own tag, so copies needs room for n tags in both modes.
        copies[i] = o->tag;
    }
    *status = 0;
}
