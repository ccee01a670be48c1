// Drafting preference helpers of the dimension creators.
#include "nx_write/dimensions/drf_pref_helpers.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstdlib>
#include <cstring>

namespace {

// Reads a complete set of drafting preferences from NX, changes or reports a single entry, and
// writes the complete set back. In the reading helper a null tag selects the defaults and another
// tag selects that object's own settings; the object writer has no such branch, so its callers
// need a real object. Array indexes run one below the MPI and MPR numbers, so mpi[17] is MPI[18].
// The colour routine changes the defaults, while the CR routine edits only the dimension record
// and an array its caller owns.
struct prefs {
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE];
    char diameter[UF_DRF_SYMBOL_BUFSIZE];
};

int ask(tag_t tag, prefs &p)
{
    return tag != NULL_TAG ? UF_DRF_ask_object_preferences(tag, p.mpi, p.mpr, p.radius, p.diameter)
                           : UF_DRF_ask_preferences(p.mpi, p.mpr, p.radius, p.diameter);
}

int set_object(tag_t tag, const prefs &p)
{
    return UF_DRF_set_object_preferences(tag, p.mpi, p.mpr, p.radius, p.diameter);
}

bool is_cr(const dim2_subtext *s)
{
    // The length test comes first, so both characters can be read; 67 and 82 are the codes of C
    // and R, and lower case does not match.
    return s && s->string && s->string->nchars == 2 && s->string->gco_chars && s->string->gco_chars[0] == 67 &&
           s->string->gco_chars[1] == 82;
}

// The colour of the first sub-text of a block, -1 when it has none.
int first_subtext_colour(const Gco_char_block2 *b)
{
    return b && b->nstxt > 0 && b->stxt && b->stxt[0] ? b->stxt[0]->params.colour : -1;
}

}  // namespace

int apply_dim2_cr_radius_symbol(dimension2 *d, int *mpi)
{
    // A record of another kind, or one without text, is left alone and still reports 0, so the
    // result does not tell whether a symbol was removed.
    if (!d || d->dim_type != DIM2_KIND_RADIUS || (d->sub_type != 0 && d->sub_type != 2) || d->ntext < 1 || !d->text)
        return 0;
    for (int b = 0; b < d->ntext; b++) {
        Gco_char_block2 *blk = d->text[b];
        for (int s = 0; blk && blk->stxt && s < blk->nstxt; s++) {
            if (!is_cr(blk->stxt[s]))
                continue;
            mpi[17] = 5;
            // A block whose only sub-text is the CR goes as a whole, so no empty block stays in
            // the record.
            if (blk->nstxt < 2) {
                delete_dim2_text(d, b);
            } else {
                free_dim2_subtext(&blk->stxt[s]);
                // Closes the gap by moving the later pointers down one slot: with 4 sub-texts and
                // the match at index 1, two pointers move. For a match in the last slot the size
                // is zero.
                memmove(&blk->stxt[s], &blk->stxt[s + 1], sizeof(dim2_subtext *) * (size_t)(blk->nstxt - s - 1));
                blk->nstxt--;
            }
            // Stops at the first match, because the removal has changed the counts and pointers
            // both loops run on.
            return 0;
        }
    }
    return 0;
}

void set_dim2_colour_prefs_ug(gco_data *entries, int id)
{
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity)
        return;
    dimension2 *d = static_cast<dimension2 *>(e.entity);
    bool rendered = d->dim_type == DIM2_KIND_RENDERED_TEXT || d->dim_type == DIM2_KIND_RENDERED_DIM ||
                    d->sub_type == DIM2_RENDERED_SUB_TYPE;
    // A rendered record is settled here only when it has a first graphic; without one it falls
    // through to the default preferences below.
    if (rendered) {
        int32_t kind = 0, value = 0;
        if (get_colour_attribute(entries, id, &kind, &value) == 0)
            return;
        // A rendered record takes the colour of its first graphic, when it
        // has one.
        if (d->ngraphics > 0 && d->graphics && d->graphics[0]) {
            // A negative colour means none is set, so no attribute is added and the record is left
            // as it is.
            if (d->graphics[0]->colour >= 0)
                add_colour_attribute_k_u(entries, id, 100, d->graphics[0]->colour, 'k');
            return;
        }
    }
    prefs p;
    if (ask(NULL_TAG, p) != 0) {
        progress_error("Error in getting drafting parameters for dimension %d\n", id);
        set_write_error_indicator();
        return;
    }
    int text = -1, line = -1;
    const Gco_char_block2 *last_value = nullptr, *first_with = nullptr;
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk || blk->nstxt < 1 || !blk->stxt)
            continue;
        // Two candidates are kept: the first block with any sub-text, and the last one of
        // text_type 1. With types 0, 1, 1 the third block gives the text colour; with no type 1
        // block the first does.
        if (!first_with)
            first_with = blk;
        if (blk->text_type == 1)
            last_value = blk;
    }
    text = first_subtext_colour(last_value ? last_value : first_with);
    // The line colour: a framed sub-text of the last value block, else of
    // any block, else the first leader, else the first graphic.
    for (int b = d->ntext - 1; b >= 0 && line < 0 && d->text; b--) {
        // Walks from the last block to the first and stops at the first frame colour that is not
        // negative.
        const Gco_char_block2 *blk = d->text[b];
        if (!blk || blk->text_type != 1)
            continue;
        for (int s = 0; s < blk->nstxt && blk->stxt && line < 0; s++)
            if (blk->stxt[s] && blk->stxt[s]->frame)
                line = blk->stxt[s]->frame->colour;
    }
    for (int b = 0; b < d->ntext && line < 0 && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        for (int s = 0; blk && blk->stxt && s < blk->nstxt && line < 0; s++)
            if (blk->stxt[s] && blk->stxt[s]->frame)
                line = blk->stxt[s]->frame->colour;
    }
    for (int g = 0; g < d->ngraphics && d->graphics && line < 0; g++)
        if (d->graphics[g] && d->graphics[g]->type == 2)
            line = d->graphics[g]->colour;
    if (line < 0 && d->ngraphics > 0 && d->graphics && d->graphics[0])  // guarded: may have none
        line = d->graphics[0]->colour;
    if (text < 0 && line > 0)
        text = line;
    if (line < 0 && text > 0)
        line = text;
    // With no text colour found or borrowed, the defaults stay as they were.
    if (text < 0)
        return;
    map_gco_colour_ug(100, line, &p.mpi[78]);
    map_gco_colour_ug(100, text, &p.mpi[87]);
    UF_DRF_set_preferences(p.mpi, p.mpr, p.radius, p.diameter);
}

int radius_to_centre_pref_ug(tag_t tag, int wanted)
{
    prefs p;
    if (check_uf_status("UF_DRF_ask_preferences", ask(tag, p)) != 0)
        return -1;
    if (tag == NULL_TAG) {
        // For the defaults `wanted` is ignored and the current entry is returned; in debug mode
        // the set just read is also written back unchanged.
        if (nx_writer.debug &&
            check_uf_status("UF_DRF_set_preferences", UF_DRF_set_preferences(p.mpi, p.mpr, p.radius, p.diameter)) != 0)
            return -1;
        return p.mpi[38];
    }
    // Any value other than 1 or 2 makes the call a plain query.
    if ((wanted == 1 || wanted == 2) && wanted != p.mpi[38]) {
        p.mpi[38] = wanted;
        if (check_uf_status("UF_DRF_set_object_preferences", set_object(tag, p)) != 0)
            return -1;
        // Reads the object again, so the returned value is what NX now holds and not merely what
        // was asked for.
        if (check_uf_status("UF_DRF_ask_preferences", ask(tag, p)) != 0)
            return -1;
    }
    return p.mpi[38];
}

int get_text_angle_pref_ug(tag_t tag, double *angle)
{
    prefs p;
    // On failure *angle is not written, so the caller must test the status before using it.
    if (check_uf_status("UF_DRF_ask_preferences", ask(tag, p)) != 0)
        return -1;
    *angle = p.mpr[3];
    if (nx_writer.debug)
        progress_debug(tag == NULL_TAG ? "<DIM_INFO> - Text angle setting before dim create = %f\n"
                                       : "<DIM_INFO> - Text angle setting of created dim = %f\n",
                       *angle);
    return 0;
}

int regenerate_drf_prefs_ug(tag_t tag)
{
    prefs p;
    // Writes the object's own preferences back unchanged; the write is skipped when the read
    // fails, since the buffer would then hold no usable values.
    if (ask(tag, p) != 0 || set_object(tag, p) != 0) {
        progress_error("Error in regenerating drafting parameters for dimension %d\n", (int)tag);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int reapply_drf_prefs_ug(tag_t tag)
{
    prefs p;
    if (tag == NULL_TAG)
        return ask(tag, p) == 0 ? 0 : -1;
    if (check_uf_status("UF_DRF_ask_object_preferences", ask(tag, p)) != 0)
        return -1;
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - Extension line display = %d\n", p.mpi[2]);
    // Above 3 the entry already has the value 4 that the switch below would use, so nothing is
    // written.
    if (p.mpi[2] > 3)
        return 0;
    // The old value is kept so the object ends as it began: an entry of 1 is written as 4, then as
    // 1 again.
    int was = p.mpi[2];
    p.mpi[2] = 4;
    if (check_uf_status("UF_DRF_set_object_preferences", set_object(tag, p)) != 0)
        return -1;
    p.mpi[2] = was;
    if (check_uf_status("UF_DRF_set_object_preferences", set_object(tag, p)) != 0)
        return -1;
    return 0;
}
