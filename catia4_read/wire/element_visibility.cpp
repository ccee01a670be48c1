// An element's visibility in the drafting views: its default record (shown
// or not, colour, thickness, line font in every view) handed to the
// drafting reader, which adds the views where the element looks different
// and attaches them to the element's entry.
#include "catia4_read/wire/element_identity.h"

#include "catia4_read/wire/element_visibility_steps.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>

// Builds one default record from what cirvis reports, lets get_view_subparts_cat extend the list
// for the views, then has add_ent_vis_attrs attach the result to the entry numbered second. The
// first step that fails ends the work, and its nonzero code is returned; a failed allocation
// returns -1. The store pass at the end works separately, on entity headers instead of records.
int dr_vis_attr(int model, gco_data *entries, int first, int second, int jent, char *text, int a, int b, int c, void *p)
{
    const bool d4 = translator_options.debug_level == 4;
    if (d4)
        progress_debug("Debug: ENTITY VISIBLIITY jele %d\n", jent);
    int sho = 0, pic = 0, col = 0, blnk = 0, thk = 0, lng = 0, ier = 0;
    cirvis(model, jent, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    if (ier != 0)
        return ier;
    // Must come from malloc: the view step gets the addresses of both pointer and count, so it can
    // replace the block, and free below takes whatever pointer it leaves.
    subpart_struct *records = static_cast<subpart_struct *>(malloc(sizeof(subpart_struct)));
    if (!records) {
        progress_error("Error: in malloc or realloc subpart_struct\n");
        progress_error("      insufficient memory available.\n");
        return -1;
    }
    *records = subpart_struct{-1, -1, 0, 0.0, 0, 1.0, sho, col, thk, map_cat_line_type(lng)};
    if (d4) {
        const subpart_struct &r = records[0];
        progress_debug("Debug: subparts_struct[%d]\n", 0);
        progress_debug("\t .bpln %d\n", r.bpln);
        progress_debug("\t .number %d\n", r.number);
        progress_debug("\t .start_arc %d\n", r.start_arc);
        progress_debug("\t .start_parameter %f\n", r.start_parameter);
        progress_debug("\t .end_arc %d\n", r.end_arc);
        progress_debug("\t .end_parameter %f\n", r.end_parameter);
        progress_debug("\t .isho %d\n", r.isho);
        progress_debug("\t .icol %d\n", r.icol);
        progress_debug("\t .ithk %d\n", r.ithk);
        progress_debug("\t .ilnt %d\n", r.ilnt);
    }
    int count = 1;
    int rc = get_view_subparts_cat(model, entries, first, second, jent, text, a, b, c, static_cast<const int *>(p),
                                   &count, &records);
    // Attach only a list the view step completed; the block is freed on either outcome.
    if (rc == 0)
        rc = add_ent_vis_attrs(entries, second, count, records);
    free(records);
    return rc;
}

// Only ever hides: a nonzero show returns at once and never turns an 'n' back.
void keep_cat_show_state(gco_block *store, int first, int show, int only_type)
{
    if (show || !store)
        return;
    // A negative first means the whole store; with first 5 and num_ents 8, ids 5, 6 and 7 are
    // visited.
    for (int id = first < 0 ? 0 : first; id < store->num_ents; ++id) {
        entity_header *h = store->gco_data[id].header;
        if (h && (only_type == 0 || h->entity_type == only_type))
            h->visible = 'n';
    }
}
