// NX labels from DIMENSION2 records that are texts with leaders: the
// record's fit for an NX label is checked, its texts become rows of NX text
// with frames and scores, and the label (or, without any leader, a GD&T
// symbol) points at the record's datum object or at a drawing position.
#ifndef QX_NX_WRITE_DIMENSIONS_LABELS_H
#define QX_NX_WRITE_DIMENSIONS_LABELS_H

#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <string>

struct dimension2;
struct dim2_term_symbol;
struct gco_data;

// The label of entry `id` (drawing_id -1 outside drawings). -1 when the
// record does not fit an NX label (the caller then writes it otherwise) or
// the WCS handling failed; else 0, *tag 0 when the creation failed.
int wr_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);
// The rows of a label from its text blocks and sub-texts, and the label
// made of them. The last row append result (0 when all fitted), or -1 when
// a text block's frame is drawn by graphics (no label made then).
int process_label_frame_text_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *record,
                                double x_offset, double y_offset, char axis, tag_t *tag);
// A label (or a GD&T symbol when the record has no leader) of the rows at
// the origin less the offset. 0 or -1.
int create_label_or_gdt_ug(gco_data *entries, int num_ents, int id, char (*rows)[TEXT_ROW_BUFSIZE], int nrows, double x,
                           double y, double z, double x_offset, double y_offset, int drawing_id, tag_t *tag);
// What a label-like object takes from its entry: the mapped colour of its
// COLOUR attribute, the cleaned TAG text as its name, and for the drawing
// realm the drawing's lower-left corner as offset.
struct label_entity {
    bool coloured = false;
    int colour = 0;
    bool named = false;
    std::string name;
    bool model = true;
    double xoff = 0, yoff = 0;
};
void read_label_entity_ug(gco_data *entries, int id, int drawing_id, label_entity *ent);
// The colour and the name (else "ENT" and the tag) given to the object.
void colour_and_name_label_ug(const label_entity &ent, tag_t tag);
// The terminators a label draws: those of a type other than 0 (none),
// one at the place of an earlier one counted once, and the first of them
// (null when none).
int count_label_terminators(const dimension2 *record);
const dim2_term_symbol *first_drawn_terminator(const dimension2 *record);
// The leader point of a label or symbol less the offset: its first drawn
// terminator's position, else of a leader line as the first graphic the
// end farther from the text origin (x, y). False when neither exists.
bool leader_point_ug(const dimension2 *record, double x, double y, double xoff, double yoff, double point[3]);
// What the leader of entry `id` (a label or symbol, `what` in the
// messages) attaches to: attach type 1 with the datum object's tag when
// the record is associative and its datum was written, seen in the member
// view of the drawing that stands for the datum's store view (association
// type 5 at the first terminator's position); else 2 with the messages.
// -1 when the drawing's own view cannot be found.
int find_datum_attachment_ug(gco_data *entries, int num_ents, int id, int drawing_id, const char *what,
                             UF_DRF_object_t *object, int *attach);
// The text-above-leader option from the leader end against the frame
// centre: the status of setting it, 0 when nothing was set.
int set_text_leader_ug(const dimension2 *record);

#endif
