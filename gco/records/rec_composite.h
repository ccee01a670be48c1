// The COMP_CRV record (type 44): a composite curve, the ordered list of its
// member curve entities by GCO id.
#ifndef QX_GCO_REC_COMPOSITE_H
#define QX_GCO_REC_COMPOSITE_H

#include <cstdint>

struct comp_crv {
    int32_t ent_type;  // 44
    int32_t ncurves;
    int32_t *curve_ids;   // owned; member curves in order along the composite
    int32_t *directions;  // owned; direction of each member as used
    int32_t *continuity;  // owned; continuity code at each member
    int32_t closed;       // 1 when closed
    double tolerance;     // joining tolerance; -1.0 in the default and empty records
};

// Modes: -1 and 0 no members, tolerance -1.0; 3700 (int ncurves,
// const int32_t *curve_ids, const int32_t *directions,
// const int32_t *continuity, int closed, double tolerance), arrays copied,
// an ncurves of 0 or less stored as 0. Missing member arrays give
// gco_error 7 and no record; an undefined mode gives gco_error 2 and the
// record of mode 0.
comp_crv *create_comp_crv(int mode, ...);
comp_crv *copy_comp_crv(comp_crv **address);
void free_comp_crv(comp_crv **address);
void print_comp_crv(const comp_crv *rd);

#endif
