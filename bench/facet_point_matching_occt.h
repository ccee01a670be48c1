// Open CASCADE side of the facet point matching benchmark (built only when
// Open CASCADE is found): the same points as triangles handed to its node
// merging tool (Poly_MergeNodesTool) with the same linear tolerance.
#ifndef QX_BENCH_FACET_POINT_MATCHING_OCCT_H
#define QX_BENCH_FACET_POINT_MATCHING_OCCT_H

// The points taken three by three as triangles (n a multiple of 3); the
// number of nodes left after merging.
int occt_merge_facet_nodes(const double *points, int n, double tol);

#endif
