// Polygon facets cut into triangles: inner loops joined into the outer loop
// by bridges, then ear cutting in the facet's u,v coordinates.
#ifndef QX_BREP_FACETS_POLYGON_TRIANGULATION_H
#define QX_BREP_FACETS_POLYGON_TRIANGULATION_H

#include <cstdint>

// Joins the inner loops of a facet into its outer loop. loops holds nloops
// count-prefixed loops of point ids; uv (2 doubles per point, loop after
// loop, *npts points) must have room for *npts + 2 (nloops - 1) points, ids
// for as many ids. Out: the single polygon's uv in place and its ids, *npts
// its length (each inner loop adds its count + 2). Always 0.
int bridge_facet_holes(int nloops, const int32_t *loops, double *uv, int32_t *ids, int *npts);

// Cuts the polygon of n points (uv, 2 doubles each, counter-clockwise; ids
// parallel) into triangles of the same winding, appended to tri as id
// triples at *ntri (advanced); at most max_tri triangles are written. 0 on
// success, also when the polygon is too thin to cut (no triangles then); -1
// when no valid cut is found, with the error line (the triangles already
// written are kept).
int triangulate_polygon(int32_t *tri, int *ntri, int max_tri, int n, const double *uv, const int32_t *ids);

#endif
