// The readers of older (version 3) annotation elements that the annotation
// reader calls: dimensions (type 91) and texts and notes (type 99), each
// into one DIMENSION2 entry at index *count, which grows by one.
#ifndef QX_CATIA4_READ_DRAFTING_OLDER_ANNOTATIONS_H
#define QX_CATIA4_READ_DRAFTING_OLDER_ANNOTATIONS_H
struct gco_data;
// 0, or the element routines' code (14 off the current plane, 5064 a kind
// not carried) or -1.
int dr_cat_dim_v3(int model, int jent, int layer, int usage, int back_plane, int colour, int *count,
                  gco_data **entries);
// A text (kind 1) or a note (kind 0) as a text dimension (dim_type 9): 0,
// or -1 for a kind that is not carried (with its warning) or a text that
// cannot be read. The count is written back in every case.
int dr_cat_text_v3(int model, int jent, int layer, int usage, double view_angle, double view_scale, int colour,
                   int *count, gco_data **entries, int back_plane);
#endif
