// CSG preparation offsets ("csg_prep"): before a CSG solid is rebuilt as NX
// features, every primitive subtracted from it (directly or inside a
// subtracted sub-tree) grows by a small tolerance, planes that split it
// move by it, and surfaces that split it reach beyond their boundary, so
// that the features leave no coincident faces, slivers or incomplete cuts.
//
// The store's own entities are never changed: another solid, or the writer
// of the plain entities, may use them. What is changed is a copy appended to
// the store (usage 'g'), and a copy of the CSG solid names the copies.
#ifndef QX_PARASOLID_CSG_CSG_PREP_OFFSETS_H
#define QX_PARASOLID_CSG_CSG_PREP_OFFSETS_H

#include <cstdint>

struct gco_block;
struct gco_data;
struct prot;

// Prepares the CSG solid at csg_id. A negative tol means scale_factor x
// 1e-6. *prepared_id receives the id of the solid to build the features
// from: an appended copy naming the changed copies, or csg_id when nothing
// changed (no operations, nothing subtracted and no splitting psurface).
// Always 0.
int apply_csg_prep_offsets(gco_block *store, int csg_id, double tol, int *prepared_id);

// Marks (two flags per operation, operation n at 2 (n - 1)) the entity
// operands of operation `operation` (counted from 1) and, through its
// negative operands, those of the operations it refers to. A reference
// that is not to an earlier operation (1 <= -operand < operation) is
// reported and not followed, so a damaged history cannot loop.
void mark_subtracted_operands(char *marks, const int32_t (*operations)[3], int num_operations, int operation);

// The cylinder longer by tol at both ends of its axis and wider by tol
// (its second size value, the radius the NX writer uses). Always 0.
int grow_csg_cylinder(prot *cylinder, double tol);
// The prism at PRIMSOL entry id: both limits and both placement points
// tol further out along the sweep direction. Always 0.
int grow_csg_prism(gco_data *entries, int id, double tol);
// The vase at PRIMSOL entry id, of an angular span below 3 radians: its
// axis, profile plane and profile pcurves moved by
// delta = min(5 tol, tol / sin(span / 2)) so that the swept profile lies
// tol outside the original faces at both ends. A profile element that is
// not a pcurve is reported and left alone. Always 0.
int grow_csg_vase(gco_data *entries, int id, double tol);
// The plane at entry id moved by tol: towards its normal's negative side
// for side 0 (split operation 4), the positive side for side 1 (5). 0, or
// -1 when the plane has no normal (left as it is).
int offset_csg_plane(gco_data *entries, int id, int side, double tol);
// The psurface at entry id extended by dist beyond each open boundary:
// the end poles of every row (not closed in u) and column (not closed in
// v) moved away from their neighbours, where those lie more than dist
// apart. Weights stay. Always 0.
int extend_psurface_boundary(gco_data *entries, int id, double dist);

#endif
