// Points, lines, arcs and conics: creation and enquiry.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_calls.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_curve.h"

#include <cstring>

using namespace nx;

// Keeps points, lines, arcs and conics as flat runs of doubles in tagged objects and reads them
// back by position. The creators clear the output tag, pack a Shape, let create_checked apply the
// rules of the kind, then pass the new tag to lie_on_drawing. The enquiries, the rules and the
// curve evaluator read the same positions, so a change of order in a creator must be made in all
// of them. Arcs and conics also point to a matrix object for their plane.
extern "C" int UF_CURVE_create_point(const double point_coords[3], tag_t *point)
{
    NX_ENTER_PART("UF_CURVE_create_point", p);
    if (point_coords == nullptr || point == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *point = NULL_TAG;
    Shape shape;
    shape.type = UF_point_type;
    set_values(shape, point_coords, 3);
    int status = create_checked(p, shape, point);
    return status != 0 ? status : lie_on_drawing(p, *point);
}

extern "C" int UF_CURVE_create_line(const UF_CURVE_line_t *line_coords, tag_t *line)
{
    NX_ENTER_PART("UF_CURVE_create_line", p);
    if (line_coords == nullptr || line == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *line = NULL_TAG;
    Shape shape;
    shape.type = UF_line_type;
    set_values(shape, line_coords->start_point, 3);
    // Appends the end as d[3..5]; set_values would restart at d[0] and overwrite the start. Ends
    // that are exactly equal are refused by create_checked.
    add_values(shape, line_coords->end_point, 3);
    int status = create_checked(p, shape, line);
    // The line already exists and its tag is set when lie_on_drawing runs, so a failure there
    // still leaves the caller a tag.
    return status != 0 ? status : lie_on_drawing(p, *line);
}

extern "C" int UF_CURVE_create_arc(const UF_CURVE_arc_t *a, tag_t *arc)
{
    NX_ENTER_PART("UF_CURVE_create_arc", p);
    if (a == nullptr || arc == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *arc = NULL_TAG;
    Shape shape;
    shape.type = UF_circle_type;
    // Must succeed before shape.matrix is read below; it also refuses a matrix of another part.
    int status = matrix_for(p, a->matrix_tag, &shape.matrix);
    if (status != 0)
        return status;
    // The centre comes in the matrix's own coordinates (as NX takes it)
    // and is kept absolute.
    const double *m = shape.matrix->d;
    double centre[3];
    // Adds the matrix rows weighted by the centre's coordinates. With rows (0,1,0), (-1,0,0),
    // (0,0,1), the centre (5,2,0) becomes (-2,5,0).
    for (int i = 0; i < 3; i++)
        centre[i] = a->arc_center[0] * m[i] + a->arc_center[1] * m[3 + i] + a->arc_center[2] * m[6 + i];
    // Angles are radians, start below end and at most a full turn apart, so an arc from 270 to 90
    // degrees must come as 3pi/2 to 5pi/2.
    const double d[] = {a->start_angle, a->end_angle, centre[0], centre[1], centre[2], a->radius};
    set_values(shape, d, 6);
    status = create_checked(p, shape, arc);
    return status != 0 ? status : lie_on_drawing(p, *arc);
}

extern "C" int UF_CURVE_create_conic(const UF_CURVE_conic_t *c, tag_t *conic)
{
    NX_ENTER_PART("UF_CURVE_create_conic", p);
    if (c == nullptr || conic == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *conic = NULL_TAG;
    if (c->conic_type < UF_conic_ellipse_subtype || c->conic_type > UF_conic_hyperbola_subtype)
        return NX_ERR_BAD_ARGUMENT;
    Shape shape;
    shape.type = UF_conic_type;
    // Both are set because check_conic refuses a conic whose kind and subtype differ.
    shape.subtype = shape.kind = c->conic_type;
    int status = matrix_for(p, c->matrix_tag, &shape.matrix);
    if (status != 0)
        return status;
    // Unlike an arc's, the centre is kept as given. A parabola needs only k1 above 0, the other
    // two kinds k2 as well; a hyperbola's parameters must stay strictly within half pi of 0, where
    // its cosine is not zero.
    const double d[] = {c->rotation_angle, c->start_param, c->end_param, c->center[0],
                        c->center[1],      c->center[2],   c->k1,        c->k2};
    set_values(shape, d, 8);
    status = create_checked(p, shape, conic);
    return status != 0 ? status : lie_on_drawing(p, *conic);
}

extern "C" int UF_CURVE_ask_point_data(tag_t point, double point_coords[3])
{
    NX_ENTER_INIT("UF_CURVE_ask_point_data");
    if (point_coords == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(point, UF_point_type, &o);
    if (status != 0)
        return status;
    std::memcpy(point_coords, o->d, 3 * sizeof(double));
    return 0;
}

extern "C" int UF_CURVE_ask_line_data(tag_t line, UF_CURVE_line_t *line_coords)
{
    NX_ENTER_INIT("UF_CURVE_ask_line_data");
    if (line_coords == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(line, UF_line_type, &o);
    if (status != 0)
        return status;
    std::memcpy(line_coords->start_point, &o->d[0], 3 * sizeof(double));
    std::memcpy(line_coords->end_point, &o->d[3], 3 * sizeof(double));
    return 0;
}

extern "C" int UF_CURVE_ask_arc_data(tag_t arc, UF_CURVE_arc_t *a)
{
    NX_ENTER_INIT("UF_CURVE_ask_arc_data");
    if (a == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(arc, UF_circle_type, &o);
    if (status != 0)
        return status;
    a->matrix_tag = o->matrix->tag;
    a->start_angle = o->d[0];
    a->end_angle = o->d[1];
    // Handed back in the matrix's own coordinates.
    const double *m = o->matrix->d;
    // Undoes the turn made at creation: the rows are orthonormal, so the dot product with each row
    // gives that coordinate. In the same example (-2,5,0) comes back as (5,2,0).
    for (int i = 0; i < 3; i++)
        a->arc_center[i] = o->d[2] * m[3 * i] + o->d[3] * m[3 * i + 1] + o->d[4] * m[3 * i + 2];
    a->radius = o->d[5];
    return 0;
}

extern "C" int UF_CURVE_ask_conic_data(tag_t conic, UF_CURVE_conic_t *c)
{
    NX_ENTER_INIT("UF_CURVE_ask_conic_data");
    if (c == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(conic, UF_conic_type, &o);
    if (status != 0)
        return status;
    c->conic_type = o->kind;
    c->matrix_tag = o->matrix->tag;
    c->rotation_angle = o->d[0];
    c->start_param = o->d[1];
    c->end_param = o->d[2];
    std::memcpy(c->center, &o->d[3], 3 * sizeof(double));
    c->k1 = o->d[6];
    c->k2 = o->d[7];
    return 0;
}
