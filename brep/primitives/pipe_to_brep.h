// A pipe primitive (psol kind 7: centre-line curves, an outer and an
// optional inner radius) as a B-rep entity table: tube walls along the
// centre line closed by two planar caps, or a ring without caps when a
// chain of arcs closes on itself. Lines and arcs give exact surfaces of
// revolution; every other centre line is swept as rational surfaces
// through circular sections along its Bezier segments.
#ifndef QX_BREP_PRIMITIVES_PIPE_TO_BREP_H
#define QX_BREP_PRIMITIVES_PIPE_TO_BREP_H

#include <cstdint>

#include "brep/primitives/brep_table.h"

struct ppipe;

// The table (empty on entry) of the pipe whose store entry the context
// copies; entries is the array its centre-line ids index. The solid at 0
// takes the context's he_id. The store changes and the changes stay:
// strings of a centre line of several curves become degree-1 pcurves, and
// trimmed pcurves are trimmed in place. 0; -1 after a message, the table
// left empty.
int pipe_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// 1 when the centre line takes the route of exact surfaces of revolution:
// one string, one arc, or a chain of conics only. Each string of a centre
// line of several curves is replaced in the store by its degree-1 pcurve on
// the way.
int is_conic_pipe_centre_line(int curve_count, const int32_t *curve_ids, gco_data *entries);

// The pipe record of a context: its psol's kind-7 record, or null.
const ppipe *pipe_of_context(const prim_brep_context &context);

// The radii of the pipe (the outer first, the bore only when it is above 0
// and below the outer radius) and their count.
int pipe_radii(const ppipe *pipe, double radii[2]);

#endif
