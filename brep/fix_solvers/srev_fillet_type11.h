// The fix of a torus-like blend surface of revolution whose arc is the
// cross-section of its cylinder-like neighbours: the blend's axis turned
// square to the neighbours' axes (or onto a coaxial cylinder's axis), the
// arc re-centred on a neighbour's axis, and the face's edges rebuilt as
// the neighbours' circles and the blend's own parallel circles.
#ifndef QX_BREP_FIX_SOLVERS_SREV_FILLET_TYPE11_H
#define QX_BREP_FIX_SOLVERS_SREV_FILLET_TYPE11_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct conic;

// Row `row` (surface srev, an srev of an arc) against the one or two block
// surfaces and at most one coaxial cylinder its listed constraints reach.
// 0, or -1 (error lines; nothing changed when the block is not of one or
// two surfaces or the generator is no conic).
int fix_srev_type11(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                    const face_data *faces, const edge_data *edges, vertex_data *verts, double fix_tol);

// The four cases; out receives one point per listed surface (block
// surfaces first, then the coaxial cylinder) fixing the axial place of
// the circle its edge becomes. 0, or -1.
int fix_srev_type11a(gco_block *store, int srev, int block, double out[3][3]);
int fix_srev_type11b(gco_block *store, int srev, int block0, int block1, double out[3][3]);
int fix_srev_type11c(gco_block *store, int srev, int block, int coaxial, double out[3][3]);
int fix_srev_type11d(gco_block *store, int srev, const int block[2], int coaxial, double out[3][3]);

// The arc's centre slid along the axis (P, unit a) to the level of the
// block line (Q, unit b) and put on the block's circle about it; its frame
// turned to hold the axis. out the foot on the block line. 0, or -1 (the
// arc unchanged).
int refit_srev_type11_arc(conic *arc, const double P[3], const double a[3], const double Q[3], const double b[3],
                          double out[3]);

#endif
