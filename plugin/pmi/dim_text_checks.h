// The dimension check's text routines: sub-text and text parameters, line
// breaks split into sub-texts, line counts and order, the characters and
// GD&T characteristics of a sub-text, text scaled to a frame, the tolerance
// text written from the record's values, and the debug print of the
// working records. Every repair is reported through report_dim2_error.
#ifndef QX_PLUGIN_PMI_DIM_TEXT_CHECKS_H
#define QX_PLUGIN_PMI_DIM_TEXT_CHECKS_H

#include <cstddef>

struct dimension2;
struct gco_data;
struct tparam;

// Height, width and spacings of sub-text s of text n into tparams[n], each
// repaired when out of range (a missing height or width from the first
// earlier text without errors). 0.
int check_dim2_subtext_params(int id, dimension2 *record, tparam *tparams, int n, int s, int *count);
// Justification, direction and base angle of text n into tparams[n]; text 0
// of a dimension measured along a line takes its base angle from the line
// when it has none. 0.
int check_dim2_text_params(int id, dimension2 *record, tparam *tparams, int n, int *count);
// Splits every code sub-text of text t at each line feed or carriage return
// into a sub-text on the next line. 0.
int split_subtext_at_newline(dimension2 *record, tparam *tparams, int t);
// The working records at the debug level. 0.
int print_dim2_text_params(int id, const tparam *tparams, int ntext);

// Line counts: nlines and nline never 0, nline within nlines. 0.
int check_dim2_line_counts(int id, dimension2 *record, int *count);
// The value text's line spacing (in heights) fitted to the extents height
// over the classified texts; a spacing below 1 is not kept, a text without
// height is reported and left as it is. 0.
int check_dim2_line_spacing(int id, const dimension2 *record, tparam *tparams, int *count);
// Sub-texts of text c in ascending line order and lines consecutive. 0.
int check_dim2_line_order(int id, dimension2 *record, const tparam *tparams, int c, int *count);

// The lines of the value, prefix, suffix, above and below texts against the
// number of classified texts (reported only). 0.
int check_dim2_total_lines(int id, const dimension2 *record, int *count);
// Text c without an orientation takes that of the first text with one
// (text 0 without one takes the first later one's). 0.
int check_dim2_text_orientation(int id, dimension2 *record, int c, int *count);
// Sub-texts of text c on lines from the first one's, in its colour (text 0's
// colour for a later text's first sub-text); nlines from the first to the
// last line; tparams[c] takes the text's origin. 0.
int check_dim2_text_lines(int id, dimension2 *record, tparam *tparams, int c, int *count);
// A text whose first sub-text is placed absolutely: the text takes the
// lowest sub-text origin when it has none (or lies outside the extents), and
// its sub-texts become relative at (0, 0). 0.
int check_dim2_abs_origins(int id, dimension2 *record, tparam *tparams, int c, int *count);

// The value text of a measured dimension with extents (and no frame of its
// own) placed at the box minimum past the prefixes, above the below text;
// prefix, suffix, above, below and tolerance texts placed around it. The
// gap between lines, (line spacing - 1) x height of the value text (0 when
// nothing was placed).
double place_dim2_value_texts(int id, dimension2 *record, tparam *tparams, int *count);
// Text origins of a measured dimension without prefix more than 1.1 widths
// from the extents minimum all move to it. 0.
int check_dim2_origins_in_extents(int id, dimension2 *record, tparam *tparams, int *count);
// A text at the value text's origin moves beside it by its kind (a
// tolerance text also shrinks); `framed` when the dimension has frames. 0.
int separate_dim2_overlapping_texts(int id, dimension2 *record, tparam *tparams, int framed, int *count);
// A one-text annotation of several lines fitted into the extents height (its
// height shrunk when it does not fit, then its line spacing). 0.
int fit_dim2_single_text(int id, dimension2 *record, tparam *tparams, int *count);

// A roughness symbol's first sub-texts placed outside the extents take their
// text's origin; a symbol of seven sub-texts starts past its first
// characters. 0.
int check_dim2_roughness_origins(int id, dimension2 *record, const tparam *tparams, int *count);
// The boxes of the framed texts (rectangles, `kind` 0, or composite frames,
// 20) of an annotation with extents and no frame extents attribute, stored
// on entry id, turned back by the extents' base angle; a measured dimension
// only reports them. The number of boxes found.
int add_dim2_frame_extents(int id, gco_data *entries, dimension2 *record, const tparam *tparams, int kind);

// Characters of a sub-text (UTF-8 counted by lead bytes).
int count_stxt_chars(int id, const dimension2 *record, int text, int stxt);
// The GD&T characteristic of a sub-text: a store code 151 to 164, or the
// code point of a UTF-8 characteristic symbol; 0 none.
int get_stxt_symbol_code(int id, const dimension2 *record, int text, int stxt);
// The code point of one UTF-8 character when it is a GD&T characteristic
// symbol, else 0.
int gdt_symbol_code(const unsigned char *bytes, int length);
// Heights and widths of every sub-text multiplied by factor. 0.
int scale_dim2_text_to_frame(int id, dimension2 *record, tparam *tparams, double factor, int *count);
// Text frames against the frame graphics (type 4): the graphics are dropped
// when no frame refers to them; text longer than its frame is scaled to it.
// The frame texts are those whose tparams count a frame. 0.
int check_dim2_frame_lengths(int id, dimension2 *record, tparam *tparams, int *count);

// The text parameter and line checks of every text, on a copy of *record
// that replaces it when anything was repaired: the number of repairs, -1
// when no copy could be made (the record as it was).
int run_dim2_text_checks(int id, dimension2 **record, int *count);

// value at precision decimals as the tolerance texts show it: "0" when it
// shows as zero, trailing zeros of the decimals dropped when asked (the
// point stays), ',' for the point with comma, a '+' before a positive value
// with with_sign.
void format_dim2_tolerance_number(double value, int precision, int strip_zeros, int comma, int with_sign, char *out,
                                  size_t size);
// Fills the last text of the record from the tolerance values of the first
// value format and places it after the value text. 0, -1 for a record
// without texts or value format (nothing changed).
int layout_dim2_tolerance_text(dimension2 *record, tparam *tparams);

// Text frames without graphics turned into frame graphics around the
// dimension extents (the rectangle's type becomes -1, "use graphics"), or,
// without extents, a rectangle moved to the first and last sub-texts; with
// extents and frames, every leader line is then fitted to them. From the
// first text in a rhombus or circle on, texts are centred in the extents. 0.
int build_dim2_text_frames(int id, dimension2 *record, tparam *tparams, int *count);
// Feature control frames (texts with a GD&T characteristic) framed by their
// text frame: the frame moves to every sub-text (type 0, or 20 for a
// composite frame of two lines). A composite frame's second line loses a
// sub-text that repeats the characteristic; one with another characteristic
// starts a new Below text with the rest of that line (*tparams grows by one
// record). The sub-text frame type last chosen, -1 when none.
int repair_dim2_fcf_frames(int id, dimension2 *record, tparam **tparams, int *count);
// A linear, radius or angular dimension (dim_type 0 to 2) with frames
// (`framed`): reported; its text frames drawn by frame graphics of their own
// kind and all sub-text frames are dropped (the graphics stay). 0.
int drop_dim2_true_frames(int id, dimension2 *record, int framed, int *count);
// Every graphic takes text 0's colour (one message). 0.
int align_dim2_graphics_colours(int id, dimension2 *record, const tparam *tparams, int *count);
// A dimension that shows tolerance values but has no tolerance text gains
// one, written and placed by layout_dim2_tolerance_text; *tparams grows by
// one record. 1 when a text was added, else 0.
int add_dim2_tolerance_text(int id, dimension2 *record, tparam **tparams, int *count);

// Moves the free end of a leader line (the end away from its terminator
// symbol) onto the frame lines it crosses; without a usable frame or end, an
// end strictly inside the box (minimum x, y, maximum x, y) moves d along the
// leader. 0.
int fit_leader_to_frame(dimension2 *record, int leader, const double box[4], double d);

#endif
