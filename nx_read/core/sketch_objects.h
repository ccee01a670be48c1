// What the sketch readers ask of the reader core: the store type of an NX
// object kind, a dimension's text block from its drafting preferences, and
// the store entry of an object a dimension or a constraint refers to.
#ifndef QX_NX_READ_CORE_SKETCH_OBJECTS_H
#define QX_NX_READ_CORE_SKETCH_OBJECTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_block;

// The store type of an NX object kind: point 1, line 3, arc and conic 2,
// spline 6, a solid's edge 24, face 25, body 26; 0 (with a warning) for
// any other kind.
int map_ug_geom_type_to_gco(int type, int subtype);

// Fills the record's first text block (it must exist) from the object's
// drafting preferences, or the part's when the object has none of its own.
void RD_kanji_text_prefs_UG(dimension2 *record, tag_t object);

// The store id of the object: the paired id when its tag is among the
// known ones, an entry below *count with its tag and store type, or a new
// entry at *count read from NX (points and curves; *count advances). -1
// when the object cannot be carried. The store grows as needed.
int RD_assoc_object_UG(gco_block *store, int *count, tag_t object, int known, const tag_t *known_tags,
                       const int *known_ids);

#endif
