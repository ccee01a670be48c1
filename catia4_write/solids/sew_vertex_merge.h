// The first sewing step of face bodies: vertices of free edges that lie at
// one place within the sew tolerance found through a spatial grid and
// merged, each group into its first vertex, which then holds all the
// group's edges.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_VERTEX_MERGE_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_VERTEX_MERGE_H

#include <vector>

struct gco_block;

// The groups found among the points: per point the index of the point
// that founded the group it joined, -1 for a founder.
struct sew_vertex_clusters {
    std::vector<int> founder_of;  // one per point
    std::vector<int> founders;    // founding points in founding order
    std::vector<int> joined;      // per group, how many points joined it
};

// Matches n points (x, y, z each) in order: a point joins the first founder
// it finds within t (every coordinate within t, then the distance), else
// founds a group. With use_grid the founders are looked up in a grid whose
// cell count follows the number of points, only in the cells within t of
// the point; without it every founder is tried in founding order. 0, or
// 1003 without memory.
int match_sew_points(const double *xyz, int n, double t, bool use_grid, sew_vertex_clusters *out);

// Matches the vertices V[0 .. *nv - 1] of the store (debug: "Vertex %d
// matched to vertex %d" for each join) and merges each group into its
// founder: the founder lists the group's edges (a closed edge twice), the
// edges end at it, the others are deleted (he_id -999), and the founder is
// moved onto its edges. V keeps the founders and unmatched vertices in
// their order. 0; 1003 without memory; 1004 when an edge of a merged
// vertex does not end there (the merges before it stay).
int merge_matched_vertices(gco_block *store, int *V, int *nv, double t, bool debug);

#endif
