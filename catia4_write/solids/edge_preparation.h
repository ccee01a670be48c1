// Edge, vertex and curve preparation for CATIA V4: short edges and thin
// two-edge faces leave the solids, vertex edge lists are mended and
// vertices moved onto their edges, and pcurves become the simplest curve
// kind CATIA V4 takes (strings, conics, NURBS without over-full knots).
#ifndef QX_CATIA4_WRITE_SOLIDS_EDGE_PREPARATION_H
#define QX_CATIA4_WRITE_SOLIDS_EDGE_PREPARATION_H

struct gco_data;

// The CATIA model dimension in model units, set by the part driver before
// the preparation runs: it bounds the radius of a pcurve turned into an arc.
extern double catia_prep_model_dim;

// The pass over solids, vertices and pcurves; solid failures are counted
// in *errors. Returns 0.
int prep_solid_edges_catia(gco_data *entries, int count, int *errors);

#endif
