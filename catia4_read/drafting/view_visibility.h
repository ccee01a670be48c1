// Per-view display of CATIA V4 model elements in drafts: where an element
// is hidden in a view its bit is cleared in that view's "VIEW ENT VIS
// BITMASK", and every display that differs from plain (a view's hidden or
// restyled stretch, the element's own line style) becomes an "ENT VIS ATTR"
// attribute of its entry (code 2, eight 8-byte cells: view number, start
// segment, start parameter, end segment, end parameter, line font, line
// thickness, colour -1). The element visibility step of the element reader
// (catia4_read/wire/element_visibility_steps.h) calls these.
#ifndef QX_CATIA4_READ_DRAFTING_VIEW_VISIBILITY_H
#define QX_CATIA4_READ_DRAFTING_VIEW_VISIBILITY_H

#include "catia4_read/wire/element_visibility_steps.h"

struct attributes;
struct gco_data;
struct subpart_struct;

// The line type when below 7, else 1. 0.
int clamp_cat_line_type(int line_type, int *result);
// Clears the entry's bit in the view's "VIEW ENT VIS BITMASK"; a mask too
// short for the id gives a warning and is left as it is.
void clear_view_vis_bit(attributes *view_attributes, int gco_id, int view_number);

// The curve visibility records (sub-record 44, 32 bytes each) of the
// element that the element's first INDEX pointer names, kept for one
// element at a time: the next record of the current background plane after
// the *previous-th one (*number its count, *end 1 when there is none).
void next_cat_vis_record(int model, int *element, int *previous, int *number, int *end, int *ier);
// The stretch and the display values of the record found last.
void get_cat_vis_range(int model, int *element, int *start_segment, double *start_parameter, int *end_segment,
                       double *end_parameter);
void get_cat_vis_display(int model, int *element, int *isho, int *icol, int *ithk, int *ilnt, int *ier);
// The 16-byte visibility record of the current plane of a point or
// another non-curve element (its own sub-record 44): *isho 1 shown, 0
// hidden, -1 no record; *second 1 unless the record's byte 7 has 4.
void get_cat_point_vis(int model, int *element, int *isho, int *second, int *ier);
// Forgets the kept records (the next element reads its own).
void release_cat_vis_records(void);

// A stretch end (segment, parameter of the CATIA element; segment -1 the
// element's end) in the entry's own terms: a line's fraction of its range,
// an arc's angle in radians, a pcurve's knot value split into its integer
// part (*arc) and fraction. 0.
int convert_vis_param(gco_data *entries, int index, const void *data_words, int length, int element_type, int segment,
                      double parameter, int is_start, int *arc, double *result);

#endif
