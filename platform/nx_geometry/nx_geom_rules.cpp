// Rules of the curve, matrix, coordinate system and view kinds, and the
// stand-in's own spline evaluator.
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace nx {

bool valid_width(int width)
{
    return (width >= 0 && width <= 2) || (width >= 5 && width <= 13);
}

int check_matrix(const double m[9])
{
    if (!finite_values(m, 9))
        return NX_ERR_BAD_GEOMETRY;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double dot = m[3 * i] * m[3 * j] + m[3 * i + 1] * m[3 * j + 1] + m[3 * i + 2] * m[3 * j + 2];
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > MATRIX_TOLERANCE)
                return NX_ERR_BAD_GEOMETRY;
        }
    double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    return det > 0 ? 0 : NX_ERR_BAD_GEOMETRY;
}

namespace {

bool same_point(const double *a, const double *b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int check_spline(const Shape *o)
{
    int order = o->order;
    if (order < 2 || order > SPLINE_ORDER_MAX || o->npole_values % 4 != 0)
        return NX_ERR_BAD_GEOMETRY;
    size_t n = o->npole_values / 4;
    if (n < (size_t)order || n > (size_t)SPLINE_POLES_MAX)
        return NX_ERR_BAD_GEOMETRY;
    if (o->nknots != n + order || o->nd != 2)
        return NX_ERR_BAD_GEOMETRY;
    if (!finite_values(o->knots, (int)o->nknots) || !finite_values(o->poles, (int)o->npole_values))
        return NX_ERR_BAD_GEOMETRY;
    for (size_t i = 1; i < o->nknots; i++)
        if (o->knots[i] < o->knots[i - 1])
            return NX_ERR_BAD_GEOMETRY;
    for (size_t i = 0; i < n; i++)
        if (!(o->poles[4 * i + 3] > 0))
            return NX_ERR_BAD_GEOMETRY;
    double lo = o->knots[order - 1], hi = o->knots[n];
    if (!(lo < hi))
        return NX_ERR_BAD_GEOMETRY;
    if (!(o->d[0] >= lo && o->d[0] < o->d[1] && o->d[1] <= hi))
        return NX_ERR_BAD_GEOMETRY;
    return 0;
}

int check_conic(const Shape *o)
{
    if (o->kind != o->subtype)
        return NX_ERR_BAD_GEOMETRY;
    double start = o->d[1], end = o->d[2], k1 = o->d[6], k2 = o->d[7];
    if (!(start < end))
        return NX_ERR_BAD_GEOMETRY;
    switch (o->kind) {
    case UF_conic_ellipse_subtype:
        return k1 > 0 && k2 > 0 && end - start <= QX_TWO_PI + ANGLE_SLACK ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_conic_parabola_subtype:
        return k1 > 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_conic_hyperbola_subtype:
        return k1 > 0 && k2 > 0 && start > -QX_HALF_PI && end < QX_HALF_PI ? 0 : NX_ERR_BAD_GEOMETRY;
    default:
        return NX_ERR_BAD_GEOMETRY;
    }
}

// A camera: position, target (apart), magnification > 0 and field-of-view
// angle in (0, 180) degrees.
int check_camera(const Shape *o)
{
    const double *d = o->d;
    bool apart = std::fabs(d[0] - d[3]) + std::fabs(d[1] - d[4]) + std::fabs(d[2] - d[5]) > 1e-9;
    return o->nd == 8 && finite_values(d, 8) && apart && d[6] > 0 && d[7] > 0 && d[7] < 180 ? 0 : NX_ERR_BAD_GEOMETRY;
}

}  // namespace

int check_object_data(const Shape *o)
{
    const double *d = o->d;
    size_t nd = o->nd;
    if (!finite_values(d, (int)nd))
        return NX_ERR_BAD_GEOMETRY;
    bool spline = o->type == UF_spline_type;
    bool conic = o->type == UF_conic_type;
    // Drafting objects keep an origin and the matrix of their plane.
    bool note = o->type == UF_drafting_entity_type &&
                (o->subtype == UF_draft_note_subtype || o->subtype == UF_draft_label_subtype ||
                 o->subtype == UF_draft_gdt_symbol_subtype || o->subtype == UF_draft_id_symbol_subtype ||
                 o->subtype == UF_draft_assorted_parts_subtype || o->subtype == UF_draft_crosshatch_subtype ||
                 o->subtype == UF_draft_ordinate_margin_subtype || o->subtype == UF_draft_user_symbol_subtype);
    // Assorted-parts dimensions likewise, their parts beside them.
    // Assorted parts, the associative kinds (subtypes 1 to 12) and ordinates.
    bool dimension = o->type == UF_dimension_type &&
                     (o->subtype == UF_dim_assorted_parts_subtype || (o->subtype >= 1 && o->subtype <= 12) ||
                      o->subtype == UF_dim_ordinate_horiz_subtype || o->subtype == UF_dim_ordinate_vert_subtype ||
                      o->subtype == UF_dim_ordinate_origin_subtype);
    bool table = o->type == UF_tabular_note_type && o->subtype == UF_tabular_note_subtype;
    bool with_matrix =
        o->type == UF_circle_type || conic || o->type == UF_coordinate_system_type || note || dimension || table;
    // A trimmed sheet keeps its loop table where a net keeps knots and poles.
    bool trim = o->type == UF_feature_type && o->subtype == 4;
    bool net = spline || o->type == BSURF_TYPE || trim;
    if (!net && (o->order != 0 || o->nknots != 0 || o->npole_values != 0))
        return NX_ERR_BAD_GEOMETRY;
    if (!conic && o->kind != 0)
        return NX_ERR_BAD_GEOMETRY;
    if (with_matrix != (o->matrix != nullptr))
        return NX_ERR_BAD_GEOMETRY;
    if (o->matrix != nullptr && o->matrix->type != UF_matrix_type)
        return NX_ERR_WRONG_TYPE;
    switch (o->type) {
    case UF_point_type:
        return o->subtype == 0 && nd == 3 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_line_type:
        return o->subtype == 0 && nd == 6 && !same_point(&d[0], &d[3]) ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_circle_type:
        if (o->subtype != 0 || nd != 6 || !(d[5] > 0))
            return NX_ERR_BAD_GEOMETRY;
        return d[0] < d[1] && d[1] - d[0] <= QX_TWO_PI + ANGLE_SLACK ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_conic_type:
        return nd == 8 ? check_conic(o) : NX_ERR_BAD_GEOMETRY;
    case UF_spline_type:
        return o->subtype == 0 ? check_spline(o) : NX_ERR_BAD_GEOMETRY;
    case UF_matrix_type:
        return o->subtype == 0 && nd == 9 ? check_matrix(d) : NX_ERR_BAD_GEOMETRY;
    case UF_coordinate_system_type:
        return (o->subtype == 0 || o->subtype == 1) && nd == 3 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_view_type:  // subtype 17: a lightweight section view
        if ((o->subtype != 0 && o->subtype != 17) || nd != 9 || !o->named)
            return NX_ERR_BAD_GEOMETRY;
        return check_matrix(d);
    case UF_camera_type:
        return o->subtype == 0 && o->named ? check_camera(o) : NX_ERR_BAD_GEOMETRY;
    case UF_drawing_type:
        if (o->subtype != 0 || nd != 5 || !o->named || !(d[0] > 0) || !(d[1] > 0) || !(d[2] > 0))
            return NX_ERR_BAD_GEOMETRY;
        return (d[3] == 1 || d[3] == 2) && (d[4] == 1 || d[4] == 2) ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_datum_axis_type:
        return o->subtype == 0 && nd == 6 && !same_point(&d[0], &d[3]) ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_solid_type:  // a body; its faces and edges live in the session only
        return o->subtype == 0 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case CATEGORY_TYPE:
        return o->subtype == 0 && nd == 0 && o->named ? 0 : NX_ERR_BAD_GEOMETRY;
    case REFSET_TYPE:  // subtype 5: the model reference set
        return (o->subtype == 0 || o->subtype == 5) && nd == 0 && o->named ? 0 : NX_ERR_BAD_GEOMETRY;
    case ARRANGEMENT_TYPE:
        return o->subtype == 0 && nd == 0 && o->named ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_explosion_type:  // its positions live beside it (Explosion)
        return o->subtype == 0 && nd == 0 && o->named ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_section_line_type:  // subtype its kind; its data lives beside it
        return o->subtype >= 1 && o->subtype <= 4 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_section_segment_type:  // subtype the segment's type
        return o->subtype >= 1 && o->subtype <= 3 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case INSTANCE_TYPE:
        // The placement lives beside the instance (Instance).
        return o->subtype == 0 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_drafting_entity_type:
        // A note: its origin; its lines live beside it (nx_drf_data.h).
        return note && nd == 3 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_dimension_type:
        return dimension && nd == 3 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_tabular_note_type:
        // Its upper left corner; its table lives beside it (nx_tabnot.h).
        return table && nd == 3 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_pattern_type:
        // Its orientation, origin and scale; its pattern part lives beside
        // it (Pattern).
        return o->subtype == 0 && nd == 13 && o->named ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_font_table_type:
        return o->subtype == 0 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_group_type:
    case UF_expression_type:
        // Their objects or texts live beside them (ObjectList, Expression).
        return o->subtype == 0 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_feature_type:
        if (o->subtype == 2 || o->subtype == 3)
            return check_swept_feature(o);
        if (o->subtype == 4)
            return check_trimmed_sheet(o);
        return (o->subtype == 0 || o->subtype == 1) && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case BSURF_TYPE:
        return o->subtype == 0 ? check_bsurf(o) : NX_ERR_BAD_GEOMETRY;
    case UF_section_type:  // an extrusion's section: its rules are its feature's
        // Subtype 1: a smart face container, its faces kept by the session.
        return (o->subtype == 0 || o->subtype == 1) && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    case 164:  // an automatic traceline: the persistent id of its shape curve
        return o->subtype == 0 && nd == 1 ? 0 : NX_ERR_BAD_GEOMETRY;
    case UF_direction_type:  // a smart direction: its unit vector
        return o->subtype == 0 && nd == 3 && std::fabs(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) - 1) < 1e-9
                   ? 0
                   : NX_ERR_BAD_GEOMETRY;
    case UF_plane_type:
        return o->subtype == 0 ? check_plane(o) : NX_ERR_BAD_GEOMETRY;
    case UF_datum_plane_type:  // its point and unit normal, as a plane, then its border's corners
        if (o->subtype != 0 || (nd != 6 && nd != DATUM_PLANE_BORDERED))
            return NX_ERR_BAD_GEOMETRY;
        return nd == 6 ? check_plane(o) : check_datum_border(d);
    case UF_sketch_type:
        // The X and Y directions of its plane, then its origin.
        // Subtype 0 made before V13, 1 since, 2 extracted.
        if (o->subtype < 0 || o->subtype > 2 || nd != 9)
            return NX_ERR_BAD_GEOMETRY;
        {
            double x2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2], y2 = d[3] * d[3] + d[4] * d[4] + d[5] * d[5];
            double xy = d[0] * d[3] + d[1] * d[4] + d[2] * d[5];
            return std::fabs(x2 - 1) < MATRIX_TOLERANCE && std::fabs(y2 - 1) < MATRIX_TOLERANCE &&
                           std::fabs(xy) < MATRIX_TOLERANCE
                       ? 0
                       : NX_ERR_BAD_GEOMETRY;
        }
    case UF_sketch_constraint_type:
        // Dimensional: the code and the origin, then how each of up to two
        // objects is taken; geometric: the code, then four values of the
        // vertex and help data of each of up to three objects.
        return (o->subtype == 1 && (nd == 4 || nd == 6 || nd == 8)) || (o->subtype == 2 && nd % 4 == 1)
                   ? 0
                   : NX_ERR_BAD_GEOMETRY;
    case UF_faceted_model_type:
        // The facets live beside the object (check_facet_model).
        return o->subtype == 0 && nd == 0 ? 0 : NX_ERR_BAD_GEOMETRY;
    default:
        return NX_ERR_WRONG_TYPE;
    }
}

void set_values(Shape &shape, const double *values, size_t n)
{
    shape.nd = 0;
    add_values(shape, values, n);
}

void add_values(Shape &shape, const double *values, size_t n)
{
    for (size_t i = 0; i < n && shape.nd < (size_t)MAX_VALUES; i++)
        shape.d[shape.nd++] = values[i];
}

int create_checked(Part *part, const Shape &shape, tag_t *tag)
{
    int status = check_object_data(&shape);
    if (status != 0)
        return status;
    Object *o = create_object(part, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    *tag = o->tag;
    return 0;
}

int matrix_for(Part *part, tag_t tag, Object **matrix)
{
    int status = typed_object(tag, UF_matrix_type, matrix);
    if (status != 0)
        return status;
    return (*matrix)->part == part ? 0 : NX_ERR_BAD_ARGUMENT;
}

void eval_spline(const Object *s, double t, double point[3])
{
    int k = s->order;
    int n = (int)s->npoles;
    const double *u = knots_of(s);
    const double *poles = poles_of(s);
    // The span: the last i in [k-1, n-1] with u[i] <= t.
    int span = k - 1;
    while (span < n - 1 && u[span + 1] <= t)
        span++;
    double w[SPLINE_ORDER_MAX][4];
    for (int j = 0; j < k; j++)
        for (int c = 0; c < 4; c++)
            w[j][c] = poles[4 * (span - k + 1 + j) + c];
    for (int r = 1; r < k; r++) {
        for (int j = k - 1; j >= r; j--) {
            int i = span - k + 1 + j;
            double den = u[i + k - r] - u[i];
            double a = den == 0 ? 0 : (t - u[i]) / den;
            for (int c = 0; c < 4; c++)
                w[j][c] = (1 - a) * w[j - 1][c] + a * w[j][c];
        }
    }
    for (int c = 0; c < 3; c++)
        point[c] = w[k - 1][c] / w[k - 1][3];
}

}  // namespace nx
