// Growth of the store while a CATIA V4 model is read: every reader appends
// through add_cat_gco_entry, which grows the store (widening the per-view
// visibility masks of the drafts already read) or fails, so that no reader
// writes an entry the store has no room for.
#ifndef QX_CATIA4_READ_STORE_GROWTH_H
#define QX_CATIA4_READ_STORE_GROWTH_H

struct gco_block;

// Grows the entry array to n entries when it holds fewer; the new entries
// are free, and every visibility mask of the views of the drafts (GCO ids
// of DRAWING entries) is widened to n bits. A failed growth prints an error
// and leaves the store as it was.
void realloc_gco_data(gco_block *store, int n, int draft_count, const int *draft_ids);

// The most entries a read's store may hold, as a store that can grow no
// further (a full memory) does: growth past it fails as a failed growth
// does. 0, the start value, sets no bound but INT_MAX; the previous bound
// is returned.
int set_cat_store_entry_limit(int entries);
// The bound set_cat_store_entry_limit set (0: none); the reader's first
// entry array holds no more entries than it.
int cat_store_entry_limit(void);

// Appends one free entry and returns its id, growing the store by half its
// capacity (at least 64 entries) when it is full; -1 when it cannot grow.
int add_cat_gco_entry(gco_block *store, int draft_count, const int *draft_ids);

// The id of the next free entry (num_ents), the store grown first by the
// element loop's rule (to three times the entries when one more would fill
// more than two thirds of it, the views of the drafts in the store widened
// with it); -1 with an error line when the store is full and cannot grow.
// The caller fills the entry and counts it.
int reserve_cat_entry(gco_block *store);
// The same for count entries from num_ents on: the id of the first, with
// room for all of them, or -1 with an error line.
int reserve_cat_entries(gco_block *store, int count);

// Appends an entry of the record: header (type, layer, realm 'm', status
// 'y', visible and usage as given), he_id and tg_id 0, counted. Its id, or
// -1 (the record not taken) when the store cannot grow or the header
// cannot be made.
int append_cat_record(gco_block *store, int type, int layer, int visible, int usage, void *record, int he_id);

#endif
