// The DETAIL (type 35) and GROUP (type 45) records: one record kind, a list
// of member entities.
#ifndef QX_GCO_REC_DETAIL_H
#define QX_GCO_REC_DETAIL_H

#include <cstdint>

struct detail {
    int32_t ent_type;  // 35 detail, 45 group
    int32_t num_ents;
    int32_t *ents;  // gco ids of the members
};

// Modes: -1, 0 an empty detail; -2, 2 an empty group; 2700 a detail and
// 2701 a group, both with (int num_ents, const int32_t *ents).
detail *create_detail(int mode, ...);
detail *copy_detail(detail **address);
void free_detail(detail **address);
void print_detail(const detail *rd);

#endif
