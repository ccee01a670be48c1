// Store character codes back to the bytes of a CATIA V4 font, through the
// reader's character tables turned round.
#ifndef QX_CATIA4_WRITE_ENTITIES_CHAR_MAPPING_H
#define QX_CATIA4_WRITE_ENTITIES_CHAR_MAPPING_H

#include <cstdint>

// The byte (0-255) of the store code in the first table of the system id
// and, for a number below 1, of the name (else of the number) that holds
// it: 0; -1 with *code 0 when no such table holds it.
int find_cat_char_code(int system, int *code, int number, const char *name, int32_t store_code);

#endif
