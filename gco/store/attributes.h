// Attribute lists: named, numbered values that travel with a store entity
// from reader to writer (user attributes of the source model and the
// translators' own numbered attributes).
#ifndef QX_GCO_ATTRIBUTES_H
#define QX_GCO_ATTRIBUTES_H

#include <cstdint>

struct gco_data;

// Item flags.
enum {
    ATTR_KNOWN = 'k',   // the translators' own attribute
    ATTR_UNKNOWN = 'u'  // any other (the source model's user attributes)
};

// Code of the view visibility bit mask: cell 0 the entry count n, cell 1 a
// mask of (n + 8) / 8 bytes.
enum { ATTR_VIEW_VIS_BITMASK = 1 };

// One value cell: 8 bytes whatever the type.
union gco_attr_cell {
    char c;
    double d;
    float f;
    int32_t i;
    int16_t s;
    char *t;  // owned by the item
    void *p;  // the mask of code 1
};

// Names are cut to GCO_ATTR_NAME_SIZE - 1 characters.
enum { GCO_ATTR_NAME_SIZE = 80 };

// An item is small: a store has one or two per entity (its TAG and COLOUR).
struct Gco_attribute {
    char flag;  // 'k' or 'u'
    char type;  // 'c', 'd', 'f', 'i', 's' or 't'
    int16_t count;
    int32_t code;
    const char *name;       // at most 79 characters, shared by every item of
                            // that name (gco_shared_name); never null
    gco_attr_cell *values;  // count cells, owned by the item
};

struct attributes {
    int16_t count;
    int16_t room;          // items the array holds; appending doubles it
    Gco_attribute *items;  // null when there are none
};

// Constructor modes and modify operations.
enum {
    ATTRIBUTES_EMPTY = 0,
    ATTRIBUTES_ARGS = 1900,    // (1900, n, {code, flag, name, type, count, values...}...)
    ATTRIBUTES_COPY = 1901,    // (1901, n, const Gco_attribute *items)
    ATTRIBUTES_ARRAYS = 1902,  // (1902, n, {code, flag, name, type, count, array}...)
    ATTRIBUTES_REPLACE = '=',  // argument: attributes ** of the source
    ATTRIBUTES_APPEND = 'c',   // argument: attributes ** of the source
    ATTRIBUTES_ADD = 'e',      // argument: const Gco_attribute *
    ATTRIBUTES_REMOVE = 'g'    // argument: the code (int)
};

// A new copy of a text of an attribute value; a null text gives "".
char *copy_attribute_text(const char *text);

attributes *create_attributes(int mode, ...);
// create_attributes with room for `room` items kept in a list of arrays
// (mode 1902) or arguments, when it holds fewer: an item appended after
// (append_attribute) then takes no new array. Room under the count made is
// the count.
attributes *create_attributes_with_room(int room, int mode, ...);
// Appends one item made from an array of `count` values of the type's
// natural width (as mode 1902 makes it) to the list at `address`, making
// the list when there is none: the one-item list and its copy that adding
// through create_attributes and add_attributes_to_entity would take are
// not made. 0, or -1 (reported as create_attributes reports it) with the
// list as it was.
int append_attribute(attributes **address, int code, int flag, const char *name, int type, int count,
                     const void *values);
attributes *modify_attributes(attributes **address, int op, ...);
attributes *copy_attributes(attributes **address);
void free_attributes(attributes **address);
void free_attribute(Gco_attribute *item);

// Merges a prepared list into an entry: a copy when the entry has none,
// appended otherwise. 0 when the entry has a list afterwards, else -1. The
// caller keeps its list.
int add_attributes_to_entity(gco_data *entries, int id, attributes *list);
int delete_attribute(gco_data *entries, int id, int row);
int delete_attributes_by_code(gco_data *entries, int id, int code);
// Removes every item whose code is one of codes[0 .. n-1] in one pass over
// the entry's list, keeping the others in order, and cuts the item array to
// what is left (fit_entity_attributes). 0, or -1 when the cut array could not
// be had (the items are gone, the array keeps its room).
int delete_attributes_and_fit(gco_data *entries, int id, int n, const int *codes);
// Cuts the entry's item array to the items it holds (an array grows by
// doubling and keeps its room when items go). 0, or -1 without memory,
// the array as it was.
int fit_entity_attributes(gco_data *entries, int id);

// Lookup.
int get_attribute_index(gco_data *entries, int id, int code, int *row);
int find_entity_attribute(gco_data *entries, int id, int code, int *pos);
int check_attribute_code(gco_data *entries, int id, int code);
int get_attribute_value_count(gco_data *entries, int id, int row, int *n);

// The first item of `code` whose type is `type` (any type for 0) and that
// holds at least min_count values, or null.
Gco_attribute *find_attribute_item(gco_data *entries, int id, int code, char type, int min_count);

// Values by row: n is the caller's capacity on entry, the row's count on
// success; -1 when the row does not fit (then exactly n were copied).
int get_attribute_double_values(gco_data *entries, int id, int row, int *n, double *doubles);
int get_int_arr_attribute(gco_data *entries, int id, int row, int *n, int32_t *ints);
int get_attribute_text_values(gco_data *entries, int id, int row, int *n, char **texts);
int get_attribute_text_array(gco_data *entries, int id, int row, int *n, char ***texts);

// Values by code: the first item of the code with the right type.
int get_int_attribute_by_code(gco_data *entries, int id, int code, int32_t **ints);
char *get_text_attribute_by_code(gco_data *entries, int id, int code);

// Adders: one item each; 0, or -1 when it cannot be made or merged.
int add_text_attribute(gco_data *entries, int id, int code, const char *name, const char *text);
int add_int_attribute(gco_data *entries, int id, int code, const char *name, int32_t value);
int add_double_attribute(gco_data *entries, int id, int code, const char *name, double value);
int add_int_arr_attribute(gco_data *entries, int id, int code, const char *name, int n, const int32_t *ints);
int add_double_arr_attribute(gco_data *entries, int id, int code, const char *name, int n, const double *doubles);
int add_text_attribute_k_u(gco_data *entries, int id, int code, const char *name, const char *text, char flag);
int add_int_attribute_k_u(gco_data *entries, int id, int code, const char *name, int32_t value, char flag);
int add_double_attribute_k_u(gco_data *entries, int id, int code, const char *name, double value, char flag);
int add_int_arr_attribute_k_u(gco_data *entries, int id, int code, const char *name, int n, const int32_t *ints,
                              char flag);
int add_double_arr_attribute_k_u(gco_data *entries, int id, int code, const char *name, int n, const double *doubles,
                                 char flag);
void add_int_attribute_if_new(gco_data *entries, int id, int code, const char *name, int32_t value);

// Rewriting the values of a row.
int resize_attribute_values(gco_data *entries, int id, int row, int n, char type);
int set_attribute_double_values(gco_data *entries, int id, int row, int n, const double *doubles);
int set_attribute_text_values(gco_data *entries, int id, int row, int n, const char *const *texts);
// Appends n values of the row's type, from an array of the type's natural
// width, to the end of the row; the cell array grows geometrically. -1, with
// the row unchanged, for a missing row, a text row, the view mask (code 1),
// more than 32767 values or a failed allocation.
int append_attribute_values(gco_data *entries, int id, int row, int n, const void *values);

// Appends the view visibility mask (code 1, "VIEW ENT VIS BITMASK", 'k',
// 'i'): cell 0 the entry count n, cell 1 the mask of (n + 8) / 8 bytes. The
// item takes the mask, a block from malloc, on success; on failure (-1) the
// caller keeps it. A null mask is a view that shows every entry: a draft of
// many views over a large model would otherwise hold a block of the whole
// store's size for each view; whoever first erases an entry in such a view
// makes its block (view_mask_to_change).
int add_view_mask_attribute(gco_data *entries, int id, int32_t n, void *mask);

// The block of a view mask item, made (every bit set) when the view showed
// every entry without one; null when no memory is left.
unsigned char *view_mask_to_change(Gco_attribute *item);

#endif
