// The u,v boundary polygons of every face of a solid being initialised for
// facetting, tested for loops that cross themselves or each other, and
// repaired through the edges: points of one edge added to a neighbouring
// edge, or the two edges of a crossing quartered, then built and tested
// again, at most 20 times a face. Faces on surfaces of revolution first get
// their edge chords checked against the surface.
#ifndef QX_BREP_BOUNDARY_OVERLAPS_H
#define QX_BREP_BOUNDARY_OVERLAPS_H

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_point_store;
struct fsurf_boundary;

// 0 when every face ends with loops that do not cross; -1 otherwise (each
// failed face reported with the coordinates of its last crossing, the other
// faces still done), or at once when a boundary cannot be built.
int make_face_boundaries(gco_data *entries, ogl_face *faces, int nfaces, ogl_edge *edges, ogl_point_store *store);

// The face's boundary as its edges' points, each edge giving all but its
// last point in the direction the face runs it; flags -1 at the first point
// of every loop after the first. 0, or -1 when the edges cannot be aligned.
int build_face_boundary_polygons(const ogl_face *face, int face_index, const ogl_edge *edges, fsurf_boundary *out);

// Subdivides every edge of the face (strings and edges of 25 points or more
// excepted) when a chord of one of them strays more than 1.5 tolerances off
// the surface of revolution, and gives grids to the faces that need them.
// 0, or -1 after the message.
int check_srev_face_edges(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *store);

#endif
