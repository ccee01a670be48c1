// What the V4 dimension reader asks of the annotation decoding, one piece
// of an annotation element at a time, through one table of calls: the
// reader never depends on how a piece is decoded, and every piece has its
// decoder in the default table. Tests put a table of their own in place of
// the default one.
#ifndef QX_CATIA4_READ_DRAFTING_DIM_DECODE_H
#define QX_CATIA4_READ_DRAFTING_DIM_DECODE_H
#include "catia4_read/draft_decode/ann_texts.h"

// Numbers of the pieces of one annotation element.
struct dim_counts {
    int texts, extensions, lines, symbols, frames, geometry, masks;
};
// One drawn component: kind (line component type, extension line number
// or geometric kind), thickness, colour index (0 none), texture, plot type
// (1 linear, 2 circular, 3 curvilinear) and point 1, point 2, centre.
struct dim_component {
    int kind;
    double thickness;
    int colour, texture, plot;
    double xy[6];
};
// One terminator symbol: CATIA symbol type 0..13, width, colours, font,
// vertex and implant angles (degrees), position, number of graphic
// elements, the kind (1 dimension line, 2 extension or leader line) and
// number of the component it sits on.
struct dim_symbol_data {
    int type;
    double width;
    int colour, int_colour, font;
    double vertex_angle, implant_angle;
    double position[2];
    int graphics, kind, number;
};
// One frame: CATIA frame type 1..8, thickness, contour and interior colour,
// contour texture, number of segments, owner (-1 the whole annotation).
struct dim_frame_data {
    int type;
    double thickness;
    int contour, interior, texture, segments, owner;
};
// Score and pen of a sub text: score kind (0 none, 2 under, 3 through,
// 4 over), three colour indexes and three widths.
struct dim_subtext_details {
    int score;
    int colour[3];
    double width[3];
};

// Every call takes the element id and answers 0 or a non-zero status.
struct dim_decode_ops {
    int (*type)(int jent, int *ann_type, int *ann_subtype);
    // The member after previous (0: after the head); *last 1 back at the head.
    int (*next)(int head, int previous, int *next, int *last);
    int (*counts)(int jent, int ann_type, dim_counts *out);
    int (*text)(int jent, int i, ann_text_desc *out);
    // Lines of a text of lookup kind k (0..12); sub texts of a line.
    int (*line_count)(int jent, int text_number, int kind, int *lines);
    int (*subtext_count)(int jent, int text_number, int kind, int line, int *count);
    int (*subtext_string)(int jent, int kind, int line, int subtext, int *count, char *chars);
    int (*subtext_details)(int jent, int kind, int line, int subtext, dim_subtext_details *out);
    int (*line)(int jent, int i, dim_component *out);
    int (*extension)(int jent, int j, dim_component *out);
    // Mask number and kind (4 a four-sided mask, 0 none); edge 1..4 of it.
    int (*mask)(int jent, int *number, int *kind);
    int (*mask_edge)(int jent, int number, int edge, int *present, double xy[4]);
    int (*symbol)(int jent, int i, dim_symbol_data *out);
    int (*geometry)(int jent, int i, dim_component *out);
    int (*frame)(int jent, int i, dim_frame_data *out);
    int (*frame_segment)(int jent, int i, int j, int *plot, double xy[6]);
    // A named description parameter (util_dim_yrepn): a new buffer of
    // count x 16 bytes the caller frees, or null with a non-zero status.
    void *(*parameter)(int model, int jent, const char *code, int kind, int count, const char *label, int *status);
};

// What the readers share around the table: a CATIA colour index as packed
// RGB (0 gives fallback), and value `position` of an integer parameter
// (0, or 1 with *value unchanged when it is not available).
int dim_packed_colour(int model, int index, int fallback);
int dim_int_parameter(int model, int jent, const char *code, int count, int position, const char *label, int *value);

// The table in use: the default one unless a test set its own (null puts
// the default back).
const dim_decode_ops *cat_dim_decode(void);
void set_cat_dim_decode(const dim_decode_ops *ops);
const dim_decode_ops *cat_dim_decode_default(void);
#endif
