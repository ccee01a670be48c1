// Open CASCADE building the solid road's solids directly: each made by its
// primitive maker (BRepPrimAPI: boxes, cylinders, prisms and revolutions
// of profiles), checked by BRepCheck_Analyzer and written
// as B-rep text. Answers how many were valid.
#ifndef QX_BENCH_SOLID_ROAD_OCCT_H
#define QX_BENCH_SOLID_ROAD_OCCT_H

// n solids, cycling through the kinds of solid_road_data.h; *faces their
// faces.
int solid_road_occt(int n, long *faces);

#endif
