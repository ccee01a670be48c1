// The NX edges that stand for the reference edges of a fillet or chamfer
// primitive, found on one body by geometry, and the reference edges filed
// into the part as red curves when the feature could not be made.
#ifndef QX_NX_WRITE_CORE_FEATURE_EDGES_H
#define QX_NX_WRITE_CORE_FEATURE_EDGES_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_data;
struct feature_info;

// The NX edges of `body` standing for the reference edges of feature
// primitive feature_id (fillet, variable fillet or chamfer): mode 0 all
// reference edges, mode 1 the ribbon seeded at *start_index, which then
// moves on by the ribbon's size. *out_list a new NX list (0 when nothing
// was found), *out_orient a heap array of +1 / -1 per listed edge, for the
// caller. The status of deleting the body's edge list.
int find_feature_edges_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int body_index, int mode,
                          int *start_index, int *out_count, uf_list_p_t *out_list, int **out_orient);
// The same, and per selected reference edge (selection order, room for
// every reference edge) 1 when the first NX edge matched to it runs
// against its curve, else 0; null when not wanted. The store is not
// changed: a variable fillet maps its radius-point parameters from this.
int find_feature_edges_dir_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int body_index, int mode,
                              int *start_index, int *out_count, uf_list_p_t *out_list, int **out_orient, int *reversed);
// The NX edge of `body` lying wholly along store edge edge_id (its ends and
// middle on the edge's curve within 0.02 mm), as a fillet's cliff edge is
// found; *out_edge NULL_TAG when none. 0, or the failing NX status.
int find_store_edge_ug(gco_data *entries, int num_ents, int edge_id, tag_t body, tag_t *out_edge);
// The fillet edge record that goes with the k-th selected reference edge of
// a selection that began at reference position `first` (records run
// parallel to the reference edges, ribbons are stored one after another).
int fillet_record_of_selected(int first, int k);
// A radius-point parameter (0 to 1) along its NX edge.
double fillet_point_parameter(double parameter, int reversed);
// Each reference edge's curve written into the part, named F<id>E<edge>,
// coloured red. The status of the last NX call.
int file_reference_edges_ug(gco_data *entries, int num_ents, int feature_id);

// The feature_info of a psol entry (null when it is none).
feature_info *psol_feature_info(gco_data *entries, int num_ents, int feature_id);

#endif
