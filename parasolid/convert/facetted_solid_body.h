// A facetted solid (a polyhedron of the store) as a kernel body: each facet
// a planar face on its own plane, each side of a facet a straight edge
// shared by the two facets that meet there, each point a vertex.
#ifndef QX_PARASOLID_CONVERT_FACETTED_SOLID_BODY_H
#define QX_PARASOLID_CONVERT_FACETTED_SOLID_BODY_H

#include "gco/store/store.h"

// The body of the facetted solid at `id` (points in store units, scaled to
// the kernel's by the run's scale factor). A polyhedron whose sides do not
// each bound exactly two facets, or whose facets enclose nothing, makes no
// body. 0 with *body set, or -1 (reported, no body left in the kernel).
int facetted_solid_to_ps_body(gco_data *entries, int id, int *body);

#endif
