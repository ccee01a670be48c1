// Test support: the example part of datums and tracelines (make_example_part
// --datums), made through the NX stand-in's own calls, in millimetres: a
// 10 mm cube at the origin, a datum plane through (0, 0, 20) square to z,
// a cubic spline from (0, 0, 0) to (50, 0, 0) and an automatic traceline
// over it, and a second traceline over a line.
#ifndef QX_TESTS_SUPPORT_NX_DATUMS_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_DATUMS_EXAMPLE_H

#include <string>

// Writes the part at `path` and closes it. 0, or the status of the first
// call that failed.
int nxb_build_datums_example(const std::string &path);

#endif
