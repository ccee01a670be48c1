// Expressions and sketches of the store written before the model pass:
// every EXPRESSION entry as an NX expression (in as many passes as their
// references need), every SKETCH entry as an NX sketch gathering its
// written geometry.
#ifndef QX_NX_WRITE_EXPRESSIONS_SKETCHES_H
#define QX_NX_WRITE_EXPRESSIONS_SKETCHES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Expressions in as many passes as their references need; the passes stop
// as soon as one creates nothing, and every expression left gets tg_id -1
// and an error line. The status of the last NX call.
int wr_expressions_ug(gco_data *entries, int num_ents, int count, const int *indexes);
int put_sketch_ug(const char *name, gco_data *entries, int num_ents, int index);
int wr_sketch_ug(gco_data *entries, int num_ents, int index);
// The sketch's character size: the diagonal of its geometry's box / 56;
// -1 when the box cannot be worked out.
double sketch_char_size_ug(gco_data *entries, int num_ents, int index);
// The character size of a box given as minimum and maximum triples.
double sketch_char_size_of_box(const double box[6]);
// The NX tags of the sketch's geometry, written first where needed; the
// array is the caller's to free. 0.
int collect_sketch_geometry_ug(gco_data *entries, int num_ents, int index, int *count, tag_t **tags);
// Writes an entry that a sketch uses; it is then marked 'g', so the model
// pass does not write it again. The dispatch's status.
int write_sketch_entry_ug(gco_data *entries, int num_ents, int id);
// map_ug_geom_type_to_gco: nx_read/core/sketch_objects.h.

#endif
