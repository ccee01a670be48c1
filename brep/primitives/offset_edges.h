// Edges, edge curves and vertices of the solid between two offset surfaces,
// numbered as offset_faces.h says: patch edges with Bezier curves taken from
// the surfaces' poles, straight thickness edges from surface 0 to surface 1,
// and a vertex at every patch corner of each surface. One builder serves
// the v-closed, u-closed and open cases.
#ifndef QX_BREP_PRIMITIVES_OFFSET_EDGES_H
#define QX_BREP_PRIMITIVES_OFFSET_EDGES_H

struct gco_block;
struct offset_layout;
struct pcurve;
struct psurface;

// corners: the model-space corner points, at the vertex numbers. 0, or -1
// when a record cannot be made.
int make_offset_edges(const offset_layout *l, const psurface *s0, const psurface *s1, const double *corners,
                      gco_block *table);
int make_offset_vertices(const offset_layout *l, const double *corners, int solid, gco_block *table);

// The Bezier curve of `degree` through the surface's poles from flat index
// `first` by `stride` (1 along a row, ncols along a column): poles in model
// space less the first, which is the origin; knots degree zeros and degree
// ones; the surface's weights and its rational flag. None when it cannot be
// made.
pcurve *make_boundary_pcurve(const psurface *s, int first, int stride, int degree);

#endif
