// The store's growth during a CATIA V4 read, with the view visibility masks
// that must cover every entry.
#include "catia4_read/wire/store_growth.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/store.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Grows the store's entry array and keeps what depends on its size in step. Both ways of adding an
// entry, one for callers that bring their draft ids and one that finds the drafts itself, end in
// realloc_gco_data, which enlarges the array and then widens the view masks. That function returns
// nothing, so its callers learn of a failure by comparing capacity again. A growth may move the
// array, so an entry pointer taken earlier must be fetched again.
int entry_limit = 0;

void set_free(gco_data *entry)
{
    // Only overwrites the fields and releases nothing, since the slots of a fresh realloc hold
    // indeterminate values.
    entry->he_id = GCO_ID_FREE;
    entry->tg_id = GCO_ID_FREE;
    entry->header = nullptr;
    entry->relations = nullptr;
    entry->attributes = nullptr;
    entry->entity = nullptr;
}

void widen_mask(gco_data *view, int view_id, Gco_attribute *item, int n)
{
    if (item->count < 2)
        return;
    int old_bits = item->values[0].i < 0 ? 0 : item->values[0].i;
    if (old_bits >= n)
        return;
    if (!item->values[1].p) {
        // A view that shows every entry shows the new ones too.
        item->values[0].i = n;
        return;
    }
    // One byte more than the whole bytes in the bit count: 100 bits take 13 bytes, 64 take 9.
    size_t old_bytes = (size_t(old_bits) + 8) / 8;
    size_t new_bytes = (size_t(n) + 8) / 8;
    unsigned char *grown = static_cast<unsigned char *>(realloc(item->values[1].p, new_bytes));
    if (!grown) {
        progress_error("Error: realloc view %d vis bit mask failed for %d to %d\n", view_id, old_bits, n);
        return;
    }
    // A view that shows its entries shows the new ones too.
    unsigned char fill = view->header && view->header->visible == 'n' ? 0x00 : 0xFF;
    memset(grown + old_bytes, fill, new_bytes - old_bytes);
    item->values[1].p = grown;
    item->values[0].i = n;
}

void widen_view(gco_block *store, int view_he_id, int n)
{
    for (int id = 0; id < store->num_ents; ++id) {
        gco_data *entry = &store->gco_data[id];
        // Only the first counted entry with this he_id is widened; the search ends there.
        if (entry->he_id != view_he_id)
            continue;
        attributes *list = entry->attributes;
        for (int i = 0; list && i < list->count; ++i)
            if (list->items[i].code == ATTR_VIEW_VIS_BITMASK && list->items[i].values)
                widen_mask(entry, id, &list->items[i], n);
        return;
    }
}
}  // namespace

int set_cat_store_entry_limit(int entries)
{
    const int before = entry_limit;
    entry_limit = entries > 0 ? entries : 0;
    return before;
}

int cat_store_entry_limit(void)
{
    return entry_limit;
}

void realloc_gco_data(gco_block *store, int n, int draft_count, const int *draft_ids)
{
    if (!store || store->capacity >= n)
        return;
    int old = store->capacity;
    // A size past the limit takes the same path as a failed realloc, which leaves the old array
    // valid and still owned by the store.
    gco_data *grown = entry_limit > 0 && n > entry_limit
                          ? nullptr
                          : static_cast<gco_data *>(realloc(store->gco_data, sizeof(gco_data) * size_t(n)));
    if (!grown) {
        progress_error("Error: realloc gco_data failed for %d to %d\n", old, n);
        return;
    }
    for (int i = old; i < n; ++i)
        set_free(&grown[i]);
    // Must come before the widening below, which reaches the drafts and views through the store.
    store->gco_data = grown;
    store->capacity = n;
    if (translator_options.debug_level == 4)
        progress_debug("Debug: realloc gco_data nalloc %d\n", n);
    for (int d = 0; draft_ids && d < draft_count; ++d) {
        int id = draft_ids[d];
        if (id < 0 || id >= store->num_ents)
            continue;
        const gco_data *entry = &store->gco_data[id];
        if (!entry->header || entry->header->entity_type != DRAWING || !entry->entity)
            continue;
        const drawing *rd = static_cast<const drawing *>(entry->entity);
        for (int v = 0; rd->view_ids && v < rd->view_count; ++v)
            widen_view(store, rd->view_ids[v], n);
    }
}

int add_cat_gco_entry(gco_block *store, int draft_count, const int *draft_ids)
{
    if (!store)
        return -1;
    if (store->num_ents >= store->capacity) {
        // A capacity of 100 grows by 64 to 164, one of 1000 by 500 to 1500; 64 bits keep the sum
        // from overflowing before the clamp.
        int64_t step = store->capacity / 2 > 64 ? store->capacity / 2 : 64;
        int64_t n = int64_t(store->capacity) + step;
        if (n > INT_MAX)
            n = INT_MAX;
        realloc_gco_data(store, int(n), draft_count, draft_ids);
        if (store->num_ents >= store->capacity)
            return -1;
    }
    int id = store->num_ents++;
    set_free(&store->gco_data[id]);
    return id;
}

int reserve_cat_entry(gco_block *store)
{
    return reserve_cat_entries(store, 1);
}

int reserve_cat_entries(gco_block *store, int count)
{
    if (!store || count < 1)
        return -1;
    const int64_t next = int64_t(store->num_ents) + count;
    // With capacity 100, a 66th entry gives 99 and fits, while a 67th gives 100.5 and asks for 201
    // entries.
    if (1.5 * double(next) > store->capacity) {
        int64_t n = 3 * next;
        if (n > INT_MAX)
            n = INT_MAX;
        // Growth is geometric, so finding the drafts again costs no more
        // than the copy of the entries.
        std::vector<int> drafts;
        for (int id = 0; id < store->num_ents; ++id) {
            const gco_data &e = store->gco_data[id];
            if (e.header && e.header->entity_type == DRAWING)
                drafts.push_back(id);
        }
        realloc_gco_data(store, int(n), int(drafts.size()), drafts.data());
    }
    // A failed early growth is not fatal while the present array still has room for the request.
    if (next > store->capacity) {
        progress_error("Error: the store cannot grow beyond %d entries\n", store->capacity);
        return -1;
    }
    // Nothing is counted yet, so a second call before the caller raises num_ents returns the same
    // id.
    return store->num_ents;
}

int append_cat_record(gco_block *store, int type, int layer, int visible, int usage, void *record, int he_id)
{
    const int id = reserve_cat_entry(store);
    entity_header *h =
        id >= 0 ? create_entity_header(HEADER_FIELDS, type, layer, int('m'), int('y'), visible, usage) : nullptr;
    if (!h)
        return -1;
    // Taken only after the reservation, which may have moved the array.
    gco_data *e = &store->gco_data[id];
    e->header = h;
    e->entity = record;
    e->he_id = he_id;
    e->tg_id = 0;
    // Counted last, so a failure above leaves num_ents unchanged and the slot is handed out again.
    store->num_ents = id + 1;
    return id;
}
