// The orientation measure of faces on planes, cylinders and spheres, against
// the closed forms of their u,v areas.
#include "brep/check/face_orientation.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A one-loop face on the plane z = 0 over the rectangle [u0, u1] x [v0, v1]
// in u,v, run anticlockwise (sense 1) or clockwise (-1). Its id.
int add_uv_rectangle_face(brep_test_store &st, double u0, double v0, double u1, double v1, int sense)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int plane = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    face *f = create_face(2100, -1, plane, 1, 4, 1);
    const int id = st.add(FACE, f);
    // The first corner is repeated at the end, so side k can use corner k + 1 without a modulo.
    const double c[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    f->nedges[0] = 4;
    for (int k = 0; k < 4; k++) {
        // Clockwise, side k runs from corner 4 - k to 3 - k: 4 to 3, 3 to 2, 2 to 1, 1 to 0. Both
        // senses therefore start and end at (u0, v0).
        const int a = sense > 0 ? k : 4 - k, b = sense > 0 ? k + 1 : 3 - k;
        // The store holds just the plane and the face, so ids 60 to 63 name no stored edge. The
        // measure has to come from the uv curves set here.
        f->edgeptr[k] = 60 + k;
        f->direction[k] = 1;
        create_uv_line_pcurve(c[a][0], c[a][1], c[b][0], c[b][1], &f->edgecurve[k]);
    }
    return id;
}

TEST(FaceOrientationMeasure, UvRectangleGivesMinusTwiceItsAreaAnticlockwise)
{
    // Sizes from a hundredth of a millimetre to ten metres (model units mm).
    const double sizes[][4] = {{0, 0, 2, 1}, {-3.5, 2, 4.25, 9}, {0, 0, 0.01, 0.02}, {-5000, -100, 5000, 100}};
    for (const auto &r : sizes) {
        // The areas run from 0.0002 to 2,000,000, so the tolerances below scale with A to hold
        // every size to the same relative accuracy.
        const double A = (r[2] - r[0]) * (r[3] - r[1]);
        for (int sense : {1, -1}) {
            brep_test_store st;
            const int f = add_uv_rectangle_face(st, r[0], r[1], r[2], r[3], sense);
            double m = 0.0;
            ASSERT_EQ(0, check_face_orientation(st.block.gco_data, st.block.num_ents, f, &m));
            // For the 2 by 1 rectangle this expects -4 anticlockwise and 4 clockwise.
            EXPECT_NEAR(-2.0 * A * sense, m, 1e-9 * A) << r[0] << " " << r[2] << " sense " << sense;
            double outer = 0.0;
            ASSERT_EQ(0, check_outer_loop_orientation(st.block.gco_data, st.block.num_ents, f, &outer));
            // With a single loop, the outer loop's measure and the whole face's measure must
            // agree.
            EXPECT_NEAR(m, outer, 1e-9 * A);
        }
    }
}

TEST(FaceOrientationMeasure, DomainAreaModesAndClosingTerm)
{
    brep_test_store st;
    const int id = add_uv_rectangle_face(st, 1, 1, 4, 3, 1);
    const face *f = static_cast<const face *>(st.block.gco_data[id].entity);
    double a1 = 0, a2 = 0;
    // The rectangle is 3 by 2, so twice its area is 12. The last argument changes only the sign of
    // the result: -12 for 1 and 12 for 2.
    ASSERT_EQ(0, calc_face_domain_area(f, 0, 1, 1, &a1));
    ASSERT_EQ(0, calc_face_domain_area(f, 0, 1, 2, &a2));
    EXPECT_NEAR(-12.0, a1, 1e-9);
    EXPECT_NEAR(12.0, a2, 1e-9);
    // The face has one loop, so loop index 1 is already out of range.
    EXPECT_EQ(-1, calc_face_domain_area(f, 1, 1, 1, &a1));
}

TEST(FaceOrientationMeasure, FacesWithoutLoops)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    {
        brep_test_store st;
        const int plane = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        const int f = st.add(FACE, create_face(2100, -1, plane, 0, 0, 1));
        // Starting from 5 shows that the output is set to zero on failure and not merely left
        // alone.
        double m = 5.0;
        EXPECT_EQ(-1, check_face_orientation(st.block.gco_data, st.block.num_ents, f, &m));
        EXPECT_EQ(0.0, m);
    }
    {
        brep_test_store st;
        // A sphere is closed, so unlike the plane it bounds a face without any loop.
        const int sphere = st.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
        const int f = st.add(FACE, create_face(2100, -1, sphere, 0, 0, 1));
        double box[4];
        int cu = 0, cv = 0;
        ASSERT_EQ(0, check_gco_surface_closed(st.block.gco_data, sphere, &cu, &cv, box));
        double m = 0.0;
        ASSERT_EQ(0, check_face_orientation(st.block.gco_data, st.block.num_ents, f, &m));
        // The whole parameter box counts like an anticlockwise rectangle, giving minus twice its
        // area. box holds the low u and v first, then the high ones.
        EXPECT_NEAR(-2.0 * (box[2] - box[0]) * (box[3] - box[1]), m, 1e-9);
    }
}

TEST(FaceOrientationMeasure, FixtureFacesOfBothSensesMeasureNegative)
{
    // The box and the cavity's faces (dirn -1) have fitted u,v curves; every
    // sound face measures negative; the cylinder band between two circles is
    // corrected by its parameter box and stays negative.
    for (const char *name : {"box", "cube_cavity", "cyl_two_circles"}) {
        // This block is not held by the test store, so each round sets it up and frees it itself.
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture(name, &s));
        int faces = 0;
        for (int id = 0; id < s.num_ents; id++) {
            if (!s.gco_data[id].header || s.gco_data[id].header->entity_type != FACE)
                continue;
            double m = 0.0;
            ASSERT_EQ(0, check_face_orientation(s.gco_data, s.num_ents, id, &m)) << name << " face " << id;
            EXPECT_LT(m, 0.0) << name << " face " << id;
            faces++;
        }
        // Without this count, a fixture that yielded no face at all would pass unnoticed.
        EXPECT_GT(faces, 0) << name;
        free_gco_block(&s);
    }
}

TEST(FaceOrientationMeasure, BadEntriesAreRefused)
{
    brep_test_store st;
    const int f = add_uv_rectangle_face(st, 0, 0, 1, 1, 1);
    double m = 0.0;
    // The helper adds the plane just before the face, so f - 1 is a valid entry of the wrong type.
    // The next two ids lie one past the end and below zero.
    EXPECT_EQ(-1, check_face_orientation(st.block.gco_data, st.block.num_ents, f - 1, &m));
    EXPECT_EQ(-1, check_face_orientation(st.block.gco_data, st.block.num_ents, st.block.num_ents, &m));
    EXPECT_EQ(-1, check_face_orientation(st.block.gco_data, st.block.num_ents, -3, &m));
}

}  // namespace
