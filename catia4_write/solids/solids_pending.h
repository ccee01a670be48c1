// Stages the solid preparation reaches that are not built yet. Each
// stand-in writes one "not built yet" line, counts a failure and answers
// failure; delete it when the real function lands.
#ifndef QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H
#define QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H

struct gco_block;
struct gco_data;

// The minimum width of the face across from one of its loop edges (loop
// position, or -1 to let it choose), measured to tol: 0 with *width, -1
// when it cannot be measured. The stand-in cannot: the face surface pass
// then keeps a small edge as a degenerate loop entry.
int calc_face_min_width(gco_data *entries, int face_id, int position, double tol, double *width);

// The bodies sewn again into sheet and solid bodies within t; the list and
// its count become the sewn bodies. 0, or a failure code (1001 to 1009).
int sew_solid_bodies(gco_block *store, int *bodies, int *count, double t);

#endif
