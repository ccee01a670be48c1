// Whole-store reports of attributes run by the listing pass after reading:
// the attribute dump file (the attributes of the part, of every instance and
// of every sub-part as name = value pairs) and the bill of materials (how
// often each sub-part occurs, stored as BOM_PROPERTY texts on the DESIGN).
#ifndef QX_GCO_ATTRIBUTE_DUMP_H
#define QX_GCO_ATTRIBUTE_DUMP_H

#include <cstdint>

struct gco_block;
struct gco_data;
struct Generic_Char_Big_Buffer;
struct Generic_Char_List;

// Code of the bill of materials texts on entry 0.
enum { ATTR_BOM_PROPERTY = 20200114 };

// Writes the file named by the option attributes_file, through a
// temporary file beside it that replaces it only when written whole; an
// error line (and the read status) when it cannot be written.
void print_gco_attributes(gco_block *store);
// Appends the entry's attributes as keys and values; nothing for id -1 or
// an entry without attributes. Only the names of the include list when one
// was read (read_attribute_include_list).
void collect_entity_attribute_pairs(gco_block *store, int id, Generic_Char_Big_Buffer *keys,
                                    Generic_Char_Big_Buffer *values);
// The text of one attribute row into buffer (size bytes, cut to fit): texts
// with carriage returns and newlines as blanks, numbers joined by blanks.
// 1 when text was produced, else 0.
int format_attribute_values(gco_data *entries, int id, int row, char *buffer, int size);
// One name a line (newline and carriage return removed); the list then
// filters collect_entity_attribute_pairs. An absent path clears it. Read
// only from a regular file of settings size, with an error line for one
// refused; 1 when read, else 0 (no list: every name goes).
int read_attribute_include_list(const char *path, Generic_Char_List *list);

// Adds "BOM: Part|Assy: <name>: Quantity <n>" per sub-part and the Input
// line to entry 0; the result of the last one added.
int print_ditto_bom(gco_block *store);
// DITTO entries below a DITTO (each DITTO among its DETAIL's members counts
// 1 and its own); 0 for other entries.
int count_nested_dittos(gco_block *store, int id);
// 1 when the entry is a DETAIL with a DITTO among its members.
int detail_has_dittos(gco_block *store, int id);

#endif
