// The dimension writer: what one DIMENSION2 entity becomes in the NX part
// (a 3D note, a 3D dimension, a drawing note, a Kanji or Chinese note, a
// label, an associative, point-associative or assorted-parts dimension),
// the richer kinds first with fixed fallbacks.
#ifndef QX_NX_WRITE_DIMENSIONS_DIMENSION_WRITER_H
#define QX_NX_WRITE_DIMENSIONS_DIMENSION_WRITER_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

// 0 with the created object's tag (or for a text dimension without text),
// -1 on failure.
int wr_dimension_ug(gco_data *entries, int num_ents, int id, tag_t *tag);
// Merges framed one-line blocks that stand one under the other. 0 or -1.
int merge_framed_text_blocks(dimension2 *record);
int has_dim_value_text(const dimension2 *record);
// The point-associative working copy (slot empty on entry). 0 or -1.
int make_pt_assoc_dim_copy(gco_data *entries, int num_ents, int id, dimension2 **copy);
int set_pt_assoc_attr_ug(tag_t tag);
int is_pt_assoc_dim_ug(tag_t tag);
// With customer processing and QXL_SET_INSPECTION_DIMS: an associative
// dimension drawn with exactly four frame lines becomes an inspection
// dimension.
void set_dim_inspection_ug(const dimension2 *record, tag_t tag);

#endif
