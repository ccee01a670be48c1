// The lettering a drafting object's texts are read with: its preferences
// (the object's, else the part's), one of the four lettering sets, its
// font's name in the part's font table, its plane's matrix and the text
// orientation its preferences give.
#ifndef QX_NX_READ_STROKING_DIM2_LETTERING_H
#define QX_NX_READ_STROKING_DIM2_LETTERING_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/nx_drf_conventions.h"

#include <cstddef>

// The four lettering sets: size, aspect ratio, gap factor and line spacing
// from MPR[first_mpr..+3], colour, font and density from MPI[first_mpi..+2].
enum dim2_lettering_kind {
    LETTERING_DIMENSION,
    LETTERING_TOLERANCE,
    LETTERING_APPENDED,
    LETTERING_DRAFT_AID,
};

struct dim2_lettering_values {
    double size;
    double aspect;
    double gap;
    double spacing;
    int colour;
    int font;
    int density;
};

dim2_lettering_values dim2_lettering_of(const nx_drf_prefs &prefs, dim2_lettering_kind kind);

// Fills the sub-text's height, width, spacings, colour, font and density
// from a set (density 1 unless 1, 2 or 3); with QX_UG_STEP_GAP_FIX set the
// spacing between characters is 1 + 0.1 x the gap factor.
void set_subtext_lettering(dim2_subtext *sub, const dim2_lettering_values &set);

// The name of font `font` of the display part's font table into name (at
// most size - 1 characters): 0, or NX's status (name empty).
int ask_nx_font_name(int font, char *name, size_t size);

// Stores a font name into the sub-text, cut to the store's 15 characters
// with a warning naming the object when it is longer.
void store_subtext_font_name(dim2_subtext *sub, const char *name, int tag);

// The annotation's matrix (row-major, plane to model as NX gives it): 0, or
// the failing status with the matrix the identity. With `warn` the
// failures are written as warnings naming the tag.
int ask_annotation_matrix(int tag, double matrix[9], int warn);

// The block's orient (the matrix transposed: its columns are the plane's
// axes), base angle (MPR[4]), horizontal justification (MPI[11]) and text
// orientation (MPI[10], with MPR[7]); justification 'l', 'b', no mirror,
// direction 'l'.
void set_block_layout(Gco_char_block2 *block, const nx_drf_prefs &prefs, const double matrix[9]);

#endif
