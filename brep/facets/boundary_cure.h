// The boundary of a one-face solid in parameter space, assembled from its
// edges' u,v points, can cross itself in a small loop at a corner where two
// independently facetted edges meet; the loop is cut away when it is the
// only crossing and lies close to the corner.
#ifndef QX_BREP_BOUNDARY_CURE_H
#define QX_BREP_BOUNDARY_CURE_H

struct gco_data;
struct ogl_edge;

// The crossings of a closed polygon of m (u, v) pairs (the last equal to
// the first): their count, and for the first the start indexes of its two
// segments and the crossing point. Each crossing is reported (every point
// of the polygon with soldiags 1).
void count_polygon_self_intersections(const double *points, int m, int *first_seg, int *second_seg, int *count,
                                      double crossing[2]);

// The cure on the first loop of the face of the solid's first edge: 0, or
// -1 after "Memory allocation error" when the polygon cannot be had.
int cure_face_boundary_self_intersection(gco_data *entries, int nedges, ogl_edge *edges);

#endif
