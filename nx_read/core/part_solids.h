// The solid bodies of a part, collected into a growing list for their mass properties (the NX writer's validation
// properties and the reader's part properties ask the same).
#ifndef QX_NX_READ_PART_SOLIDS_H
#define QX_NX_READ_PART_SOLIDS_H

#include "platform/nx/uf_defs.h"

// Appends the solid bodies (type 70, subtype 0, body type 5601) of the
// part, or with n_given >= 0 those of the given tags, to *list (count and
// capacity in/out; the list grows by 50). The last NX status, or -1 when
// memory fails (the list is then as it was).
int collect_part_solids_ug(tag_t part, int *count, tag_t **list, int *capacity, int n_given,
                           const tag_t *given);

#endif
