// DIMENSION2 record queries of the associative dimension creators.
#include "nx_write/dimensions/dim_record_queries.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <algorithm>
#include <cmath>

namespace {

const dim2_subtext *first_sub(const Gco_char_block2 *b)
{
    return b && b->nstxt > 0 && b->stxt ? b->stxt[0] : nullptr;
}

// The other end of an end-point object, or 0.
int other_end(const UF_DRF_object_t *o)
{
    // Swaps end 1 and end 2. Any other modifier gives 0, which list_dim_datum_candidates reads as
    // no alternative to try.
    if (o->object_assoc_type != UF_DRF_end_point)
        return 0;
    return o->object_assoc_modifier == 1 ? 2 : o->object_assoc_modifier == 2 ? 1 : 0;
}

}  // namespace

int get_dim2_text_origin(const dimension2 *d, double point[3])
{
    // The point is cleared before the checks, so a record without a usable first text yields 0, 0,
    // 0 and still returns 0.
    point[0] = point[1] = point[2] = 0;
    if (!d || d->ntext < 1 || !d->text || !d->text[0])
        return 0;
    double x = d->text[0]->origin[0], y = d->text[0]->origin[1];
    // Block 0 is only the fallback: a later block of type 1 takes its place, and with several of
    // them the last one wins.
    for (int t = 1; t < d->ntext; t++)
        if (d->text[t] && d->text[t]->text_type == 1)
            x = d->text[t]->origin[0], y = d->text[t]->origin[1];
    for (int t = 0; t < d->ntext; t++) {
        const Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        // A block of type 6 can move the point to the left but has no say in its height at this
        // stage.
        if (b->text_type == 6) {
            x = std::min(x, b->origin[0]);
            continue;
        }
        // A symbol standing before the value on its line (diameter,
        // square, ...) starts the text.
        const dim2_subtext *s = first_sub(b);
        // Being on the same line means within 0.1 of the value's y. Only the first character of
        // the block's first sub-text is looked at.
        if (std::fabs(b->origin[1] - y) < 0.1 && b->origin[0] < x && s && s->string && s->string->nchars > 0) {
            int c = s->string->gco_chars[0];
            if (c == 131 || c == 133 || c == 137)
                x = b->origin[0];
        }
    }
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    // For tolerance type 9 the point drops by half the height of the first sub-text, and the
    // search for the lowest block is left out.
    if (fv && fv->tolerance_type == 9) {
        if (const dim2_subtext *s = first_sub(d->text[0]))
            y -= s->params.height / 2;
    } else {
        for (int t = 0; t < d->ntext; t++) {
            const Gco_char_block2 *b = d->text[t];
            // Only a block strictly below the current y lowers it, so the block that gave y does
            // not count its own frame. With y 10, a block at 8 holding a framed sub-text of height
            // 3 gives 8 - 1.5 = 6.5; a following block at 7 then changes nothing.
            if (!b || !(b->origin[1] < y))
                continue;
            y = b->origin[1];
            for (int k = 0; k < b->nstxt && b->stxt; k++)
                if (b->stxt[k] && b->stxt[k]->frame) {
                    y -= b->stxt[k]->params.height / 2;
                    break;
                }
        }
    }
    point[0] = x, point[1] = y;
    return 0;
}

int list_dim_datum_candidates(const dimension2 *d, dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX],
                              const UF_DRF_object_t *o1, const UF_DRF_object_t *o2)
{
    const int32_t t1 = (int32_t)o1->object_tag, t2 = (int32_t)o2->object_tag;
    const int m1 = o1->object_assoc_modifier, m2 = o2->object_assoc_modifier;
    const int a1 = other_end(o1), a2 = other_end(o2);
    int n = 0;
    // The order is the order of trial. Two end-point objects with modifiers 1 and 2 give the pairs
    // (1,2), (1,1), (2,2), (2,1). The exchanged set below can add four more, which fills the list
    // exactly, so a further combination needs a larger DIM_DATUM_CANDIDATES_MAX.
    list[n++] = {t1, m1, t2, m2};
    if (a2)
        list[n++] = {t1, m1, t2, a2};
    if (a1)
        list[n++] = {t1, a1, t2, m2};
    if (a1 && a2)
        list[n++] = {t1, a1, t2, a2};
    if (d && d->dim_type == DIM2_KIND_LINEAR && d->sub_type == 3) {
        // The objects exchanged, each with its own modifiers.
        list[n++] = {t2, m2, t1, m1};
        if (a2)
            list[n++] = {t2, a2, t1, m1};
        if (a1)
            list[n++] = {t2, m2, t1, a1};
        if (a1 && a2)
            list[n++] = {t2, a2, t1, a1};
    }
    return n;
}

int dim2_line_has_gaps(const dimension2 *d, int dimension_lines)
{
    if (!d || d->ngraphics < 1 || !d->graphics)
        return 0;
    // A record without text is measured as a horizontal one.
    double angle = d->ntext > 0 && d->text && d->text[0] ? d->text[0]->params.base_angle : 0;
    bool along_x;
    if (std::fabs(angle) < 1e-5)
        along_x = true;
    else if (std::fabs(angle - 1.570796) < 1e-5)
        along_x = false;
    else
        return 1;
    if (dimension_lines == 2) {
        // With two dimension lines, standard 2 or an inward-pointing arrow settles the answer as
        // no gaps before anything is measured.
        if (d->appearance && d->appearance->standard == 2)
            return 0;
        for (int k = 0; k < d->nsymbols && d->term_symbols; k++) {
            const dim2_term_symbol *s = d->term_symbols[k];
            if (s && s->type == 1 && s->symbol_in == 1) {
                if (nx_writer.debug)
                    progress_debug("<INFO> - 2 dimension lines and inward pointing arrows - continue\n");
                return 0;
            }
        }
    }
    // The span of the dimension lines along the axis against the sum of
    // their lengths; the span starts at the first line.
    bool first = true;
    double lo = 0, hi = 0, sum = 0;
    for (int g = 0; g < d->ngraphics; g++) {
        const dim2_graphics *gr = d->graphics[g];
        if (!gr || gr->type != 0 || gr->sub_type != DIM2_LINE)
            continue;
        const dim2_line &l = gr->dim_graphics.dim_line;
        double a = along_x ? l.start.x : l.start.y, b = along_x ? l.end.x : l.end.y;
        // Starting the span at 0 instead would stretch it to the origin and report a gap for a
        // line that begins elsewhere.
        if (first)
            lo = hi = a, first = false;
        lo = std::min({lo, a, b}), hi = std::max({hi, a, b});
        sum += std::fabs(b - a);
    }
    if (nx_writer.debug) {
        progress_debug("<DIM_INFO> - Dim line details\n");
        progress_debug("<DIM_INFO> -  Dist between min-max '%c' coords = %f\n", along_x ? 'x' : 'y', hi - lo);
        progress_debug("<DIM_INFO> -  Cumulative dim line length = %f\n", sum);
    }
    // Lines from 0 to 4 and from 6 to 10 span 10 but add up to 8, so there is a gap. Without a
    // single dimension line both figures are 0 and the answer is no gaps.
    bool gaps = std::fabs(sum - (hi - lo)) >= 0.001;
    progress_debug(gaps ? "<DIM_INFO> -             dim line has gaps\n"
                        : "<DIM_INFO> -             dim line has NO gaps\n");
    return gaps ? 1 : 0;
}

int count_dim2_appended_texts(const dimension2 *d)
{
    int n = 0;
    for (int t = 0; d && t < d->ntext && d->text; t++) {
        int type = d->text[t] ? d->text[t]->text_type : -1;
        // Type 8 is left out on purpose of the range test; a null block gets -1 and adds nothing.
        n += (type >= 4 && type <= 7) || type == 9 || type == 10;
    }
    return n;
}

int count_dim2_graphic_frames(const dimension2 *d)
{
    int n = 0;
    for (int b = 0; d && b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        // A block's own frame and those of its sub-texts are counted separately, so one block can
        // add more than one.
        n += blk->frame && blk->frame->type == -1;
        for (int s = 0; s < blk->nstxt && blk->stxt; s++)
            n += blk->stxt[s] && blk->stxt[s]->frame && blk->stxt[s]->frame->type == -1;
    }
    return n;
}
