// The gaps of a B-rep solid, one row per edge and per vertex: how far each
// edge curve lies from the surfaces of its faces and how the faces meet
// along it, how far each vertex lies from the surfaces around it and from
// the curves of its edges, and where it sits in each surface's box.
#ifndef QX_BREP_CHECK_SOLID_GAPS_H
#define QX_BREP_CHECK_SOLID_GAPS_H

struct gco_data;

// Bits of the rows' `large` flag: a measured gap reached 0.01 / units_factor.
// The value is kept in the row all the same.
enum solid_gap_large {
    GAP_LARGE_TOL = 1,    // edge: tol
    GAP_LARGE_GAP1 = 2,   // edge: gap1
    GAP_LARGE_GAP2 = 4,   // edge: gap2
    GAP_LARGE_VERTEX = 8  // vertex: one of its surface distances
};

// One edge. The Parasolid writer and the solid fixer know the fields by
// other names, given after each field as (writer; fixer).
struct edge_data {
    int id;             // GCO id of the edge (edge_id; gco_id)
    int vrow[2];        // rows in vertex_data of vertid[0], vertid[1], -1 until
                        // linked (-; vertex1, vertex2)
    int surf1;          // surfid of faceid[0] (surf[0]; -)
    int surf2;          // surfid of faceid[1], -1 with one face (surf[1]; -)
    int form;           // how the faces meet: 0 tangent, 1 nearly, 2 sharp, 3 mixed,
                        // 5 one face (-; type)
    int bnd1, bnd2;     // boundary code on surf1 / surf2: 0 none, 1 u min, 2 u max,
                        // 3 v min, 4 v max, 5 inner u line, 6 inner v line (-; form1, form2)
    double iso1, iso2;  // the side's or line's parameter value (-; iso_value1, iso_value2)
    double gap1, gap2;  // largest distance of the curve from surf1 / surf2
                        // (dist[0], dist[1]; dist1, dist2)
    double tol;         // largest distance between the surfaces along the edge
                        // (one face: the curve's distance from surf1) (tol; dist3)
    int large;          // solid_gap_large bits
};

// One vertex; the four lists have room for the vertex's ncurves entries.
// The fixer's names are given as (fixer).
struct vertex_data {
    int id;         // GCO id of the vertex (gco_id)
    int room;       // ncurves: the length of the four lists
    int nsurf;      // distinct surfaces found around the vertex (ns)
    int *surfids;   // their GCO ids, in the order found (surfs)
    double *dists;  // vertex-to-surface distances; after calc_vertex_curve_gaps
                    // the vertex-to-edge-curve distances
    int *codes;     // place of the vertex in each surface's box (0 inside,
                    // 1..4 corners (umin,vmin) (umax,vmin) (umin,vmax) (umax,vmax),
                    // 5..8 sides u min, u max, v min, v max) (surf_pos)
    int *edges;     // rows in edge_data of the edges ending here (-1 unused)
    int large;      // GAP_LARGE_VERTEX when a surface distance is large
    // Working fields of the fixer's vertex passes; calc_vertex_surface_gaps
    // sets the integers to 0 and the doubles to -1.0.
    int ctype;
    int ccurve1, ccurve2;
    int csurf3;
    double cparam1, cparam2;
};

// Rows for the edge ids: surfaces, gaps, meeting form and boundary codes.
// An edge with nface 2 and no second face becomes an edge of one face in
// the store. 0, or -1 when any edge could not be evaluated (its gaps stay
// -1).
int calc_edge_gaps(gco_data *entries, int nedges, const int *edge_ids, edge_data *rows);

struct edge_tolerance_result;
// Copies a measured edge tolerance (forms, iso values, gaps, large-value
// bits) into the edge's row.
void set_edge_row_tolerance(edge_data *row, const edge_tolerance_result *t);

// Rows for the vertex ids: the distinct surfaces of the faces of the
// vertex's edges, the distance to each and the box position code. The
// lists are allocated here (free_vertex_data_lists frees them). 0, or -1
// when a vertex has more surfaces than edges or a list cannot be had.
int calc_vertex_surface_gaps(gco_data *entries, int nverts, const int *vertex_ids, vertex_data *rows);

// The edge rows learn their vertex rows and the vertex rows their edge
// rows (a closed edge is listed twice); a vertex at a box corner of a
// surface by the boundary codes of its edges there gets that corner code.
// Returns 0.
int link_vertex_edges(gco_data *entries, int nverts, int nedges, int nfaces, vertex_data *vrows, edge_data *erows);

// Measures each vertex's surface distances again at a finer tolerance and
// keeps the larger distance per surface. Returns 0.
int recheck_vertex_surface_gaps(gco_data *entries, int nverts, vertex_data *rows);

// dists[k] becomes the distance from the vertex to the curve of its k-th
// listed edge (every listed edge, k below room). Returns 0.
int calc_vertex_curve_gaps(gco_data *entries, int nverts, int nedges, vertex_data *vrows, edge_data *erows);

// Frees the four lists of every row.
void free_vertex_data_lists(vertex_data *rows, int nverts);

// Parameter-box position code of (u, v) in box {umin, vmin, umax, vmax}.
int vertex_box_code(const double uv[2], const double box[4]);

#endif
