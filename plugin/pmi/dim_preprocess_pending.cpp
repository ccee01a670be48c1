// Stand-ins of the preprocessing pass and of the one-text layout until they
// are built: the pass runs the text parameter and line checks on every
// eligible dimension, and a text's sub-texts are stroked or measured each
// at its own origin (relative ones from the text block's origin).
#include "plugin/pmi/dim_preprocess.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_text_checks.h"
#include "plugin/pmi/text_rows.h"

// Runs the text checks on the store's unrendered dimensions, and strokes or measures one text by
// handing its sub-texts singly to the row functions. Stroking and measuring take their start
// points from the same helper, so both place a sub-text alike. The attributes and the box passed
// in are not used, and no frame lines are added.
int preprocess_dim2_block(gco_block *store)
{
    progress_debug("INFO : The dimension consistency check is not built yet - only the text checks run\n");
    int total = 0;
    for (int id = 0; store && id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        if (e.he_id < 0 || !e.header || e.header->entity_type != DIMENSION2 || !e.entity)
            continue;
        dimension2 *d = static_cast<dimension2 *>(e.entity);
        if (d->dim_type == 23 || d->dim_type == 24 || d->sub_type == -2 || d->sub_type == 99)
            continue;
        int count = 0;
        // The record goes in by address and is stored back, so one the checks put in its place
        // reaches the entry.
        run_dim2_text_checks(id, &d, &count);
        e.entity = d;
        total += count;
    }
    return total;
}

static void subtext_start(const Gco_char_block2 *t, const dim2_subtext *s, double start[3])
{
    progress_debug("INFO : The text layout of frames is not built yet - a sub-text starts at its origin\n");
    // Mode 1 is absolute, any other is added to the text's origin: with the text at (10, 20), a
    // sub-text at (3, 4) starts at (3, 4) or (13, 24).
    start[0] = s->origin_in_use == 1 ? s->origin.x : t->origin[0] + s->origin.x;
    start[1] = s->origin_in_use == 1 ? s->origin.y : t->origin[1] + s->origin.y;
    start[2] = t->origin[2];
}

int stroke_dim2_text_frame(dimension2 *dim2, dimension2 *stroked, attributes *, int k)
{
    if (!dim2 || k < 0 || k >= dim2->ntext || !dim2->text[k])
        return 0;
    const Gco_char_block2 *t = dim2->text[k];
    for (int j = 0; t->stxt && j < t->nstxt; j++) {
        if (!t->stxt[j])
            continue;
        // The extents start inverted so that any point would replace them; here they are dropped
        // after each sub-text.
        double start[3], max_x = -1e20, max_y = -1e20, min_x = 1e20, min_y = 1e20;
        subtext_start(t, t->stxt[j], start);
        stroke_stxt_row(dim2, stroked, start, k, j, &max_x, &max_y, &min_x, &min_y);
    }
    return 0;
}

int measure_dim2_text_frame(dimension2 *dim2, attributes *, int k, const double *, const double *,
                            double extents_min[2], double extents_max[2])
{
    if (!dim2 || k < 0 || k >= dim2->ntext || !dim2->text[k])
        return 0;
    const Gco_char_block2 *t = dim2->text[k];
    for (int j = 0; t->stxt && j < t->nstxt; j++) {
        if (!t->stxt[j])
            continue;
        double start[3];
        subtext_start(t, t->stxt[j], start);
        // The caller's extents carry over from one sub-text to the next, so the caller must set
        // them beforehand. The maxima go in before the minima.
        measure_stxt_row(dim2, start, k, j, &extents_max[0], &extents_max[1], &extents_min[0], &extents_min[1]);
    }
    return 0;
}
