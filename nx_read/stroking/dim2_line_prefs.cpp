// Line preferences onto a DIMENSION2 record's graphics; see dim2_line_prefs.h.
#include "nx_read/stroking/dim2_line_prefs.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"

// Gives the record's graphics their colour, font, density and width in one walk, counting
// dimension and extension lines as it meets them. The count picks the preference triple, so the
// order of the graphics matters: the second line of a kind gets its own triple, while a third
// falls back to the first's. Null entries are skipped but still count in the indexes handed back.
void apply_dim2_line_preferences(dimension2 *record, const nx_drf_prefs *prefs, int *first_dim, int *first_ext)
{
    int dims = 0, exts = 0, dim0 = -1, ext0 = -1;
    for (int i = 0; i < record->ngraphics; i++) {
        dim2_graphics *g = record->graphics[i];
        if (!g)
            continue;
        int triple = 47;
        if (g->type == 0) {
            if (dim0 < 0)
                dim0 = i;
            if (++dims == 2)
                triple = 50;
        } else if (g->type == 1) {
            if (ext0 < 0)
                ext0 = i;
            triple = ++exts == 2 ? 44 : 41;
        }
        const int font = drf_mpi(*prefs, triple + 1), density = drf_mpi(*prefs, triple + 2);
        g->colour = get_ug_colour_rgb(drf_mpi(*prefs, triple));
        g->line_font = font >= 2 && font <= 7 ? font : 1;
        g->line_density = density == 2 || density == 3 ? density : 1;
        g->line_width = -1.0;
    }
    if (first_dim)
        *first_dim = dim0;
    if (first_ext)
        *first_ext = ext0;
}
