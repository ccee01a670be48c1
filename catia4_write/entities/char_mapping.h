// Store character codes back to the CATIA V4 character codes of a graphism
// (character set), through the reader's character tables turned round; and
// the list of the graphisms of a system.
#ifndef QX_CATIA4_WRITE_ENTITIES_CHAR_MAPPING_H
#define QX_CATIA4_WRITE_ENTITIES_CHAR_MAPPING_H

#include <cstdint>

// The CATIA code (1-255, 0 only where no other code shows it) of the store
// character in the first table of the system that holds it, chosen by name
// when number is below 1, else by number: 0; -1 with *code 0 when no such
// table holds it.
int map_gco_char_catia(int system, int *code, int number, const char *name, int32_t store_code);

// Heap lists of the numbers and names (each a heap copy) of the system's
// tables in table order; the caller frees both and every name. The count
// (0 for none), or -1 when no table is set up or the lists cannot be held.
int get_graphism_names(int system, int **numbers, char ***names);

#endif
