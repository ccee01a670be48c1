// Parts of the NX reader's entry that its tests reach.
#ifndef QX_NX_READ_CORE_READER_ENTRY_H
#define QX_NX_READ_CORE_READER_ENTRY_H

// Slots of the entity table for a weighted count n: a hundredfold margin
// for small parts, less as parts grow, never less room for a larger count.
int nx_entity_table_capacity(int n);

#endif
