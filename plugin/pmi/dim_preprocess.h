// The dimension preprocessing pass (framed-text split and consistency check
// of every eligible DIMENSION2 record of a store) and the layout and
// stroking of one dimension text with its frame.
#ifndef QX_PLUGIN_PMI_DIM_PREPROCESS_H
#define QX_PLUGIN_PMI_DIM_PREPROCESS_H

struct attributes;
struct dimension2;
struct gco_block;

// Checks and repairs every eligible DIMENSION2 record of the store: the
// total number of modifications.
int preprocess_dim2_block(gco_block *store);
// Lays text k of dim2 out and strokes it with its frame into stroked. 0.
int stroke_dim2_text_frame(dimension2 *dim2, dimension2 *stroked, attributes *attrs, int k);
// The same layout measured only: the extents (x, y pairs, started by the
// caller at +1e20 and -1e20) widen by the stroked points. 0.
int measure_dim2_text_frame(dimension2 *dim2, attributes *attrs, int k, const double box_min[3],
                            const double box_max[3], double extents_min[2], double extents_max[2]);

#endif
