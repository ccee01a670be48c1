// Tests on closed polygons in a surface's parameter space (u, v pairs):
// whether a loop crosses itself, whether two loops cross, which way a loop
// turns, and where two lines cross. Segments that only touch at an end point
// do not cross.
#ifndef QX_BREP_POLYGON_TESTS_H
#define QX_BREP_POLYGON_TESTS_H

// -1 with the start indexes of the first two crossing segments of the closed
// polygon (count u, v pairs), else 0.
int find_polygon_self_intersection(const double *points, int count, int *seg1_out, int *seg2_out);
// -1 with the first crossing segment of each closed polygon, else 0.
int find_polygons_intersection(const double *points1, int count1, const double *points2, int count2, int *seg1_out,
                               int *seg2_out);
// 0 when the closed polygon turns anticlockwise (positive area); -1
// otherwise, and for a polygon without points.
int check_polygon_rotation(const double *points, int count);
// 0 with the point of line P0P1 nearest line P2P3 (3D points); -1 with P0
// when a line is degenerate or the lines are parallel.
int calc_crossing_point(const double P0[3], const double P1[3], const double P2[3], const double P3[3], double out[3]);

#endif
