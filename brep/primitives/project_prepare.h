// A project primitive made ready for its projection: its vectors snapped
// onto the coordinate axes and planes they nearly lie on, fold-backs at the
// ends of its base face's surface boundary and pcurve edge curves mirrored
// forward, and near-straight or near-planar boundaries and edge curves put
// exactly on their line or plane. Everything works in place, on the
// primitive record and on the base face's surface and curves in the store;
// nothing here fails the conversion.
#ifndef QX_BREP_PRIMITIVES_PROJECT_PREPARE_H
#define QX_BREP_PRIMITIVES_PROJECT_PREPARE_H

struct face;
struct gco_data;
struct pproj;
struct psurface;

// Components below tol (strictly) become 0; a vector whose length is then
// within tol of 1 is made unit, another keeps its length. 0; -1 with the
// vector unchanged when all three components are below tol.
int snap_unit_vector(double c[3], double tol);

// The project vector, then the plane's x and y directions snapped with tol;
// the plane's point is not touched.
void snap_project_vectors(pproj *p, double tol);

// At each end of the surface's boundary rows (when it has more than two
// columns) and columns (more than two rows): a pole next to the end pole
// that lies behind it, across the project vector d, by less than tol (and
// less than the next pole's reach) is mirrored forward across the end
// pole; one farther behind than tol stays and gives the two warning lines
// "Warning for project surface edge - reentrant at\n" and
// "    %f %f %f\n" (its stored x, y, z).
void fix_reentrant_surface_ends(psurface *s, const double d[3], double tol);

// The same at both ends of every pcurve edge curve of more than two poles
// of the face, use by use ("Warning for project primitive edge curve -
// reentrant at\n").
void fix_reentrant_curve_ends(gco_data *entries, const face *f, const double d[3], double tol);

// With T = 0.01 / units factor: the boundary of a psurface surface
// (straighten_psurface_boundary), then every pcurve edge curve of the face
// whose poles lie on a line (or in a plane) within T moved exactly onto it,
// the fitted directions snapped with T / 100. A curve whose ends meet
// within T (a closed curve) has no chord to fit: it is left as it is with
// "Warning for project primitive edge curve - closed curve %d not
// straightened\n". 0; -1 when such a curve was met (the others are
// straightened all the same).
int straighten_project_face(gco_data *entries, int face_id);

// Row 0, the last row, column 0 and the last column in this order, each
// put on its line or plane within tol (directions snapped with tol / 100).
// A line whose ends meet within tol is collapsed onto its first pole only
// when every pole of it lies within tol of that pole; a closed one (poles
// bulging away) is left with "Warning for project surface edge - closed
// boundary not straightened\n". 0.
int straighten_psurface_boundary(psurface *s, double tol);

#endif
