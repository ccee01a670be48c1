// The dimension check's text routines: sub-text and text parameters, line
// breaks split into sub-texts, line counts and order, the characters and
// GD&T characteristics of a sub-text, text scaled to a frame, the tolerance
// text written from the record's values, and the debug print of the
// working records. Every repair is reported through report_dim2_error.
#ifndef QX_PLUGIN_PMI_DIM_TEXT_CHECKS_H
#define QX_PLUGIN_PMI_DIM_TEXT_CHECKS_H

#include <cstddef>

struct dimension2;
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
// without extents, a rectangle moved to the first and last sub-texts. 0.
int build_dim2_text_frames(int id, dimension2 *record, const tparam *tparams, int *count);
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
