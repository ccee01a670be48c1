// Open CASCADE's checker on a prism over a regular polygon: the speed
// reference of the solid link check.
#ifndef QX_BENCH_SOLID_TOPOLOGY_CHECK_OCCT_H
#define QX_BENCH_SOLID_TOPOLOGY_CHECK_OCCT_H

struct occt_prism;

// The prism over the n-gon of radius 50 mm, height 10 mm (as make_prism).
occt_prism *make_occt_prism(int n);
// 1 when BRepCheck_Analyzer finds the prism valid, else 0.
int check_occt_prism(occt_prism *p);
void free_occt_prism(occt_prism *p);

#endif
