// Faces whose psurface collapses along part of a side, split so that the
// collapsed part becomes whole patches of its own; and the surface check
// points of a face kept on its surface when that surface has changed.
#ifndef QX_BREP_CHECK_PARTIAL_DEGENERACY_H
#define QX_BREP_CHECK_PARTIAL_DEGENERACY_H

struct gco_block;
struct gco_data;

// 1 while split_partially_degenerate_face runs, else 0: the face splits
// read it.
extern int degenerate_split_mode;

// The face split at the v knots, then it and the faces made at the u
// knots, where its psurface stops collapsing (tol); the new faces go into
// the face's shell after the shell's own faces, and with the option
// surf_check on its check points are shared out among the pieces. 0, the
// status of the first split that failed, or -1 without memory or when the
// surface cannot be copied for the check points.
int split_partially_degenerate_face(gco_block *store, int face_id, double tol);

// Every face of every solid whose surface is a NURBS psurface marked
// PDEGEN 6 split (tolerance 0.001); a face that fails is reported and
// counted in *errors and keeps the mark, one that is split loses it.
void fix_partial_degeneracy_faces(gco_block *store, int *errors);

// With the option surf_check on, the u, v of every FACET_POINT of the face
// set by projecting its point onto the face's surface (angles of
// cylinders and tori in 0 .. 2 pi). 0 when the option is off or a point was
// updated; -1 when the entry is no face or has no FACET_POINT.
int update_face_point_uv(gco_block *store, int face_id);

// With surf_check on and the face's check points brought onto its
// surface, a copy of that surface in *temp (a fresh store, *have_copy set)
// for sharing the points out after a split. 0; -1 when the copy fails.
int copy_face_surface_for_check(gco_block *store, int face_id, gco_block *temp, bool *have_copy);

#endif
