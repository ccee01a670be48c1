// The value texts of older dimension elements: one value written as the
// drawing shows it (decimals without trailing zeros, or degrees, minutes
// and seconds; a dual value turned between millimetres and inches), and the
// list of a dimension's texts (values, radius and diameter signs,
// tolerances, user texts) with their lengths, kinds, positions along the
// dimension and characters. Characters are ASCII; the plus-minus sign is
// byte 240, the diameter sign 245, the degree sign 239.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_VALUE_TEXTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_VALUE_TEXTS_H

// Precision code: decimals (0 or more), -2 degrees and minutes, another
// negative value degrees, minutes and seconds. Role 1 a value, 2 a dual
// value. With build 1, *text is a new heap block (the caller frees it) of
// length + 1 bytes, terminated; else only the length is given. 0, or -1
// when the text cannot be allocated.
int format_dim_value_catia(int ityp, double value, int precision, int role, int build, int *length, char **text);

// Text kinds of the list.
enum {
    DIM_TEXT_VALUE = 1,
    DIM_TEXT_UPPER = 2,
    DIM_TEXT_LOWER = 3,
    DIM_TEXT_SYMMETRIC = 4,
    DIM_TEXT_BEFORE = 5,
    DIM_TEXT_AFTER = 6,
    DIM_TEXT_SIGN = 51,
    DIM_TEXT_UNPLACED = -9,
};
// The texts of the dimension whose sub-record 2 is data (length bytes):
// ityp, kind detail and witness lines covered as the graphic counts give
// them. Lists are heap blocks the caller frees; kinds, positions
// (distances only) and characters only with build 1. 0, -1 no memory (the
// lists freed), -2 a kind without value texts.
int get_dim_text_list_catia(int ityp, int detail, int covered, int build, int length, const unsigned char *data,
                            int *count, int **lengths, int **kinds, float **positions, char **chars);

#endif
