// The outline of a stroked text frame: its edges and compartment dividers
// as frame lines of the stroked record, the leaders fitted to them.
#include "plugin/pmi/dim_preprocess.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_text_checks.h"

#include <cstdlib>

namespace {

// Appends the edges and dividers of a text frame to a record's graphics as separate lines, then
// fits the record's straight leaders to them. add_frame_outline_lines reserves the lines its frame
// kind needs, fills them in order and styles each through set_frame_line_style, which checks the
// index against a graphics count that must already be raised. Divider counts are clamped first, as
// they decide both how many lines are reserved and how many outline entries are read.
int clamp_dividers(int n)
{
    return n < 0 ? 0 : n > DIM2_FRAME_DIVIDERS_MAX ? DIM2_FRAME_DIVIDERS_MAX : n;
}

}  // namespace

int set_frame_line_style(dimension2 *record, int item, frame_outline outline)
{
    if (!record || !record->graphics || item < 0 || item >= record->ngraphics || !record->graphics[item])
        return -1;
    dim2_graphics *g = record->graphics[item];
    g->visible = 'y';
    g->colour = outline.colour;
    g->line_font = 1;
    g->line_density = 3;
    g->line_width = -1.0;
    // Count and pointer are cleared together, so no symbol can be looked up in the freed list.
    g->nsymbols = 0;
    free(g->term_symbols);
    g->term_symbols = nullptr;
    return 0;
}

int add_frame_outline_lines(dimension2 *record, frame_outline outline)
{
    if (!record)
        return -1;
    const int nu = clamp_dividers(outline.n_upper), nl = clamp_dividers(outline.n_lower);
    const int single = outline.kind == DIM2_FRAME_KIND_SINGLE;
    // Two upper dividers make 6 lines in a single frame; with one lower divider as well, a
    // composite frame has 8, its middle line included.
    const int grown = single ? nu + 4 : nu + nl + 5;
    const double H = outline.height, h2 = single ? 0.0 : H / 2.0;
    const int base = record->ngraphics > 0 && record->graphics ? record->ngraphics : 0;
    dim2_graphics **list =
        static_cast<dim2_graphics **>(realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(base + grown)));
    if (!list) {
        progress_error("ERROR: malloc failed for the frame lines\n");
        return -1;
    }
    // Stored at once, because realloc may have released the old block. If a later allocation
    // fails, the count still covers only the earlier graphics.
    record->graphics = list;
    for (int i = 0; i < grown; i++) {
        list[base + i] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        if (!list[base + i]) {
            for (int k = 0; k < i; k++)
                free(list[base + k]);
            progress_error("ERROR: malloc failed for the frame lines\n");
            return -1;
        }
    }
    record->ngraphics = base + grown;
    int written = 0;
    auto line = [&](double x0, double y0, double x1, double y1) {
        dim2_graphics *g = list[base + written];
        g->type = DIM2_GRA_FRAME;
        g->sub_type = DIM2_LINE;
        g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
        set_frame_line_style(record, base + written, outline);
        written++;
    };
    const double *x = outline.x, *y = outline.y;
    // With dividers the last one closes the row: for x from 0 to 10 and dividers at 30 and 50 the
    // top edge runs from 0 to 50.
    const double right_upper = nu > 0 ? outline.x_upper[nu - 1] : x[1];
    line(x[0], y[0], x[0], y[0] + H);
    line(x[1], y[1], x[1], y[1] + H);
    line(x[0], y[0] + H, right_upper, y[0] + H);
    for (int i = 0; i < nu; i++)
        line(outline.x_upper[i], y[1] + h2, outline.x_upper[i], y[1] + H);
    if (single) {
        line(x[0], y[0], right_upper, y[0]);
    } else if (outline.kind == DIM2_FRAME_KIND_COMPOSITE) {
        for (int i = 0; i < nl; i++)
            line(outline.x_lower[i], y[1], outline.x_lower[i], y[1] + h2);
        line(x[1], y[1] + h2, right_upper, y[1] + h2);
        // Without lower dividers the lower row ends where the upper one does.
        line(x[0], y[0], nl > 0 ? outline.x_lower[nl - 1] : right_upper, y[0]);
    }
    // A kind that is neither single nor composite draws fewer lines than reserved; the spare ones
    // are freed and the count cut back.
    if (written != grown) {
        progress_error("Error - Frame lines inconsistency (%d - %d)\n", grown, written);
        for (int i = written; i < grown; i++)
            free(list[base + i]);
        record->ngraphics = base + written;
    }
    // Nothing lies strictly inside an empty box, so leaders move only where they meet frame lines.
    const double box[4] = {0.0, 0.0, 0.0, 0.0};
    for (int g = 0; g < record->ngraphics; g++)
        if (list[g] && list[g]->type == DIM2_GRA_LEADER && list[g]->sub_type == DIM2_LINE)
            fit_leader_to_frame(record, g, box, 0.0);
    return 0;
}
