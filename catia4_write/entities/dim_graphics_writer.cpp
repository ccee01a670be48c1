// Dimension graphics as drafting elements.
#include "catia4_write/entities/dim_graphics_writer.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/dim2_text_writer.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/symbol_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

// A terminator as a CATIA symbol placed by its two construction points;
// the graphics it stands for are not drawn again.
int dgw_symbol(cat_write_state *ws, int *model, const dim2_term_symbol *t, double view_scale, std::vector<int> &flags)
{
    // Written by cat_dim_symbol_number together with the number. It carries the size of the dot,
    // so it has to reach calc_dim_symbol_scale below.
    double factor = 1.0;
    int number = cat_dim_symbol_number(t->type, t->sub_type, &factor);
    // Without a CATIA symbol the flags stay at 1, so the terminator's own lines and arcs are still
    // drawn by dgw_item as ordinary graphics.
    if (number == 0)
        return 0;
    double p[2][2];
    calc_dim_symbol_points(t, p[0], p[1]);
    // The symbol hangs on two point elements of its own. Point mode is switched on just for making
    // them and must be off again on both ways out, or later elements would be created in it.
    int ids[2] = {0, 0}, ier = 0, mode = 1, hidden = 0;
    set_cat_dim_point_mode(&mode, &ier);
    for (int k = 0; k < 2; ++k) {
        cat_create_dim_point(ws, model, p[k], &ids[k], &ier);
        if (ier != 0) {
            // The status is kept aside because switching the mode off writes ier again.
            const int status = ier;
            mode = 0;
            set_cat_dim_point_mode(&mode, &ier);
            progress_error("cidpt%d error - error code %i\n", k + 1, status);
            return status;
        }
        // The points are construction only and are hidden. A refusal leaves them shown and is a
        // warning, so ier is cleared before the next step.
        set_cat_show(ws, model, &ids[k], &hidden, &ier);
        if (ier != 0)
            progress_warning("Warning failed to noshow dim point\n");
        ier = 0;
    }
    mode = 0;
    set_cat_dim_point_mode(&mode, &ier);
    // The points give place and direction, and the size goes in through this scale, which is why
    // length is used a second time here.
    double scale = calc_dim_symbol_scale(ws, factor, view_scale, t->length);
    int element = 0, none = 0;
    // The far point, ids[1], goes in before the position, ids[0]. Swapping them would turn the
    // terminator round.
    cat_create_dim_symbol(ws, model, &ids[1], &ids[0], &scale, &number, &none, &none, &element, &ier);
    if (ier != 0) {
        progress_error("Error create arrow/dimension failed\n");
        return ier;
    }
    int colour = t->colour;
    set_cat_colour(ws, model, &element, &colour, &ier);
    if (ier != 0)
        progress_error("Error failed to modify symbol colour\n");
    if (t->visible == 'n') {
        ier = 0;
        set_cat_show(ws, model, &element, &hidden, &ier);
    }
    // The flags are cleared after the symbol exists. The returns on failure above leave them at 1,
    // so the graphics are drawn in place of the missing symbol. Indices outside the graphics list
    // are passed over.
    for (int g = 0; g < t->ngraphics && t->graphics; ++g)
        if (t->graphics[g] >= 0 && t->graphics[g] < int(flags.size()))
            flags[size_t(t->graphics[g])] = 0;
    return 0;
}

// One remaining graphics item as a 2D line or arc in its own style.
int dgw_item(cat_write_state *ws, int *model, const dim2_graphics *g)
{
    int element = 0, ier = 0;
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        // The limit is in the units of the store, so it shrinks as the factor grows: a factor of
        // 25.4 gives about 0.0000394. A line at or below it is left out with a warning and counts
        // as success.
        const double shortest = 0.001 / effective_units_factor(ws->units);
        if (std::hypot(l.end.x - l.start.x, l.end.y - l.start.y) <= shortest) {
            progress_warning("Warning dimension line length < %f\n", shortest);
            return 0;
        }
        const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y};
        const int bound = 1;
        cat_create_dim_line(ws, model, a, &bound, b, &bound, &element, &ier);
        if (ier != 0)
            progress_error("Error create dimension line failed\n");
    } else if (g->sub_type == DIM2_ARC) {
        double start = 0, end = 0;
        calc_dim_arc_degrees(&g->dim_graphics.dim_arc, &start, &end);
        const double centre[2] = {g->dim_graphics.dim_arc.origin.x, g->dim_graphics.dim_arc.origin.y};
        cat_create_dim_arc(ws, model, centre, &g->dim_graphics.dim_arc.radius, &start, &end, &element, &ier);
        if (ier != 0)
            progress_error("Error create dimension arc failed\n");
    } else {
        return 0;
    }
    // The style calls below need a real element, so nothing is styled when none came back.
    if (ier != 0 || element <= 0)
        return ier;
    int status = 0;
    if (g->visible == 'n') {
        int hidden = 0;
        set_cat_show(ws, model, &element, &hidden, &ier);
    }
    // A copy, because the mapping takes the width by address and the store record is const here.
    double width = g->line_width;
    int thickness = map_line_density_catia(g->line_density, &width);
    ier = 0;
    set_cat_thickness(ws, model, &element, &thickness, &ier);
    // Each style setting is tried even when the one before was refused. The status is that of the
    // last refusal, while the element stays in the model.
    if (ier != 0)
        progress_error("Error %d failed to modify line thickness\n", status = ier);
    int line_type = map_font_catia(g->line_font);
    ier = 0;
    set_cat_linetype(ws, model, &element, &line_type, &ier);
    if (ier != 0)
        progress_error("Error %d failed to modify line style\n", status = ier);
    int colour = g->colour;
    ier = 0;
    set_cat_colour(ws, model, &element, &colour, &ier);
    if (ier != 0)
        progress_error("Error %d failed to modify line colour\n", status = ier);
    return status;
}
}  // namespace

int cat_dim_symbol_number(int type, int sub_type, double *factor)
{
    *factor = 1.0;
    // Undefined sub-types fall to the last value of their row: type 1 gives 1, 2 or 6 for
    // sub-types 2, 3 and 4, else 5. Number 9 is shared by type 3 and by type 4 with sub-type 3,
    // and the factor alone tells them apart.
    switch (type) {
    case 1:
        return sub_type == 2 ? 1 : sub_type == 3 ? 2 : sub_type == 4 ? 6 : 5;
    case 2:
    case 7:
        return 12;
    case 3:
        *factor = 0.25;
        return 9;
    case 4:
        return sub_type == 2 ? 7 : sub_type == 3 ? 9 : sub_type == 5 ? 10 : 8;
    case 5:
        return sub_type == 3 ? 4 : 3;
    case 6:
        return 11;
    default:
        return 0;
    }
}

void calc_dim_symbol_points(const dim2_term_symbol *t, double p1[2], double p2[2])
{
    // With the position at (10, 20), a length of 5 and an angle of 90 degrees, p2 is (10, 25).
    const double a = t->angle * QX_PI / 180.0;
    p1[0] = t->position.x;
    p1[1] = t->position.y;
    p2[0] = p1[0] + t->length * std::cos(a);
    p2[1] = p1[1] + t->length * std::sin(a);
}

double calc_dim_symbol_scale(const cat_write_state *ws, double factor, double view_scale, double length)
{
    // Length 6 with factor 1 and view scale 1 gives 6 / 3 = 2. With rux options and units of 25.4
    // the divisor is 3 / 25.4, so length 1 gives about 8.47. Units of 0 or less fall back to 3.
    const double third = ws->opts.rux_options && ws->units > 0 ? 3.0 / ws->units : 3.0;
    return factor * view_scale * length / third;
}

void calc_dim_arc_degrees(const dim2_arc *a, double *start, double *end)
{
    *start = a->start_angle * QX_DEGREES_PER_RADIAN;
    *end = a->end_angle * QX_DEGREES_PER_RADIAN;
    // An arc across the zero direction, 315 to 30 degrees, becomes 315 to 390. Equal angles stay
    // equal.
    if (*start > *end)
        *end += 360.0;
}

int wr_dim_graphics_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double view_scale)
{
    gco_data *entry = &entries[gco_id];
    const dimension2 *d = static_cast<const dimension2 *>(entry->entity);
    int status = 0;
    if (d) {
        // The layer is set before anything is created, so that the elements made from here on fall
        // on it.
        int layer = dim2_element_layer(entry), ier = 0;
        set_cat_layer(ws, model, &layer, &ier);
        // One flag per graphics item, 1 meaning still to be drawn. The symbols and then the texts
        // clear the items they stand for, so the loop over the items has to come last or those
        // would be drawn twice. A negative count is taken as 0 before the cast to size_t.
        std::vector<int> flags(size_t(d->ngraphics > 0 ? d->ngraphics : 0), 1);
        for (int k = 0; k < d->nsymbols && d->term_symbols; ++k)
            if (d->term_symbols[k])
                status = dgw_symbol(ws, model, d->term_symbols[k], view_scale, flags);
        wr_dim2_text_catia(ws, entries, gco_id, 0, flags.data(), view_scale);
        for (int k = 0; k < int(flags.size()) && d->graphics; ++k)
            if (flags[size_t(k)] == 1 && d->graphics[k])
                status = dgw_item(ws, model, d->graphics[k]);
    }
    // Reported for an entry without a record too, with status 0.
    report_cat_write(ws, model, gco_id, entry->he_id, -1, status, "dimension");
    return status;
}
