// Display instances of true GD&T: an FCF's tolerance feature or a datum
// identifier shown in the work view, attached to an edge of its face and
// placed where the store's record had its text.
#ifndef QX_NX_WRITE_DRAWINGS_GDT_INSTANCES_H
#define QX_NX_WRITE_DRAWINGS_GDT_INSTANCES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct Gco_char_block2;

// The edge of a face to attach a record's instance to: without terminator
// symbols the face's first edge (its second when the first is none), which
// is the answer for a record that is not a datum feature; otherwise the
// written edge nearest to the first terminator symbol (or to a datum
// feature's text origin), onto which that symbol is moved. 0, or -1 when
// no written edge was found by projection (the out edge keeps the first
// edge, if any).
int find_nearest_face_edge(gco_data *entries, int face_id, int dim2_id, int *edge_id);

// When QX_CREATE_DISPLAY_INSTANCE is set, an instance of the GD&T object
// in the work view, attached to `attach`, made with the record's text
// plane as the WCS for the while (the WCS is the one before on every way
// out, and the temporary csys is deleted). The instance tag, 0 when
// display instances are off, -1 on failure (logged).
int create_gdt_instance_ug(gco_data *entries, int dim2_id, tag_t attach, tag_t object, int instance_type);

// A coordinate system at the origin with the block's text plane axes: 0,
// or -1 when it could not be made.
int create_text_csys_ug(const Gco_char_block2 *block, tag_t *csys);

#endif
