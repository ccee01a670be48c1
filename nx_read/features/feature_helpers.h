// Small services several feature readers share: an instance's master
// standing in for its references, a datum plane as a store plane, the
// master of an instance set, the mirror set a feature is a member of and
// the mirror transform of a set.
#ifndef QX_NX_READ_FEATURES_FEATURE_HELPERS_H
#define QX_NX_READ_FEATURES_FEATURE_HELPERS_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

struct gco_data;

// When the row's `tool_ref` is a feature (an instance's master): its
// references and roles, and its parents and children put on the row. 1
// when it gave references, else 0.
int get_tool_ref_feature_refs(tag_t feature, feat *feats, int row, tag_t *master, std::vector<tag_t> *refs,
                              std::vector<std::string> *roles);
// A DATUM_PLANE feature as the entry's plane record, its origin in the
// output units. 0, or -1 with no record.
int read_datum_plane_entry_ug(tag_t datum_plane, gco_data *entry);
// The master of an instance set's first instance. 0, or 1 (out unchanged).
int get_iset_master_ug(tag_t iset, tag_t *master);
// The first set of the mirror set table with the feature among its
// members, with the feature it mirrors (0 beyond the set's features);
// 0 (mirrored 0) when the feature is in no set.
tag_t find_mirror_set_of_feature(tag_t feature, tag_t *mirrored);
// The mirror transform of a set (rows of the 3 x 3 part, then the
// translation) and the first primitive entry (type 29) below `count` of
// the mirrored feature. Written only when found; 0.
int get_mirror_transform_ug(tag_t set, tag_t mirrored, double transform[12], int *gco_id, const gco_data *entries,
                            int count);
// A transform NX gave in part units made to move entries read in output
// units: its translation scaled by the part-to-output factor, its 3 x 3
// part unchanged.
void transform_to_output_units(double transform[12]);

#endif
