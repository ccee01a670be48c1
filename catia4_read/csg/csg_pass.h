// The CSG solids pass of the CATIA V4 reader over one workspace: every
// CSG solid the masks let through filed by the history walk, then the
// CSGSOL made given its mass properties (MPROPS), TAG and COLOUR.
#ifndef QX_CATIA4_READ_CSG_CSG_PASS_H
#define QX_CATIA4_READ_CSG_CSG_PASS_H

struct cat_id_map;
struct gco_block;

// bound: the most elements the caller wants visited (0 visits none); the
// walk never goes past the model's own entry count. detail: the detail's
// CATIA id, 0 for the main workspace. *count is the store's entry count.
// 0, or -1 when the element walk fails.
int read_csg_gco(int model, int bound, int detail, const int *entmask_copy, cat_id_map *ids, gco_block *store,
                 int *count);

#endif
