// Open CASCADE's peer of the offset primitive benchmark: the thick solid of
// the same base face by its simple offset (BRepOffsetAPI_MakeThickSolid).
#ifndef QX_BENCH_OFFSET_PRIMITIVE_OCCT_H
#define QX_BENCH_OFFSET_PRIMITIVE_OCCT_H

#include <vector>

// The bicubic face of m by m poles (x, y, z, w each, row by row, one
// piecewise Bezier net) thickened by `thickness`: true when a solid came.
bool occt_thick_bicubic_face(const std::vector<double> &poles, int m, double thickness);

// The planar polygon of `segments` corners on the circle of radius r,
// thickened by `thickness`.
bool occt_thick_polygon_face(int segments, double r, double thickness);

#endif
