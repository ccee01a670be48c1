// Edge curves of fillet and chamfer features of CATIA V4 CSG histories:
// each CATIA curve a feature names is read into the store as a curve with
// two vertices and an edge, appended to the feature's edge list unless an
// edge of the list already lies on it (ends and middle within 0.01 mm,
// either direction); the edges are then chained, tangent end to end, into
// paths, one edge of each path first in the list.
#ifndef QX_CATIA4_READ_CSG_FEATURE_EDGES_H
#define QX_CATIA4_READ_CSG_FEATURE_EDGES_H

struct gco_block;
struct feature_info;

// The feature info of the PSOL entry feature (a fillet, chamfer or variable
// fillet); null for any other entry.
feature_info *feature_edges_info(gco_block *store, int feature);

// Reads the CATIA curve element (line, curve, circle, ellipse, parabola,
// hyperbola, composite curve, conic) and adds its edges to the feature's
// edge list. *ier 0 when added or already present; otherwise the failing
// step's code (-1 for a type no reader takes or a failed reader, with
// nothing left in the store), with its error line.
void add_feature_edge_curve_catia(int model, int curve, gco_block *store, int feature, int *ier);

// Joins the feature's edges that meet end to end (vertices closer than
// 0.01 mm) with tangents parallel or opposite within 0.001: the second
// edge takes the first's vertex and the dropped vertex is erased (he_id
// -1). The edges are grouped into paths and the list reordered so that
// position p - 1 holds an edge of path p. *ier the last evaluation's
// result (0 when none was made).
void chain_feature_edges_gco(gco_block *store, int feature, int *ier);

#endif
