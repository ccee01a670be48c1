// The NX reader's main entity loop: the listed objects of one part into
// store items, by kind, with the reporting of each.
#ifndef QX_NX_READ_CORE_ENTITY_LOOP_H
#define QX_NX_READ_CORE_ENTITY_LOOP_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Reads the listed objects of the part into the store, which grows as it
// needs: the number of entries in use after the read, or -1 when the
// solid lists cannot be had.
int read_ug_gco(gco_block *store, const tag_t *list, int listed, const char *part_name);

// "<label> NX id <tag> [ident <name>] layer <l> colour <c> processed - gco id <id>" at read level.
void print_processed_ent_ug(tag_t tag, int layer, const char *label, int gco_id, int colour);
// The same line for an object (not NULL_TAG) whose name the caller has
// already asked: `name` empty when it has none.
void print_processed_named_ug(tag_t tag, int layer, const char *label, int gco_id, int colour, const char *name);
// "Error for UG id <tag> [ident <name>] type <label>" at error level.
void print_read_error_ug(tag_t tag, const char *label);
// The object's NX name (a buffer of UF_OBJ_NAME_BUFSIZE) and its length;
// empty and 0 when it has none.
void get_ug_obj_name(const tag_t *tag, int *length, char *name);

#endif
