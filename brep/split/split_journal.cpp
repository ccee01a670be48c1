// Roll-back of the store entries changed by a split.
#include "brep/split/split_journal.h"

#include <cstdlib>

#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

namespace {

// Keeps deep copies of store entries so that a refused split can be undone. An entry is copied by
// journal_split_entry or journal_split_entries before it changes; after that,
// rollback_split_journal moves the copies back into the store, or end_split_journal frees them.
// Open journals form a chain through parent, headed by g_open_journal, so a journal must stay in
// memory until it is ended, and inner ones are ended first.
void release_journal_entry(gco_data *e)
{
    // The entity goes before the header, because the header's type selects the release function.
    if (e->header && e->entity) {
        const gco_kind_ops *ops = gco_kind(e->header->entity_type);
        if (ops && ops->release)
            ops->release(&e->entity);
    }
    if (e->attributes)
        free_attributes(&e->attributes);
    if (e->relations)
        free_relations(&e->relations);
    if (e->header)
        free_entity_header(&e->header);
    e->entity = nullptr;
    e->he_id = GCO_ID_FREE;
    e->tg_id = GCO_ID_FREE;
}

// On false, dst may be partly filled. Its pointers start as null, so the caller can pass it to
// release_journal_entry as it is.
bool copy_journal_entry(const gco_data *src, gco_data *dst)
{
    *dst = gco_data{src->he_id, src->tg_id, nullptr, nullptr, nullptr, nullptr};
    gco_data *s = const_cast<gco_data *>(src);
    if (s->header && !(dst->header = copy_entity_header(&s->header)))
        return false;
    if (s->relations && !(dst->relations = copy_relations(&s->relations)))
        return false;
    if (s->attributes && !(dst->attributes = copy_attributes(&s->attributes)))
        return false;
    if (s->entity) {
        const gco_kind_ops *ops = s->header ? gco_kind(s->header->entity_type) : nullptr;
        // An entity whose kind has no copy function cannot be saved, and the save fails before the
        // entry is changed.
        if (!ops || !ops->copy || !(dst->entity = ops->copy(&s->entity)))
            return false;
    }
    return true;
}

// Room for at least want saves. false when memory runs out.
bool journal_room(split_journal *j, int want)
{
    if (want <= j->capacity)
        return true;
    int *ids = static_cast<int *>(std::realloc(j->ids, sizeof(int) * size_t(want)));
    if (!ids)
        return false;
    // Stored at once, since realloc may have freed the old block. If the second realloc fails,
    // capacity keeps its old value, which both arrays still satisfy.
    j->ids = ids;
    gco_data *saved = static_cast<gco_data *>(std::realloc(j->saved, sizeof(gco_data) * size_t(want)));
    if (!saved)
        return false;
    j->saved = saved;
    j->capacity = want;
    return true;
}

// Appends a copy of entry id (room made beforehand). false when the copy
// cannot be made.
bool journal_append(split_journal *j, int id)
{
    gco_data copy{};
    if (!copy_journal_entry(&j->store->gco_data[id], &copy)) {
        release_journal_entry(&copy);
        return false;
    }
    j->ids[j->count] = id;
    // A plain struct copy: the journal takes over the records that copy points to.
    j->saved[j->count++] = copy;
    return true;
}

// The innermost open journal.
split_journal *g_open_journal = nullptr;

void close_journal(split_journal *j)
{
    if (g_open_journal == j)
        g_open_journal = j->parent;
}

}  // namespace

void begin_split_journal(split_journal *j, gco_block *store)
{
    *j = split_journal{store, store ? store->num_ents : 0, 0, 0, nullptr, nullptr, g_open_journal};
    g_open_journal = j;
}

int journal_split_entry(split_journal *j, int id)
{
    if (!j || !j->store || id < 0)
        return -1;
    // With an outer journal begun at 100 entries and an inner one at 120, entry 110 is saved in
    // the inner one only; the outer one empties it on roll-back.
    if (id >= j->num_ents)
        return 0;
    if (j->parent && journal_split_entry(j->parent, id) != 0)
        return -1;
    // The first copy holds the state before the split. A second one would record changes already
    // made.
    for (int k = 0; k < j->count; k++)
        if (j->ids[k] == id)
            return 0;
    if (j->count == j->capacity && !journal_room(j, j->capacity ? 2 * j->capacity : 8))
        return -1;
    return journal_append(j, id) ? 0 : -1;
}

int journal_split_entries(split_journal *j, const int *ids, int n)
{
    if (!j || !j->store || n < 0 || (n > 0 && !ids))
        return -1;
    // The quick way below neither looks for ids saved before nor tells a parent, so it is left to
    // a journal with no saves and no parent.
    if (j->count != 0 || j->parent) {
        for (int k = 0; k < n; k++)
            if (journal_split_entry(j, ids[k]) != 0)
                return -1;
        return 0;
    }
    if (!journal_room(j, n))
        return -1;
    for (int k = 0; k < n; k++) {
        if (ids[k] < 0)
            return -1;
        if (ids[k] < j->num_ents && !journal_append(j, ids[k]))
            return -1;
    }
    return 0;
}

void rollback_split_journal(split_journal *j)
{
    if (!j || !j->store)
        return;
    gco_block *s = j->store;
    // A split fills its new entries before it counts them: every entry
    // past the start count is looked at, not only those counted.
    for (int id = j->num_ents; id < s->capacity; id++) {
        gco_data &e = s->gco_data[id];
        if (e.header || e.entity || e.relations || e.attributes)
            release_journal_entry(&e);
    }
    for (int k = 0; k < j->count; k++) {
        // What the split left in the entry is released before the copy takes its place. Pointers
        // to the old entity or its header do not survive this.
        release_journal_entry(&s->gco_data[j->ids[k]]);
        s->gco_data[j->ids[k]] = j->saved[k];
    }
    s->num_ents = j->num_ents;
    // The store owns the copies now; with the count at 0, end_split_journal frees just the two
    // arrays.
    j->count = 0;
    end_split_journal(j);
}

void end_split_journal(split_journal *j)
{
    if (!j)
        return;
    close_journal(j);
    for (int k = 0; k < j->count; k++)
        release_journal_entry(&j->saved[k]);
    std::free(j->ids);
    std::free(j->saved);
    // Cleared so that ending the journal a second time frees nothing twice.
    j->ids = nullptr;
    j->saved = nullptr;
    j->count = j->capacity = 0;
}
