// Rotations about z and the line and arc graphics of DIMENSION2 records:
// rotation, length and centre of gravity, and the extents attribute.
#include "gco/transforms/dim2_graphics.h"

#include <cmath>

#include "geometry/entity_ops/curve_length.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

namespace {

enum { ATTR_DIM_EXTENTS = 444445 };

double to_degrees(double radians)
{
    return radians * 180.0 / QX_PI;
}

double to_radians(double degrees)
{
    return degrees * QX_PI / 180.0;
}

// (x, y, 0) turned by R; z dropped.
void turn_2d(const double R[9], double *x, double *y)
{
    double p[3] = {*x, *y, 0.0};
    util_vector_times_matrix3(p, R);
    *x = p[0];
    *y = p[1];
}

// One graphics item as a temporary curve record in entry 0 of `tmp`: the
// entry's type and record are set. false when the item is not a line or an
// arc (reported) or its record cannot be made.
bool make_graphic_curve(const dim2_graphics *g, int index, int item, gco_data *tmp)
{
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    switch (g->sub_type) {
    case DIM2_LINE: {
        const dim2_line &l = g->dim_graphics.dim_line;
        tmp->entity = create_string(302, l.start.x, l.start.y, 0.0, l.end.x, l.end.y, 0.0, 304);
        tmp->header->entity_type = STRING;
        return tmp->entity != nullptr;
    }
    case DIM2_ARC: {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        const double centre[3] = {a.origin.x, a.origin.y, 0.0};
        tmp->entity = create_conic(200, centre, a.radius, a.start_angle, a.end_angle, identity);
        tmp->header->entity_type = CONIC;
        return tmp->entity != nullptr;
    }
    case DIM2_CONIC:
    case DIM2_PCURVE:
    case DIM2_FSOL:
        progress_error("ERROR: Unsupported dim2 (%d) PMI graphics type %d (type=%d)\n", index, item, g->sub_type);
        return false;
    default:
        progress_error("ERROR: Unknown dim2 (%d) graphics type %d (type=%d)\n", index, item, g->sub_type);
        return false;
    }
}

void free_graphic_curve(gco_data *tmp)
{
    if (tmp->header->entity_type == STRING)
        free_string(reinterpret_cast<string **>(&tmp->entity));
    else if (tmp->header->entity_type == CONIC)
        free_conic(reinterpret_cast<conic **>(&tmp->entity));
    tmp->entity = nullptr;
}

}  // namespace

int util_matrix_z_rotation_angle(const double R[9], double *angle)
{
    // One formula for every quadrant: the arcsine forms go wrong by pi
    // where R[0][1] > 0 and R[0][0] < 0.
    *angle = std::atan2(-R[1], R[0]);
    return 0;
}

void make_rotation_matrix_z(double angle, double R[9])
{
    double c = std::cos(angle), s = std::sin(angle);
    R[0] = c;
    R[1] = s;
    R[2] = 0.0;
    R[3] = -s;
    R[4] = c;
    R[5] = 0.0;
    R[6] = 0.0;
    R[7] = 0.0;
    R[8] = 1.0;
}

int rotate_point_by_matrix3(const double R[9], double p[3])
{
    if (!p)
        return -1;
    util_vector_times_matrix3(p, R);
    return 0;
}

double rotate_angle_deg(const double R[9], double angle)
{
    double a = to_radians(angle);
    double d[3] = {std::cos(a), std::sin(a), 0.0};
    double o[3] = {0.0, 0.0, 0.0};
    util_vector_times_matrix3(d, R);
    util_vector_times_matrix3(o, R);
    double u[3] = {d[0] - o[0], d[1] - o[1], d[2] - o[2]};
    util_normalise_vector_or_zero(u);
    // The angle from the x axis, counted through y; a direction a rounding
    // error below the x axis is 0, not 360.
    double deg = to_degrees(std::atan2(u[1], u[0]));
    if (deg < 0.0)
        deg += 360.0;
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

int rotate_dim2_graphics(dimension2 *dim2, int first, double angle)
{
    if (!dim2 || !dim2->graphics || first >= dim2->ngraphics)
        return 0;
    double R[9];
    make_rotation_matrix_z(angle, R);
    for (int i = first < 0 ? 0 : first; i < dim2->ngraphics; i++) {
        dim2_graphics *g = dim2->graphics[i];
        if (!g)
            continue;
        switch (g->sub_type) {
        case DIM2_LINE:
            turn_2d(R, &g->dim_graphics.dim_line.start.x, &g->dim_graphics.dim_line.start.y);
            turn_2d(R, &g->dim_graphics.dim_line.end.x, &g->dim_graphics.dim_line.end.y);
            break;
        case DIM2_ARC: {
            dim2_arc &a = g->dim_graphics.dim_arc;
            turn_2d(R, &a.origin.x, &a.origin.y);
            // The arc keeps its span: mapping the end on its own into
            // [0, 360) would turn an arc across 0 degrees into its
            // complement.
            double span = a.end_angle - a.start_angle;
            a.start_angle = to_radians(rotate_angle_deg(R, to_degrees(a.start_angle)));
            a.end_angle = a.start_angle + span;
            break;
        }
        default:
            progress_error("INFO : Unsupported dim2 graphics sub_type (%d) for rotation\n", g->sub_type);
            break;
        }
    }
    return 0;
}

int calc_dim2_graphic_centroid(gco_data *entries, int index, double point[3])
{
    gco_data *e = &entries[index];
    if (!e->header || !e->entity)
        return 0;
    const double half = 0.5;
    double mid[3];
    switch (e->header->entity_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(e->entity);
        if (c->type != 'a') {
            progress_error("INFO : conic type '%d' not supported\n", (int)c->type);
            return -1;
        }
        int status = eval_gco_curve(entries, index, 1, &half, 1, mid);
        if (status != 0)
            return status;
        double delta = c->end_angle - c->start_angle;
        double m = c->start_angle + delta / 2.0;
        // The centroid of a circular arc lies 2 r sin(delta/2) / delta from
        // its centre; a vanishing span leaves the arc's mid-point (d -> r).
        double d = std::fabs(delta) < 1e-12 ? c->hmajor : 2.0 * c->hmajor * std::sin(delta / 2.0) / delta;
        point[0] = c->vertex.x + d * std::cos(m);
        point[1] = c->vertex.y + d * std::sin(m);
        point[2] = c->vertex.z;
        return 0;
    }
    case STRING: {
        int status = eval_gco_curve(entries, index, 1, &half, 1, mid);
        if (status != 0)
            return status;
        for (int j = 0; j < 3; j++)
            point[j] = mid[j];
        return 0;
    }
    default:
        return 0;
    }
}

int get_dim2_total_graphics_length(gco_data *entries, int index, double *length, double cog[3])
{
    gco_data *e = &entries[index];
    if (!e->header || e->header->entity_type != DIMENSION2 || !e->entity) {
        progress_error("ERROR: Gco id %d is not a dim2 (get_dim2_total_graphics_length)\n", index);
        return -1;
    }
    const dimension2 *d = static_cast<const dimension2 *>(e->entity);
    if (d->ngraphics <= 0 || !d->graphics) {
        *length = 0.0;
        progress_info("INFO : No graphics for dim %d (he_id=%d)\n", index, e->he_id);
        return -1;
    }
    gco_data tmp = {e->he_id, -1, nullptr, nullptr, nullptr, nullptr};
    tmp.header = create_entity_header(HEADER_FIELDS, POINT, 0, 'm', 'y', 'y', 'n');
    if (!tmp.header)
        return -1;
    double total = 0.0, sum[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || !make_graphic_curve(g, index, i, &tmp))
            continue;
        double len = 0.0, centre[3] = {0.0, 0.0, 0.0};
        if (get_curve_length(&tmp, 0, &len) != 0) {
            if (g->sub_type == DIM2_LINE)
                progress_error("ERROR finding dim2 (%d) graphics line length %d\n", index, i);
            else
                progress_error("ERROR finding dim2 (%d) graphics arc length %d\n", index, i);
        } else if (calc_dim2_graphic_centroid(&tmp, 0, centre) == 0) {
            // An arc stored from its end to its start measures negative; its
            // weight is its length all the same.
            len = std::fabs(len);
            for (int j = 0; j < 3; j++)
                sum[j] += centre[j] * len;
            total += len;
        }
        free_graphic_curve(&tmp);
    }
    free_entity_header(&tmp.header);
    if (!(total > 0.0)) {
        *length = 0.0;
        progress_info("INFO : No graphics for dim %d (he_id=%d)\n", index, e->he_id);
        return -1;
    }
    double p[3] = {sum[0] / total, sum[1] / total, 0.0};
    const Gco_char_block2 *t = (d->ntext > 0 && d->text) ? d->text[0] : nullptr;
    if (t) {
        p[2] = t->origin[2];
        util_matrix3_times_vector(&t->orient[0][0], p, cog);
    } else {
        for (int j = 0; j < 3; j++)
            cog[j] = p[j];
    }
    progress_debug("INFO : Cum_len = %f, C of G = (%f %f %f)\n", total, cog[0], cog[1], cog[2]);
    *length = total;
    return 0;
}

int put_dim_extents_attr(gco_data *entries, int index, const double values[8])
{
    attributes *list = entries[index].attributes;
    for (int i = 0; list && list->items && i < list->count; i++)
        if (list->items[i].code == ATTR_DIM_EXTENTS && list->items[i].type == 'd')
            return set_attribute_double_values(entries, index, i, 8, values);
    if (add_double_arr_attribute_k_u(entries, index, ATTR_DIM_EXTENTS, "QX_ATTR_DIM_EXTENTS", 8, values, 'k') != 0) {
        progress_error("Error: in malloc/realloc for QX_ATTR_DIM_EXTENTS attr\n");
        return -1;
    }
    return 0;
}

int rotate_dim2_term_symbols(dimension2 *dim2, int first, double angle)
{
    if (!dim2 || !dim2->term_symbols)
        return 0;
    double R[9];
    make_rotation_matrix_z(angle, R);
    for (int i = first < 0 ? 0 : first; i < dim2->nsymbols; i++) {
        dim2_term_symbol *s = dim2->term_symbols[i];
        if (!s)
            continue;
        double p[3] = {s->position.x, s->position.y, 0.0};
        rotate_point_by_matrix3(R, p);
        s->position.x = p[0];
        s->position.y = p[1];
        s->angle = rotate_angle_deg(R, s->angle);
    }
    return 0;
}
