// Collapsed boundary segments of a close primitive's surface: a Bezier
// segment of a boundary that has shrunk to a point after a joint (an
// interior knot of full multiplicity) has its poles spread apart along the
// directions of their neighbours, so the boundary has length everywhere.
#ifndef QX_BREP_PRIMITIVES_CLOSE_DEGENERATE_H
#define QX_BREP_PRIMITIVES_CLOSE_DEGENERATE_H

struct psurface;

// Examines rows 0 and last (along u), then columns 0 and last (along v) of
// a NURBS surface; every segment after an interior joint whose poles all lie
// within tol of the joint pole is spread. 1 when one was, 0 when none needed
// it (or the surface is not NURBS), -1 when one could not be (the moves made
// before stay).
int fix_close_surface_degenerate(psurface *s, double tol);

// Spreads the segment after joint pole c of one line (direction 1: row
// `line`, 2: column `line`): the poles between the pivot and the nearest
// pole farther than tol on each side (searched down to the line's first
// pole and up to its last) end up 2 tol apart, or evenly spaced when that
// pole is nearer. 0, or -1 when one side has no such pole.
int spread_collapsed_segment(psurface *s, double tol, int direction, int line, int c);

#endif
