// Datum targets of datum identifiers, display instances of GD&T objects in
// a view, and the smart scalars and points targets are placed by.
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_so.h"

#include <cmath>

using namespace nx;

namespace {

// A live datum feature: a tolerance feature holding a datum identifier.
int datum_feature(tag_t tag, Object **o)
{
    // Callers use *o after a zero status only, because a failed tag lookup may leave it unset.
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    // The tests run left to right: the part's GD&T data is known to exist before the feature table
    // is read. The subtype alone is not enough, since a tolerance feature without a datum
    // identifier shares it, so the record's datum member decides.
    if ((*o)->type != UF_gdt_type || (*o)->subtype != UF_gdt_tolerance_feature_subtype || (*o)->part->gdt == nullptr ||
        !(*o)->part->gdt->features[(*o)->index].datum)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// Turns a point tag into the slot that target records store, which is the object's index within
// its part.
int point_of(tag_t tag, Part *part, uint32_t *slot)
{
    Object *o;
    int status = typed_object(tag, UF_point_type, &o);
    if (status != 0)
        return status;
    // A slot has meaning only inside one part. An index taken from another part would later be
    // looked up in the datum's part and name some unrelated object there.
    if (o->part != part)
        return NX_ERR_BAD_ARGUMENT;
    *slot = o->index;
    return 0;
}

// Makes the target object of a filled-in record on its datum feature.
int add_target(Object *datum, GdtTarget &&t, tag_t *target_tag)
{
    // The callers have finished their checks by now, so a refused target leaves no half-made
    // object in the part.
    Object *o = new_gdt_object(datum->part, UF_gdt_type, UF_gdt_datum_target_subtype);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    // The datum link has to be written before the record is moved into the table on its way to
    // g.targets.
    t.datum = datum->index;
    GdtPart &g = gdt_of(datum->part);
    g.targets[o->index] = std::move(t);
    // This is the other half of a two-way link: the target record holds the slot of its datum, and
    // the datum feature lists the slots of its targets in the order they were made.
    g.features[datum->index].targets.push_back(o->index);
    *target_tag = o->tag;
    return 0;
}

// The checks every target shares: its datum feature and number.
int start_target(tag_t datum, long long number, tag_t *target_tag, Object **o)
{
    // The result pointer is tested first and then cleared, so any later failure leaves NULL_TAG in
    // the caller's variable instead of an old tag.
    if (target_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *target_tag = NULL_TAG;
    int status = datum_feature(datum, o);
    if (status != 0)
        return status;
    // Zero is an accepted number; only negative ones are refused. A bad datum is reported ahead of
    // a bad number, because its status returns first.
    return number < 0 ? NX_ERR_BAD_ARGUMENT : 0;
}

// Accepts a size of zero, and refuses negative values, infinities and NaN.
bool finite_size(double v)
{
    return std::isfinite(v) && v >= 0;
}

// Accepts either the tag of a part or the tag of an object in one, trying the part lookup first.
// When neither matches, *part stays null and the status of the object lookup is returned.
int part_of(tag_t object_in_part, Part **part)
{
    *part = find_part(object_in_part);
    if (*part != nullptr)
        return 0;
    Object *o;
    int status = live_object(object_in_part, &o);
    if (status == 0)
        *part = o->part;
    return status;
}

}  // namespace

extern "C" int UF_GDT_create_target_point(const UF_GDT_target_point_t *target, tag_t *target_tag)
{
    NX_ENTER_INIT("UF_GDT_create_target_point");
    if (target == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Set by start_target, and read only while status is 0.
    Object *datum;
    int status = start_target(target->datum, target->number, target_tag, &datum);
    GdtTarget t;
    // point_of writes straight into the element, so the vector needs its size before the call.
    t.points.resize(1);
    if (status == 0)
        status = point_of(target->point, datum->part, &t.points[0]);
    if (status != 0)
        return status;
    // A location may be negative, unlike the sizes of area targets, so its coordinates need only
    // be finite.
    if (!finite_values(target->location, 3))
        return NX_ERR_BAD_ARGUMENT;
    t.code = UF_GDT_POINT_TARGET_RECORD;
    t.number = target->number;
    for (int i = 0; i < 3; i++)
        t.location[i] = target->location[i];
    return add_target(datum, std::move(t), target_tag);
}

extern "C" int UF_GDT_create_target_line(const UF_GDT_target_line_t *target, tag_t *target_tag)
{
    NX_ENTER_INIT("UF_GDT_create_target_line");
    if (target == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *datum;
    int status = start_target(target->datum, target->number, target_tag, &datum);
    GdtTarget t;
    t.points.resize(2);
    // The loop condition carries the status of start_target as well: a bad datum skips both
    // points, and a bad first point skips the second.
    for (int i = 0; i < 2 && status == 0; i++)
        status = point_of(target->points[i], datum->part, &t.points[i]);
    if (status != 0)
        return status;
    // Compares slots and not coordinates, so it catches the same point object passed twice. Two
    // separate point objects at one position have different slots and pass.
    if (t.points[0] == t.points[1])
        return NX_ERR_BAD_GEOMETRY;
    t.code = UF_GDT_LINE_TARGET_RECORD;
    t.number = target->number;
    return add_target(datum, std::move(t), target_tag);
}

namespace {

// An area target: its centre point, two values with their formats, and
// two flags, in the order the record of its kind gives them.
struct Area {
    // The record code of the area kind. It is stored with the target and later selects the record
    // layout in gdt_ask_target.
    int code;
    tag_t datum, point;
    long long number;
    // What the pair means depends on the code: diameter and depth, length and width, or diameter
    // and length. The same order is used to fill the record when the target is read back.
    double values[2];
    // These are stored as given, without a range check, and come back unchanged when the target is
    // asked for.
    int formats[2], shown, flag;
};

// Shared by the three area kinds. Only the code and the meaning of the two values differ between
// them, so the checks and the storing are done once here.
int area_target(const Area &a, tag_t *target_tag)
{
    Object *datum;
    int status = start_target(a.datum, a.number, target_tag, &datum);
    GdtTarget t;
    t.points.resize(1);
    if (status == 0)
        status = point_of(a.point, datum->part, &t.points[0]);
    if (status != 0)
        return status;
    // Both sizes must pass: values of 20 and 0 are accepted, while 20 and -1 are refused before
    // any object is made.
    if (!finite_size(a.values[0]) || !finite_size(a.values[1]))
        return NX_ERR_BAD_ARGUMENT;
    t.code = a.code;
    t.number = a.number;
    for (int i = 0; i < 2; i++) {
        t.values[i] = a.values[i];
        t.formats[i] = a.formats[i];
    }
    t.shown = a.shown;
    t.flag = a.flag;
    return add_target(datum, std::move(t), target_tag);
}

}  // namespace

extern "C" int UF_GDT_create_target_dia_area(const UF_GDT_target_dia_area_t *target, tag_t *target_tag)
{
    NX_ENTER_INIT("UF_GDT_create_target_dia_area");
    if (target == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const UF_GDT_target_dia_area_t &r = *target;
    // Area is filled by position, so this list must keep the order of its members. A diameter of
    // 12 with a depth of 3 becomes values {12, 3}, each format sitting at the same index as its
    // value.
    return area_target({UF_GDT_DIA_TARGET_RECORD,
                        r.datum,
                        r.point,
                        r.number,
                        {r.diameter, r.depth},
                        {r.diameter_format, r.depth_format},
                        r.shown,
                        r.flag},
                       target_tag);
}

extern "C" int UF_GDT_create_target_rect_area(const UF_GDT_target_rect_area_t *target, tag_t *target_tag)
{
    NX_ENTER_INIT("UF_GDT_create_target_rect_area");
    if (target == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const UF_GDT_target_rect_area_t &r = *target;
    // Here values[0] is the length and values[1] the width; gdt_ask_target relies on that order.
    return area_target({UF_GDT_RECT_TARGET_RECORD,
                        r.datum,
                        r.point,
                        r.number,
                        {r.length, r.width},
                        {r.length_format, r.width_format},
                        r.shown,
                        r.flag},
                       target_tag);
}

extern "C" int UF_GDT_create_target_cyl_area(const UF_GDT_target_cyl_area_t *target, tag_t *target_tag)
{
    NX_ENTER_INIT("UF_GDT_create_target_cyl_area");
    if (target == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const UF_GDT_target_cyl_area_t &r = *target;
    // Here values[0] is the diameter and values[1] the length, so the second value is not a depth
    // as it is for the diameter area.
    return area_target({UF_GDT_CYL_TARGET_RECORD,
                        r.datum,
                        r.point,
                        r.number,
                        {r.diameter, r.length},
                        {r.diameter_format, r.length_format},
                        r.shown,
                        r.flag},
                       target_tag);
}

// Tells a caller which record type to pass to UF_GDT_ask_target, which can't find out the size of
// the buffer it is given.
extern "C" int UF_GDT_ask_target_kind(tag_t target, int *code)
{
    NX_ENTER_INIT("UF_GDT_ask_target_kind");
    if (code == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(target, &o);
    if (status != 0)
        return status;
    if (o->type != UF_gdt_type || o->subtype != UF_gdt_datum_target_subtype || o->part->gdt == nullptr)
        return NX_ERR_WRONG_TYPE;
    *code = o->part->gdt->targets[o->index].code;
    return 0;
}

extern "C" int UF_GDT_ask_target(tag_t target, void *record)
{
    NX_ENTER_INIT("UF_GDT_ask_target");
    return gdt_ask_target(target, record);
}

// The stored code alone decides which structure is written through the untyped pointer. The caller
// must therefore pass the record type that belongs to the target's kind, or memory is written with
// the wrong layout.
int nx::gdt_ask_target(tag_t target, void *record)
{
    if (record == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(target, &o);
    if (status != 0)
        return status;
    if (o->type != UF_gdt_type || o->subtype != UF_gdt_datum_target_subtype || o->part->gdt == nullptr)
        return NX_ERR_WRONG_TYPE;
    const GdtTarget &t = o->part->gdt->targets[o->index];
    Part *p = o->part;
    // Turns a stored slot back into a tag. A datum or point that has been deleted since comes back
    // as NULL_TAG, and the call as a whole still returns 0.
    auto point = [p](uint32_t slot) { return object_at(p, slot)->alive ? object_at(p, slot)->tag : NULL_TAG; };
    tag_t datum = point(t.datum);
    switch (t.code) {
    case UF_GDT_POINT_TARGET_RECORD: {
        // Points and lines fill their records by member name, while the area kinds below assign a
        // whole record by position and so depend on the member order of those structures.
        auto *r = static_cast<UF_GDT_target_point_t *>(record);
        r->point = point(t.points[0]);
        for (int i = 0; i < 3; i++)
            r->location[i] = t.location[i];
        r->datum = datum;
        r->number = t.number;
        return 0;
    }
    case UF_GDT_LINE_TARGET_RECORD: {
        auto *r = static_cast<UF_GDT_target_line_t *>(record);
        r->points[0] = point(t.points[0]);
        r->points[1] = point(t.points[1]);
        r->datum = datum;
        r->number = t.number;
        return 0;
    }
    case UF_GDT_DIA_TARGET_RECORD: {
        auto *r = static_cast<UF_GDT_target_dia_area_t *>(record);
        *r = {datum,   t.number, point(t.points[0]), t.values[0], t.formats[0], t.values[1], t.formats[1],
              t.shown, t.flag};
        return 0;
    }
    case UF_GDT_CYL_TARGET_RECORD: {
        auto *r = static_cast<UF_GDT_target_cyl_area_t *>(record);
        *r = {datum,   t.number, point(t.points[0]), t.values[0], t.formats[0], t.values[1], t.formats[1],
              t.shown, t.flag};
        return 0;
    }
    // Rectangular areas are read here, as the other four kinds created above have their own cases.
    // Their record takes the two flags ahead of the sizes, where the diameter and cylinder records
    // take them last.
    default: {
        auto *r = static_cast<UF_GDT_target_rect_area_t *>(record);
        *r = {datum,       t.number,     point(t.points[0]), t.shown,     t.flag,
              t.values[0], t.formats[0], t.values[1],        t.formats[1]};
        return 0;
    }
    }
}

// A part without GD&T data answers 0, and asking does not create that data.
extern "C" int UF_GDT_ask_instance_display_information(int *information)
{
    NX_ENTER_PART("UF_GDT_ask_instance_display_information", p);
    if (information == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *information = p->gdt ? p->gdt->instance_display : 0;
    return 0;
}

extern "C" int UF_GDT_set_instance_display_information(int information)
{
    NX_ENTER_PART("UF_GDT_set_instance_display_information", p);
    // Only 0 and 1 are accepted, and a refused value leaves both the setting and the part
    // untouched.
    if (information != 0 && information != 1)
        return NX_ERR_BAD_ARGUMENT;
    gdt_of(p).instance_display = information;
    part_changed(p);
    return 0;
}

extern "C" int UF_GDT_ask_instance(tag_t instance, UF_GDT_instance_t *data)
{
    NX_ENTER_INIT("UF_GDT_ask_instance");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(instance, UF_tol_feature_instance_type, &o);
    if (status != 0)
        return status;
    const GdtInstance &i = o->part->gdt->instances[o->index];
    // Gives NULL_TAG for an object, view or attachment that is no longer alive, so the rest of the
    // instance can still be read.
    auto tag = [o](uint32_t slot) {
        return object_at(o->part, slot)->alive ? object_at(o->part, slot)->tag : NULL_TAG;
    };
    data->instance_type = i.type;
    data->object = tag(i.object);
    data->view = tag(i.view);
    data->attach = tag(i.attach);
    for (int k = 0; k < 3; k++) {
        data->origin[k] = i.origin[k];
        data->attach_point[k] = i.attach_point[k];
    }
    return 0;
}

// Derives the subtype of a display instance from what it shows. Targets are looked up first and
// get a number by their kind, whatever the instance type is; datum features come next, and
// anything else gives 0. The part must already have GD&T data, since it is dereferenced without a
// test.
int nx::gdt_instance_subtype(const Part *part, uint32_t object, int instance_type)
{
    const GdtPart &g = *part->gdt;
    auto t = g.targets.find(object);
    if (t != g.targets.end())
        switch (t->second.code) {
        case UF_GDT_POINT_TARGET_RECORD:
            return 2;
        case UF_GDT_LINE_TARGET_RECORD:
            return 3;
        case UF_GDT_RECT_TARGET_RECORD:
            return 5;
        case UF_GDT_DIA_TARGET_RECORD:
            return 6;
        // Cylindrical areas end up here, being the one kind created above without a case of its
        // own.
        default:
            return 7;
        }
    auto f = g.features.find(object);
    // A datum feature gives 1 only for instance type 3. The same feature shown with instance type
    // 2 gives 0, as does a feature without a datum identifier. Using find keeps the lookup from
    // adding entries.
    return f != g.features.end() && f->second.datum && instance_type == 3 ? 1 : 0;
}

extern "C" int UF_SO_create_scalar_double(tag_t object_in_part, int update_option, double value, tag_t *scalar)
{
    NX_ENTER_INIT("UF_SO_create_scalar_double");
    if (scalar == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *scalar = NULL_TAG;
    Part *p;
    int status = part_of(object_in_part, &p);
    if (status != 0)
        return status;
    // The option must lie in 0 to 4 and the value must be finite. Both are tested before the
    // object is made, so a refused call adds nothing to the part.
    if (update_option < 0 || update_option > 4 || !std::isfinite(value))
        return NX_ERR_BAD_ARGUMENT;
    Object *o = new_gdt_object(p, SCALAR_TYPE, 0);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    // The value lives in the part's scalar table under the object's index, where
    // UF_SO_ask_double_of_scalar and UF_SO_create_point_3_scalars read it.
    gdt_of(p).scalars[o->index] = {value, update_option};
    *scalar = o->tag;
    return 0;
}

extern "C" int UF_SO_ask_double_of_scalar(tag_t scalar, double *value)
{
    NX_ENTER_INIT("UF_SO_ask_double_of_scalar");
    if (value == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(scalar, SCALAR_TYPE, &o);
    if (status != 0)
        return status;
    *value = o->part->gdt->scalars[o->index].value;
    return 0;
}

// Makes a point whose coordinates come from three scalars and remembers which scalars they were.
// The point's shape takes their values as they are now: scalars of 1.5, 2 and 0 give a point at
// (1.5, 2, 0).
extern "C" int UF_SO_create_point_3_scalars(tag_t object_in_part, int update_option, const tag_t scalars[3],
                                            tag_t *point)
{
    NX_ENTER_INIT("UF_SO_create_point_3_scalars");
    if (point == nullptr || scalars == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *point = NULL_TAG;
    Part *p;
    int status = part_of(object_in_part, &p);
    if (status != 0)
        return status;
    if (update_option < 0 || update_option > 4)
        return NX_ERR_BAD_ARGUMENT;
    GdtSmartPoint sp;
    sp.update = update_option;
    Shape shape;
    shape.type = UF_point_type;
    for (int i = 0; i < 3; i++) {
        Object *s;
        if ((status = typed_object(scalars[i], SCALAR_TYPE, &s)) != 0)
            return status;
        // This must come before the value is read, because the index is looked up in the scalar
        // table of p. One scalar may serve several coordinates, as duplicates are not refused.
        if (s->part != p)
            return NX_ERR_BAD_ARGUMENT;
        sp.scalars[i] = s->index;
        shape.d[i] = p->gdt->scalars[s->index].value;
    }
    shape.nd = 3;
    // The point is created after all three scalars have passed, so a bad third scalar leaves no
    // point behind.
    if ((status = create_checked(p, shape, point)) != 0)
        return status;
    Object *o = find_object(*point);
    // This entry is what sets a point placed by scalars apart from a plain one, and
    // UF_SO_ask_point_scalars depends on it.
    gdt_of(p).points[o->index] = sp;
    return 0;
}

extern "C" int UF_SO_ask_point_scalars(tag_t point, tag_t scalars[3])
{
    NX_ENTER_INIT("UF_SO_ask_point_scalars");
    if (scalars == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(point, UF_point_type, &o);
    if (status != 0)
        return status;
    // The count test has to precede the lookup by index below, which would otherwise add an empty
    // entry for a plain point and make it look placed by scalars.
    if (o->part->gdt == nullptr || o->part->gdt->points.count(o->index) == 0)
        return NX_ERR_WRONG_TYPE;  // a point that no scalars place
    const GdtSmartPoint &sp = o->part->gdt->points[o->index];
    for (int i = 0; i < 3; i++) {
        Object *s = object_at(o->part, sp.scalars[i]);
        // A deleted scalar gives NULL_TAG in its own position, so the other tags still match their
        // coordinates.
        scalars[i] = s->alive ? s->tag : NULL_TAG;
    }
    return 0;
}
