// A body's density, tiny geometry, faces copied out as sheets, closest
// points on faces and persistent handles, against the closed forms of the
// 2 x 3 x 4 box (kernel lengths, metres; a millimetre part).
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_tag.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class NxBodyProps : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_PART_new(path("props.prt").c_str(), 1, &part));
        ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)kt::box_solid(2, 3, 4).body, &box));
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        return nx_list_objects(&list);
    }
    double mass_kg(tag_t body, double density)
    {
        double acc[11] = {1.0}, mp[47], st[13];
        EXPECT_EQ(0, UF_MODL_ask_mass_props_3d(&body, 1, 1, 4, density, 1, acc, mp, st));
        return mp[2];
    }
    tag_t part = NULL_TAG, box = NULL_TAG;
};

void bpr_near(double want, double got, const char *what)
{
    EXPECT_NEAR(want, got, 1e-9 * std::fabs(want) + 1e-12) << what;
}

// Each unit code gives steel's density as kg/m^3; density 0 takes the
// body's own, which the part file keeps.
TEST_F(NxBodyProps, DensityByUnitCodeIsKeptAndUsed)
{
    struct {
        int units;
        double value;
    } cases[] = {{1, 7850 / 0.45359237 * 0.0254 * 0.0254 * 0.0254},
                 {2, 7850 / 0.45359237 * 0.3048 * 0.3048 * 0.3048},
                 {3, 7.85e-3},
                 {4, 7850}};
    for (const auto &c : cases) {
        int failed = -1;
        uf6548(&box, &c.value, &c.units, &failed);
        EXPECT_EQ(0, failed) << c.units;
        bpr_near(24 * 7850, mass_kg(box, 0), "mass of the body's own density");
    }
    bpr_near(24 * 2.0, mass_kg(box, 2.0), "a density given wins");
    // Refused: another code, a density not above 0, a dead or wrong tag.
    double rho = 1.0, bad = -1;
    int five = 5, four = 4, failed = 0;
    uf6548(&box, &rho, &five, &failed);
    EXPECT_EQ(1, failed);
    uf6548(&box, &bad, &four, &failed);
    EXPECT_EQ(1, failed);
    tag_t nothing = 12345;
    uf6548(&nothing, &rho, &four, &failed);
    EXPECT_EQ(1, failed);
    nx_test_fail_next("uf6548", NX_ERR_KERNEL_FAILED);
    uf6548(&box, &rho, &four, &failed);
    EXPECT_EQ(1, failed);
    bpr_near(24 * 7850, mass_kg(box, 0), "refusals leave the density");
    // Bodies of different densities together: the masses add.
    tag_t both[2] = {box, NULL_TAG};
    ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)kt::cylinder_solid(1.5, 2).body, &both[1]));
    double acc[11] = {1.0}, mp[47], st[13];
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(both, 2, 1, 4, 0, 1, acc, mp, st));
    bpr_near(24 * 7850 + 4.5 * 3.14159265358979323846 * 7830, mp[2], "mass of both");
    ASSERT_EQ(0, UF_OBJ_delete_object(both[1]));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("props.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &again));
    bpr_near(24 * 7850, mass_kg(again, 0), "density after reopening");
}

TEST_F(NxBodyProps, TinyGeometryByTolerance)
{
    struct {
        double tolerance;  // millimetres
        int tiny;
        bool body;
    } cases[] = {{0.0, 0, false},     // the part's 0.01 mm
                 {1000.0, 0, false},  // below every edge
                 {2500.0, 4, false},  // the four 2 m edges
                 {3500.0, 8, false},  // and the four 3 m edges
                 {6000.0, 1, true}};  // the whole body
    for (const auto &c : cases) {
        int n = -1;
        tag_t *tiny = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_tiny_geometry(box, c.tolerance, &n, &tiny)) << c.tolerance;
        EXPECT_EQ(c.tiny, n) << c.tolerance;
        if (c.body && n == 1) {
            EXPECT_EQ(box, tiny[0]);
        }
        for (int i = 0; i < n && !c.body; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tiny[i], &type, &subtype);
            EXPECT_EQ(3, subtype) << "an edge";
        }
        std::free(tiny);
    }
    int n = 0;
    tag_t *tiny = nullptr;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_ask_tiny_geometry(box, -1, &n, &tiny));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_tiny_geometry(12345, 0, &n, &tiny));
}

// Each face of the box copied out is a sheet of its own area; the box is
// left as it was.
TEST_F(NxBodyProps, ExtractedFacesAreSheetsOfTheirArea)
{
    std::vector<tag_t> faces = faces_of(box);
    ASSERT_EQ(6u, faces.size());
    double total = 0;
    for (tag_t f : faces) {
        tag_t sheet = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_extract_face(f, 0, &sheet));
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(sheet, &type));
        EXPECT_EQ(UF_MODL_SHEET_BODY, type);
        EXPECT_EQ(1u, faces_of(sheet).size());
        double acc[11] = {1.0}, mp[47], st[13];
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&sheet, 1, 2, 4, 1.0, 1, acc, mp, st));
        EXPECT_TRUE(std::fabs(mp[0] - 6) < 1e-9 || std::fabs(mp[0] - 8) < 1e-9 || std::fabs(mp[0] - 12) < 1e-9)
            << mp[0];
        total += mp[0];
    }
    bpr_near(52, total, "the faces' areas");
    bpr_near(24 * 7830, mass_kg(box, 0), "the box is unchanged");
    tag_t sheet = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_extract_face(faces[0], 1, &sheet));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_extract_face(box, 0, &sheet));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_extract_face(12345, 0, &sheet));
    EXPECT_EQ(NULL_TAG, sheet);
}

// The nearest point of the box to a point outside it, over its faces, lies
// on the face or its boundary; a face answers no limits.
TEST_F(NxBodyProps, FaceEvaluatorsFindClosestPoints)
{
    // Millimetres, the part's units: the box is 2000 x 3000 x 4000 mm.
    struct {
        double from[3], want[3];
    } cases[] = {{{-1000, 1000, 1000}, {0, 1000, 1000}},
                 {{-1000, 10000, 1000}, {0, 3000, 1000}},
                 {{1000, 1500, 9000}, {1000, 1500, 4000}}};
    std::vector<tag_t> faces = faces_of(box);
    for (const auto &c : cases) {
        double best = 1e300, got[3] = {0, 0, 0};
        for (tag_t f : faces) {
            UF_EVAL_p_t e = nullptr;
            ASSERT_EQ(0, UF_EVAL_initialize(f, &e));
            double parm = 0, p[3];
            ASSERT_EQ(0, UF_EVAL_evaluate_closest_point(e, c.from, &parm, p));
            double d = std::hypot(p[0] - c.from[0], p[1] - c.from[1], p[2] - c.from[2]);
            if (d < best)
                best = d, got[0] = p[0], got[1] = p[1], got[2] = p[2];
            UF_EVAL_free(e);
        }
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.want[k], got[k], 1e-6);  // mm
    }
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(0, UF_EVAL_initialize(faces[0], &e));
    double limits[2], p[3];
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_EVAL_ask_limits(e, limits));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_EVAL_evaluate(e, 0, 0.0, p, nullptr));
    UF_EVAL_free(e);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_EVAL_initialize(box, &e));
}

// Handles name the same body and face after the part is reopened.
TEST_F(NxBodyProps, HandlesSurviveReopening)
{
    std::vector<tag_t> faces = faces_of(box);
    char *body_handle = nullptr, *face_handle = nullptr;
    ASSERT_EQ(0, UF_TAG_ask_handle_of_tag(box, &body_handle));
    ASSERT_EQ(0, UF_TAG_ask_handle_of_tag(faces[2], &face_handle));
    EXPECT_STRNE(body_handle, face_handle);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("props.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &again));
    char *h = nullptr;
    ASSERT_EQ(0, UF_TAG_ask_handle_of_tag(again, &h));
    EXPECT_STREQ(body_handle, h);
    std::free(h);
    ASSERT_EQ(0, UF_TAG_ask_handle_of_tag(faces_of(again)[2], &h));
    EXPECT_STREQ(face_handle, h);
    std::free(h);
    std::free(body_handle);
    std::free(face_handle);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_TAG_ask_handle_of_tag(12345, &h));
    EXPECT_EQ(nullptr, h);
}

}  // namespace
