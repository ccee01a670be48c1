// Tolerances typed as texts: the tolerance type and values a record's
// upper and lower tolerance texts imply.
#ifndef QX_NX_WRITE_DIMENSIONS_TOL_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_TOL_TEXTS_H

struct Gco_char_block2;
struct dimension2;

// The sign of a tolerance text: -1 no digit and no sign, 0 invalid, 1
// minus, 2 plus or unsigned, 3 plus-minus.
int classify_tol_text_sign(const Gco_char_block2 *block);
// The number of the block's first sub-text and its decimals: 0, or -1 when
// it holds no number. A block without sub-texts gives 0 and leaves both
// outputs alone.
int get_tol_value_from_text(const Gco_char_block2 *block, double *value, int *decimals);
// The tolerance type (5 +-TOL, 6 +TOL/-TOL, 7 +TOL/-.000, 8 +.000/-TOL) the
// record's tolerance texts imply, 0 when none; the values and precision
// read are stored in the record (the caller's own copy).
int get_dim_tol_type_from_texts(dimension2 *record);

#endif
