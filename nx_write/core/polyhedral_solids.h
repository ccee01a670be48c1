// Facetted solids as NX facet models: fsol records (type 28) of triangle
// strips and fans with normals (marked "CGR") or of polygons, and fsol2
// records (type 47) whose facets are grouped by face.
#ifndef QX_NX_WRITE_POLYHEDRAL_SOLIDS_H
#define QX_NX_WRITE_POLYHEDRAL_SOLIDS_H

#include "platform/nx_ugopen/uf_defs.h"

struct fsol;
struct fsol2;
struct gco_data;

// The dispatch's stubs: the entity's layer as the work layer, then the
// writer.
int put_polyhedral_solid_ug(gco_data *entries, int index, tag_t *tag);
int put_polyhedral_solid2_ug(gco_data *entries, int index, tag_t *tag);
// 0 with the facet model's tag; -1 with tag 0 (a model left unfinished is
// deleted from the part).
int wr_polyhedral_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
int wr_polyhedral_solid2_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
// One strip or fan of a marked fsol, or one strip of an fsol2, as
// triangles; the status of the last triangle added (-1 when the list names
// a point the record does not hold: nothing of it is added).
int add_tristrip_facets_ug(const fsol *rd, int ifac, tag_t model);
int add_fan_facets_ug(const fsol *rd, int ifac, tag_t model);
int add_tristrip_facets2_ug(const fsol2 *rd, int ifac, tag_t model);
// The NX colour closest to a packed 0xRRGGBB colour: rgb (0-255 each), the
// colour and its name (heap text for UF_free). The status of the lookup.
int get_facet_colour_ug(int packed, int rgb[3], int *colour, char **name);

#endif
