// One face of a solid's facetting data turned into triangles: a u,v grid
// over its surface, its boundary in parameter space cut against the grid,
// the grid facets inside kept and those cut by the boundary traced,
// triangulated, put on the surface with their normals, and the boundary
// points pulled onto their edge curves.
#ifndef QX_BREP_FACETS_FACE_FACETTER_H
#define QX_BREP_FACETS_FACE_FACETTER_H

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_fsurf;
struct grid_node;
struct grid_cell;
struct fsurf_boundary;

// face is the caller's record passed by value (its edges list may be
// rewritten in place, and a grid it has is widened in place); record is its
// index among the solid's face records; fsurf comes in empty. 0 (also for a
// boundary of fewer than 3 points: no facets), -1 on failure, -2 when the
// tracing failed part-way (fsurf holds what was made).
int create_ogl_fsurf(gco_data *entries, ogl_face face, int record, const ogl_edge *edges, ogl_fsurf *fsurf);

// The grid of records[record]: a plane gets 2 x 2 values over its face's
// u,v box widened by 1 % of each width at both ends; every other surface
// goes to its grid by type, and cells whose triangles stray from the
// surface by more than tol get their middles added. 0 or -1.
int create_fsurf_grid(gco_data *entries, int record, ogl_face *records, double tol);

// Points and u,v points for capacity points, no facets. 0, or -1 after the
// message.
int init_ogl_fsurf_points(ogl_fsurf *fsurf, int capacity);

// Moves u (udeg 1: up to box umin, 2: down to umax, 3: both) and v alike
// into the surface's box; box is (umin, vmin, umax, vmax).
void clamp_boundary_to_surface_box(int udeg, int vdeg, const double box[4], double *points, int count);

// Every node evaluated on the surface and every cell's corner, spans, sides
// and triangle normals. nodes: nuvals nvvals; cells: (nuvals-1)(nvvals-1).
// 0, or -1 after the message when a node cannot be evaluated.
int eval_fsurf_grid(gco_data *entries, const ogl_face *face, grid_node *nodes, grid_cell *cells);

// The soldiags listing of a face's boundary: loop sizes, then each point's
// marker and u,v beside its offset copy's u,v.
void print_boundary_debug(const ogl_face &f, const fsurf_boundary &b, const double *copy);

#endif
