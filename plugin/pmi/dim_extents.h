#include "gco/records/rec_dimension2.h"

// The extents attributes the stroke engine leaves on dimension entries (the
// boxes of stroked frames, the rotated text box), a dimension turned about
// its text base angle, the test for texts in stroked language fonts and a
// placeholder record of one blank character.
#ifndef QX_PLUGIN_PMI_DIM_EXTENTS_H
#define QX_PLUGIN_PMI_DIM_EXTENTS_H

struct attributes;
struct dimension2;
struct gco_data;

enum {
    FRAME_EXTENTS_ATTR_CODE = 30409,     // 6 doubles a box: minimum x, y, z, maximum x, y, z
    DIM_EXTENTS_ROT_ATTR_CODE = 444446,  // 9 doubles: four corners (x, y), the angle (radians)
};

// 1 when any sub-text has a language font id (-5 to -2), else 0.
int dim2_has_stroke_font_text(const dimension2 *dim2);
// Appends one box to the entry's QX_ATTR_FRAME_EXTENTS item (made when
// missing, flag 'k'): 0, or -1 without memory (the list as it was).
int put_frame_extents_attr(gco_data *entries, int id, const double minimum[3], const double maximum[3]);
// 1 with a new heap array (the caller frees it) of every value of the
// entry's first code-30409 item and the number of whole boxes; else 0.
int get_frame_extents_list_attr(gco_data *entries, int id, int *nboxes, double **values);
// Turns the four corners (x, y) of extents counter-clockwise by angle
// (radians), sets extents[8] to the angle and stores the nine values with
// put_dim_extents_rot_attr (its result).
int rotate_dim_extents_attr(gco_data *entries, int id, double angle, double extents[9]);
// Replaces the values of the entry's 'd' QX_ATTR_DIM_EXTENTS_ROT item, or
// appends one: 0, or -1 without memory.
int put_dim_extents_rot_attr(gco_data *entries, int id, const double values[9]);
// 1 with the nine values of the first 'd' code-444446 item when it holds
// exactly nine; else 0.
int get_dim_extents_rot_attr(const attributes *list, double values[9]);
// Turns the record by angle (radians) about its drawing origin so that its
// texts lie at base angle 0: 1 when turned; 0 without texts or when the
// first text's base angle differs from the angle in magnitude by more than
// 0.001 (reported, the record unchanged).
int rotate_dim2_to_base_angle(dimension2 *dim2, double angle);
// A new "Rendered" record (sub_type 99) of the source's kind with one text
// of one blank GCO character, in the source's text placement and style. 0;
// *record is null without memory.
int make_blank_render_dim2(dimension2 **record, const dimension2 *source);

#endif
