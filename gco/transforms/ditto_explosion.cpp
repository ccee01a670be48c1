// Exploding dittos: each placement of a detail becomes the detail's members
// moved where the ditto puts them. The last placement of a detail takes the
// members themselves; every other placement takes moved copies.
#include "gco/transforms/block_copy.h"

#include "frame/run/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy_ids.h"
#include "gco/transforms/transform_entity_range.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
enum { MAX_DETAIL_DEPTH = 32 };

struct explosion {
    gco_block *store;
    std::vector<int32_t> placements;  // live dittos per detail id
    std::vector<char> visiting;       // details on the current nesting path
};

int type_of(const gco_block *b, int32_t id)
{
    if (id < 0 || id >= b->num_ents || !b->gco_data[id].header)
        return -1;
    return b->gco_data[id].header->entity_type;
}

detail *detail_of(const gco_block *b, int32_t id)
{
    const int t = type_of(b, id);
    return (t == DETAIL || t == GROUP) ? static_cast<detail *>(b->gco_data[id].entity) : nullptr;
}

// The ditto's placement as one 4x3 matrix: rotation rows times the scale,
// the translation as it is.
void placement_of(const ditto *d, double m[12])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[3 * r + c] = d->scale * d->matrix[r][c];
    for (int c = 0; c < 3; ++c)
        m[9 + c] = d->matrix[3][c];
}

// The detail's members with the curves of its composite members, ascending.
std::vector<int32_t> collection_of(const gco_block *b, const detail *rd)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < rd->num_ents; ++i) {
        const int32_t m = rd->ents[i];
        if (type_of(b, m) < 0)
            continue;
        ids.push_back(m);
        if (type_of(b, m) == COMP_CRV) {
            const comp_crv *cc = static_cast<const comp_crv *>(b->gco_data[m].entity);
            for (int k = 0; cc && k < cc->ncurves; ++k)
                if (type_of(b, cc->curve_ids[k]) >= 0)
                    ids.push_back(cc->curve_ids[k]);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

int move_entries(gco_block *b, const std::vector<int32_t> &ids, const double m[12])
{
    int failed = 0;
    for (int32_t id : ids)
        failed += transform_entity_range(b->gco_data, id, id + 1, m);
    return failed;
}

void copy_colour(gco_block *b, int32_t from, int32_t to)
{
    copy_material_attributes(b->gco_data, from, b->gco_data, to);
}

void count_placement(explosion &x, int32_t detail_id, int change)
{
    if (detail_id >= 0 && detail_id < (int32_t)x.placements.size())
        x.placements[size_t(detail_id)] += change;
}

int placements_of(const explosion &x, int32_t detail_id)
{
    return detail_id >= 0 && detail_id < (int32_t)x.placements.size() ? x.placements[size_t(detail_id)] : 0;
}

// Appends moved copies of detail e's members; their new ids (those that
// stand alone in the detail) go to out. -1 when the copy failed.
int place_copy(explosion &x, int32_t e, const double m[12], int32_t ditto_id, std::vector<int32_t> *out)
{
    gco_block *b = x.store;
    const detail *rd = detail_of(b, e);
    const std::vector<int32_t> ids = collection_of(b, rd);
    std::vector<char> member(ids.size(), 0);
    for (int i = 0; i < rd->num_ents; ++i) {
        auto at = std::lower_bound(ids.begin(), ids.end(), rd->ents[i]);
        if (at != ids.end() && *at == rd->ents[i])
            member[size_t(at - ids.begin())] = 1;
    }
    const int32_t first = b->num_ents;
    if (append_gco_entries(b, ids, b, "Error in copy detail block - unsupported type %d\n") != 0)
        return -1;
    int failed = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        const int32_t id = first + (int32_t)k;
        failed += transform_entity_range(b->gco_data, id, id + 1, m);
        if (!member[k])
            continue;
        copy_colour(b, ditto_id, id);
        if (out)
            out->push_back(id);
    }
    if (failed != 0)
        progress_error("Error in detail transformation - gco id %d\n", e);
    return 0;
}

// Moves detail e's own members to the placement, gives them the ditto's
// colour and deletes the detail, which nothing places any more.
void place_members(explosion &x, int32_t e, const double m[12], int32_t ditto_id, std::vector<int32_t> *out)
{
    gco_block *b = x.store;
    const detail *rd = detail_of(b, e);
    if (move_entries(b, collection_of(b, rd), m) != 0)
        progress_error("Error in detail transformation - gco id %d\n", e);
    for (int i = 0; i < rd->num_ents; ++i) {
        const int32_t id = rd->ents[i];
        if (type_of(b, id) < 0)
            continue;
        copy_colour(b, ditto_id, id);
        if (out)
            out->push_back(id);
    }
    delete_gco_entity(b->gco_data, e);
}

int explode_nested(explosion &x, int32_t d, int depth);

// Replaces ditto m by its detail's members (moved, or moved copies).
// Their ids go to out. -1 when the detail could not be exploded.
int explode_one(explosion &x, int32_t m, int depth, std::vector<int32_t> *out)
{
    gco_block *b = x.store;
    const ditto *dt = static_cast<const ditto *>(b->gco_data[m].entity);
    const int32_t e = dt ? dt->detail_id : -1;
    int result = 0;
    if (!detail_of(b, e)) {
        progress_error("Error in explosion of detail id %d\n", e);
        result = -1;
    } else {
        if (explode_nested(x, e, depth + 1) != 0) {
            progress_error("Error in explosion of detail id %d\n", e);
            result = -1;
        }
        double placement[12];
        placement_of(dt, placement);
        if (placements_of(x, e) > 1) {
            if (place_copy(x, e, placement, m, out) != 0) {
                progress_error("Error in processing copy of detail - gco id %d\n", e);
                result = -1;
            }
        } else {
            place_members(x, e, placement, m, out);
        }
    }
    count_placement(x, e, -1);
    delete_gco_entity(b->gco_data, m);
    return result;
}

// Explodes the dittos among detail d's members, so that d holds none.
int explode_nested(explosion &x, int32_t d, int depth)
{
    gco_block *b = x.store;
    if (depth > MAX_DETAIL_DEPTH || x.visiting[size_t(d)]) {
        progress_error("Error: detail gco id %d holds itself or is nested too deep\n", d);
        return -1;
    }
    detail *rd = detail_of(b, d);
    bool any = false;
    for (int i = 0; i < rd->num_ents && !any; ++i)
        any = type_of(b, rd->ents[i]) == DITTO;
    if (!any)
        return 0;
    x.visiting[size_t(d)] = 1;
    int result = 0;
    std::vector<int32_t> members;
    for (int i = 0; i < rd->num_ents; ++i) {
        const int32_t m = rd->ents[i];
        if (type_of(b, m) != DITTO) {
            members.push_back(m);
            continue;
        }
        const size_t before = members.size();
        if (explode_one(x, m, depth, &members) != 0)
            result = -1;
        // Members of the placed detail belong to d now.
        for (size_t k = before; k < members.size(); ++k)
            b->gco_data[members[k]].header->usage = 'g';
    }
    x.visiting[size_t(d)] = 0;
    int32_t *ents = static_cast<int32_t *>(malloc(sizeof(int32_t) * (members.empty() ? 1 : members.size())));
    if (!ents)
        return -1;
    if (!members.empty())
        memcpy(ents, members.data(), sizeof(int32_t) * members.size());
    free(rd->ents);
    rd->ents = ents;
    rd->num_ents = (int32_t)members.size();
    return result;
}
}  // namespace

int explode_dittos_gco_block(gco_block *store)
{
    if (!store)
        return -1;
    explosion x;
    x.store = store;
    const int32_t n = store->num_ents;
    x.placements.assign(size_t(n), 0);
    x.visiting.assign(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i)
        if (type_of(store, i) == DITTO && store->gco_data[i].entity)
            count_placement(x, static_cast<ditto *>(store->gco_data[i].entity)->detail_id, 1);
    int result = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (type_of(store, i) != DITTO || store->gco_data[i].header->usage != 'n')
            continue;
        std::vector<int32_t> placed;
        if (explode_one(x, i, 0, &placed) != 0)
            result = -1;
        for (int32_t id : placed)
            store->gco_data[id].header->usage = 'n';
    }
    return result;
}
