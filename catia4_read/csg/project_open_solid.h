// A bare psurface that a project primitive is built on, wrapped into an
// open solid of one face bounded by the surface's boundary curves.
// Boundaries are numbered round the pole net: 0 pole row 0 (u rising), 1
// the last pole column (v rising), 2 the last pole row (u falling), 3 pole
// column 0 (v falling).
#ifndef QX_CATIA4_READ_CSG_PROJECT_OPEN_SOLID_H
#define QX_CATIA4_READ_CSG_PROJECT_OPEN_SOLID_H

struct gco_block;
struct pcurve;
struct psurface;

// Boundary `boundary` (0..3) as a NURBS pcurve of the surface's degree and
// knots in that direction (mirrored for boundaries 2 and 3, which run
// against their parameter), its extents the knot range, its origin the
// first pole, rational when the surface is. Null for a collapsed boundary
// (the squared pole steps sum below 0.001) or a record that cannot be
// made.
pcurve *extract_boundary_pcurve(const psurface *s, int boundary);

// Appends the open solid of the surface entry at surface: one PCURVE, EDGE
// and VERTEX per boundary that is not collapsed (usage 'g'), the OPENSOL
// (usage 'n') and its FACE (usage 'g', layer 0), whose loop runs through
// the kept edges only (three for a surface with one collapsed boundary).
// The OPENSOL's id, or -1 (nothing appended) when the surface is no
// psurface, fewer than two boundaries are kept or the store cannot grow.
int make_open_solid_from_surface(gco_block *store, int surface);

// The face of the open solid: one loop of the n edges (directions 1) with
// straight u,v curves along the boundaries they lie on, corner to corner
// of the parameter box [u_first, u_last] x [v_first, v_last]. boundaries[k]
// names the boundary of edge k. Null when a record cannot be made.
struct face *create_rect_face(int solid, int surface, int n, const int *edges, const int *boundaries, double u_first,
                              double u_last, double v_first, double v_last);

#endif
