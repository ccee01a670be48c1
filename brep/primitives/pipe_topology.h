// The B-rep table layout of a pipe, shared by its spline and conic routes:
// the solid at 0, the start cap's plane and face at 1 and 2, then per
// radius (outer first), segment and half the wall surface and its side
// face, the end cap's plane and face, the edges radius by radius (the half
// circles of every station and the two seams of every segment), their
// curves in the same order, and the vertices (two per station).
#ifndef QX_BREP_PRIMITIVES_PIPE_TOPOLOGY_H
#define QX_BREP_PRIMITIVES_PIPE_TOPOLOGY_H

#include <cstdint>

struct gco_block;
struct pcurve;
struct plane;
struct psurface;

// Entry ids of a table of N segments and R radii (radius i, station j,
// segment j, half h).
struct pipe_layout {
    int N, R;
    int entries() const { return 14 * N * R + 6 * R + 5; }
    int faces() const { return 2 * N * R + 2; }
    int start_face() const { return 2; }
    int end_face() const { return 4 * N * R + 4; }
    int side_face(int i, int j, int h) const { return 4 + 4 * (i * N + j) + 2 * h; }
    int first_edge() const { return 4 * N * R + 5; }
    int edges() const { return (4 * N + 2) * R; }
    int arc(int i, int j, int h) const { return first_edge() + (4 * N + 2) * i + 4 * j + h; }
    int seam(int i, int j, int h) const { return first_edge() + (4 * N + 2) * i + 4 * j + 2 + h; }
    int curve_of(int edge) const { return edge + edges(); }
    int vertex(int i, int j, int h) const { return first_edge() + 2 * edges() + (2 * N + 2) * i + 2 * j + h; }
};

// The two caps (start: direction -1, surface 1; end: +1) on copies of the
// planes with one loop of the two station half circles per radius, and the
// side faces on copies of the wall surfaces (surfaces[i][2j + h]). 0, or -1
// when a record cannot be made.
int make_pipe_faces(int N, const double *radii, int R, psurface *const *const *surfaces, const plane *start_plane,
                    const plane *end_plane, int solid, gco_block *table);

// One cap: a copy of pl at plane_id, the face at face_id with R loops of
// edges[2i], edges[2i + 1] (directions +1 for loop 0, -1 for loop 1) and
// the half circles of radius radii[i] in the plane's u, v as their curves.
int make_pipe_cap_face(const plane *pl, int dirn, const double *radii, int R, int solid, int surface_id,
                       const int *edges, int plane_id, int face_id, gco_block *table);

// A side face at face_id over the box (umin, vmin, umax, vmax) of its
// surface: one loop of the four edges, directions +1, +1, -1, -1, each
// with its straight u, v line.
int make_pipe_side_face(const double box[4], int solid, int surface_id, const int edges[4], int dirn, int face_id,
                        gco_block *table);

// The two cap faces of make_pipe_faces alone.
int make_pipe_cap_faces(int N, const double *radii, int R, const plane *start_plane, const plane *end_plane, int solid,
                        gco_block *table);

// The edge records of the layout (faces, vertices and curve ids), without
// their curves.
int make_pipe_edge_records(int N, int R, gco_block *table);

// Every edge with a copy of its work curve (curves[i][k], k as the edge's
// position in its radius block) moved onto its first pole.
int make_pipe_edges(int N, int R, pcurve *const *const *curves, gco_block *table);

// Every vertex at points[i][3 (2j + h)] with the edges that meet there.
int make_pipe_vertices(int N, int R, const double *const *points, int solid, gco_block *table);

#endif
