// The main read pass of a CATIA V4 model: whole-model passes (drafts, CSG
// solids, exact solids, volumes, skins, faces), then one walk over the
// elements of the current workspace, then annotations and sets. The
// CATIA-id map (cell jent: the GCO id made from element jent, -1 while
// unread; cell 0: minus the highest address) keeps every element to one
// read. The plane sets and tag text the element readers share with the
// passes are declared below them (catia4_read/wire/read_pass.h).
#ifndef QX_CATIA4_READ_DRIVER_READ_PASSES_H
#define QX_CATIA4_READ_DRIVER_READ_PASSES_H

#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

// 0, or -1 when a pass fails (read_status set for every failure).
int read_cat_gco(int model, cat_id_map *ids, gco_block *store, int count);

int read_cat_drafts(int model, int capacity, cat_id_map *ids, gco_data **entries, int *num_ents, int *draft_count,
                    int **draft_ids);
int read_fac_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids);
int read_cat_annotations(int model, int capacity, cat_id_map *ids, gco_data **entries, int *num_ents);
// The line that names element jent when its reader threw (what: the
// exception's text); the exception goes on to the leg's guard, which ends
// the run.
void report_thrown_element(int model, int jent, int ptype, const char *what);
void get_cat_dim_setting(void *context, int *setting, int *ier);
int read_cat_sets(int model, gco_block *store, int count);
void next_cat_set(int current, int *next, int *end, int *ier);
void next_cat_set_member(int set, int current, int *next, int *end, int *ier);
// -2 when the entry already has a SET attribute.
int add_set_attribute(gco_data *entries, int id, const char *name);

#endif
