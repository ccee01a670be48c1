// Readers of the value sections of an annotation (sub-records 161 and 164)
// that the standard parameters lookup of the drafts reader and the text,
// symbol, frame and line routines ask: the positioning codes of a text, the
// symbol values, the frame values, the text spacing, the extra component of
// a curvilinear length and the measure type of a chamfer. Each takes the
// element offset and returns 0 or a negative code; a failing nested call
// gives its own code with the reader's offset added.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_READERS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_READERS_H

// Simple texts and texts with leader: the positioning point and codes.
int get_ann_text_params_catia(int offset, int type, double point[3], int codes[3], int *position_code, int *fourth_code,
                              int *direction_ref, int *orientation_mode, int *writing_code);
// Symbol codes (outside 0 to 13 read, and given back, as 1, 1 and 9), their
// classes, the symbol integer, scale, length and two further reals.
int get_ann_symbol_size_catia(int offset, int *code1, int *code2, int *code3, int *class1, int *class2, int *class3,
                              int *symbol_int, int *symbol_int_copy, int *constant, double *real_c, double *real_d,
                              double *length, double *scale);
int get_ann_frame_values_catia(int offset, int *frame_code, int *value_frame, int *dual_frame, int *third_frame,
                               double *thickness, int *contour_colour, int *interior_colour);
// Gaps of the value text; a dual value's gap is 1.0. The group side is
// written only for annotations with a second group and for chamfers.
int get_ann_text_spacing_catia(int offset, float *value_gap, float *side_gap, float *group_gap, int *group_side);
int has_ann_length_extra_catia(int offset, int *flag);
// 1 one value, 2 distance / distance, 3 distance / angle, 4 angle /
// distance; -2, -3 (not a chamfer), the values' code less 10.
int get_ann_chamfer_type_catia(int offset, int *measure_type);

#endif
