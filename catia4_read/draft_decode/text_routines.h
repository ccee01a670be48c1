// Older drafting texts and notes (texts with leaders) of a CATIA V4 model,
// in the form of the CATIA V4 interface routines: every argument by
// address, the first (the model) not read, an error code out (0, 14 for a
// text off the current background plane, 1994 unreadable, 1998 no memory).
// Their data are sub-record 2 of the text element; every read stays inside
// it, and a count or length that points past its end fails the element.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_TEXT_ROUTINES_H
#define QX_CATIA4_READ_DRAFT_DECODE_TEXT_ROUTINES_H

// Characters of one sub text at most (its length is a signed byte), and
// the terminator: the size of a buffer cirdts fills.
enum { CAT_SUB_TEXT_BUFFER = 128 };

// Sub-record 2 of a text element (element offset (jent - 1) * 8): its
// length in double words (-1 none), and its first n bytes into buffer (0,
// -2 missing, -3 unreadable). A text description held in memory (kind 99)
// stands for it.
int get_text_data_size_catia(int element_offset);
int read_text_data_catia(int element_offset, int n, void *buffer);

// The four text font names (16 bytes, ASCII) and the arrowhead angle
// (degrees) and length of the dimension standards; ivisu 2.
void cinrgc(const int *mnum, char fonts[16], int *ivisu, double *symang, double *symlen, int *ier);
// General data of a text element: type (its INDEX subtype), boxed 0, sub
// text count, parent 0, anchor point, angle (degrees), standard, line
// spacing, vertical (1 bottom, 2 middle, 3 top) and horizontal (1 left, 2
// centre, 3 right) justification.
void cirdtg(const int *mnum, const int *jent, int *ityptx, int *iboxed, int *nstext, int *ipar, double pt[2],
            double *ang, int *istand, double *xlinsp, int *iustv, int *iusth, int *ier);
// Sub text l (from 1): line number, characters (ltext: CAT_SUB_TEXT_BUFFER
// bytes, terminated), position, angle (degrees), font set, character size,
// spacing and slant.
void cirdts(const int *mnum, const int *jent, const int *l, int *numlin, int *nbchar, char *ltext, double pt1[2],
            double *ang, int *icset1, double size[2], double *cspa1, double *slant, int *ier);
// The attachment points left and right of a note (ptleft[0] holds the view
// scale on entry), its leader counts, the end point of each leader (two
// doubles each, left leaders first) and the element each points to (0
// none). capacity: the leaders the two arrays hold; a note of more leaders
// gives its counts and ier 1998, with no point written.
void get_note_geometry_catia(const int *mnum, const int *jent, int *isymb, double ptleft[2], double ptright[2],
                             int *naleft, int *naright, double *points, int *parents, int capacity, int *ier);

#endif
