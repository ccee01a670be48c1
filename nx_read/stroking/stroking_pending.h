// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols),
// the re-orientation of a stroked dimension into a view, the PMI data of
// centrelines, welds and custom symbols. Each
// writes one "not built yet" line, counted as an error, when it is met,
// and answers a failure.
#ifndef QX_NX_READ_STROKING_STROKING_PENDING_H
#define QX_NX_READ_STROKING_STROKING_PENDING_H

#include "nx_read/stroking/dim2_symbols.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

struct dim2_stroke_state;
struct dimension2;
struct gco_data;

// Entries for free().
int ask_ud_symbol_font_info(int tag, int *nentries, dim2_ud_font_entry **entries);
int ask_ud_symbol_data(int tag, double anchor[3], double *angle, double *length, double *height);

// The PMI reader's data of a centreline, a weld symbol and a custom symbol
// into the aid's record: 0, or -1 with nothing added.
int get_centerline_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_weld_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_pmi_custom_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);

// The re-expression of a stroked dimension in the first view that sees it
// otherwise: the record is left as it is (not re-oriented) and 0 answered.
int reorient_stroked_dimension(dim2_stroke_state *state);
// The graphics and texts of a re-oriented stroked dimension, and the line
// components of an annotation outside its PMI plane as pcurve entries:
// nothing changed, 0.
int reorient_stroked_dimension_graphics(dim2_stroke_state *state);
int place_reoriented_dimension_texts(dim2_stroke_state *state, UF_DRF_draft_aid_text_info_t *texts, int ntexts,
                                     int *order);
int check_annotation_component_data(tag_t tag, dimension2 *record, int entry, gco_data *entries, int *index);

#endif
