// Values, tolerances and display formats of a CATIA V4 annotation of a
// dimension kind (sub-record 164), and the characters the drawing shows for
// them: each number or angle is written as text cut into segments (the
// integer, numerator and denominator of a fraction; the degrees, minutes and
// seconds of an angle with their signs), which the text block routines lay
// out one by one.
//
// The element routines of the drafts reader take every argument by pointer
// (the element as its DATA word address jent); the others take the element
// offset, (jent - 1) x 8, and return 0 or a negative code.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUES_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUES_H

// Interface routines asked value by value by the drafts reader. The counts
// give no value (error 1); tolerancing, tolerance, true value and the
// description routines set nothing.
void get_ann_value_counts_catia(const int *context, const int *jent, int *count1, int *count2, int *values, int *count4,
                                int *parents, int *error);
// Value index 2 takes block 2 (error 5792 when there is only one), every
// other index block 1; angular formats come in degrees.
void get_ann_value_catia(const int *context, const int *jent, const int *index, int *measurement, double *value,
                         int *error);
void get_ann_tolerancing_catia(const int *context, const int *jent, const int *index, int *tolerancing);
void get_ann_tolerance_catia(const int *context, const int *jent, const int *index, void *area);
// Six slots: value, upper and lower tolerance, dual value, dual upper and
// lower tolerance. Names are 16 bytes a slot, the graphism name 16 bytes.
enum { ANN_FORMAT_SLOTS = 6, ANN_FORMAT_NAME = 16 };
void get_ann_display_formats_catia(const int *context, const int *jent, const int *index, char *names,
                                   char *graphism_name, int *precision_types, int *factors, double *precisions,
                                   double *height, int *error);
void get_ann_true_value_catia(const int *context, const int *jent, const int *index, int *kind);
void get_display_format_names_catia(const int *graphism, const int codes[ANN_FORMAT_SLOTS], char *graphism_name,
                                    char *names);
void get_description_sizes_catia(const char *name, const int *type, int *reals, int *integers, int *characters,
                                 int *error);
void get_description_values_catia(const char *name, const int *type, double *reals, int *integers, char *characters,
                                  int *lengths, int *error);
void get_frame_description_name_catia(const int *kind, const int *number, char *name, int *error);

// Decoded sub-record 164: at most four values and four tolerances.
enum { ANN_MAX_VALUES = 4, ANN_MAX_TOLERANCES = 4 };
struct ann_values {
    int n, t;  // values, tolerance entries (a single entry reads as 2)
    double value[ANN_MAX_VALUES];
    double precision[ANN_MAX_VALUES];
    float height_factor[ANN_MAX_VALUES];
    int format[ANN_MAX_VALUES];
    int precision_type[ANN_MAX_VALUES];
    double upper[ANN_MAX_VALUES];  // by value number - 1
    double lower[ANN_MAX_VALUES];
    int graphism;
    int separator, dual_separator;  // 1 point, 2 comma (dual: 0 none)
};
// 0, -2 (no sub-record 164), -4 (more than four values), -5 (tolerance
// count above 4 or odd and not 1), -6 (a bad tolerance entry). A single
// tolerance entry is one symmetric tolerance of value 1: t is then 2.
int get_ann_values_catia(int offset, ann_values *out);
int get_decimal_separators_catia(int offset, int type, int *separator, int *dual_separator);
int decimal_separator_catia(int code, int dual_code, int *separator, int *dual_separator);

// One number or angle as text: the characters (a heap block the caller
// frees, NUL-terminated for convenience) and their segments. The minus sign
// of a negative number is in the characters but in no segment.
enum { ANN_NUMBER_SEGMENTS = 16 };
struct ann_number_text {
    char *chars;
    int length;  // characters, sign included
    int segments;
    int count[ANN_NUMBER_SEGMENTS];
};
void free_ann_number_text(ann_number_text *t);
// Decimal (precision type 1) or fraction display of x with the display
// format code's length unit; 0, -1 (no memory) or ANN_NUMBER_PAST_ANY_MODEL
// (a shown value beyond 1e15, or a fraction step beyond 1e6: damage).
enum { ANN_NUMBER_PAST_ANY_MODEL = -7 };
int format_number_catia(double x, int code, int precision_type, double precision, int separator, ann_number_text *out);
void reduce_fraction_catia(double *numerator, double *denominator);
// An angle in radians by its display format code; 0, -1, or the number's
// code less 10 (decimal degrees, radians), 20 (degrees), 30 (minutes), 40
// (seconds).
int format_angle_catia(double radians, int code, int precision_type, double precision, int separator,
                       ann_number_text *out);
// Side of a chained value: 1 minus, 2 plus; -2, -3 (no side found), the
// chain position's code less 10, the type's less 20.
int get_chain_value_sign_catia(int offset, int *side);

// The value text and the tolerance text of an annotation, segment by
// segment. Widths: n characters of height h are n x 0.7285714 x h +
// (n - 1) x 0.2 x h wide.
enum { ANN_VALUE_SEGMENTS = 36, ANN_TOLERANCE_SEGMENTS = 32, ANN_TEXT_CHARS = 132 };
struct ann_value_texts {
    int n;
    int precision_type[ANN_MAX_VALUES];
    int value_segments[ANN_MAX_VALUES];
    double value_height[ANN_MAX_VALUES];
    int value_length[ANN_VALUE_SEGMENTS];
    double value_width[ANN_VALUE_SEGMENTS];
    char value_text[ANN_TEXT_CHARS + 1];
    int t;
    int tolerance_segments[ANN_MAX_TOLERANCES];
    double tolerance_height[ANN_MAX_TOLERANCES];
    int tolerance_length[ANN_TOLERANCE_SEGMENTS];
    double tolerance_width[ANN_TOLERANCE_SEGMENTS];
    char tolerance_text[ANN_TEXT_CHARS + 1];
    int graphism;
    int cut;  // 1 when a text needed more segments or characters than it holds
};
// 0, -2 (no sub-record 165), the values' code less 10, the type's less 20,
// the dual-value test's less 30, the formatting's less 40, -1 (no memory).
int build_value_texts_catia(int offset, ann_value_texts *out);
// Width of n characters of height h.
double ann_segment_width(int n, double h);

#endif
