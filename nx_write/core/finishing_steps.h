// Small steps of the writer on the store and the finished part: the
// character sizes of dimension texts, the blanking of datums and sketches,
// and the layer status of the part.
#ifndef QX_NX_WRITE_FINISHING_STEPS_H
#define QX_NX_WRITE_FINISHING_STEPS_H

#include <cstdint>

struct gco_block;

// Multiplies the height and width of every sub-text of every dimension by
// factor. Returns 0.
int scale_dim_text(gco_block *block, double factor);
// Blanks every datum plane, datum axis and sketch of the display part.
// Returns the status of the last NX call.
int blank_datums_ug(void);
// Layers 1..256 from the values: the first with value 1 the work layer,
// later ones with 1 active, every other inactive. Returns NX's status.
int set_layer_status_ug(const int32_t values[256]);

#endif
