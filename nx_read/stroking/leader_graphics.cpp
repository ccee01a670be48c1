// Graphics items and terminator symbols appended to a DIMENSION2 record;
// see leader_graphics.h.
#include "nx_read/stroking/leader_graphics.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <cstdlib>

// Grows the graphics and terminator symbol arrays of a DIMENSION2 record and fills their items. A
// caller first reserves room, getting the index of the new item or -1, and then applies the set
// functions to it. The record's pointers and counts change only once all memory is there, so a
// failed reservation leaves it as it was.
int reserve_dim2_graphics(dimension2 *d, int m, const char *who)
{
    if (m <= 0)
        return d->ngraphics;
    const int n = d->ngraphics > 0 ? d->ngraphics : 0;
    // The items are made before the record's array is touched, so running out here needs no
    // undoing in the record.
    dim2_graphics **items = static_cast<dim2_graphics **>(calloc(static_cast<size_t>(m), sizeof(dim2_graphics *)));
    bool ok = items != nullptr;
    for (int i = 0; ok && i < m; i++) {
        items[i] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        ok = items[i] != nullptr;
    }
    dim2_graphics **grown = nullptr;
    if (ok) {
        // Once this succeeds the old d->graphics pointer may be stale, so nothing may return
        // before the new one is stored.
        grown =
            static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * static_cast<size_t>(n + m)));
        ok = grown != nullptr;
    }
    if (!ok) {
        for (int i = 0; items && i < m; i++)
            free(items[i]);
        free(items);
        progress_error("ERROR: no memory for %d more dim2 graphics (%s)\n", m, who);
        return -1;
    }
    for (int i = 0; i < m; i++) {
        items[i]->visible = 'y';
        items[i]->line_font = 1;
        items[i]->line_density = 1;
        items[i]->line_width = -1.0;
        grown[n + i] = items[i];
    }
    // Frees only the temporary array; the items now belong to the record.
    free(items);
    d->graphics = grown;
    d->ngraphics = n + m;
    // Index of the first new item: with 4 present and 3 added, it returns 4 and the count becomes
    // 7.
    return n;
}

int reserve_dim2_symbol(dimension2 *d, const char *who)
{
    const int n = d->nsymbols > 0 ? d->nsymbols : 0;
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    // Skipped when the symbol itself could not be made, so one test covers both failures.
    dim2_term_symbol **grown =
        s ? static_cast<dim2_term_symbol **>(realloc(d->term_symbols, sizeof(dim2_term_symbol *) * (n + 1))) : nullptr;
    if (!grown) {
        free(s);
        progress_error("ERROR: no memory for a dim2 terminator symbol (%s)\n", who);
        return -1;
    }
    s->visible = 'y';
    s->line_font = 1;
    s->line_density = 1;
    s->line_width = -1.0;
    grown[n] = s;
    d->term_symbols = grown;
    d->nsymbols = n + 1;
    return n;
}

// Appends without looking for duplicates; on failure it returns -1, logs nothing and keeps the old
// list.
int list_symbol_on_graphic(dim2_graphics *g, int s)
{
    const int n = g->nsymbols > 0 ? g->nsymbols : 0;
    int32_t *grown = static_cast<int32_t *>(realloc(g->term_symbols, sizeof(int32_t) * (n + 1)));
    if (!grown)
        return -1;
    grown[n] = s;
    g->term_symbols = grown;
    g->nsymbols = n + 1;
    return 0;
}

void set_dim2_line(dim2_graphics *g, int type, double x1, double y1, double x2, double y2)
{
    g->type = type;
    // Tells which member of dim_graphics is filled, so the two must change together.
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line.start.x = x1;
    g->dim_graphics.dim_line.start.y = y1;
    g->dim_graphics.dim_line.end.x = x2;
    g->dim_graphics.dim_line.end.y = y2;
}

void set_dim2_arc(dim2_graphics *g, int type, double cx, double cy, double radius, double start, double end)
{
    g->type = type;
    g->sub_type = DIM2_ARC;
    g->dim_graphics.dim_arc.origin.x = cx;
    g->dim_graphics.dim_arc.origin.y = cy;
    g->dim_graphics.dim_arc.radius = radius;
    g->dim_graphics.dim_arc.start_angle = start;
    g->dim_graphics.dim_arc.end_angle = end;
}

void set_dim2_style(dim2_graphics *g, int colour, int font, int density, double width)
{
    g->colour = colour;
    g->line_font = font;
    g->line_density = density;
    g->line_width = width;
}

int append_dim2_pcurve_item(dimension2 *d, int type, int id, int colour)
{
    const int n = reserve_dim2_graphics(d, 1, "pcurve item");
    if (n < 0)
        return -1;
    // Fetched after the reservation, which may have moved the array.
    dim2_graphics *g = d->graphics[n];
    g->type = type;
    g->sub_type = DIM2_PCURVE;
    g->dim_graphics.dim_pcurve = id;
    set_dim2_style(g, colour, 1, 1, -1.0);
    return 0;
}
