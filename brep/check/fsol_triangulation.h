// Triangulation of facetted solids for the NX writer, which takes facet
// models as triangles only.
#ifndef QX_BREP_CHECK_FSOL_TRIANGULATION_H
#define QX_BREP_CHECK_FSOL_TRIANGULATION_H

struct fsol;

// Replaces every polygon facet of the record (one loop, convex or not) by
// triangles of the same winding that keep the facet's normal and colour,
// in place. Facets with holes are not triangulated: the record is then left
// as it was and the result is -1, as for a polygon that cannot be cut or a
// failed allocation. A facet whose points do not span a plane is dropped
// without a word; one with a point id outside the record is dropped with an
// error line and write_status 1; one whose loop count is 0 or below (but
// -2, the NX reader's mark of one long loop) is kept as it is. 0 when every
// other facet is a single triangle afterwards (also when there was nothing
// to do).
int triangulate_fsol_facets(fsol *rd);

#endif
