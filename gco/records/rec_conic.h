// The CONIC record (type 2): a circular arc, ellipse, hyperbola or parabola
// in its own frame, placed in model space by an orthonormal matrix.
#ifndef QX_GCO_REC_CONIC_H
#define QX_GCO_REC_CONIC_H

#include <cstdint>

#include "gco/store/shared_types.h"

struct conic {
    int32_t ent_type;    // 2
    char type;           // 'a' arc, 'e' ellipse, 'h' hyperbola, 'p' parabola; 0 empty
    gco_xyz vertex;      // centre (a parabola's vertex) in the conic's own frame
    double theta;        // rotation of the major axis in the plane; 0 for an arc
    double hmajor;       // half major axis; an arc's radius; a parabola's focal length
    double hminor;       // half minor axis; 0 for an arc and a parabola
    double start_angle;  // start parameter (radians; t for a parabola)
    double end_angle;
    double orient[3][3];  // columns: the local x, y and z axes (model = orient . local)
};

// Modes, further arguments in this order:
//   -1   none: unit arc, 0 to 2 pi, identity placement
//    0   none: empty record (type 0), identity placement
//  200   arc:       const double *vertex, double hmajor, double start, double end,
//                   const double *orient (nine doubles, row by row)
//  204   ellipse:   vertex, double theta, hmajor, double hminor, start, end, orient
//  206   hyperbola: as 204
//  208   parabola:  vertex, theta, hmajor, start, end, orient
// The placement keeps column 0 as x and the plane of columns 0 and 2, and is
// made orthonormal; elements of magnitude 1e-15 or less count as 0. A
// placement that cannot be made orthonormal (short or parallel axes), an
// undefined mode (gco_error 2) or a missing vertex or orient (gco_error 7)
// gives no record.
conic *create_conic(int mode, ...);
conic *copy_conic(conic **address);
void free_conic(conic **address);
void print_conic(const conic *rd);

#endif
