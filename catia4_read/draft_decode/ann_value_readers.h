// Readers of the value sections of an annotation (sub-records 161 and 164)
// that the standard parameters lookup of the drafts reader asks: the
// positioning codes of a text, the symbol values and the measure type of a
// chamfer. Each takes the element offset and returns 0 or a negative code.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_READERS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_READERS_H

int get_ann_text_params_catia(int offset, int type, double point[3], int codes[3], int *position_code, int *fourth_code,
                              int *direction_ref, int *orientation_mode, int *writing_code);
int get_ann_symbol_size_catia(int offset, int *code1, int *code2, int *code3, int *class1, int *class2, int *class3,
                              int *symbol_int, int *symbol_int_copy, int *constant, double *real_c, double *real_d,
                              double *length, double *scale);
int get_ann_chamfer_type_catia(int offset, int *measure_type);

#endif
