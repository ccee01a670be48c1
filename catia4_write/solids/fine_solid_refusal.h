// Solids whose curved edges are finer than the model's point tolerance are
// refused before their faces are prepared: CATIA V4 merges points closer
// than that tolerance, and the patch segments of a circle of no more than
// that radius are then too short to keep, so the solid would be written
// with gaps between its faces.
#ifndef QX_CATIA4_WRITE_SOLIDS_FINE_SOLID_REFUSAL_H
#define QX_CATIA4_WRITE_SOLIDS_FINE_SOLID_REFUSAL_H

struct gco_block;

// The smallest radius (model units) of the edges of the B-rep or open solid
// id, measured through three points of each curved edge at a time; 0 when
// id is no live solid, a very large value when every edge is straight.
double smallest_solid_edge_radius(gco_block *store, int id);

// Every live B-rep or open solid with an edge of radius up to the point
// tolerance (model units) is refused: one error line naming it, its
// radius, the tolerance and the model dimension (word `mdim`) that writes
// it; the solid and its faces are erased and each is counted in *errors.
// Returns the number of solids refused.
int refuse_fine_solids_catia(gco_block *store, double point_tolerance, int *errors);

#endif
