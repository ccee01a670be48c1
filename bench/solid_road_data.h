// The exact solids of the solid road's benchmark, shared by the road and
// its Open CASCADE peer: the store fixture each is made from and its
// closed-form volume and area, in cubic and square millimetres (the
// fixtures' lengths are millimetres).
#ifndef QX_BENCH_SOLID_ROAD_DATA_H
#define QX_BENCH_SOLID_ROAD_DATA_H

#include "platform/os/math_constants.h"

#include <cmath>

struct solid_road_kind {
    const char *fixture;  // tests/support/store/brep_fixtures.h
    double volume;        // mm^3
    double area;          // mm^2; 0 where no closed form is known
};

// The kinds in the order a model of N solids cycles through them.
inline const solid_road_kind *solid_road_kinds(int *count)
{
    static const solid_road_kind kinds[] = {
        {"box", 10.0 * 20 * 30, 2 * (10.0 * 20 + 20 * 30 + 10 * 30)},
        // Radius 1.5, height 2, the side a surface of revolution.
        {"cylinder", QX_PI * 1.5 * 1.5 * 2, 2 * QX_PI * 1.5 * 2 + 2 * QX_PI * 1.5 * 1.5},
        // The block 2 x 3 x 4 under a bicubic B-spline top; no closed-form area.
        {"psurf_top", 25.6875, 0},
        // The cube of side 10 with one edge rounded by radius 2.
        {"fillet_box", 1000 - (4 - QX_PI) * 10, 600 - 2 * (4 - QX_PI) - 40 + QX_PI * 10},
        // Radius 10 up to 5, radius 6 from 5 to 13.
        {"shaft", QX_PI * 100 * 5 + QX_PI * 36 * 8,
         QX_PI * 100 + 2 * QX_PI * 10 * 5 + QX_PI * 64 + 2 * QX_PI * 6 * 8 + QX_PI * 36},
        // Radius 2, height 5, the side two rational B-spline halves.
        {"capped_tube", 20 * QX_PI, 2 * QX_PI * 2 * 5 + 2 * QX_PI * 4},
        // Radius 3, height 10: a tabulated cylinder under a swung side.
        {"rod", 90 * QX_PI, 2 * QX_PI * 3 * 10 + 2 * QX_PI * 9},
    };
    *count = int(sizeof kinds / sizeof kinds[0]);
    return kinds;
}

#endif
