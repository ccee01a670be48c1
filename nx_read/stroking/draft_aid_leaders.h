// Leader lines and terminator symbols of NX labels and GD&T symbols, which
// NX reports apart from their rendered text: leader segments as pairs of
// 3D points (x and y taken as the annotation plane's), arrows as small
// records. Graphics are in the record's 2D coordinates and units.
#ifndef QX_NX_READ_STROKING_DRAFT_AID_LEADERS_H
#define QX_NX_READ_STROKING_DRAFT_AID_LEADERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;

// Segment k of a leader line (six doubles per segment, x1 y1 z1 x2 y2 z2)
// as a leader line item, in the colour, font and density of the aid's
// integer preferences 53, 54 and 55 (counted from 0). 0, or -1 without
// memory.
int add_leader_segment_to_dim2(dimension2 *dim2, const double *segments, int k, const int *int_prefs);

// 1 when the PMI feature control frame has a leader whose terminator is
// all-around (its builder's leaders), 0 when it has none or NX failed
// (the failure written to standard output), -1 when the object is no
// feature control frame.
int is_all_around_leader(tag_t tag);

// The all-around circle (radius a third of the first sub-text's height,
// a full turn) where the last two leader lines of a single two-line leader
// meet. 0, or -1 (nothing changed) without a text and sub-text, unless the
// record has exactly two leaders, or without memory.
int add_all_around_circle_to_dim2(dimension2 *dim2);

// One terminator symbol made of an NX arrow (type 1 to 15, fill flag,
// origin, angle in radians, size), hung on the nearest end, within 0.1 mm,
// of a leader line from item `first` on: first among lines along the
// arrow, then among all. 0, or -1 (nothing changed) for an arrow type
// without a symbol, no line near enough, a line that already has a symbol,
// or no memory.
int attach_arrow_to_dim2_leader(dimension2 *dim2, int first, const double origin[3], int type, int filled, double angle,
                                double size);

// Symbols from .. to - 1: each position (x, y, depth of the first text)
// becomes m2 . (m1 . p), and arrows' angles turn with it (m1, m2 row-major
// 3x3). 0, or -1 with an error line without a text block, without symbols
// or for a range past the symbols.
int reorient_dim2_symbols(dimension2 *dim2, int from, int to, const double m1[9], const double m2[9]);

#endif
