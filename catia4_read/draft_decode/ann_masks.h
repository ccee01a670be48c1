// The mask of an ANSI annotation (the box around its value texts that the
// drafts reader cuts its dimension and extension lines at) and the text
// boxes that frames and block lines are drawn around. Boxes are four
// corners P1 to P4 as eight doubles, in model units: mask order top left,
// top right, bottom right, bottom left; frame order top left, bottom left,
// bottom right, top right ("top" along the normal of the text direction).
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_MASKS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_MASKS_H

// CATIA V4 interface form: every argument by pointer, the caller's pointers
// not read, the element by its id. cygami gives the mask's type (0), its
// number of lines (4 for an ANSI annotation, else 0) and a spare 0;
// error 0 or 1994.
void cygami(const int *context, const int *jent, const int *unused, int *mask_type, int *lines, int *third, int *error);
// Mask line 1 to 4 (x1, y1, x2, y2, 0, 0): the top, right, bottom and left
// edges of the mask box grown by 2 mm; present 1 when the annotation has a
// mask. Error 0 or 1994.
void cygamg(const int *context, const int *jent, const int *unused, const int *line, int *present, double xy[6],
            int *error);

// The box of every value text in mask order and the text direction; 0, the
// count's code less 20, -1, a placement's code less 30, -39 (spacing).
int get_ann_mask_box_catia(int offset, double direction[2], double box[8]);
// Moves every corner outwards by margin along the direction and its normal;
// order 1 is frame order, any other mask order. Returns 0.
int grow_ann_box_catia(double margin, const double direction[2], int order, double box[8]);
// The box of the texts the scope and group codes choose, in frame order,
// its centre and the text direction; the codes of the mask box, the mask
// box's own less 50.
int get_ann_text_box_catia(int offset, int scope, int group, double box[8], double centre[2], double direction[2]);

// The box in frame order of the placed texts marked in chosen (one flag a
// text), opened by the first value, further chamfer value or fraction, and
// the direction of the first text; the block lines draw along it.
struct ann_placed_texts;
void lay_ann_text_box(const ann_placed_texts *texts, const char *chosen, double box[8], double direction[2]);

#endif
