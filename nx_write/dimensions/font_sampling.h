// The font-sampling run: the characters of one NX font (QX_USE_FONT) are
// written as notes, measured, and their width table written to the
// progress file as a metric file and as source text.
#ifndef QX_NX_WRITE_DIMENSIONS_FONT_SAMPLING_H
#define QX_NX_WRITE_DIMENSIONS_FONT_SAMPLING_H

struct gco_data;

const int FONT_SAMPLE_CODES = 128;

// The store codes sampled, in the order they are sampled.
extern const int font_sample_codes[FONT_SAMPLE_CODES];

// Turns the DIMENSION2 entry into a single model note text and samples the
// font on it; the notes made stay in the part. 0 when every sample was
// made, else -1.
int create_abc_font_table_ug(gco_data *entries, int num_ents, int id);

#endif
