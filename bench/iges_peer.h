// The peer of the end-to-end benchmark: Open CASCADE's IGES import (read
// and transfer) of the same points and lines, or of the mixed model, built only when Open CASCADE
// and its data exchange libraries are found.
#ifndef QX_BENCH_IGES_PEER_H
#define QX_BENCH_IGES_PEER_H

#include <string>

// Writes an IGES file (millimetres) of `points` points at (i, 0.5 i, 1) and
// `lines` lines from (i, 0, 0) to (i, 10, 0): the geometry of
// tmw_bulk_model. False when the file cannot be written.
bool write_bulk_iges(const std::string &path, int points, int lines);

// Writes an IGES file (millimetres) of the geometry of tmw_mixed_model:
// points, lines, circular arcs and cubic B-splines in its order.
bool write_mixed_iges(const std::string &path, int elements);

// Writes an IGES file (millimetres) of the geometry of tmw_fed_mixed_model
// with its share of surfaces, through Open CASCADE's IGES writer: points,
// lines, arcs, ellipses, parabolas, hyperbolas (104 conic arcs), cubic
// B-splines and bicubic B-spline surfaces in its order.
bool write_fed_mixed_iges(const std::string &path, int elements, int surface_percent);

// Reads and transfers the file; the number of shapes made, -1 on failure.
int import_iges_occt(const std::string &path);

#endif
