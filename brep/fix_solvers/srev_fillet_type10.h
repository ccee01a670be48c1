// The fillet-block fix of a blend surface of revolution (an arc swept
// about an axis) that touches cylinder-like neighbours along circles: the
// arc's centre put where the neighbours' axes meet, on or beside the one
// neighbour's axis, or between two coaxial neighbours, the blend's axis
// moved with it, and the edges towards the neighbours rebuilt as their
// circles. A single such constraint between a straight and an arc
// generator is a parallel-axis constraint and is handed on as one.
#ifndef QX_BREP_FIX_SOLVERS_SREV_FILLET_TYPE10_H
#define QX_BREP_FIX_SOLVERS_SREV_FILLET_TYPE10_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` (surface srev, an srev of an arc) against the fillet block its
// listed constraints (count positions in the row's constraints) reach.
// fix_tol the fixer's fine tolerance, heal_tol the healing tolerance (radii
// within it count as equal). 0, or -1 (also for an srev whose generator is
// no conic, unchanged).
int fix_srev_type10(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                    const face_data *faces, const edge_data *edges, vertex_data *verts, double fix_tol,
                    double heal_tol);

// A single type 10 constraint of a straight-generator srev against an
// arc-generator srev made type 4 in both rows and fixed as such: the
// parallel-axis fix's result, or -1 when the pair is not of that kind.
int convert_srev_type10_to_type4(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                                 const face_data *faces, const edge_data *edges, vertex_data *verts);

// A three-sided blend face with one block surface: its corner vertex that
// meets a fourth surface C is put where the blend of radius R about the
// axis point P (slid along the unit direction a) touches C. 1 when it
// moved P and the vertex (*vertex its row, bound to the blend and C), else
// 0.
int fix_srev_type10_single(gco_block *store, int row, int srev, int block, double R, const double a[3], double P[3],
                           const face_data *faces, const edge_data *edges, vertex_data *verts, int *vertex);

// Two block surfaces on one axis: the arc's centre put at its radius from
// both generator lines in the meridian plane, the axis onto theirs, the
// edges rebuilt (a failing edge is only reported). 0, or -1 when the pair
// is not coaxial or has no such centre.
int fix_srev_2xtype10(gco_block *store, int row, int srev, const int block[2], const face_data *faces,
                      const edge_data *edges, vertex_data *verts, double heal_tol, double fix_tol);

// One cone as the block: the arc's centre put at its radius from the
// cone's generator line in the meridian plane; P the cone's axis point
// level with the tangency. 0, or -1.
int fix_srev_type10_cone_centre(gco_block *store, int srev, int cone, double P[3]);

#endif
