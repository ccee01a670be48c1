// 2D symbol elements: the symbol definition (its figures as a list of nfig
// entries, with centre and radius) and the symbol occurrence that places it
// in the current view; the nfig entry buffer those figures are collected in,
// with the common 8-byte head of an entry, and the terminator entry that ends
// a dimension line.
#ifndef QX_CATIA4_WRITE_ELEMENTS_SYMBOL_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_SYMBOL_ELEMENTS_H

#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/write_state.h"

#include <cstdint>
#include <vector>

// The nfig entries of one symbol, owned by the caller that collects them.
// Every entry is a whole number of double words, so the size is always a
// multiple of 8.
typedef std::vector<uint8_t> nfig_buffer;

// Figure codes of the entries.
enum {
    NFIG_POINT = 80,
    NFIG_LINE = 81,
    NFIG_ARC = 82,
    NFIG_ELLIPSE = 86,
    NFIG_PARABOLA = 87,
    NFIG_HYPERBOLA = 88,
    NFIG_CURVE = 89,
    NFIG_TEXT = 98,
    NFIG_TERMINATOR = 100,
};

// Codes of the symbol routines besides CAT_ELEMENT_FAILED.
enum { CAT_SYMBOL_NO_MEMORY = -1 };

// Room for one more entry of bytes at the end of the buffer (zeroed): its
// start, or null when the buffer cannot grow (the buffer is then as it was).
unsigned char *grow_nfig_buffer(nfig_buffer *entries, int bytes);
// The colour byte of an entry: 128 + colour - 1, 128 for no colour.
int nfig_colour_code(int colour);
// The line type byte of an entry: (line type - 1) * 16.
int nfig_line_code(int line_type);
// The 8-byte head: length in dw, code, sub-code, layer, colour byte,
// thickness class and line type byte as given.
void put_nfig_head(unsigned char *out, int dw, int code, int sub_code, int layer, int colour_byte, int thickness,
                   int line_byte);

// The definition's DATA record: identifier (already in the model's
// character set), the entries unchanged, the centre as two floats and the
// radius, 48 blanks. 0, or -1 when memory runs out.
int build_cat_symbol_def_rec(cat_write_state *ws, int ident_length, const char *ident, int entries_size,
                             const unsigned char *entries, double centre_x, double centre_y, double radius,
                             unsigned char **record, int *size);
// Its INDEX entry on the current layer, never coloured, joined to chain row
// 5; the INDEX address and the element id (DATA address) go out. 0, -1 when
// memory runs out, or the row's code.
int build_cat_symbol_def_index(cat_write_state *ws, unsigned char **entry, int data_size, int unused,
                               int32_t *index_addr, int *element);
// The occurrence's DATA record: placed at the origin, angle 0, scale 1.
int build_cat_symbol_occ_rec(cat_write_state *ws, unsigned char **record, int *size);
// Its INDEX entry on the view plane with the current layer and colour,
// pointing at the definition's INDEX address, joined to chain row 1; the
// element id (DATA address) goes out.
int build_cat_symbol_occ_index(cat_write_state *ws, unsigned char **entry, int data_size, int view_plane,
                               int32_t definition, int *element);

// Appends the terminator entry of a dimension line whose head is at start
// and whose tail is at end (points of three doubles; z not used): end x and
// y, the direction angle from end to start, their x-y distance and the size. status 0, or -1 when the buffer
// cannot grow (it is left as it was).
void add_nfig_terminator(cat_write_state *ws, const double start[3], const double end[3], double size, int kind,
                         int thickness, int line_type, int layer, int colour, nfig_buffer *entries, int *status);

#endif
