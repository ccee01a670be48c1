// The written part's state before its last saves: out-of-date drawings
// updated and the model's default view shown (modelling display, layout
// "ISO_LAYOUT"), or the master-model stage.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_UPDATES_H
#define QX_NX_WRITE_FEATURES_DRAWING_UPDATES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Attribute codes on the design entry: the default view's name (text) and
// the he_id of the VIEW_3D that is the default view (integer).
enum { DEF_VIEW_NAME = 20150213, DEF_VIEW_HEID = 20150216 };

// Updates the views of the part's out-of-date drawings (views without
// automatic update get it first) and saves the part when one was updated.
// 1 when a drawing was updated, 0 when none was out of date, -1 when the
// part has no drawings or they cannot be listed. The display part is the
// one shown on entry again on return.
int update_out_of_date_dwgs_ug(tag_t part);
// The default view of store entry `entry`: *name a new copy of its
// DEF_VIEW_NAME (free it; untouched when none), *id its DEF_VIEW_HEID
// (untouched when none). 1 when either was found, else 0.
int get_def_view_attrs(char **name, int *id, gco_data *entries, int entry);
// The finishing steps of the written part: its drawings brought up to date
// and the default view of the design shown, falling back to
// QX_DEF_MODEL_VIEW or "TFR-ISO". The caller saves the part when it
// changed. With QX_MASTER_MODEL set the master-model stage does both and
// moves the drawings into drawing parts (QX_ALL_DWGS_IN_1PART: one). 0.
int process_drawing_parts_ug(gco_block *block, tag_t part);

#endif
