// The displayed border of a datum plane (nx_open_datums.h): four corners
// kept after the plane's point and normal in the object's values, checked
// to lie in the plane whenever they are set or read from a part file; the
// automatic border a new datum plane is given, sized by the part's bodies.
#include "platform/nx_geometry/nx_open_datums.h"

#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstring>

namespace {

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

[[noreturn]] void fail(const char *message, int code)
{
    throw nx_open::exception{message, code};
}

nx::Object *datum_plane_of(tag_t tag)
{
    nx::Object *o = nx::session().initialized ? nx::find_object(tag) : nullptr;
    if (o == nullptr || !o->alive)
        fail("No object has this tag", NX_ERR_BAD_TAG);
    if (o->type != UF_datum_plane_type)
        fail("The object is not a datum plane", NX_ERR_WRONG_TYPE);
    return o;
}

}  // namespace

namespace nx {

namespace {

// The longest extent of the box of the part's live bodies, part units; 0
// when it has none.
double body_extent(const Part *part)
{
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool any = false;
    for (const auto &slot_link : part->body_links) {
        if (slot_link.second.body != slot_link.first)
            continue;  // a face or an edge
        const Object *o = object_at(part, slot_link.first);
        double box[6];
        if (o == nullptr || !o->alive || o->type != UF_solid_type || entity_class(slot_link.second.ps) == 0 ||
            PK_TOPOL_find_box(slot_link.second.ps, box) != 0)
            continue;
        for (int i = 0; i < 3; i++) {
            lo[i] = std::fmin(lo[i], box[i]);
            hi[i] = std::fmax(hi[i], box[i + 3]);
        }
        any = true;
    }
    if (!any)
        return 0;
    double extent = 0;  // kernel metres
    for (int i = 0; i < 3; i++)
        extent = std::fmax(extent, hi[i] - lo[i]);
    return extent / kernel_per_unit(part);
}

}  // namespace

void automatic_datum_border(const Part *part, const double plane[6], double corners[12])
{
    double side = body_extent(part);
    if (!(side > 0) || !std::isfinite(side))
        side = 0.1 / kernel_per_unit(part);  // 100 mm
    const double *o = plane, *n = plane + 3;
    int axis = 0;
    for (int i = 1; i < 3; i++)
        if (std::fabs(n[i]) < std::fabs(n[axis]))
            axis = i;
    double u[3] = {-n[axis] * n[0], -n[axis] * n[1], -n[axis] * n[2]};
    u[axis] += 1;
    const double len = std::sqrt(dot3(u, u));
    for (double &x : u)
        x /= len;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double h = side / 2, su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            corners[3 * k + i] = o[i] + h * (su[k] * u[i] + sv[k] * v[i]);
}

int check_datum_border(const double d[DATUM_PLANE_BORDERED])
{
    Shape plane;
    plane.type = UF_datum_plane_type;
    set_values(plane, d, 6);
    if (check_plane(&plane) != 0)
        return NX_ERR_BAD_GEOMETRY;
    const double *c = d + 6;
    // The border's size: its longest distance from the first corner.
    double size = 0;
    for (int k = 1; k < 4; k++) {
        double e[3] = {c[3 * k] - c[0], c[3 * k + 1] - c[1], c[3 * k + 2] - c[2]};
        size = std::fmax(size, std::sqrt(dot3(e, e)));
    }
    if (!(size > 0))
        return NX_ERR_BAD_GEOMETRY;
    for (int k = 0; k < 4; k++) {
        double off[3] = {c[3 * k] - d[0], c[3 * k + 1] - d[1], c[3 * k + 2] - d[2]};
        if (!(std::fabs(dot3(off, d + 3)) <= 1e-9 * size))
            return NX_ERR_BAD_GEOMETRY;
    }
    // Twice the area of the quadrilateral, along the normal.
    double a[3] = {c[6] - c[0], c[7] - c[1], c[8] - c[2]}, b[3] = {c[9] - c[3], c[10] - c[4], c[11] - c[5]};
    double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::fabs(dot3(cross, d + 3)) > 1e-12 * size * size ? 0 : NX_ERR_BAD_GEOMETRY;
}

}  // namespace nx

namespace nx_open {

void datum_plane_origin(tag_t tag, double origin[3])
{
    std::memcpy(origin, datum_plane_of(tag)->d, 3 * sizeof(double));
}

void datum_plane_normal(tag_t tag, double normal[3])
{
    std::memcpy(normal, datum_plane_of(tag)->d + 3, 3 * sizeof(double));
}

void datum_plane_get_corner_points(tag_t tag, double corner1[3], double corner2[3], double corner3[3],
                                   double corner4[3])
{
    nx::Object *o = datum_plane_of(tag);
    // A plane of an older part file, saved without its border, is shown
    // with the automatic one the part's bodies size now.
    double automatic[12];
    const double *c = o->d + 6;
    if (o->nd != nx::DATUM_PLANE_BORDERED) {
        nx::automatic_datum_border(o->part, o->d, automatic);
        c = automatic;
    }
    double *out[4] = {corner1, corner2, corner3, corner4};
    for (int k = 0; k < 4; k++)
        std::memcpy(out[k], c + 3 * k, 3 * sizeof(double));
}

void datum_plane_set_corner_points(tag_t tag, const double corner1[3], const double corner2[3], const double corner3[3],
                                   const double corner4[3])
{
    nx::Object *o = datum_plane_of(tag);
    const double *in[4] = {corner1, corner2, corner3, corner4};
    double d[nx::DATUM_PLANE_BORDERED];
    std::memcpy(d, o->d, 6 * sizeof(double));
    for (int k = 0; k < 4; k++) {
        if (in[k] == nullptr || !nx::finite_values(in[k], 3))
            fail("A corner is missing or not finite", NX_ERR_BAD_ARGUMENT);
        std::memcpy(d + 6 + 3 * k, in[k], 3 * sizeof(double));
    }
    if (nx::check_datum_border(d) != 0)
        fail("The corners do not span a border in the datum plane", NX_ERR_BAD_GEOMETRY);
    if (o->nd != nx::DATUM_PLANE_BORDERED) {
        void *room = nx::arena_alloc(o->part->arena, sizeof d);
        if (room == nullptr)
            fail("Out of memory", NX_ERR_NO_MEMORY);
        o->d = static_cast<double *>(room);
        o->nd = (uint8_t)nx::DATUM_PLANE_BORDERED;
    }
    std::memcpy(o->d, d, sizeof d);
    part_changed(o->part);
}

}  // namespace nx_open
