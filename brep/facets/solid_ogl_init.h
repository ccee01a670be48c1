// The facetting data of a whole solid, made before any of its faces is
// facetted: its edges and vertices linked to its faces, each edge's point
// count for the facet tolerance and its points (shared by the edge's two
// faces), each face's u,v grid and its boundary with loops that cross
// neither themselves nor each other. The result is kept as attributes on
// the solid, its faces and its edges (ogl_attributes.h), from where the
// face facetter reads it back.
#ifndef QX_BREP_SOLID_OGL_INIT_H
#define QX_BREP_SOLID_OGL_INIT_H

#include <cstdint>

struct gco_block;
struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_vertex;

// 0 when the attributes of the B-rep or open solid were written; -1
// otherwise, with nothing written. No working record is left behind; the
// facet tolerance is back at its value on entry.
int ogl_fsurf_init(gco_block *store, int solid);

// QX_MAX_FACE_UV as read now: digits with an optional sign, 1 to 100000
// in magnitude; 0 when unset or 0, and 0 with a warning for anything else.
int read_max_face_uv(void);

// Forgets the QX_MAX_FACE_UV read on the first initialisation of the run,
// so that the next one reads it again.
void reset_max_face_uv(void);

// A face grid beyond the limit: a positive limit keeps the first values
// in each direction over it (with the error line) and gives 0; a negative
// one gives -1 (the face is skipped, with its error line); 0 is no limit.
int limit_face_grid_size(ogl_face *face, int max_face_uv);

// The gco-id map of a solid: one entry per id from low to high, -10 for ids
// the solid does not use.
struct ogl_id_map {
    int32_t *slots;
    int low;
    int high;
};

// The steps of ogl_fsurf_init, each 0 or -1 (after its message).
int mark_solid_edges_vertices(gco_data *entries, int solid, ogl_id_map *map, int *nedges, int *nverts);
int init_ogl_edges(gco_data *entries, ogl_id_map *map, const int32_t *edge_list, int nedges, ogl_edge *edges);
int init_ogl_vertices(gco_data *entries, ogl_id_map *map, int nverts, ogl_vertex *vertices, ogl_edge *edges);
int repair_ogl_edge_vertex_links(gco_data *entries, ogl_id_map *map, int nedges, ogl_edge *edges, int nverts,
                                 ogl_vertex *vertices);
int init_ogl_faces(gco_data *entries, ogl_id_map *map, const int32_t *face_list, int nfaces, ogl_face *faces,
                   int nedges, ogl_edge *edges);

#endif
