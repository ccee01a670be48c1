// The division of multi-valued fillets and chamfers of a CSG solid's
// history: each further distinct value set of a feature becomes a copy of
// its PRIMSOL entry on a history line of its own after the feature's, with
// the picked edges of those values and the edges that continue them.
#ifndef QX_CATIA4_READ_CSG_FILLET_DIVISION_H
#define QX_CATIA4_READ_CSG_FILLET_DIVISION_H

struct gco_block;

// Divides every fillet (code 11) and chamfer (13) line of the CSGSOL at
// csol_id whose stack qualifies (every item count 1, at least as many
// edges as values). *ier -1 when a line's feature has no stack record
// (the lines after it are left as they are), else the first failure of an
// entry copy, else 0.
void divide_fillets_chamfers_gco(gco_block *store, int csol_id, int *ier);

// The index in ids[0 .. count - 1] of the first edge not yet taken that
// shares a vertex with the edge (its start vertex searched first), marked
// taken; -1 when none.
int find_tangent_edge_gco(gco_block *store, int edge_id, int count, const int *ids, int *taken);

#endif
