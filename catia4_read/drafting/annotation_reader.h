// One CATIA V4 drafting annotation element into store entries: the reader
// by element type (91 and 99 the older dimensions and texts, 98 V4
// annotations, 100 draw arrows, 102 hatched areas), the realm and colour
// of what it made and, under dim_draw_realm, the move into the drawing.
// The driver's read pass, the draw dittos and the draw symbols call it.
#ifndef QX_CATIA4_READ_DRAFTING_ANNOTATION_READER_H
#define QX_CATIA4_READ_DRAFTING_ANNOTATION_READER_H

struct cat_id_map;
struct gco_data;

// realm_mode 1 moves dimensions into their drawing, 0 keeps them in their
// view, -1 reads an element inside a draw ditto or symbol, from data when
// given; quiet non-zero writes no progress line. 0, or the failing
// reader's status (the element already reported).
int read_ann_gco(int model, int jent, int ptype, int stype, double *data, int lmat, int lay, int sho, int colour,
                 int bpln, int capacity, cat_id_map *ids, gco_data **entries, int *num_ents, int realm_mode, int quiet);

// A V4 annotation (element type 98) of an index subtype that no reader
// knows (1 to 3 are read) which the set, layer and show masks would
// otherwise read: named with a warning line and 1; 0 for any other
// element.
int note_unknown_annotation_subtype(int model, int jent, int ptype, int stype, int lay, int sho);

#endif
