// Word access to elements already written: the INDEX address of an element
// (word 0 of its DATA record), the words of an INDEX entry (word w of the
// entry at INDEX address A lies at word address 2A - 1 + w), and the
// reference count in bytes 34-35 that each pointing element raises.
// Values are handled in host order; the work files hold them big-endian.
#ifndef QX_CATIA4_WRITE_ELEMENTS_ELEMENT_LINKS_H
#define QX_CATIA4_WRITE_ELEMENTS_ELEMENT_LINKS_H

#include "catia4_write/file/write_state.h"

#include <cstdint>
#include <vector>

// Tags of pointer words: ring members of one object, sub-element partners,
// a face-support plane.
enum { CAT_TAG_RING = 0x7A, CAT_TAG_PARTNER = 0x7C, CAT_TAG_PLANE = 0x18 };

inline int32_t cat_tagged(int tag, int32_t address)
{
    return int32_t((uint32_t(tag) << 24) | (uint32_t(address) & 0xFFFFFFu));
}

// The INDEX address of element (a DATA address): 0, or -1 when the word
// cannot be read or the element lies outside what was written.
int cat_element_index(cat_write_state *ws, int32_t element, int32_t *address);
// Word w of the entry at INDEX address a: 0, or -1.
int cat_read_entry_word(cat_write_state *ws, int32_t a, int w, int32_t *value);
int cat_write_entry_word(cat_write_state *ws, int32_t a, int w, int32_t value);
// Adds 1 to the word at bytes 32-35 of the entry at a (its reference
// count in the low half): 0; read_code or write_code when that fails.
int cat_raise_ref_count(cat_write_state *ws, int32_t a, int read_code, int write_code);

// The INDEX addresses of n elements, for the plain pointers of an element
// that lists them (faces of a skin or volume, edges of a face), each one's
// reference count raised: 0; 951 a DATA word, 952 and 953 the count.
int list_cat_element_pointers(cat_write_state *ws, const int *ids, int n, std::vector<int32_t> *pointers);

#endif
