// Steps of the GD&T stroke reader: the display instance subtype each
// tolerance type of a GD&T object asks for, the plane test of rendered
// records and the move of one record's graphics onto another's.
#ifndef QX_NX_READ_PMI_GDT_STROKE_H
#define QX_NX_READ_PMI_GDT_STROKE_H

#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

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

// The entries from s to count - 1 one GD&T object was rendered into,
// merged when they lie in one plane: the dimension2 records' graphics (and
// with pmi_attr their polyline texts, joined by "\x") go to entry s's
// record and their entries are freed; the other entries (pcurves) move
// down after s in order, the graphics naming them renumbered. Otherwise
// the line saying why. The new count.
int merge_gdt_entries(gco_data *entries, int s, int count);

// Every conic graphic (type 11, sub_type 2) of the records from s to
// *count - 1 whose conic is held in its term_symbols slot: the conic
// stored as an entry of its own at the count (usage 'g', he_id `tag`),
// counted, and the graphic naming it. The entries grow through the
// registered store (reading_store.h) when `count` is its count.
void store_gdt_conics(gco_data *entries, int s, int *count, tag_t tag);

#endif
