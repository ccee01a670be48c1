// Entries and the per-body index of the kernel readers.
#include "parasolid/read/ps_read_store.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <iterator>
#include <unordered_map>

// Keeps the bookkeeping for reading kernel bodies: it appends and drops store entries, remembers
// which entry holds which kernel key, and writes trace lines. The index has one map per kind,
// subscripted directly by the PS_INDEX values, so a kind must be 0 to 2. Dropping an entry leaves
// the index alone; ids taken out of the store have to be forgotten separately.
struct ps_read_index {
    std::unordered_map<int, int> maps[3];
};

int add_ps_read_entry(gco_block *store, int type, void *record, char usage, int he_id)
{
    int id = add_gco_entry(store);
    gco_data *e = id >= 0 ? &store->gco_data[id] : nullptr;
    if (e != nullptr)
        e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    if (e == nullptr || e->header == nullptr) {
        // The slot was gained but its header was not, so the count is taken back and the slot
        // marked free.
        if (e != nullptr) {
            store->num_ents--;
            e->he_id = GCO_ID_FREE;
        }
        // The record belongs to this function even on failure. A temporary entry gives it the
        // typed header that freeing by type relies on.
        gco_data temporary = {};
        temporary.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        temporary.entity = record;
        if (temporary.header != nullptr)
            free_gco_entity(&temporary, 0);
        free_entity_header(&temporary.header);
        return -1;
    }
    e->he_id = he_id;
    e->entity = record;
    return id;
}

void drop_last_ps_read_entry(gco_block *store)
{
    if (store->num_ents <= 0)
        return;
    int id = store->num_ents - 1;
    // The record goes before the header, which carries its type.
    free_gco_entity(store->gco_data, id);
    free_entity_header(&store->gco_data[id].header);
    store->gco_data[id].he_id = GCO_ID_FREE;
    store->num_ents--;
}

ps_read_index *create_ps_read_index(void)
{
    return new (std::nothrow) ps_read_index();
}

void free_ps_read_index(ps_read_index **index)
{
    delete *index;
    *index = nullptr;
}

int find_ps_read_entry(const ps_read_index *index, int kind, int key)
{
    // A null index is allowed and finds nothing, so reading works without sharing.
    if (index == nullptr)
        return -1;
    auto it = index->maps[kind].find(key);
    return it == index->maps[kind].end() ? -1 : it->second;
}

void note_ps_read_entry(ps_read_index *index, int kind, int key, int id)
{
    // emplace leaves an existing key untouched, which keeps the first id noted.
    if (index != nullptr)
        index->maps[kind].emplace(key, id);
}

void forget_ps_read_entries_from(ps_read_index *index, int first)
{
    if (index == nullptr)
        return;
    // Keys are not in id order, so each map is scanned whole. With first = 10, ids 10 and 12 go
    // and 9 stays.
    for (auto &m : index->maps)
        for (auto it = m.begin(); it != m.end();)
            it = it->second >= first ? m.erase(it) : std::next(it);
}

void trace_ps_entity(int gco_id, const char *kind, int tag)
{
    if (!translator_options.read_diags)
        return;
    int identifier = 0, ifail = 0;
    OUIDEN(&tag, &identifier, &ifail);
    if (ifail == 0 && identifier > 0)
        progress_read_ents("Parasolid id %d  %s entity  gco id %d\n", identifier, kind, gco_id);
    else
        progress_read_ents("Parasolid tag %d  %s entity  gco id %d\n", tag, kind, gco_id);
}

int ps_identifier_of(int tag)
{
    int id = 0, ifail = 0;
    OUIDEN(&tag, &id, &ifail);
    return ifail == 0 ? id : 0;
}

void ps_read_trace(const char *format, ...)
{
    if (!translator_options.read_diags)
        return;
    // Longer text is cut to 511 characters. The finished line is passed through "%s" so that
    // percent signs in it are not read as formats.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    progress_read_ents("%s", line);
}

int ps_connected_tags(int entity, int klass, std::vector<int> *tags)
{
    int list = 0, count = 0, ifail = 0, start = 1, ignored = 0;
    tags->clear();
    IDCOEN(&entity, &klass, &list, &count, &ifail);
    if (ifail == 0 && count > 0) {
        tags->resize(static_cast<size_t>(count));
        GTTGLI(&list, &start, &count, tags->data(), &ifail);
    }
    // The list is deleted even when reading it failed, and with its own code variable, so the
    // caller still gets the earlier failure.
    if (list != 0)
        DELENT(&list, &ignored);
    return ifail;
}
