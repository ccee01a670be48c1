// One older (version 3) text element, type 99, into one text dimension
// (DIMENSION2 of dim_type 9): notes and plain texts; the kinds the store
// does not carry are named and refused.
#include "catia4_read/draft_decode/text_routines.h"
#include "catia4_read/drafting/dim_views.h"
#include "catia4_read/drafting/older_annotations.h"
#include "catia4_read/drafting/texts_v3.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"

// Reads a text's general data, prepares an empty text dimension and lets the text's kind choose
// the routine that fills it. Kinds 0 and 1 are filled by the note and text routines; the others
// give a message and fail. The record belongs to this function until it is handed to
// cat_add_dim_entry, so each failure after its creation must go through the cleanup at the end.
int dr_cat_text_v3(int model, int jent, int layer, int usage, double view_angle, double view_scale, int colour,
                   int *count, gco_data **entries, int back_plane)
{
    const int mnum = model;
    int ityptx = 0, iboxed = 0, nstext = 0, ipar = 0, istand = 0, iustv = 0, iusth = 0, ier = 0;
    double pt[2] = {0, 0}, ang = 0, xlinsp = 0;
    cirdtg(&mnum, &jent, &ityptx, &iboxed, &nstext, &ipar, pt, &ang, &istand, &xlinsp, &iustv, &iusth, &ier);
    if (ier != 0) {
        progress_error("Error: in cirdtg reading text general data\n");
        return -1;
    }
    dimension2 *record = create_dimension2(-1);
    if (!record)
        return -1;
    record->dim_type = DIM2_KIND_TEXT;
    record->sub_type = 0;
    record->picture_number = back_plane;
    record->nvals = 0;
    record->associative = 'n';
    const bool debug = translator_options.debug_level == 4;
    // Starting at -1 lets the refused kinds just leave the switch: only a routine that returns 0
    // leads to an entry.
    int status = -1;
    switch (ityptx) {
    case 0:
        if (debug)
            progress_debug("Debug: NOTE text processed\n");
        status =
            dr_cat_note(model, jent, layer, usage, view_angle, view_scale, back_plane, colour, count, entries, record);
        break;
    case 1:
        if (debug)
            progress_debug("Debug: Text processed\n");
        status = dr_cat_text(model, jent, layer, usage, view_angle, back_plane, colour, count, entries, record);
        break;
    case 2:
        progress_warning("Warning: v3 G.D.&T. FEATURE text not processed\n");
        break;
    case 3:
        progress_warning("Warning: v3 DATUM TARGET text not processed\n");
        break;
    case 4:
        progress_warning("Warning: v3 TEXT FIELD not processed\n");
        break;
    case 5:
        progress_warning("Warning: v3 TEXT NODE not processed\n");
        break;
    default:
        progress_error("Error: unrecognised text type %d jent %d\n", ityptx, jent);
        break;
    }
    // One exit for refused kinds and failed routines alike; whatever code a routine gave, the
    // caller gets -1.
    if (status != 0) {
        free_dimension2(&record);
        return -1;
    }
    // *entries is read only now, since the routines above were given its address and could have
    // changed it.
    return cat_add_dim_entry(*entries, count, jent, layer, usage, back_plane, record);
}
