// Element access on the loaded blocks of the current model: INDEX entries
// (type, subtype, plane, visual bytes, chain link, tagged pointers, DATA
// address) and DATA records (numbered sub-records, continuation records),
// reader types, and the synthetic elements written into the blocks in
// memory. Addresses are dw numbers p (1-based), byte offsets 8(p-1) or word
// indexes 2(p-1), as each routine says; an element is named by the dw
// number of its DATA record. Every read is checked against its block.
#ifndef QX_CATIA4_READ_ELEMENT_ACCESS_H
#define QX_CATIA4_READ_ELEMENT_ACCESS_H

#include <cstdint>

// Statuses of this layer.
enum {
    CAT_EA_OUTSIDE = -2,   // read outside the block
    CAT_EA_NO_BLOCK = -3,  // missing block, or a DATA offset below 16
    CAT_EA_BAD_OCCURRENCE = -4,
    CAT_EA_NOT_FOUND = -5,
    CAT_EA_TOO_FEW = -6,
    CAT_EA_NO_NEXT = -9,
    CAT_EA_UNREADABLE = -999,
    CAT_EA_NO_MEMORY = -9999,
    CAT_EA_IDENT_UNREADABLE = 1992,
    CAT_EA_MEMBER_KIND = 1997,
    CAT_EA_MEMBER_NO_RANGE = 1998,
};

// Bounds-checked big-endian reads of one unit of a block at a byte offset:
// 0, CAT_EA_OUTSIDE or CAT_EA_NO_BLOCK.
int cat_read_word(int kind, int64_t byte, int32_t *out);
int cat_read_half(int kind, int64_t byte, int32_t *out);
int cat_read_byte(int kind, int64_t byte, int32_t *out);

int read_cat_block(int unused, int kind, int offset, int count, void *destination);
int read_cat_data(int offset, int length, void *destination);
int get_cat_ira(int chain);
int get_cat_data_ptr(int index_offset);
int get_cat_index_ptr(int data_offset);
int get_cat_index_head(int index_offset, int *type, int *subtype, int *plane);
int get_cat_chain_next(int index_offset);
int get_cat_index_link(int index_offset);
int get_cat_index_nptr(int index_offset);
int get_cat_index_ptr_n(int index_offset, int k);
int get_cat_index_tagged_ptr(int index_offset, int k, int *tag_out);
int find_cat_tagged_ptr(int index_offset, int tag, int count);
int get_cat_ent_ptr(int word_index, int word);
int get_cat_ent_type(int word_index);
int get_cat_ent_subtype(int word_index);
int get_cat_ent_type_at(int index_offset);
int get_cat_ent_subtype_at(int index_offset);
int get_cat_ent_plane(int index_offset);
int get_cat_half(int32_t word, int half);

// Sub-records. The buffer of read_cat_sub_record is the caller's to free.
int find_cat_sub_record(int data_offset, int number, int occurrence, int *offset_out, int *length_out);
unsigned char *read_cat_sub_record(int data_offset, int number, int occurrence, int *length_out, int *status);
// Copies at most capacity bytes of the first sub-record numbered number.
void read_cat_sub_record_into(const int *data_offset, int capacity, int number, void *buffer, int *status);
// Sub-record 1 of the element, at most 80 bytes, into a buffer of 81 bytes
// (terminated), as stored.
void read_cat_ident(int unused, int element, int *length_out, char *buffer, int *status);
int get_cat_data_next(int data_offset);
int find_cat_std_record(int subtype, int *data_out);

// Synthetic elements.
int resolve_cat_data_ptr(int word_index);
// A member of a composite curve as a stand-alone element: a line member
// (reader type -10) a line, a curve member (-8, -9) a curve, and a member
// that is a composite itself (CAT_COMPOSITE_MEMBER: its count in its own
// sub-record 2, its first member at its word 12, its members chained by
// word 11) a composite curve (reader type 24) whose members are that
// member's. CAT_EA_MEMBER_KIND for any other type, CAT_EA_MEMBER_NO_RANGE
// for a curve member without range or a composite member without members.
enum { CAT_COMPOSITE_MEMBER = -12 };
void make_cat_member_element(int word_index, int *element_out, int *status);

// DATA byte offset 8(e-1) of element e's record; -1 when e is not positive
// or names no offset a block can have.
int cat_record_of(int element);
// The number of steps a walk along chains or pointers may take: the
// element-count bound, but never more entries than the INDEX block holds
// (a damaged MODEL word 44 must not turn a loop into a long run).
int cat_walk_bound(void);
// INDEX word position of the entry of workspace wsp (a dw number, as MODEL
// word 648 and the current-workspace cell hold it); -1 when wsp names no
// place inside the INDEX section, so that no damaged value is computed with.
int cat_wsp_word(int wsp);
// Damage that an element walk meets at an INDEX entry (word position) is
// reported once per model however many walks pass it, and counted as a
// read error: the element is never dropped without a word.
void report_cat_entry_damage(int word_index, const char *what);
// Forgets the entries reported; when the model's access state is released.
void forget_cat_entry_damage(void);
// The DATA address of the entry at a word position as stored, and whether
// it names a record inside the DATA block (0 is no address: an entry whose
// record the access layer makes itself).
int cat_entry_data_address_ok(int word_index, int32_t *address);

// Element number (DATA dw number) and the INDEX byte offset of its entry;
// -1 when the record cannot be read or names no entry.
int cat_entry_of_element(int element);
// Element number of the entry at an INDEX byte offset (0 when it has none).
int cat_element_of_entry(int index_offset);

#endif
