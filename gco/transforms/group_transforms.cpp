// Transforms of the members of groups, once each per walk.
#include "gco/transforms/group_transforms.h"

#include <climits>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

namespace {

// Groups nested deeper than any model builds are taken as a chain that
// holds itself.
const int k_max_depth = 256;

const detail *group_record(gco_data *entries, int index)
{
    if (!entries || index < 0 || !entries[index].header || entries[index].header->entity_type != GROUP)
        return nullptr;
    return static_cast<const detail *>(entries[index].entity);
}

int transform_members(gco_data *entries, int count, int index, const double m[12], const double R[12], double s,
                      double det, int depth)
{
    const detail *g = group_record(entries, index);
    if (!g)
        return -1;
    if (depth > k_max_depth) {
        progress_error("Error: group gco id %d is nested more than %d deep - not transformed\n", index, k_max_depth);
        return -1;
    }
    int sum = 0;
    for (int k = 0; k < g->num_ents && g->ents; k++) {
        int id = g->ents[k];
        if (id >= count) {
            progress_error(
                "Error: group gco id %d lists member %d beyond the store - not "
                "transformed\n",
                index, id);
            sum -= 1;
            continue;
        }
        if (id < 0 || !entries[id].header || entries[id].header->usage == 't')
            continue;
        // Marked before it is walked: a group met again on the way is done.
        entries[id].header->usage = 't';
        if (entries[id].header->entity_type == GROUP)
            sum += transform_members(entries, count, id, m, R, s, det, depth + 1);
        else
            sum += transform_gco_entity(entries, id, m, R, s, det);
    }
    return sum;
}

int clear_marks(gco_data *entries, int count, int index, int depth)
{
    const detail *g = group_record(entries, index);
    if (!g || depth > k_max_depth)
        return -1;
    int sum = 0;
    for (int k = 0; k < g->num_ents && g->ents; k++) {
        int id = g->ents[k];
        if (id < 0 || id >= count || !entries[id].header || entries[id].header->usage != 't')
            continue;
        entries[id].header->usage = 'g';
        if (entries[id].header->entity_type == GROUP)
            sum += clear_marks(entries, count, id, depth + 1);
    }
    return sum;
}

}  // namespace

int transform_group(gco_data *entries, int index, const double matrix[12])
{
    return transform_group_in(entries, INT_MAX, index, matrix);
}

int clear_group_marks(gco_data *entries, int index)
{
    return clear_group_marks_in(entries, INT_MAX, index);
}

int transform_group_in(gco_data *entries, int count, int index, const double matrix[12])
{
    double R[12], s, det;
    if (index >= count || !group_record(entries, index) || derive_transform_values(matrix, R, &s, &det) != 0)
        return -1;
    return transform_members(entries, count, index, matrix, R, s, det, 0);
}

int clear_group_marks_in(gco_data *entries, int count, int index)
{
    if (index >= count)
        return -1;
    return clear_marks(entries, count, index, 0);
}
