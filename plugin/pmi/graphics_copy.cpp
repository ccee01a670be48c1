// Graphics copy of the stroked record and symbol polylines.
#include "plugin/pmi/graphics_copy.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/leader_symbols.h"
#include "plugin/pmi/dim_check_records.h"

#include <cstdlib>

namespace {

// Partitions a source dimension's graphics by index into leader or dimension lines and the rest,
// then rebuilds both groups at the end of the stroked record's list. Each copied graphic is
// appended first and its terminator symbols are stroked straight after it, so list order ties the
// symbol lines to their carrier. Open polylines reach the same list as separate two-point
// segments. The list grows through realloc, so a pointer to the graphics array held across an
// append may be stale, while the graphics themselves stay put.
bool is_leader_or_dim_line(const dim2_graphics *g)
{
    return g && (g->type == DIM2_GRA_DIMENSION || g->type == DIM2_GRA_LEADER) && g->sub_type == DIM2_LINE;
}

// Appends one graphic (owned by the record from here on): 0, or -1 when
// the list cannot grow (the graphic is not taken).
int append_graphic(dimension2 *d, dim2_graphics *g)
{
    // The result goes into a local first, because a failed realloc leaves the old array valid and
    // the record must keep it. The count rises only after the slot is filled, so the list never
    // counts an unset entry.
    dim2_graphics **grown =
        static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * (d->ngraphics + 1)));
    if (!grown)
        return -1;
    grown[d->ngraphics] = g;
    d->graphics = grown;
    d->ngraphics++;
    return 0;
}

// Enlarges the graphics list by n, with the log lines of the copy.
int reserve_graphics(dimension2 *d, int n)
{
    // Only the array is resized here; ngraphics stays as it is until append_graphic counts each
    // entry. With 3 graphics and n = 4 the block gets 8 slots, one more than the 7 needed.
    const int from = d->ngraphics, to = d->ngraphics + n;
    const char *how = d->graphics ? "realloc" : "malloc";
    progress_debug("INFO : %s dim2s->graphics from %d to %d\n", how, from, to);
    dim2_graphics **grown = static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * (to + 1)));
    if (!grown) {
        progress_debug("INFO : ERROR %s dim2s->graphics from %d to %d\n", how, from, to);
        return -1;
    }
    d->graphics = grown;
    progress_debug("INFO : After %s dim2s->graphics from %d to %d\n", how, from, to);
    return 0;
}

// k is the index of the carrying graphic in the source, whereas i is only its position in the
// current pass and serves the log. Call it directly after appending the carrier.
void stroke_symbols_behind(dimension2 *source, dimension2 *stroked, int i, int k)
{
    // The current end of the list is the starting position handed to the symbol stroking, which
    // takes it by address together with the record.
    int igra = stroked->ngraphics;
    progress_debug("     : i=%d, k=%d, igra=%d, dim2s->ngra=%d\n", i, k, igra, stroked->ngraphics);
    stroke_dim2_leader_symbols(stroked, &igra, source, k);
    progress_debug("     : i=%d, k=%d, igra=%d, dim2s->ngra=%d (after stroke_dim2_symbol)\n", i, k, igra,
                   stroked->ngraphics);
}

}  // namespace

// Every path returns 0, so a copy cut short by failed memory shows in the log and not in the
// result. What was appended before that stays in the stroked record.
int stroke_copy_dim2_graphics(dimension2 *source, dimension2 *stroked)
{
    if (!source || !stroked || source->ngraphics <= 0 || !source->graphics)
        return 0;
    // This total covers leaders only and feeds the log lines; no allocation or loop below depends
    // on it.
    int nlsymbols = 0;
    for (int i = 0; i < source->ngraphics; i++) {
        const dim2_graphics *g = source->graphics[i];
        if (g && g->type == DIM2_GRA_LEADER)
            nlsymbols += g->nsymbols;
    }
    if (source->nsymbols < nlsymbols)
        progress_debug("nlsymbols = %d, nsymbols = %d\n", nlsymbols, source->nsymbols);
    // Either group may hold every source graphic, so both index arrays get the full count.
    int *leaders = static_cast<int *>(malloc(sizeof(int) * source->ngraphics));
    if (!leaders) {
        progress_error("ERROR: malloc failed for leaders\n");
        return 0;
    }
    int *others = static_cast<int *>(malloc(sizeof(int) * source->ngraphics));
    if (!others) {
        progress_error("ERROR: malloc failed for others\n");
        free(leaders);
        return 0;
    }
    int nleaders = 0, nothers = 0;
    for (int i = 0; i < source->ngraphics; i++) {
        // For a leader line, a graphic of another sub-type and a dimension line, leaders becomes
        // {0, 2} and others {1}. The stroked order is then 0, 2, 1, each followed by its symbols.
        // Null entries go into neither group.
        if (is_leader_or_dim_line(source->graphics[i])) {
            progress_debug("INFO : Leader/Dim line[%d] = %d\n", nleaders, i);
            leaders[nleaders++] = i;
        } else if (source->graphics[i]) {
            others[nothers++] = i;
        }
    }
    progress_debug("     : No of dim2 graphics = %d\n", source->ngraphics);
    progress_debug("     : No of dim2 leaders/dim_lines = %d\n", nleaders);
    progress_debug("     : No of dim2 leaders symbols = %d\n", nlsymbols);
    if (nleaders != source->ngraphics)
        for (int i = 0; i < source->ngraphics; i++)
            if (source->graphics[i])
                progress_debug("INFO : graphics %d is type %d\n", i, source->graphics[i]->type);

    // The two passes are independent: a failed reservation or a break in this one still lets the
    // others be copied.
    if (nleaders > 0 && reserve_graphics(stroked, nleaders) == 0) {
        for (int i = 0; i < nleaders; i++) {
            const int k = leaders[i];
            const dim2_graphics *from = source->graphics[k];
            progress_debug("INFO : processing leader/dim_line %d (%d), igra = %d\n", i, k, stroked->ngraphics);
            // Zeroed memory leaves the copy without terminator symbols of its own, since they are
            // added as separate graphics below.
            dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
            // Until the append succeeds the graphic belongs to this function and must be freed
            // here. Afterwards the record owns it, and the fields are filled through the same
            // pointer.
            if (!g || append_graphic(stroked, g) != 0) {
                free(g);
                progress_error("ERROR: malloc failed for leaders\n");
                break;
            }
            g->type = from->type;
            g->sub_type = DIM2_LINE;
            g->dim_graphics.dim_line = from->dim_graphics.dim_line;
            g->visible = from->visible;
            g->colour = from->colour;
            g->line_font = from->line_font;
            g->line_density = from->line_density;
            g->line_width = from->line_width;
            if (from->nsymbols > 0 && from->term_symbols)
                stroke_symbols_behind(source, stroked, i, k);
        }
    }
    if (nothers > 0 && reserve_graphics(stroked, nothers) == 0) {
        for (int i = 0; i < nothers; i++) {
            const int k = others[i];
            // Other graphics can have different geometry in dim_graphics, so they need the full
            // copy instead of the field by field one used for lines.
            dim2_graphics *g = copy_dim2_graphics(source->graphics[k]);
            if (!g || append_graphic(stroked, g) != 0) {
                free_dim2_graphics(&g);
                progress_error("ERROR: malloc failed for others\n");
                break;
            }
            if (source->graphics[k]->nsymbols > 0 && source->graphics[k]->term_symbols)
                stroke_symbols_behind(source, stroked, i, k);
        }
    }
    free(leaders);
    free(others);
    progress_debug("     : Dim2s after symbol stroking\n");
    // The dump of the whole record runs only when debug logging is on.
    if (g_run_log.progress_debug_enabled)
        print_dimension2(stroked);
    return 0;
}

int add_polyline_as_dim2_symbol(dimension2 *stroked, const dimension2 *source, const double *points, int n)
{
    if (!stroked || !points || n < 2)
        return 0;
    // These defaults apply when the source offers neither a graphic nor a sub-text to take the
    // style from.
    int colour = 0, font = 1, density = 1;
    double width = -1.0;
    if (source && source->ngraphics > 0 && source->graphics && source->graphics[0]) {
        const dim2_graphics *g = source->graphics[0];
        colour = g->colour;
        font = g->line_font;
        density = g->line_density;
        width = g->line_width;
    } else if (source && source->ntext > 0 && source->text && source->text[0] && source->text[0]->nstxt > 0 &&
               source->text[0]->stxt && source->text[0]->stxt[0]) {
        // A sub-text supplies only colour and density, so the line font stays 1 and the width
        // -1.0.
        const dim2_subtext *s = source->text[0]->stxt[0];
        colour = s->params.colour;
        density = s->params.text_density;
    }
    // If memory fails midway, the segments already appended remain and 0 is returned as usual.
    for (int i = 0; i + 1 < n; i++) {
        dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        if (!g || append_graphic(stroked, g) != 0) {
            free(g);
            progress_error("ERROR: malloc failed for symbol polyline\n");
            return 0;
        }
        g->type = DIM2_GRA_SYMBOL;
        g->sub_type = DIM2_LINE;
        // Points are three values apart. Segment 1 runs from points[3], points[4] to points[6],
        // points[7], skipping the z values at 5 and 8.
        g->dim_graphics.dim_line.start = {points[3 * i], points[3 * i + 1]};
        g->dim_graphics.dim_line.end = {points[3 * i + 3], points[3 * i + 4]};
        g->visible = 'y';
        g->colour = colour;
        g->line_font = font;
        g->line_density = density;
        g->line_width = width;
    }
    return 0;
}
