// Face enquiries of the stand-in against closed forms: lines meeting
// planes, datum planes and faces (a point beyond a face's boundary is no
// hit), boxes of bodies and faces, face types and data, parameters and
// properties at a point; the pairs and tags it refuses.
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cmath>
#include <vector>

namespace {

// Builds four simple solids and compares what intersection, box, face data and parameter enquiries
// answer with values worked out by hand. The solids stand apart along z: the block from 0 to 30,
// the cylinder from 100 to 105, the sphere from 197 to 203 and the frustum from 300 to 305, so a
// point on a surface picks out one face. Tests find faces through such points, make lines as
// needed and collect hits through a helper that also releases the returned records. SetUp works in
// a millimetre part; the last test closes it and repeats some enquiries in an inch part, after
// which the solids built by SetUp can no longer be used.
class NxFaceEnquiry : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_PART_new(path("e.prt").c_str(), 1, &part));
        // A 10 x 20 x 30 mm block at the origin, a cylinder of diameter 4
        // and a sphere of diameter 6 apart from it.
        double corner[3] = {0, 0, 0};
        // Sizes go in as text, and the interface takes non-const pointers, hence the casts on the
        // literals.
        char *sizes[3] = {const_cast<char *>("10"), const_cast<char *>("20"), const_cast<char *>("30")};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        // The direction `up` is shared by the cylinder and the cone, so both have axes along z
        // through x = y = 0.
        double base[3] = {0, 0, 100}, up[3] = {0, 0, 1};
        ASSERT_EQ(0,
                  UF_MODL_create_cyl1(UF_NULLSIGN, base, const_cast<char *>("5"), const_cast<char *>("4"), up, &cyl));
        double centre[3] = {0, 0, 200};
        ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char *>("6"), &sphere));
        // A frustum of diameters 4 and 2, 5 high.
        double cone_base[3] = {0, 0, 300};
        // The base diameter comes first. The radius falls from 2 at z = 300 to 1 at z = 305, that
        // is 0.2 per mm, which makes it 1.5 at z = 302.5.
        char *diameters[2] = {const_cast<char *>("4"), const_cast<char *>("2")};
        ASSERT_EQ(0, UF_MODL_create_cone1(UF_NULLSIGN, cone_base, const_cast<char *>("5"), diameters, up, &cone));
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    // The point should lie on the wanted face and away from its edges, where two faces would fit.
    // Callers check the result against NULL_TAG before using it.
    tag_t face_at(tag_t feature, double x, double y, double z)
    {
        double at[3] = {x, y, z};
        return nxb_face_at(feature, at);
    }
    // Coordinates are in the units of the current part, so the inch test passes inches.
    tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_t l = {{x0, y0, z0}, {x1, y1, z1}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    // The points of an intersection (mm); the records are released.
    int intersect(tag_t a, tag_t b, std::vector<std::vector<double>> *points)
    {
        // Starting from zero and null means that a refused call which sets neither adds no points
        // and leaves the loop unentered.
        int n = 0;
        UF_MODL_intersect_info_p_t *hits = nullptr;
        int status = UF_MODL_intersect_objects(a, b, 1e-6, &n, &hits);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(UF_MODL_INTERSECT_POINT, hits[i]->intersect_type);
            const double *c = hits[i]->intersect_point.coords;
            // Points are appended and the vector is never cleared here, so a caller that reuses
            // one has to empty it first.
            points->push_back({c[0], c[1], c[2]});
            // Each record is its own allocation and is freed before the array that holds the
            // pointers.
            UF_free(hits[i]);
        }
        UF_free(hits);
        return status;
    }
    tag_t part = NULL_TAG, block = NULL_TAG, cyl = NULL_TAG, sphere = NULL_TAG, cone = NULL_TAG;
};

TEST_F(NxFaceEnquiry, LinesMeetPlanesAndFacesAtTheirClosedFormPoints)
{
    // Plane and datum plane are laid at z = 30, level with the block's top, so the bounded face
    // and the unbounded planes can be compared with the same lines.
    double o[3] = {0, 0, 30}, n[3] = {0, 0, 1};
    tag_t top_plane = NULL_TAG, top_datum = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_plane(o, n, &top_plane));
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, n, &top_datum));
    tag_t top = face_at(block, 5, 10, 30), side = face_at(cyl, 2, 0, 102), ball = face_at(sphere, 0, 0, 203);
    ASSERT_NE(NULL_TAG, top);
    ASSERT_NE(NULL_TAG, side);
    ASSERT_NE(NULL_TAG, ball);
    // Through the block: (1, 2, -5) + t (3, 5, 45) meets z = 30 at t = 35/45.
    const double t = 35.0 / 45.0;
    // This is about (3.33, 5.89, 30), well inside the 10 x 20 top, so the face and both planes
    // must give the same point.
    const std::vector<double> through = {1 + 3 * t, 2 + 5 * t, 30};
    // The second line stands at x = y = 50, outside the top face, yet still crosses the plane that
    // carries it.
    tag_t across = line(1, 2, -5, 4, 7, 40), beside = line(50, 50, -5, 50, 50, 40);
    tag_t radial = line(-10, 0, 102, 10, 0, 102), polar = line(0, 0, 190, 0, 0, 210);
    tag_t in_plane = line(-1, 0, 30, 11, 0, 30);
    struct Case {
        const char *what;
        tag_t a, b;
        std::vector<std::vector<double>> points;
    };
    // Where a line has two hits, they are listed in the order met from its start, and the
    // comparison below goes index by index. An empty list means success with no hit, which differs
    // from a refusal.
    const Case cases[] = {
        {"a line through the top face", across, top, {through}},
        {"the face first", top, across, {through}},
        {"a line through the top plane", across, top_plane, {through}},
        {"a line through the datum plane", across, top_datum, {through}},
        {"a line beside the face meets its plane", beside, top_plane, {{50, 50, 30}}},
        {"a line beside the face misses it", beside, top, {}},
        {"a line across the cylinder", radial, side, {{-2, 0, 102}, {2, 0, 102}}},
        {"a line along the sphere's axis", polar, ball, {{0, 0, 197}, {0, 0, 203}}},
        {"a line short of the plane", line(0, 0, 0, 0, 0, 10), top_plane, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<double>> got;
        ASSERT_EQ(0, intersect(c.a, c.b, &got));
        // Fatal on purpose: the loop below indexes the expected points by the number of points
        // received.
        ASSERT_EQ(c.points.size(), got.size());
        for (size_t i = 0; i < got.size(); i++)
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(c.points[i][k], got[i][k], 1e-12 * 200) << "point " << i << " coordinate " << k;  // mm
    }
    // A cone's side, by the modelling library's intersection: radius 1.5 mm
    // half way up the frustum.
    tag_t cone_side = face_at(cone, 1.5, 0, 302.5);
    ASSERT_NE(NULL_TAG, cone_side);
    std::vector<std::vector<double>> cone_hits;
    ASSERT_EQ(0, intersect(line(-10, 0, 302.5, 10, 0, 302.5), cone_side, &cone_hits));
    ASSERT_EQ(2u, cone_hits.size());
    EXPECT_NEAR(-1.5, cone_hits[0][0], 1e-9);  // mm
    EXPECT_NEAR(1.5, cone_hits[1][0], 1e-9);
    EXPECT_NEAR(302.5, cone_hits[1][2], 1e-9);
    // The helper appends, so the two earlier hits have to go before the emptiness check below
    // means anything.
    cone_hits.clear();
    // Narrowing by 0.2 per mm, the unbounded cone closes to its apex at z = 310, and this line
    // runs straight through it. The face ends at z = 305, so the apex must not count as a hit.
    ASSERT_EQ(0, intersect(line(-10, 0, 310, 10, 0, 310), cone_side, &cone_hits));
    EXPECT_TRUE(cone_hits.empty()) << "above the frustum's top the cone is no face";
    // Pairs it cannot serve, and what is no object.
    struct Refused {
        const char *what;
        tag_t a, b;
        int status;
    };
    tag_t point = NULL_TAG;
    double at[3] = {1, 1, 1};
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    // The third and fourth lines lie wholly in the surface they are paired with, so no finite list
    // of points could describe the result; a status is expected instead. The last pair differs in
    // that its second tag names no object.
    const Refused refused[] = {
        {"two lines", across, beside, NX_ERR_NOT_SUPPORTED},
        {"a point and a plane", point, top_plane, NX_ERR_NOT_SUPPORTED},
        {"a line lying in the plane", in_plane, top_plane, NX_ERR_NOT_SUPPORTED},
        {"a line along the cylinder", line(2, 0, 101, 2, 0, 104), side, NX_ERR_NOT_SUPPORTED},
        {"a dead tag", across, (tag_t)1, NX_ERR_BAD_TAG},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        std::vector<std::vector<double>> got;
        EXPECT_EQ(r.status, intersect(r.a, r.b, &got));
        EXPECT_TRUE(got.empty());
    }
    // The same pair succeeded in the table above, so the failure seen next can be put down to the
    // one armed here.
    nx_test_fail_next("UF_MODL_intersect_objects", NX_ERR_KERNEL_FAILED);
    std::vector<std::vector<double>> got;
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, intersect(across, top, &got));
    // The datum plane answers as a plane and has its feature.
    double origin[3], normal[3];
    ASSERT_EQ(0, UF_MODL_ask_plane(top_datum, origin, normal));
    EXPECT_EQ(30, origin[2]);
    EXPECT_EQ(1, normal[2]);
    // The datum is created and used by its object tag; its feature is a separate tag that has to
    // be asked for.
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object_feat(top_datum, &feature));
    char *type = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &type));
    EXPECT_STREQ("DATUM_PLANE", type);
    UF_free(type);
}

TEST_F(NxFaceEnquiry, FacesAnswerTheirTypeDataBoxAndParameters)
{
    // Boxes are written as the least x, y, z followed by the greatest. A planar face lying across
    // an axis has no thickness there: the top has z = 30 twice, the front y = 0 twice.
    struct Case {
        const char *what;
        tag_t face;
        int type;
        double radius;          // mm
        // Planes carry NAN here, which no EXPECT_NEAR accepts, so these fields may be compared
        // only where the face type has been tested first.
        double axis_x, axis_y;  // the axis point's x and y (mm), for round faces
        double box[6];          // mm
    };
    const Case cases[] = {
        {"the block's top", face_at(block, 5, 10, 30), UF_MODL_PLANAR_FACE, 0, NAN, NAN, {0, 0, 30, 10, 20, 30}},
        {"the block's front", face_at(block, 5, 0, 15), UF_MODL_PLANAR_FACE, 0, NAN, NAN, {0, 0, 0, 10, 0, 30}},
        {"the cylinder's side", face_at(cyl, 2, 0, 102), UF_MODL_CYLINDRICAL_FACE, 2, 0, 0, {-2, -2, 100, 2, 2, 105}},
        {"the sphere", face_at(sphere, 0, 0, 203), UF_MODL_SPHERICAL_FACE, 3, 0, 0, {-3, -3, 197, 3, 3, 203}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(NULL_TAG, c.face);
        int type = 0, norm_dir = 0;
        ASSERT_EQ(0, UF_MODL_ask_face_type(c.face, &type));
        EXPECT_EQ(c.type, type);
        double point[3], dir[3], box[6], radius = -1, rad_data = -1;
        ASSERT_EQ(0, UF_MODL_ask_face_data(c.face, &type, point, dir, box, &radius, &rad_data, &norm_dir));
        EXPECT_EQ(c.type, type);
        EXPECT_NEAR(c.radius, radius, 1e-12 * 10);  // mm
        for (int i = 0; i < 6; i++)
            EXPECT_NEAR(c.box[i], box[i], 1e-9) << i;  // mm
        // The box enquiry is a second route to the same numbers and must agree with the box from
        // the face data.
        double face_box[6];
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(c.face, face_box));
        for (int i = 0; i < 6; i++)
            EXPECT_NEAR(c.box[i], face_box[i], 1e-9) << i;  // mm
        if (c.type == UF_MODL_CYLINDRICAL_FACE) {
            // The axis may point up or down, so only the size of its z part is checked.
            EXPECT_NEAR(1, std::fabs(dir[2]), 1e-12);
            EXPECT_NEAR(c.axis_x, point[0], 1e-12);
            EXPECT_NEAR(c.axis_y, point[1], 1e-12);
        }
        // Either sense is accepted, but zero, the starting value, is not.
        EXPECT_TRUE(norm_dir == 1 || norm_dir == -1);
    }
    // The frustum's side: conical, its half angle atan(1 / 5) radians.
    tag_t side = face_at(cone, 1.5, 0, 302.5);
    ASSERT_NE(NULL_TAG, side);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], cone_box[6], radius = 0, half_angle = 0;
    ASSERT_EQ(0, UF_MODL_ask_face_data(side, &type, point, dir, cone_box, &radius, &half_angle, &norm_dir));
    EXPECT_EQ(UF_MODL_CONICAL_FACE, type);
    // The radius drops by 1 over a height of 5, hence atan(0.2). The sign is left open, as is that
    // of the axis on the next line.
    EXPECT_NEAR(std::atan(0.2), std::fabs(half_angle), 1e-12);
    EXPECT_NEAR(1, std::fabs(dir[2]), 1e-12);
    EXPECT_NEAR(300, cone_box[2], 1e-9);  // mm
    EXPECT_NEAR(305, cone_box[5], 1e-9);
    // The body's box is its corners.
    tag_t body = NULL_TAG;
    double box[6];
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(body, box));
    const double corners[6] = {0, 0, 0, 10, 20, 30};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(corners[i], box[i], 1e-9);  // mm
}

// Runs each point through two calls: the first finds the nearest point on the face and its
// parameters, the second evaluates those parameters again. Both must land on the same spot, which
// ties the meaning of uv in one call to the other.
TEST_F(NxFaceEnquiry, FaceParametersEvaluateToThePointAsked)
{
    struct Case {
        const char *what;
        tag_t face;
        // May lie off the face or past its boundary; the expected foot is then the nearest point
        // of the bounded face, not of the surface that carries it.
        double asked[3];   // mm
        double point[3];   // the face's point nearest to it, mm
        double normal[3];  // out of the material
    };
    // About 1.414, so (r, r) lies at 45 degrees on the cylinder of radius 2, since r * r + r * r =
    // 4.
    const double r = std::sqrt(0.5) * 2;
    // Off the corner, (15, 25, 40) is limited in each coordinate to (10, 20, 30). Past the
    // cylinder's end, (2r, 2r, 107) is 4 from the axis; it comes in to radius 2 in the same
    // direction and down to the end at z = 105.
    const Case cases[] = {
        {"the block's top", face_at(block, 5, 10, 30), {3, 4, 30}, {3, 4, 30}, {0, 0, 1}},
        {"above the block's top", face_at(block, 5, 10, 30), {3, 4, 31.5}, {3, 4, 30}, {0, 0, 1}},
        {"the block's bottom", face_at(block, 5, 10, 0), {7, 12, 0}, {7, 12, 0}, {0, 0, -1}},
        {"beyond the top's corner", face_at(block, 5, 10, 30), {15, 25, 40}, {10, 20, 30}, {0, 0, 1}},
        {"beyond the top's edge", face_at(block, 5, 10, 30), {5, -3, 31}, {5, 0, 30}, {0, 0, 1}},
        {"the cylinder's side", face_at(cyl, 2, 0, 102), {r, r, 103}, {r, r, 103}, {std::sqrt(0.5), std::sqrt(0.5), 0}},
        {"beyond the cylinder's end",
         face_at(cyl, 2, 0, 102),
         {2 * r, 2 * r, 107},
         {r, r, 105},
         {std::sqrt(0.5), std::sqrt(0.5), 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(NULL_TAG, c.face);
        // Filled by the first call and handed unchanged to the second.
        double uv[2], foot[3];
        ASSERT_EQ(0, UF_MODL_ask_face_parm(c.face, const_cast<double *>(c.asked), uv, foot));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.point[i], foot[i], 1e-9);  // mm
        double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
        ASSERT_EQ(0, UF_MODL_ask_face_props(c.face, uv, p, u1, v1, u2, v2, n, radii));
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(c.point[i], p[i], 1e-9);  // mm
            // The sign matters here: the bottom of the block must give -1 in z, pointing away from
            // the material, where the top gives +1.
            EXPECT_NEAR(c.normal[i], n[i], 1e-12);
        }
    }
    // What is no face.
    int type = 0;
    // A live object of another kind and a tag of nothing are told apart by their status.
    tag_t l = line(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_face_type(l, &type));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_face_type((tag_t)1, &type));
    double uv[2] = {0, 0}, p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_face_props(l, uv, p, u1, v1, u2, v2, n, radii));
}

TEST_F(NxFaceEnquiry, InchPartsAnswerInInches)
{
    // The part from SetUp has to go first. Closing it ends the life of its objects, so `block` is
    // assigned anew below and the cylinder, sphere and cone members must not be used in this test.
    ASSERT_EQ(0, UF_PART_close_all());
    // The units argument is 2 for inches here, against the 1 for millimetres in SetUp.
    ASSERT_EQ(0, UF_PART_new(path("inch.prt").c_str(), 2, &part));
    // A 1 x 2 x 3 inch block; a unit square below it extruded up to its top.
    double corner[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("1"), const_cast<char *>("2"), const_cast<char *>("3")};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    tag_t top = face_at(block, 0.5, 1, 3);
    ASSERT_NE(NULL_TAG, top);
    double box[6];
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(top, box));
    const double want[6] = {0, 0, 3, 1, 2, 3};  // inches
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], box[i], 1e-12) << i;
    std::vector<std::vector<double>> got;
    // The line runs from z = -1 to 5 and must report its hit at 3, not at the 76.2 that the same
    // height would be in millimetres.
    ASSERT_EQ(0, intersect(line(0.25, 0.5, -1, 0.25, 0.5, 5), top, &got));
    ASSERT_EQ(1u, got.size());
    EXPECT_NEAR(3, got[0][2], 1e-12);  // inches
    // The first corner is repeated at the end, so that side i always runs from corner i to corner
    // i + 1 and the fourth line closes the square.
    const double sq[5][2] = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}};
    tag_t curves[4];
    for (int i = 0; i < 4; i++)
        curves[i] = line(sq[i][0], sq[i][1], -1, sq[i + 1][0], sq[i + 1][1], -1);
    // The trim names the block's top as the place to stop. The limits below end at 1, which alone
    // would give a height of 1 inch; the volume checked at the end needs the full 4 inches from z
    // = -1 to 3.
    UF_MODL_SWEEP_TRIM_object_t trim = {&top, 1, UF_MODL_TRIM_UP_TO, 0, nullptr};
    char zero[] = "0", one[] = "1";
    char *limits[2] = {zero, one}, *offsets[2] = {zero, zero};
    double region[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    tag_t *features = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_MODL_create_extrusion(curves, 4, &trim, zero, limits, offsets, region, FALSE, TRUE, dir,
                                          UF_NULLSIGN, &features, &n));
    ASSERT_EQ(1, n);
    tag_t body = NULL_TAG;
    // The array is read before it is released on the next line; the body tag taken from it stays
    // in use.
    ASSERT_EQ(0, UF_MODL_ask_feat_body(features[0], &body));
    UF_free(features);
    // 0.25 in^2 from z = -1 to 3 in: 1 in^3, in the kernel's cubic metres.
    double acc[11] = {0.99}, props[47], stats[13];
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&body, 1, 1, 4, 0.0, 1, acc, props, stats));
    // About 1.6387e-5 cubic metres. Stopping at the limit of 1 would give only a quarter of it,
    // far outside the relative tolerance of 1e-6.
    const double in3 = 0.0254 * 0.0254 * 0.0254;
    EXPECT_NEAR(1 * in3, props[1], 1e-6 * in3);
}

}  // namespace
