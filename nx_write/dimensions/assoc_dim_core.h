// The steps the two associative writers share: the datums into object
// structures, the dimension made by kind and checked, its appended texts.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSOC_DIM_CORE_H
#define QX_NX_WRITE_DIMENSIONS_ASSOC_DIM_CORE_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

// Which writer of the family runs: a model record (a 3D dimension) names
// its datums' entities by GCO id, sees every object in the work view, is
// made in the modelling display in the WCS and keeps a linear dimension
// whose value text differs; a drawing record does none of these.
struct assoc_family {
    bool model;
    tag_t work_view;  // the view of a model record's objects
    // The frame adjustment's frame kind (1 single, 2 composite; 0 when it
    // made no copy) and line count: the appended text is then framed.
    int frame_kind = 0, frame_lines = 0;
    // The origin moves off the tolerance texts (QXL_USE_TOL_ORIGIN).
    bool tol_origin = false;
};

// The dimension of entry `id` from record d (the entry's own or the
// working copy) on the DRAWING entry drawing_id (-1 for a model record):
// 0 with the tag, or -1, -2, -3, -99 as the associative writer answers.
int create_assoc_dimension_core(gco_data *entries, int num_ents, int id, int drawing_id, const assoc_family &family,
                                dimension2 *d, tag_t *tag);

#endif
