// Open CASCADE making the solids of `make_example_model --many N KIND` the
// direct way, as the whole-program solid road's peer: each solid built by
// its primitive maker (BRepPrimAPI box, cylinder, cone, sphere, torus; the
// holed box a prism of its face with the hole), checked by
// BRepCheck_Analyzer and written as B-rep text (BRepTools::Write), 30
// millimetres apart along x as the example places them.
#ifndef QX_BENCH_SOLID_PROGRAM_OCCT_H
#define QX_BENCH_SOLID_PROGRAM_OCCT_H

// n solids of each kind word of `kinds` (words apart by commas, as the
// example writer takes them); the number that checked valid, -1 for a word
// not known. *faces: their faces.
int solid_program_occt(const char *kinds, int n, long *faces);

#endif
