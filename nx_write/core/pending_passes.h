// Steps of the writer's passes that the rooms above core write (features,
// drawings): declared here, where the driver and the core passes call them.
#ifndef QX_NX_WRITE_PENDING_PASSES_H
#define QX_NX_WRITE_PENDING_PASSES_H

#include <cstdint>

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_block;
struct gco_data;
struct Gco_char_block2;

// Before NX starts.
int convert_csg_transforms_to_dittos(gco_block *block);
// After NX started, before the output part is opened.
int make_detail_names_unique(gco_block *block);
// Geometry at leaf nodes for ditto `index` and the dittos of its detail:
// written in nx_write/features/geometry_nodes.cpp. 0, or -1 when the store
// could not grow. The index of details and dittos it keeps is forgotten by
// reset_geometry_node_index (before each round).
int process_geometry_nodes(int parent, int index, gco_block *block);
void reset_geometry_node_index(void);
// The sub-part of the detail that ditto `index` places at the matrix (the
// product with the parents' placements) and the accumulated scale, nested
// details first; mode 1 for a ditto that a CSG solid uses. Written in
// nx_write/features/detail_sub_parts.cpp. 0, or non-zero when the writing
// must end.
int create_detail_sub_part(gco_block *block, int num_ents, int index, int detail_id,
                           const double matrix[12], double scale, int mode);
// Before the model pass.
// After the model pass.
// The store's 3D views (scope 0) or a detail's (scope its GCO id) as NX
// model views, with the PMI each names shown there only. Written in
// nx_write/drawings/view_3d_pass.cpp. 0.
int create_pmi_3d_views_ug(gco_block *block, int mode);
int reset_assembly_occ_tg_ids(tag_t part, gco_block *block, int count, const int *indexes);
// Erases from each written 3D view the entities its visibility bitmask
// hides. Written in nx_write/drawings/view_3d_visibility.cpp. 0.
int process_ent_visibility_in_3d_views(gco_block *block, int mode);
int cycle_and_colour_assembly_occs(gco_block *block, const int *indexes, int count);
int cycle_and_blank_assembly_occs(tag_t part, const int *indexes, int count);
int check_solid_ref_sets_ug(tag_t part);
int process_component_data_ug(gco_data *entries, int num_ents, tag_t part);

#endif
