// NX services of the assembly walk about components: whether a component
// has a colour of its own, whether a detail's solids carry their own
// colours, the layer a component keeps, a ditto's mass properties, and the
// display part set through the object interface.
#ifndef QX_NX_READ_VIEWS_COMPONENT_SERVICES_H
#define QX_NX_READ_VIEWS_COMPONENT_SERVICES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// The layer of a ditto whose component keeps its objects' layers.
const int ORIGINAL_LAYERS = 9999;

int ask_part_occ_colour(tag_t part_occ, bool *specific);
// 1 a solid or face of the detail has its own colour, 0 only default
// colours, -1 no solid; `linked` the LINKED_BODY features of the last body.
int detail_has_own_body_colour(int ditto_index, gco_block *store, int detail, int *linked);
// The layer becomes ORIGINAL_LAYERS when the component keeps its objects'
// layers; 0.
int get_component_layer(tag_t part_occ, int *layer);
int apply_ditto_mprops_ug(tag_t part_occ_local, gco_block *store, int ditto_index);
int set_active_display_part(tag_t part, const char *path);

#endif
