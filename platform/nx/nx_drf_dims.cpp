// Associative dimensions: the points of their objects, the value each kind
// measures from them, and the creating calls.
#include "platform/nx/nx_drf_dims.h"
#include "platform/nx/nx_rules.h"
#include "platform/nx/uf_obj.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace nx;

void nx::in_plane(const double *m, const double p[3], double out[2])
{
    out[0] = m[0] * p[0] + m[1] * p[1] + m[2] * p[2];
    out[1] = m[3] * p[0] + m[4] * p[1] + m[5] * p[2];
}

namespace {

const double DEG = 45.0 / std::atan(1.0);

void point_on_arc(const Object *arc, double angle, double out[3])
{
    const double *m = arc->matrix->d;  // rows X, Y
    for (int k = 0; k < 3; k++)
        out[k] = arc->d[2 + k] + arc->d[5] * (std::cos(angle) * m[k] + std::sin(angle) * m[3 + k]);
}

// Objects whose points the stand-in cannot evaluate exactly.
bool unmeasurable(const Object *o)
{
    return o->type == UF_spline_type || o->type == UF_solid_type || o->type == UF_conic_type;
}

int object_of(const UF_DRF_object_t *given, Object **obj)
{
    if (given == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    int status = live_object(given->object_tag, obj);
    if (status != 0)
        return status;
    return unmeasurable(*obj) ? NX_ERR_NOT_SUPPORTED : 0;
}

// The point an object structure names: an end of a point, line or arc, or
// an arc's centre.
int point_of(const UF_DRF_object_t *given, double out[3])
{
    Object *o;
    int status = object_of(given, &o);
    if (status != 0)
        return status;
    int assoc = given->object_assoc_type, mod = given->object_assoc_modifier;
    if (assoc != UF_DRF_end_point && assoc != UF_DRF_arc_center)
        return NX_ERR_NOT_SUPPORTED;
    if (assoc == UF_DRF_arc_center) {
        if (o->type != UF_circle_type)
            return NX_ERR_BAD_ARGUMENT;
        std::memcpy(out, o->d + 2, 3 * sizeof(double));
        return 0;
    }
    if (o->type == UF_point_type) {
        std::memcpy(out, o->d, 3 * sizeof(double));
        return 0;
    }
    if (mod != UF_DRF_first_end_point && mod != UF_DRF_last_end_point)
        return NX_ERR_BAD_ARGUMENT;
    if (o->type == UF_line_type)
        std::memcpy(out, o->d + (mod == UF_DRF_first_end_point ? 0 : 3), 3 * sizeof(double));
    else if (o->type == UF_circle_type)
        point_on_arc(o, o->d[mod == UF_DRF_first_end_point ? 0 : 1], out);
    else
        return NX_ERR_BAD_ARGUMENT;
    return 0;
}

int line_of(const UF_DRF_object_t *given, const Object **line)
{
    Object *o;
    int status = object_of(given, &o);
    if (status != 0)
        return status;
    if (o->type != UF_line_type)
        return NX_ERR_BAD_ARGUMENT;
    *line = o;
    return 0;
}

int arc_of(const UF_DRF_object_t *given, const Object **arc)
{
    Object *o;
    int status = object_of(given, &o);
    if (status != 0)
        return status;
    if (o->type != UF_circle_type)
        return NX_ERR_BAD_ARGUMENT;
    *arc = o;
    return 0;
}

// The plane a dimension made now lies in (as a note's).
const double *dim_plane(const Part *p)
{
    return p->wcs->matrix->d;
}

int measure_linear(const Part *p, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2)
{
    const double *m = dim_plane(p);
    int status;
    if (d.kind == UF_dim_perpendicular_subtype) {
        const Object *line;
        double point[3];
        if ((status = line_of(o1, &line)) != 0 || (status = point_of(o2, point)) != 0)
            return status;
        double a[2], b[2], q[2];
        in_plane(m, line->d, a);
        in_plane(m, line->d + 3, b);
        in_plane(m, point, q);
        double ux = b[0] - a[0], uy = b[1] - a[1], len = std::hypot(ux, uy);
        if (!(len > 0))
            return NX_ERR_BAD_ARGUMENT;
        double t = ((q[0] - a[0]) * ux + (q[1] - a[1]) * uy) / (len * len);
        for (int k = 0; k < 3; k++)
            d.points[0][k] = line->d[k] + t * (line->d[3 + k] - line->d[k]);
        std::memcpy(d.points[1], point, sizeof point);
        d.value = std::fabs((q[0] - a[0]) * uy - (q[1] - a[1]) * ux) / len;
        return 0;
    }
    if ((status = point_of(o1, d.points[0])) != 0 || (status = point_of(o2, d.points[1])) != 0)
        return status;
    double a[2], b[2];
    in_plane(m, d.points[0], a);
    in_plane(m, d.points[1], b);
    if (d.kind == UF_dim_horizontal_subtype)
        d.value = std::fabs(b[0] - a[0]);
    else if (d.kind == UF_dim_vertical_subtype)
        d.value = std::fabs(b[1] - a[1]);
    else
        d.value = std::hypot(b[0] - a[0], b[1] - a[1]);
    bool distance = d.kind == UF_dim_parallel_subtype || d.kind == UF_dim_cylindrical_subtype;
    return d.value > 0 || !distance ? 0 : NX_ERR_BAD_ARGUMENT;
}

int measure_arc(DimData &d, const UF_DRF_object_t *o)
{
    const Object *arc;
    int status = arc_of(o, &arc);
    if (status != 0)
        return status;
    std::memcpy(d.centre, arc->d + 2, sizeof d.centre);
    d.radius = arc->d[5];
    point_on_arc(arc, arc->d[0], d.points[0]);
    point_on_arc(arc, arc->d[1], d.points[1]);
    if (d.kind == UF_dim_radius_subtype)
        d.value = d.radius;
    else if (d.kind == UF_dim_diameter_subtype || d.kind == UF_dim_hole_subtype)
        d.value = 2 * d.radius;
    else
        d.value = d.radius * std::fabs(arc->d[1] - arc->d[0]);
    return 0;
}

// Two concentric arcs: the difference of their radii, between the points
// of each towards the text origin.
int measure_concir(const Part *p, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2,
                   const double origin[3])
{
    const Object *a[2];
    int status;
    if ((status = arc_of(o1, &a[0])) != 0 || (status = arc_of(o2, &a[1])) != 0)
        return status;
    double gap = std::hypot(a[0]->d[2] - a[1]->d[2], a[0]->d[3] - a[1]->d[3], a[0]->d[4] - a[1]->d[4]);
    double r0 = a[0]->d[5], r1 = a[1]->d[5];
    if (gap > 1e-9 * (r0 + r1) || r0 == r1)
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(d.centre, a[0]->d + 2, sizeof d.centre);
    d.radius = r0;
    // The origin as a note's: in WCS coordinates.
    double at[3], c[2], t[2];
    from_wcs(p, origin, at);
    const double *m = dim_plane(p);
    in_plane(m, d.centre, c);
    in_plane(m, at, t);
    double len = std::hypot(t[0] - c[0], t[1] - c[1]);
    double w[2] = {1, 0};
    if (len > 0)
        w[0] = (t[0] - c[0]) / len, w[1] = (t[1] - c[1]) / len;
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++)
            d.points[i][k] = d.centre[k] + a[i]->d[5] * (w[0] * m[k] + w[1] * m[3 + k]);
    d.value = std::fabs(r0 - r1);
    return 0;
}

// The angle between two lines seen from where they meet, towards each
// line's end away from that point.
int measure_angle(const Part *p, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2)
{
    const Object *l[2];
    int status;
    if ((status = line_of(o1, &l[0])) != 0 || (status = line_of(o2, &l[1])) != 0)
        return status;
    const double *m = dim_plane(p);
    double a[2][2], b[2][2];
    for (int i = 0; i < 2; i++) {
        in_plane(m, l[i]->d, a[i]);
        in_plane(m, l[i]->d + 3, b[i]);
    }
    double u[2] = {b[0][0] - a[0][0], b[0][1] - a[0][1]}, w[2] = {b[1][0] - a[1][0], b[1][1] - a[1][1]};
    double cross = u[0] * w[1] - u[1] * w[0];
    double scale = std::hypot(u[0], u[1]) * std::hypot(w[0], w[1]);
    if (!(std::fabs(cross) > 1e-12 * scale))
        return NX_ERR_BAD_ARGUMENT;  // parallel or degenerate: no vertex
    double t = ((a[1][0] - a[0][0]) * w[1] - (a[1][1] - a[0][1]) * w[0]) / cross;
    // The vertex, absolute: on the first line at t.
    for (int k = 0; k < 3; k++)
        d.centre[k] = l[0]->d[k] + t * (l[0]->d[3 + k] - l[0]->d[k]);
    double e[2][2];
    for (int i = 0; i < 2; i++) {
        const double *far = l[i]->d;
        double pa[2], pb[2], v[2];
        in_plane(m, l[i]->d, pa);
        in_plane(m, l[i]->d + 3, pb);
        in_plane(m, d.centre, v);
        if (std::hypot(pb[0] - v[0], pb[1] - v[1]) >= std::hypot(pa[0] - v[0], pa[1] - v[1]))
            far = l[i]->d + 3;
        std::memcpy(d.points[i], far, 3 * sizeof(double));
        double q[2];
        in_plane(m, far, q);
        e[i][0] = q[0] - v[0], e[i][1] = q[1] - v[1];
    }
    double minor = std::atan2(std::fabs(e[0][0] * e[1][1] - e[0][1] * e[1][0]), e[0][0] * e[1][0] + e[0][1] * e[1][1]);
    d.value = (d.kind == UF_dim_angular_minor_subtype ? minor : TWO_PI - minor) * DEG;
    return 0;
}

int make_dim(const char *function, int kind, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2,
             const UF_DRF_text_t *text, const double origin[3], tag_t *out)
{
    NX_ENTER_PART(function, p);
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out = NULL_TAG;
    bool two = kind <= UF_dim_angular_major_subtype || kind == UF_dim_concir_subtype;
    if (origin == nullptr || o1 == nullptr || (o2 == nullptr && two) || !finite_values(origin, 3))
        return NX_ERR_BAD_ARGUMENT;
    if (text != nullptr && (text->user_dim_text != 0 || text->lines_app_text != 0))
        return NX_ERR_NOT_SUPPORTED;
    // Model objects seen in a drawing view would be measured through the
    // view's mapping, which the stand-in does not do.
    if (session().display_state == 2)
        return NX_ERR_NOT_SUPPORTED;
    auto d = std::make_shared<DimData>();
    d->kind = kind;
    int status;
    if (kind == UF_dim_angular_minor_subtype || kind == UF_dim_angular_major_subtype)
        status = measure_angle(p, *d, o1, o2);
    else if (kind == UF_dim_concir_subtype)
        status = measure_concir(p, *d, o1, o2, origin);
    else if (kind == UF_dim_radius_subtype || kind == UF_dim_diameter_subtype || kind == UF_dim_arc_length_subtype ||
             kind == UF_dim_hole_subtype)
        status = measure_arc(*d, o1);
    else
        status = measure_linear(p, *d, o1, o2);
    if (status != 0)
        return status;
    d->num_objects = two ? 2 : 1;
    d->objects[0] = *o1;
    if (d->num_objects == 2)
        d->objects[1] = *o2;
    else
        std::memset(&d->objects[1], 0, sizeof d->objects[1]);
    tag_t tag = NULL_TAG;
    status = make_note(p, origin, {std::string()}, {}, nullptr, &tag, kind, DIMENSION_TYPE);
    if (status != 0)
        return status;
    Object *o = nullptr;
    live_object(tag, &o);
    Note *n = note_of(o);
    n->dim = d;
    build_runs(o, *n);
    *out = tag;
    return 0;
}

}  // namespace

extern "C" int UF_DRF_create_horizontal_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                            const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_horizontal_dim", UF_dim_horizontal_subtype, object1, object2, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_vertical_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                          const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_vertical_dim", UF_dim_vertical_subtype, object1, object2, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_parallel_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                          const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_parallel_dim", UF_dim_parallel_subtype, object1, object2, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_perpendicular_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                               const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_perpendicular_dim", UF_dim_perpendicular_subtype, object1, object2, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_angular_dim(int angle_kind, const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                         const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    if (angle_kind != 1 && angle_kind != 2) {
        if (dimension != nullptr)
            *dimension = NULL_TAG;
        return NX_ERR_BAD_ARGUMENT;
    }
    return make_dim("UF_DRF_create_angular_dim",
                    angle_kind == 1 ? UF_dim_angular_minor_subtype : UF_dim_angular_major_subtype, object1, object2,
                    drf_text, origin, dimension);
}

extern "C" int UF_DRF_create_radius_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text,
                                        const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_radius_dim", UF_dim_radius_subtype, object, nullptr, drf_text, origin, dimension);
}

extern "C" int UF_DRF_create_diameter_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text,
                                          const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_diameter_dim", UF_dim_diameter_subtype, object, nullptr, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_arclength_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text,
                                           const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_arclength_dim", UF_dim_arc_length_subtype, object, nullptr, drf_text, origin,
                    dimension);
}

extern "C" int UF_DRF_create_hole_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text,
                                      const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_hole_dim", UF_dim_hole_subtype, object, nullptr, drf_text, origin, dimension);
}

extern "C" int UF_DRF_create_concir_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                        const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_concir_dim", UF_dim_concir_subtype, object1, object2, drf_text, origin, dimension);
}

extern "C" int UF_DRF_create_cylindrical_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                             const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension)
{
    return make_dim("UF_DRF_create_cylindrical_dim", UF_dim_cylindrical_subtype, object1, object2, drf_text, origin,
                    dimension);
}
