// Preferences, order and retyping of a walked DIMENSION2 record; see
// dim2_prefs.h.
#include "nx_read/stroking/dim2_prefs.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Graphics kinds.
const int DIMENSION_LINE = 0, EXTENSION_LINE = 1, LEADER = 2;
// Terminator symbol type of a triangle.
const int TRIANGLE = 5;
// Two points closer than this in x and in y are one (record units).
const double SAME_POINT = 1e-4;

bool is_line(const dim2_graphics *g, int type)
{
    return g && g->type == type && g->sub_type == DIM2_LINE;
}

bool same(const dim2_point2 &a, const dim2_point2 &b)
{
    // Each axis is tested alone, so points 0.00009 apart in both x and y still count as one.
    return fabs(a.x - b.x) < SAME_POINT && fabs(a.y - b.y) < SAME_POINT;
}

int font_of(int pref)
{
    // Fonts outside 1 to 7 become 1, which also covers preferences left at zero.
    return pref >= 1 && pref <= 7 ? pref : 1;
}

int density_of(int pref)
{
    return pref == 2 || pref == 3 ? pref : 1;
}

}  // namespace

int ask_dim2_object_prefs(int tag, nx_drf_prefs *prefs, const char *context)
{
    memset(prefs, 0, sizeof *prefs);
    if (check_uf_status(context ? context : "calling UF_DRF_ask_object_preferences",
                        UF_DRF_ask_object_preferences(static_cast<tag_t>(tag), prefs->mpi, prefs->mpr, prefs->radius,
                                                      prefs->diameter)) == 0)
        return 0;
    // Cleared again because the failed call may have filled part of the arrays.
    memset(prefs, 0, sizeof *prefs);
    if (UF_DRF_ask_preferences(prefs->mpi, prefs->mpr, prefs->radius, prefs->diameter) == 0) {
        progress_warning("Warning - Drafting object %d read with the part's drafting preferences\n", tag);
        return 1;
    }
    memset(prefs, 0, sizeof *prefs);
    // With each integer preference at 1, fonts, densities and colour numbers get a usable value;
    // the real-valued ones stay 0. The result of 1 tells the caller that these are not the
    // object's own preferences.
    for (int &v : prefs->mpi)
        v = 1;
    progress_warning("Warning - Drafting object %d read without drafting preferences\n", tag);
    return 1;
}

void sort_dim2_graphics_by_kind(dimension2 *record)
{
    if (!record || record->ngraphics <= 1 || !record->graphics)
        return;
    const int n = record->ngraphics;
    std::vector<int> order;  // old indexes in their new order
    order.reserve(static_cast<size_t>(n));
    // One pass per group keeps the old order inside each: dimension lines, then leaders, then the
    // rest. Types 1, 0, 2, 0 give the order 1, 3, 2, 0.
    for (int pass = 0; pass < 3; pass++)
        for (int i = 0; i < n; i++) {
            const int t = record->graphics[i]->type;
            const int group = t == DIMENSION_LINE ? 0 : t == LEADER ? 1 : 2;
            if (group == pass)
                order.push_back(i);
        }
    // The pointers are copied first because the array is rewritten in place.
    std::vector<dim2_graphics *> old(record->graphics, record->graphics + n);
    std::vector<int> moved_to(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) {
        record->graphics[k] = old[static_cast<size_t>(order[static_cast<size_t>(k)])];
        moved_to[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
    }
    // Symbols refer to graphics by index, so they must follow the move. In the example above
    // moved_to is 3, 0, 2, 1, and a symbol on graphic 1 ends on graphic 0. Indexes out of range
    // are left alone.
    for (int s = 0; s < record->nsymbols; s++) {
        dim2_term_symbol *t = record->term_symbols[s];
        if (t && t->assoc_graphics >= 0 && t->assoc_graphics < n)
            t->assoc_graphics = moved_to[static_cast<size_t>(t->assoc_graphics)];
    }
}

void fix_dim2_triangle_leaders(dimension2 *record)
{
    // Applies to a record with a single triangle symbol and a single text block whose one sub-text
    // has a frame; all its dimension lines then become leaders.
    if (!record || record->nsymbols != 1 || record->term_symbols[0]->type != TRIANGLE || record->ntext != 1)
        return;
    const Gco_char_block2 *block = record->text[0];
    if (!block || block->nstxt != 1 || !block->stxt[0] || !block->stxt[0]->frame)
        return;
    for (int i = 0; i < record->ngraphics; i++)
        if (record->graphics[i]->type == DIMENSION_LINE)
            record->graphics[i]->type = LEADER;
}

void fix_dim2_gdt_leader(dimension2 *record)
{
    if (!record || record->dim_type != DIM2_KIND_GDT || record->nsymbols != 1 || record->ngraphics != 2)
        return;
    dim2_graphics *first = record->graphics[0];
    const dim2_graphics *second = record->graphics[1];
    // The dimension line must come first and the leader second, the order
    // sort_dim2_graphics_by_kind produces; the other way round nothing is changed.
    if (!is_line(first, DIMENSION_LINE) || !is_line(second, LEADER))
        return;
    const dim2_line &a = first->dim_graphics.dim_line;
    const dim2_line &b = second->dim_graphics.dim_line;
    const dim2_point2 &at = record->term_symbols[0]->position;
    // The shared ends in the order they are looked for, each with the
    // free ends it leaves (the first line's, then the second's).
    const dim2_point2 *pairs[4][4] = {{&a.start, &b.start, &a.end, &b.end},
                                      {&a.start, &b.end, &a.end, &b.start},
                                      {&a.end, &b.end, &a.start, &b.start},
                                      {&a.end, &b.start, &a.start, &b.end}};
    // The first shared end found decides, and the search stops there. Lines (0,0)-(10,0) and
    // (10,0)-(20,5) match on the fourth row, leaving (0,0) and (20,5) free: a symbol at either end
    // makes the first line a leader, one at the shared (10,0) does not.
    for (const auto &p : pairs) {
        if (!same(*p[0], *p[1]))
            continue;
        if (same(at, *p[2]) || same(at, *p[3]))
            first->type = LEADER;
        return;
    }
}

void set_dim2_graphic_pref(dimension2 *record, const nx_drf_prefs &prefs, int first, int index)
{
    // An index out of range is ignored, so callers can pass the -1 that stands for no such line.
    if (!record || index < 0 || index >= record->ngraphics)
        return;
    dim2_graphics *g = record->graphics[index];
    g->colour = get_ug_colour_rgb(drf_mpi(prefs, first));
    g->line_font = font_of(drf_mpi(prefs, first + 1));
    g->line_density = density_of(drf_mpi(prefs, first + 2));
    g->line_width = -1.0;
}

void set_dim2_graphics_prefs(dimension2 *record, const nx_drf_prefs &prefs, int *first_dimension, int *first_extension)
{
    int dims = 0, extensions = 0, first_dim = -1, first_ext = -1;
    // A null record skips the loop, and both indexes come back as -1. The count of each kind is
    // tested before it is raised, so 1 means the second line; a third takes the first's
    // preferences again.
    for (int i = 0; record && i < record->ngraphics; i++) {
        const int type = record->graphics[i]->type;
        int pref = 48;  // Arrow Line 1
        if (type == DIMENSION_LINE) {
            if (dims == 0)
                first_dim = i;
            pref = dims == 1 ? 51 : 48;  // Arrow Line 2 for the second
            dims++;
        } else if (type == EXTENSION_LINE) {
            if (extensions == 0)
                first_ext = i;
            pref = extensions == 1 ? 45 : 42;  // Extension Line 2 / 1
            extensions++;
        }
        set_dim2_graphic_pref(record, prefs, pref, i);
    }
    if (first_dimension)
        *first_dimension = first_dim;
    if (first_extension)
        *first_extension = first_ext;
}

void set_dim2_symbol_pref(dimension2 *record, const nx_drf_prefs &prefs, int first, int index)
{
    if (!record || index < 0 || index >= record->nsymbols)
        return;
    dim2_term_symbol *s = record->term_symbols[index];
    // The symbol's two colours are kept the same.
    s->colour = s->int_colour = get_ug_colour_rgb(drf_mpi(prefs, first));
    s->line_font = font_of(drf_mpi(prefs, first + 1));
    s->line_density = density_of(drf_mpi(prefs, first + 2));
}

void set_dim2_symbol_prefs(dimension2 *record, const nx_drf_prefs &prefs)
{
    if (!record)
        return;
    // Symbols are matched to arrow heads by position; those after the second keep what they had.
    if (record->nsymbols >= 1)
        set_dim2_symbol_pref(record, prefs, 54, 0);  // Arrow Head 1
    if (record->nsymbols >= 2)
        set_dim2_symbol_pref(record, prefs, 57, 1);  // Arrow Head 2
}

int mark_dim2_rendered_assorted(dimension2 *record, int blank_type)
{
    if (!record || record->dim_type != DIM2_KIND_ASSORTED_PARTS || record->ngraphics <= 0 || record->nsymbols != 0 ||
        record->ntext != 1)
        return 0;
    // The sub-type is set whether or not the text is blank. The type changes just for a lone
    // blank, so a block already filled by put_params_block_strings with other text keeps its type,
    // and the order of the two calls matters.
    record->sub_type = DIM2_RENDERED_SUB_TYPE;
    const Gco_char_block2 *block = record->text[0];
    const dim2_string *s = block && block->nstxt == 1 && block->stxt[0] ? block->stxt[0]->string : nullptr;
    if (s && s->nchars == 1 && s->gco_chars && s->gco_chars[0] == ' ')
        record->dim_type = blank_type;
    return 1;
}

double dim2_line_angle(const dimension2 *record, int index)
{
    // A bad index or a graphic that is not a line gives 0, the same as a horizontal line pointing
    // right.
    if (!record || index < 0 || index >= record->ngraphics || record->graphics[index]->sub_type != DIM2_LINE)
        return 0;
    const dim2_line &l = record->graphics[index]->dim_graphics.dim_line;
    // The angle runs from start to end: (0,0) to (1,1) gives 45, and the same line reversed gives
    // -135.
    return QX_DEGREES_PER_RADIAN * atan2(l.end.y - l.start.y, l.end.x - l.start.x);
}
