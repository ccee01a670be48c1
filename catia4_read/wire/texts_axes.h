// The 3D texts that any CATIA V4 element can carry (its sub-record 4: one
// block per text, each with its position, characters and, optionally, its
// colour, size, font and directions) become text DIMENSION2 entries; an
// axis element becomes an ESPACE entry.
#ifndef QX_CATIA4_READ_TEXTS_AXES_H
#define QX_CATIA4_READ_TEXTS_AXES_H

struct gco_block;
struct gco_data;

enum {
    CAT_TEXT_MAX_CHARS = 80,  // characters a text keeps; longer ones are cut
    CAT_TEXT_FONT_CHARS = 8,
    CAT_AXIS_SKIPPED = 1000,  // the default axis system "*AXS1", not built
};

// Why the walk over sub-record 4 stopped before its end.
enum {
    CAT_TEXT_BLOCK_ZERO = 2001,     // a block whose length word is 0 or negative
    CAT_TEXT_BLOCK_OVERRUN = 2002,  // a block running past the sub-record
    CAT_TEXT_BLOCK_SHORT = 2003,    // characters or attribute part past the block
    CAT_TEXT_NO_BLOCK = 2004,       // fewer blocks than the number asked for
    CAT_TEXT_BAD_VALUE = 2005,      // a position or direction that is not a number
};

// One text block as the builder holds it.
struct cat_3d_text {
    int nchars;                          // at most CAT_TEXT_MAX_CHARS
    int stored_chars;                    // the count as stored
    char chars[CAT_TEXT_MAX_CHARS + 1];  // as stored (EBCDIC in an MVS model), terminated
    double position[3];
    double base[3];
    double up[3];
    char font[CAT_TEXT_FONT_CHARS + 1];  // ASCII, trailing blanks cut; "CHR_DSUS" by default
    int colour;                          // colour index, 0 for none of its own
    int angle;                           // whole degrees
    int thickness;
    int size;
    int centred;
    int fixed;
    int italic;
    int shown;
    int error;  // 0, or a CAT_TEXT_ code
};

// Number of good blocks in the element's sub-record 4. *ier: the access
// layer's code when the element has no sub-record 4 (count 0), a
// CAT_TEXT_BLOCK_ code when the walk met a damaged block (count the good
// blocks before it), else 0.
void get_cat_text_count(int model, int jent, int *count, int *ier);

// Text block n (from 1) of the element with its attribute part or the
// defaults. *ier 0, the access layer's code, or a CAT_TEXT_ code; nothing
// is written into text when the element has fewer blocks.
void get_cat_text_block(int model, int jent, int n, cat_3d_text *text, int *ier);

// One DIMENSION2 entry (dim_type 9) per text of the element, appended from
// entries[*num_ents] on: the caller keeps room for as many entries as
// get_cat_text_count gives. colour is the element's packed colour, taken by
// a text without its own. A damaged block is reported and ends the element's
// texts with read_status set. 0.
int dr_cat_3d_text(int model, int jent, int lay, int colour, int *num_ents, gco_data *entries, int ptype,
                   int draft_count, int *draft_ids);

// dr_cat_3d_text into the store, grown first for every text of the
// element: the entries come after store->num_ents. A store that cannot
// grow is reported with the element and sets read_status.
void read_cat_element_texts(int model, int jent, int lay, int colour, int ptype, gco_block *store, int draft_count,
                            int *draft_ids);

// The axis element into entry (the next free one): 0 built, CAT_AXIS_SKIPPED
// for the default axis, -1 failed (reported here when the data are
// invalid; the caller names the element).
int dr_cat_axis(int model, int jent, double *data, int lmat, int lay, int usage, gco_data *entry);

#endif
