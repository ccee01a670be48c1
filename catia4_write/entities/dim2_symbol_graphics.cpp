// Dimension and cross-hatch graphics in 2D symbols, and the symbols of
// single dimensions and cross-hatchings.
#include "catia4_write/entities/dim2_symbol_graphics.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/dim2_symbol_texts.h"
#include "catia4_write/entities/dim2_text_writer.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_services.h"
#include "catia4_write/entities/symbol_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The end of a full circle as CATIA's own symbols give it.
const double k_dsg_full_circle = 6.283185;

// What every figure of one entity shares.
struct dsg_setup {
    // Borrowed pointers: the write state, the store entry and the buffer belong to the caller and
    // must outlive the setup.
    cat_write_state *ws;
    gco_data *entry;
    int gco_id;
    double shortest;  // lines no longer than this are left out
    int layer;
    int colour_override;  // 0: each figure keeps its own colour
    nfig_buffer *buffer;
    int status;  // of the last figure appended
};

dsg_setup dsg_start(cat_write_state *ws, gco_data *entries, int gco_id, nfig_buffer *buffer)
{
    dsg_setup s{ws, &entries[gco_id], gco_id, 0.001 / effective_units_factor(ws->units), 0, 0, buffer, 0};
    s.layer = dim2_drafting_layer(s.entry);
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, gco_id, &kind, &value) == 0 && kind == 1)
        s.colour_override = value;
    return s;
}

// The entry is marked with the element number -9999 as soon as one figure is in the buffer,
// because the symbol has no number yet; dsg_entity_symbol replaces the mark once the symbol is
// written. A later figure's status overwrites an earlier one.
void dsg_appended(dsg_setup &s, int status)
{
    s.status = status;
    if (status == 0)
        s.entry->tg_id = map_catia_tgid(s.gco_id, -9999);
}

// A line of the given style, or the warning when it is too short.
void dsg_line(dsg_setup &s, const dim2_line &l, int thickness, int line_type, int colour)
{
    // A line exactly at the limit is dropped as well. Dropping one is no error: s.status keeps the
    // value of the figure before it.
    if (std::hypot(l.end.x - l.start.x, l.end.y - l.start.y) <= s.shortest) {
        progress_warning("Warning dimension line length < %f\n", s.shortest);
        return;
    }
    const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y};
    int status = 0;
    add_nfig_line(s.ws, a, 1, b, 1, thickness, line_type, s.layer, colour, s.buffer, &status);
    if (status != 0)
        progress_error("Error create dimension line failed\n");
    dsg_appended(s, status);
}

// One graphics item in its own style, the colour attribute first.
void dsg_item(dsg_setup &s, const dim2_graphics &g)
{
    // map_line_density_catia takes the width by address, so it gets a local copy and the const
    // store record cannot be changed through it.
    double width = g.line_width;
    const int thickness = map_line_density_catia(g.line_density, &width);
    const int line_type = map_font_catia(g.line_font);
    const int colour = s.colour_override ? s.colour_override : g.colour;
    // Sub-types other than line and arc add no figure and leave the status as it was.
    if (g.sub_type == DIM2_LINE) {
        dsg_line(s, g.dim_graphics.dim_line, thickness, line_type, colour);
    } else if (g.sub_type == DIM2_ARC) {
        const dim2_arc &a = g.dim_graphics.dim_arc;
        // Angles come in radians and go out in degrees. An arc that passes zero gets an end above
        // 360 so that it still runs forwards: 5.5 to 0.5 radians becomes about 315.1 to 388.6
        // degrees. Equal angles are left equal.
        const double start = a.start_angle * QX_DEGREES_PER_RADIAN;
        double end = a.end_angle * QX_DEGREES_PER_RADIAN;
        if (start > end)
            end += 360.0;
        const double centre[2] = {a.origin.x, a.origin.y};
        int status = 0;
        add_nfig_arc(s.ws, centre, a.radius, start, end, thickness, line_type, s.layer, colour, s.buffer, &status);
        if (status != 0)
            progress_error("Error create dimension arc failed\n");
        dsg_appended(s, status);
    }
}

// The centre sums and count, and the radius, over lines and arcs.
struct dsg_extent {
    // The functions that fill the sums leave count alone; the caller sets it to the number of
    // items before dividing.
    double sum[2];
    int count;
};

// A line counts with its midpoint and an arc with the centre of its circle, not with the middle of
// the drawn part.
void dsg_add_centre(dsg_extent &e, const dim2_graphics &g)
{
    if (g.sub_type == DIM2_LINE) {
        const dim2_line &l = g.dim_graphics.dim_line;
        e.sum[0] += (l.start.x + l.end.x) / 2;
        e.sum[1] += (l.start.y + l.end.y) / 2;
    } else if (g.sub_type == DIM2_ARC) {
        e.sum[0] += g.dim_graphics.dim_arc.origin.x;
        e.sum[1] += g.dim_graphics.dim_arc.origin.y;
    }
}

// The distance from c that a figure can reach. For an arc the whole circle is taken, whatever its
// angles, so the result may be larger than needed but not too small: origin (3, 4) seen from (0,
// 0) with radius 2 gives 7. Other sub-types give 0 and so never raise the radius.
double dsg_reach(const double c[2], const dim2_graphics &g)
{
    if (g.sub_type == DIM2_LINE) {
        const dim2_line &l = g.dim_graphics.dim_line;
        return std::max(std::hypot(l.start.x - c[0], l.start.y - c[1]), std::hypot(l.end.x - c[0], l.end.y - c[1]));
    }
    if (g.sub_type == DIM2_ARC) {
        const dim2_arc &a = g.dim_graphics.dim_arc;
        return std::hypot(a.origin.x - c[0], a.origin.y - c[1]) + a.radius;
    }
    return 0.0;
}

// The figure made for a terminator, in the terminator's own style.
dim2_graphics dsg_term_figure(const dim2_term_symbol *s, int sub_type)
{
    // Zeroed first, so the geometry stays empty until the caller fills in the line or arc that
    // matches sub_type.
    dim2_graphics g{};
    g.type = 2;
    g.sub_type = sub_type;
    g.visible = s->visible;
    g.colour = s->colour;
    g.line_font = s->line_font;
    g.line_density = s->line_density;
    g.line_width = s->line_width;
    return g;
}

// The arrow code of a terminator CATIA draws as an arrow; 0 for the others.
int dsg_arrow_code(const dim2_term_symbol *s)
{
    // The last value in each chain is the default for sub-types not listed. A result of 0 makes
    // the caller build the terminator from circles and crosses instead.
    if (s->type == 1)
        return s->sub_type == 2 ? 1 : s->sub_type == 3 ? 2 : s->sub_type == 4 ? 6 : 5;
    if (s->type == 5)
        return s->sub_type == 3 ? 4 : 3;
    return 0;
}

// Terminator sizes are given in millimetres with the rux options.
double dsg_divisor(const cat_write_state *ws, double d)
{
    // The divisor is scaled instead of the size, which comes to the same: length / (3 / units)
    // equals length * units / 3. The test for units above zero also keeps the division defined.
    return ws->opts.rux_options && ws->units > 0 ? d / ws->units : d;
}

// Gives the store's graphics and the extra figures one common numbering: 0 to ngraphics - 1 are
// the store's, the rest index extra from 0. The result may be null for a store graphic. A pointer
// into extra holds only while the vector does not grow, so this is called after all terminators
// are done.
const dim2_graphics *dsg_at(const dimension2 *d, const std::vector<dim2_graphics> &extra, int k)
{
    if (k < d->ngraphics)
        return d->graphics ? d->graphics[k] : nullptr;
    return &extra[size_t(k - d->ngraphics)];
}
}  // namespace

// Diameter 10 with n = 5 gives radii 5, 4, 3, 2 and 1, concentric rings that stand for a filled
// dot; n = 1 gives the outline alone. Every ring runs from 0 to the full-circle end angle.
void add_dim2_term_circles(cat_write_state *, std::vector<dim2_graphics> *list, int n, const dim2_term_symbol *s)
{
    for (int i = 0; i < n; ++i) {
        dim2_graphics g = dsg_term_figure(s, DIM2_ARC);
        g.dim_graphics.dim_arc =
            dim2_arc{{s->position.x, s->position.y}, s->diam / 2 * (n - i) / n, 0.0, k_dsg_full_circle};
        list->push_back(g);
    }
}

void add_dim2_term_cross(cat_write_state *ws, std::vector<dim2_graphics> *list, int diagonal, const dim2_term_symbol *s)
{
    // Here d is half the extent of the cross along x and y. Inside a circle it comes from the
    // diameter, otherwise from the length: without the units scaling, diameter 6 gives 3, the
    // circle's own radius, and length 6 gives 2.
    const bool in_circle = s->type == 4 && s->sub_type == 5;
    const double d = in_circle ? s->diam / dsg_divisor(ws, 2.0) : s->length / dsg_divisor(ws, 3.0);
    const double x = s->position.x, y = s->position.y;
    // Both lines start as copies of one styled figure, so only their end points differ.
    dim2_graphics a = dsg_term_figure(s, DIM2_LINE), b = a;
    if (diagonal) {
        a.dim_graphics.dim_line = dim2_line{{x - d, y - d}, {x + d, y + d}};
        b.dim_graphics.dim_line = dim2_line{{x + d, y - d}, {x - d, y + d}};
    } else {
        a.dim_graphics.dim_line = dim2_line{{x - d, y}, {x + d, y}};
        b.dim_graphics.dim_line = dim2_line{{x, y - d}, {x, y + d}};
    }
    list->push_back(a);
    list->push_back(b);
}

// Runs in a fixed order: terminators, texts, centre, radius, then the remaining graphics. The
// first two switch off flags of store graphics, so they must come before the last pass, and the
// radius can only be measured once the centre is final.
int wr_dim2_symbol_graphics_catia(cat_write_state *ws, gco_data *entries, int gco_id, double scale, double *cx,
                                  double *cy, double *radius, nfig_buffer *buffer)
{
    dsg_setup s = dsg_start(ws, entries, gco_id, buffer);
    const dimension2 *d = static_cast<const dimension2 *>(s.entry->entity);
    if (!d)
        return 0;
    // The figures of crosses, dots, circles and X's go into a list of our
    // own, so that writing the store twice writes the same symbol.
    std::vector<dim2_graphics> extra;
    // One flag per item in dsg_at's numbering, 1 meaning that the last pass draws it. The vector
    // starts with the store's graphics and grows with extra.
    std::vector<int> flags(size_t(std::max(d->ngraphics, 0)), 1);
    for (int k = 0; k < d->nsymbols && d->term_symbols; ++k) {
        const dim2_term_symbol *t = d->term_symbols[k];
        if (!t || t->visible == 'n')
            continue;
        if (const int code = dsg_arrow_code(t)) {
            // The angle is in degrees. A terminator at (10, 0) with length 6 and angle 90 ends at
            // (10, 6), and at scale 1 without the rux options its size is 6 / 3 = 2.
            const double a = t->angle / QX_DEGREES_PER_RADIAN;
            const double start[3] = {t->position.x, t->position.y, 0.0};
            const double end[3] = {start[0] + t->length * std::cos(a), start[1] + t->length * std::sin(a), 0.0};
            double width = t->line_width;
            const int thickness = map_line_density_catia(t->line_density, &width);
            int status = 0;
            add_nfig_terminator(ws, start, end, scale * t->length / dsg_divisor(ws, 3.0), code, thickness,
                                map_font_catia(t->line_font), s.layer,
                                s.colour_override ? s.colour_override : t->colour, buffer, &status);
            if (status != 0) {
                progress_error("Error create arrow/dimension failed\n");
            } else {
                // The store also holds the lines that picture this terminator. Now that the arrow
                // is in the buffer they are switched off, or it would be drawn twice. After a
                // failed arrow they stay on and are drawn in its place. Indices outside the
                // store's graphics are ignored.
                for (int g = 0; g < t->ngraphics && t->graphics; ++g)
                    if (t->graphics[g] >= 0 && t->graphics[g] < d->ngraphics)
                        flags[size_t(t->graphics[g])] = 0;
            }
            dsg_appended(s, status);
            continue;
        }
        // The size before the figures are added tells how many this terminator brings, which may
        // be none for a type not handled below.
        const size_t before = extra.size();
        // Types 2 and 7 become an upright cross and type 6 a diagonal one. Type 3, and type 4 with
        // sub-type 3, become a dot of five rings. Any other type 4 is a single circle, with an
        // upright cross inside it for sub-type 5.
        if (t->type == 2 || t->type == 7)
            add_dim2_term_cross(ws, &extra, 0, t);
        else if (t->type == 3 || (t->type == 4 && t->sub_type == 3))
            add_dim2_term_circles(ws, &extra, 5, t);
        else if (t->type == 4) {
            add_dim2_term_circles(ws, &extra, 1, t);
            if (t->sub_type == 5)
                add_dim2_term_cross(ws, &extra, 0, t);
        } else if (t->type == 6)
            add_dim2_term_cross(ws, &extra, 1, t);
        // Keeps flags as long as the store's graphics and extra together; the passes below take
        // their item count from it.
        flags.resize(flags.size() + (extra.size() - before), 1);
    }

    // The sums start from the caller's values, so a fresh caller has to pass zeros.
    dsg_extent e{{*cx, *cy}, 0};
    if (d->ntext >= 1) {
        // The text writer gets fresh sums and gives back the mean origin of its runs, so all texts
        // together weigh as one item. With texts at (4, 0) and one line centred on (0, 0), the
        // symbol's centre is (2, 0). It may also raise the radius and clear flags of graphics that
        // belong to frames and scores.
        double tx = 0, ty = 0;
        wr_dim2_symbol_text_catia(ws, entries, gco_id, flags.data(), scale, &tx, &ty, radius, buffer);
        e.sum[0] += tx;
        e.sum[1] += ty;
        e.count = 1;
    }
    const int items = int(flags.size());
    // Flags and visibility are not looked at here or in the radius pass, so hidden or replaced
    // graphics still take part in the symbol's centre and size.
    for (int k = 0; k < items; ++k)
        if (const dim2_graphics *g = dsg_at(d, extra, k))
            dsg_add_centre(e, *g);
    e.count += items;
    // With nothing to place, the centre stays where the caller's sums put
    // it.
    if (e.count > 0) {
        *cx = e.sum[0] / e.count;
        *cy = e.sum[1] / e.count;
    }
    const double c[2] = {*cx, *cy};
    for (int k = 0; k < items; ++k)
        if (const dim2_graphics *g = dsg_at(d, extra, k))
            *radius = std::max(*radius, dsg_reach(c, *g));
    // Appends what is left: items whose flag is still 1 and that are not marked invisible.
    for (int k = 0; k < items; ++k) {
        const dim2_graphics *g = dsg_at(d, extra, k);
        if (g && flags[size_t(k)] == 1 && g->visible != 'n')
            dsg_item(s, *g);
    }
    return s.status;
}

// The scale has no name because hatching does not use it; it is there so that the function fits
// dsg_graphics_writer.
int wr_xhatch_symbol_graphics_catia(cat_write_state *ws, gco_data *entries, int gco_id, double, double *cx, double *cy,
                                    double *radius, nfig_buffer *buffer)
{
    dsg_setup s = dsg_start(ws, entries, gco_id, buffer);
    const xhatch *x = static_cast<const xhatch *>(s.entry->entity);
    if (!x)
        return 0;
    // A missing array counts as empty and a negative count as zero, so the loops below need to
    // test only the single pointers.
    const int nb = x->graphics ? std::max(x->ngraphics, 0) : 0, nl = x->lines ? std::max(x->nlines, 0) : 0;
    dsg_extent e{{*cx, *cy}, nb + nl};
    for (int k = 0; k < nb; ++k)
        if (x->graphics[k])
            dsg_add_centre(e, *x->graphics[k]);
    for (int k = 0; k < nl; ++k)
        if (const dim2_line *l = x->lines[k]) {
            e.sum[0] += (l->start.x + l->end.x) / 2;
            e.sum[1] += (l->start.y + l->end.y) / 2;
        }
    if (e.count > 0) {
        *cx = e.sum[0] / e.count;
        *cy = e.sum[1] / e.count;
    }
    // Fixed before the radius loops, as every distance below is measured from the final centre.
    const double c[2] = {*cx, *cy};
    for (int k = 0; k < nb; ++k)
        if (x->graphics[k])
            *radius = std::max(*radius, dsg_reach(c, *x->graphics[k]));
    for (int k = 0; k < nl; ++k)
        if (const dim2_line *l = x->lines[k])
            *radius = std::max({*radius, std::hypot(l->start.x - c[0], l->start.y - c[1]),
                                std::hypot(l->end.x - c[0], l->end.y - c[1])});
    // Hatch lines carry no style of their own here and borrow that of the last boundary figure
    // present. An invisible figure is not drawn but still lends its style.
    const dim2_graphics *last = nullptr;
    for (int k = 0; k < nb; ++k)
        if (const dim2_graphics *g = x->graphics[k]) {
            last = g;
            if (g->visible != 'n')
                dsg_item(s, *g);
        }
    // Defaults for a hatching without boundary figures: thickness 2 and the override colour, or 0
    // if there is none.
    int thickness = 2, colour = s.colour_override;
    if (last) {
        double width = last->line_width;
        thickness = map_line_density_catia(last->line_density, &width);
        // The entity's colour attribute goes before the boundary's colour, as it does for the
        // boundary itself in dsg_item.
        if (!colour)
            colour = last->colour;
    }
    // Hatch lines always use line type 1, whatever the font of the boundary, and those too short
    // are left out with a warning by dsg_line.
    for (int k = 0; k < nl; ++k)
        if (x->lines[k])
            dsg_line(s, *x->lines[k], thickness, 1, colour);
    return s.status;
}

namespace {
// Writes the symbol of one entity from its figures: the status of the
// symbol's writing.
typedef int (*dsg_graphics_writer)(cat_write_state *, gco_data *, int, double, double *, double *, double *,
                                   nfig_buffer *);
// Shared by dimensions and hatchings, which differ in the figure writer, the word in the report
// and whether the element number is reported. All figures are gathered in a local buffer first,
// since the symbol needs its centre and radius when it is written.
int dsg_entity_symbol(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double scale,
                      dsg_graphics_writer graphics, const char *type_word, bool report_element)
{
    gco_data *entry = &entries[gco_id];
    int32_t kind = 0, value = 0;
    const int colour = get_colour_attribute(entries, gco_id, &kind, &value) == 0 && kind == 1 ? value : 0;
    // Zeros, because the figure writers add to the incoming centre and only ever raise the radius.
    double cx = 0, cy = 0, radius = 0;
    nfig_buffer buffer;
    graphics(ws, entries, gco_id, scale, &cx, &cy, &radius, &buffer);
    // The layer is set after the figures are gathered and before the symbol is written. The
    // figures themselves carry the layer found by dsg_start.
    int layer = dim2_element_layer(entry), ier = 0;
    set_cat_layer(ws, model, &layer, &ier);
    int element = 0, status = 0;
    char *name = nullptr;
    wr_symbol_catia(ws, cx, cy, radius, &buffer, colour, &element, &name, &status);
    // Replaces the -9999 mark with the symbol's real element number; a failed symbol leaves the
    // entry as the figure writer left it.
    if (status == 0)
        entry->tg_id = map_catia_tgid(gco_id, element);
    // Dimensions report -1 in place of the element number.
    report_cat_write(ws, model, gco_id, entry->he_id, report_element ? element : -1, status, type_word);
    if (report_element)
        progress_info("Info: Added xhatch %s catia id %d\n", name ? name : "", element);
    else
        progress_info("Info: Added symdol %s catia id %d\n", name ? name : "", element);
    // The name from wr_symbol_catia is owned here. It may still be null, hence the empty string in
    // the messages above.
    free(name);
    return status;
}
}  // namespace

int wr_dim_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double scale)
{
    return dsg_entity_symbol(ws, model, entries, gco_id, scale, wr_dim2_symbol_graphics_catia, "dimension", false);
}

int wr_xhatch_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double scale)
{
    return dsg_entity_symbol(ws, model, entries, gco_id, scale, wr_xhatch_symbol_graphics_catia, "xhatch", true);
}
