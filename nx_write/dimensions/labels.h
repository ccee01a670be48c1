// NX labels from DIMENSION2 records that are texts with leaders: the
// record's fit for an NX label is checked, its texts become rows of NX text
// with frames and scores, and the label (or, without any leader, a GD&T
// symbol) points at the record's datum object or at a drawing position.
#ifndef QX_NX_WRITE_DIMENSIONS_LABELS_H
#define QX_NX_WRITE_DIMENSIONS_LABELS_H

#include "nx_write/dimensions/text_controls.h"
#include "platform/nx/uf_defs.h"
#include "platform/nx/uf_drf.h"

struct dimension2;
struct gco_data;

// The label of entry `id` (drawing_id -1 outside drawings). -1 when the
// record does not fit an NX label (the caller then writes it otherwise) or
// the WCS handling failed; else 0, *tag 0 when the creation failed.
int wr_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The rows of a label from its text blocks and sub-texts, and the label
// made of them. The last row append result (0 when all fitted), or -1 when
// a text block's frame is drawn by graphics (no label made then).
int process_label_frame_text_ug(gco_data *entries, int num_ents, int id, int drawing_id,
                                dimension2 *record, double x_offset, double y_offset, char axis,
                                tag_t *tag);
// A label (or a GD&T symbol when the record has no leader) of the rows at
// the origin less the offset. 0 or -1.
int create_label_or_gdt_ug(gco_data *entries, int num_ents, int id,
                           char (*rows)[TEXT_ROW_BUFSIZE], int nrows, double x, double y,
                           double z, double x_offset, double y_offset, int drawing_id, tag_t *tag);
// What the leader of entry `id` (a label or symbol, `what` in the
// messages) attaches to: attach type 1 with the datum object's tag when
// the record is associative and its datum was written, else 2 with the
// messages. -1 when the drawing's own view cannot be found.
int find_datum_attachment_ug(gco_data *entries, int num_ents, int id, int drawing_id, const char *what,
                             UF_DRF_object_t *object, int *attach);
// The text-above-leader option from the leader end against the frame
// centre: the status of setting it, 0 when nothing was set.
int set_text_leader_ug(const dimension2 *record);

#endif
