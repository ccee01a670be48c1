// The DITTO record (type 36): one placement of a detail, with its scale and
// a 4x3 transform.
#ifndef QX_GCO_REC_DITTO_H
#define QX_GCO_REC_DITTO_H

#include <cstdint>

struct ditto {
    int32_t ent_type;   // 36
    int32_t detail_id;  // gco id of the detail placed
    double scale;
    double matrix[4][3];  // three rotation rows, then the translation
};

// Modes: -1 and 0 the default (detail 0, scale 0, identity rotation, no
// translation); 2710 (int detail_id, double scale, const double *matrix[12]).
ditto *create_ditto(int mode, ...);
ditto *copy_ditto(ditto **address);
void free_ditto(ditto **address);
void print_ditto(const ditto *rd);

#endif
