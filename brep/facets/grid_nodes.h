// The facet corners of a face on its grid: which grid nodes lie inside the
// face, a point id and a 3D point for every inside node, every crossing of
// the boundary with the grid and every boundary point off the grid, and
// whether a boundary loop lies inside a single grid triangle (then the face,
// or that hole, needs no tracing). Also the growth of the point and polygon
// arrays of the face's point store.
//
// Each grid cell holds two triangles: the lower right one (below the
// diagonal) numbered (i nv + j) 2 and the upper left one (i nv + j) 2 + 1,
// their facet numbers. Point ids index the point store's points and the
// fsurf's points and uvpts, which grow together.
#ifndef QX_BREP_GRID_NODES_H
#define QX_BREP_GRID_NODES_H

#include <cstdint>

struct ogl_face;
struct ogl_fsurf;
struct ogl_point_store;
struct grid_crossing;

// One grid node, node (i, j) at i nv + j.
struct grid_node {
    double u, v;
    double xyz[3];
};

// One grid cell, cell (i, j) at i (nv - 1) + j; P00, P10, P11, P01 the points
// of nodes (i,j), (i+1,j), (i+1,j+1), (i,j+1).
struct grid_cell {
    double u, du;  // u of node (i,j) and the column's width
    double v, dv;
    double p00[3];
    double p10_p00[3];
    double p11_p10[3];
    double lower_normal[3];  // unit normal of the lower right triangle (P00, P10, P11)
    double p11_p01[3];
    double p01_p00[3];
    double upper_normal[3];  // of the upper left triangle (P00, P11, P01)
};

// Per node: -1 inside the face, -2 outside, or the index of the crossing on
// the node; and the node's point id (-1 until given).
struct node_state {
    int32_t status;
    int32_t id;
};

enum { NODE_INSIDE = -1, NODE_OUTSIDE = -2 };

// The facet numbers of the two triangles of cell (i, j).
inline int facet_number(int i, int j, int nv, int upper)
{
    return (i * nv + j) * 2 + (upper ? 1 : 0);
}

// The boundary's ids and grid codes live in one int array of 2 npts + 1:
// each boundary point's id, then its grid code (its facet number off the
// grid, -|num| - 1 on it), then the single-facet flag (0 none, 1 the outer
// loop lies in one triangle, 2 an inner loop does).
inline int32_t *boundary_point_codes(int32_t *catids, int npts)
{
    return catids + npts;
}
inline int32_t &single_facet_flag(int32_t *catids, int npts)
{
    return catids[2 * npts];
}

// Fills the status of every node (ids -1), finding the crossings of each
// u line through an index made once. 0, or -1 after an inconsistency
// ("Inconsistency in tracing facets 101", 1022 or 103).
int classify_grid_nodes(const ogl_face *face, const grid_crossing *crossings, int count, const double *points,
                        const int32_t *flags, int npts, node_state *nodes);

// The status of node code a (i nv + j) 3 from the crossings of its u line
// (line[0 .. nline), sorted by row and v). *crossing is the crossing on the
// node, when there is one.
int grid_node_status(const grid_crossing *crossings, const int32_t *line, int nline, int first_on_node, int a, int nv,
                     const double *points, const int32_t *flags, int npts, int *status);

// The side (+1 inside, -1 outside, 0 undecided) of the face on the
// crossing's constant-u line just below and just above the crossing.
void boundary_side_at_crossing(const double *points, const int32_t *flags, int npts, int seg, double seg_param,
                               int *below, int *above);

// Point ids and points for the inside nodes and the nodes on the boundary
// (those crossings take the node's id). 0 or -1.
int add_grid_node_points(const ogl_face *face, grid_crossing *crossings, ogl_point_store *store, ogl_fsurf *fsurf,
                         const grid_node *nodes, node_state *states);

// Point ids and points for the crossings still without one, on their line
// pieces between the grid nodes. 0, or -1 (a node crossing without id).
int add_crossing_points(const ogl_face *face, const grid_node *nodes, grid_crossing *crossings, int count,
                        ogl_point_store *store, ogl_fsurf *fsurf);

// i, j and the line type of a non-negative crossing number.
void split_crossing_number(int num, int nv, int *i, int *j, int *lntype);

// Ids and grid codes of the boundary points: a snapped one takes its
// crossing's id, any other gets a point on its grid triangle. 0 or -1.
int add_boundary_points(const ogl_face *face, const grid_crossing *crossings, int nsnapped, const double *points,
                        int npts, const grid_cell *cells, int32_t *catids, ogl_point_store *store, ogl_fsurf *fsurf);

// Sets the single-facet flag.
void find_single_facet_loop(int32_t *catids, const int32_t *flags, int npts, int nv);

// Clears *flag unless every on-grid point of the loop (codes[first .. end))
// lies on an edge of facet f.
void loop_on_facet_edges(const int32_t *codes, int first, int end, int f, int nv, int *flag);

// The face as one polygon (flag 1): the boundary loops in the normal of the
// triangle holding it, turned for a face of dirn -1. 0 or -1.
int make_single_facet(const int32_t *catids, const int32_t *flags, int npts, const ogl_face *face,
                      const grid_cell *cells, ogl_point_store *store);

// Room for n more points in the store and the fsurf alike. 0, or -1 after
// the message.
int grow_ogl_points(ogl_point_store *store, ogl_fsurf *fsurf, int n);

// Room for n more polygons: by the growth step, and when that cannot be
// had by smaller steps down towards n. 0, or -1 after the message with the
// array as it was.
int grow_facet_array(ogl_point_store *store, int n);

#endif
