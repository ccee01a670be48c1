// The frame lines NX draws around a dimension's texts, moved next to the
// text they belong to after the texts were placed again: the four lines
// of a basic-tolerance box (graphics type 8) and the six of the
// dual-dimension brackets (graphics type 7).
#ifndef QX_NX_READ_STROKING_TOL_FRAMES_H
#define QX_NX_READ_STROKING_TOL_FRAMES_H

#include "platform/nx_ugopen/uf_drf.h"

struct dimension2;

enum { DIM2_DUAL_BRACKET_GRAPHICS = 7, DIM2_BASIC_TOL_GRAPHICS = 8 };

// The corners (xmin, ymin), (xmax, ymin), (xmin, ymax), (xmax, ymax) of the
// box the four type-8 lines `index` span: 0, or -1 with an error (a count
// other than 4, too few graphics, an index past them or of another kind).
int get_dim2_basic_tol_box(const dimension2 *record, int nlines, const int index[4], double corners[8]);

// Moves the four box lines next to the reference text (the last text of
// type 5, else 1, else 2) when the box is narrower than `width` less the
// text height (x) or lower than `height` less 1.5 heights (y). 0, or -1
// with nothing moved.
int shift_dim2_basic_tol_lines(dimension2 *record, const UF_DRF_draft_aid_text_info_t *texts, int ntexts, double width,
                               double height, int nlines, const int index[4]);

// Moves the six bracket lines next to text `text` in x and/or y. 0, or -1
// with nothing moved.
int shift_dim2_dual_bracket_lines(dimension2 *record, int shift_x, int shift_y,
                                  const UF_DRF_draft_aid_text_info_t *texts, int text, int nlines, const int index[6]);

#endif
