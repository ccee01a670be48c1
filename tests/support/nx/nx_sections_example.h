// Test support: the example part of lightweight sections (make_example_part
// --sections), made through the NX stand-in's own calls, in millimetres: the
// block [0, 20]^3; view CUT1 cut by the plane z = 5 with a cutting-plane
// symbol of one arrow (along -z) and text "A"; view SLAB cut between the planes x = 10 and x = 9.8, its cap hidden;
// view BOX cut by the box [5, 15] x [5, 15] x [-5, 10]; view CUT2 cut by the
// plane x = 10 with a symbol of two arrows (along -x) and text "B"; the
// model note "SECTION" at (0, -10, 0); view SECT, a section view of a
// master cut of the block with the block's copy.
#ifndef QX_TESTS_SUPPORT_NX_SECTIONS_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_SECTIONS_EXAMPLE_H

#include <string>

// Writes the part at `path` and closes it. 0, or the status of the first
// call that failed.
int nxb_build_sections_example(const std::string &path);

#endif
