// Constants shared by the geometry tests.
#ifndef QX_TESTS_GEOMETRY_GEOMETRY_CONSTANTS_H
#define QX_TESTS_GEOMETRY_GEOMETRY_CONSTANTS_H

constexpr double kPi = 3.14159265358979323846;

#endif
