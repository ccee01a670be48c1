// Copying elements from the start part into a new model: an INDEX entry and
// its DATA record get the next addresses, usually the next running-counter
// stamp, their pointers rewritten, and join a chain row.
#ifndef QX_CATIA4_WRITE_FILE_START_PART_COPIES_H
#define QX_CATIA4_WRITE_FILE_START_PART_COPIES_H

#include "catia4_write/file/write_state.h"
#include "catia4_write/file/start_part.h"

#include <cstdint>
#include <vector>

// Pairs of a start part INDEX address and the new one.
struct sp_address_map {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // The new address of old, or 0.
    int32_t find(int32_t old) const;
};

// How a copied entry's pointers (other than those to itself) are rewritten:
// 0 keeps the pointer, -1 ends the copy, else the new address (tag kept).
typedef int32_t (*sp_pointer_rule)(const void *context, int32_t target, int32_t old_own, int32_t new_own);

struct sp_copy {
    int row;             // chain row
    bool new_run;        // the address starts a run of the row (stored negated)
    bool stamp;          // the record gets the next running-counter stamp
    int view_increment;  // added to the view number at bytes 6-7
    int subtype;         // new subtype, -1 keeps it
    sp_pointer_rule rule;
    const void *context;
};

// Copies the element at the start part INDEX address: 0 with its new INDEX
// address, 1 or 3 when it cannot be read or held, 4 when a write fails, -2
// when the rule ended the copy.
int copy_sp_element(cat_write_state *ws, int32_t old_address, const sp_copy &how, int32_t *new_address);

// The INDEX addresses of the ring that the element at head leads, in
// order, the head left out; bounded by the INDEX section.
std::vector<int32_t> sp_chain_members(cat_start_part *sp, int32_t head, bool backwards = false);
// Every INDEX entry of the start part from address 1, one after the other.
std::vector<int32_t> sp_all_entries(cat_start_part *sp);
// Type and subtype of the entry at that address (0, 0 when unreadable), and
// its view number (bytes 6-7) and pointer count.
void sp_entry_kind(cat_start_part *sp, int32_t address, int *type, int *subtype, int *view = nullptr,
                   int *pointers = nullptr);
// Tagged pointer k (0-based) of the entry at that address, or 0.
int32_t sp_entry_pointer(cat_start_part *sp, int32_t address, int k);

// The copies after the nine initial elements, in their order.
int copy_sp_model_elements(cat_write_state *ws, sp_address_map &views);
int copy_sp_drafts(cat_write_state *ws, sp_address_map &views);
int copy_sp_master_elements(cat_write_state *ws);
int copy_sp_symbols(cat_write_state *ws);
int copy_sp_group45(cat_write_state *ws);
int copy_sp_set_members(cat_write_state *ws, const sp_address_map &views);

// A copy of the DATA record of one of the initial elements taken from the
// start part (heads 0 to 5 and 8), with its word 0 and stamp set and the
// changes that element takes: 0, or 1 when it cannot be read or held.
int copy_sp_initial_data(cat_write_state *ws, int head, int stamp, unsigned char **rec, int *size);
// The start part's DIM STD record, found on the chain of head 0 walking
// back: 0 with the record, 1 when memory runs out, -1 when there is none.
int copy_start_part_dim_std(cat_write_state *ws, unsigned char **rec, int *size);
// The start part's colour table, when it stores one (colour table state 1),
// else state 0.
void load_start_part_colours(cat_write_state *ws);

#endif
