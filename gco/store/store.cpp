// The store's entry array: growth, shrink, release and the ways an entry is
// emptied in place.
#include "gco/store/store.h"

#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_error.h"
#include "gco/store/relations.h"
#include "gco/store/store_kinds.h"

// Owns the entry array from an empty block through growth, appending, trimming and release. Growth
// gives new slots ids of -1 and null pointers, and appending takes the slot at num_ents, so slots
// from there up to the capacity are spare. What happens to a record depends on the type code in
// its entry's header, looked up through gco_kind, so a record must be released before its header
// is freed or retyped. The rest of the code copies entries between stores, checks and prints
// records, finds faces and brings layers into a range.
void init_gco_block(gco_block *store, int32_t source_system)
{
    store->gco_data = nullptr;
    store->num_ents = 0;
    store->capacity = 0;
    store->source_system = source_system;
}

static void set_fresh(gco_data *entry)
{
    entry->he_id = GCO_ID_FREE;
    entry->tg_id = GCO_ID_FREE;
    entry->header = nullptr;
    entry->relations = nullptr;
    entry->attributes = nullptr;
    entry->entity = nullptr;
}

// Below 0 no failure is simulated; a positive value counts the growths still allowed; at 0 each
// further growth fails until the value is set again. Set to 2, two growths pass and the third
// fails.
static int g_growth_fail_countdown = -1;

void gco_fail_growth_after(int n)
{
    g_growth_fail_countdown = n < 0 ? -1 : n;
}

// A request of 0 returns before the countdown and so does not use up one of its growths.
int expand_gco_block(gco_block *store, int32_t request)
{
    if (!store || request < 0)
        return -1;
    if (request == 0)
        return 0;
    if (g_growth_fail_countdown == 0)
        return -1;
    if (g_growth_fail_countdown > 0)
        g_growth_fail_countdown--;
    int64_t c = store->capacity;
    int64_t r = request;
    // Small requests, and those of at least a fifth of the capacity, are doubled; the others grow
    // the array by that fifth. With capacity 100000, a request of 5000 adds 20000 entries, while a
    // request of 30000 adds 60000.
    int64_t increment = (r <= 1000 || r >= c / 5) ? 2 * r : c / 5;
    int64_t wanted = c + increment;
    // Capacity and ids are 32-bit, so the sum is formed in 64 bits and refused here before it
    // could wrap.
    if (wanted > INT32_MAX)
        return -1;
    // The capacity is raised only once the array has been had, so a failed
    // growth leaves the store exactly as it was.
    size_t bytes = (size_t)wanted * sizeof(gco_data);
    gco_data *grown =
        (c > 0 && store->gco_data) ? (gco_data *)realloc(store->gco_data, bytes) : (gco_data *)malloc(bytes);
    if (!grown)
        return -1;
    // Only the added slots are set; those below the old capacity keep what they hold.
    for (int64_t i = c; i < wanted; i++)
        set_fresh(&grown[i]);
    store->gco_data = grown;
    store->capacity = (int32_t)wanted;
    return 0;
}

int reserve_gco_entries(gco_block *store, int32_t count)
{
    if (!store || count < 0)
        return -1;
    if ((int64_t)store->num_ents + count <= store->capacity)
        return 0;
    // Asking for a fifth of the capacity even for one entry keeps single appends from reallocating
    // each time. With a full store of 10000 entries and a count of 1, the request is 2000, which
    // expand_gco_block doubles to reach 14000.
    int32_t request = count > store->capacity / 5 ? count : store->capacity / 5;
    if (expand_gco_block(store, request) != 0)
        return -1;
    return (int64_t)store->num_ents + count <= store->capacity ? 0 : -1;
}

// The id is tested only against 0, so the caller must keep it within the allocated entries.
int gco_entry_is_free(const gco_data *entries, int id)
{
    if (!entries || id < 0)
        return 0;
    const gco_data &e = entries[id];
    if (!e.header && !e.entity)
        return 1;
    return e.he_id < 0 && e.header && e.header->entity_type == 0 ? 1 : 0;
}

int32_t add_gco_entry(gco_block *store)
{
    if (reserve_gco_entries(store, 1) != 0)
        return -1;
    int32_t id = store->num_ents++;
    set_fresh(&store->gco_data[id]);
    return id;
}

void free_gco_entity(gco_data *entries, int id)
{
    if (!entries || id < 0)
        return;
    gco_data *entry = &entries[id];
    if (!entry->header || !entry->entity)
        return;
    // The header supplies the type code, which is why an entry without one returned above with its
    // record untouched.
    const gco_kind_ops *ops = gco_kind(entry->header->entity_type);
    if (ops && ops->release) {
        ops->release(&entry->entity);
        entry->entity = nullptr;
    }
}

// Releases record, attributes and relations; the header stays.
static void release_entry_contents(gco_data *entries, int id)
{
    gco_data *entry = &entries[id];
    free_gco_entity(entries, id);
    if (entry->attributes)
        free_attributes(&entry->attributes);
    if (entry->relations)
        free_relations(&entry->relations);
}

static void release_entry(gco_data *entries, int id)
{
    release_entry_contents(entries, id);
    if (entries[id].header)
        free_entity_header(&entries[id].header);
}

// With 200 entries in use, shrink_gco_block passes a keep of 2000; a store of capacity 5000 then
// releases slots 2000 to 4999 and ends at capacity 2000.
void trim_gco_block(gco_block *store, int64_t keep)
{
    if (!store || !store->gco_data)
        return;
    if (keep < store->num_ents)
        keep = store->num_ents;
    // An empty store keeps one slot, so realloc is not called with a size of 0, which may free the
    // array.
    if (keep < 1)
        keep = 1;
    if (keep >= store->capacity)
        return;
    // This must come before the realloc, which would cut off the slots and with them the only
    // pointers to what they own.
    for (int64_t i = keep; i < store->capacity; i++)
        release_entry(store->gco_data, (int)i);
    gco_data *smaller = (gco_data *)realloc(store->gco_data, (size_t)keep * sizeof(gco_data));
    // Should the system refuse to give back memory, the old array still
    // serves: only the spare entries have gone.
    if (smaller)
        store->gco_data = smaller;
    // The capacity drops even when realloc refused, because the slots past keep have been
    // released; a later growth starts at this index and sets them afresh.
    store->capacity = (int32_t)keep;
}

void shrink_gco_block(gco_block *store)
{
    if (store)
        trim_gco_block(store, 5 * (int64_t)store->num_ents + 1000);
}

int free_gco_block(gco_block *store)
{
    // Only the presence of the variable counts, not its value; the block then keeps its array and
    // counts.
    if (getenv("QX_DONT_FREE_BLOCK"))
        return 0;
    if (!store)
        return 0;
    if (store->gco_data) {
        for (int i = 0; i < store->num_ents; i++)
            release_entry(store->gco_data, i);
        free(store->gco_data);
    }
    // With a null array and zero counts the block can be grown again, starting with a malloc;
    // source_system is kept.
    store->gco_data = nullptr;
    store->num_ents = 0;
    store->capacity = 0;
    return 0;
}

// Unlike clear_gco_entity, this gives up the header too and marks both ids as deleted. The slot
// stays in the array, so the ids of other entries do not shift.
int delete_gco_entity(gco_data *entries, int id)
{
    if (!entries || id < 0)
        return -1;
    release_entry(entries, id);
    entries[id].entity = nullptr;
    entries[id].he_id = GCO_ID_DELETED;
    entries[id].tg_id = GCO_ID_DELETED;
    return 0;
}

// Keeps the header, retyped as UNKNOWN, so its other fields outlive the record. The two ids end up
// different: he_id is -1 and tg_id is -999.
int clear_gco_entity(gco_data *entries, int id)
{
    if (!entries || id < 0)
        return -1;
    release_entry_contents(entries, id);
    entries[id].entity = nullptr;
    if (entries[id].header)
        entries[id].header->entity_type = UNKNOWN;
    entries[id].he_id = GCO_ID_FREE;
    entries[id].tg_id = GCO_ID_DELETED;
    return 0;
}

// The kinds a list copy carries over; any other is reported and skipped.
static bool is_list_copyable(int type)
{
    switch (type) {
    case POINT:
    case CONIC:
    case STRING:
    case TEXT:
    case PCURVE:
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case FCETSOL:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
    case COMP_CRV:
    case VIEW_3D:
    case FSOL2:
    case MATERIAL:
        return true;
    default:
        return false;
    }
}

int copy_gco_entity_list(gco_data *entries, const int32_t *ids, int count, gco_block *target, int num_ents)
{
    if (!target || count < 0 || (count > 0 && (!entries || !ids)))
        return -1;
    // Copying within one store: the growth may move the array the ids name,
    // and the store's own count bounds them.
    const bool same_store = entries == target->gco_data;
    if (!same_store && count > 0 && num_ents < 0) {
        progress_error("Error in copy entity list - no count of the source's entries\n");
        return -1;
    }
    // Read before anything is appended, so within one store an id cannot name a copy made by this
    // same call. With 8 entries and ids 2, -1 and 9, entry 2 is copied to slot 8, -1 is passed
    // over, 9 is refused and the result is 1.
    const int64_t bound = same_store ? target->num_ents : num_ents;
    // Room for the whole list is made once, up front, so src and dst stay valid through the loop,
    // which does not grow the array.
    if ((int64_t)target->num_ents + count > target->capacity && expand_gco_block(target, count) != 0) {
        progress_error("Error - Out of Memory for gco block processing\n");
        return -1;
    }
    // The growth may have moved the array, leaving the caller's pointer stale.
    if (same_store)
        entries = target->gco_data;
    int refused = 0;
    for (int k = 0; k < count; k++) {
        if (ids[k] < 0)
            continue;
        if (bound >= 0 && ids[k] >= bound) {
            progress_error("Error in copy entity list - id %d beyond the %" PRId64 " entries\n", ids[k], bound);
            refused++;
            continue;
        }
        gco_data *src = &entries[ids[k]];
        int type = src->header ? (int)src->header->entity_type : (int)UNKNOWN;
        const gco_kind_ops *ops = gco_kind(type);
        if (!src->header || !is_list_copyable(type) || !ops || !ops->copy) {
            progress_error("Error in copy entity list - unsupported type %d for this option\n", type);
            refused++;
            continue;
        }
        gco_data *dst = &target->gco_data[target->num_ents];
        set_fresh(dst);
        dst->he_id = src->he_id;
        dst->tg_id = src->tg_id;
        dst->header = copy_entity_header(&src->header);
        if (src->relations)
            dst->relations = copy_relations(&src->relations);
        if (src->attributes)
            dst->attributes = copy_attributes(&src->attributes);
        dst->entity = src->entity ? ops->copy(&src->entity) : nullptr;
        // The slot is counted only once filled, so a refused id leaves no gap and the next copy
        // takes the same slot.
        target->num_ents++;
    }
    // An entry refused is one the caller does not get: it must not take
    // the copy for whole.
    return refused > 0 ? 1 : 0;
}

static bool is_checked_kind(int kind)
{
    return (kind >= 1 && kind <= 10) || (kind >= 12 && kind <= 21) || kind == 46 || kind == 48;
}

// Reads the pointer by its bytes, so a point ** or an attributes ** can be passed without reading
// it through a mismatched pointer type.
static void *record_at(const void *address)
{
    void *record;
    memcpy(&record, address, sizeof record);
    return record;
}

// Tests only that the kind is in the accepted set and the record pointer is not null; the record's
// contents are not looked at.
int check_gco_record(int kind, const void *address)
{
    if (!is_checked_kind(kind) || !address || !record_at(address))
        return -1;
    return 0;
}

// Returns 0 for a structure without content and -1 for one with content. A null address counts as
// a null record. A list has content only when its count is not 0 and its items are not null.
int check_null_structure(int kind, const void *address)
{
    void *record = address ? record_at(address) : nullptr;
    switch (kind) {
    case ENTITY_HEADER:
        return record && ((const entity_header *)record)->entity_type != 0 ? -1 : 0;
    case RELATIONS: {
        const relations *list = (const relations *)record;
        return list && list->count != 0 && list->items ? -1 : 0;
    }
    case ATTRIBUTES: {
        const attributes *list = (const attributes *)record;
        return list && list->count != 0 && list->items ? -1 : 0;
    }
    default:
        break;
    }
    const gco_kind_ops *ops = gco_kind(kind);
    if (!ops || !ops->is_empty) {
        gco_error(GCO_BAD_OBJECT_TYPE, "check_null_structure");
        return 0;
    }
    // The record may be null here, so a kind's is_empty has to accept null.
    return ops->is_empty(record) ? 0 : -1;
}

void print_gco_data(const gco_data *entry)
{
    if (!entry)
        return;
    progress_info("----------- GCO_DATA OBJECT ----------- \n");
    progress_info(" \n<int>     he_id  %d\n \n", (int)entry->he_id);
    progress_info(" \n<int>     tg_id  %d\n \n", (int)entry->tg_id);
    if (!entry->header)
        return;
    print_entity_header(entry->header);
    if (!entry->entity) {
        progress_info("gco_data.entity = NULL\n");
        return;
    }
    const gco_kind_ops *ops = gco_kind(entry->header->entity_type);
    if (ops && ops->print)
        ops->print(entry->entity);
}

// Either sign of the identity matches, so 7 also finds a face whose he_id is -7. The first match
// wins, and its index is returned.
int find_face_entry_by_id(int id, const gco_data *entries, int count)
{
    if (!entries)
        return -1;
    for (int i = 0; i < count; i++) {
        const gco_data *e = &entries[i];
        if (e->header && e->header->entity_type == FACE && (e->he_id == id || e->he_id == -id))
            return i;
    }
    return -1;
}

int map_entity_layers(gco_data *entries, int count, int first, int last)
{
    int base = translator_options.base_layer;
    if (first < 0 || first >= last || (base != -1 && (base < first || base > last)))
        return -1;
    // Without a base layer (-1), layers that cannot be kept go to the last one of the range.
    int fallback = base != -1 ? base : last;
    for (int i = 0; i < count; i++) {
        gco_data *e = &entries[i];
        if (e->he_id < 0 || !e->header)
            continue;
        int32_t layer = e->header->layer_number;
        if (translator_options.cycle_layer) {
            int64_t offset = (int64_t)layer - first;
            // Cycling wraps by the size of the range: with 1 to 10, layer 23 has offset 22,
            // remainder 2, and becomes layer 3. Layers already in range map to themselves, and
            // those below first take the fallback, since a negative remainder would land outside
            // the range.
            e->header->layer_number = offset >= 0 ? (int32_t)(first + offset % ((int64_t)last - first + 1)) : fallback;
        } else if (layer < first || layer > last) {
            e->header->layer_number = fallback;
        }
    }
    return 0;
}
