// The faces of a solid read from the kernel cleaned for the store's users:
// tiny edges taken out of faces on psurfaces and ruled surfaces, and such
// faces on closed surfaces split along their seams.
#ifndef QX_PARASOLID_READ_PS_READ_VALIDATION_H
#define QX_PARASOLID_READ_PS_READ_VALIDATION_H

struct gco_block;

// remove_small_read_edges (tolerance 1e-4, its result not used), then
// validate_closed_surface_split; `first` is the body's first entry. The
// result of the split pass.
int validate_read_solid_faces(gco_block *store, int solid_id, int first);

// Every edge from `first` on whose faces lie on psurfaces or ruled surfaces
// and whose curve's midpoint lies within tol of both its vertices taken out
// of its faces' loops, its vertices merged (unless a face keeps fewer than
// 5 loop entries). 0, or -1 when a midpoint cannot be evaluated.
int remove_small_read_edges(gco_block *store, int first, double tol);

// The solid's psurface and ruled-surface faces on closed surfaces cleared of
// double edges and split along their seams, the new faces joining their
// shells; keep_usage 0 marks the edge curves used. Nothing when QXC_VALIDATE
// is "OFF". 0, -1 for a solid without faces, or the failing split's result.
int validate_closed_surface_split(gco_block *store, int solid_id, int first, int keep_usage);

#endif
