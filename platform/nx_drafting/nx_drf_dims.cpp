// Associative dimensions: the points of their objects, the value each kind
// measures from them, and the creating calls.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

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

// An object as a dimension measures it, laid out as the object's values
// (a point x y z; a line its two ends; an arc its start and end angle,
// centre and radius, with the rows X and Y of its matrix in `m`), in the
// coordinates the dimension lies in: absolute model coordinates, or the
// drawing's in the drawing display. `scale` is the drawing length of one
// part unit (1 but for a model object seen in a member view).
struct Geo {
    int type = 0;
    double d[6] = {0, 0, 0, 0, 0, 0};
    double m[6] = {1, 0, 0, 0, 1, 0};
    double scale = 1;
};

void point_on_arc(const Geo *arc, double angle, double out[3])
{
    const double *m = arc->m;
    for (int k = 0; k < 3; k++)
        out[k] = arc->d[2 + k] + arc->d[5] * (std::cos(angle) * m[k] + std::sin(angle) * m[3 + k]);
}

// An edge of a body: its object's kernel edge, or 0.
int kernel_edge(const Object *o)
{
    if (o->type != UF_solid_type || o->subtype != EDGE_SUBTYPE)
        return 0;
    auto link = o->part->body_links.find(o->index);
    return link == o->part->body_links.end() ? 0 : link->second.ps;
}

// The object as measured in the model: a point, line or arc as it is, an
// edge as the line or arc it runs along; NX_ERR_NOT_SUPPORTED for what the
// stand-in cannot evaluate exactly (splines, conics, other edges, bodies).
int model_geo(const Object *o, Geo *g)
{
    if (int ps = kernel_edge(o)) {
        int status = edge_as_curve(ps, part_metres_per_unit(o->part), &g->type, g->d, g->m);
        return status == NX_ERR_BAD_TAG || status == 0 ? status : NX_ERR_NOT_SUPPORTED;
    }
    if (o->type != UF_point_type && o->type != UF_line_type && o->type != UF_circle_type)
        return NX_ERR_NOT_SUPPORTED;
    g->type = o->type;
    std::memcpy(g->d, o->d, (o->type == UF_point_type ? 3 : 6) * sizeof(double));
    if (o->type == UF_circle_type)
        std::memcpy(g->m, o->matrix->d, sizeof g->m);
    return 0;
}

// A member view's mapping of model points to the drawing: the view's
// centre goes to its reference point, turned by the view's rows and scaled
// by its drawing scale, then turned on the drawing by the member view's
// angle about that point (the rows held here are the turned ones).
struct Mapping {
    double rows[9];
    double centre[3];
    double ref[2];
    double scale;
    void apply(const double p[3], double out[3]) const
    {
        double q[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        for (int r = 0; r < 3; r++)
            out[r] = scale * (rows[3 * r] * q[0] + rows[3 * r + 1] * q[1] + rows[3 * r + 2] * q[2]);
        out[0] += ref[0], out[1] += ref[1];
    }
    void turn(const double v[3], double out[3]) const
    {
        for (int r = 0; r < 3; r++)
            out[r] = rows[3 * r] * v[0] + rows[3 * r + 1] * v[1] + rows[3 * r + 2] * v[2];
    }
};

// How a dimension on the drawing sees an object: as it is when the object
// lies on the drawing itself, else through the member view the object
// structure names (or the view the object depends on).
int mapping_of(const Object *o, const UF_DRF_object_t *given, bool *mapped, Mapping *map)
{
    *mapped = false;
    Object *own = dependent_view(o);
    if (own != nullptr && is_sheet_view(own))
        return 0;
    Object *view = nullptr;
    if (given->object_view_tag != NULL_TAG) {
        int status = live_object(given->object_view_tag, &view);
        if (status != 0)
            return status;
    } else {
        view = own;
    }
    if (view == nullptr || !is_member_view(view) || view->part != o->part)
        return NX_ERR_BAD_ARGUMENT;
    ViewData vd = view_data_or_default(view);
    std::memcpy(map->rows, view->d, sizeof map->rows);
    if (vd.angle != 0) {
        const double a = vd.angle * QX_PI / 180, c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < 3; k++) {
            const double x = view->d[k], y = view->d[3 + k];
            map->rows[k] = c * x - s * y;
            map->rows[3 + k] = s * x + c * y;
        }
    }
    std::memcpy(map->centre, vd.center, sizeof map->centre);
    map->ref[0] = vd.ref_point[0], map->ref[1] = vd.ref_point[1];
    map->scale = vd.draw_scale;
    *mapped = true;
    return 0;
}

int geo_of(const UF_DRF_object_t *given, bool on_drawing, Geo *g)
{
    if (given == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(given->object_tag, &o);
    if (status != 0 || (status = model_geo(o, g)) != 0)
        return status;
    g->scale = 1;
    if (!on_drawing)
        return 0;
    bool mapped;
    Mapping map;
    if ((status = mapping_of(o, given, &mapped, &map)) != 0 || !mapped)
        return status;
    g->scale = map.scale;
    double at[6];
    if (g->type != UF_circle_type) {
        std::memcpy(at, g->d, sizeof at);
        for (int i = 0; i < (g->type == UF_point_type ? 3 : 6); i += 3)
            map.apply(at + i, g->d + i);
        return 0;
    }
    // An arc shows as an arc only in a view looking along its axis.
    double x[3], y[3];
    map.turn(g->m, x);
    map.turn(g->m + 3, y);
    double normal = x[0] * y[1] - x[1] * y[0];
    if (std::fabs(std::fabs(normal) - 1) > 1e-9)
        return NX_ERR_NOT_SUPPORTED;
    std::memcpy(at, g->d + 2, 3 * sizeof(double));
    map.apply(at, g->d + 2);
    g->d[5] *= map.scale;
    if (normal < 0) {  // seen from behind: the same arc about the turned axes
        for (int k = 0; k < 3; k++)
            y[k] = -y[k];
        double a0 = g->d[0];
        g->d[0] = -g->d[1], g->d[1] = -a0;
    }
    std::memcpy(g->m, x, sizeof x);
    std::memcpy(g->m + 3, y, sizeof y);
    return 0;
}

// What a dimension measures in: its plane's rows, whether it lies on the
// drawing, and the scale of the objects it has seen so far (0: none yet).
struct Ctx {
    const double *m = nullptr;
    bool on_drawing = false;
    double scale = 0;
};

// The measured object of a structure: objects seen at other scales cannot
// be measured together.
int seen(Ctx &c, const UF_DRF_object_t *given, Geo *g)
{
    int status = geo_of(given, c.on_drawing, g);
    if (status != 0)
        return status;
    if (c.scale == 0)
        c.scale = g->scale;
    else if (std::fabs(c.scale - g->scale) > 1e-12 * c.scale)
        return NX_ERR_NOT_SUPPORTED;
    return 0;
}

int point_in(Ctx &c, const UF_DRF_object_t *given, double out[3])
{
    Geo g;
    int status = seen(c, given, &g);
    if (status != 0)
        return status;
    int assoc = given->object_assoc_type, mod = given->object_assoc_modifier;
    if (assoc != UF_DRF_end_point && assoc != UF_DRF_arc_center)
        return NX_ERR_NOT_SUPPORTED;
    if (assoc == UF_DRF_arc_center) {
        if (g.type != UF_circle_type)
            return NX_ERR_BAD_ARGUMENT;
        std::memcpy(out, g.d + 2, 3 * sizeof(double));
        return 0;
    }
    if (g.type == UF_point_type) {
        std::memcpy(out, g.d, 3 * sizeof(double));
        return 0;
    }
    if (mod != UF_DRF_first_end_point && mod != UF_DRF_last_end_point)
        return NX_ERR_BAD_ARGUMENT;
    if (g.type == UF_line_type)
        std::memcpy(out, g.d + (mod == UF_DRF_first_end_point ? 0 : 3), 3 * sizeof(double));
    else
        point_on_arc(&g, g.d[mod == UF_DRF_first_end_point ? 0 : 1], out);
    return 0;
}

int kind_in(Ctx &c, const UF_DRF_object_t *given, int type, Geo *g)
{
    int status = seen(c, given, g);
    if (status != 0)
        return status;
    return g->type == type ? 0 : NX_ERR_BAD_ARGUMENT;
}

int measure_linear(Ctx &c, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2)
{
    const double *m = c.m;
    int status;
    if (d.kind == UF_dim_perpendicular_subtype) {
        Geo line;
        double point[3];
        if ((status = kind_in(c, o1, UF_line_type, &line)) != 0 || (status = point_in(c, o2, point)) != 0)
            return status;
        double a[2], b[2], q[2];
        in_plane(m, line.d, a);
        in_plane(m, line.d + 3, b);
        in_plane(m, point, q);
        double ux = b[0] - a[0], uy = b[1] - a[1], len = std::hypot(ux, uy);
        if (!(len > 0))
            return NX_ERR_BAD_ARGUMENT;
        double t = ((q[0] - a[0]) * ux + (q[1] - a[1]) * uy) / (len * len);
        for (int k = 0; k < 3; k++)
            d.points[0][k] = line.d[k] + t * (line.d[3 + k] - line.d[k]);
        std::memcpy(d.points[1], point, sizeof point);
        d.value = std::fabs((q[0] - a[0]) * uy - (q[1] - a[1]) * ux) / len;
        return 0;
    }
    if ((status = point_in(c, o1, d.points[0])) != 0 || (status = point_in(c, o2, d.points[1])) != 0)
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

int measure_arc(Ctx &c, DimData &d, const UF_DRF_object_t *o)
{
    Geo arc;
    int status = kind_in(c, o, UF_circle_type, &arc);
    if (status != 0)
        return status;
    std::memcpy(d.centre, arc.d + 2, sizeof d.centre);
    d.radius = arc.d[5];
    point_on_arc(&arc, arc.d[0], d.points[0]);
    point_on_arc(&arc, arc.d[1], d.points[1]);
    if (d.kind == UF_dim_radius_subtype)
        d.value = d.radius;
    else if (d.kind == UF_dim_diameter_subtype || d.kind == UF_dim_hole_subtype)
        d.value = 2 * d.radius;
    else
        d.value = d.radius * std::fabs(arc.d[1] - arc.d[0]);
    return 0;
}

// Two concentric arcs: the difference of their radii, between the points
// of each towards the text origin (absolute).
int measure_concir(Ctx &c, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2, const double at[3])
{
    Geo a[2];
    int status;
    if ((status = kind_in(c, o1, UF_circle_type, &a[0])) != 0 || (status = kind_in(c, o2, UF_circle_type, &a[1])) != 0)
        return status;
    double gap = std::hypot(a[0].d[2] - a[1].d[2], a[0].d[3] - a[1].d[3], a[0].d[4] - a[1].d[4]);
    double r0 = a[0].d[5], r1 = a[1].d[5];
    if (gap > 1e-9 * (r0 + r1) || r0 == r1)
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(d.centre, a[0].d + 2, sizeof d.centre);
    d.radius = r0;
    const double *m = c.m;
    double cc[2], t[2];
    in_plane(m, d.centre, cc);
    in_plane(m, at, t);
    double len = std::hypot(t[0] - cc[0], t[1] - cc[1]);
    double w[2] = {1, 0};
    if (len > 0)
        w[0] = (t[0] - cc[0]) / len, w[1] = (t[1] - cc[1]) / len;
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++)
            d.points[i][k] = d.centre[k] + a[i].d[5] * (w[0] * m[k] + w[1] * m[3 + k]);
    d.value = std::fabs(r0 - r1);
    return 0;
}

// The angle between two lines seen from where they meet, towards each
// line's end away from that point.
int measure_angle(Ctx &c, DimData &d, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2)
{
    Geo l[2];
    int status;
    if ((status = kind_in(c, o1, UF_line_type, &l[0])) != 0 || (status = kind_in(c, o2, UF_line_type, &l[1])) != 0)
        return status;
    const double *m = c.m;
    double a[2][2], b[2][2];
    for (int i = 0; i < 2; i++) {
        in_plane(m, l[i].d, a[i]);
        in_plane(m, l[i].d + 3, b[i]);
    }
    double u[2] = {b[0][0] - a[0][0], b[0][1] - a[0][1]}, w[2] = {b[1][0] - a[1][0], b[1][1] - a[1][1]};
    double cross = u[0] * w[1] - u[1] * w[0];
    double scale = std::hypot(u[0], u[1]) * std::hypot(w[0], w[1]);
    if (!(std::fabs(cross) > 1e-12 * scale))
        return NX_ERR_BAD_ARGUMENT;  // parallel or degenerate: no vertex
    double t = ((a[1][0] - a[0][0]) * w[1] - (a[1][1] - a[0][1]) * w[0]) / cross;
    // The vertex, absolute: on the first line at t.
    for (int k = 0; k < 3; k++)
        d.centre[k] = l[0].d[k] + t * (l[0].d[3 + k] - l[0].d[k]);
    double e[2][2];
    for (int i = 0; i < 2; i++) {
        const double *far = l[i].d;
        double pa[2], pb[2], v[2];
        in_plane(m, l[i].d, pa);
        in_plane(m, l[i].d + 3, pb);
        in_plane(m, d.centre, v);
        if (std::hypot(pb[0] - v[0], pb[1] - v[1]) >= std::hypot(pa[0] - v[0], pa[1] - v[1]))
            far = l[i].d + 3;
        std::memcpy(d.points[i], far, 3 * sizeof(double));
        double q[2];
        in_plane(m, far, q);
        e[i][0] = q[0] - v[0], e[i][1] = q[1] - v[1];
    }
    double minor = std::atan2(std::fabs(e[0][0] * e[1][1] - e[0][1] * e[1][0]), e[0][0] * e[1][0] + e[0][1] * e[1][1]);
    d.value = (d.kind == UF_dim_angular_minor_subtype ? minor : QX_TWO_PI - minor) * QX_DEGREES_PER_RADIAN;
    return 0;
}

bool angular_kind(int kind)
{
    return kind == UF_dim_angular_minor_subtype || kind == UF_dim_angular_major_subtype;
}

// The value of a dimension of one of the measuring kinds from its objects,
// in the plane m; `at` the text origin, absolute. Lengths are the part's:
// drawing lengths of a member view are divided by its scale.
int measure(DimData &d, const double *m, bool on_drawing, const UF_DRF_object_t *o1, const UF_DRF_object_t *o2,
            const double at[3])
{
    Ctx c;
    c.m = m;
    c.on_drawing = on_drawing;
    int kind = d.kind, status;
    if (angular_kind(kind))
        status = measure_angle(c, d, o1, o2);
    else if (kind == UF_dim_concir_subtype)
        status = measure_concir(c, d, o1, o2, at);
    else if (kind == UF_dim_radius_subtype || kind == UF_dim_diameter_subtype || kind == UF_dim_arc_length_subtype ||
             kind == UF_dim_hole_subtype)
        status = measure_arc(c, d, o1);
    else
        status = measure_linear(c, d, o1, o2);
    if (status == 0 && !angular_kind(kind) && c.scale > 0)
        d.value /= c.scale;
    return status;
}

}  // namespace

int nx::dim_point(const UF_DRF_object_t *given, bool on_drawing, double out[3], double *scale)
{
    Ctx c;
    c.on_drawing = on_drawing;
    int status = point_in(c, given, out);
    *scale = c.scale > 0 ? c.scale : 1;
    return status;
}

const double *nx::dim_plane(const Part *p)
{
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return session().display_state == 2 ? identity : p->wcs->matrix->d;
}

int nx::make_dim_object(Part *p, const double origin[3], std::shared_ptr<DimData> dim, tag_t *out, int type)
{
    tag_t tag = NULL_TAG;
    int status = make_note(p, origin, {std::string()}, {}, nullptr, &tag, dim->kind, type);
    if (status != 0)
        return status;
    Object *o = nullptr;
    live_object(tag, &o);
    Note *n = note_of(o);
    n->dim = std::move(dim);
    build_runs(o, *n);
    *out = tag;
    return 0;
}

void nx::refresh_dim(tag_t dimension)
{
    Object *o;
    if (live_object(dimension, &o) != 0)
        return;
    Note *n = note_of(o);
    if (n == nullptr || !n->dim || o->type != UF_dimension_type)
        return;
    // An exported copy keeps its measure: its objects stayed behind.
    for (int i = 0; i < n->dim->num_objects; i++) {
        Object *target;
        if (live_object(n->dim->objects[i].object_tag, &target) != 0 || target->part != o->part)
            return;
    }
    DimData fresh = *n->dim;
    int kind = fresh.kind;
    if (kind == UF_dim_ordinate_origin_subtype || kind == UF_dim_ordinate_horiz_subtype ||
        kind == UF_dim_ordinate_vert_subtype) {
        if (refresh_ordinate(o, fresh) != 0)
            return;
    } else if (measure(fresh, o->matrix->d, fresh.on_drawing, &fresh.objects[0],
                       fresh.num_objects > 1 ? &fresh.objects[1] : nullptr, o->d) != 0) {
        return;  // an object gone or no longer measurable: the value stays
    }
    const DimData &old = *n->dim;
    if (fresh.value == old.value && std::memcmp(fresh.points, old.points, sizeof fresh.points) == 0 &&
        std::memcmp(fresh.centre, old.centre, sizeof fresh.centre) == 0 && fresh.radius == old.radius)
        return;
    // Copies share their measure until one of them changes.
    n->dim = std::make_shared<DimData>(fresh);
    build_runs(o, *n);
}

namespace {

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
    auto d = std::make_shared<DimData>();
    d->kind = kind;
    d->on_drawing = session().display_state == 2;
    double at[3];
    if (d->on_drawing)
        std::memcpy(at, origin, sizeof at);
    else
        from_wcs(p, origin, at);
    int status = measure(*d, dim_plane(p), d->on_drawing, o1, o2, at);
    if (status != 0)
        return status;
    d->num_objects = two ? 2 : 1;
    d->objects[0] = *o1;
    if (d->num_objects == 2)
        d->objects[1] = *o2;
    else
        std::memset(&d->objects[1], 0, sizeof d->objects[1]);
    return make_dim_object(p, origin, d, out);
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
