// One leader of a PMI annotation's builder (an NX LeaderData: arrow point,
// stub, leader type, arrowhead, jogs) as leader graphics of the
// annotation's DIMENSION2 record, and a datum feature symbol's extension
// line. The record is the entity of entry `index`, already made with its
// text blocks; its text box, when known, is the entry's
// QX_ATTR_DIM_EXTENTS.
#ifndef QX_NX_READ_PMI_PMI_LEADER_DATA_H
#define QX_NX_READ_PMI_PMI_LEADER_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

namespace nx_open {
struct pmi_leader;
}

// Works out where the leader leaves the annotation (the middle of the text
// box's left edge, or of its right edge for a right stub; the text origin
// without a box and for a roughness record), re-decides the stub side from
// the arrow with the option check_stub, moves a flag or datum leader's
// attach point to the box edge the arrow lies on, and hands the leader to
// add_pmi_leader_to_dim2 with its terminator (pmi_arrowheads.h) of the
// size of real preference 5 of the entry's NX object (he_id); then adds
// the datum feature symbol's extension line. Leaders are drawn in the
// annotation plane: the reader is handed the entry array, not the store,
// so no pcurve entries are made. A record without a text block or without
// a sub-text gets no leader. An NX Open exception is written to standard
// output and ends the leader. Always 0.
int get_pmi_leader_data(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count);

// The same for a datum target: the box is the square around the target's
// circle (a rendered-text arc larger than the text height) when there is
// one, the stub side is right whenever the arrow lies right of the box's
// left edge, NX's plain-without-stub type is kept (4), the stub grows by a
// quarter of the ID symbol size, and the no-arrow kind draws a cross of
// real preference 44's size with draw_x. No extension line. Always 0.
int get_pmi_leader_data3(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count, bool draw_x,
                         double id_symbol_size);

// The first line component of datum feature symbol `tag` (when it has at
// least three and the first is not a point in the annotation plane) as an
// extension line of entry index's record, in the colour of its first
// sub-text. Nothing for any other object, a tag of 0 or a record without
// a sub-text. NX Open exceptions are the caller's. Always 0.
int add_datum_symbol_line(tag_t tag, int index, gco_data *entries, int *entry_count);

#endif
