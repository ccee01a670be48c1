// A WAVE-linked body read through Parasolid takes the user attributes of
// the body it is linked to.
#ifndef QX_NX_READ_CORE_LINKED_BODY_ATTRS_H
#define QX_NX_READ_CORE_LINKED_BODY_ATTRS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Copies the source body's user attributes to the body's entry when the
// body holds exactly one LINKED_BODY feature (two or more: the error line,
// nothing copied); a broken link warns and copies from the source NX
// reports. The number copied goes through `count` (null: not wanted).
// Returns 0.
int copy_linked_body_attrs_ug(gco_data *entries, int gco_id, tag_t body, int *count);

#endif
