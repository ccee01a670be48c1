// The text of one text segment of an NX annotation read into one text block
// of a DIMENSION2 record: its lines split into sub-texts, each a run of
// characters with one set of lettering values; control sequences become the
// store's symbol codes, lettering changes, frames and scores; the block
// gets its origin, orientation and text type.
#ifndef QX_NX_READ_STROKING_DIM2_TEXT_H
#define QX_NX_READ_STROKING_DIM2_TEXT_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/subtext_runs.h"

#include <cstddef>

// Where the lines of a text come from: line `number` (from 1) into
// `buffer` (room for `size` bytes, NUL-terminated) and its length; 0, or
// non-zero when the line cannot be read (it is then read as empty).
struct dim2_line_source {
    int (*read_line)(void *context, int number, char *buffer, int size, int *length);
    void *context;
};

// The state of one text's reading, passed through its steps.
struct dim2_text_parse {
    Gco_char_block2 *block;
    int tag;
    int current;  // the sub-text being filled
    pending_codes pending;
    int empty;  // the current sub-text has had no code since it began
    int frame_open;
    int frame_mode;  // 0 none, 1 a frame (<&70>), 2 a composite frame (<&60>)
    int utf8;
    int *f_lines;  // per line number: the line holds a framed row
    int f_size;
    int score_open;
    int stacked;        // a <T was met
    int stack_bangs;    // '!' met since then
    int separator;      // the sub-text noted as a lone frame separator
    int symbol_scaled;  // the current sub-text was enlarged for a U+23xx symbol
    double base_height, base_width, base_line_spacing, base_inter_char_spacing;
    int base_font, base_density;
    double base_slant;  // degrees
    double *origin;     // the caller's, raised by stacked lines
    int failed;         // memory ran out: characters were lost
};

// Reads the `line_count` lines of text segment `ann_data` of object `tag`
// into a new text block of `record`. Kind 1 is an NX dimension, any other a
// drafting aid; `form` is the segment's form. With `lines` those lines are
// read, else NX's (uc5574). origin (x, y in the annotation plane, z its
// depth) is read and, for stacked text, moved; `value` takes the number of
// a dimension value text (form 1). 0.
int dr_ug_dim2_text(dimension2 *record, int kind, int tag, const int ann_data[10], const char *const *lines,
                    int line_count, int form, double origin[3], double *value);
// The same with the lines from `source`.
int dr_ug_dim2_text_from(dimension2 *record, int kind, int tag, const dim2_line_source *source, int line_count,
                         int form, double origin[3], double *value);

// The steps of the reading: a code pending for the current sub-text; the
// pending codes into its string; a new current sub-text (a copy of the
// current one without characters, score and, unless a frame is open,
// frame); the whole line as UTF-8 text of the current sub-text.
void append_dim2_text_char(dim2_text_parse *parse, int code);
void finish_dim2_subtext(dim2_text_parse *parse, Gco_char_block2 *block);
void start_dim2_subtext(dim2_text_parse *parse, Gco_char_block2 *block);
void set_dim2_subtext_utf8(dim2_text_parse *parse, Gco_char_block2 *block, const char *line, int length);

// Marks line `line` as holding a framed row, growing the flags as needed.
// 0, or -1 when they cannot grow.
int set_dim2_frame_line(int **f_lines, int *size, int line);

// The string value of the attribute a reference "<W!tag:TITLE>" (or
// "<W&!tag:TITLE>") names, into value (room for `size`, empty when there is
// none). NX's status, or -1 for a code that is no reference.
int read_nx_attr_text(const char *code, char *value, size_t size);

#endif
