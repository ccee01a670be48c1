// Open CASCADE side of the primitive sketch benchmark (built only when Open
// CASCADE is found): the profile of each primitive, a rectangle of four
// edges, made into its planar face and checked by BRepCheck_Analyzer.
#ifndef QX_BENCH_PRIMITIVE_SKETCHES_OCCT_H
#define QX_BENCH_PRIMITIVE_SKETCHES_OCCT_H

// n rectangles of 10 x 5 mm, one a unit apart along z, each made a face and
// checked: how many are valid.
int occt_profile_faces(int n);

#endif
