// The texts of an assorted-parts dimension: one text block of a DIMENSION2
// record as NX text strings with lettering, frames, scores and stacked
// text, each placed at its own origin.
#ifndef QX_NX_WRITE_DIMENSIONS_NOTE_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_NOTE_TEXTS_H

struct Gco_char_block2;

// The strings and origins gathered over the text blocks of one record.
struct note_text_list {
    int count;        // strings held
    char **strings;   // heap strings, "" for an empty one
    double *origins;  // x, y per string, less the offset
    int room;         // strings the arrays can take
};

// Room for `room` strings (0, or -1 when memory runs out).
int init_note_text_list(note_text_list *list, int room);
void free_note_text_list(note_text_list *list);

// Appends the strings of the block (at least one sub-text) and their
// origins less (offset_x, offset_y): one string per row of the block's
// multi-line text and one per absolute sub-text. A string past the list's
// room is dropped with an error line. 0, or -1 when memory runs out.
int build_note_texts_ug(const Gco_char_block2 *block, double offset_x, double offset_y, note_text_list *list);

#endif
