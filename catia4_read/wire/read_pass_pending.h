// Readers and services that the CATIA V4 read pass calls but that are not
// built yet: CSG solids; with them the annotation, draw ditto and draw
// symbol readers, defined in catia4_read/drafting, whose callers find them
// here (the element's plane and colour are looked up by the reader). Each
// stand-in in read_pass_pending.cpp says at debug level that it is not
// built yet and reads nothing; when the real one lands, its stand-in and
// its line here go, and the read pass stays as it is.
#ifndef QX_CATIA4_READ_READ_PASS_PENDING_H
#define QX_CATIA4_READ_READ_PASS_PENDING_H

struct gco_block;
struct gco_data;

// Annotations (catia4_read/drafting/annotation_reader.cpp): realm_mode 1
// moves dimensions into their drawing, 0 keeps them in their view, -1
// reads an element inside a draw ditto or symbol, from data when given;
// quiet non-zero writes no progress line. 0, or the failing reader's status
// (the element already reported). Draw dittos and draw symbols (0, or the
// failure the driver reports with "Error: in %s processing %d").
int read_ann_gco(int model, int jent, int ptype, int stype, double *data, int lmat, int lay, int sho, int colour,
                 int bpln, int capacity, int *ids, gco_data **entries, int *num_ents, int realm_mode, int quiet);
int RD_dditto_CATIA(int model, int jent, gco_block *store, int *ids);
int RD_dsymbol_CATIA(int model, int jent, gco_block *store, int *ids);

// One line per reader not built yet that left elements unread in the
// model just read: "Error: N <kind> not read - the <kind> reader is not
// built yet", and the information line of the dimensions read without
// values; the counts start again.
void report_not_built_cat(void);
// Names one element that the named reader is not built to
// read as not read, counts it under plural and sets the read status.
void count_not_built_cat(const char *reader, const char *plural, int model, int jent);
// Counts one V4 annotation read without its values and parents (the
// decoding gives none); report_not_built_cat says how many in one line.
void count_dim_without_values_cat(void);

#endif
