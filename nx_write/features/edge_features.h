// Fillets and chamfers of a CSG history as NX edge features: the blend and
// chamfer creators the feature operation writer calls.
#ifndef QX_NX_WRITE_FEATURES_EDGE_FEATURES_H
#define QX_NX_WRITE_FEATURES_EDGE_FEATURES_H

#include "nx_write/core/feature_edges.h"
#include "platform/nx_ugopen/uf_defs.h"

struct csg_solid_summary_node;
struct gco_data;

// Creators: 0 when a feature was made and nothing failed, -1 when none was
// made, else a failing NX status; *feature_tag the last feature made.
int create_blend_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                    csg_solid_summary_node *node, tag_t *feature_tag);
int create_variable_blend_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                             csg_solid_summary_node *node, tag_t *feature_tag);
int create_chamfer_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                      csg_solid_summary_node *node, tag_t *feature_tag);
// Whether the chamfer (tag in the feature entry's tg_id) on the ribbon of
// ribbon_count reference edges from ribbon_start faces as its source
// chamfer faces do: *flip 1 yes (or not checkable), -1 the other way round,
// 0 the check ended early. The status of the last call.
int check_chamfer_orientation_ug(gco_data *entries, int num_ents, int feature_id, int ribbon_start, int ribbon_count,
                                 int *flip);

#endif
