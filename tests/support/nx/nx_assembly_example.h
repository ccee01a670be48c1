// Test support: the example assembly a new user starts from, made through
// the NX stand-in's own calls: bolt.prt (mm: a line from the origin 20 mm
// up z, a point above it; reference set MODEL holds the line, its origin at
// (10,0,0), turned 90 degrees about z), nut.prt (inch: a circle of radius
// 0.5), sub.prt (inch: the bolt at (1,0,0), the nut at (0,0,2) in its
// default and active arrangement "Arrangement 1", at (0,0,3) in its
// arrangement "Open") and the top part (mm: sub at the origin, sub at
// (100,0,0) turned 90 degrees about z, both shown in "Open", the bolt under
// MODEL at (0,50,0), the nut blanked).
#ifndef QX_TESTS_SUPPORT_NX_ASSEMBLY_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_ASSEMBLY_EXAMPLE_H

#include <string>

// Writes the four parts into the folder of `top_path` (the top part's file)
// and closes them. 0, or the status of the first call that failed. With
// `arrangements_apart` the top shows SUB_1 in "Arrangement 1" (nut 2 in
// up) and only SUB_2 in "Open": one part under two arrangements. `mixed`
// adds a mirrored use of the bolt (bolt_mirror.prt: its geometry negated,
// BOLT_MIRROR at (0,-50,0) turned half about z, so the bolt mirrored in z =
// 0) and a third level: RACK at (200,0,0) turned 90 degrees about z, of
// rack.prt (mm), which holds sub.prt as SUB_R at (0,0,10) turned 90 degrees
// about x (its y axis along z).
int nxb_build_example_assembly(const std::string &top_path, bool arrangements_apart = false, bool mixed = false);

#endif
