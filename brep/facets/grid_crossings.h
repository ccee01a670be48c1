// Where a face's boundary (its loops as u,v polylines) meets the face's
// u,v grid: boundary points close to a grid line, node or cell diagonal are
// snapped onto it, and every boundary point on the grid and every place
// where a segment passes a grid line or diagonal becomes a crossing with a
// number naming the line piece:
//   constant-u line i between nodes (i,j) and (i,j+1)   (i*nv+j)*3
//   constant-v line j between nodes (i,j) and (i+1,j)   (i*nv+j)*3 + 1
//   diagonal of cell (i,j)                              (i*nv+j)*3 + 2
//   node (i,j)                                          -((i*nv+j)*3)
//   node (i,j) met by a segment running along u line i  -((i*nv+j)*3) - 1
// Number 0 is both node (0,0) and the u piece above it; a node crossing has
// line_param 0. The node status and the facet tracer work from these.
#ifndef QX_BREP_GRID_CROSSINGS_H
#define QX_BREP_GRID_CROSSINGS_H

#include <cstdint>

struct ogl_face;

struct grid_crossing {
    int32_t num;        // crossing number (above)
    int32_t seg;        // boundary segment: index of its start point
    int32_t catid;      // point id in the facet points; -1 until assigned
    double seg_param;   // 0 at the segment's start, 1 at its end
    double line_param;  // along the grid line piece from its lower left node; 0 for a node
    double u, v;
    double to_next[2];    // to the next crossing along the boundary (or the segment end)
    double from_prev[2];  // from the previous crossing (or the segment start)
};

// The node a node crossing lies on (number 0 only with line_param below
// 1e-5), or -1 for a crossing on a line piece.
int grid_crossing_node(const grid_crossing *c);

// The crossings of the boundary (npts u,v pairs, loops marked by a negative
// flag at their first point) with the face's grid. The points are snapped
// in place; the tolerances are the caller's values, fitted here to the
// boundary. The array (*capacity records, may be null) grows as needed; the
// first nsnapped records are the boundary points on the grid in point
// order, then each segment's crossings by increasing seg_param. 0, or -1
// with a message when the array cannot grow (the records found so far
// stay).
int find_grid_crossings(const ogl_face *face, double *points, int npts, const int32_t *flags, double snap_tol_u,
                        double snap_tol_v, grid_crossing **crossings, int *capacity, int *nsnapped, int *count);

// The grid line index ranges a segment spans: the last u line below the
// segment (0 if none) to the first above it (the last line if none).
void segment_grid_range(const ogl_face *face, const double a[2], const double b[2], int *ulow, int *uhigh, int *vlow,
                        int *vhigh);

// Shrinks the snapping tolerances so that no two boundary points closer
// than twice the tolerances in both directions, and no tip of a narrow
// spike, can be snapped onto one line. Works from the points sorted into
// cells of the current windows, not from every pair.
void fit_snap_tolerances(const double *points, int npts, const int32_t *flags, double *snap_tol_u, double *snap_tol_v);

// The fitted tolerances tu, tv shrunk alike: the direction that shrank
// more from its first value tu0, tv0 sets the ratio for both.
void shrink_snap_tolerances_equally(double tu0, double tv0, double *tu, double *tv);

// Moves each point within tu of a u line (tv of a v line) onto it; a point
// on neither but within tv of a cell diagonal onto the diagonal.
void snap_boundary_to_grid(const ogl_face *face, double *points, int npts, double tu, double tv);

// The crossing of segments a0 a1 and b0 b1: s along a, t along b (either
// may lie outside 0 .. 1); both -10 when the segments are too near
// parallel for a reliable answer.
void intersect_uv_segments(const double a0[2], const double a1[2], const double b0[2], const double b1[2], double *s,
                           double *t);

// The crossing records with equal numbers that the boundary reaches twice
// at one place (the same line piece, line parameters within 1.1e-6) among
// the snapped ones: kept 1.5e-6 apart on one point id, or one dropped, by
// the way the boundary arrives and leaves. The grid gives each diagonal's
// direction.
void merge_coincident_crossings(grid_crossing *crossings, int *count, int *nsnapped, const ogl_face *face);

// An index of the crossings by ascending number, equal numbers by
// ascending line_param (then in array order). index holds count entries.
void sort_crossings_by_number(const grid_crossing *crossings, int count, int32_t *index);

#endif
