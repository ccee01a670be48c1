// The peer of the vo2406_v4write benchmark: an NX stand-in part file read
// line by line by a small scanner (no JSON document), its points, lines, arcs and B-spline curves made as Open
// CASCADE geometry and written as IGES through IGESControl_Writer. Built
// only when Open CASCADE and its data exchange libraries are found.
#ifndef QX_BENCH_IGES_WRITE_PEER_H
#define QX_BENCH_IGES_WRITE_PEER_H

#include <string>

// Reads the part file, writes the IGES file; the number of entities
// written, -1 when a file cannot be read or written.
int write_part_as_iges_occt(const std::string &part, const std::string &iges);

#endif
