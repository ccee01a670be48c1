// The true GD&T writer: the GD&T content of the store (DIMENSION2 records
// related to faces) becomes NX tolerance features with feature control
// frames, size tolerances, datum identifiers, multiple datums and datum
// targets, with display instances; what cannot be made keeps its graphics
// and is left to the dimension writer with face datums.
#ifndef QX_NX_WRITE_DRAWINGS_TRUE_GDT_H
#define QX_NX_WRITE_DRAWINGS_TRUE_GDT_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>

struct gco_data;
struct dimension2;

// Once per run, before the drawings and dimensions. 0, or -1 when memory
// for the GD&T list cannot be had.
int wr_true_GDT_UG(gco_data *entries, int num_ents, tag_t part);
// The frame of the record gdt_list[pos] from text block *block (row
// *row): one row per following block of the same characteristic; the
// counters come back at the last row and block used. 0, or -1 when its
// tolerance feature, the feature's type or the characteristic cannot be
// identified (its relations are then face datums).
int write_fcf_ug(gco_data *entries, int num_ents, const int32_t *gdt_list, int pos, int *row, int *block);
// NX's characteristic number of a store code (5001 to 5014), else -1.
int map_gdt_characteristic(int code);
// The text blocks above or below the frame's row as its appended text: 0,
// or -1 when the record has no frame row.
int set_fcf_appended_text_ug(const dimension2 *record, tag_t fcf);

#endif
