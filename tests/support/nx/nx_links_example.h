// Test support: the example part of bodies linked, mirrored, scaled and
// imported (make_example_part --links), made through the NX stand-in's own
// calls, in millimetres: block.prt holds a 2 x 3 x 4 block at the origin;
// the top part places it at (10,0,0) and (0,10,0) and turned 90 degrees
// about z at (20,0,0), links the turned component's block (a member of its MODEL reference
// set), has a block of
// its own mirrored in x = 0 and then scaled by 2 about (1,2,3), and an
// imported copy of block.prt turned 90 degrees about z at (-20,0,0).
#ifndef QX_TESTS_SUPPORT_NX_LINKS_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_LINKS_EXAMPLE_H

#include <string>

// Writes block.prt and the top part into the folder of `top_path` and
// closes them. 0, or the status of the first call that failed.
int nxb_build_links_example(const std::string &top_path);

// Writes a part of two bodies, both in its MODEL reference set: a 40 x 30 x
// 20 mm block at the origin less a cylinder of radius 5 mm about (20, 15),
// an EXTRACT_BODY copy of it, and the block going on with a second hole of
// radius 3 mm about (8, 8); closes it. 0, or the first failing status.
int nxb_build_extract_example(const std::string &path);

#endif
