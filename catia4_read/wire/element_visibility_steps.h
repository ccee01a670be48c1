// What the element visibility step asks of the drafting reader: the
// per-view step that grows the records by the views where the element looks
// different, the step that attaches them as "ENT VIS ATTR" attributes, and
// the line-font mapping. Stand-ins in element_pending.cpp until that reader
// lands.
#ifndef QX_CATIA4_READ_ELEMENT_VISIBILITY_STEPS_H
#define QX_CATIA4_READ_ELEMENT_VISIBILITY_STEPS_H

struct gco_data;
struct subpart_struct;

// *records holds *count records (malloc'ed); the step may grow both.
int get_view_visibility_catia(int model, gco_data *entries, int first, int second, int jent, char *text, int a,
                              int b, int c, void *p, int *count, subpart_struct **records);
int add_ent_vis_attr_catia(gco_data *entries, int id, int count, const subpart_struct *records);
// Line type 1 to 6 gives font 1, 5, 2, 7, 3, 8; any other its negative.
int map_cat_line_font(int line_type);

#endif
