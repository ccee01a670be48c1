// The working records of a solid being facetted are released whole: a point
// store with polygons, and face and edge records with and without grids
// (the sanitizer's leak check judges).
#include "brep/facets/facet_records.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Fills the records by hand with heap arrays and passes them to the release functions, so whatever
// those functions miss stays allocated. The point store comes first, then a solid's faces and
// edges, then the buffers of a single face. The stack-held records are read afterwards to see that
// their pointers and counts were reset.
TEST(FacetRecords, PointStoreAndSolidRecordsAreReleasedWhole)
{
    ogl_point_store store;
    ASSERT_EQ(0, alloc_ogl_point_store(&store, 10, 4, 10));
    EXPECT_EQ(store.max_pts, 10);
    EXPECT_EQ(store.max_polys, 4);
    EXPECT_EQ(store.npts, 0);
    for (int p = 0; p < 3; p++) {
        store.polys[p].nloops = 1;
        store.polys[p].loops = static_cast<int32_t *>(calloc(4, sizeof(int32_t)));
    }
    // The loops were put in directly, so the polygon count has to be set by hand.
    store.npolys = 3;
    free_ogl_point_store(&store);
    EXPECT_EQ(store.points, nullptr);
    EXPECT_EQ(store.npolys, 0);

    // Zeroed memory leaves the second face with null lists and no grid values, which is the case
    // without a grid.
    ogl_face *faces = static_cast<ogl_face *>(calloc(2, sizeof(ogl_face)));
    ogl_edge *edges = static_cast<ogl_edge *>(calloc(1, sizeof(ogl_edge)));
    faces[0].nedges = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    faces[0].edges = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    faces[0].nuvals = 2;
    faces[0].uvals = static_cast<double *>(calloc(2, sizeof(double)));
    faces[0].vvals = static_cast<double *>(calloc(2, sizeof(double)));
    edges[0].t = static_cast<double *>(calloc(3, sizeof(double)));
    edges[0].ipts = static_cast<int32_t *>(calloc(3, sizeof(int32_t)));
    free_ogl_solid_records(faces, edges, 2, 1);

    ogl_face own{};
    own.uvals = static_cast<double *>(calloc(2, sizeof(double)));
    own.vvals = static_cast<double *>(calloc(2, sizeof(double)));
    void *buffer = malloc(16);
    // The status passed in, -2, must come back unchanged, so a caller can release and return in
    // one statement.
    EXPECT_EQ(-2, free_face_facet_buffers(-2, 1, &own, buffer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr));
    EXPECT_EQ(own.uvals, nullptr);
}
