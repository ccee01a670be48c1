// A journal of the store entries that a face or edge split changes, so
// that a split refused half-way puts the store back as it was: copies of
// the entries it touches (taken before their first change) and the entry
// count at the start. Entries appended since are emptied again.
#ifndef QX_BREP_SPLIT_SPLIT_JOURNAL_H
#define QX_BREP_SPLIT_SPLIT_JOURNAL_H

struct gco_block;
struct gco_data;

struct split_journal {
    gco_block *store;
    int num_ents;  // the entry count when the journal began
    int count;     // entries saved
    int capacity;
    int *ids;               // their ids
    gco_data *saved;        // their deep copies, in the same order
    split_journal *parent;  // the journal open when this one began, or null
};

// Starts a journal of the store at its present entry count. Journals
// nest: while one is open, an entry saved in a later one is saved in it
// too, so that rolling back a whole face split also undoes the edge cuts
// that went through.
void begin_split_journal(split_journal *j, gco_block *store);

// Saves a copy of entry id before it changes: nothing for an id at or past
// the journal's start count (it is emptied on roll-back) or one saved
// already. 0, or -1 when the copy cannot be made.
int journal_split_entry(split_journal *j, int id);

// Saves copies of n distinct entries at once, for a journal that has saved
// none yet (a journal with saves, or inside another, saves them one by
// one). 0, or -1 when a copy cannot be made.
int journal_split_entries(split_journal *j, const int *ids, int n);

// Puts every saved entry back, empties the entries from the start count up
// to the store's capacity that were filled since, and sets the entry count
// back. The journal is ended.
void rollback_split_journal(split_journal *j);

// Drops the copies: the changes stay.
void end_split_journal(split_journal *j);

#endif
