// The seven component counts of an annotation, gathered for the drafts
// reader from the Parts that deliver each kind of component.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_frames.h"
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ext_lines.h"
#include "catia4_read/file/element_interface_codes.h"

// Chooses the counting routines by annotation type. Every count starts at 0 and *spare stays
// there; an error does not clear counts already gathered, so the caller must test *error before
// using them.
void count_ann_components_catia(const int *, const int *jent, int *texts, int *ext_lines, int *dim_lines, int *symbols,
                                int *frames, int *geoms, int *masks, int *spare, int *error)
{
    *texts = *ext_lines = *dim_lines = *symbols = *frames = *geoms = *masks = *spare = 0;
    *error = 0;
    const int offset = (*jent - 1) * 8;
    int type = 0, subtype = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Both text types count main text items of sub-record 165, and their frames, geoms and masks
    // remain 0.
    if (type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER) {
        if (count_ann_text_items_catia(offset, texts) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        if (type == ANN_SIMPLE_TEXT)
            return;
        // A failed text count does not stop these. Within the chain, however, the first failure
        // skips the calls after it, leaving their counts at 0.
        if (count_ann_ext_lines_catia(offset, ext_lines) != 0 ||
            count_ann_dim_line_components_catia(offset, dim_lines) != 0 ||
            count_ann_symbols_catia(offset, symbols) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // The same short circuit applies here: if the symbols fail, frames, geoms and masks are not
    // counted.
    if (count_ann_texts_catia(offset, texts) != 0 || count_ann_ext_lines_catia(offset, ext_lines) != 0 ||
        count_ann_dim_line_components_catia(offset, dim_lines) != 0 || count_ann_symbols_catia(offset, symbols) != 0 ||
        count_ann_frames_catia(offset, frames) != 0 || count_ann_geom_components_catia(offset, geoms) != 0 ||
        count_ann_masks_catia(offset, masks) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
}
