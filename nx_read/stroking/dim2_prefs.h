// What the annotation readers do to a DIMENSION2 record once its segments
// are walked: the drafting preferences they read it with, the graphics put
// in order of their kind, dimension lines that are really leaders retyped,
// the colours, fonts and densities of graphics and terminator symbols from
// the preferences, and assorted parts that are rendered balloons marked.
#ifndef QX_NX_READ_STROKING_DIM2_PREFS_H
#define QX_NX_READ_STROKING_DIM2_PREFS_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/nx_drf_conventions.h"

// The drafting preferences of object `tag` (UF_DRF_ask_object_preferences,
// checked): when NX refuses them, the part's; when those fail too, every
// integer 1 and every real 0, with a warning. 0 for the object's own, 1
// for a fallback. `context` names the check (null: "calling
// UF_DRF_ask_object_preferences").
int ask_dim2_object_prefs(int tag, nx_drf_prefs *prefs, const char *context = nullptr);

// Graphics of type 0 (dimension) first, then type 2 (leader), then the
// rest, each group in its old order; the symbols' links follow.
void sort_dim2_graphics_by_kind(dimension2 *record);

// One symbol, a triangle, and one text block of one framed sub-text: every
// dimension line becomes a leader.
void fix_dim2_triangle_leaders(dimension2 *record);
// A GD&T record (dim_type 10) of one symbol and two lines, a dimension line
// then a leader, that share an end with the symbol at a free end (1e-4 in
// x and y): the first becomes a leader too.
void fix_dim2_gdt_leader(dimension2 *record);

// One graphic from the triple MPI[first], MPI[first + 1], MPI[first + 2]
// (colour, font 1 to 7 else 1, density 2 or 3 else 1, width -1).
void set_dim2_graphic_pref(dimension2 *record, const nx_drf_prefs &prefs, int first, int index);
// Every graphic: the first dimension line and the first leader MPI[48..50],
// the second dimension line MPI[51..53], the first extension line
// MPI[42..44], the second MPI[45..47], any other MPI[42..44] for an
// extension line, else MPI[48..50]. The indexes of the first dimension
// line and the first extension line (-1 when none) into the outs (either
// may be null).
void set_dim2_graphics_prefs(dimension2 *record, const nx_drf_prefs &prefs, int *first_dimension, int *first_extension);
// One symbol from a triple: colour and int_colour, font and density.
void set_dim2_symbol_pref(dimension2 *record, const nx_drf_prefs &prefs, int first, int index);
// The first symbol from MPI[54..56], the second from MPI[57..59].
void set_dim2_symbol_prefs(dimension2 *record, const nx_drf_prefs &prefs);

// An assorted-parts record (dim_type 16) with graphics, no symbol and one
// text block is rendered: sub_type 99, and dim_type `blank_type` when that
// block's only sub-text is one blank. 1 when it was marked, else 0.
int mark_dim2_rendered_assorted(dimension2 *record, int blank_type);

// The direction of graphic `index` in degrees in (-180, 180] when it is a
// line, else 0 (also for -1 or an index outside the graphics).
double dim2_line_angle(const dimension2 *record, int index);

#endif
