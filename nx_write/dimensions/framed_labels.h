// Labels whose text frames are drawn by frame line graphics: the frames
// become frame codes in the label text, or, when the record cannot be an
// NX label, in the texts of an assorted-parts dimension.
#ifndef QX_NX_WRITE_DIMENSIONS_FRAMED_LABELS_H
#define QX_NX_WRITE_DIMENSIONS_FRAMED_LABELS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

// The label of the record (the entry's own or its working copy) from the
// frame text rows, at the origin of the last row less the offset. 0 (no
// object when every row is empty), or -1 when the rows cannot be built.
int create_framed_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *record, double x_offset,
                           double y_offset, char axis, int kind, int frame_lines, tag_t *tag);
// A label with frame graphics written as an assorted-parts dimension with
// framed texts: -1 when its frames cannot be placed or the WCS handling
// failed; else 0, *tag 0 when the creation failed.
int wr_framed_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The assorted-parts dimension of the record (null: the entry's) whose
// frame lines become frame codes in its texts. 0 with the tag, or -1.
int create_non_assoc_dim2_with_frame_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *record,
                                        char axis, int kind, int frame_lines, tag_t *tag);
// With QXL_ADJUST_PREFIX_ORIGIN (a factor f), the first sub-text of a
// linear dimension in font 9 moves back f heights along its text: 1, else
// 0 and nothing changed.
int adjust_dim2_prefix_origin(dimension2 *record);

#endif
