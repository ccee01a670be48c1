// Datum planes of the stand-in's object interface (nx_open_datums.h).
#include "platform/nx_geometry/nx_open_datums.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *message, int code)
{
    throw nx_open::exception{message, code};
}

// The live object of a tag when it is of `type` (a datum plane with its
// point and normal); throws otherwise.
nx::Object *typed_object(tag_t tag, int type, const char *what)
{
    nx::Object *o = nx::session().initialized ? nx::find_object(tag) : nullptr;
    if (o == nullptr)
        fail("No object has this tag", NX_ERR_BAD_TAG);
    if (o->type != type || (type == UF_datum_plane_type && o->nd < 6))
        fail(what, NX_ERR_WRONG_TYPE);
    return o;
}

nx::Object *datum_plane_object(tag_t tag)
{
    return typed_object(tag, UF_datum_plane_type, "The object is not a datum plane");
}

nx::Object *traceline_object(tag_t tag)
{
    return typed_object(tag, nx_open::TRACELINE_TYPE, "The object is not a traceline");
}

}  // namespace

namespace nx_open {

datum_plane get_datum_plane(tag_t tag)
{
    nx::Object *o = datum_plane_object(tag);
    datum_plane d;
    d.tag = tag;
    d.color = o->color;
    d.layer = o->layer;
    d.blanked = o->blank != 0;
    std::memcpy(d.origin, o->d, sizeof d.origin);
    std::memcpy(d.normal, o->d + 3, sizeof d.normal);
    return d;
}

}  // namespace nx_open

namespace nx_open {

tag_t create_automatic_traceline(tag_t shape_curve)
{
    nx::Part *p = nx::session().initialized ? nx::work_part() : nullptr;
    if (p == nullptr)
        fail("There is no work part", NX_ERR_NO_PART);
    nx::Object *c = nx::find_object(shape_curve);
    if (c == nullptr || c->part != p ||
        (c->type != UF_line_type && c->type != UF_circle_type && c->type != UF_conic_type && c->type != UF_spline_type))
        fail("The shape is no curve of the work part", NX_ERR_WRONG_TYPE);
    // The shape is kept by its persistent id, so that it survives the file.
    nx::Shape shape;
    shape.type = TRACELINE_TYPE;
    shape.nd = 1;
    shape.d[0] = (double)c->pid;
    nx::Object *o = nx::create_object(p, shape);
    if (o == nullptr)
        fail("No tags left", NX_ERR_NO_MEMORY);
    return o->tag;
}

traceline get_traceline(tag_t tag)
{
    nx::Object *o = traceline_object(tag);
    traceline t;
    t.tag = tag;
    t.color = o->color;
    t.layer = o->layer;
    t.blanked = o->blank != 0;
    return t;
}

tag_t ask_shape(tag_t tag)
{
    nx::Object *t = traceline_object(tag);
    // The shape's pid, kept as a real: one that is no whole number an int64
    // holds names no object (a cast of 1e300 has no defined value).
    const double held = t->nd == 1 ? t->d[0] : 0;
    const long long pid = held >= 1 && held < 9.2e18 && held == std::floor(held) ? (long long)held : 0;
    for (nx::Object *o = nx::next_object(t->part, nullptr); o != nullptr && pid != 0; o = nx::next_object(t->part, o))
        if (o->pid == pid)
            return o->tag;
    fail("The traceline has no shape", NX_ERR_NOT_FOUND);
}

}  // namespace nx_open
