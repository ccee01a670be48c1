// The four boundaries of an open close-primitive surface classified as
// zero length, straight or curved in a plane, their poles moved exactly onto
// the point, line or plane fitted; and the plane fit, which the project
// primitive shares.
#ifndef QX_BREP_PRIMITIVES_CLOSE_BOUNDARIES_H
#define QX_BREP_PRIMITIVES_CLOSE_BOUNDARIES_H

struct psurface;

// Boundary codes.
enum {
    CLOSE_BOUNDARY_CURVED = 0,  // in a plane; its poles moved into it
    CLOSE_BOUNDARY_STRAIGHT = 1,
    CLOSE_BOUNDARY_ZERO = 2  // first and last poles within 0.001; all moved onto the first
};

// Classifies the boundaries in the order 0, 2, 3, 1 (tolerance 0.001 model
// units): codes[i] and, for a curved one, planes[9 i ..]: origin (model
// space, at its first pole), D along its chord, E in the plane towards the
// pole farthest from the chord. 0, or -1 after "Error for close surface
// primitive - non planar boundary" (the boundaries handled before keep
// their moved poles).
int classify_close_boundaries(psurface *s, int codes[4], double planes[36]);

// The plane through the line fit (origin O, unit direction D, parameters
// t, farthest interior point f) of n points: E the unit offset of point f
// from the line, s[i] each point's coordinate along E (0 at both ends). 1
// when every point lies within tol of the plane, 0 when not, -1 when point f
// lies within tol of the line or no normal can be formed.
int fit_points_to_plane(const double *points, int n, double tol, const double O[3], const double D[3], const double *t,
                        int f, double E[3], double *s);

#endif
