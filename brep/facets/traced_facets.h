// The closed pieces found by the facet tracer turned into polygons of the
// face's point store: the normal of the grid triangle they lie in, the
// order of their ids following the face's direction, and the holes that lie
// wholly inside one grid triangle and inside the piece added as its inner
// loops.
#ifndef QX_BREP_TRACED_FACETS_H
#define QX_BREP_TRACED_FACETS_H

#include <cstdint>

struct ogl_point_store;
struct grid_cell;
struct trace_state;

// The piece (count ids, counter-clockwise) of the triangle in state. 0, or
// -1 with a tracing error when the list is longer than the trace buffer
// (cap ids): nothing is emitted then.
int emit_traced_facet(const trace_state *state, const int32_t *ids, int count, int cap, const grid_cell *cells,
                      const int32_t *catids, const int32_t *flags, ogl_point_store *store);

// One polygon of one loop (fewer than 3 ids: none); ids reversed and the
// normal negated for dirn -1. Growth failures drop it (reported there).
void add_single_loop_poly(const int32_t *ids, int count, const double normal[3], int dirn, ogl_point_store *store);

// One polygon of several count-prefixed loops (total ints); each loop's ids
// reversed for dirn -1.
void add_multi_loop_poly(int nloops, const int32_t *loops, int total, const double normal[3], int dirn,
                         ogl_point_store *store);

// The points' coordinates in a triangle's plane (origin and two axes as
// they are), the first repeated at the end: 2 (count + 1) doubles.
void facet_plane_coords(const ogl_point_store *store, const int32_t *ids, int count, const double origin[3],
                        const double axis1[3], const double axis2[3], double *coords);

// 1 when the point lies inside the loop (coordinates as above), else 0.
int point_in_facet_loop(const double *coords, int count, const ogl_point_store *store, const double origin[3],
                        const double axis1[3], const double axis2[3], int point);

#endif
