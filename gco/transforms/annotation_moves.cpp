// View-space dimensions and cross-hatchings moved onto their drawing.
#include <cmath>

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "platform/os/math_constants.h"

namespace {

// The draw angle counts only while draw_data is 1; for any other value the helpers that call this
// work with a zero turn, whatever draw_angle holds.
double draw_angle_of(const view *v)
{
    return v->draw_data == 1 ? v->draw_angle : 0.0;
}

// An angle in degrees turned by a (radians), less 360 once above 360.
double turned_degrees(double deg, double a)
{
    // The turn comes in radians and the stored angle is in degrees, so 350 turned by pi/6 gives
    // 380 and is stored as 20. Only one full turn is taken off, exactly 360 stays 360, and a
    // negative result stays negative.
    deg += a * QX_DEGREES_PER_RADIAN;
    if (deg > 360.0)
        deg -= 360.0;
    return deg;
}

// An offset from a point that moves: turned and scaled, not translated.
void map_view_offset(const view *v, double *x, double *y)
{
    const double a = draw_angle_of(v);
    // Both inputs are read before either is written, since the second result needs the old x. The
    // scale acts along the view's own axes, before the turn: offset (3, 1) with scales 2 and 2 and
    // a quarter turn gives u = 6, w = 2 and ends as (-2, 6).
    const double u = v->scale.x * *x, w = v->scale.y * *y;
    *x = u * cos(a) - w * sin(a);
    *y = u * sin(a) + w * cos(a);
}

// Lines and arcs mapped; curve and facet graphics stay with a warning.
void move_graphics(const view *v, dim2_graphics **graphics, int n, const char *owner)
{
    const double a = draw_angle_of(v);
    // A null array ends the loop whatever n says, and null elements are passed over.
    for (int i = 0; i < n && graphics; i++) {
        dim2_graphics *g = graphics[i];
        if (!g)
            continue;
        switch (g->sub_type) {
        case DIM2_LINE: {
            dim2_line &l = g->dim_graphics.dim_line;
            map_view_point_to_drawing(v, 0, &l.start.x, &l.start.y);
            map_view_point_to_drawing(v, 0, &l.end.x, &l.end.y);
            break;
        }
        case DIM2_ARC: {
            dim2_arc &c = g->dim_graphics.dim_arc;
            map_view_point_to_drawing(v, 0, &c.origin.x, &c.origin.y);
            // Arc angles take the turn in radians as it stands, without the conversion and wrap of
            // turned_degrees.
            c.start_angle += a;
            c.end_angle += a;
            // An arc has a single radius, so the x scale alone sizes it.
            c.radius *= v->scale.x;
            break;
        }
        // The warning is the only trace of an element left behind: nothing is returned from here,
        // and both callers still end with 0.
        case DIM2_CONIC:
            progress_warning("Warning %s conic not moved to drawing\n", owner);
            break;
        case DIM2_PCURVE:
            progress_warning("Warning %s pcurve not moved to drawing\n", owner);
            break;
        case DIM2_FSOL:
            progress_warning("Warning %s fsol not moved to drawing\n", owner);
            break;
        default:
            break;
        }
    }
}

void move_dim2_texts(const view *v, dimension2 *d)
{
    const double a = draw_angle_of(v);
    for (int i = 0; i < d->ntext && d->text; i++) {
        Gco_char_block2 *b = d->text[i];
        if (!b)
            continue;
        map_view_point_to_drawing(v, 0, &b->origin[0], &b->origin[1]);
        // Under a zero draw angle the blocks keep their angles.
        if (a != 0.0 && b->orientation_relative_to != 2) {
            // When the helper sets turned, the horizontal and vertical justification change
            // together with the new base angle.
            int turned = 0;
            b->params.base_angle = drawing_base_angle_turned(a, b->params.base_angle, &turned);
            if (turned)
                opposite_text_anchor(&b->params.justification, &b->params.vjustification);
        }
        // Set after the test above, which reads the old value: a block already at 2 keeps its base
        // angle, though its origin is mapped either way.
        b->orientation_relative_to = 2;
        for (int s = 0; s < b->nstxt && b->stxt; s++) {
            dim2_subtext *t = b->stxt[s];
            if (!t)
                continue;
            // A sub-text placed at its own origin moves as a point; one
            // whose origin is relative to its block turns as an offset.
            if (t->origin_in_use == 1)
                map_view_point_to_drawing(v, 0, &t->origin.x, &t->origin.y);
            else
                map_view_offset(v, &t->origin.x, &t->origin.y);
        }
    }
}

}  // namespace

int move_dimension_to_drawing(gco_data *entries, int count, int index)
{
    const view *v = nullptr;
    int number = -1;
    const int rc =
        begin_view_move(entries, count, index, DIMENSION2, "Error in finding drawing for dimension\n", 1, &v, &number);
    // Zero or less ends the move with that same value before the record is touched; v is used only
    // after a positive result. As a completed move also returns 0, a caller cannot tell the two
    // apart.
    if (rc <= 0)
        return rc;
    dimension2 *d = static_cast<dimension2 *>(entries[index].entity);
    d->picture_number = number;
    const double a = draw_angle_of(v);
    move_dim2_texts(v, d);
    d->dim_angle = turned_degrees(d->dim_angle, a);
    d->proj_angle = turned_degrees(d->proj_angle, a);
    move_graphics(v, d->graphics, d->ngraphics, "dim2");
    for (int i = 0; i < d->nsymbols && d->term_symbols; i++) {
        dim2_term_symbol *s = d->term_symbols[i];
        if (!s)
            continue;
        map_view_point_to_drawing(v, 0, &s->position.x, &s->position.y);
        s->angle = turned_degrees(s->angle, a);
        s->length *= v->scale.x;
        s->diam *= v->scale.x;
    }
    return 0;
}

int move_x_hatch_to_drawing(gco_data *entries, int count, int index)
{
    const view *v = nullptr;
    int number = -1;
    const int rc =
        begin_view_move(entries, count, index, X_HATCH, "Error in finding drawing for cross hatch\n", 2, &v, &number);
    if (rc <= 0)
        return rc;
    xhatch *x = static_cast<xhatch *>(entries[index].entity);
    move_graphics(v, x->graphics, x->ngraphics, "cross hatch");
    // A hatch holds its lines apart from its graphics elements, so both lists have to be mapped.
    for (int i = 0; i < x->nlines && x->lines; i++)
        if (dim2_line *l = x->lines[i]) {
            map_view_point_to_drawing(v, 0, &l->start.x, &l->start.y);
            map_view_point_to_drawing(v, 0, &l->end.x, &l->end.y);
        }
    return 0;
}
