// How the two faces of a solid's edge use it: the test behind the solid
// listings and the linkage check of converted primitives.
#ifndef QX_BREP_CHECK_EDGE_FACE_USAGE_H
#define QX_BREP_CHECK_EDGE_FACE_USAGE_H

struct gco_data;

// Reads only. 1 when the edge's nface is not 2; 3 when one of its two faces
// is no FACE, has no loop, or does not list the edge among its uses;
// otherwise the sum over the two faces of the use's direction times the
// face's dirn (0 for two opposite uses, 2 or -2 for two the same way). When
// both faces are one face (a seam), its second use is sought after the
// first.
int check_edge_face_usage(gco_data *entries, int edge_id);

#endif
