// The size of a facetted solid estimated before any point is made, so that
// a solid beyond CATIA V4's limits can fail or be retried at a larger
// tolerance early; and the point counts of opposite edges matched along
// whole chains of two-, three- and four-edge faces (strips and rings of
// prism sides, blend bands), which the structured facetting needs.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_BUDGET_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_BUDGET_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;

// The largest facet estimate that does not stop a solid on its own.
enum { FSOL_FACET_BUDGET = 100000, FSOL_POINT_BUDGET = 200000 };

// points: in, the total segment count of all edges; out, the estimated
// point count. facets: the estimated facet count. The edges' matched
// counts (npts_plan) are set; faces without opposite edges that are not
// planes get their u,v grid at sol_tol.
void estimate_fsol_size(gco_data *entries, int nedges, int nfaces, ogl_edge *edges, ogl_face *faces, double sol_tol,
                        int *points, int *facets);

// The sides of a three-edge loop are the two edges whose counts differ
// least: the loop is rotated so that they come first.
void rotate_three_edge_loop(int face, ogl_face *faces, const ogl_edge *edges);

// Both edges of a two-edge loop get the larger count, at least 3; the
// points added.
void match_two_edge_face(int face, ogl_face *faces, ogl_edge *edges, int *added);

// The pairs of opposite edges of a face (local edge indexes): none unless
// it has one loop of two, three or four edges.
void get_opposite_edge_pairs(int face, const ogl_face *faces, int *count, int32_t pairs[2][2]);

// The chain of opposite edges through the pair, walked across the
// neighbouring faces both ways, all given the chain's largest count; the
// points added. chain holds 2 nedges + 4 entries.
void match_edge_chain(int face, const int32_t pair[2], int nedges, ogl_edge *edges, const ogl_face *faces,
                      int32_t *chain, int *added);

// From face across edge: the face on the other side and its edge opposite
// the crossed one; 0, or -1 when the chain cannot go on.
int next_opposite_edge(int face, int edge, const ogl_edge *edges, const ogl_face *faces, int *next_face, int *opposite);

#endif
