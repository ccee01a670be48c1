// Open CASCADE side of the ditto component benchmark (built only when Open
// CASCADE is found): instances of shared shapes placed by their locations
// into one compound, as an assembly places its components.
#ifndef QX_BENCH_DITTO_COMPONENTS_OCCT_H
#define QX_BENCH_DITTO_COMPONENTS_OCCT_H

// Per detail a box of 1 x 2 x 3 mm and one of twice that size, placed
// per_detail times by alternate turns into one compound: how many placed
// boxes it holds (0 when a box is not valid to BRepCheck_Analyzer; the
// shared boxes are checked once each).
int occt_placed_instances(int details, int per_detail);

#endif
