// Sketches: a plane, the geometry taken into it, recorded constraints and
// the dimensions measured from their objects; and the drafting
// preferences of the part.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Keeps a sketch as a plane with a member list, and constraints as separate objects listing the
// geometry they bind. UF_SKET_initialize_sketch opens a name in the session and looks for its
// sketch; only when none is found can UF_SKET_create_sketch make one. Geometry joins only the
// session's active sketch, until UF_SKET_terminate_sketch closes it. A dimension is measured once,
// when it is made, and its value stored as an expression; nothing here solves or moves geometry.
// Sketch and drafting preferences are copied to and from the part.
const double PLANE_TOLERANCE = 1e-6;

// Scales v to unit length in place. A length of 1e-12 or less, or NaN, gives false and leaves v as
// it was, so callers must test the result before using v as a direction.
bool normalise(double *v)
{
    double n = std::sqrt(dot(v, v));
    if (!(n > 1e-12))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= n;
    return true;
}

// A sketch's frame unpacked for measuring: x and y are unit vectors square to each other, and
// normal is their cross product.
struct plane {
    double x[3], y[3], origin[3], normal[3];
};

plane plane_of(const Object *sketch)
{
    // The nine stored values are those UF_SKET_create_sketch wrote: x at 0, y at 3, origin at 6.
    // The normal is not stored but rebuilt on each call.
    plane p;
    std::memcpy(p.x, sketch->d, sizeof p.x);
    std::memcpy(p.y, sketch->d + 3, sizeof p.y);
    std::memcpy(p.origin, sketch->d + 6, sizeof p.origin);
    cross(p.x, p.y, p.normal);
    return p;
}

bool on_plane(const plane &p, const double *point)
{
    double w[3] = {point[0] - p.origin[0], point[1] - p.origin[1], point[2] - p.origin[2]};
    // The allowance grows with the distance from the origin, as rounding does: a point 999 away
    // may lie 0.001 off the plane, one at the origin only 1e-6.
    return std::fabs(dot(w, p.normal)) <= PLANE_TOLERANCE * (1 + std::sqrt(dot(w, w)));
}

// A point of a curve at an angle of its frame (arcs).
void arc_point(const Object *arc, double angle, double *out)
{
    // An arc keeps its start and end angles in d[0] and d[1], in radians, its centre from d[2] and
    // its radius in d[5]. The first two matrix rows are its own axes, so angle 0 lies at the
    // centre plus r times the first row.
    const double *m = arc->matrix->d, *c = arc->d + 2;
    double r = arc->d[5];
    for (int i = 0; i < 3; i++)
        out[i] = c[i] + r * std::cos(angle) * m[i] + r * std::sin(angle) * m[3 + i];
}

// The start (end 0) or end (1) point of a curve, or a point's position.
bool end_point(const Object *o, int end, double *out)
{
    switch (o->type) {
    case UF_point_type:
        std::memcpy(out, o->d, 3 * sizeof(double));
        return true;
    case UF_line_type:
        // A line stores its start in d[0..2] and its end in d[3..5], so end must be 0 or 1 for
        // this offset to stay inside them.
        std::memcpy(out, o->d + 3 * end, 3 * sizeof(double));
        return true;
    case UF_circle_type:
        arc_point(o, o->d[end], out);
        return true;
    case UF_spline_type: {
        const double *k = knots_of(o);
        // A spline runs from knot order - 1 to knot npoles, not over the whole knot vector: with
        // order 4 and 6 poles, from k[3] to k[6].
        eval_spline(o, end ? k[o->npoles] : k[o->order - 1], out);
        return true;
    }
    default:
        return false;
    }
}

bool centre(const Object *o, double *out)
{
    if (o->type != UF_circle_type && o->type != UF_conic_type)
        return false;
    // The centre starts at d[2] in a circle but at d[3] in a conic.
    std::memcpy(out, o->type == UF_circle_type ? o->d + 2 : o->d + 3, 3 * sizeof(double));
    return true;
}

bool in_sketch_plane(const plane &p, const Object *o)
{
    double a[3], b[3];
    switch (o->type) {
    case UF_point_type:
        return on_plane(p, o->d);
    case UF_line_type:
        return on_plane(p, o->d) && on_plane(p, o->d + 3);
    case UF_circle_type:
    case UF_conic_type:
        // A centre on the plane is not enough, since the curve could be tilted through it. The
        // third matrix row, the curve's normal, must also be parallel to the plane's; the inner
        // fabs accepts either direction.
        return centre(o, a) && on_plane(p, a) && std::fabs(std::fabs(dot(o->matrix->d + 6, p.normal)) - 1) < 1e-9;
    case UF_spline_type:
        // Poles are stored as four values with the weight last, so they are divided by it before
        // the test. Testing the poles is enough, because each point of the curve is a weighted
        // mean of them.
        for (uint32_t i = 0; i < o->npoles; i++) {
            const double *q = poles_of(o) + 4 * i;
            for (int k = 0; k < 3; k++)
                b[k] = q[k] / q[3];
            if (!on_plane(p, b))
                return false;
        }
        return true;
    default:
        return false;
    }
}

// The point of a dimension object: a centre, or an end point.
bool object_point(const Object *o, int assoc, int modifier, double *out)
{
    // Association type 2 asks for the centre and fails on objects without one. Any other type
    // takes an end point: modifier 0 the start, any other value the end. A point object ignores
    // the modifier.
    if (assoc == 2)
        return centre(o, out);
    return end_point(o, o->type == UF_point_type ? 0 : (modifier == 0 ? 0 : 1), out);
}

// The value of a dimension from its objects; false when the stand-in
// cannot measure it.
bool measure(const plane &p, int code, const std::vector<Object *> &objs, const UF_SKET_dim_object_t *d, double *value)
{
    double a[3], b[3];
    size_t n = objs.size();
    switch (code) {
    case 17:
    // Code 17 gives the radius and 18 the diameter, so an arc of radius 4 measures 4 or 8.
    case 18:
        if (n != 1 || objs[0]->type != UF_circle_type)
            return false;
        *value = objs[0]->d[5] * (code == 18 ? 2 : 1);
        return true;
    // Two objects are measured between their chosen points: 19 along the sketch's x axis, 20 along
    // its y axis, 21 straight. Points 3 apart in x and 4 apart in y give 3, 4 and 5. The first two
    // drop the sign.
    case 19:
    case 20:
    case 21:
        // A single line is accepted for code 21 only and measured from end to end.
        if (n == 1 && code == 21 && objs[0]->type == UF_line_type) {
            *value = dist(objs[0]->d, objs[0]->d + 3);
            return true;
        }
        if (n != 2 || !object_point(objs[0], d[0].object_assoc_type, d[0].object_assoc_modifier, a) ||
            !object_point(objs[1], d[1].object_assoc_type, d[1].object_assoc_modifier, b))
            return false;
        if (code == 21) {
            *value = dist(a, b);
        } else {
            double w[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            *value = std::fabs(dot(w, code == 19 ? p.x : p.y));
        }
        return true;
    // The distance of a point from the unbounded line through the first object. With a unit
    // direction, the cross product is as long as the perpendicular part of the offset: for a line
    // from the origin along x and the point (7, 3, 0) it is (0, 0, 3), so the value is 3.
    case 22: {
        if (n != 2 || objs[0]->type != UF_line_type ||
            !object_point(objs[1], d[1].object_assoc_type, d[1].object_assoc_modifier, b))
            return false;
        double u[3] = {objs[0]->d[3] - objs[0]->d[0], objs[0]->d[4] - objs[0]->d[1], objs[0]->d[5] - objs[0]->d[2]};
        double w[3] = {b[0] - objs[0]->d[0], b[1] - objs[0]->d[1], b[2] - objs[0]->d[2]}, c[3];
        if (!normalise(u))
            return false;
        cross(u, w, c);
        *value = std::sqrt(dot(c, c));
        return true;
    }
    // The angle between the two start-to-end directions, from 0 to 180 degrees. Line direction
    // matters: reversing one of them turns 30 into 150.
    case 23: {
        if (n != 2 || objs[0]->type != UF_line_type || objs[1]->type != UF_line_type)
            return false;
        double u[3], v[3];
        for (int i = 0; i < 3; i++) {
            u[i] = objs[0]->d[3 + i] - objs[0]->d[i];
            v[i] = objs[1]->d[3 + i] - objs[1]->d[i];
        }
        if (!normalise(u) || !normalise(v))
            return false;
        // Rounding can carry the dot product of two unit vectors slightly past 1 or -1, where acos
        // would give NaN.
        double c = std::fmax(-1.0, std::fmin(1.0, dot(u, v)));
        *value = std::acos(c) * 180.0 / QX_PI;
        return true;
    }
    // The arc's length, radius times swept angle: radius 2 from angle 0 to 1.5 gives 3.
    case 36:
        if (n != 1 || objs[0]->type != UF_circle_type)
            return false;
        *value = objs[0]->d[5] * (objs[0]->d[1] - objs[0]->d[0]);
        return true;
    default:
        return false;
    }
}

int sketch_of(tag_t tag, Object **sketch)
{
    return typed_object(tag, UF_sketch_type, sketch);
}

// Appends the objects in tag order, repeats included, and stops at the first tag that is dead or
// belongs to another part. The list may then be partly filled, so callers return the status
// without using it. A count of 0 succeeds with nothing added.
int live_list(Part *p, int count, const tag_t *tags, std::vector<Object *> *out)
{
    for (int i = 0; i < count; i++) {
        Object *o;
        int status = live_object(tags[i], &o);
        if (status != 0)
            return status;
        if (o->part != p)
            return NX_ERR_BAD_ARGUMENT;
        out->push_back(o);
    }
    return 0;
}

// Counts freedoms within the sketch plane: two coordinates for each point, line end or spline
// pole, and five for an arc (centre, radius and two end angles). A conic is counted like an arc.
// Other types add nothing.
int dof_of(const Object *o)
{
    switch (o->type) {
    case UF_point_type:
        return 2;
    case UF_line_type:
        return 4;
    case UF_circle_type:
    case UF_conic_type:
        return 5;
    case UF_spline_type:
        return 2 * (int)o->npoles;
    default:
        return 0;
    }
}

}  // namespace

// An unknown name is no error: the call succeeds with a null tag, and the session then waits for
// UF_SKET_create_sketch.
extern "C" int UF_SKET_initialize_sketch(char name[UF_OBJ_NAME_BUFSIZE], tag_t *sketch)
{
    NX_ENTER_PART("UF_SKET_initialize_sketch", p);
    if (name == nullptr || sketch == nullptr || name[0] == '\0')
        return NX_ERR_BAD_ARGUMENT;
    Session &s = session();
    // One sketch is open at a time; the earlier one has to be terminated before another name can
    // be opened.
    if (s.sketch_open)
        return NX_ERR_BAD_STATE;
    *sketch = NULL_TAG;
    // The last sketch of the name in model order, as a walk over the
    // sketches would find it.
    const std::string wanted = name;
    auto named = p->sketches_by_name.find(wanted);
    uint32_t last = NO_OBJECT;
    if (named != p->sketches_by_name.end())
        for (uint32_t slot : named->second) {
            Object *o = object_at(p, slot);
            // A slot listed under the name is not enough by itself: the object must still be
            // alive, be a sketch and bear the name now.
            if (o->alive && o->type == UF_sketch_type && has_name(o, wanted) && (last == NO_OBJECT || slot > last))
                last = slot;
        }
    if (last != NO_OBJECT)
        *sketch = object_at(p, last)->tag;
    s.sketch_open = true;
    s.sketch_name = name;
    // A null active sketch while sketch_open is true is the state in which a sketch may be
    // created.
    s.active_sketch = *sketch;
    return 0;
}

extern "C" int UF_SKET_create_sketch(const char *name, int option, const double matrix[9], const tag_t[2], const int[2],
                                     int, tag_t *sketch)
{
    NX_ENTER_PART("UF_SKET_create_sketch", p);
    Session &s = session();
    if (sketch == nullptr || matrix == nullptr || name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sketch = NULL_TAG;
    // The name must be the one just initialised, and no sketch may have been found for it. A
    // second create in the same session fails too, since the first sets active_sketch.
    if (!s.sketch_open || s.sketch_name != name || s.active_sketch != NULL_TAG)
        return NX_ERR_BAD_STATE;
    if (option != 2)
        return NX_ERR_NOT_SUPPORTED;
    if (!finite_values(matrix, 9))
        return NX_ERR_BAD_GEOMETRY;
    double x[3] = {matrix[0], matrix[1], matrix[2]}, y[3] = {matrix[3], matrix[4], matrix[5]};
    if (!normalise(x))
        return NX_ERR_BAD_GEOMETRY;
    // The y direction need only be roughly right, as its part along x is taken out. With x (1, 0,
    // 0), a y of (1, 2, 0) becomes (0, 2, 0) and then (0, 1, 0). A y parallel to x leaves nothing
    // and is refused below.
    double along = dot(x, y);
    for (int i = 0; i < 3; i++)
        y[i] -= along * x[i];
    if (!normalise(y))
        return NX_ERR_BAD_GEOMETRY;
    Shape shape;
    shape.type = UF_sketch_type;
    shape.subtype = 1;  // a sketch of NX V13 and later
    // plane_of reads the values back in this order, so the two must change together. The last
    // three entries of matrix are the origin, not a third axis.
    set_values(shape, x, 3);
    add_values(shape, y, 3);
    add_values(shape, matrix + 6, 3);
    int status = create_checked(p, shape, sketch);
    if (status != 0)
        return status;
    Object *o = find_object(*sketch);
    set_object_name(o, name);
    // The sketch is also made the member of a feature of its own, which gives it a place among the
    // part's features.
    Shape feature;
    feature.type = UF_feature_type;
    feature.subtype = 1;
    tag_t ftag = NULL_TAG;
    status = create_checked(p, feature, &ftag);
    if (status != 0)
        return status;
    Object *f = find_object(ftag);
    list_of(f)->members.push_back(o->index);
    add_list_member(p, f->index, *list_of(f), o->index);
    add_feature(p, f);
    // Set last, so geometry is accepted only once both the sketch and its feature exist.
    s.active_sketch = *sketch;
    return 0;
}

extern "C" int UF_SKET_ask_preferences(UF_SKET_preferences_t *preferences)
{
    NX_ENTER_PART("UF_SKET_ask_preferences", p);
    if (preferences == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(preferences->flags, p->sketch_flags, sizeof p->sketch_flags);
    preferences->char_size = p->sketch_char_size;
    return 0;
}

extern "C" int UF_SKET_set_preferences(const UF_SKET_preferences_t *preferences)
{
    NX_ENTER_PART("UF_SKET_set_preferences", p);
    // The negated comparison turns away a NaN size too. It comes before either field is written,
    // so a refusal leaves the preferences unchanged.
    if (preferences == nullptr || !(preferences->char_size > 0))
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(p->sketch_flags, preferences->flags, sizeof p->sketch_flags);
    p->sketch_char_size = preferences->char_size;
    return 0;
}

extern "C" int UF_SKET_add_objects(tag_t sketch, int count, const tag_t objects[])
{
    NX_ENTER_INIT("UF_SKET_add_objects");
    Object *k;
    int status = sketch_of(sketch, &k);
    if (status != 0)
        return status;
    // A live sketch is not enough; it must be the one the session has open.
    if (session().active_sketch != sketch)
        return NX_ERR_BAD_STATE;
    if (count < 0 || (count > 0 && objects == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Object *> objs;
    // One dead or foreign tag refuses the whole call before anything has been added.
    status = live_list(k->part, count, objects, &objs);
    if (status != 0)
        return status;
    plane p = plane_of(k);
    ObjectList *list = list_of(k);
    for (Object *o : objs) {
        // Objects off the plane, and those add_list_member returns false for, are passed over
        // without an error, so 0 does not mean that all were taken. The plane test has to come
        // first, because add_list_member records the membership.
        if (!in_sketch_plane(p, o) || !add_list_member(k->part, k->index, *list, o->index))
            continue;
        list->members.push_back(o->index);
        char name[UF_OBJ_NAME_BUFSIZE];
        // The number is the list's size after the push, so it starts at 1: the third member of a
        // sketch named S becomes S_3. A name the object had before is replaced, and a long one is
        // cut to the buffer.
        std::snprintf(name, sizeof name, "%s_%d", name_of(k).c_str(), (int)list->members.size());
        set_object_name(o, name);
    }
    part_changed(k->part);
    return 0;
}

extern "C" int UF_SKET_update_sketch(tag_t sketch)
{
    NX_ENTER_INIT("UF_SKET_update_sketch");
    Object *k;
    return sketch_of(sketch, &k);
}

extern "C" int UF_SKET_ask_sketch_status(tag_t sketch, int *status, int *dof_needed)
{
    NX_ENTER_INIT("UF_SKET_ask_sketch_status");
    if (status == nullptr || dof_needed == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *k;
    int s = sketch_of(sketch, &k);
    if (s != 0)
        return s;
    std::vector<Object *> geometry = live_members(k->part, list_of(k)->members);
    // The count may fall below zero, which is how an over-constrained sketch is told from a
    // well-constrained one; dof_needed is held at zero in both cases. Two lines give 8, and one
    // constraint on them leaves 7, under-constrained.
    int dof = 0;
    for (Object *o : geometry)
        dof += dof_of(o);
    // Each constraint on the sketch's geometry takes one degree away: the
    // part's constraints are walked, not every list of objects it keeps.
    const std::unordered_set<uint32_t> &in_sketch = list_of(k)->member_set;
    // A constraint does not store its sketch, so it is matched through the geometry it lists.
    for (Object *c = nullptr; (c = next_of_type(k->part, UF_sketch_constraint_type, c));) {
        auto l = k->part->object_lists.find(c->index);
        if (!c->alive || l == k->part->object_lists.end())
            continue;
        // One live member in this sketch is enough. The break keeps a constraint between two of
        // its lines from being counted twice.
        for (uint32_t m : l->second.members)
            if (m < k->part->count && in_sketch.count(m) && object_at(k->part, m)->alive) {
                dof--;
                break;
            }
    }
    *dof_needed = dof > 0 ? dof : 0;
    *status = geometry.empty() ? UF_SKET_not_evaluated
              : dof > 0        ? UF_SKET_under_constrained
              : dof == 0       ? UF_SKET_well_constrained
                               : UF_SKET_over_constrained;
    return 0;
}

extern "C" int UF_SKET_terminate_sketch(void)
{
    NX_ENTER_INIT("UF_SKET_terminate_sketch");
    Session &s = session();
    if (!s.sketch_open)
        return NX_ERR_BAD_STATE;
    // The three fields are reset together: the flag lets the next initialise through, and the null
    // tag stops UF_SKET_add_objects from taking more geometry.
    s.sketch_open = false;
    s.active_sketch = NULL_TAG;
    s.sketch_name.clear();
    return 0;
}

extern "C" int UF_SKET_create_dimensional_constraint(tag_t sketch, int dim_type, int num_objects,
                                                     const UF_SKET_dim_object_t objects[], const double origin[3],
                                                     tag_t *constraint)
{
    NX_ENTER_INIT("UF_SKET_create_dimensional_constraint");
    if (constraint == nullptr || origin == nullptr || num_objects < 1 || objects == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *constraint = NULL_TAG;
    Object *k;
    int status = sketch_of(sketch, &k);
    if (status != 0)
        return status;
    Part *part = k->part;
    std::vector<tag_t> tags;
    for (int i = 0; i < num_objects; i++)
        tags.push_back(objects[i].object_tag);
    std::vector<Object *> objs;
    status = live_list(part, num_objects, tags.data(), &objs);
    if (status != 0)
        return status;
    double value = 0;
    // Measuring comes before any object is created, so a dimension that cannot be measured leaves
    // neither an expression nor a constraint behind.
    if (!finite_values(origin, 3) || !measure(plane_of(k), dim_type, objs, objects, &value))
        return NX_ERR_NOT_SUPPORTED;
    // Takes the first free name counting up from p1: with p1 and p3 in use, the new expression is
    // p2.
    int n = 1;
    while (find_expression(part, "p" + std::to_string(n)) != nullptr)
        n++;
    char text[64];
    // Seventeen significant digits are enough for a double to be read back from the text
    // unchanged.
    std::snprintf(text, sizeof text, "%.17g", value);
    Shape exp;
    exp.type = UF_expression_type;
    tag_t exp_tag = NULL_TAG;
    status = create_checked(part, exp, &exp_tag);
    if (status != 0)
        return status;
    Object *e = find_object(exp_tag);
    part->expressions[e->index] = {"p" + std::to_string(n), text};
    Shape con;
    con.type = UF_sketch_constraint_type;
    con.subtype = 1;
    // The dimension type goes first because UF_SKET_read_dimensional_constraint takes it from
    // d[0].
    const double d[4] = {(double)dim_type, origin[0], origin[1], origin[2]};
    set_values(con, d, 4);
    // How each object is taken, kept with the part.
    for (int i = 0; i < num_objects && i < 2; i++) {
        const double assoc[2] = {(double)objects[i].object_assoc_type, (double)objects[i].object_assoc_modifier};
        add_values(con, assoc, 2);
    }
    status = create_checked(part, con, constraint);
    if (status != 0)
        return status;
    Object *c = find_object(*constraint);
    ObjectList *list = list_of(c);
    // Holds two numbers per object in member order, the type and then the modifier, and for every
    // object, while the values above cover only the first two. The read function finds object i's
    // pair at 2 * i and 2 * i + 1.
    std::vector<int> &assocs = part->constraint_assocs[c->index];
    for (int i = 0; i < num_objects; i++) {
        list->members.push_back(objs[(size_t)i]->index);
        assocs.push_back(objects[i].object_assoc_type);
        assocs.push_back(objects[i].object_assoc_modifier);
    }
    // The expression is kept as a parent rather than a member, so it is not handed back as one of
    // the measured objects.
    list->parents.push_back(e->index);
    return 0;
}

extern "C" int UF_SKET_create_geometric_constraint(tag_t sketch, int con_type, int num_geoms,
                                                   const UF_SKET_con_geom_t geoms[], tag_t *constraint)
{
    NX_ENTER_INIT("UF_SKET_create_geometric_constraint");
    if (constraint == nullptr || num_geoms < 1 || geoms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *constraint = NULL_TAG;
    // The code is checked only against these two ranges and then recorded; no geometry is moved to
    // satisfy it.
    if (!((con_type >= 1 && con_type <= 16) || (con_type >= 30 && con_type <= 35)))
        return NX_ERR_BAD_ARGUMENT;
    Object *k;
    int status = sketch_of(sketch, &k);
    if (status != 0)
        return status;
    std::vector<tag_t> tags;
    for (int i = 0; i < num_geoms; i++)
        tags.push_back(geoms[i].geom_tag);
    std::vector<Object *> objs;
    status = live_list(k->part, num_geoms, tags.data(), &objs);
    if (status != 0)
        return status;
    Shape con;
    con.type = UF_sketch_constraint_type;
    // Subtype 2 sets these apart from dimensions, which have subtype 1; the dimension reader
    // answers NX_ERR_WRONG_TYPE for them.
    con.subtype = 2;
    const double code = con_type;
    set_values(con, &code, 1);
    // The vertex and help data of the first three objects, kept with the
    // part: the vertex type, help kind and vertex index in one value, then
    // the help point (or the help parameter first).
    for (int i = 0; i < num_geoms && i < 3; i++) {
        const UF_SKET_con_geom_t &g = geoms[i];
        // Vertex type 3, help kind 2 and vertex index 1 pack to 3 + 16 + 64 = 83. The parts can be
        // told apart again only while vertex type and help kind stay within 0 to 7.
        const double packed = g.vertex_type + 8.0 * g.help_kind + 64.0 * g.vertex_index;
        const double help[3] = {g.help_kind == 2 ? g.help_parameter : g.help_point[0], g.help_point[1],
                                g.help_point[2]};
        add_values(con, &packed, 1);
        add_values(con, help, 3);
    }
    status = create_checked(k->part, con, constraint);
    if (status != 0)
        return status;
    ObjectList *list = list_of(find_object(*constraint));
    // All the objects become members, including those past the third, whose help data is not kept.
    for (Object *o : objs)
        list->members.push_back(o->index);
    return 0;
}

extern "C" int UF_SKET_read_dimensional_constraint(tag_t sketch, tag_t constraint, int *dim_type, int *num_objects,
                                                   UF_SKET_dim_object_t **objects, tag_t *dimension, tag_t *expression)
{
    NX_ENTER_INIT("UF_SKET_read_dimensional_constraint");
    if (dim_type == nullptr || num_objects == nullptr || objects == nullptr || dimension == nullptr ||
        expression == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_objects = 0;
    *objects = nullptr;
    *dimension = *expression = NULL_TAG;
    Object *k, *c;
    int status = sketch_of(sketch, &k);
    // Looked up only when the sketch was found, so the first failure is the one reported.
    if (status == 0)
        status = typed_object(constraint, UF_sketch_constraint_type, &c);
    if (status != 0)
        return status;
    if (c->subtype != 1)
        return NX_ERR_WRONG_TYPE;
    *dim_type = (int)c->d[0];
    ObjectList *list = list_of(c);
    std::vector<Object *> objs = live_members(c->part, list->members);
    const std::vector<int> &assocs = c->part->constraint_assocs[c->index];
    // With no live object left, the count stays 0 and the array null, and the call still succeeds.
    // Otherwise the allocated array passes to the caller.
    if (!objs.empty()) {
        *objects = static_cast<UF_SKET_dim_object_t *>(std::calloc(objs.size(), sizeof(UF_SKET_dim_object_t)));
        if (*objects == nullptr)
            return NX_ERR_NO_MEMORY;
        for (size_t i = 0; i < objs.size(); i++) {
            (*objects)[i].object_tag = objs[i]->tag;
            // An object without a stored pair keeps the zeros that calloc put there.
            if (2 * i + 1 < assocs.size()) {
                (*objects)[i].object_assoc_type = assocs[2 * i];
                (*objects)[i].object_assoc_modifier = assocs[2 * i + 1];
            }
        }
        *num_objects = (int)objs.size();
    }
    std::vector<Object *> exp = live_members(c->part, list->parents);
    // The first live parent is the expression made with the dimension; if it is gone, the tag
    // stays null. The dimension output also stays NULL_TAG.
    if (!exp.empty())
        *expression = exp[0]->tag;
    return 0;
}

extern "C" int UF_DRF_ask_preferences(int mpi[100], double mpr[70], char radius[27], char diameter[27])
{
    NX_ENTER_PART("UF_DRF_ask_preferences", p);
    if (mpi == nullptr || mpr == nullptr || radius == nullptr || diameter == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The byte counts come from the part's arrays, which therefore must not outgrow the 100
    // integers and 70 reals the caller provides.
    std::memcpy(mpi, p->drafting_ints, sizeof p->drafting_ints);
    std::memcpy(mpr, p->drafting_reals, sizeof p->drafting_reals);
    copy_text(radius, 27, p->drafting_radius);
    copy_text(diameter, 27, p->drafting_diameter);
    return 0;
}

extern "C" int UF_DRF_set_preferences(const int mpi[100], const double mpr[70], const char *radius,
                                      const char *diameter)
{
    NX_ENTER_PART("UF_DRF_set_preferences", p);
    // All the reals are checked before anything is stored, so a single infinite or NaN value
    // leaves the old preferences whole.
    if (mpi == nullptr || mpr == nullptr || !finite_values(mpr, 70))
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(p->drafting_ints, mpi, sizeof p->drafting_ints);
    std::memcpy(p->drafting_reals, mpr, sizeof p->drafting_reals);
    // A null text keeps the stored one. A longer text is cut to 26 characters, which with the
    // terminator fills the 27 that UF_DRF_ask_preferences hands out.
    if (radius != nullptr)
        p->drafting_radius = std::string(radius).substr(0, 26);
    if (diameter != nullptr)
        p->drafting_diameter = std::string(diameter).substr(0, 26);
    return 0;
}

extern "C" int UF_SKET_ask_geoms_of_sketch(tag_t sketch, int *count, tag_t **geoms)
{
    NX_ENTER_INIT("UF_SKET_ask_geoms_of_sketch");
    if (count == nullptr || geoms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    *geoms = nullptr;
    Object *k;
    int status = sketch_of(sketch, &k);
    if (status != 0)
        return status;
    // Only live members are passed on, so deleted geometry does not appear; the status of tags_of
    // becomes the result.
    return tags_of(live_members(k->part, list_of(k)->members), geoms, count);
}
