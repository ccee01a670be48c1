// Copy and move of whole blocks of entries between GCO stores, with every
// cross-reference renumbered, and the copies of single entries and group
// records. An entity's gco id is its index in its store, so a set of
// entries moves between stores only with every reference it holds
// translated.
#ifndef QX_GCO_BLOCK_COPY_H
#define QX_GCO_BLOCK_COPY_H

struct gco_block;
struct gco_data;
struct detail;

// Appends deep copies of the source's live entries, and of the B-rep
// topology of its live solids, to the destination, every reference
// translated (a reference to an entry not taken along becomes -1). 0; -1
// when an entry's type cannot be copied (nothing copied), when the
// destination cannot grow, or when a record held a reference outside the
// source (reported by the entity; the copy is completed).
int copy_gco_block(gco_block *source, gco_block *destination);

// As copy_gco_block, handing headers, relations, attributes and records
// over: the moved source entries keep he_id and tg_id and hold nothing
// more, so free_gco_block on the source is safe. Every type is checked
// before anything moves. Detail members that point nowhere are dropped.
int move_gco_block(gco_block *source, gco_block *destination);

// Drops the negative member ids of every live DETAIL and closes the gaps,
// with an info line naming each detail changed.
void copy_move_block_gco_block(gco_block *block);

// A deep copy of one entry into a slot of another entry array (the slot's
// old contents released first); no reference is translated. 0; -1 (with
// its message) for the types a single entry cannot be copied as
// (drawings, views, solids, CSG solids and the kinds no store copies).
int copy_gco_data_entity(gco_data *source, int source_id, gco_data *destination, int destination_id);

// A GROUP record made from the source group's members in the entry, its
// NUM_ALLOC the member count. 0, or -1 when the record cannot be made.
int copy_group_entity(gco_data *destination, int destination_id, detail **source);

// The first int of the entry's NUM_ALLOC attribute (code 50704), or 0.
void get_num_alloc_attribute(gco_data *entries, int id, int *value);

#endif
