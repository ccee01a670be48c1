// The placement plane of CSG primitives built on a plane (split planes,
// contour and surface primitives) and the 4x3 transforms every primitive of
// a CSG history carries.
#ifndef QX_CATIA4_READ_CSG_PLACEMENT_PLANE_H
#define QX_CATIA4_READ_CSG_PLACEMENT_PLANE_H

// A primitive transform: the images of the x, y and z axes, then the
// translation (twelve doubles).
void place_point_4x3(const double t[12], const double p[3], double out[3]);
void place_direction_4x3(const double t[12], const double d[3], double out[3]);
// Determinant of the rotation part: below 0 for a mirroring transform.
double transform_4x3_determinant(const double t[12]);

// The placement block holds nine doubles row by row (origin, first and
// second direction for x, then y, then z). The plane is origin, unit first
// axis, unit second axis, unit normal (twelve doubles). -1, with "Degenerate
// plane defined" at the info level, when the first direction or the normal
// has a squared length below 1e-5 (model units squared).
int make_placement_plane(const double block[9], double plane[12]);
// The plane placed by t: origin as a point, axes as directions made unit,
// the normal the unit cross product of the placed axes (tolerance 1e-6);
// -1 with an error line when the placed axes are parallel. out may be plane.
int transform_placement_plane(const double t[12], const double plane[12], double out[12]);

#endif
