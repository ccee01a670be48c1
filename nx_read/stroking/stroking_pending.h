// Stand-ins for what the stroking readers ask and is not built yet: the
// user-defined symbol enquiries (the NX stand-in makes no such symbols)
// and the PMI reader's list of a PMI object's associated objects. Each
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

// The associated objects of PMI object `tag`: their number, a new list (the
// caller's to free) and the number that are assembly occurrences; 0 when
// the tag was found, else non-zero.
int read_tag_pmi_assoc_object(int tag, int *nobjects, int **objects, int *noccurrences);

// The PMI reader's data of a centreline, a weld symbol and a custom symbol
// into the aid's record: 0, or -1 with nothing added.
int get_centerline_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_weld_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);
int get_pmi_custom_data(tag_t tag, dimension2 *record, gco_data *entries, int *gco_id);

// Stand-ins of the non-stroking drafting-aid reader's helpers: the entry's
// record completed from the PMI builder of the aid (the result of that
// reader, -1 for a subtype without one), and the colours, fonts and widths
// of the record's graphics from MPI with the first graphic of type 0 and of
// type 1 (-1 when none).
int get_draft_aid_instance_data(tag_t tag, int subtype, int gco_id, gco_data *entries, int *gco_id_address);
int set_dim2_graphics_prefs(dimension2 *record, const int *mpi, int *first_dimension, int *first_extension);

#endif
