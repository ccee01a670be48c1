// Copy and move of blocks of entries between stores, the clean-up of
// detail members after a move, and the copies of single entries and of
// group records.
#include "gco/transforms/block_copy.h"

#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/transforms/id_translation.h"

namespace {

// An entry that fails this test can still be taken along when the topology walk of a live solid
// marks it.
bool live(const gco_data *e)
{
    return e->header && e->he_id >= 0 && e->entity;
}

// A missing header reads as UNKNOWN, so callers can compare the type without a null check of their
// own.
int type_of(const gco_data *e)
{
    return e->header ? (int)e->header->entity_type : (int)UNKNOWN;
}

// A vertex's edge list without the ids that name no entry of its block.
void clean_vertex_edges(vertex *v, int count)
{
    if (!v || !v->edgelist)
        return;
    // The list is compacted in place, in its old order, on the record passed in. With count 10,
    // the list 3, -1, 12, 7 becomes 3, 7 and ncurves becomes 2.
    int kept = 0;
    for (int i = 0; i < v->ncurves; i++)
        if (v->edgelist[i] >= 0 && v->edgelist[i] < count)
            v->edgelist[kept++] = v->edgelist[i];
    v->ncurves = kept;
}

int block_transfer(gco_block *source, gco_block *destination, bool move)
{
    const char *operation = move ? "move block" : "copy block";
    if (!source || !destination)
        return -1;
    const int n = source->num_ents;
    if (n <= 0 || !source->gco_data)
        return 0;
    int failures = 0;
    // Marking: live entries, and the topology their solids use.
    std::vector<int32_t> map((size_t)n, 0);
    for (int i = 0; i < n; i++) {
        gco_data *e = &source->gco_data[i];
        if (!live(e))
            continue;
        // In this loop and the next, map holds marks (1 for taken); after the reservation the same
        // cells hold new ids.
        map[i] = 1;
        int type = type_of(e);
        // Faults counted by the walk do not stop the transfer, but they turn the final result into
        // -1.
        if (type == BREPSOL || type == OPENSOL)
            failures += walk_brep_topology(source->gco_data, n, i, operation, [&map](int id) { map[id] = 1; });
    }
    // Every type is checked before anything is copied or handed over, so a
    // refused one leaves both stores as they were.
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (!map[i])
            continue;
        int type = type_of(&source->gco_data[i]);
        if (!block_copy_type(type)) {
            progress_error("Error in %s - unsupported type %d\n", operation, type);
            return -1;
        }
        k++;
    }
    if (k == 0)
        return 0;
    // Room for all k entries is made once, before any id is given out, so a failure here leaves
    // the entries themselves untouched.
    if (reserve_gco_entries(destination, k) != 0) {
        progress_error("Error in %s - out of memory for %d entities\n", operation, k);
        return -1;
    }
    // New ids follow on from the destination's present count. With 5 entries there and marks 1, 0,
    // 1, the map becomes 5, -1, 6.
    int next = destination->num_ents;
    for (int i = 0; i < n; i++)
        map[i] = map[i] ? next++ : -1;
    // The arrays as they are after the growth (source and destination may
    // be one store).
    gco_data *src = source->gco_data;
    // First pass: the entries with their headers, relations and attributes,
    // so that a reference may mark its target whichever comes first.
    for (int i = 0; i < n; i++) {
        if (map[i] < 0)
            continue;
        // Entries are added in the order in which map was numbered, with no other additions in
        // between, so id has to equal map[i]; the second pass finds each entry through map[i].
        int id = add_gco_entry(destination);
        src = source->gco_data;
        gco_data *s = &src[i], *d = &destination->gco_data[id];
        d->he_id = s->he_id;
        d->tg_id = s->tg_id;
        // A move hands the pointers over and clears them in the source, so that each list keeps a
        // single owner.
        if (move) {
            d->header = s->header;
            d->relations = s->relations;
            d->attributes = s->attributes;
            s->header = nullptr;
            s->relations = nullptr;
            s->attributes = nullptr;
        } else {
            d->header = copy_entity_header(&s->header);
            if (s->relations)
                d->relations = copy_relations(&s->relations);
            if (s->attributes)
                d->attributes = copy_attributes(&s->attributes);
        }
    }
    src = source->gco_data;
    gco_data *dst = destination->gco_data;
    // The map covers source ids 0 to n - 1. source_id is set anew for each entry, and the failures
    // gathered over all records are read at the end.
    IdMap m = {map.data(), 0, n - 1, dst, false, operation, 0, 0};
    std::vector<int> sketch_dims;
    for (int i = 0; i < n; i++) {
        if (map[i] < 0)
            continue;
        gco_data *s = &src[i], *d = &dst[map[i]];
        // The type is read from the destination, because a move has already cleared the source
        // header.
        int type = type_of(d);
        if (move) {
            d->entity = s->entity;
            s->entity = nullptr;
        } else {
            // Done before the record is copied, so that the copy's edge list holds only ids within
            // the block when it is translated.
            if (type == VERTEX)
                clean_vertex_edges(static_cast<vertex *>(s->entity), n);
            d->entity = copy_block_record(s);
            // A record that cannot be copied is counted and the loop goes on, so the entries after
            // it are still completed.
            if (s->entity && !d->entity) {
                progress_error("Error in %s - gco id %d of type %d could not be copied\n", operation, i, type);
                failures++;
            }
        }
        m.source_id = i;
        translate_record_references(&m, type, d->entity, d, &sketch_dims);
        // The attribute came over with the source's value, so it is set to the new record's member
        // count: 16 allocated with 3 members becomes 3. A group whose value reads as 0 is left
        // alone.
        if (!move && type == GROUP && d->entity) {
            int count = 0;
            get_num_alloc_attribute(dst, map[i], &count);
            if (count > 0)
                set_num_alloc_attribute(dst, map[i], static_cast<detail *>(d->entity)->num_ents);
        }
    }
    // Has to follow the loop, which fills sketch_dims as it translates the records.
    translate_sketch_datums(&m, sketch_dims);
    // The clean-up runs over the whole destination, so details that were there before the move are
    // compacted too.
    if (move)
        copy_move_block_gco_block(destination);
    return failures + m.failures > 0 ? -1 : 0;
}

}  // namespace

int copy_gco_block(gco_block *source, gco_block *destination)
{
    return block_transfer(source, destination, false);
}

int move_gco_block(gco_block *source, gco_block *destination)
{
    return block_transfer(source, destination, true);
}

void copy_move_block_gco_block(gco_block *block)
{
    if (!block || !block->gco_data)
        return;
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &block->gco_data[i];
        if (e->he_id < 0 || type_of(e) != DETAIL || !e->entity)
            continue;
        detail *d = static_cast<detail *>(e->entity);
        int kept = 0;
        // kept never runs ahead of k, so the list can be closed up in place without losing a
        // member not yet read.
        for (int k = 0; k < d->num_ents && d->ents; k++)
            if (d->ents[k] >= 0)
                d->ents[kept++] = d->ents[k];
        if (d->ents && kept < d->num_ents) {
            d->num_ents = kept;
            progress_info(
                "copy_move_block_gco_block : Removed Invalid Detail Entities for "
                "Detail %d\n",
                i);
        }
    }
}

int copy_group_entity(gco_data *destination, int destination_id, detail **source)
{
    if (!destination || destination_id < 0 || !source || !*source)
        return -1;
    // The member ids are passed on as they are, without translation. The slot's record pointer is
    // overwritten and not released, so the slot must be empty on entry; copy_gco_data_entity
    // empties it first.
    detail *g = create_detail(2701, (int)(*source)->num_ents, (*source)->ents);
    if (!g)
        return -1;
    destination[destination_id].entity = g;
    set_num_alloc_attribute(destination, destination_id, g->num_ents);
    return 0;
}

void get_num_alloc_attribute(gco_data *entries, int id, int *value)
{
    *value = 0;
    // The value stays 0 when the attribute is absent, holds no values or is not of type 'i';
    // block_transfer takes that 0 as nothing to update.
    int row = -1;
    if (get_attribute_index(entries, id, ATTR_NUM_ALLOC, &row) != 0)
        return;
    const Gco_attribute &a = entries[id].attributes->items[row];
    if (a.count > 0 && a.values && a.type == 'i')
        *value = a.values[0].i;
}

int copy_gco_data_entity(gco_data *source, int source_id, gco_data *destination, int destination_id)
{
    if (!source || !destination || source_id < 0 || destination_id < 0)
        return -1;
    // Copying an entry onto itself must stop here, since the release of the slot below would
    // destroy the source.
    if (source == destination && source_id == destination_id)
        return 0;
    gco_data *s = &source[source_id];
    int type = type_of(s);
    // The type is tested before the slot is released, so a refused copy leaves the slot's old
    // contents in place.
    bool refused = !block_copy_type(type) || type == DRAWING || type == VIEW || type == BREPSOL || type == OPENSOL ||
                   type == CSGSOL;
    if (refused) {
        progress_error("Error in copy gco_data entity - unsupported type %d\n", type);
        return -1;
    }
    // The slot's old contents would be lost otherwise.
    delete_gco_entity(destination, destination_id);
    gco_data *d = &destination[destination_id];
    d->he_id = s->he_id;
    d->tg_id = s->tg_id;
    d->header = copy_entity_header(&s->header);
    if (s->relations)
        d->relations = copy_relations(&s->relations);
    if (s->attributes)
        d->attributes = copy_attributes(&s->attributes);
    // Groups are handled after the attributes are copied, because copy_group_entity rewrites the
    // NUM_ALLOC value among them.
    if (type == GROUP && s->entity)
        return copy_group_entity(destination, destination_id, reinterpret_cast<detail **>(&s->entity));
    d->entity = copy_block_record(s);
    // A source entry without a record is no failure; only a record that did not come across gives
    // -1.
    return (s->entity && !d->entity) ? -1 : 0;
}
