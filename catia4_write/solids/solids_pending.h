// Stages the solid preparation reaches that are not built yet. Each
// stand-in writes one "not built yet" line, counts a failure and answers
// failure; delete it when the real function lands.
#ifndef QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H
#define QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H

struct gco_block;
struct gco_data;

// Turns the B-rep solid of entry id into a facetted solid in place: 0, or
// -1 with the entry left as it was.
int brep_to_fsol_catia(gco_data *entries, int count, int id, double sol_tol, double max_tol);

// The bodies sewn again into sheet and solid bodies within t; the list and
// its count become the sewn bodies. 0, or a failure code (1001 to 1009).
int sew_solid_bodies(gco_block *store, int *bodies, int *count, double t);

#endif
