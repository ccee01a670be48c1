// The solid fixer's surface redefinition: every face surface of a solid
// brought to a plane, a surface of revolution (srev), a tabulated cylinder
// (tcyl) or a polynomial surface (psurf) in place (the surface keeps its
// GCO id), directions and plane offsets harmonised, near-degenerate srev
// and tcyl definitions snapped to exact values, plane origins moved into
// their faces.
#ifndef QX_BREP_PREP_SURFACE_REDEFINITION_H
#define QX_BREP_PREP_SURFACE_REDEFINITION_H

struct gco_block;
struct gco_data;
struct rsurface;
struct psurface;

// 0 when every step succeeded, else the sum of the failing steps' results
// (negative). A surface several faces share is redefined once and every
// face on it gets its u,v curves rebuilt. 0 for a solid without faces.
int redefine_solid_surfaces(gco_block *store, int solid_id, double tol);

// The exact psurface through the ruled surface's two generators. 0, or -1
// (reported).
int ruled_surface_to_psurface(const rsurface *r, double tol, psurface **out);

// The face's srev (conic or string generator) trimmed to the face's u,v
// box unless the box lies strictly inside 0 < u < 1; a surface other faces
// use as well is first copied for this face. 0 or -1.
int trim_srev_to_face(gco_block *store, int face_gco_id);

// Near-exact values of an srev's axis and generator snapped to exact ones
// (small the snapping scale, tol the farthest-point test). 0, or -1 when a
// meridian plane cannot be formed.
int snap_srev_definition(gco_data *entries, int srev_gco_id, double tol, double small);

// A tcyl's conic generator tilted by less than tol at its rim made exactly
// perpendicular to the direction. 0.
int square_tcyl_conic(gco_data *entries, int tcyl_gco_id, double tol, double small);

// A plane face lying far from its plane's origin (compared with its size)
// gets the origin moved to its u,v box centre and its u,v curves shifted
// so that its outline stays. 0.
int shift_plane_origin_to_face(gco_data *entries, int face_gco_id);

#endif
