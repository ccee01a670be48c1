// Triangulation of facetted solids for the NX writer, which takes facet
// models as triangles only.
#ifndef QX_BREP_CHECK_FSOL_TRIANGULATION_H
#define QX_BREP_CHECK_FSOL_TRIANGULATION_H

#include <cstdint>

struct fsol;

// Replaces every facet of the record that is not a single triangle by
// triangles of the same winding that keep the facet's normal and colour,
// in place; inner loops are bridged into the outer loop first. A facet
// whose points do not span a plane is dropped without a word; one with a
// point id outside the record is dropped with an error line and
// write_status 1; one whose loop count is 0 or below (but -2, the NX
// reader's mark of one long loop) is kept as it is. 0 when every other
// facet is a single triangle afterwards (also when there was nothing to
// do); -1, with the record unchanged, when a polygon cannot be cut (error
// line, write_status 1) or memory runs out.
int triangulate_fsol_facets(fsol *rd);

// The uv of the facet's loop points, loop after loop, in the facet's plane
// (axes D and normal x D, D from its first point to one across the loop):
// 2 doubles a point into uv (room for the points of all loops), *count the
// points. 0, or -1 when the points do not span a direction.
int project_fsol_facet(const fsol *rd, int facet, double *uv, int *count);

// The facet's loops joined into one polygon, as bridge_facet_holes: uv in
// place (room for 2 (loops - 1) more points), ids out, *count in and out.
// Always 0.
int bridge_fsol_facet_holes(const fsol *rd, int facet, double *uv, int32_t *ids, int *count);

#endif
