// Steps of the GD&T stroke reader: the display instance subtype each
// tolerance type of a GD&T object asks for, the plane test of rendered
// records and the move of one record's graphics onto another's.
#ifndef QX_NX_READ_PMI_GDT_STROKE_H
#define QX_NX_READ_PMI_GDT_STROKE_H

#include <vector>

struct dimension2;

// 1 when any of the nine entries of the two 3 x 3 matrices differ by
// more than 1e-5, else 0.
int util_matrix3_differ(const double a[9], const double b[9]);

// The source's graphics appended, in order, to the target's; the source
// is left without graphics. Nothing moves when the list cannot grow. 0,
// or -1 for that.
int move_dim2_graphics(dimension2 *target, dimension2 *source);

// The display instance subtype asked for by each of the n tolerance
// types (-1: none), from the size request (a size or the first directed
// tolerance 1 when 0, a frame -1) and the area request (a circular target
// area among them). `symbol_rendered`: the datum identifier's rendered
// symbol is already in the store (then its type asks for none).
std::vector<int> gdt_stroke_subtypes(const int *types, int n, bool symbol_rendered);

#endif
