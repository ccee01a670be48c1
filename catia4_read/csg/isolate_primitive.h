// The isolate primitive of a CATIA V4 CSG history: the isolated
// (polyhedral) solid it names, read as a facetted solid placed by the
// parent transform traspa and then by the primitive's own trasfc, and a
// PRIMSOL of kind Isol naming it. A solid of several bodies is read whole
// by the multi-body reader.
#ifndef QX_CATIA4_READ_CSG_ISOLATE_PRIMITIVE_H
#define QX_CATIA4_READ_CSG_ISOLATE_PRIMITIVE_H

struct cat_id_map;
struct gco_block;

// *status 0; the identifier, count or element-information error with its
// line; -1 for data that cannot be read, built or placed.
void read_isolate_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                        cat_id_map *ids, gco_block *store, int *status);

#endif
