// NX drafting aids (notes, labels, ID and GD&T symbols, centrelines, welds,
// user-defined and cutting-plane symbols ...) read by stroking: one
// DIMENSION2 record of "Rendered" kind whose texts are NX's own strokes.
// RD_drafting_aid2_stroke_UG itself is declared for its callers in
// nx_read/core/drafting_aid_stroke.h.
#ifndef QX_NX_READ_STROKING_DRAFTING_AID_STROKE_H
#define QX_NX_READ_STROKING_DRAFTING_AID_STROKE_H

#include "nx_read/core/drafting_aid_stroke.h"

struct dimension2;
struct gco_data;
struct UF_DRF_label_info_s;

// The kind a drafting aid is read as: the record's dim_type, the number
// that goes into picture_number beside it, the prefix of its PMI polyline
// text and whether it is a geometric aid that never gets a basic leader.
struct drafting_aid_kind {
    int dim_type;
    int sub_number;
    char prefix[4];
    bool geometric;
};

// The text number of an aid without text (the record's kinds and sub-types
// are the DIMENSION2 record's own).
enum { DRAFTING_AID_NO_TEXT_NUMBER = 99 };

// The kind of a drafting aid of NX subtype `subtype`: weld for a label
// that is a weld symbol, mpi30 the aid's MPI[30] "Arrowhead 1 Type" (6
// makes an ID symbol a datum target), the frame code of the first line of
// its text (or of any line for a GD&T symbol, the largest of them that is
// 0 or more, -1 for none), has_text whether it has text and pmi_attr the
// option. The prefix starts as "TXT" with pmi_attr, else empty.
drafting_aid_kind drafting_aid_kind_of(int subtype, bool weld, int mpi30, int frame_code, bool has_text, bool pmi_attr);

// The frame code of a text line: -1 unless its first '<' opens "<&60" or
// "<&70"; then n of the first of "<&1>" ... "<&15>" (tried in that order)
// the line holds anywhere, or -1 when it holds none.
void gdt_frame_char_code(const char *line, int *code);

// Moves the graphics of entry gco_id's record to the aid's origin (taken
// into the record's plane; lowered by the first sub-text's height when the
// aid's first text has more than one line) and colours them 255. 0, or -1
// (nothing changed) without a record with a text block or an origin.
int shift_frame_graphics_to_aid(tag_t tag, gco_data *entries, int gco_id, int first_text_lines);

// The leaders NX lists for a label or GD&T symbol: each leader of 1 to 6
// segments as leader lines (others add nothing), the all-around circle for
// a single two-segment leader when all_around, and with with_arrows each
// listed arrow hung on the nearest free leader end from first_graphic on
// (sub_type -1 when one was). With to_plane, what each leader adds is
// mapped through view (to_plane p). The number of segments added.
int add_listed_leaders_to_dim2(dimension2 *d, const UF_DRF_label_info_s *info, const int *mpi, bool all_around,
                               int first_graphic, bool with_arrows, const double *to_plane, const double *view);

#endif
