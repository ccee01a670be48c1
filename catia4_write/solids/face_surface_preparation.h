// The face surface pass for CATIA V4: every face surface becomes a plane or
// a psurface in CATIA patch form with its breakpoints known, and the face's
// u,v edge curves are rebuilt on the patch numbers (edge_patch_curves.h);
// small edges and patches are removed on the way and, with order_domain,
// loops on closed surfaces brought into one period.
#ifndef QX_CATIA4_WRITE_SOLIDS_FACE_SURFACE_PREPARATION_H
#define QX_CATIA4_WRITE_SOLIDS_FACE_SURFACE_PREPARATION_H

struct gco_block;
struct gco_data;
struct plane;
struct psurface;
struct breakpoint_map;

// The pass over every live face; undefinable faces are erased and counted
// in *errors. 0, or -1 when a face surface cannot be brought into patch
// form or is of a kind no CATIA V4 face takes (the part is then not
// written). A surface shared by several faces is converted once: the later
// faces use the breakpoints of its first conversion, and it is neither
// turned into a plane nor cleared of small patches, which would leave the
// other faces' curves behind.
int prep_face_surfaces_catia(gco_block *store, int *errors);

// -1 when the edge's curve points at 0, 0.25, 0.5, 0.75 and 1 of its range
// and the chord from first to last all lie within tol of each other; 0
// otherwise (also for an id of 0 or less, or a curve that cannot be
// evaluated).
int is_tiny_edge(gco_data *entries, int edge_id, double tol);

// Moves the plane's origin to the face: the plane point at the start of the
// face's first u,v curve becomes org, and every u,v curve of the face moves
// by the opposite amount, so that the face stays where it is. 0, or -1 when
// the surface is no plane or the face has no u,v curves and none can be
// made.
int move_plane_origin_to_face(gco_data *entries, int count, int face_id);

// Breakpoints of a surface that needs no conversion: a plane's (0 and
// 1/|axis| at patch numbers 0 and 1), a psurface's by form (NURBS: its
// distinct knots; uniform B-spline: 0, 1, ...; Bezier: 0 and 1). The maps'
// arrays are new (free_breakpoint_map). 0, or -1 for a record without knots
// where they are needed.
int get_plane_breakpoints(const plane *p, breakpoint_map *u, breakpoint_map *v);
int get_psurface_breakpoints(const psurface *s, breakpoint_map *u, breakpoint_map *v);

// Deletes a short edge by merging it into a neighbour at a vertex of two
// edges: the edge's opposite vertex must lie within ptol of that neighbour's
// curve. 1 when deleted, 0 otherwise.
int delete_short_edge_on_neighbour(gco_data *entries, int count, int edge_id, double tol, double ptol);

#endif
