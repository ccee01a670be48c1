// A Kanji note of a drawing view read as a text record whose characters
// are Shift_JIS byte pairs.
#ifndef QX_NX_READ_VIEWS_KANJI_NOTES_H
#define QX_NX_READ_VIEWS_KANJI_NOTES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The note's character codes read at most: a line that would run past them
// is refused with a message and ends the note.
enum { KANJI_NOTE_VALUES_MAX = 700 };

// Gives `entry` a DIMENSION2 record (text kind, one text block of one
// sub-text per line of the note, font "KANJ"); rgb is the note colour's
// packed RGB, 65280 (green) standing in for one that is not above 0. The
// caller completes the entry's header. Always 0: what NX refuses is logged
// and the record keeps what could be read.
int RD_kanji_note_UG(tag_t note, int rgb, gco_data *entry);

#endif
