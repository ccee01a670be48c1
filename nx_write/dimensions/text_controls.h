// NX annotation text: the control-code prefix of a sub-text against the
// drafting preferences, the two line stores (fixed 133-byte rows and a
// growable line list), the count of control characters in a line, the size
// codes of limit texts, the line depth of a sub-text and the per-line
// origins of a note.
#ifndef QX_NX_WRITE_DIMENSIONS_TEXT_CONTROLS_H
#define QX_NX_WRITE_DIMENSIONS_TEXT_CONTROLS_H

#include <cstddef>

struct dim2_subtext;
struct Gco_char_block2;

const int TEXT_ROW_BUFSIZE = 133;    // 132 characters and a terminator
const int TEXT_CHARS_MAX = 600;      // characters of all rows of one text
const int TEXT_CODES_BUFSIZE = 128;  // six codes of at most 19 characters

// The codes that switch from the preferences of the appended text group
// (`appended` non-zero) or of the drafting aid group to the sub-text's
// lettering, into `out` (TEXT_CODES_BUFSIZE bytes): font, density, line
// spacing, gap, size, slant, each only when it differs. The preferences and
// the font table are asked for once per record (see begin_text_record_ug).
void get_stxt_text_controls_ug(const dim2_subtext *sub, int appended, char *out);
// Makes the next get_stxt_text_controls_ug ask NX for the preferences
// again: called when a record starts and after the preferences change.
void begin_text_record_ug(void);

// Appends to row `row` of `rows` (each TEXT_ROW_BUFSIZE bytes): 0; 1 when
// the row is not below `nrows`; 2 when the text would exceed 600
// characters; 3 when the row would exceed 132. Nothing is appended then.
int add_to_text_row(char (*rows)[TEXT_ROW_BUFSIZE], int nrows, const char *text, int row);
// Appends to line `line` of a list of heap lines: 0, or 1 when the line is
// not below `nlines`.
int add_to_text_row_ptr(char **lines, int nlines, const char *text, int line);
// Characters of control codes in the text, brackets included; 0 when the
// codes are not well formed.
int count_text_control_chars(const char *text);
// "<C1.500><H>" for an upper limit (22), "<C1.500><L>" for a lower one (23).
void get_limit_text_controls(const dim2_subtext *sub, int text_type, char *out, size_t size);
// Whole text lines between the running coordinate and the sub-text.
int get_stxt_line_depth(const dim2_subtext *sub, int line, const Gco_char_block2 *block, double coordinate, char axis);
// Per-line origins (x, y pairs) of a note of `nlines` lines.
void calc_note_line_origins(const Gco_char_block2 *block, char (*rows)[TEXT_ROW_BUFSIZE], int nlines, int frame_lines,
                            double x, double y, double width, const double *heights, double height, double offset_x,
                            double offset_y, double *origins);

#endif
