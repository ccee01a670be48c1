// The dimension consistency check: one DIMENSION2 record checked and
// repaired on a working copy that replaces it when anything was found.
// Counts, extents and base angle, terminator symbols, the value, prefix and
// tolerance texts, the parameters of every text, then the line, orientation,
// colour, origin, frame, feature control frame, leader and tolerance-text
// checks of the text routines.
#include "plugin/pmi/dim_preprocess.h"

#include "frame/log/run_log.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_text_checks.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Zero is a valid text index, so after the clearing the text positions are set to -1 to mean none.
// The check calls this first without a copy, so that nothing stays from the dimension before, and
// again once the copy exists.
void reset_check_state(dimension2 *copy)
{
    memset(&dim2_check, 0, sizeof(dim2_check));
    dim2_check.copy = copy;
    dim2_check.value_text = dim2_check.simple_text = dim2_check.prefix_text = dim2_check.suffix_text = -1;
    dim2_check.tol_text = dim2_check.above_text = dim2_check.below_text = -1;
}

// Gives null for a missing record, an index out of range such as -1, a null text or an empty list,
// so callers need test only the result. A non-null result also proves that d->text[t] and its list
// exist, which check_extents relies on.
dim2_subtext *first_subtext(const dimension2 *d, int t)
{
    if (!d || !d->text || t < 0 || t >= d->ntext || !d->text[t])
        return nullptr;
    const Gco_char_block2 *b = d->text[t];
    return b->stxt && b->nstxt > 0 ? b->stxt[0] : nullptr;
}

// Appends one closed arrow at (x, y) to the record and references it from
// graphic g. 1 when added, 0 without memory.
int append_arrow(dimension2 *d, int g, double x, double y, double angle, int location)
{
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    dim2_term_symbol **list = static_cast<dim2_term_symbol **>(
        realloc(d->term_symbols, sizeof(dim2_term_symbol *) * (size_t)(d->nsymbols + 1)));
    // A successful realloc may have released the old block, so each new pointer is stored at once,
    // even if another allocation failed. The two counts rise only when all three succeeded; after
    // a failure the lists merely have more room than their counts say.
    if (list)
        d->term_symbols = list;
    dim2_graphics *gr = d->graphics[g];
    int32_t *refs = static_cast<int32_t *>(realloc(gr->term_symbols, sizeof(int32_t) * (size_t)(gr->nsymbols + 1)));
    if (refs)
        gr->term_symbols = refs;
    if (!s || !list || !refs) {
        free(s);
        progress_error("ERROR: malloc failed for dim2 terminator symbols\n");
        return 0;
    }
    const dim2_subtext *st = first_subtext(d, 0);
    // The arrow takes a third of the first text's height, so a height of 4.5 gives a length and
    // diameter of 1.5. Without a first sub-text both the size and the colour are 0.
    const double h = st ? st->params.height : 0.0;
    s->type = DIM2_SYMBOL_ARROW;
    s->sub_type = DIM2_SYMBOL_CLOSED;
    s->assoc_graphics = 0;
    s->location = location;
    s->visible = 'y';
    s->length = s->diam = h / 3.0;
    s->angle = angle;
    s->symbol_in = DIM2_SYMBOL_IN;
    s->colour = s->int_colour = st ? st->params.colour : 0;
    s->line_font = 1;
    s->line_density = 1;
    s->line_width = -1.0;
    s->position.x = x;
    s->position.y = y;
    // The graphic refers to the symbol by its zero-based place in the record's list, so the
    // reference is stored before nsymbols goes up: with two symbols present the new one is
    // referenced as 2.
    gr->term_symbols[gr->nsymbols++] = d->nsymbols;
    d->term_symbols[d->nsymbols++] = s;
    return 1;
}

// The result lies between -180 and 180 degrees; a line without length gives 0.
double line_degrees(const dim2_line &l)
{
    return atan2(l.end.y - l.start.y, l.end.x - l.start.x) * QX_DEGREES_PER_RADIAN;
}

// An arrow at the start (end 0) or the end (end 1) of line graphic g.
int arrow_at_line_end(dimension2 *d, int g, int end)
{
    // The caller must have checked that graphic g exists and is a line, since dim_line is read
    // here without a test.
    const dim2_line &l = d->graphics[g]->dim_graphics.dim_line;
    const double a = line_degrees(l);
    // Each arrow's angle runs from its own end into the line. A line from (0,0) to (10,0) gets 0
    // at its start and 180 at its end. The sum is not brought back into a range, so a line at 90
    // degrees gives 270 at its end.
    return end == 0 ? append_arrow(d, g, l.start.x, l.start.y, a, DIM2_SYMBOL_START)
                    : append_arrow(d, g, l.end.x, l.end.y, a + 180.0, DIM2_SYMBOL_END);
}

// Extents (steps of the base angle and the box). The angle turned by.
void check_extents(gco_data *entries, int id, dimension2 *d, int *count)
{
    double c1[3] = {0, 0, 0}, c2[3] = {0, 0, 0};
    // The frame extents go in first and serve as the box only when the dimension has no extents of
    // its own; otherwise the code below overwrites them.
    dim2_check.frame_extents_found = get_frame_extents_attr(entries, id, c1, c2) == 1;
    if (dim2_check.frame_extents_found) {
        memcpy(dim2_check.extents_min, c1, sizeof(c1));
        memcpy(dim2_check.extents_max, c2, sizeof(c2));
    }
    double p[9] = {0};
    dim2_check.dim_extents_found = get_dim_extents_attr(entries[id].attributes, p) == 1;
    if (dim2_check.dim_extents_found) {
        progress_debug("INFO : dim_extent pts (%f, %f), (%f, %f), (%f, %f), (%f, %f)\n", p[0], p[1], p[2], p[3], p[4],
                       p[5], p[6], p[7]);
        double dx = p[2] - p[0], dy = p[3] - p[1];
        // Tiny differences are made exactly 0, so that a nearly level or upright side gives a
        // clean multiple of 90 degrees and the test for a side without length can compare with
        // 0.0.
        if (fabs(dx) < 0.0001)
            dx = 0.0;
        if (fabs(dy) < 0.0001)
            dy = 0.0;
        double angle = 0.0;
        if (dx == 0.0 && dy == 0.0)
            report_dim2_errorf(count, "GCO_ID=%d, dim_extents first side has no length - base angle left at 0", id);
        else
            angle = atan2(dy, dx);  // the text runs from P0 to P1
        progress_debug("INFO : base_angle_calc (abs) = %f (%f, %f)\n", fabs(angle), dx, dy);
        progress_debug("INFO : base_angle_calc = %f\n", angle);
        if (fabs(angle) > 0.001 && d->ntext > 0 && d->text[0]) {
            if (count)
                (*count)++;  // counted without a message
            // The dimension is turned back so that its text runs along x and the box can be
            // handled as axis-parallel. With P0 (0,0) and P1 (0,10) the angle is pi/2 and
            // everything is turned by -pi/2. The first text carries the angle during the turn;
            // afterwards all texts are set to 0, and extents_base_angle keeps the angle in
            // radians.
            d->text[0]->params.base_angle = angle;
            rotate_dim2_to_base_angle(d, -angle);
            rotate_dim_extents_attr(entries, id, -angle, p);
            progress_debug("INFO : New dim_extent (rot) pts (%f, %f), (%f, %f), (%f, %f), (%f, %f)\n", p[0], p[1], p[2],
                           p[3], p[4], p[5], p[6], p[7]);
            for (int t = 0; t < d->ntext; t++)
                if (d->text[t])
                    d->text[t]->params.base_angle = 0.0;
            dim2_check.extents_base_angle = angle;
            dim2_check.turned_by_base_angle = 1;
        }
        const double z = d->ntext > 0 && d->text[0] ? d->text[0]->origin[2] : 0.0;
        // P0 is used as the low corner and P3 as the high one, with P1 along the width and P2 up
        // the height. For P0 (0,0), P1 (10,0), P2 (0,4) and P3 (10,4) the width is 10 and the
        // height 4. Both corners take the first text's z, so the box is flat.
        dim2_check.extents_min[0] = p[0];
        dim2_check.extents_min[1] = p[1];
        dim2_check.extents_max[0] = p[6];
        dim2_check.extents_max[1] = p[7];
        dim2_check.extents_min[2] = dim2_check.extents_max[2] = z;
        dim2_check.extents_height = p[5] - p[1];
        dim2_check.extents_width = p[2] - p[0];
        const double *lo = dim2_check.extents_min, *hi = dim2_check.extents_max;
        for (int t = 0; t < d->ntext; t++) {
            Gco_char_block2 *b = d->text[t];
            dim2_subtext *s0 = first_subtext(d, t);
            // Only texts whose first sub-text uses its own origin are tested against the box; the
            // others are left where they are.
            if (!s0 || s0->origin_in_use != 1)
                continue;
            const double x = s0->origin.x, y = s0->origin.y;
            // A margin of 0.001 keeps texts on the border inside: with a low x of 0, a text at
            // -0.0005 passes and one at -0.002 is moved.
            if (x + 0.001 < lo[0] || x - 0.001 > hi[0] || y + 0.001 < lo[1] || y - 0.001 > hi[1]) {
                report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->origin.xy outside dim_extents", id, t);
                for (int k = 0; k < b->nstxt; k++)
                    if (b->stxt[k]) {
                        b->stxt[k]->origin.x = lo[0];
                        b->stxt[k]->origin.y = lo[1];
                    }
                // The loop above has already moved the first sub-text, so the block's origin
                // becomes the low corner as well.
                b->origin[0] = s0->origin.x;
                b->origin[1] = s0->origin.y;
            }
        }
        if (d->ntext == 1 && d->text[0]) {
            // The one text starts at the box: its sub-texts relative to it.
            Gco_char_block2 *b = d->text[0];
            for (int k = 0; b->stxt && k < b->nstxt; k++)
                if (b->stxt[k]) {
                    b->stxt[k]->origin.x = b->stxt[k]->origin.y = 0.0;
                    // With its own origin switched off, a sub-text is placed by the block, which
                    // is moved to the low corner below. A surface finish keeps the flag and its
                    // block origin, and only has its sub-text origins set to 0.
                    if (d->dim_type != DIM2_KIND_SURFACE_FINISH)
                        b->stxt[k]->origin_in_use = 0;
                }
            if (d->dim_type != DIM2_KIND_SURFACE_FINISH) {
                b->origin[0] = lo[0];
                b->origin[1] = lo[1];
            }
        }
    } else if (!dim2_check.frame_extents_found && d->ntext > 0 && d->text[0]) {
        // Without either kind of extents the first text's origin is the only known point; it fills
        // the minimum, while the maximum stays at the 0 from the reset.
        memcpy(dim2_check.extents_min, d->text[0]->origin, sizeof(dim2_check.extents_min));
    }
}

void check_symbols(int id, dimension2 *d, int leaders, int dim_lines, int symbol_sum, int *count)
{
    // Leaders take symbols in any kind of record, dimension lines only in a true dimension. The
    // flag used here is the one derived from dim_type, before the check raises it for the value
    // texts.
    const int carries = leaders > 0 || (dim2_check.true_dimension && dim_lines > 0);
    const int symbols = d->nsymbols;
    // Fewer references than symbols means that some symbols belong to no graphic, for instance two
    // symbols and no reference. A position at (0,0) is only reported here;
    // assign_dim2_term_symbols then does the attaching.
    if (carries && symbol_sum < symbols) {
        for (int i = 0; d->term_symbols && i < symbols; i++) {
            const dim2_term_symbol *s = d->term_symbols[i];
            if (s && fabs(s->position.x) < 0.00001 && fabs(s->position.y) < 0.00001)
                report_dim2_errorf(count, "GCO_ID=%d, dim2->term_symbols[%d].origin is not set", id, i);
        }
        assign_dim2_term_symbols(d, count);
    }
    // This tests the count taken on entry. It cannot follow the branch above in the same run,
    // because symbol_sum is never negative and so never below 0 symbols.
    if (carries && symbols == 0) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2 has leader/dim_lines, but no symbols (arrows)", id);
        add_dim2_term_symbols(d, count);
    }
    if (!dim2_check.true_dimension)
        for (int i = 0; d->term_symbols && i < d->nsymbols; i++)
            if (d->term_symbols[i] && d->term_symbols[i]->symbol_in == DIM2_SYMBOL_OUT) {
                d->term_symbols[i]->symbol_in = DIM2_SYMBOL_IN;
                report_dim2_errorf(count, "GCO_ID=%d, dim2->term_symbols[%d].symbol_in for (non-dim) changed to IN", id,
                                   i);
            }
}

// Value, prefix and tolerance texts of a measured dimension.
void check_value_texts(int id, dimension2 *d, int *count)
{
    dim2_check_state &c = dim2_check;
    for (int t = 0; t < d->ntext; t++) {
        const Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        const int has = b->nstxt > 0 && b->stxt;
        switch (b->text_type) {
        case DIM2_TEXT_VALUE:
        case DIM2_TEXT_FAKE:
            // A value or simple text counts only if it has sub-texts, and the last such text is
            // the one remembered. The other types are recorded even when empty.
            if (has) {
                c.value_text = t;
                c.nvalue++;
                c.nclassified++;
            }
            break;
        case DIM2_TEXT_SIMPLE:
            if (has) {
                c.simple_text = t;
                c.nsimple++;
                c.nclassified++;
            }
            break;
        case DIM2_TEXT_PREFIX:
        case DIM2_TEXT_BEFORE:
            // The first prefix keeps the position, unlike the other types, where a later text
            // replaces an earlier one.
            c.prefix_text = c.prefix_text < 0 ? t : c.prefix_text;
            c.nprefix++;
            break;
        case DIM2_TEXT_SUFFIX:
        case DIM2_TEXT_AFTER:
            c.suffix_text = t;
            c.nsuffix++;
            break;
        case DIM2_TEXT_UPPER_TOL:
        case DIM2_TEXT_LOWER_TOL:
            c.tol_text = t;
            c.tol_bits |= b->text_type == DIM2_TEXT_UPPER_TOL ? 1 : 2;
            break;
        case DIM2_TEXT_ABOVE:
            c.above_text = t;
            c.nabove++;
            c.nclassified++;
            break;
        case DIM2_TEXT_BELOW:
            c.below_text = t;
            c.nbelow++;
            c.nclassified++;
            break;
        default:
            break;
        }
    }
    if (c.nprefix >= 2) {
        // Every further prefix is appended to the first one's first sub-text.
        int first = -1;
        for (int t = 0; t < d->ntext; t++) {
            Gco_char_block2 *b = d->text[t];
            if (!b || (b->text_type != DIM2_TEXT_PREFIX && b->text_type != DIM2_TEXT_BEFORE))
                continue;
            dim2_subtext *s = first_subtext(d, t);
            if (first < 0) {
                first = t;
                continue;
            }
            // The head is the first prefix in text order, and its length is read again on each
            // pass, so a third prefix lands behind the second. With "2" and "X" the head becomes
            // "2X" and nchars 2. If the first prefix has no string, nothing is merged.
            dim2_subtext *head = first_subtext(d, first);
            if (!s || !s->string || !head || !head->string || head->params.font_id == -2 || s->params.font_id == -2)
                continue;
            const int n = head->string->nchars, m = s->string->nchars;
            int32_t *grown =
                static_cast<int32_t *>(realloc(head->string->gco_chars, sizeof(int32_t) * (size_t)(n + m + 1)));
            int32_t *blank = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
            if (!grown || !blank) {
                // The old array may be gone after a successful realloc, so the head must take the
                // new one even when the blank could not be allocated. Its nchars is unchanged, so
                // the text still reads as before.
                if (grown)
                    head->string->gco_chars = grown;
                free(blank);
                progress_error("ERROR: malloc failed for dim2 prefix text\n");
                break;
            }
            head->string->gco_chars = grown;
            if (m > 0)
                memcpy(grown + n, s->string->gco_chars, sizeof(int32_t) * (size_t)m);
            grown[n + m] = 0;
            head->string->nchars = n + m;
            // The merged prefix stays in the list as a single blank with a closing 0. Removing the
            // text would shift the later ones and spoil the indices already kept in dim2_check.
            blank[0] = 32;
            free(s->string->gco_chars);
            s->string->gco_chars = blank;
            s->string->nchars = 1;
        }
    }
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    if (c.tol_text < 0 && fv && fv->tolerance_show == 'y' && fv->tolerance_type >= 1 &&
        fv->tolerance_type <= DIM2_TOL_LIMITS_LAST) {
        report_dim2_errorf(count, "GCO_ID=%d, - tolerance type is LIMIT type - assume in value", id);
        // Both bits are set as if an upper and a lower tolerance text were present. This keeps
        // check_lines_and_frames from adding a tolerance text beside limits that are taken to be
        // in the value.
        c.tol_bits |= 3;
    }
    if (c.value_text < 0) {
        report_dim2_errorf(count,
                           "GCO_ID=%d, - ONE dim2->text[]->text_type should always be set to VALUE for a true dim", id);
        // Later steps need a value text, so the last simple text with sub-texts is retyped, or
        // else text 0. If its origin is at (0,0), this is reported but not changed.
        const int v = c.simple_text >= 0 ? c.simple_text : 0;
        if (v < d->ntext && d->text[v]) {
            Gco_char_block2 *b = d->text[v];
            b->text_type = DIM2_TEXT_VALUE;
            c.value_text = v;
            const dim2_subtext *s0 = first_subtext(d, v);
            const double x = s0 && s0->origin_in_use == 1 ? s0->origin.x : b->origin[0];
            const double y = s0 && s0->origin_in_use == 1 ? s0->origin.y : b->origin[1];
            if (fabs(x) < 0.00001 && fabs(y) < 0.00001)
                report_dim2_errorf(count, "GCO_ID=%d, - No origin set for dim->text[%d] - dim value", id, v);
        }
    }
}

// The value text's line spacing against the extents height.
void check_extents_height(int id, dimension2 *d, int *count)
{
    if (!dim2_check.dim_extents_found)
        return;
    const int v = dim2_check.value_text >= 0 ? dim2_check.value_text : 0;
    dim2_subtext *s = first_subtext(d, v);
    if (!s)
        return;
    const double hx = dim2_check.extents_height, h = s->params.height, sp = s->params.line_spacing;
    if (h <= 0.0 || hx <= 0.0)
        return;
    // The extra height is compared with the gap that the line spacing would add. For a height of
    // 3, a spacing of 1.5 and extents of 4, the difference 1 is below 0.5 * 3 = 1.5, so the
    // spacing becomes 4 / 3 = 1.333. A spacing of 1 or less never passes the test, and the larger
    // height is divided by the smaller, so the result is at least 1.
    if (fabs(hx - h) < (sp - 1.0) * h) {
        report_dim2_errorf(count, "GCO_ID=%d, - dim->text[%d] height (%f) close to dim_extents height (%f)", id, v, h,
                           hx);
        s->params.line_spacing = hx >= h ? hx / h : h / hx;
    }
}

// The working record of every text.
void check_text_params(int id, dimension2 *d, tparam *tp, int *count)
{
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    for (int t = 0; t < d->ntext; t++) {
        // The record is cleared first, so the tolerance fields must be filled after this call.
        // They are kept for text 0 alone and stand for the whole dimension.
        init_tparam(tp, t);
        if (t == 0 && dim2_check.true_dimension) {
            if (d->nvals <= 0)
                report_dim2_errorf(count, "GCO_ID=%d, dim2->nvals = 0 (should always be set for a true dim)", id);
            else
                tp[0].tol_val = 1;
            if (fv) {
                tp[0].tol_show = fv->tolerance_show;
                if (fv->tolerance_show == 'y' && d->nvals <= 0)
                    report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, tolerance_show=y, but no tol_values", id,
                                       d->dim_type);
                if (fv->tolerance_show != 'y' && fv->tolerance_show != 'n') {
                    report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, tolerance_show '%d' invalid", id,
                                       d->dim_type, fv->tolerance_show);
                    // An unreadable flag counts as shown when tolerance values exist; without
                    // values it is kept as it was, and the type below is not looked at.
                    if (d->nvals > 0)
                        tp[0].tol_show = 'y';
                }
                if (tp[0].tol_show == 'y' && tp[0].tol_val == 1) {
                    tp[0].tol_type = fv->tolerance_type;
                    if (fv->tolerance_type < 1 || fv->tolerance_type >= 16) {
                        report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, tolerance_type=%d (invalid type)",
                                           id, d->dim_type, fv->tolerance_type);
                        tp[0].tol_type = DIM2_TOL_PLUS_MINUS;
                        // Types 1 to 15 are accepted. Any other becomes plus-minus both in the
                        // working record and in the copy, so that the two agree; fv is const,
                        // hence the write through d.
                        d->appearance->first_value->tolerance_type = DIM2_TOL_PLUS_MINUS;
                    }
                }
            } else {
                report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, has NO appearance->first_value structure",
                                   id, d->dim_type);
            }
        }
        const Gco_char_block2 *b = d->text[t];
        if (b && b->stxt && b->nstxt > 0) {
            tp[t].is_stxt = 1;
            for (int k = 0; k < b->nstxt; k++)
                if (b->stxt[k] && b->stxt[k]->string) {
                    tp[t].tot_chars += b->stxt[k]->string->nchars;
                    tp[t].tot_chars_actual += count_stxt_chars(id, d, t, k);
                }
            tp[t].characteristic = get_stxt_symbol_code(id, d, t, 0);
            check_dim2_subtext_params(id, d, tp, t, 0, count);
            // If the first of several sub-texts has errors, one message points to the rest and
            // they are not checked singly.
            if (tp[t].err_stxt && b->nstxt >= 2)
                report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->param errors - check stxt[1...]", id, t);
            else
                for (int k = 1; k < b->nstxt; k++)
                    check_dim2_subtext_params(id, d, tp, t, k, count);
        } else {
            tp[t].is_stxt = 0;
            tp[t].err_stxt = 1;
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->nstxt = 0", id, t);
        }
        tp[t].err_stxt = 0;
        check_dim2_text_params(id, d, tp, t, count);
    }
}

// The line and frame checks and the tolerance text.
void check_lines_and_frames(gco_data *entries, int id, dimension2 *d, tparam **tp, int *count)
{
    check_dim2_line_counts(id, d, count);
    if (dim2_check.true_dimension)
        check_dim2_total_lines(id, d, count);
    check_dim2_line_spacing(id, d, *tp, count);
    // The gap is kept until the end of this function, where framed texts are moved back by it.
    const double gap = place_dim2_value_texts(id, d, *tp, count);
    check_dim2_frame_lengths(id, d, *tp, count);
    check_dim2_roughness_origins(id, d, *tp, count);
    for (int t = 0; t < d->ntext; t++) {
        check_dim2_text_orientation(id, d, t, count);
        // The array is read through *tp at each use and not held in a local pointer, because some
        // of the helpers below receive its address and could replace it.
        if ((*tp)[t].characteristic == 0)
            check_dim2_line_order(id, d, *tp, t, count);
        check_dim2_text_lines(id, d, *tp, t, count);
        check_dim2_abs_origins(id, d, *tp, t, count);
        const Gco_char_block2 *b = d->text[t];
        for (int k = 0; b && b->stxt && k < b->nstxt; k++) {
            dim2_subtext *s = b->stxt[k];
            if (!s || !s->string || !s->string->gco_chars || s->params.font_id == -2)
                continue;
            for (int i = 0; i < s->string->nchars; i++) {
                if (s->string->gco_chars[i] < 0) {
                    report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->string->gco_chars[%d] < 0", id, t,
                                       k, i);
                    // Codes from -256 to -1 become 0 to 255, for example -60 becomes 196. This
                    // comes before the newline test, so that the test sees the repaired code.
                    s->string->gco_chars[i] += 256;
                }
                (*tp)[t].nl_char += s->string->gco_chars[i] == 10 || s->string->gco_chars[i] == 13;
            }
        }
    }
    int framed = 0;
    // Frames are noted before the repairs below, so the frame dropping and the frame extents both
    // work from the state the texts had at this point.
    for (int t = 0; t < d->ntext; t++)
        framed |= (*tp)[t].text_frame != 0 || (*tp)[t].stxt_frame != 0;
    check_dim2_origins_in_extents(id, d, *tp, count);
    separate_dim2_overlapping_texts(id, d, *tp, framed, count);
    // A carriage return followed by a line feed counts as two in nl_char, but the split asks only
    // whether there is one at all. ntext is read on each pass, so a text added meanwhile would be
    // visited too.
    for (int t = 0; t < d->ntext; t++)
        if ((*tp)[t].nl_char)
            split_subtext_at_newline(d, *tp, t);
    fit_dim2_single_text(id, d, *tp, count);
    const int fcf_kind = repair_dim2_fcf_frames(id, d, tp, count);
    build_dim2_text_frames(id, d, *tp, count);
    drop_dim2_true_frames(id, d, framed, count);
    // A tolerance text is added only when the tolerance is shown, values exist, and neither a
    // tolerance text nor a bit from check_value_texts says that it is already there.
    if (dim2_check.true_dimension && (*tp)[0].tol_show == 'y' && (*tp)[0].tol_val == 1 && dim2_check.tol_text < 0 &&
        !(dim2_check.tol_bits & 3))
        add_dim2_tolerance_text(id, d, tp, count);
    align_dim2_graphics_colours(id, d, *tp, count);
    if (framed)
        add_dim2_frame_extents(id, entries, d, *tp, fcf_kind < 0 ? 0 : fcf_kind);
    if (fabs(gap) > 0.001) {
        // Framed texts sit on the value's line, not above its gap.
        for (int t = 0; t < d->ntext; t++) {
            Gco_char_block2 *b = d->text[t];
            if (!b || ((*tp)[t].text_frame == 0 && (*tp)[t].stxt_frame == 0))
                continue;
            if (b->stxt && b->nstxt > 0 && b->stxt[0] && b->stxt[0]->params.font_id == -2)
                continue;
            // The copy and the working record move together, since later steps read both: with a
            // gap of 2.5 a framed text at y 10 goes to 7.5 in each.
            b->origin[1] -= gap;
            (*tp)[t].origin[1] -= gap;
        }
    }
}

}  // namespace

// Dimensions with texts get arrows on their dimension lines, all other records on their leaders.
// The return value is the number of arrows added; count takes only the reported messages.
int add_dim2_term_symbols(dimension2 *record, int *count)
{
    if (!record || !record->graphics || record->ngraphics <= 0)
        return 0;
    int added = 0;
    const int dt = record->dim_type;
    if (record->ntext != 0 && ((dt >= DIM2_KIND_LINEAR && dt <= DIM2_KIND_ARC_LENGTH) || dt == DIM2_KIND_GDT)) {
        for (int g = 0; g < record->ngraphics; g++) {
            const dim2_graphics *gr = record->graphics[g];
            if (!gr || gr->type != DIM2_GRA_DIMENSION)
                continue;
            if (gr->sub_type != DIM2_LINE) {
                report_dim2_errorf(
                    count, "GCO_ID=   , dim2->graphics[%d]->sub_type (%d) not yet supported for symbol termination", g,
                    gr->sub_type);
                continue;
            }
            // A radius gets its one arrow at the start of the line, the other kinds one at each
            // end.
            added += arrow_at_line_end(record, g, 0);
            if (record->dim_type != DIM2_KIND_RADIUS)
                added += arrow_at_line_end(record, g, 1);
        }
        return added;
    }
    // The arrays have room for every graphic, so the number of leaders found cannot exceed them.
    // Entry i of the distances belongs to graphic leaders[i], not to graphic i.
    int *leaders = static_cast<int *>(calloc((size_t)record->ngraphics, sizeof(int)));
    double *ds = static_cast<double *>(calloc((size_t)record->ngraphics, sizeof(double)));
    double *de = static_cast<double *>(calloc((size_t)record->ngraphics, sizeof(double)));
    if (!leaders || !ds || !de) {
        free(leaders);
        free(ds);
        free(de);
        progress_error("ERROR: malloc failed for leaders\n");
        return 0;
    }
    int n = 0;
    for (int g = 0; g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (gr && gr->type == DIM2_GRA_LEADER && gr->sub_type == DIM2_LINE)
            leaders[n++] = g;
    }
    if (n == 0) {
        report_dim2_errorf(count, "GCO_ID=   , dim2->graphics contains no leaders - no symbols added");
    } else {
        const Gco_char_block2 *t0 = record->ntext > 0 && record->text ? record->text[0] : nullptr;
        // The text's origin tells which end of a leader is the near one; without a text the
        // distances are measured from (0,0).
        const double tx = t0 ? t0->origin[0] : 0.0, ty = t0 ? t0->origin[1] : 0.0;
        double nearest = 1e300;
        for (int i = 0; i < n; i++) {
            const dim2_line &l = record->graphics[leaders[i]]->dim_graphics.dim_line;
            ds[i] = hypot(l.start.x - tx, l.start.y - ty);
            de[i] = hypot(l.end.x - tx, l.end.y - ty);
            nearest = fmin(nearest, fmin(ds[i], de[i]));
        }
        int counted = 0;
        if (n == 1) {
            progress_debug("INFO : nleaders = %d, dists = %f, diste = %f\n", n, ds[0], de[0]);
        } else {
            for (int i = 0; i < n; i++) {
                progress_debug("INFO : leader = %d, dists = %f, diste = %f\n", i, ds[i], de[i]);
                // Counts the leaders that touch the text origin. If none does, those as close as
                // the nearest end are counted instead, so a chain that stops short of the text is
                // still recognised.
                counted += fabs(ds[i]) < 0.01 || fabs(de[i]) < 0.01;
            }
            if (counted == 0)
                for (int i = 0; i < n; i++) {
                    progress_debug("INFO : leader = %d, dists = %f, diste = %f\n", i, ds[i], de[i]);
                    counted += fabs(ds[i] - nearest) < 0.01 || fabs(de[i] - nearest) < 0.01;
                }
        }
        if (n > 1 && counted == 1) {
            // One chain of leaders: one arrow at the chain's far end.
            if (ds[0] < de[n - 1])
                added += arrow_at_line_end(record, leaders[n - 1], 1);
            else
                added += arrow_at_line_end(record, leaders[0], 0);
        } else {
            for (int i = 0; i < n; i++)
                added += arrow_at_line_end(record, leaders[i], ds[i] < de[i] ? 1 : 0);
        }
    }
    free(leaders);
    free(ds);
    free(de);
    return added;
}

// Works on a copy, so that the stored record stays usable if memory runs out. The steps depend on
// their order: the extents turn the dimension level, the symbols follow, then the value texts are
// classified, and the text, line and frame checks use those results. The caller must pass an id
// inside the table, since its upper end cannot be tested here.
int check_dim2_consistency(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].entity)
        return 0;
    if (!dim2_check_banner_shown) {
        dim2_check_banner_shown = 1;
        progress_info("\n");
        progress_info("**********************************************\n");
        progress_info("* Dim consistency check - Version 20141120   *\n");
        progress_info("**********************************************\n");
        progress_info("\n");
    }
    dimension2 *record = static_cast<dimension2 *>(entries[id].entity);
    reset_check_state(nullptr);
    // The appearance is added to the stored record before copying, so the copy has one too; the
    // stored record keeps it even when nothing is found.
    if (!record->appearance) {
        record->appearance = static_cast<dim2_appearance *>(calloc(1, sizeof(dim2_appearance)));
        if (!record->appearance) {
            progress_error("ERROR: malloc failed for the dim2 appearance of dim2 id %d\n", id);
            return 0;
        }
    }
    dimension2 *copy = copy_dimension2(&record);
    if (!copy) {
        progress_error("ERROR: dim2 id %d could not be copied - not checked\n", id);
        return 0;
    }
    reset_check_state(copy);
    clear_empty_dim2_texts(copy);
    int count = 0;
    if (copy->ntext < 1) {
        report_dim2_errorf(&count, "GCO_ID=%d, dim2->ntext = %d - invalidating dimension", id, copy->ntext);
        // A dimension without texts is marked invalid in the table and its record is left in
        // place. The result is 0 although a message was reported.
        entries[id].he_id = -1;
        free_dimension2(&copy);
        return 0;
    }
    const int dt = copy->dim_type;
    dim2_check.true_dimension = (dt >= DIM2_KIND_LINEAR && dt <= DIM2_KIND_ARC_LENGTH) || dt == DIM2_KIND_GDT;
    if (copy->nsymbols < 0) {
        // The count serves as an index when a symbol is appended, so a negative one must be
        // corrected before check_symbols runs.
        copy->nsymbols = 0;
        report_dim2_errorf(&count, "GCO_ID=%d, dim2->nsymbols < 0", id);
    }
    int leaders = 0, dim_lines = 0, symbol_sum = 0;
    for (int g = 0; copy->graphics && g < copy->ngraphics; g++) {
        const dim2_graphics *gr = copy->graphics[g];
        if (!gr)
            continue;
        leaders += gr->type == DIM2_GRA_LEADER;
        dim_lines += gr->type == DIM2_GRA_DIMENSION;
        symbol_sum += gr->nsymbols > 0 ? gr->nsymbols : 0;
    }
    if (symbol_sum != copy->nsymbols)
        report_dim2_errorf(&count, "GCO_ID=%d, dim2->nsymbols (%d) different from dim2 graphics symbols (%d)", id,
                           copy->nsymbols, symbol_sum);
    check_extents(entries, id, copy, &count);
    check_symbols(id, copy, leaders, dim_lines, symbol_sum, &count);
    if (dt == DIM2_KIND_LINEAR || dt == DIM2_KIND_RADIUS || dt == DIM2_KIND_ANGULAR || dt == DIM2_KIND_GDT) {
        check_value_texts(id, copy, &count);
        // Raised only after check_symbols, so it affects the later text, line and tolerance checks
        // but not the choice of symbols.
        dim2_check.true_dimension = 1;
    }
    check_extents_height(id, copy, &count);
    tparam *tp = static_cast<tparam *>(calloc((size_t)copy->ntext, sizeof(tparam)));
    if (!tp) {
        progress_error("ERROR: malloc failed for tparam of dim2 id %d\n", id);
        free_dimension2(&copy);
        return 0;
    }
    check_text_params(id, copy, tp, &count);
    // The address of tp is passed so that a replaced array is the one printed and freed below;
    // copy->ntext is read again afterwards for the same reason.
    check_lines_and_frames(entries, id, copy, &tp, &count);
    print_dim2_text_params(id, tp, copy->ntext);
    progress_debug("     : free'ing tparam\n");
    free(tp);
    // The count decides which record survives. A repair therefore reaches the table only if
    // something in the run was counted; with a count of 0 the copy and all changes in it are
    // dropped.
    if (count != 0) {
        progress_debug("     : free'ing dimension2\n");
        free_dimension2(&record);
        progress_debug("     : dimension2 reset to dim2\n");
        entries[id].entity = copy;
    } else {
        free_dimension2(&copy);
    }
    // The copy now belongs to the table or has been freed, so the shared state must not keep
    // pointing to it.
    dim2_check.copy = nullptr;
    return count;
}
