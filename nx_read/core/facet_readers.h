// NX facet models into the store's facetted solids: FCETSOL from the
// model's own facets, FSOL2 from a re-facetting of the solid behind it,
// face by face with the face colours.
#ifndef QX_NX_READ_CORE_FACET_READERS_H
#define QX_NX_READ_CORE_FACET_READERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The facets of the model as an FCETSOL record in entries[count] (the
// caller makes the header and advances the count). 0, or -1 when the model
// has no vertices or memory runs out.
int RD_facet_model_UG(tag_t model, int layer, gco_data *entries, int capacity, int count);
// The solid behind the model, facetted again face by face, as an FSOL2
// record in entries[count]; capacity bounds the search for the solid's
// B-rep entries. 0, or -1 when nothing could be read or memory runs out.
int RD_facetted_body_UG(tag_t model, int layer, gco_data *entries, int capacity, int count);

#endif
