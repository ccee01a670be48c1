// Gco id ranges and used-id marks of the members of details and groups:
// what a face or a primitive's feature lists reach, and the id range of a
// group, for the copy of a detail into a block of its own.
#ifndef QX_GEOMETRY_DETAIL_ID_MARKS_H
#define QX_GEOMETRY_DETAIL_ID_MARKS_H

#include <cstdint>
#include <functional>

#include "gco/transforms/brep_extraction.h"

struct gco_data;
struct feature_info;

// Another name of widen_id_range; nothing calls it under this one.
inline void update_id_range(int id, int *lowest, int *highest)
{
    widen_id_range(id, lowest, highest);
}

// visit(id) for the face, its surface, and each of its edges: a positive
// edge with its curve and both vertices, a negative one alone; 0 skipped.
// Ids at or beyond `limit` (the store's entry count, or INT_MAX when not
// known) are passed on but not read.
void visit_face_ids(gco_data *entries, int limit, int face, const std::function<void(int)> &visit);

// visit(id) for the feature lists of a primitive: the first and third
// (edges: ids above 0, each with its curve and vertices) and the second
// and fourth (faces, as visit_face_ids).
void visit_primitive_ids(gco_data *entries, int limit, const feature_info *info, const std::function<void(int)> &visit);

// marks[id - lowest] = 1 for the ids of visit_face_ids; ids outside the
// nmarks cells are left (never written).
void mark_face_ids(gco_data *entries, int face, int lowest, int32_t *marks, int nmarks);
// The same for the feature lists of a primitive. 0.
int mark_primitive_ids(gco_data *entries, const feature_info *info, int lowest, int32_t *marks, int nmarks);

// The id range of a group nested in a detail, widened from the group's own
// id over its members and what they reference (solid topology, sweep
// profiles, pipe curves, CSG operands, sketch contents, composite curve
// members, nested groups once each). The number of solids met whose range
// reached below 0.
int get_group_id_range(gco_data *entries, int group, int *lowest, int *highest);

#endif
