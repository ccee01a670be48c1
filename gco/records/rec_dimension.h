// The older DIMENSION record (type 11): a dimension of an earlier format,
// its texts TEXT records in families of four per value. No reader makes one
// any more; the store frees and prints it, the dump file writes and reads
// it and the transforms move it, so that a store that holds one keeps it.
#ifndef QX_GCO_REC_DIMENSION_H
#define QX_GCO_REC_DIMENSION_H

#include "gco/records/rec_dimension2.h"

#include <cstdint>

struct text;

struct dim_appearance {
    int32_t standard;
    char value_show, prefix_show, suffix_show, text_show;
    int32_t linear_precision, toler_precision;
    char angular_precision, decimal_separator, tolerance_show;
    char tolerance_type[8];  // terminated
    char dual_mode;
    char first_mode[8], second_mode[8];  // terminated
    int32_t arrow_type;
    char arrows_in;
    double arrow_diam, arrow_length;
};

// A dimension or extension line in drawing coordinates.
struct dim_line_item {
    char visible, start_arrow, end_arrow;
    dim2_point2 start, end;
};

// A dimension arc: angles in radians.
struct dim_arc_item {
    char visible, start_arrow, end_arrow;
    dim2_point2 origin;
    double radius, start_angle, end_angle;
};

// Number of slots of each text family per value, and of `text`.
const int DIM_TEXT_SLOTS = 4;
const int DIM_FREE_TEXTS = 10;

struct dimension {
    int32_t type;  // 11
    int32_t dim_type, sub_type;
    dim_appearance *appearance;  // owned; always present in a whole record
    int32_t picture_number, nvals;
    double value_factor;
    double *value, *lower_tol_value, *upper_tol_value;  // nvals each
    // DIM_TEXT_SLOTS x nvals slots each; a slot may be empty.
    struct text **value_text, **upper_tol_text, **lower_tol_text, **prefix, **suffix;
    double dim_angle, proj_angle;  // degrees
    char associative;
    int32_t ndimline;
    dim_line_item **dimline;
    int32_t nextline;
    dim_line_item **extline;
    int32_t ndimarc;
    dim_arc_item **dimarc;
    int32_t ndatum;
    dim2_datum **datum;
    struct text *text[DIM_FREE_TEXTS];  // a slot may be empty
};

// The text family f (0 value_text, 1 upper_tol_text, 2 lower_tol_text,
// 3 prefix, 4 suffix) of the record; null for another f.
struct text **dimension_text_family(const dimension *record, int f);

// A deep copy (store copies of entities); null when memory runs out.
dimension *copy_dimension(dimension **address);
// Releases the record with everything it owns; *address becomes null.
void free_dimension(dimension **address);
// Debug print at the info level.
void print_dimension(const dimension *record);

#endif
