// Open CASCADE side of the n-gon prism benchmark (built only when Open
// CASCADE is found): the same prism made by BRepPrimAPI_MakePrism from the
// n-gon's face and checked by BRepCheck_Analyzer.
#ifndef QX_BENCH_SWEEP_PRISM_OCCT_H
#define QX_BENCH_SWEEP_PRISM_OCCT_H

// The regular n-gon of circumradius R in z = 0 swept by h along +z and
// checked: 1 when the solid is valid.
int occt_ngon_prism(int n, double R, double h);

#endif
