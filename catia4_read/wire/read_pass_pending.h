// Readers and services that the CATIA V4 read pass calls but that are not
// built yet: drafts, views and annotations, and CSG solids. Each
// stand-in in read_pass_pending.cpp says at debug level that it is not
// built yet and reads nothing; when the real one lands, its stand-in and
// its line here go, and the read pass stays as it is.
#ifndef QX_CATIA4_READ_READ_PASS_PENDING_H
#define QX_CATIA4_READ_READ_PASS_PENDING_H

struct gco_block;
struct gco_data;

// Drafts, views and annotations.
int RD_draft_CATIA(int model, int draft, gco_data **entries, int *num_ents, int capacity, int *draft_count,
                   int **draft_ids);
int read_ann_gco(int model, int jent, int ptype, int stype, double *data, int lmat, int lay, int sho, int colour,
                 int bpln, int capacity, int *ids, gco_data **entries, int *num_ents, int drawing_realm, int spare);
int set_ent_bpln_catia(int model, int jent, int ptype, int stype, int *bpln);
int get_bpln_transform(int model, int bpln, double matrix[12]);
int RD_dditto_CATIA(int model, int jent, gco_block *store, int *ids);
int RD_dsymbol_CATIA(int model, int jent, gco_block *store, int *ids);
int dr_cat_dpg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids);
int dr_cat_dlg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids);
void next_cat_draft(void *context, const int *current, int *next, int *end, int *ier);

// One line per reader not built yet that left elements unread in the
// model just read: "Error: N <kind> not read - the <kind> reader is not
// built yet"; the counts start again.
void report_not_built_cat(void);

#endif
