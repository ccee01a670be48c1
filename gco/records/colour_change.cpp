// The global colour change (option entity_colour) and the colour setters
// of the records that carry colours of their own.
#include "gco/records/colour_change.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

namespace {

bool g_announced = false;

// Colour kind of a packed 0xRRGGBB value in the COLOUR attribute.
const int32_t packed_rgb_kind = 100;

void set_frame_colour(dim2_frame *frame, int32_t colour)
{
    if (!frame)
        return;
    frame->colour = colour;
    frame->int_colour = colour;
}

void set_score_colour(dim2_score *score, int32_t colour)
{
    if (score)
        score->colour = colour;
}

void set_text_colour(Gco_char_block2 *block, int32_t colour)
{
    if (!block)
        return;
    // A frame or underline of the whole block is drawn with its texts.
    set_frame_colour(block->frame, colour);
    set_score_colour(block->score, colour);
    for (int s = 0; block->stxt && s < block->nstxt; s++) {
        dim2_subtext *sub = block->stxt[s];
        if (!sub)
            continue;
        sub->params.colour = colour;
        set_frame_colour(sub->frame, colour);
        set_score_colour(sub->score, colour);
    }
}

// The packed colour in the COLOUR attribute, made when the entry has none,
// so that what the writers colour from it takes the colour asked for as
// well, and in the display values: every 'i' item of code 2 with its eight
// cells. The result of the COLOUR update.
int set_colour_attributes(gco_data *entries, int id, int32_t colour)
{
    const int result = set_colour_attribute(entries, id, packed_rgb_kind, colour);
    attributes *list = entries[id].attributes;
    for (int row = 0; list && list->items && row < list->count; row++) {
        Gco_attribute &item = list->items[row];
        if (item.code == ATTR_DISPLAY_RECORD && item.type == 'i' && item.count == 8 && item.values)
            item.values[7].i = colour;
    }
    return result;
}

}  // namespace

void reset_colour_change(void)
{
    g_announced = false;
}

int set_dimension2_colour(dimension2 *record, int32_t colour)
{
    if (!record)
        return 0;
    for (int t = 0; record->text && t < record->ntext; t++)
        set_text_colour(record->text[t], colour);
    for (int g = 0; record->graphics && g < record->ngraphics; g++)
        if (record->graphics[g])
            record->graphics[g]->colour = colour;
    for (int s = 0; record->term_symbols && s < record->nsymbols; s++) {
        dim2_term_symbol *symbol = record->term_symbols[s];
        if (!symbol)
            continue;
        symbol->colour = colour;
        symbol->int_colour = colour;
    }
    return 0;
}

int set_fsol_colour(fsol *record, int32_t colour)
{
    for (int f = 0; record && record->facets && f < record->nfac; f++)
        record->facets[f].colour = colour;
    return 0;
}

int set_fsol2_colour(fsol2 *record, int32_t colour)
{
    for (int f = 0; record && record->facets && f < record->nfac; f++)
        record->facets[f].colour = colour;
    return 0;
}

int set_view_colour(view *record, int32_t colour)
{
    if (record && record->parms) {
        record->parms->hidden_line_colour = colour;
        record->parms->smooth_edge_colour = colour;
    }
    return 0;
}

int apply_colour_change(gco_data *entries, int id)
{
    int *rgb = translator_options.entity_colour;
    if (!g_announced) {
        g_announced = true;
        if (rgb[0] < 0 || rgb[1] < 0 || rgb[2] < 0) {
            progress_info("INFO : NO colour change applied to entities\n");
            progress_info("     :    Invalid RGB values supplied [%d %d %d]\n", rgb[0], rgb[1], rgb[2]);
            rgb[0] = -1;
            return 0;
        }
        progress_info("INFO : colour change [%d %d %d] applied to entities\n", rgb[0], rgb[1], rgb[2]);
    }
    if (!entries || id < 0 || entries[id].he_id < 0 || rgb[0] < 0)
        return 0;
    const int32_t packed = rgb[0] * 65536 + rgb[1] * 256 + rgb[2];
    gco_data &e = entries[id];
    if (e.header && e.entity) {
        switch (e.header->entity_type) {
        case DIMENSION2:
            set_dimension2_colour(static_cast<dimension2 *>(e.entity), packed);
            break;
        case FCETSOL:
            set_fsol_colour(static_cast<fsol *>(e.entity), packed);
            break;
        case FSOL2:
            set_fsol2_colour(static_cast<fsol2 *>(e.entity), packed);
            break;
        case VIEW:
            set_view_colour(static_cast<view *>(e.entity), packed);
            break;
        default:
            break;
        }
    }
    // An entry without a header is no object of its own to colour.
    if (!e.header && !find_attribute_item(entries, id, ATTR_COLOUR, 'i', 2))
        return 0;
    return set_colour_attributes(entries, id, packed);
}
