// Element identifiers: the prefix of the element's family and its counter
// ("*PT12   "), 8 characters while the counter is below 10000 and 16 from
// there on, or the identifier taken from the entity's TAG; and reading an
// element's identifier back from its DATA record.
#ifndef QX_CATIA4_WRITE_ELEMENTS_ELEMENT_IDENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_ELEMENT_IDENTS_H

#include "catia4_write/file/write_state.h"

// Fills out with exactly length characters and a NUL: the TAG identifier
// when TAG identifiers are on and one is set, else the prefix and the
// counter, blank-padded. Returns 0.
int make_cat_ident(const cat_write_state *ws, const char prefix[4], int counter, char *out, int length);
int util_int_power(int a, int n);
// The identifier prefix of a family ("*PT ", "*CRV", ...).
const char *cat_ident_prefix(int family);
// The next identifier of a family, in the model's character set, into out
// (room for 97 bytes): its length (8, 16 or the TAG's), the family's
// counter advanced.
int make_cat_family_ident(cat_write_state *ws, int family, char *out);

// Both read the identifier of an element back, as stored (EBCDIC in an MVS
// model), cut to capacity - 1 bytes and terminated; the length in bytes
// goes to *length. ier 901 when the DATA work file cannot be read.
void get_ident_wr(cat_write_state *ws, int *model, int *element, int *length, char *ident, int capacity, int *ier);
void read_ident_wr(cat_write_state *ws, int *model, int *element, int *length, char *ident, int capacity, int *ier);

#endif
