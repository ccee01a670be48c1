// The text of a GD&T display instance read into the sub-texts of a text
// block: characters and symbols become the store's codes, and every change
// of appearance (size, font, density, gap, slant, line spacing, frame
// cells, over- and underlines, stacked lines) starts a sub-text that copies
// the one before it.
#ifndef QX_NX_READ_STROKING_GDT_TEXT_CONTROLS_H
#define QX_NX_READ_STROKING_GDT_TEXT_CONTROLS_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/subtext_runs.h"

// One parse, passed through its steps.
struct gdt_text_state {
    int current;  // index of the sub-text being filled
    pending_codes pending;
    int fresh;       // the current sub-text has had no code since it was made
    int frame_mode;  // 0 none, 1 a frame (<&70>), 2 a composite frame (<&60>)
    int frame_open;
    int score_open;
    int stacked;  // after <T: '!' starts a stacked line, '>' is skipped
    int failed;   // memory ran out: codes were lost
};

// Reads `length` bytes of `text` into `block`, whose last sub-text is the
// one made for this text; the font, density, angle (the slant, radians),
// height, width and spacings are the NX text's own, which the controls
// scale or restore. 0.
int parse_gdt_text_controls(Gco_char_block2 *block, const char *text, int length, int font, int density, double angle,
                            double height, double width, double inter_char_spacing, double line_spacing);

// The parse's steps: a code pending for the current sub-text; the pending
// codes into its string; a new current sub-text copied from it.
void gdt_text_add_char(gdt_text_state *state, int code);
void gdt_text_flush_chars(gdt_text_state *state, Gco_char_block2 *block);
void gdt_text_new_subtext(gdt_text_state *state, Gco_char_block2 *block);

#endif
