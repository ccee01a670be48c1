// The preprocessing pass of the stroke engine and the dimension consistency
// check it runs, and the stroking of one dimension text with its frame: the
// line strings with the frame codes, the line origins, the sub-texts stroked
// in their rows and the frame's outline lines with the leaders fitted to it.
#ifndef QX_PLUGIN_PMI_DIM_PREPROCESS_H
#define QX_PLUGIN_PMI_DIM_PREPROCESS_H

struct attributes;
struct dim2_frame;
struct dimension2;
struct gco_block;
struct gco_data;
struct Gco_char_block2;

// Frame kinds of a text or sub-text frame: types 0 (rectangular) and 12
// (square) a single frame, 20 (rectangular composite) a two-row frame.
enum { DIM2_FRAME_KIND_NONE = 0, DIM2_FRAME_KIND_SINGLE = 1, DIM2_FRAME_KIND_COMPOSITE = 2 };
enum { DIM2_FRAME_DIVIDERS_MAX = 10, DIM2_TEXT_LINES_MAX = 100 };

// The frame one text was stroked in: kind, total height, line colour, the
// left edge and first divider (x[0], y[0] the lower-left corner; x[1],
// y[1] the divider's foot), and the dividers of the upper and lower rows,
// left to right (the last of a row is its right edge).
struct frame_outline {
    int kind;
    double height;
    int colour;
    double x[2];
    double y[2];
    int n_upper;
    double x_upper[DIM2_FRAME_DIVIDERS_MAX];
    int n_lower;
    double x_lower[DIM2_FRAME_DIVIDERS_MAX];
};

// The frame kind of a frame (null: none).
int dim2_frame_kind(const dim2_frame *frame);

// Every eligible DIMENSION2 entry of the store (he_id 0 or more, not
// rendered: dim_type 23 and 24 and sub_type -2 and 99 passed over): origins
// flattened, framed and unframed runs split into texts of their own, a
// negative graphics count set to 0, then the consistency check. The total
// number of modifications.
int preprocess_dim2_block(gco_block *store);
// A single text of several lines whose sub-texts alternate between framed
// and unframed runs becomes one text per run in a new record that replaces
// the entry's (freed). 1 when replaced, 0 when nothing was to split or on a
// failed allocation (the record as it was).
int split_dim2_framed_text(gco_data *entries, int id);
// Upper and lower sub-text origins as relative ones (a lower one on the
// next line, the text's line count raised to it). 0.
int flatten_dim2_stxt_origins(gco_data *entries, int id);

// Checks and repairs entry id's DIMENSION2 record on a copy that replaces
// the record when anything was reported: the number of modifications; 0
// when consistent, and 0 for a record without texts (its entry's he_id is
// then -1) or when no copy could be made.
int check_dim2_consistency(gco_data *entries, int id);
// Arrows for a record without terminator symbols: two a dimension line
// (one, at its start, for a radius dimension) of a true dimension (texts,
// dim_type 0 to 3 or 10), else one a leader at its end away from text 0's
// origin, or one at the far end of a chain of leaders. Messages are reported
// through report_dim2_error and counted in *count. The number added.
int add_dim2_term_symbols(dimension2 *record, int *count);

// Lays out and strokes text k of dim2 into stroked: the sub-texts in their
// rows, and for a framed text its outline lines. attrs is the entry's
// attribute list (may be null). 0.
int stroke_dim2_text_frame(dimension2 *dim2, dimension2 *stroked, attributes *attrs, int k);
// The same layout measured: text k inside the box (3D corners), the
// stroked extents widening extents_min and extents_max (x, y). dim2's
// sub-text origins take the layout's. 0.
int measure_dim2_text_frame(dimension2 *dim2, attributes *attrs, int k, const double box_min[3],
                            const double box_max[3], double extents_min[2], double extents_max[2]);
// Origins (x, y, 0 for each of n lines, into origins[3 n]) of the lines of
// block laid out from (x0, y0) with the line heights and the total height.
// 0.
int calc_text_line_origins(const Gco_char_block2 *block, char **lines, int n, double x0, double y0,
                           const double *heights, double total_height, double *origins);
// Characters of the '<' ... '>' sequences of string; 0 with a debug warning
// when a sequence opens inside another or a '>' stands outside one.
int check_nested_control_chars(const char *string);

// Appends the outline and dividers of a frame as frame lines (type 4) and
// fits every leader line of the record to them. 0; -1 on a failed
// allocation (the record as it was).
int add_frame_outline_lines(dimension2 *record, frame_outline outline);
// The frame line style for graphics item `item`: visible, the outline's
// colour, line font 1, density 3, width -1, no symbols. 0, -1 for an item
// outside the list.
int set_frame_line_style(dimension2 *record, int item, frame_outline outline);

#endif
