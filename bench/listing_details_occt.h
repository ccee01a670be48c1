// Open CASCADE side of the listing detail benchmark (built only when Open
// CASCADE is found): the same grid as a shell of planar faces on shared
// edges, whose distinct edges and vertices TopExp::MapShapes gathers.
#ifndef QX_BENCH_LISTING_DETAILS_OCCT_H
#define QX_BENCH_LISTING_DETAILS_OCCT_H

#include "bench/listing_details_data.h"

struct occt_grid;
occt_grid *occt_make_grid(const grid_shape &g);
void occt_free_grid(occt_grid *grid);
// Faces, distinct edges and vertices of the shell; their sum.
int occt_count_grid(const occt_grid *grid);

#endif
