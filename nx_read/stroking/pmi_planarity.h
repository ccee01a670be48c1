// Whether the points a PMI annotation is associated at lie in its plane,
// and what NX knows of a cutting-plane symbol it rendered without strokes.
#ifndef QX_NX_READ_STROKING_PMI_PLANARITY_H
#define QX_NX_READ_STROKING_PMI_PLANARITY_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_block;

// 1 when every pick point of the annotation's associativities lies within
// 0.1 (part units) of its plane (pick points at the model origin count as
// unset; no associativity gives 1), 0 when one lies farther, -1 when the
// object has no annotation plane.
int check_pmi_planar_assoc_objects(tag_t tag);

// Logs the cutting-plane symbol's view type, its lightweight section's
// symbol text and size, its planes and views at DEBUG level. The record
// and the store are not touched; 0 always.
int get_cutting_plane_symbol(tag_t tag, dimension2 *d, gco_block *gco_data, int cur_id);

#endif
