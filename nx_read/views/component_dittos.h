// One ditto per placed component instance of a walked part, referring to
// the detail of the component part, with the instance's placement, layer,
// visibility, colour, name and user attributes; a promotion or linked-body
// detail has its nearest ditto moved instead.
#ifndef QX_NX_READ_VIEWS_COMPONENT_DITTOS_H
#define QX_NX_READ_VIEWS_COMPONENT_DITTOS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// What one instance's step tells the walk.
enum {
    DITTO_STEP_GO_ON = 0,     // next instance
    DITTO_STEP_END_WALK = 1,  // the walk of this part ends, its result unchanged
    DITTO_STEP_FAILED = 2     // the store could not grow: the walk ends with -1
};

// The walked part: its tag, the occurrence and parent part of its call.
struct walked_part {
    tag_t part;
    tag_t occ;
    tag_t parent_part;
    int nx_status;  // the last NX status a ditto step left, 0 none
};

int place_component_ditto(tag_t inst, tag_t part_occ, walked_part *walked, gco_block *store);
// Moves the nearest unused ditto of a promotion detail to the placement:
// 0, -1 when there is no ditto to move.
int place_promotion_ditto(gco_block *store, int detail_id, const double matrix[12], double scale);

#endif
