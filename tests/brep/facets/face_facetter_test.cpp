// The face facetter's own steps: a plane's 2 x 2 grid over its face's u,v
// box widened by 1 % each side, a twisted patch's grid refined until its
// triangles lie within the tolerance, and the boundary clamped into the
// box of a surface by its collapsed sides.
#include "brep/facets/face_facetter.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_attributes.h"
#include "brep/facets/solid_ogl_init.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The first solid of the fixture initialised and read back.
struct facetter_records {
    facet_fixture_store s;
    ogl_face *faces = nullptr;
    ogl_edge *edges = nullptr;
    int nfaces = 0, nedges = 0;
    explicit facetter_records(const char *name) : s(name)
    {
        EXPECT_LT(give_faces_uv_curves(&s.block), 0);
        for (int id = 0; id < s.block.num_ents; id++)
            if (facet_fixture_is(&s.block, id, BREPSOL) || facet_fixture_is(&s.block, id, OPENSOL)) {
                EXPECT_EQ(ogl_fsurf_init(&s.block, id), 0);
                EXPECT_EQ(ogl_fsurf_reinit(s.block.gco_data, id, &faces, &edges, &nfaces, &nedges), 0);
                break;
            }
    }
    ~facetter_records() { free_ogl_solid_records(faces, edges, nfaces, nedges); }
};

class FaceFacetter : public FacetOptionsTest {};

TEST_F(FaceFacetter, APlaneGetsTwoValuesEachWayOverItsFaceBox)
{
    facetter_records r("plate_hole");
    ASSERT_EQ(r.nfaces, 1);
    ASSERT_EQ(create_fsurf_grid(r.s.block.gco_data, 0, r.faces, 0.01), 0);
    ASSERT_EQ(r.faces[0].nuvals, 2);
    ASSERT_EQ(r.faces[0].nvvals, 2);
    EXPECT_NEAR(r.faces[0].uvals[0], -0.1, 1e-12);
    EXPECT_NEAR(r.faces[0].uvals[1], 10.1, 1e-12);
    EXPECT_NEAR(r.faces[0].vvals[0], -0.1, 1e-12);
    EXPECT_NEAR(r.faces[0].vvals[1], 10.1, 1e-12);
}

// The twisted bilinear patch has straight iso lines, so nothing in its
// curves asks for more than one cell; its triangles' centroids must still
// come within the tolerance of the surface.
TEST_F(FaceFacetter, ATwistedPatchIsGriddedUntilItsTrianglesFit)
{
    facetter_records r("psurf_trimmed");
    ASSERT_EQ(r.nfaces, 1);
    const double tol = 0.01;
    ogl_face &f = r.faces[0];
    ASSERT_EQ(create_fsurf_grid(r.s.block.gco_data, 0, r.faces, tol), 0);
    ASSERT_GT(f.nuvals * f.nvvals, 4);
    double worst = 0;
    for (int i = 0; i + 1 < f.nuvals; i++)
        for (int j = 0; j + 1 < f.nvvals; j++) {
            const double uv[8] = {f.uvals[i],
                                  f.vvals[j],
                                  f.uvals[i + 1],
                                  f.vvals[j],
                                  f.uvals[i + 1],
                                  f.vvals[j + 1],
                                  (f.uvals[i] + 2 * f.uvals[i + 1]) / 3,
                                  (2 * f.vvals[j] + f.vvals[j + 1]) / 3};
            double p[12];
            ASSERT_EQ(eval_gco_surface(r.s.block.gco_data, f.surfid, 4, uv, p), 0);
            double d = 0;
            for (int q = 0; q < 3; q++)
                d += std::pow((p[q] + p[3 + q] + p[6 + q]) / 3 - p[9 + q], 2);
            worst = std::max(worst, std::sqrt(d));
        }
    EXPECT_LE(worst, tol);
}

TEST_F(FaceFacetter, TheBoundaryIsClampedByTheCollapsedSides)
{
    const double box[4] = {0, 1, 2, 3};
    struct clamp_case {
        int udeg, vdeg;
        double in[2], out[2];
    } cases[] = {
        {0, 0, {-1, 5}, {-1, 5}}, {1, 0, {-1, 5}, {0, 5}},  {2, 0, {3, 5}, {2, 5}},
        {3, 0, {-1, 0}, {0, 0}},  {0, 3, {-1, 5}, {-1, 3}}, {3, 3, {9, -9}, {2, 1}},
    };
    for (const clamp_case &c : cases) {
        double p[2] = {c.in[0], c.in[1]};
        clamp_boundary_to_surface_box(c.udeg, c.vdeg, box, p, 1);
        EXPECT_EQ(p[0], c.out[0]) << c.udeg << " " << c.vdeg;
        EXPECT_EQ(p[1], c.out[1]) << c.udeg << " " << c.vdeg;
    }
}

}  // namespace
