// Quarter faces of a face on a surface closed in both directions that no
// loop of the face reaches: quarter 1 of a face whose edges touch no split
// line, and a face for every boundary edge that one quarter made along a
// split line and no other quarter has taken yet (a free edge).
//
// Corner indexes 0 .. 3 stand for C0 (umin, vmin), C1 (umid, vmin), C2
// (umin, vmid) and C3 (umid, vmid); a direction +1 runs with growing
// parameter along its line.
#ifndef QX_BREP_SPLIT_SEAM_QUARTER_FACES_H
#define QX_BREP_SPLIT_SEAM_QUARTER_FACES_H

#include <vector>

struct seam_split_work;

// Quarter 1 bounded by four new edges between the corner vertices, made in
// the input face's own entry (the first new face). 0, or -1 with a message.
int build_first_quarter_face(seam_split_work *w);

// The corner vertices C0 .. C3 not yet known, made at the surface points
// of the box's inner corners. 0, or -1 with a message.
int create_quarter_corner_vertices(seam_split_work *w);

// A face for every free row of the boundary edge table, rows appended
// while it runs included. 0, or -1 with a message.
int build_free_edge_faces(seam_split_work *w);

// The chain of rows through seed row: forwards to corner *P, backwards to
// corner *O (corner indexes), rows in the order the new face runs them
// (from P to O). 0, or -1 with a message.
int trace_free_edge_chain(const seam_split_work *w, int seed, std::vector<int> *chain, int *P, int *O);

// The face running from corner left to corner reached in direction: the
// next corner, the direction there, its quarter and the next leg's line.
// 0, or -1 with a message for a combination that bounds no quarter.
int next_free_edge_corner(int left, int reached, int direction, int *next, int *next_direction, int *quarter,
                          int *line);

// The rows that a neighbouring quarter made along the leg from corner
// `from` to corner `to` (run by the new face in direction along line),
// in the new face's order. *count 0 when the leg has none. 0, or -1 with a
// message when the rows found do not reach `to`.
int trace_free_edges_between_corners(const seam_split_work *w, int from, int to, int direction, int line,
                                     std::vector<int> *rows);

// The segment of the box between the corner vertices from and to run with
// sense: its line and its start and end parameters. 0, or -1 with a
// message.
int locate_free_edge_segment(const seam_split_work *w, int from, int to, int sense, double *start, double *end,
                             int *line);

#endif
