// Open CASCADE building the CSG bench's solids with its primitive makers
// and booleans: each block minus its through and its blind cylinder
// (BRepAlgoAPI_Cut twice), checked by BRepCheck_Analyzer. Answers how many
// were valid.
#ifndef QX_BENCH_CSG_CONVERSION_OCCT_H
#define QX_BENCH_CSG_CONVERSION_OCCT_H

// n solids, solid i at x = 50 i mm.
int csg_conversion_occt(int n);

#endif
