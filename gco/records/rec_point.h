// The POINT record (type 1): one point in model units.
#ifndef QX_GCO_REC_POINT_H
#define QX_GCO_REC_POINT_H

#include <cstdint>

struct point {
    int32_t ent_type;  // 1
    double x, y, z;
};

// Modes: -1 and 0 the origin; 100 (double x, double y, double z);
// 101 (const double *xyz). Any other mode reports gco_error 2 and still
// gives the origin.
point *create_point(int mode, ...);
point *qx_copy_point(point **address);
void free_point(point **address);
void print_point(const point *rd);

#endif
