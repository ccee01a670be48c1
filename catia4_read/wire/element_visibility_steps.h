// What the element visibility step asks of the drafting reader
// (catia4_read/drafting/view_visibility.cpp): the per-view displays of an
// element in the drafts' views, their "ENT VIS ATTR" attributes, and the
// line-type mapping of the element's own display.
#ifndef QX_CATIA4_READ_ELEMENT_VISIBILITY_STEPS_H
#define QX_CATIA4_READ_ELEMENT_VISIBILITY_STEPS_H

struct gco_data;
struct subpart_struct;

// Appends to *subparts (malloc'ed, *count of them) the element's displays
// in every view of the drawings listed (GCO ids of DRAWING entries), and
// clears the entry's bit in the views where it is hidden. The element's
// data words (`length` dw, the model's form) give a line's range. Nothing
// unless drafts are read, the entry is in the model realm and the element
// type has view displays. 0; -1 when a drawing's view is not among the
// entries below `bound` or memory runs out; an interface ier.
int get_view_subparts_cat(int model, gco_data *entries, int bound, int index, int element, const void *data_words,
                          int length, int element_type, int drawing_count, const int *drawing_list, int *count,
                          subpart_struct **subparts);
// One "ENT VIS ATTR" per display that is not plain (shown, coloured, no
// thickness, line font at most 1). 0, or -1 when memory runs out.
int add_ent_vis_attrs(gco_data *entries, int index, int count, const subpart_struct *subparts);
// CATIA line type 1 to 6 as the store's line font (1, 5, 2, 7, 3, 8); any
// other type t gives -t.
int map_cat_line_type(int line_type);

#endif
