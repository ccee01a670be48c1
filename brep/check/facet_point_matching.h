// The vertex copies of NX facets that are one vertex: NX hands every facet
// over with its own copies of its points and normals; the facet readers
// gather them into one array and merge the copies that coincide.
#ifndef QX_BREP_CHECK_FACET_POINT_MATCHING_H
#define QX_BREP_CHECK_FACET_POINT_MATCHING_H

// Two points match when each of their coordinates differs by no more than
// point_tol and, when normal_tol is not negative (and normals are given),
// each component of their normals by no more than normal_tol. Matching
// points form groups through chains of matches; map[k] receives the point
// that stands for point k's group (k itself when it matches none): the
// first met as a centre, cells taken in the order in which they got their
// first point and, inside a cell, the point added last first. Points with a
// coordinate that is not a number match nothing.
// points, normals: n x 3 doubles. 0 with map written in full; -1 when
// memory runs out ("match_points_and_normals: Memory allocation error\n"
// in the progress file when the cell table cannot be had).
int match_points_and_normals(const double *points, const double *normals, int n, double point_tol, double normal_tol,
                             int *map);

#endif
