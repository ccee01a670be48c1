// Transforms of DIMENSION2 records and cross-hatching.
#include "gco/transforms/drafting_transforms.h"

#include <cmath>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/dim2_graphics.h"
#include "gco/transforms/transform_math.h"
#include "platform/os/math_constants.h"

namespace {

enum { ATTR_SEMANTIC_PMI = 30311, ATTR_DIM_EXTENTS = 444445 };

double scale_of(const double m[12])
{
    return std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
}

// (x, y, 0) through the transform; x and y kept.
void drawing_point(const double m[12], dim2_point2 *p)
{
    double q[3] = {p->x, p->y, 0.0};
    xf_move_point(q, m);
    p->x = q[0];
    p->y = q[1];
}

// A text block's (x, y) origin moved in the drawing plane; its base angle
// brought below a turn; its axes kept.
void move_text_origin_2d(const double m[12], Gco_char_block2 *b)
{
    dim2_point2 p = {b->origin[0], b->origin[1]};
    drawing_point(m, &p);
    b->origin[0] = p.x;
    b->origin[1] = p.y;
    if (b->params.base_angle > QX_TWO_PI)
        b->params.base_angle -= QX_TWO_PI;
}

// Sizes of the sub-texts times s; absolute sub-texts follow their block.
void move_subtexts(Gco_char_block2 *b, double s, double dx, double dy)
{
    for (int k = 0; k < b->nstxt && b->stxt; k++) {
        dim2_subtext *t = b->stxt[k];
        if (!t)
            continue;
        t->params.height *= s;
        t->params.width *= s;
        if (t->origin_in_use == 1) {
            t->origin.x += dx;
            t->origin.y += dy;
        }
    }
}

// The text blocks: notes (dim_type 9, sub_type 0) keep their axes and move
// in the plane; others move with their frame, its axes divided by divisor.
void move_text_blocks(const double m[12], dimension2 *d, int count, double s, double divisor)
{
    for (int i = 0; i < count && d->text; i++) {
        Gco_char_block2 *b = d->text[i];
        if (!b)
            continue;
        double x0 = b->origin[0], y0 = b->origin[1];
        if (d->dim_type == DIM2_KIND_TEXT && d->sub_type == 0)
            move_text_origin_2d(m, b);
        else
            transform_text_frame(m, b->origin, b->orient, divisor);
        b->orientation_relative_to = 2;
        move_subtexts(b, s, b->origin[0] - x0, b->origin[1] - y0);
    }
}

void debug_curve_not_moved(int sub_type)
{
    if (translator_options.debug_level <= 4)
        return;
    if (sub_type == DIM2_CONIC)
        progress_debug("DEBUG Warning conic not moved to drawing\n");
    else if (sub_type == DIM2_PCURVE)
        progress_debug("DEBUG Warning pcurve not moved to drawing\n");
}

// Line and arc graphics in the drawing plane (dimensions and hatching).
void move_plane_graphics(const double m[12], dim2_graphics **graphics, int n, double s)
{
    for (int i = 0; i < n && graphics; i++) {
        dim2_graphics *g = graphics[i];
        if (!g)
            continue;
        if (g->sub_type == DIM2_LINE) {
            drawing_point(m, &g->dim_graphics.dim_line.start);
            drawing_point(m, &g->dim_graphics.dim_line.end);
        } else if (g->sub_type == DIM2_ARC) {
            drawing_point(m, &g->dim_graphics.dim_arc.origin);
            g->dim_graphics.dim_arc.radius *= s;
        } else {
            debug_curve_not_moved(g->sub_type);
        }
    }
}

void move_symbols_in_plane(const double m[12], dimension2 *d, double s)
{
    for (int i = 0; i < d->nsymbols && d->term_symbols; i++) {
        dim2_term_symbol *t = d->term_symbols[i];
        if (!t)
            continue;
        drawing_point(m, &t->position);
        t->angle = transform_symbol_angle(m, t->angle);
        progress_debug("Transformed Dim angle = %f\n", t->angle);
        t->length *= s;
        t->diam *= s;
    }
}

// The frame of an annotation's graphics: its first text block's axes O and
// height z0. In the frame's own coordinates the transform is a scale by s
// and a shift, for the frame turns with the rest: a point p becomes
// s p + shift, whose model position O' (s p + shift) = (O p).M + T with
// O' = M^T O / s.
struct AnnotationFrame {
    bool present;
    double z0;
    double shift[3];
};

AnnotationFrame annotation_frame(const double m[12], const dimension2 *d, double s)
{
    AnnotationFrame f = {false, 0.0, {0, 0, 0}};
    const Gco_char_block2 *b = (d->ntext > 0 && d->text) ? d->text[0] : nullptr;
    if (!b)
        return f;
    double next[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            next[i][j] = b->orient[i][j];
    xf_turn_columns(next, m);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            next[i][j] /= s;
    if (xf_solve_frame(next, m + 9, f.shift) != 0)
        return f;
    f.present = true;
    f.z0 = b->origin[2];
    return f;
}

void frame_point(const AnnotationFrame &f, double s, dim2_point2 *p)
{
    p->x = s * p->x + f.shift[0];
    p->y = s * p->y + f.shift[1];
}

// The frame's move as a 4x3 transform of its own coordinates.
void frame_matrix(const AnnotationFrame &f, double s, double out[12])
{
    const double m[12] = {s, 0, 0, 0, s, 0, 0, 0, s, f.shift[0], f.shift[1], f.shift[2]};
    for (int i = 0; i < 12; i++)
        out[i] = m[i];
}

void move_dim2_fsol(const AnnotationFrame &f, double s, fsol *rd)
{
    for (int i = 0; rd && i < rd->npts && rd->points; i++) {
        double *p = rd->points[i];
        bool show = i < 3;
        if (show)
            progress_debug("Fsol pt[%d] = (%f %f %f [%f])\n", i, p[0], p[1], f.z0, p[2]);
        dim2_point2 q = {p[0], p[1]};
        frame_point(f, s, &q);
        double stored_z = p[2];
        p[0] = q.x;
        p[1] = q.y;
        p[2] = 0.0;
        if (show)
            progress_debug("Fsol pt[%d] (transformed = (%f %f %f [%f])\n", i, p[0], p[1], stored_z, p[2]);
    }
}

template <typename T>
T **entry_record(gco_data *entries, int id, int type)
{
    if (id < 0 || !entries[id].header || entries[id].header->entity_type != type || !entries[id].entity)
        return nullptr;
    return reinterpret_cast<T **>(&entries[id].entity);
}

// Graphics and terminators of an annotation: in its frame when it has one;
// without a frame the curve entities move by the transform itself and the
// terminators in the drawing plane. The sum of the curve transforms.
int move_annotation_graphics(const double m[12], gco_data *entries, dimension2 *d, double s)
{
    AnnotationFrame f = annotation_frame(m, d, s);
    double fm[12];
    frame_matrix(f, s, fm);
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double *curve_m = f.present ? fm : m;
    double R[12], det = 1.0;
    for (int i = 0; i < 12; i++)
        R[i] = f.present ? identity[i] : (i < 9 ? m[i] / s : 0.0);
    if (!f.present)
        det = xf_det3(m);
    int sum = 0;
    for (int i = 0; i < d->ngraphics && d->graphics; i++) {
        dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        switch (g->sub_type) {
        case DIM2_LINE:
            if (f.present) {
                frame_point(f, s, &g->dim_graphics.dim_line.start);
                frame_point(f, s, &g->dim_graphics.dim_line.end);
            }
            break;
        case DIM2_ARC:
            if (f.present) {
                frame_point(f, s, &g->dim_graphics.dim_arc.origin);
                g->dim_graphics.dim_arc.radius *= s;
            }
            break;
        case DIM2_CONIC:
            if (conic **c = entry_record<conic>(entries, g->dim_graphics.dim_conic, CONIC))
                sum += transform_conic_scaled(c, curve_m, R, s, det);
            break;
        case DIM2_PCURVE:
            if (pcurve **p = entry_record<pcurve>(entries, g->dim_graphics.dim_pcurve, PCURVE))
                sum += transform_pcurve(curve_m, p);
            break;
        case DIM2_FSOL:
            if (f.present)
                if (fsol **fs = entry_record<fsol>(entries, g->dim_graphics.dim_fsol, FCETSOL))
                    move_dim2_fsol(f, s, *fs);
            break;
        default:
            break;
        }
    }
    if (!f.present) {
        move_symbols_in_plane(m, d, s);
        return sum;
    }
    // In the frame the terminators keep their angle: the frame turns them.
    for (int i = 0; i < d->nsymbols && d->term_symbols; i++) {
        dim2_term_symbol *t = d->term_symbols[i];
        if (!t)
            continue;
        frame_point(f, s, &t->position);
        progress_debug("Transformed Dim angle = %f\n", t->angle);
        t->length *= s;
        t->diam *= s;
    }
    return sum;
}

int move_dimension2(const double m[12], gco_data *entries, int index, std::vector<int> *seen)
{
    gco_data *e = &entries[index];
    if (!e->entity || !e->header)
        return -1;
    dimension2 *d = static_cast<dimension2 *>(e->entity);
    double s = scale_of(m);
    bool rigid_model = e->header->realm == 'm' && std::fabs(s - 1.0) <= 1e-5;
    int sum = 0;
    // The graphics first: their frame is that of the first text as it was.
    if (!rigid_model)
        sum += move_annotation_graphics(m, entries, d, s);
    move_text_blocks(m, d, rigid_model ? (d->ntext > 0 ? 1 : 0) : d->ntext, s, s);
    if (!rigid_model) {
        d->dim_angle = fold_dim_angle(d->dim_angle);
        d->proj_angle = fold_dim_angle(d->proj_angle);
        int row = -1;
        if (get_attribute_index(entries, index, ATTR_SEMANTIC_PMI, &row) == 0) {
            int n = 1;
            int32_t linked = -1;
            if (get_int_arr_attribute(entries, index, row, &n, &linked) == 0) {
                progress_debug("DIM2 [%d] - has linked semantic data id =%d\n", index, linked);
                // A chain of links is followed once round, never again.
                bool done = false;
                for (int id : *seen)
                    done = done || id == linked;
                if (!done && linked >= 0 && entries[linked].header &&
                    entries[linked].header->entity_type == DIMENSION2) {
                    seen->push_back(linked);
                    sum += move_dimension2(m, entries, linked, seen);
                }
            }
        }
    }
    transform_dim_extents_attr(m, entries, index);
    if (translator_options.debug_level > 20)
        print_dimension2(d);
    return sum;
}

}  // namespace

double fold_dim_angle(double angle)
{
    if (angle > 360.0)
        angle -= 360.0;
    if (angle > 180.0)
        angle -= 180.0;
    // Only a half turn itself is a straight angle; 179.5 degrees is not.
    if (std::fabs(angle - 180.0) <= 1e-6)
        angle = 0.0;
    return angle;
}

double transform_symbol_angle(const double m[12], double angle)
{
    // The translation moves the direction's tip and tail alike.
    return rotate_angle_deg(m, angle);
}

int transform_text_frame(const double m[12], double origin[3], double orient[3][3], double divisor)
{
    double w[3];
    for (int i = 0; i < 3; i++)
        w[i] = orient[i][0] * origin[0] + orient[i][1] * origin[1] + orient[i][2] * origin[2];
    xf_move_point(w, m);
    double next[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            next[i][j] = orient[i][j];
    xf_turn_columns(next, m);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            next[i][j] /= divisor;
    // The new axes carry the scale when divisor is 1: the origin is solved
    // in them, not projected onto them.
    double local[3];
    if (xf_solve_frame(next, w, local) != 0)
        return -1;
    for (int i = 0; i < 3; i++) {
        origin[i] = local[i];
        for (int j = 0; j < 3; j++)
            orient[i][j] = next[i][j];
    }
    return 0;
}

namespace {

// A TEXT block of the older record: its (x, y) origin moved in the drawing
// plane (z kept), its base angle brought below a turn, its axes kept.
void move_old_text(const double m[12], text *t)
{
    if (!t)
        return;
    dim2_point2 p = {t->origin.x, t->origin.y};
    drawing_point(m, &p);
    t->origin.x = p.x;
    t->origin.y = p.y;
    if (t->params.base_angle > QX_TWO_PI)
        t->params.base_angle -= QX_TWO_PI;
}

void move_old_lines(const double m[12], dim_line_item **lines, int n)
{
    for (int i = 0; lines && i < n; i++)
        if (lines[i]) {
            drawing_point(m, &lines[i]->start);
            drawing_point(m, &lines[i]->end);
        }
}

// The older DIMENSION record: texts, lines and arcs in the drawing plane.
int transform_old_dimension(const double m[12], dimension *d)
{
    const double s = scale_of(m);
    const int slots = d->nvals > 0 ? DIM_TEXT_SLOTS * d->nvals : 0;
    for (int f = 0; f < 5; f++) {
        text **family = dimension_text_family(d, f);
        for (int i = 0; family && i < slots; i++)
            move_old_text(m, family[i]);
    }
    for (text *t : d->text)
        move_old_text(m, t);
    d->dim_angle = fold_dim_angle(d->dim_angle);
    d->proj_angle = fold_dim_angle(d->proj_angle);
    move_old_lines(m, d->dimline, d->ndimline);
    move_old_lines(m, d->extline, d->nextline);
    for (int i = 0; d->dimarc && i < d->ndimarc; i++)
        if (dim_arc_item *a = d->dimarc[i]) {
            drawing_point(m, &a->origin);
            a->radius *= s;
        }
    if (translator_options.debug_level > 20)
        print_dimension(d);
    return 0;
}

}  // namespace

int transform_dimension(const double m[12], gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return -1;
    if (entry->header->entity_type == DIMENSION)
        return transform_old_dimension(m, static_cast<dimension *>(entry->entity));
    if (entry->header->entity_type != DIMENSION2)
        return -1;
    dimension2 *d = static_cast<dimension2 *>(entry->entity);
    double s = scale_of(m);
    move_text_blocks(m, d, d->ntext, s, 1.0);
    d->dim_angle = fold_dim_angle(d->dim_angle);
    d->proj_angle = fold_dim_angle(d->proj_angle);
    move_plane_graphics(m, d->graphics, d->ngraphics, s);
    move_symbols_in_plane(m, d, s);
    if (translator_options.debug_level > 20)
        print_dimension2(d);
    return 0;
}

int transform_dimension2(const double m[12], gco_data *entries, int index)
{
    if (!entries || index < 0)
        return -1;
    std::vector<int> seen(1, index);
    return move_dimension2(m, entries, index, &seen);
}

int transform_x_hatch(const double m[12], gco_data *entry)
{
    if (!entry || !entry->entity)
        return -1;
    xhatch *h = static_cast<xhatch *>(entry->entity);
    double s = scale_of(m);
    // The hatch angle follows the hatch lines: the direction it names is
    // carried by the transform (a turn adds its angle, a mirror reflects it).
    double d[3] = {std::cos(h->angle), std::sin(h->angle), 0.0};
    xf_times_m(d, m);
    if (d[0] != 0.0 || d[1] != 0.0)
        h->angle += std::remainder(std::atan2(d[1], d[0]) - h->angle, QX_TWO_PI);
    move_plane_graphics(m, h->graphics, h->ngraphics, s);
    for (int i = 0; i < h->nlines && h->lines; i++)
        if (h->lines[i]) {
            drawing_point(m, &h->lines[i]->start);
            drawing_point(m, &h->lines[i]->end);
        }
    if (translator_options.debug_level > 20)
        print_xhatch(h);
    return 0;
}

int transform_dim_extents_attr(const double m[12], gco_data *entries, int index)
{
    attributes *list = entries[index].attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        Gco_attribute &a = list->items[i];
        if (a.code != ATTR_DIM_EXTENTS || a.type != 'd')
            continue;
        if (a.count != 8 || !a.values)
            return 0;
        for (int k = 0; k < 4; k++) {
            dim2_point2 p = {a.values[2 * k].d, a.values[2 * k + 1].d};
            drawing_point(m, &p);
            a.values[2 * k].d = p.x;
            a.values[2 * k + 1].d = p.y;
        }
        return 1;
    }
    return 0;
}
