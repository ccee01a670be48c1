// Growing a DIMENSION2 record by the graphics and terminator symbols its
// leaders and their symbols are drawn with. Every addition is all or
// nothing: when memory runs out the record keeps what it had.
#ifndef QX_NX_READ_STROKING_LEADER_GRAPHICS_H
#define QX_NX_READ_STROKING_LEADER_GRAPHICS_H

struct dimension2;
struct dim2_graphics;
struct dim2_term_symbol;

// Appends m zeroed graphics items (visible 'y', line_width -1.0, no
// symbols) and returns the index of the first, or -1 (with an error line
// naming `who`) when memory cannot be had.
int reserve_dim2_graphics(dimension2 *d, int m, const char *who);

// Appends one zeroed terminator symbol (visible 'y', line_width -1.0) and
// returns its index, or -1 as above.
int reserve_dim2_symbol(dimension2 *d, const char *who);

// Lists symbol s on graphics item g (its term_symbols grows by one): 0, or
// -1 without memory.
int list_symbol_on_graphic(dim2_graphics *g, int s);

// A line item from (x1, y1) to (x2, y2).
void set_dim2_line(dim2_graphics *g, int type, double x1, double y1, double x2, double y2);
// An arc item.
void set_dim2_arc(dim2_graphics *g, int type, double cx, double cy, double radius, double start, double end);
// Colour, font, density and width of an item.
void set_dim2_style(dim2_graphics *g, int colour, int font, int density, double width);
// Appends an item of `type` referring to the pcurve entry `id` (solid,
// normal density, width -1): 0, or -1 without memory.
int append_dim2_pcurve_item(dimension2 *d, int type, int id, int colour);

#endif
