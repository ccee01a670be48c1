// Stages the solid preparation reaches that are not built yet. Each
// stand-in writes one "not built yet" line, counts a failure and answers
// failure; delete it when the real function lands.
#ifndef QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H
#define QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H

struct gco_block;

// The bodies sewn again into sheet and solid bodies within t; the list and
// its count become the sewn bodies. 0, or a failure code (1001 to 1009).
int sew_solid_bodies(gco_block *store, int *bodies, int *count, double t);

#endif
