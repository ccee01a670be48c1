// Merging one-face facet results into a larger record: indexes shifted by
// the points already there, arrays handed over rather than copied, a record
// without facets adding nothing, and growth that stays linear over many
// merges.
#include "gco/dump/ogl_fsurf_ops.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// A one-face result of n triangles over a fan of n + 2 points at x0.
ogl_fsurf fan_fsurf(int n, double x0, int face_id)
{
    ogl_fsurf f;
    init_ogl_fsurf(&f);
    EXPECT_EQ(0, grow_ogl_fsurf_points(&f, n + 2, n));
    for (int i = 0; i < n + 2; i++) {
        f.points[3 * i] = x0 + i;
        f.points[3 * i + 1] = i % 2;
        f.points[3 * i + 2] = 0;
        f.uvpts[2 * i] = i;
        f.uvpts[2 * i + 1] = -i;
    }
    for (int k = 0; k < n; k++) {
        ogl_facet &t = f.facets[k];
        t.normal[0] = t.normal[1] = 0;
        t.normal[2] = 1;
        t.nloops = 1;
        t.loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        t.loops[0] = 3;
        t.loops[1] = k;
        t.loops[2] = k + 1;
        t.loops[3] = k + 2;
        t.face_id = face_id;
        t.normals = static_cast<double *>(calloc(9, sizeof(double)));
    }
    f.npts = n + 2;
    f.nfacets = n;
    return f;
}

}  // namespace

TEST(OglFsurfMerge, IndexesFollowTheTargetsPointsAndArraysAreHandedOver)
{
    ogl_fsurf target = fan_fsurf(2, 0.0, 7);
    ogl_fsurf source = fan_fsurf(3, 100.0, 9);
    int32_t *handed = source.facets[1].loops;
    ASSERT_EQ(0, merge_ogl_fsurf(&source, &target));
    EXPECT_EQ(target.npts, 4 + 5);
    EXPECT_EQ(target.nfacets, 2 + 3);
    // The source's second triangle now starts at the target's former 4 points.
    EXPECT_EQ(target.facets[3].loops, handed);
    EXPECT_EQ(target.facets[3].loops[1], 4 + 1);
    EXPECT_EQ(target.facets[3].loops[3], 4 + 3);
    EXPECT_EQ(target.facets[3].face_id, 9);
    EXPECT_EQ(target.points[3 * 4], 100.0);
    EXPECT_EQ(target.uvpts[2 * 5 + 1], -1.0);
    EXPECT_EQ(source.facets[1].loops, nullptr);
    EXPECT_EQ(source.facets[1].normals, nullptr);
    free_ogl_fsurf(&source);
    free_ogl_fsurf(&target);
    EXPECT_EQ(target.points, nullptr);
}

TEST(OglFsurfMerge, ARecordWithoutFacetsAddsNothing)
{
    ogl_fsurf target = fan_fsurf(1, 0.0, 1);
    ogl_fsurf empty;
    init_ogl_fsurf(&empty);
    ASSERT_EQ(0, grow_ogl_fsurf_points(&empty, 5, 1));
    empty.npts = 5;
    const double *before = target.points;
    ASSERT_EQ(0, merge_ogl_fsurf(&empty, &target));
    EXPECT_EQ(target.npts, 3);
    EXPECT_EQ(target.points, before);
    free_ogl_fsurf(&empty);
    free_ogl_fsurf(&target);
}

// Merging face after face reallocates only now and then: the capacity at
// least doubles when it must grow, and one that suffices is kept.
TEST(OglFsurfMerge, ManyMergesGrowGeometrically)
{
    ogl_fsurf target;
    init_ogl_fsurf(&target);
    int growths = 0;
    int32_t last_capacity = 0;
    for (int face = 0; face < 2000; face++) {
        ogl_fsurf one = fan_fsurf(2, face * 10.0, face);
        ASSERT_EQ(0, merge_ogl_fsurf(&one, &target));
        free_ogl_fsurf(&one);
        if (target.max_pts != last_capacity)
            growths++;
        last_capacity = target.max_pts;
    }
    EXPECT_EQ(target.npts, 2000 * 4);
    EXPECT_EQ(target.nfacets, 2000 * 2);
    EXPECT_LE(growths, 16);
    EXPECT_EQ(target.facets[3999].loops[3], 7999);
    free_ogl_fsurf(&target);
}
