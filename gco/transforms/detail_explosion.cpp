// The explosion of dittos into placed geometry, and the transforms of a
// store and of a detail's members.
#include "gco/transforms/detail_explosion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "gco/transforms/store_scaling.h"
#include "frame/log/run_log.h"
#include "gco/transforms/group_transforms.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/detail_copy.h"
#include "gco/transforms/transform_entity.h"

namespace {

// Replaces dittos by the contents of the details they place, and moves geometry by matrices of
// twelve values. An Explosion counts how many dittos of a store name each detail: while the count
// is above one, a placement gets an appended copy, and the last one uses up the detail's own
// members. Its method nested() resolves the dittos inside a detail first, calling itself, so a
// detail is copied or moved only afterwards. Entries are appended or deleted in place meanwhile,
// which keeps ids steady until explode_dittos_gco_block compacts the store.
bool has_record(const gco_data *e, int type)
{
    return e->header && e->header->entity_type == type && e->entity;
}

// The ditto's placement: its rotation rows times its scale, its
// translation as it is.
void placement_of(const ditto *d, double m[12])
{
    // Row r lands in m[3r] to m[3r + 2]. With scale 2, a first row (1, 0, 0) becomes (2, 0, 0) in
    // m[0..2], while a last row (5, 0, 0) stays (5, 0, 0) in m[9..11].
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++)
            m[3 * r + c] = r < 3 ? d->scale * d->matrix[r][c] : d->matrix[r][c];
}

// Transforms of the entries first .. last - 1 of a store: what
// transform_gco_block does for a whole store.
int transform_entry_range(gco_data *entries, int first, int last, const double m[12])
{
    double R[12], s, det;
    // Derived once and before any entry is touched, so a refused matrix leaves the store as it
    // was.
    if (derive_transform_values(m, R, &s, &det) != 0) {
        progress_error("Error: A transform of scale 0 cannot be applied - nothing transformed\n");
        return -1;
    }
    // Evaluated afresh in each pass because the passes change usage: a group member marked 'g'
    // counts as stand-alone only between the first pass and the third.
    auto standing = [&](int i, int type) {
        gco_data *e = &entries[i];
        return e->header && e->he_id >= 0 && e->entity && e->header->usage == 'n' &&
               (type == 0 || e->header->entity_type == type);
    };
    int sum = 0;
    // Members of stand-alone groups are set to 'n' first, so the next pass reaches them as
    // ordinary entries. Moving them there, and not through each group, transforms a member once
    // even when two groups list it.
    for (int i = first; i < last; i++)
        if (standing(i, GROUP))
            sum += set_group_member_usage(entries, last, i, 'n');
    for (int i = first; i < last; i++)
        if (standing(i, 0) && entries[i].header->entity_type != GROUP)
            sum += transform_gco_entity(entries, i, m, R, s, det);
    // The members get their 'g' back; left at 'n' they would pass for stand-alone entries in
    // everything that follows.
    for (int i = first; i < last; i++)
        if (standing(i, GROUP))
            sum += set_group_member_usage(entries, last, i, 'g');
    // Usage is not tested here, so dittos and designs marked 'g' have their placement attributes
    // composed as well.
    for (int i = first; i < last; i++) {
        gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->entity || !e->attributes || !e->header ||
            (e->header->entity_type != DITTO && e->header->entity_type != DESIGN))
            continue;
        for (int k = 0; k < e->attributes->count && e->attributes->items; k++) {
            Gco_attribute *a = &e->attributes->items[k];
            if (a->code == ATTR_PLACEMENT && a->type == 'd' && a->count == 13)
                compose_placement_transform(m, a);
        }
    }
    return sum;
}

// The members of a DETAIL transformed in place, each member id checked
// against the store's entry count.
int transform_members_in(gco_data *entries, int count, int detail_id, const double matrix[12])
{
    // Nothing is moved when the entry is no DETAIL or the matrix yields no scale; both give -1
    // before the first member is touched.
    if (!entries || detail_id < 0 || detail_id >= count || !has_record(&entries[detail_id], DETAIL))
        return -1;
    double R[12], s, det;
    if (derive_transform_values(matrix, R, &s, &det) != 0)
        return -1;
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    int sum = 0;
    bool groups = false;
    for (int k = 0; k < d->num_ents && d->ents; k++) {
        int m = d->ents[k];
        // A member beyond the store lowers the sum but does not end the loop: the remaining
        // members are still moved.
        if (m >= count) {
            progress_error(
                "Error: detail gco id %d lists member %d beyond the store - not "
                "transformed\n",
                detail_id, m);
            sum -= 1;
            continue;
        }
        if (m < 0 || !entries[m].header)
            continue;
        if (entries[m].header->entity_type == GROUP) {
            groups = true;
            sum += transform_group_in(entries, count, m, matrix);
        } else {
            sum += transform_gco_entity(entries, m, matrix, R, s, det);
        }
    }
    // Group marks are cleared only after the whole member list has been handled, so that marks set
    // for one group still hold while a later group is transformed.
    if (groups)
        for (int k = 0; k < d->num_ents && d->ents; k++) {
            int m = d->ents[k];
            if (m >= 0 && m < count && entries[m].header && entries[m].header->entity_type == GROUP)
                sum += clear_group_marks_in(entries, count, m);
        }
    return sum;
}

// One explosion: how often each detail is still placed, the copies of
// details kept for their further placements, and the details being
// exploded now (a detail met again among them places itself).
struct Explosion {
    gco_block *block;
    // Keyed by detail id and counted over all dittos of the store, also those inside details. A
    // ditto in a detail that is itself placed nowhere therefore counts too, and the detail it
    // names is then copied and its original kept.
    std::unordered_map<int, int> placements;
    std::unordered_map<int, gco_block> copies;
    std::vector<int> open;
    // The most entries the store may grow to (exploded_entity_limit).
    long long limit;
    // Once set it stays set: later placements are refused without repeating the message.
    bool stopped = false;

    explicit Explosion(gco_block *b) : block(b)
    {
        limit = exploded_entity_limit(b->num_ents);
        for (int i = 0; i < b->num_ents; i++)
            if (has_record(&b->gco_data[i], DITTO))
                placements[static_cast<const ditto *>(b->gco_data[i].entity)->detail_id]++;
    }

    ~Explosion()
    {
        for (auto &c : copies)
            free_gco_block(&c.second);
    }

    // Goes through block->gco_data at each call. Appending can replace that array, so a pointer
    // from here should not be kept across place_copy() or nested().
    gco_data *at(int id) { return &block->gco_data[id]; }

    bool is_detail(int id) { return id >= 0 && id < block->num_ents && has_record(at(id), DETAIL); }

    bool is_open(int id)
    {
        for (int o : open)
            if (o == id)
                return true;
        return false;
    }

    // The count is lowered before the deletion, since the detail id is read from the record that
    // the deletion takes away.
    void remove_ditto(int id)
    {
        if (has_record(at(id), DITTO))
            placements[static_cast<const ditto *>(at(id)->entity)->detail_id]--;
        delete_gco_entity(block->gco_data, id);
    }

    // For a detail whose last placement is done; the copy kept for further placements goes with
    // it.
    void remove_detail(int id)
    {
        auto c = copies.find(id);
        if (c != copies.end()) {
            free_gco_block(&c->second);
            copies.erase(c);
        }
        delete_gco_entity(block->gco_data, id);
    }

    // The copy of a detail's collection, made once for all its placements.
    gco_block *copy_of(int detail_id)
    {
        auto c = copies.find(detail_id);
        if (c != copies.end())
            return &c->second;
        gco_block t;
        if (copy_detail_block_in(block->gco_data, block->num_ents, detail_id, &t) != 0) {
            free_gco_block(&t);
            return nullptr;
        }
        // The map takes over the arrays of t, which is why t is not freed here; remove_detail() or
        // the destructor releases them. Map elements keep their address when others are added, so
        // the returned pointer stays valid until the entry is erased.
        return &(copies[detail_id] = t);
    }

    // Appends the detail's copy placed by m; the new ids are first ..
    // num_ents - 1. -1 when it could not be copied back.
    int place_copy(gco_block *copy, const double m[12], int *first)
    {
        *first = block->num_ents;
        // The results are told apart by the callers: -3 for the limit and -1 for a failed copy
        // mean that there is nothing to list, while -2 means that the copy is in the store but its
        // transform reported something.
        if (stopped)
            return -3;
        // With a limit of 100,000, a store of 99,990 entries refuses a copy of 20. The sum is
        // formed as long long so that it cannot overflow an int.
        if (static_cast<long long>(block->num_ents) + copy->num_ents > limit) {
            progress_error(
                "Error in explosion of details - more than %lld entities would be made - "
                "explosion stopped\n",
                limit);
            stopped = true;
            return -3;
        }
        if (copy_gco_block(copy, block) != 0)
            return -1;
        return transform_entry_range(block->gco_data, *first, block->num_ents, m) == 0 ? 0 : -2;
    }

    int nested(int detail_id);
};

// Rebuilds the member list of one detail with each ditto replaced by what it places. Problems are
// reported and remembered in the result, but the remaining members are still processed. A second
// call for the same detail finds no ditto and returns at once.
int Explosion::nested(int detail_id)
{
    if (!is_detail(detail_id))
        return -1;
    const detail *d = static_cast<const detail *>(at(detail_id)->entity);
    bool any_ditto = false;
    for (int k = 0; k < d->num_ents && d->ents && !any_ditto; k++) {
        int m = d->ents[k];
        any_ditto = m >= 0 && m < block->num_ents && has_record(at(m), DITTO);
    }
    if (!any_ditto)
        return 0;
    // Marks this detail as in progress for the calls below. If detail 5 places 8 and 8 places 5,
    // nested(5) calls nested(8), which finds 5 open and drops that ditto instead of recursing
    // without end.
    open.push_back(detail_id);
    std::vector<int32_t> list;
    int failed = 0;
    // The old list stays in place until the loop ends, so its length can be fixed here; the new
    // members gather in `list`.
    const int count = d->num_ents;
    for (int k = 0; k < count; k++) {
        d = static_cast<const detail *>(at(detail_id)->entity);
        int m = d->ents[k];
        if (m < 0 || m >= block->num_ents || !has_record(at(m), DITTO)) {
            list.push_back(m);
            continue;
        }
        const ditto *placed = static_cast<const ditto *>(at(m)->entity);
        int e = placed->detail_id;
        if (!is_detail(e) || is_open(e)) {
            progress_error("Error in explosion of detail id %d - ditto gco id %d places %s\n", e, m,
                           is_open(e) ? "a detail that holds it" : "no detail");
            failed = -1;
            remove_ditto(m);
            continue;
        }
        // The inner detail must be free of dittos before it is copied or moved, because appended
        // entries are not searched for dittos again. A failure inside does not stop its placement.
        if (nested(e) != 0)
            failed = -1;
        double M[12];
        placement_of(static_cast<const ditto *>(at(m)->entity), M);
        // The count still includes this ditto. A detail placed three times is met with counts 3, 2
        // and 1: two copies are appended, and the third placement moves the original members.
        // Until then these stay unmoved, so each copy starts from the same position.
        if (placements[e] > 1) {
            gco_block *copy = copy_of(e);
            int first = 0;
            int r = copy ? place_copy(copy, M, &first) : -1;
            if (!copy) {
                progress_error("Error in processing of detail - gco id %d\n", e);
                failed = -1;
            } else if (r == -3) {
                failed = -1;
            } else if (r == -1) {
                progress_error("Error in copying detail - gco id %d\n", e);
                failed = -1;
            } else {
                if (r != 0) {
                    progress_error("Error in detail transformation - gco id %d\n", e);
                    failed = -1;
                }
                // In the appended range, 'n' singles out the entries that no other entry
                // references; the rest follow through their owners. They become members of the
                // outer detail and so are marked 'g', without which they would count as
                // stand-alone.
                for (int id = first; id < block->num_ents; id++) {
                    if (!at(id)->header || at(id)->header->usage != 'n')
                        continue;
                    list.push_back(id);
                    at(id)->header->usage = 'g';
                    copy_material_attributes(block->gco_data, m, block->gco_data, id);
                }
            }
        } else {
            if (transform_members_in(block->gco_data, block->num_ents, e, M) != 0) {
                progress_error("Error in detail transformation - gco id %d\n", e);
                failed = -1;
            }
            const detail *inner = static_cast<const detail *>(at(e)->entity);
            for (int i = 0; i < inner->num_ents && inner->ents; i++) {
                list.push_back(inner->ents[i]);
                if (inner->ents[i] >= 0 && inner->ents[i] < block->num_ents)
                    copy_material_attributes(block->gco_data, m, block->gco_data, inner->ents[i]);
            }
            // Its members now belong to the outer list, which was filled from the inner record
            // before that record goes.
            remove_detail(e);
        }
        // Comes last, as the placement and the material attributes are read from the ditto above.
        remove_ditto(m);
    }
    open.pop_back();
    detail *outer = static_cast<detail *>(at(detail_id)->entity);
    // One cell more than needed: malloc(0) may return null, which would make an empty list look
    // like a failed allocation.
    int32_t *ents = static_cast<int32_t *>(malloc(sizeof(int32_t) * (list.size() + 1)));
    if (!ents)
        return -1;
    for (size_t i = 0; i < list.size(); i++)
        ents[i] = list[i];
    free(outer->ents);
    outer->ents = ents;
    outer->num_ents = (int32_t)list.size();
    return failed;
}

}  // namespace

long long exploded_entity_limit(long long elements)
{
    const char *given = getenv("QX_MAX_EXPLODED_ENTITIES");
    if (given && atoll(given) > 0)
        return atoll(given);
    // Text that atoll reads as 0 or less counts as not given. 500 elements allow 100,000 entries,
    // 2,000 allow 200,000.
    return std::max(100000LL, 100LL * elements);
}

int transform_gco_block(gco_block *block, const double matrix[12])
{
    if (!block || !block->gco_data)
        return 0;
    return transform_entry_range(block->gco_data, 0, block->num_ents, matrix);
}

int transform_detail_members(gco_data *entries, int detail_id, const double matrix[12])
{
    // The entry count is unknown here, and INT_MAX switches the upper bound check off: the caller
    // must make sure that the detail id and its member ids lie within the store.
    return transform_members_in(entries, INT_MAX, detail_id, matrix);
}

int explode_nested_dittos(gco_block *block, int detail_id)
{
    if (!block || !block->gco_data)
        return -1;
    // Placements are counted over the whole store, so an inner detail that is also placed
    // elsewhere is copied and stays. The store is not compacted here.
    Explosion ex(block);
    return ex.nested(detail_id);
}

int explode_dittos_gco_block(gco_block *block)
{
    if (!block || !block->gco_data)
        return 0;
    Explosion ex(block);
    // Fixed before anything is appended: copies come from details already resolved and need no
    // visit.
    const int n = block->num_ents;
    int result = 0, exploded = 0;
    for (int i = 0; i < n; i++) {
        gco_data *e = ex.at(i);
        // Dittos marked 'g' are left to nested(), which reaches them through the detail that holds
        // them.
        if (!has_record(e, DITTO) || e->header->usage != 'n')
            continue;
        exploded++;
        int d = static_cast<const ditto *>(e->entity)->detail_id;
        if (!ex.is_detail(d)) {
            progress_error(
                "Error in explosion of detail id %d - ditto gco id %d places no "
                "detail\n",
                d, i);
            result = -1;
            ex.remove_ditto(i);
            continue;
        }
        if (ex.nested(d) != 0) {
            progress_error("Error in explosion of detail id %d\n", d);
            result = -1;
        }
        double M[12];
        placement_of(static_cast<const ditto *>(ex.at(i)->entity), M);
        if (ex.placements[d] > 1) {
            gco_block *copy = ex.copy_of(d);
            int first = 0;
            int r = copy ? ex.place_copy(copy, M, &first) : -1;
            if (!copy) {
                progress_error("Error in processing copy of detail - gco id %d\n", d);
                result = -1;
            } else if (r == -3) {
                result = -1;
            } else if (r == -1) {
                progress_error("Error in return copy detail - gco id %d\n", d);
                result = -1;
            } else {
                if (r != 0) {
                    progress_error("Error in detail transformation - gco id %d\n", d);
                    result = -1;
                }
                for (int id = first; id < block->num_ents; id++)
                    if (ex.at(id)->header && ex.at(id)->header->usage == 'n')
                        copy_material_attributes(block->gco_data, i, block->gco_data, id);
            }
            ex.remove_ditto(i);
            continue;
        }
        if (transform_members_in(block->gco_data, block->num_ents, d, M) != 0) {
            progress_error("Error in detail transformation - gco id %d\n", d);
            result = -1;
        }
        const detail *members = static_cast<const detail *>(ex.at(d)->entity);
        for (int k = 0; k < members->num_ents && members->ents; k++) {
            int m = members->ents[k];
            if (m < 0 || m >= block->num_ents || !ex.at(m)->header)
                continue;
            // The detail is about to go, so its members become stand-alone, unlike in nested(),
            // where they pass to another detail.
            ex.at(m)->header->usage = 'n';
            copy_material_attributes(block->gco_data, i, block->gco_data, m);
        }
        ex.remove_detail(d);
        ex.remove_ditto(i);
    }
    // Without any explosion the compaction is skipped and all ids stay valid.
    if (exploded == 0)
        return result;
    gco_block compact;
    init_gco_block(&compact, block->source_system);
    if (move_gco_block(block, &compact) != 0) {
        // Nothing was handed over, or everything was and a reference could
        // not be translated (reported): only in the first case does the
        // store stay as it is.
        result = -1;
        if (compact.num_ents == 0) {
            free_gco_block(&compact);
            return -1;
        }
    }
    // The old arrays are released and those of `compact` taken over. `compact` must not be freed
    // after this, since the block now owns them.
    free_gco_block(block);
    block->gco_data = compact.gco_data;
    block->num_ents = compact.num_ents;
    block->capacity = compact.capacity;
    return result;
}
