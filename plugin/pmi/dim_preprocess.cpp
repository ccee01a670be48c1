// The preprocessing pass over the store's dimensions: sub-text origins
// flattened to relative ones, a text of framed and unframed runs split into
// one text a run, and the consistency check.
#include "plugin/pmi/dim_preprocess.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_extents.h"

#include <cstdlib>
#include <cstring>

namespace {

// Walks a store's entries and readies each eligible DIMENSION2 record for the consistency check.
// The origin pass runs first because it can raise sub-text line numbers and the text's line count,
// and the split reads both to size its runs. The split builds a new record from copies and
// installs it in the entry only when complete, so after a failed allocation the old one stays. A
// pointer to a record may therefore be stale after the split or the check, and the driver fetches
// the entity again after each.
enum { ORIGIN_RELATIVE = 0, ORIGIN_UPPER = 2, ORIGIN_LOWER = 3 };

dimension2 *dim2_of(gco_data *entries, int id)
{
    // Only a negative id is turned away; the caller has to keep id below the store's entry count.
    // A matching entry without an entity also gives null.
    if (!entries || id < 0)
        return nullptr;
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2)
        return nullptr;
    return static_cast<dimension2 *>(e.entity);
}

bool preprocess_eligible(const gco_data &e)
{
    // The entity test lets the driver dereference the record without a check of its own. An entry
    // whose he_id the consistency check has set to -1 is passed over here on a later pass.
    if (e.he_id < 0 || !e.header || e.header->entity_type != DIMENSION2 || !e.entity)
        return false;
    const dimension2 *d = static_cast<const dimension2 *>(e.entity);
    return d->dim_type != DIM2_KIND_RENDERED_TEXT && d->dim_type != DIM2_KIND_RENDERED_DIM &&
           d->sub_type != DIM2_PRESTROKED_SUB_TYPE && d->sub_type != DIM2_RENDERED_SUB_TYPE;
}

// A heap copy of n doubles (null for none); *ok is cleared when the copy
// fails.
double *copy_doubles(const double *values, int n, bool *ok)
{
    // An absent array is no failure: *ok keeps its value, so one flag can serve several calls in a
    // row.
    if (!values || n <= 0)
        return nullptr;
    double *copy = static_cast<double *>(malloc(sizeof(double) * (size_t)n));
    if (!copy) {
        *ok = false;
        return nullptr;
    }
    memcpy(copy, values, sizeof(double) * (size_t)n);
    return copy;
}

// The parts of the old record every split text shares: kind, appearance,
// values and tolerances, angles, graphics, symbols and datums.
bool copy_split_record_parts(const dimension2 *old, dimension2 *d)
{
    // A failed copy of the appearance or the values only clears ok; the list blocks further down
    // then skip themselves, and the caller frees the part-built record.
    bool ok = true;
    d->dim_type = old->dim_type;
    d->sub_type = old->sub_type;
    if (old->appearance) {
        d->appearance = copy_dim2_appearance(old->appearance);
        ok = ok && d->appearance;
    }
    // The split keeps what the dimension measures: a text run is still the
    // same dimension.
    d->picture_number = old->picture_number;
    d->value_factor = old->value_factor;
    if (old->nvals > 0) {
        d->nvals = old->nvals;
        d->value = copy_doubles(old->value, old->nvals, &ok);
        d->lower_tol_value = copy_doubles(old->lower_tol_value, old->nvals, &ok);
        d->upper_tol_value = copy_doubles(old->upper_tol_value, old->nvals, &ok);
        d->dual_lower_tol_value = copy_doubles(old->dual_lower_tol_value, old->nvals, &ok);
        d->dual_upper_tol_value = copy_doubles(old->dual_upper_tol_value, old->nvals, &ok);
    }
    d->dim_angle = old->dim_angle;
    d->proj_angle = old->proj_angle;
    d->associative = old->associative;
    if (ok && old->ngraphics > 0 && old->graphics) {
        d->graphics = static_cast<dim2_graphics **>(calloc((size_t)old->ngraphics, sizeof(dim2_graphics *)));
        ok = d->graphics != nullptr;
        for (int i = 0; ok && i < old->ngraphics; i++) {
            // The count rises before the copy is tried, and calloc has nulled the slots, so after
            // a failure it covers just the slots reached, the failed one being null.
            d->ngraphics = i + 1;
            d->graphics[i] = old->graphics[i] ? copy_dim2_graphics(old->graphics[i]) : nullptr;
            // A null source slot stays null and is no failure; only a missing copy of a present
            // item is.
            ok = !old->graphics[i] || d->graphics[i];
        }
    }
    if (ok && old->nsymbols > 0 && old->term_symbols) {
        d->term_symbols = static_cast<dim2_term_symbol **>(calloc((size_t)old->nsymbols, sizeof(dim2_term_symbol *)));
        ok = d->term_symbols != nullptr;
        for (int i = 0; ok && i < old->nsymbols; i++) {
            d->nsymbols = i + 1;
            d->term_symbols[i] = old->term_symbols[i] ? copy_dim2_term_symbol(old->term_symbols[i]) : nullptr;
            ok = !old->term_symbols[i] || d->term_symbols[i];
        }
    }
    if (ok && old->ndatum > 0 && old->datum) {
        d->datum = static_cast<dim2_datum **>(calloc((size_t)old->ndatum, sizeof(dim2_datum *)));
        ok = d->datum != nullptr;
        for (int i = 0; ok && i < old->ndatum; i++) {
            d->ndatum = i + 1;
            if (!old->datum[i])
                continue;
            d->datum[i] = static_cast<dim2_datum *>(malloc(sizeof(dim2_datum)));
            ok = d->datum[i] != nullptr;
            if (ok) {
                d->datum[i]->he_id = old->datum[i]->he_id;
                d->datum[i]->picture = old->datum[i]->picture;
                d->datum[i]->type = old->datum[i]->type;
                d->datum[i]->dim_point = old->datum[i]->dim_point;
            }
        }
    }
    return ok;
}

// Text block of sub-texts a to b of old, raised by offset.
Gco_char_block2 *make_split_text(const Gco_char_block2 *old, int a, int b, double offset)
{
    Gco_char_block2 *t = create_dim2_text(0);
    if (!t)
        return nullptr;
    const int first_line = old->stxt[a]->nline;
    // One slot more than the run needs, left null by calloc.
    t->stxt = static_cast<dim2_subtext **>(calloc((size_t)(b - a + 2), sizeof(dim2_subtext *)));
    if (!t->stxt) {
        free_dim2_text(&t);
        return nullptr;
    }
    for (int k = a; k <= b; k++) {
        dim2_subtext *s = copy_dim2_subtext(old->stxt[k]);
        if (!s) {
            free_dim2_text(&t);
            return nullptr;
        }
        s->nline = s->nline - first_line + 1;
        t->stxt[t->nstxt++] = s;
    }
    t->nlines = old->stxt[b]->nline - first_line + 1;
    t->origin[0] = old->origin[0];
    t->origin[1] = old->origin[1] + offset;
    t->origin[2] = old->origin[2];
    t->params = old->params;
    memcpy(t->orient, old->orient, sizeof(t->orient));
    t->orientation_relative_to = old->orientation_relative_to;
    t->text_orientation = old->text_orientation;
    t->text_to_dim_line_dist = old->text_to_dim_line_dist;
    return t;
}

}  // namespace

int dim2_frame_kind(const dim2_frame *frame)
{
    if (!frame)
        return DIM2_FRAME_KIND_NONE;
    if (frame->type == 0 || frame->type == 12)
        return DIM2_FRAME_KIND_SINGLE;
    if (frame->type == 20)
        return DIM2_FRAME_KIND_COMPOSITE;
    // Any other type counts as unframed, so such a sub-text joins the plain runs in the split.
    return DIM2_FRAME_KIND_NONE;
}

int flatten_dim2_stxt_origins(gco_data *entries, int id)
{
    dimension2 *d = dim2_of(entries, id);
    for (int t = 0; d && d->text && t < d->ntext; t++) {
        Gco_char_block2 *b = d->text[t];
        if (!b || b->nlines <= 0 || b->nstxt <= 0 || !b->stxt)
            continue;
        for (int k = 0; k < b->nstxt; k++) {
            dim2_subtext *s = b->stxt[k];
            if (!s)
                continue;
            // The origin's coordinates stay as they are. Once the mode is relative a second call
            // finds nothing to change, so a lower sub-text is pushed down just once.
            if (s->origin_in_use == ORIGIN_UPPER) {
                s->origin_in_use = ORIGIN_RELATIVE;
            } else if (s->origin_in_use == ORIGIN_LOWER) {
                s->origin_in_use = ORIGIN_RELATIVE;
                s->nline++;
                if (b->nlines < s->nline)
                    b->nlines = s->nline;
            }
        }
    }
    return 0;
}

int split_dim2_framed_text(gco_data *entries, int id)
{
    dimension2 *old = dim2_of(entries, id);
    if (!old || old->ntext != 1 || !old->text || !old->text[0])
        return 0;
    const Gco_char_block2 *text = old->text[0];
    const int n = text->nstxt;
    if (n <= 1 || text->nlines <= 1 || !text->stxt)
        return 0;
    // The loops below and make_split_text dereference the sub-texts untested, so a single null one
    // rules the split out.
    for (int k = 0; k < n; k++)
        if (!text->stxt[k])
            return 0;
    int *kind = static_cast<int *>(calloc((size_t)n, sizeof(int)));
    int *last = static_cast<int *>(calloc((size_t)n, sizeof(int)));
    double *offset = static_cast<double *>(calloc((size_t)n, sizeof(double)));
    if (!kind || !last || !offset) {
        free(kind);
        free(last);
        free(offset);
        progress_error("ERROR: malloc failed for the framed text split of dim2 id %d\n", id);
        return 0;
    }
    int framed = 0;
    for (int k = 0; k < n; k++) {
        kind[k] = dim2_frame_kind(text->stxt[k]->frame);
        framed += kind[k] != DIM2_FRAME_KIND_NONE;
    }
    int runs = 0;
    // Without a mix runs stays 0 and the record is kept: a text framed throughout is not split,
    // even where single and composite frames meet.
    if (framed > 0 && framed < n) {
        for (int k = 0; k < n; k++) {
            progress_debug("     : stxt %d, line_no = %d, has_frame = %d\n", k, text->stxt[k]->nline, kind[k]);
            // A run ends where the next kind differs: kinds 0, 0, 1, 2 give last = 1, 2, 3 and
            // three runs.
            if (k + 1 == n || kind[k + 1] != kind[k])
                last[runs++] = k;
        }
    }
    if (runs < 2) {
        free(kind);
        free(last);
        free(offset);
        return 0;
    }
    progress_debug("INFO : Creating %d text from %d stxt\n", runs, n);
    const double h = text->stxt[0]->params.height, spacing = text->stxt[0]->params.line_spacing;
    // The first sub-text's height and spacing stand for the whole text. With h = 10 a spacing of
    // 1.5 gives a gap of 5; a spacing of 1 or less falls back to half the height, also 5.
    const double gap = spacing > 1.0 ? (spacing - 1.0) * h : 0.5 * h;
    // Two lines with h = 10 and gap = 5 take 25. The loop then adds frame room for the runs before
    // the last one, which stays at the old origin with offset 0.
    double total = (text->nlines - 1) * gap + text->nlines * h;
    for (int r = 0; r + 1 < runs; r++)
        total += kind[last[r]] == DIM2_FRAME_KIND_SINGLE ? gap : kind[last[r]] == DIM2_FRAME_KIND_COMPOSITE ? h : 0.0;
    double used = 0.0;
    for (int r = 0; r + 1 < runs; r++) {
        const int a = r == 0 ? 0 : last[r - 1] + 1;
        const int span = text->stxt[last[r]]->nline - text->stxt[a]->nline;
        progress_debug("     : stext %d contains %d lines\n", r, span + 1);
        // A single-framed line above a plain one, h = 10 and gap = 5: total is 25 + 5 = 30, o is
        // 30 - 0 - 10 = 20, less 5 for the frame 15, so run 0 is raised by 15.
        double o = total - used - (span * gap + (span + 1) * h);
        if (kind[a] == DIM2_FRAME_KIND_SINGLE)
            o -= gap;
        else if (kind[a] == DIM2_FRAME_KIND_COMPOSITE)
            o -= h;
        offset[r] = o;
        // total - used is now this run's offset, from which the next run is measured downwards.
        used = total - o;
    }
    dimension2 *d = create_dimension2(0);
    bool ok = d && copy_split_record_parts(old, d);
    if (ok) {
        d->text = static_cast<Gco_char_block2 **>(calloc((size_t)runs, sizeof(Gco_char_block2 *)));
        ok = d->text != nullptr;
    }
    for (int r = 0; ok && r < runs; r++) {
        const int a = r == 0 ? 0 : last[r - 1] + 1;
        progress_debug("     : Text %d from stxt %d to %d\n", r, a, last[r]);
        d->text[r] = make_split_text(text, a, last[r], offset[r]);
        ok = d->text[r] != nullptr;
        // ntext grows only after a text is in place, so a failure leaves it counting finished
        // texts.
        if (ok)
            d->ntext = r + 1;
    }
    free(kind);
    free(last);
    free(offset);
    if (!ok) {
        progress_error("ERROR: malloc failed for the framed text split of dim2 id %d\n", id);
        free_dimension2(&d);
        return 0;
    }
    // text points into old, so old can go only now that the last run is copied.
    entries[id].entity = d;
    free_dimension2(&old);
    return 1;
}

int preprocess_dim2_block(gco_block *store)
{
    int total = 0;
    for (int id = 0; store && store->gco_data && id < store->num_ents; id++) {
        gco_data *entries = store->gco_data;
        if (!preprocess_eligible(entries[id]))
            continue;
        progress_debug("\nINFO : Preprocessing dim2 id %d", id);
        char *name = get_tag_attribute(entries, id);
        if (name)
            progress_debug(" '%s'\n", name);
        else
            progress_debug("\n");
        // The name is this function's to free; free accepts null.
        free(name);
        if (g_run_log.progress_debug_enabled)
            print_dimension2(static_cast<const dimension2 *>(entries[id].entity));
        flatten_dim2_stxt_origins(entries, id);
        split_dim2_framed_text(entries, id);
        // The split may have freed the record that stood here, so the pointer is read from the
        // entry after it.
        dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
        if (d->ngraphics < 0)
            d->ngraphics = 0;
        const int n = check_dim2_consistency(entries, id);
        if (n != 0) {
            progress_debug("INFO : %d mods made to dim2 id %d\n", n, id);
            if (g_run_log.progress_debug_enabled && entries[id].entity)
                print_dimension2(static_cast<const dimension2 *>(entries[id].entity));
            // Only the check's count enters the total; a flattened origin or a split does not
            // raise it.
            total += n;
        }
    }
    return total;
}
