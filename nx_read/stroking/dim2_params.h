// Where a drafting object sits and how its lettering looks, kept in a
// "params only" text block of its DIMENSION2 record (text type 11, one
// blank sub-text), and the strokes of its rendered texts as the record's
// type-12 graphics.
#ifndef QX_NX_READ_STROKING_DIM2_PARAMS_H
#define QX_NX_READ_STROKING_DIM2_PARAMS_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/text_stroke_buffer.h"

// Text type of a block that carries only an origin, an orientation and the
// lettering preferences.
enum { DIM2_PARAMS_TEXT_TYPE = 11 };
// Graphics type of rendered text strokes.
enum { DIM2_RENDERED_TEXT_GRAPHICS = 12 };

// The object's origin in its annotation plane, then the params block: the
// result of add_dim2_params_text.
int dr_ug_dim2_origin(int tag, dimension2 *record);

// Appends the params block of object `tag` at `origin` (annotation plane,
// depth as z): 0, or 1 (nothing changed, an error written) when the record
// already has a text block or memory runs out.
int add_dim2_params_text(dimension2 *record, const double origin[3], int tag);

// Appends one type-12 graphic per drawn segment of the buffer (from the
// point before it), then one per arc, with the NX colour, font and width
// of cfw: 0. A draw that opens the buffer draws nothing.
int add_pen_data_to_dim2(dimension2 *record, const pen_data *strokes, const int cfw[3]);

// Gives a stroked record's params block the strings its strokes draw, so
// that a writer that takes texts rather than strokes writes what NX shows,
// never the blank: the `count` NX lines (with their text controls) of
// object `tag` (kind 1 an NX dimension, any other a drafting aid) become
// one sub-text per line, each with the block's lettering; the block keeps
// its origin, plane and text type. A block that is no params block, or
// lines that hold no character, leave the record as it was. 1 when the
// strings were put, else 0.
int put_params_block_strings(dimension2 *record, int tag, int kind, const char *const *lines, int count);

#endif
