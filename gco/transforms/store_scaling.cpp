// Scaling of the store to millimetres. Every entity is scaled once: group
// members through their own entries, a detail's members where the detail
// lists them (unless already scaled by themselves), and dittos carry only
// their placement.
#include "gco/transforms/store_scaling.h"

#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

namespace {
// An entry with a negative he_id, or without header or record, is passed over by the loops below.
bool takes_part(const gco_data *e)
{
    return e->he_id >= 0 && e->header && e->entity;
}

// Reads the header unchecked, so callers test e->header first.
int type_of(const gco_data *e)
{
    return e->header->entity_type;
}

bool is_mprops_holder(int type)
{
    return type == DESIGN || type == DETAIL || type == DITTO;
}

// Group members of a detail, and stand-alone groups: the usage of their
// members is set to `usage`.
void mark_group_members(gco_block *block, char usage)
{
    gco_data *entries = block->gco_data;
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &entries[i];
        if (!takes_part(e))
            continue;
        // Only groups whose own usage is 'n' start a walk here. A sub-group already set to 'g' by
        // its parent in the same pass is skipped without loss, since the parent's walk has set its
        // members too.
        if (type_of(e) == GROUP && e->header->usage == 'n')
            set_group_member_usage(entries, block->num_ents, i, usage);
        if (type_of(e) != DETAIL)
            continue;
        const detail *d = (const detail *)e->entity;
        for (int k = 0; k < d->num_ents && d->ents; k++) {
            int m = d->ents[k];
            // A group listed by a detail is walked whatever its own usage is, unlike the
            // stand-alone groups above.
            if (m >= 0 && m < block->num_ents && entries[m].header && type_of(&entries[m]) == GROUP)
                set_group_member_usage(entries, block->num_ents, m, usage);
        }
    }
}

int set_group_usage_depth(gco_data *entries, int num_ents, int group_id, char usage, int depth)
{
    if (group_id < 0 || group_id >= num_ents)
        return -1;
    gco_data *g = &entries[group_id];
    if (!g->header || !g->entity || type_of(g) != GROUP || (usage != 'n' && usage != 'g'))
        return -1;
    // Groups nested deeper than any real model are taken as a cycle.
    if (depth > 64)
        return -1;
    bool solids_keep = getenv("QX_TGROUP_OFF") != nullptr;
    const detail *d = (const detail *)g->entity;
    int sum = 0;
    for (int k = 0; k < d->num_ents && d->ents; k++) {
        int m = d->ents[k];
        // A member id outside the store names no entry.
        if (m < 0 || m >= num_ents || !entries[m].header)
            continue;
        int t = type_of(&entries[m]);
        // Faces, edges and vertices keep the usage they have.
        if (t == FACE || t == EDGE || t == VERTEX)
            continue;
        if (solids_keep && (t == BREPSOL || t == OPENSOL))
            continue;
        // The usage goes on the members; the header of the group the walk started from is left as
        // it was.
        entries[m].header->usage = usage;
        if (t == GROUP)
            sum += set_group_usage_depth(entries, num_ents, m, usage, depth + 1);
    }
    return sum;
}
}  // namespace

int set_group_member_usage(gco_data *entries, int num_ents, int group_id, char usage)
{
    if (!entries)
        return -1;
    return set_group_usage_depth(entries, num_ents, group_id, usage, 0);
}

int get_mprops_attribute(gco_data *entries, int id, double values[5])
{
    // The id is tested against zero but not against a count, so the caller keeps it inside the
    // store.
    if (!entries || id < 0 || !values || !entries[id].header || !is_mprops_holder(type_of(&entries[id])))
        return -1;
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_MPROPS, 'd', 5);
    if (!item)
        return -1;
    for (int i = 0; i < 5; i++)
        values[i] = item->values[i].d;
    return 0;
}

int set_mprops_attribute(gco_data *entries, int id, const double *values, int n)
{
    int row = -1;
    if (get_attribute_index(entries, id, ATTR_MPROPS, &row) == 0) {
        int count = 0;
        // A row with room for n values is overwritten in place. With n = 5, a row of 5 is reused,
        // while a row of 3 is deleted and a new one added.
        if (get_attribute_value_count(entries, id, row, &count) == 0 && count >= n)
            return set_attribute_double_values(entries, id, row, n, values) == 0 ? 0 : -1;
        delete_attribute(entries, id, row);
    }
    return add_double_arr_attribute(entries, id, ATTR_MPROPS, "MPROPS", n, values) == 0 ? 0 : -1;
}

int scale_ditto(void *record, const double m[12], const double rotation[12], double factor)
{
    ditto *d = (ditto *)record;
    if (!d || d->ent_type != DITTO)
        return -1;
    // The scale is held apart from the matrix, so the three axis rows below are turned by the
    // rotation alone and do not take the factor a second time.
    d->scale *= factor;
    double t[3];
    // The translation row moves as a point, its product with the 3x3 part plus m[9..11]. With a
    // scale of 2 and a shift of (10, 0, 0), (1, 2, 3) becomes (12, 4, 6). It goes through t
    // because each new coordinate needs all three old ones.
    for (int j = 0; j < 3; j++)
        t[j] = m[9 + j] + d->matrix[3][0] * m[j] + d->matrix[3][1] * m[3 + j] + d->matrix[3][2] * m[6 + j];
    for (int j = 0; j < 3; j++)
        d->matrix[3][j] = t[j];
    double r[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[i][j] =
                d->matrix[i][0] * rotation[j] + d->matrix[i][1] * rotation[3 + j] + d->matrix[i][2] * rotation[6 + j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            d->matrix[i][j] = r[i][j];
    return 0;
}

int scale_gco_block(gco_block *block, double factor)
{
    if (!block || !block->gco_data)
        return 0;
    gco_data *entries = block->gco_data;
    const double s_matrix[12] = {factor, 0, 0, 0, factor, 0, 0, 0, factor, 0, 0, 0};
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Each entity or MPROPS update that fails counts once, whatever status
    // it answered.
    int failed = 0;
    // A detail member may be written by itself too, and an entity may be
    // reached through more than one owner: each is scaled once.
    std::vector<unsigned char> scaled((size_t)block->num_ents, 0);
    // The marks array is borrowed, so it has to be taken back before the vector goes out of scope
    // at the end of the function.
    set_transform_visit_marks(scaled.data(), block->num_ents);

    // Giving group members usage 'n' lets the next loop reach them through their own entries; the
    // second call turns them to 'g' once that loop is done.
    mark_group_members(block, 'n');
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &entries[i];
        if (!takes_part(e) || e->header->usage != 'n')
            continue;
        int t = type_of(e);
        // Groups hold ids and no geometry, dittos get their placement scaled in the last loop, and
        // the members of details follow in the next one.
        if (t == GROUP || t == DITTO || t == DETAIL)
            continue;
        // The 1.0 stands for "no mirror"; it is not the determinant of s_matrix, which would be
        // factor cubed.
        failed += transform_gco_entity(entries, i, s_matrix, identity, factor, 1.0) != 0;
    }
    mark_group_members(block, 'g');
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &entries[i];
        if (!takes_part(e) || type_of(e) != DETAIL)
            continue;
        const detail *d = (const detail *)e->entity;
        for (int k = 0; k < d->num_ents && d->ents; k++) {
            int m = d->ents[k];
            if (m < 0 || m >= block->num_ents || !takes_part(&entries[m]))
                continue;
            int t = type_of(&entries[m]);
            if (t == GROUP || t == DITTO)
                continue;
            // Members are taken whatever their usage. One that the first loop has scaled carries a
            // mark, and the call answers 0 without touching it.
            failed += transform_gco_entity(entries, m, s_matrix, identity, factor, 1.0) != 0;
        }
    }
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &entries[i];
        if (!takes_part(e))
            continue;
        int t = type_of(e);
        if (t == DITTO) {
            ditto *d = (ditto *)e->entity;
            // The ditto's own scale stays: the geometry it places has grown by factor already, so
            // only the distance to its place has to grow with it.
            for (int j = 0; j < 3; j++)
                d->matrix[3][j] *= factor;
        }
        double values[5];
        // Designs are not listed here because their MPROPS are moved by the dispatch that the
        // first loop calls.
        if (t == DETAIL && get_mprops_attribute(entries, i, values) == 0) {
            // Volume grows with the cube, area with the square and the centre linearly: a factor
            // of 10 gives 1000, 100 and 10.
            values[0] *= factor * factor * factor;
            values[1] *= factor * factor;
            for (int j = 2; j < 5; j++)
                values[j] *= factor;
            failed += set_mprops_attribute(entries, i, values, 5) != 0;
        }
        if ((t == DITTO || t == DESIGN) && e->attributes) {
            attributes *list = e->attributes;
            for (int k = 0; k < list->count && list->items; k++) {
                Gco_attribute *a = &list->items[k];
                // The count of 13 has to match before values 10 to 12 are read; the ten values
                // before them are left unscaled.
                if (a->code == 44445 && a->type == 'd' && a->count == 13)
                    for (int j = 10; j < 13; j++)
                        a->values[j].d *= factor;
            }
        }
    }
    // Drops the pointer into the local vector; a later transform would otherwise read freed
    // memory.
    set_transform_visit_marks(nullptr, 0);
    return failed;
}
