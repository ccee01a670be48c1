// Readers and services that the CATIA V4 read pass calls but that are not
// built yet: annotations and CSG solids; with them the draw ditto and draw
// symbol readers, defined in catia4_read/drafting, whose callers find them
// here (the element's plane and colour are looked up by the reader). Each
// stand-in in read_pass_pending.cpp says at debug level that it is not
// built yet and reads nothing; when the real one lands, its stand-in and
// its line here go, and the read pass stays as it is.
#ifndef QX_CATIA4_READ_READ_PASS_PENDING_H
#define QX_CATIA4_READ_READ_PASS_PENDING_H

struct gco_block;
struct gco_data;

// Annotations; draw dittos and draw symbols (0, or the failure the driver
// reports with "Error: in %s processing %d").
int read_ann_gco(int model, int jent, int ptype, int stype, double *data, int lmat, int lay, int sho, int colour,
                 int bpln, int capacity, int *ids, gco_data **entries, int *num_ents, int drawing_realm, int spare);
int RD_dditto_CATIA(int model, int jent, gco_block *store, int *ids);
int RD_dsymbol_CATIA(int model, int jent, gco_block *store, int *ids);

// One line per reader not built yet that left elements unread in the
// model just read: "Error: N <kind> not read - the <kind> reader is not
// built yet"; the counts start again.
void report_not_built_cat(void);

#endif
