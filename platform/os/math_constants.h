// The circle constants every layer measures angles with: pi, its double and
// its half, and the factors between degrees and radians. One home, so that
// no file carries a pi of its own.
//
// Each is the double nearest to its value, the same double as M_PI,
// 4 * atan(1.0) or acos(-1.0) give (and twice or half that), so a file that
// takes its pi from here computes what it computed before to the last bit.
// A file format or an old algorithm that wants a shorter pi (3.141592654,
// 3.14159) keeps its own, named for what it is: it is not this one.
#ifndef QX_PLATFORM_OS_MATH_CONSTANTS_H
#define QX_PLATFORM_OS_MATH_CONSTANTS_H

constexpr double QX_PI = 3.14159265358979323846;
constexpr double QX_TWO_PI = 6.28318530717958647693;
constexpr double QX_HALF_PI = 1.57079632679489661923;

// 180 / pi and pi / 180, each rounded once (57.29577951308232 and
// 0.017453292519943295).
constexpr double QX_DEGREES_PER_RADIAN = 180.0 / QX_PI;
constexpr double QX_RADIANS_PER_DEGREE = QX_PI / 180.0;

#endif
