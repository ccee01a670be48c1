// Store details and groups as CATIA V4 detail workspaces: the detail, its
// set, its axis system and its default view, and the table of the details
// written, which the ditto writers and the detail close look up.
#ifndef QX_CATIA4_WRITE_ENTITIES_DETAIL_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_DETAIL_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_data;

// Codes of the steps: the step's status plus its base.
enum {
    CAT_DETAIL_STEP_BASE = 110,
    CAT_SET_STEP_BASE = 310,
    CAT_AXS_STEP_BASE = 210,
    CAT_DETAIL_VIEW_STEP_BASE = 410,
};

// Writes the four elements of a detail workspace. name: a buffer of 97
// bytes with the detail name (0 to 16 characters); an unusable name is
// replaced by the generated identifier. Out: the INDEX addresses of the
// detail, its axis system and its set, and the byte position in the DATA
// work file of its serial word. 0, or the failing step's status plus the
// step's base (+0 DATA record, +10 INDEX entry, +20 record written, +30
// entry written).
int wr_detail_catia(cat_write_state *ws, int *model, char *name, int32_t *detail_addr, int32_t *axis_addr,
                    int32_t *set_addr, int64_t *serial_word_pos);

// A live DETAIL or GROUP of the model realm as a detail workspace: its TAG
// fitted as the name ("Detail name clash %s: name cannot be used" and a
// generated name when an earlier detail of the model has it), its own
// default view for the time of the call, and, on success, its row in the
// table of details and its element in the entry's tg_id. 0, or the status
// of wr_detail_catia (to be counted as one error).
int put_detail_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int id);
// The last detail written for the store entity, or null.
const cat_detail_item *find_cat_detail(const cat_write_state *ws, int gco_id);

#endif
