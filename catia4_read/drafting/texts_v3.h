// Older (version 3) drafting texts and notes into a text block of a
// DIMENSION2 record: sub-texts on numbered lines with their character sets,
// a frame for a boxed text, and for a note its leader lines and the
// terminator at the end of each leader.
#ifndef QX_CATIA4_READ_DRAFTING_TEXTS_V3_H
#define QX_CATIA4_READ_DRAFTING_TEXTS_V3_H

#include "catia4_read/draft_decode/text_routines.h"

struct dimension2;
struct gco_data;
struct Gco_char_block2;

// The general data of a text as the element routines give them.
struct cat_text_general {
    int ityptx, iboxed, nstext, ipar;
    double pt[2], ang;  // anchor, angle (degrees)
    int istand;         // 1: the angle is relative to the view
    double xlinsp;      // line spacing, model units
    int iustv, iusth;   // 1 bottom / left, 2 middle / centre, 3 top / right
};

// One sub-text: its line number, bytes as the model holds them, first
// point, angle and slant (degrees), character set 1 to 4, character height
// and width, character spacing.
struct cat_sub_text {
    int numlin, nbchar;
    char bytes[CAT_SUB_TEXT_BUFFER];
    double pt1[2], ang;
    int icset;
    double size[2], cspa, slant;
};

// The angle (degrees) a sub-text is stored at: a whole turn is 0, a text
// that would read upside down (between 90 and 270) is turned by half a turn.
double cat_text_v3_angle(double degrees);

// The text block of these sub-texts: the four 4-character font names of
// the character sets (16 bytes), view angle in degrees, colour; host (MVS)
// bytes go through EBCDIC, those of a Kanji font through the host Kanji
// conversion. Null when a block or sub-text cannot be made.
Gco_char_block2 *cat_text_v3_block(const char fonts[16], const cat_text_general &g, const cat_sub_text *subs, int count,
                                   double view_angle, int colour, int host);

// Reads text jent and appends its block to record (dim_angle from the
// first block): 0, or -1 when the block or a sub-text cannot be made.
int dr_cat_text(int model, int jent, int layer, int usage, double view_angle, int back_plane, int colour, int *count,
                gco_data **entries, dimension2 *record);
// The text, then the note's leaders from its anchors through its leader
// points (view scale: the note geometry's divisor) with a terminator at
// the end of each leader: 0, dr_cat_text's result, or the note geometry's
// code.
int dr_cat_note(int model, int jent, int layer, int usage, double view_angle, double view_scale, int back_plane,
                int colour, int *count, gco_data **entries, dimension2 *record);

#endif
