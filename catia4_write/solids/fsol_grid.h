// Faces that are neither planar nor structured facetted on the u,v grid
// of their surface. The boundary stays exactly the edge points; an inner
// boundary offset a little into the face (fsol_inner_boundary.h) is cut
// against the grid by the face facetter's crossings, its points and the
// grid points inside become points of the solid on the grid's triangles,
// the cells are traced into facets, and a strip of facets joins the
// boundary to the inner boundary.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_GRID_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_GRID_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_point_store;
struct grid_node;
struct grid_cell;
struct grid_crossing;

// 0 or -1 after the message.
int facet_face_on_grid(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build);

// A cell is planar when its fourth corner lies within 9e-6 of the plane of
// the other three (and those three make a plane).
int is_cell_planar(const double p00[3], const double p10[3], const double p11[3], const double p01[3]);

// 1 when every cell of the grid is planar, else 0.
int check_grid_flat(const ogl_face *face, const grid_node *nodes);

// A face on one flat cell as one facet with its holes: 0, or -1 when its
// boundary leaves the cell's plane or no room can be made.
int facet_single_cell_face(const grid_cell *cell, const int32_t *catids, int count, const int32_t *markers,
                           const ogl_face *face, ogl_point_store *build);

// The strip between the boundary (catids of g points, loops marked by a
// negative marker at their first point) and the inner boundary (inner
// catids): per boundary segment a quadrilateral, or where its inner
// segment crosses grid lines a quadrilateral and triangles through the
// crossings. 0 or -1.
int facet_boundary_strip(const int32_t *outer, const int32_t *markers, int g, const int32_t *inner,
                         const grid_crossing *crossings, int count, int nsnapped, int dirn, ogl_point_store *build);

#endif
