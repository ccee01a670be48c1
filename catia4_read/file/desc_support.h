// Sub-record lookups and bounded copies shared by the description builders.
#ifndef QX_CATIA4_READ_DESC_SUPPORT_H
#define QX_CATIA4_READ_DESC_SUPPORT_H

struct cat_sub {
    bool found;
    int record;  // DATA byte offset of the record that holds it (-1 unknown)
    int header;  // DATA byte offset of the header
    int data;    // DATA byte offset of the data
    int bytes;   // data length in bytes (from the 32-bit length)
    int l16;     // 16-bit length in dw, header included
    int l32;     // 32-bit length in dw, header included
};

// The first sub-record numbered number of the element's record or its one
// continuation: 0, CAT_DESC_NO_SUB or CAT_DESC_UNREADABLE.
int desc_find(int element, int number, cat_sub *out);
// The record walk for the n numbers; each keeps its first occurrence (its
// last when last is true). Stops once all are found (never when last).
// Returns 0 when the walk stopped so, else the walk's status.
int desc_walk(int element, int rule, const int *numbers, int n, cat_sub *out, bool last);
// Copies count dw of the sub-record from its dw from into desc at dw at;
// nothing is written past capacity dw. CAT_DESC_UNREADABLE when the
// sub-record does not hold them.
int desc_copy(unsigned char *desc, int capacity, int at, const cat_sub &sub, int from, int count);
// The sub-record whose header is at that DATA byte offset, in the record
// at record (-1 unknown).
void desc_fill(cat_sub *out, int header, int record);
// Element of the entry at an INDEX byte offset, from the element's entry.
int desc_entry(int element);

#endif
