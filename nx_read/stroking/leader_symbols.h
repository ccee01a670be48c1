// Terminator symbols of leaders (arrowheads, crosses, plus signs, dots and
// circles, datum triangles, squares) stroked into symbol graphics of a
// DIMENSION2 record, in the record's own 2D coordinates and in its units
// (nothing here scales). Arrowheads and triangles are also fitted to the
// leader they sit on: the leader end is moved to meet the symbol instead of
// running through it. Used by the reader's annotation leaders and by the
// plug-in's PMI stroking.
#ifndef QX_NX_READ_STROKING_LEADER_SYMBOLS_H
#define QX_NX_READ_STROKING_LEADER_SYMBOLS_H

struct dimension2;

// Strokes the terminator symbols listed by graphics item `gindex` of
// `record` into `target` (most callers pass one record for both). Symbols
// that already carry graphics are passed over, with an info line; kinds
// without a stroker write "INFO : Unsupported termination symbol ..." and
// add nothing. *count is the number of graphics items of `target` on
// return. Every item made has type 3 (symbol), visible 'y' and the colour,
// font, density and width of its symbol. Always 0.
int stroke_dim2_leader_symbols(dimension2 *target, int *count, dimension2 *record, int gindex);

// The strokers of one symbol (index `symbol` of record's term_symbols),
// appending to `target`: 0, or -1 with an info line when the symbol is not
// of their kind (or an error line when memory runs out), nothing added.
// Arrow (type 1) and double arrow (13): 2 to 12 lines, twice that for 13.
int stroke_dim2_arrow_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);
// Cross (2) and plus (8): two lines across a circle of radius `length`.
int stroke_dim2_cross_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);
int stroke_dim2_plus_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);
// Dot (3) and circle (4) of diameter `diam`: 1 to 10 items.
int stroke_dim2_circle_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);
// Triangle (5): 3 lines, 12 filled.
int stroke_dim2_triangle_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);
// Square (9) of side `diam`: 4 lines, 40 filled.
int stroke_dim2_square_symbol(dimension2 *target, int *count, dimension2 *record, int symbol);

// Writes into the nine items index .. index + 8 of `target` (already
// there) the fill lines of the triangle apex, p0, p1: for f = 0.1 .. 0.9 the
// line from p0 + (apex - p0) f to p1 + (apex - p1) f, styled as the symbol.
void stroke_dim2_fill_lines(dimension2 *target, int index, const double apex[2], const double p0[2], const double p1[2],
                            const dimension2 *record, int symbol);

#endif
