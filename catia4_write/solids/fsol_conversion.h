// A B-rep solid of the store turned into a facetted solid (FCETSOL) that
// the CATIA V4 entity writer writes as a polyhedral solid, within CATIA
// V4's limit of 32,767 points and facets: the edges' points are shared by
// their two faces, each face is facetted, a closed solid's facets are
// checked to close up, and a solid too big for the limits is tried again
// at a larger facet tolerance when a maximum tolerance was given.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_CONVERSION_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_CONVERSION_H

#include <cstdint>

struct gco_data;
struct ogl_id_map;
struct ogl_edge;
struct ogl_face;
struct ogl_point_store;

// Entry id (a BREPSOL or OPENSOL of the count entries) becomes an fsol of
// type 28 with its gco id and header: 0. -1 with the entry left as it was.
// sol_tol is the facet tolerance; max_tol, when positive, the largest
// tolerance a retry may reach.
int brep_to_fsol_catia(gco_data *entries, int count, int id, double sol_tol, double max_tol);

// The face table of the solid's faces in list order, each face's local
// index put in the map and every edge's two local face indexes set. 0, or
// -1 when a face is erased (the table still filled).
int build_fsol_face_table(gco_data *entries, const int32_t *face_ids, int nfaces, ogl_id_map *map, int nedges,
                          ogl_edge *edges, ogl_face *faces);

// The build as the entry's fsol record (the first facet of every face
// still unmarked), the old solid record freed and the type set to 28. 0,
// or -1 when the build is beyond the limits or memory runs out.
int create_fsol_from_facets(const ogl_point_store *build, gco_data *entry);

#endif
