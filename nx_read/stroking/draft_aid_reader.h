// An NX drafting aid (type 25: note, label, ID symbol, GD&T symbol,
// centreline, hatching, point symbol, user-defined symbol) read into a
// DIMENSION2 record without letting NX draw it: its lines, arcs and texts
// from its annotation segments, colours and fonts from its preferences,
// its datums from its associations. RD_drafting_aid2_UG itself is declared
// for the reader core, the views and the writer's checks in
// nx_read/core/annotation_readers.h.
#ifndef QX_NX_READ_STROKING_DRAFT_AID_READER_H
#define QX_NX_READ_STROKING_DRAFT_AID_READER_H

#include "gco/records/rec_dimension2.h"

struct gco_data;

// The record's dim_type and sub_type of NX drafting-aid subtype `subtype`
// (any subtype without a row is a text).
void draft_aid_kind_of_nx_subtype(int subtype, int *dim_type, int *sub_type);

// Whether the first character of some sub-text is a GD&T character (151 to
// 164).
bool dim2_has_gdt_character(const dimension2 *record);

// The tag a note's only text refers to by "<!FCF=tag>" (its first sub-text
// longer than 10 characters, the first '<'; the first 20 characters read):
// above 0, or 0 when the text refers to none.
int dim2_fcf_reference(const dimension2 *record);

// Places the frame's texts at the note's: the frame's first block takes the
// note's orientation and origin, moved down for the lines it has beyond
// the note's and up by a sixth of its first sub-text's height; the note's
// further sub-texts move to its end; the note's blocks are freed and it
// takes over the frame's. 0, or -1 (both unchanged) without memory.
int merge_dim2_fcf_texts(dimension2 *note, dimension2 *frame);

// Completes entry gco_id's record from the NX Open builder of the PMI
// object: labels (2), ID symbols (3), GD&T symbols (4, by the record's
// dim_type 10 or 11) and user-defined symbols (10). That reader's result,
// 0 for a GD&T symbol of another kind, -1 for another subtype. The record
// in the entry may be replaced.
int get_draft_aid_instance_data(int tag, int subtype, int gco_id, gco_data *entries, int *gco_id_address);

#endif
