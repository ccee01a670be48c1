// The DIMENSION2 record (type 37): every dimension, note, label, GD&T frame,
// datum symbol, weld symbol, centre line and rendered annotation, with its
// value formats, text blocks, graphics, terminator symbols and datums.
#ifndef QX_GCO_REC_DIMENSION2_H
#define QX_GCO_REC_DIMENSION2_H

#include <cstdint>

// Format of the primary or of the dual value.
struct dim2_value_format {
    int32_t value_show;
    int32_t linear_precision;
    int32_t toler_precision;
    int32_t fraction_denominator;
    char angular_precision;  // 'd' decimal, 'l' linear, 'm' minutes, 's' seconds
    char decimal_separator;
    char suppress_trailing_zeros;  // 'n' don't suppress
    char tolerance_show;           // 'n' don't show
    int32_t tolerance_type;
    int32_t tolerance_site;
    char units[8];  // NUL-terminated
};

struct dim2_appearance {
    int32_t standard;
    int32_t dual_mode_display;
    int32_t dual_mode_position;
    dim2_value_format *first_value;  // may be absent
    dim2_value_format *dual_value;   // may be absent; switches the dual tolerances on
    int32_t presentation_type;
    int32_t folded;
    int32_t text_pos;  // 0 "AB", 1 "CD"
    double break_pos;
};

struct dim2_point2 {
    double x;
    double y;
};

struct dim2_frame {
    int32_t type;
    double length;
    double height;
    double end_size;
    int32_t colour;
    int32_t int_colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t ngraphics;
    int32_t *graphics;
};

struct dim2_score {
    int32_t type;
    int32_t colour;
    double dist;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t graphics;
};

// The characters of a sub-text: nchars 32-bit codes, or, for font_id -2,
// NUL-terminated UTF-8 text in the same buffer (room for 4 x nchars bytes).
struct dim2_string {
    int32_t nchars;
    int32_t *gco_chars;
};

struct dim2_subtext_params {
    double height;
    double slant;
    double width;
    double line_spacing;
    double inter_char_spacing;
    int32_t colour;
    int32_t font_id;  // -2 marks UTF-8 text
    char font_name[16];
    int32_t text_density;
    double text_width;
};

struct dim2_subtext {
    int32_t nline;
    dim2_string *string;  // may be absent
    int32_t origin_in_use;
    dim2_point2 origin;
    double radius;
    dim2_subtext_params params;
    dim2_frame *frame;  // may be absent
    dim2_score *score;  // may be absent
};

struct dim2_text_params {
    char justification;
    char vjustification;
    char horiz_just;
    char proportional;
    char mirror;
    char direction;
    double base_angle;
};

// One text block of a dimension.
struct Gco_char_block2 {
    int32_t text_type;
    int32_t nlines;
    int32_t nstxt;
    dim2_subtext **stxt;
    double origin[3];
    dim2_text_params params;
    double orient[3][3];
    int32_t orientation_relative_to;
    int32_t text_orientation;
    double text_to_dim_line_dist;
    dim2_frame *frame;  // may be absent
    dim2_score *score;  // may be absent
};

struct dim2_line {
    dim2_point2 start;
    dim2_point2 end;
};

struct dim2_arc {
    dim2_point2 origin;
    double radius;
    double start_angle;
    double end_angle;
};

// Graphic sub-types.
enum { DIM2_LINE = 0, DIM2_ARC = 1, DIM2_CONIC = 2, DIM2_PCURVE = 3, DIM2_FSOL = 4 };

union dim2_graphics_geometry {
    dim2_line dim_line;
    dim2_arc dim_arc;
    int32_t dim_conic;
    int32_t dim_pcurve;
    int32_t dim_fsol;
};

// A line, arc or curve a dimension (or a cross-hatching) is drawn with.
struct dim2_graphics {
    int32_t type;
    int32_t sub_type;
    dim2_graphics_geometry dim_graphics;
    char visible;  // 'n' invisible
    int32_t colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t nsymbols;
    int32_t *term_symbols;
};

struct dim2_term_symbol {
    int32_t type;
    int32_t sub_type;
    int32_t assoc_graphics;
    int32_t location;  // 0 undefined, 1 start, 2 end
    char visible;
    double length;
    double diam;
    double angle;
    int32_t symbol_in;  // 0 in, 1 out
    int32_t colour;
    int32_t int_colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    dim2_point2 position;
    int32_t ngraphics;
    int32_t *graphics;
};

struct dim2_datum {
    int32_t he_id;
    int32_t picture;
    int32_t type;
    int32_t dim_point;
};

// The kinds a record's dim_type holds, and the sub_types that mean the same
// whatever the kind (the other sub_types count within their kind: a linear
// dimension's 0 horizontal, 1 vertical, ...).
enum {
    DIM2_KIND_UNDEFINED = -1,             // a kind not (yet) known
    DIM2_KIND_LINEAR = 0,                 // horizontal, vertical, point to point, parallel, perpendicular
    DIM2_KIND_RADIUS = 1,                 // radius or diameter
    DIM2_KIND_ANGULAR = 2,                // angle between two lines
    DIM2_KIND_ARC_LENGTH = 3,             // length along an arc
    DIM2_KIND_FOLDED = 4,                 // folded radius
    DIM2_KIND_SLOPE = 5,                  // slope or cone taper
    DIM2_KIND_CHAMFER = 6,                // chamfer, distance or angle forms
    DIM2_KIND_THICKNESS = 7,              // thickness between two curves
    DIM2_KIND_ORDINATE = 8,               // ordinate from an origin
    DIM2_KIND_TEXT = 9,                   // note or label: text only
    DIM2_KIND_GDT = 10,                   // feature control frame
    DIM2_KIND_DATUM_FEATURE = 11,         // datum feature symbol
    DIM2_KIND_DATUM_TARGET = 12,          // datum target
    DIM2_KIND_BALLOON = 13,               // balloon (ID symbol)
    DIM2_KIND_SURFACE_FINISH = 14,        // surface finish (roughness) symbol
    DIM2_KIND_WELD = 15,                  // weld symbol
    DIM2_KIND_ASSORTED_PARTS = 16,        // assorted parts: loose lines, arcs and texts
    DIM2_KIND_PATTERN = 17,               // cross hatching, area fill or solid fill
    DIM2_KIND_CENTRE_LINE = 18,           // centre line or centre mark
    DIM2_KIND_BOLT_CIRCLE = 19,           // bolt circle, full or part
    DIM2_KIND_POINT = 20,                 // intersection, target, offset centre or draft point
    DIM2_KIND_ARROW = 21,                 // draw arrow
    DIM2_KIND_SECTION_LINE = 22,          // section line of a section view
    DIM2_KIND_RENDERED_TEXT = 23,         // text or symbol already drawn as graphics
    DIM2_KIND_RENDERED_DIM = 24,          // dimension already drawn as graphics
    DIM2_KIND_SPLICE = 25,                // splice symbol
    DIM2_KIND_WELD_LINE = 26,             // weld line
    DIM2_KIND_NOA = 27,                   // the printer's "noa" kind
    DIM2_KIND_LOCATOR_DESIGNATOR = 28,    // locator designator
    DIM2_KIND_SYMBOL = 29,                // custom (user defined) symbol
    DIM2_KIND_CUTTING_PLANE_SYMBOL = 30,  // cutting plane symbol of a 3D section
    DIM2_KIND_RESTRICTED_AREA = 31,       // restricted area

    DIM2_PRESTROKED_SUB_TYPE = -2,  // drawn already by its reader (a locator designator): not stroked again
    DIM2_UNDEFINED_SUB_TYPE = -1,   // no sub-type within the kind
    DIM2_RENDERED_SUB_TYPE = 99,    // "Rendered": the record's texts and symbols are drawn as graphics
};

struct dimension2 {
    int32_t type;  // always 37
    int32_t dim_type;
    int32_t sub_type;
    dim2_appearance *appearance;  // may be absent
    int32_t picture_number;
    int32_t nvals;
    double value_factor;
    double *value;
    double *lower_tol_value;
    double *upper_tol_value;
    double *dual_lower_tol_value;  // only with a dual value format
    double *dual_upper_tol_value;
    int32_t ntext;
    Gco_char_block2 **text;
    double dim_angle;
    double proj_angle;
    char associative;
    int32_t ngraphics;
    dim2_graphics **graphics;
    int32_t nsymbols;
    dim2_term_symbol **term_symbols;
    int32_t ndatum;
    dim2_datum **datum;
};

// Constructor modes: -2 linear with a default appearance, -1 linear without,
// 0 undefined kind, 1 undefined kind with a blank appearance. Another mode
// is reported (code 2) and gives a record with only `type` set.
dimension2 *create_dimension2(int mode);
// Mode 0 only: an empty block, proportional 'y', mirror 'n'.
Gco_char_block2 *create_dim2_text(int mode);
// Mode 0 only: an empty sub-text with an empty string.
dim2_subtext *create_dim2_subtext(int mode);

// A complete deep copy, or null (code 1) when any part cannot be allocated:
// a copy is never returned with pieces missing. Null for an absent source.
dimension2 *copy_dimension2(dimension2 **address);
dim2_appearance *copy_dim2_appearance(const dim2_appearance *source);
dim2_value_format *copy_dim2_value_format(const dim2_value_format *source);
Gco_char_block2 *copy_dim2_text(const Gco_char_block2 *source);
dim2_subtext *copy_dim2_subtext(const dim2_subtext *source);
dim2_frame *copy_dim2_frame(const dim2_frame *source);
dim2_score *copy_dim2_score(const dim2_score *source);
dim2_graphics *copy_dim2_graphics(const dim2_graphics *source);
dim2_term_symbol *copy_dim2_term_symbol(const dim2_term_symbol *source);

void free_dimension2(dimension2 **address);
void free_dim2_text(Gco_char_block2 **address);
void free_dim2_subtext(dim2_subtext **address);
void free_dim2_graphics(dim2_graphics **address);

// Frees text block `index` and moves the later blocks down by one. 0, or -1
// (nothing changed) for an absent record or an index outside 0..ntext-1.
int delete_dim2_text(dimension2 *record, int index);

void print_dimension2(const dimension2 *record);
void print_dim2_text(const Gco_char_block2 *block);
// The graphic lines shared with the cross-hatching printer; the symbol
// index list only when `with_symbols`.
void print_dim2_graphics(const dim2_graphics *graphic, int index, int with_symbols);

// Words of the printer tables ("unknown" outside a table).
const char *dim2_line_font_word(int value);
const char *dim2_line_density_word(int value);

// Test seam: the n-th allocation of the dimension2 functions from now on
// (counting from 0) fails; -1 switches failures off.
void dim2_fail_allocation_after(int n);

#endif
