// Element records and their work-file writes: appending a DATA record or an
// INDEX entry, the chain rows, and the running counter kept in the model
// standards element.
#ifndef QX_CATIA4_WRITE_ELEMENTS_ELEMENT_RECORDS_H
#define QX_CATIA4_WRITE_ELEMENTS_ELEMENT_RECORDS_H

#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/write_state.h"

// new: the DATA record of a simple element: identifier (kind 1), doubles
// already in the model's form (kind 2), the point-identifier display (kind
// 4) when point identifiers are displayed, and the pending view-visibility
// list (kind 44), which it takes over. 0, or 1 when memory runs out.
int build_cat_data_rec(cat_write_state *ws, int ident_length, const char *ident, int doubles,
                       const unsigned char *values, unsigned char **record, int *size);
// The identifier display (kind 4) of a point at the three doubles given in
// the model's form, and the closing of a record that may carry the pending
// view-visibility list (kind 44; taken when take_vis): the list is released
// once the record is made, rec_serial advances. 0, or 1 when memory ran out.
void cat_rec_ident_display(cat_rec *r, const unsigned char *xyz);
int end_cat_rec_with_vis(cat_write_state *ws, cat_rec *r, bool take_vis, unsigned char **record, int *size);
// The display flags of a new entry from the current settings (pickable,
// shown, coloured) and its colour byte.
int cat_current_flags(const cat_write_state *ws);
int cat_current_colour_byte(const cat_write_state *ws);
// Fields of an element's entry of the next INDEX address: the current
// layer, display flags and colour, thickness class 2, the next DATA
// address and the length of a DATA record of data_size bytes.
cat_index_fields cat_element_entry_fields(const cat_write_state *ws, int type, int subtype, int data_size);

// new: the 5-dw INDEX entry of a point from the current display settings,
// joined to chain row 1; the element id (the DATA address) goes to
// *element. 0, 3 when memory runs out, or the row's code.
int build_cat_index_entry(cat_write_state *ws, unsigned char **entry, int data_size, int *element);

// Appends a built element (its DATA record, when there is one, then its
// INDEX entry) when status is 0, and frees both: status, or the writer's
// code.
int append_cat_element(cat_write_state *ws, int status, unsigned char *record, unsigned char *entry);

// The calling order for one simple element: its DATA record and point
// INDEX entry built and both appended; the element id goes to *element.
// 0, or the first builder's or writer's code.
int write_cat_simple_element(cat_write_state *ws, int ident_length, const char *ident, int doubles,
                             const unsigned char *values, int *element);

// Appends the record (its word 1 gives the length in dw) to the DATA work
// file and advances next_data_addr: 0, or 4 when the write fails.
int write_cat_data_rec(cat_write_state *ws, const unsigned char *record);
// Appends the entry (its first half-word gives the length in dw) to the
// INDEX work file and advances next_index_addr: 0, or 4.
int write_cat_index_rec(cat_write_state *ws, const unsigned char *entry);
// Appends an INDEX address to a chain row: 0; -2 for a row outside 0-7; 4
// when the row cannot grow; 5, with the row unchanged, when the address
// does not come after the row's last (links are patched in address order).
// A negative address makes the row a row of runs.
// After an append to row 2 the running counter is written into the model
// standards element.
int add_cat_chain_ptr(cat_write_state *ws, int row, int32_t pointer);
// Writes rec_serial into the kind-108 sub-record of the element whose INDEX
// address is head: 0; -2 to -6 when a read or the write fails.
int update_cat_serial_record(cat_write_state *ws, int32_t head);

// Fields of a model-level entry of the next INDEX address: layer 0,
// pickable and shown (0x67), thickness class 2, the next DATA address and
// the length of a DATA record of data_size bytes.
cat_index_fields cat_model_entry_fields(const cat_write_state *ws, int type, int subtype, int data_size);
// new: the entry of the fields, joined to chain row (no row for -1): 0, 3
// when memory runs out, or the row's code (nothing handed out then).
int build_cat_chained_entry(cat_write_state *ws, const cat_index_fields *f, int row, unsigned char **entry);

// Builds an element's DATA record and INDEX entry with the two builders and
// appends both: 0, or the first builder's or writer's code.
typedef int (*cat_data_builder)(cat_write_state *, unsigned char **, int *);
typedef int (*cat_index_builder)(cat_write_state *, int, unsigned char **);
int write_cat_built_element(cat_write_state *ws, cat_data_builder data, cat_index_builder index);

#endif
