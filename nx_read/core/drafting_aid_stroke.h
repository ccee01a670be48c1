// The reader of one NX drafting aid by stroking, called by the main entity
// loop and the views reader; the body sits with the annotation readers
// (nx_read/stroking/drafting_aid_stroke.cpp).
#ifndef QX_NX_READ_CORE_DRAFTING_AID_STROKE_H
#define QX_NX_READ_CORE_DRAFTING_AID_STROKE_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads drafting aid `tag` (NX subtype `subtype`) into entries[*gco_id]
// without counting it: 0 with the record in the entry, -2 when the aid gave
// nothing usable (the entry left free, he_id -1), or, for a note or label
// whose text begins "#", the result of the reader without stroking. Every
// change made to the part for the read (its matrix, text mode) is undone
// before it returns.
int RD_drafting_aid2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *gco_id);

#endif
