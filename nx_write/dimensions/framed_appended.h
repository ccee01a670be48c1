// GD&T frames in the appended text of associative dimensions: the texts
// the frame assignment marked written into the four NX sites with frame
// control codes.
#ifndef QX_NX_WRITE_DIMENSIONS_FRAMED_APPENDED_H
#define QX_NX_WRITE_DIMENSIONS_FRAMED_APPENDED_H

#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct Gco_char_block2;

// Writes the texts of the record (a working copy with frame markers, frame
// kind 1 single or 2 composite over `frame_lines` lines) into their sites
// and hands the sites to NX in the order they first receive text. 0, or
// -99 for text neither horizontal nor vertical (nothing is attached).
int set_framed_appended_text_ug(tag_t dimension, dimension2 *record, int kind, int frame_lines);

// Writes one text block (index `text_index` of the record) into a site's
// rows, *row the row being written: "<&70><+>" or "<&60><+>" opens a frame,
// "<+>" separates its cells, "<&80>" starts a line inside it and "<&90>"
// closes it. *frame_open and *frame_count (lines of the open frame) carry
// over from block to block. A refused append drops the rest of the
// sub-text. The running coordinate, font and previous text type are the
// call's of set_framed_appended_text_ug. Returns 0.
int process_app_frame_text_ug(char axis, int *row, int nrows, const Gco_char_block2 *block, int text_index,
                              char (*rows)[TEXT_ROW_BUFSIZE], int kind, int frame_lines, int *frame_open,
                              int *frame_count, int first_framed, int last_framed);
// Starts the state of one framed appended text: the running coordinate,
// the font in force and the type of the text before.
void begin_app_frame_text_ug(double running, int font, int previous_type);
// Sets the running coordinate (the across coordinate rows are counted
// from) for the next site.
void set_app_frame_running_ug(double running);

#endif
