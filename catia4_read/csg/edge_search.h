// The edges of fillet and chamfer picks of CATIA V4 smart solids, found by
// geometry: each pick names the faces on either side of an edge; their
// faces are read into scratch entries, a box is built where they meet, the
// faces of the step's local solid inside the box are read too, and their
// edges lying on both picked surfaces (limited by the trims of a trimmed
// edge) are the pick's edges. Their curves are read into the store and
// appended to the feature's edge list, then chained.
//
// Tolerances are 0.01 mm in model units (0.01 / the units factor).
#ifndef QX_CATIA4_READ_CSG_EDGE_SEARCH_H
#define QX_CATIA4_READ_CSG_EDGE_SEARCH_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;
struct pick_rec;
struct fillet_stack;
struct scratch_faces;

// Finds, reads and chains the edge curves of the fillet (kind 26) or
// chamfer (30) primitive (data address) into the edge list of the PRIMSOL
// entry feature. *status 0; -10 when no pick gave an edge ("ERROR  :
// Failed to read full curve list" whenever some pick gave none); else the
// pick reading's or the curve readers' failure.
void rd_feature_edges_catia(int model, int kind, int primitive, const fillet_stack *stack, cat_id_map *ids,
                            gco_block *store, int feature, int *status);

// The curve elements of the edges the pick designates (heap, *count; null
// when none). Faces are read into the area (null: an area of its own,
// released before the return); local the step's local faces (null: looked
// up).
int *match_picked_edges_cat(int model, int kind, const pick_rec *pick, cat_id_map *ids, gco_block *store, int *count,
                            int *status, scratch_faces *area = nullptr, const int *local = nullptr, int nlocal = 0);

// The curve elements of edges near the pick's faces that continue, at
// both ends, edges of the feature's list (heap, *count; null when none).
int *fill_edge_gaps_cat(int model, int kind, const pick_rec *pick, int feature, cat_id_map *ids, gco_block *store,
                        int *count, int *status, scratch_faces *area = nullptr);

// The faces (data addresses) among the nlocal local faces whose extents
// cross the box (x min, x max, y min, y max, z min, z max) on every axis,
// strictly; with QX_USE_UNDERLYING_SURFACE set, those on the surface
// element e1 or e2 when there are any. A face whose extents cannot be read
// is no candidate. Heap, *count; null when none.
int *find_box_candidate_faces(int model, int nlocal, const int *local, const double box[6], int e1, int e2, int *count,
                              int *status);

// Where the curve's ends lie with respect to the trim surfaces (n of them):
// 1 within its trims (or touching one at one end when n is 1), -1 or -2
// touching one at its start or end only, -3 lying on one of two, 0 neither.
int classify_edge_trims_gco(int curve, int n, const int *trims, double t, gco_data *entries);

// 1 when the end of curve a lies within t of an end of curve b (and, with
// QX_CHECK_CURVES_ARE_TANGENTIAL set, their tangents there are parallel
// within its limit on 1 - |cos|), else 0.
int curves_meet_tangent_gco(int a, int b, double t, gco_data *entries);

#endif
