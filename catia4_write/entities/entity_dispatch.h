// The entity dispatch: the store entities of one workspace (the master
// workspace, or the members of one detail) written as CATIA V4 elements by
// the writer of their type, each with its identifier, layer, show state and
// colour, and reported one line per entity in the progress file.
#ifndef QX_CATIA4_WRITE_ENTITIES_ENTITY_DISPATCH_H
#define QX_CATIA4_WRITE_ENTITIES_ENTITY_DISPATCH_H

#include "catia4_write/file/write_state.h"

#include <cstdint>

struct gco_block;
struct gco_data;
struct cat_draft_views;

// What one pass of the dispatch writes and where.
struct cat_entity_pass {
    int mode;           // 1 master workspace, 2 detail
    int usage_filter;   // 0 every entity, 1 usage 'n' only, 2 usage 'g' only
    int detail_id;      // detail mode: the DETAIL or GROUP entry written
    int32_t row1_head;  // detail mode: the chain heads of the detail
    int32_t row0_first;
    int32_t row0_second;
    int details_written;  // dittos and groups are written only then
    int n_details;        // the written details: their entries and elements
    const int *detail_gco_ids;
    const int32_t *detail_ids;
    int n_drawings;  // the written drawings' view lists
    cat_draft_views *const *draft_views;
};

enum {
    CAT_WORKSPACE_MASTER = 1,
    CAT_WORKSPACE_DETAIL = 2,
    CAT_DISPATCH_NO_CHAINS = -101  // a detail's chains could not be started
};

// Writes the pass's entities; written and errors get the counts. Returns
// the status of the last entity (0 when it was written), or -101.
int wr_entity_catia(cat_write_state *ws, int *model, gco_block *store, const cat_entity_pass *pass, int *written,
                    int *errors);

// Non-zero when the entity passes the mask file (always without one).
int check_ent_mask_catia(const gco_data *entry);
// The element identifier from the entity's TAG (upper case, at most 80
// characters, padded with blanks to a multiple of 8); none without a TAG.
void set_tag_ident_catia(cat_write_state *ws, gco_data *entries, int id);
// One whole-element entry of the view visibility list: the view's
// background plane and whether the element is hidden there.
void add_view_vis_entry(cat_write_state *ws, int type, int plane, int hidden);
// The written line of an entity, or its error.
void report_cat_write(cat_write_state *ws, int *model, int id, int he_id, int element, int status,
                      const char *type_word);

#endif
