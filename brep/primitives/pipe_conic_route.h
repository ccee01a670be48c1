// The conic route of the pipe converter: a centre line of one straight
// string or a chain of arcs gets exact walls, half cylinders (the offset
// line turned about the centre line) and half tori (the section half
// circle turned about the arc's axis), in the pipe's table layout; a chain
// that closes on itself becomes a ring of one shell per radius, no caps.
#ifndef QX_BREP_PRIMITIVES_PIPE_CONIC_ROUTE_H
#define QX_BREP_PRIMITIVES_PIPE_CONIC_ROUTE_H

#include <cstdint>

#include "brep/primitives/brep_table.h"

struct conic;
struct plane;
struct ppipe;
struct srevolution;
struct string;

// The route's converter, with the arguments and results of pipe_to_brep.
int conic_pipe_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// The geometry of one radius: surfaces[2s + h] (srevolution), curves[k]
// with curve_types[k] (CONIC or STRING) numbered as the spline route's,
// vertex points, and the shared planes (replaced). 0, or -1 after a
// message; the caller frees what was made.
int make_conic_pipe_surfaces(const ppipe *pipe, double r, int N, const int32_t *curve_ids, gco_data *entries,
                             srevolution **surfaces, void **curves, int *curve_types, double *vertex_points,
                             plane **start_plane, plane **end_plane);

// The start section of a straight first curve at P0 along t0: u from the
// axis of the smallest tangent component, then as
// conic_pipe_start_section. 0 or -1.
int conic_pipe_line_frame(const double P0[3], const double t0[3], double r, double u[3], plane **start_plane,
                          conic **half0, conic **half1);

// The plane at P0 with axes u, v and the two section half circles (arcs of
// radius r about P0, angle 0 along u). 0, or -1 with nothing made.
int conic_pipe_start_section(const double P0[3], double r, const double u[3], const double v[3], plane **start_plane,
                             conic **half0, conic **half1);

// The line L (its first two points) moved by r u and turned about L from
// angle a to b. 0, or -1 with *out null.
int make_pipe_cylinder_half(const string *L, const double u[3], double r, double a, double b, srevolution **out);

// The half circle H turned about the axis of the arc A through A's angle.
// 0, or -1 with *out null.
int make_pipe_torus_half(const conic *A, const conic *H, srevolution **out);

// The plane of the conic K: through its centre, normal its z axis.
plane *make_conic_plane(const conic *K);

// The ring of a closed chain: the caps, the end stations and their
// vertices dropped, the last segment joined to the first station, one
// shell per radius; the table copied without what no longer belongs to the
// solid (14 N R + 1 entries). 0, or -1 with the table unchanged.
int close_pipe_ring(int N, int R, gco_block *table);

// out = offset + point.
void util_add_point_offset(const double offset[3], const double point[3], double out[3]);

#endif
