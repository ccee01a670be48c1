// Coincident free edges of the face bodies merged: free edges between the
// same two vertices are grouped, checked to run along one curve within the
// sew tolerance, and merged in pairs into edges shared by two faces, with a
// curve that suits both faces.
//
// Codes: 0 done; 1008 the edges cannot be merged (left as they were); 1003
// out of memory; 1005 an evaluation or projection failed; 1009 a surface
// or in-face direction could not be computed.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_EDGE_MERGE_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_EDGE_MERGE_H

#include <vector>

struct gco_block;
struct gco_data;

// Every live free edge of E grouped with the later free edges between the
// same vertices (sign 1 same order, -1 reversed) and each group of two or
// more merged by the handler for its kind. 0 or 1008 when every group was
// handled (1008: one could not be merged); any other code ends the step.
int merge_free_edge_groups(gco_block *store, const std::vector<int> &E, double t, bool debug);

// The distinct knots of a pcurve with knots, or the parameter range of
// another curve, in *knots: degree + 1 for the pcurve, 0 for another
// curve, -1 when neither can be had.
int curve_sample_knots(gco_data *entries, int curve, std::vector<double> *knots);

// Points with their first derivatives (six doubles each) along the curve:
// degree + 1 a knot span of a pcurve, 20/3 a radian of a conic, 10 between
// the ends of another curve. 0, 1003 or 1005.
int sample_curve_points(gco_data *entries, int curve, std::vector<double> *points);

// 1 when a and b point the same way within about 5.1 degrees, else 0.
int tangents_parallel(const double a[3], const double b[3]);

// The largest distance from the points (six doubles each) to the curve
// over those whose projection succeeds; 0 when none does. Always 0.
int max_curve_deviation(const double *points, int count, gco_data *entries, int curve, double t, double *max);

// Two open edges between the same vertices: 1 when their ends and samples
// lie within t of each other (*deviation the largest sample distance), 0
// when they do not, 1008 when they do not share their vertices, their ends
// part or point against each other, 1005 on a failed evaluation.
int check_edge_pair_offset(gco_block *store, const int pair[2], double t, double *deviation, bool debug);

// n closed edges at one vertex, paired by their end tangents and samples.
int merge_closed_edge_group(gco_block *store, const int *group, int n, double t, bool debug);

// n >= 3 open edges between the same two vertices, with their signs.
int merge_edge_group(gco_block *store, const int *group, const int *signs, int n, double t, bool debug);

// n > 2 edges that all coincide, paired by their directions into their
// faces; a last odd edge stays free.
int pair_coincident_edges(gco_block *store, const int *group, const int *signs, int n, double t, bool debug);

// Edge B (pair[1]) merged into A (pair[0]): A is shared by both faces, B's
// face uses A (its sense times signs[0] x signs[1]), B and its curve are
// deleted, and A keeps one of the two curves (deviation below 0.1 t) or
// gets one made on both faces' surfaces.
int merge_edge_pair(gco_block *store, const int pair[2], const int signs[2], double deviation, double t, bool debug);

// A's curve becomes the simpler of the two (a string before a conic before
// a pcurve, the lower degree, fewer control points), B's copied (reversed
// for opposite signs) when it is the simpler. Always 0.
int choose_merged_edge_curve(gco_block *store, const int pair[2], const int signs[2]);

// A new curve for merged edge A between the surfaces of its two faces
// (within 0.1 t): for two line strings the line with its ends moved onto
// both surfaces; else the section of a plane with a surface of revolution,
// or a curve fitted to the two surfaces along A's; a copy of A's curve when
// none can be made. *record and *kind receive it. Always 0.
int make_merged_edge_curve(gco_block *store, const int pair[2], double t, void **record, int *kind);

#endif
