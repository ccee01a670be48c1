// Body features NX makes through its builders (SEW, BREP, THRU_CURVE,
// FLANGE, SKIN, SUBDIVIDE_FACE, a PATCH, a block and a sheet TRIM_SHT):
// each body of the example part measured by Open CASCADE after its checker
// passed it, against its closed form, as made and after save and reopen; the parameter enquiries of subdivided
// faces, thickened sheets and patches; the calls refused with their
// statuses and every body as it was.
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_bodies.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class NxBodyFeatures : public NxLocalFeatures {
protected:
    void build_example()
    {
        kernel_test_reset();
        file = path("b.prt");
        ASSERT_EQ(0, nxb_build_body_features_example(file, &features));
    }
    void reopen()
    {
        ASSERT_EQ(0, UF_PART_close_all());
        UF_PART_load_status_t status;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &status));
        UF_PART_free_load_status(&status);
        features.clear();
        tag_t f = NULL_TAG;
        while (UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG)
            if (type_of(f) != "BLOCK" && type_of(f) != "DATUM_PLANE")
                features.push_back(f);
    }
    static std::string type_of(tag_t f)
    {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) != 0)
            return "?";
        std::string out = type;
        UF_free(type);
        return out;
    }
    // A sheet's area as Open CASCADE measures it after its checker passed
    // it (mm^2); -1 when refused.
    double occt_area(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("sheet.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, brep.c_str()) != 0 || !BRepTools::Read(shape, brep.c_str(), builder) ||
            !BRepCheck_Analyzer(shape).IsValid())
            return -1;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape, props);
        return props.Mass() * 1e6;
    }
    std::vector<double> box_of(tag_t body)
    {
        tag_t ps = NULL_TAG;
        std::vector<double> box(6, 0);
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        EXPECT_EQ(0, PK_TOPOL_find_box((int)ps, box.data()));
        return box;
    }
    double volume_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body == NULL_TAG ? -1 : occt_volume(body);
    }
    int live_bodies()
    {
        int n = 0;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &o) == 0 && o != NULL_TAG)
            n++;
        return n;
    }
    // Two 10 mm sheets: the squares z = 0 and, `apart` or not, the one
    // standing on its edge y = 0 (they share that edge) or one 50 mm away.
    std::vector<tag_t> two_sheets(bool apart)
    {
        const double o[3] = {0, 0, 0}, far[3] = {0, 50, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        tag_t a = NULL_TAG, b = NULL_TAG;
        EXPECT_EQ(0, nxb_square_sheet(o, x, y, &a));
        EXPECT_EQ(0, nxb_square_sheet(apart ? far : o, x, z, &b));
        return {a, b};
    }
    std::vector<tag_t> features;
};

const char *const TYPES[] = {"SEW",   "BREP",     "THRU_CURVE", "FLANGE", "SKIN", "SUBDIVIDE_FACE",
                             "PATCH", "TRIM_SHT", "TRIM_SHT"};

TEST_F(NxBodyFeatures, EveryBodyMatchesItsClosedFormAsMadeAndReopened)
{
    build_example();
    std::vector<double> want = nxb_body_features_volumes();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(want.size(), features.size());
        for (size_t i = 0; i < features.size(); i++) {
            EXPECT_EQ(TYPES[i], type_of(features[i]));
            if (want[i] > 0) {
                EXPECT_NEAR(want[i], volume_of(features[i]), 1e-6 * want[i]) << TYPES[i];
            }
        }
        // The trimmed sheet: the 6 x 10 mm in front of its plane (mm^2).
        tag_t trimmed = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(features[8], &trimmed));
        EXPECT_NEAR(60, occt_area(trimmed), 60e-6);
        std::vector<double> box = box_of(trimmed);
        EXPECT_NEAR(0.284, box[0], 1e-9);  // metres
        EXPECT_NEAR(0.290, box[3], 1e-9);
        // The subdivided face is the sewn cube's, its body that one.
        tag_t sewn = NULL_TAG, split = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(features[0], &sewn));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(features[5], &split));
        EXPECT_EQ(sewn, split);
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(sewn, &type));
        EXPECT_EQ(UF_MODL_SOLID_BODY, type);
        if (pass == 0)
            reopen();
    }
}

TEST_F(NxBodyFeatures, SubdividedFaceParametersAndReferencesComeBack)
{
    build_example();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        tag_t face = NULL_TAG, *curves = nullptr, body = NULL_TAG, sewn = NULL_TAG;
        int n = 0, proj = 0;
        double vec[3] = {9, 9, 9};
        ASSERT_EQ(0, UF_MODL_ask_subdiv_face_parms(features[5], &face, &curves, &n, &proj, vec));
        ASSERT_EQ(1, n);
        UF_CURVE_line_t line;
        ASSERT_EQ(0, UF_CURVE_ask_line_data(curves[0], &line));
        EXPECT_EQ(5, line.start_point[1]);
        EXPECT_EQ(10, line.end_point[0]);
        UF_free(curves);
        EXPECT_EQ(1, proj);
        EXPECT_EQ(-1, vec[2]);
        EXPECT_EQ(0, UF_MODL_ask_face_body(face, &body));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(features[0], &sewn));
        EXPECT_EQ(sewn, body);
        // The top face: its box is flat at z = 10 mm (kernel metres).
        tag_t ps = NULL_TAG;
        double box[6];
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(face, &ps));
        ASSERT_EQ(0, PK_TOPOL_find_box((int)ps, box));
        EXPECT_NEAR(0.010, box[2], 1e-12);
        EXPECT_NEAR(0.010, box[5], 1e-12);
        // The flange names its attachment face by the role the readers know.
        int nr = 0;
        tag_t *refs = nullptr;
        char **roles = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_references_of_features(&features[3], 1, &refs, &roles, &nr));
        ASSERT_EQ(1, nr);
        EXPECT_STREQ("Attachment Face f ", roles[0]);
        UF_free_string_array(nr, roles);
        UF_free(refs);
        if (pass == 0)
            reopen();
    }
}

// A thickened sheet and a patch made through their own calls give back
// what they were made with.
TEST_F(NxBodyFeatures, ThickenAndPatchParametersComeBack)
{
    new_part(1);
    std::vector<tag_t> sheets = two_sheets(true);
    char t1[] = "t1=2", t2[] = "0";
    tag_t thick = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_thicken_sheet(sheets[0], t1, t2, UF_NULLSIGN, &thick));
    tag_t sheet = NULL_TAG;
    char *a = nullptr, *b = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_thicken_sheet_parms(thick, &sheet, &a, &b));
    EXPECT_EQ(sheets[0], sheet);
    EXPECT_STREQ("t1=2", a);
    EXPECT_EQ('p', b[0]);
    EXPECT_STREQ("=0", std::strchr(b, '='));
    UF_free(a);
    UF_free(b);
    EXPECT_NEAR(200, volume_of(thick), 200e-6);

    // A block patched by the sheet standing across it at y = 50: the
    // material beyond the sheet goes with the reverse flag.
    double corner[3] = {0, 40, 0};
    char s10[] = "10", s20[] = "20";
    char *sizes[3] = {s10, s20, s10};
    tag_t block = NULL_TAG, target = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &target));
    tag_t patch = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_patch_body(target, sheets[1], 1, &patch));
    tag_t patched = NULL_TAG, tool_body = 7;
    int reverse = -1;
    ASSERT_EQ(0, UF_MODL_ask_patch_body_parms(patch, &patched, &tool_body, &reverse));
    EXPECT_EQ(target, patched);
    EXPECT_EQ(NULL_TAG, tool_body) << "a sheet made by no feature";
    EXPECT_EQ(1, reverse);
    // Half the block stays: 10 x 10 x 10.
    EXPECT_NEAR(1000, occt_volume(target), 1000e-6);
    tag_t t = NULL_TAG, tool = NULL_TAG;
    int flag = 0;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_patch_body_parms(thick, &t, &tool, &flag));
}

struct BodyFeatureRefusal {
    const char *what;
    const char *type;
    bool apart;
    bool solid;  // a body a feature made among them
    int status;
};

const BodyFeatureRefusal BODY_FEATURE_REFUSALS[] = {
    {"sheets apart", "SEW", true, false, NX_ERR_BAD_GEOMETRY},
    {"a solid among the sheets", "SEW", false, true, NX_ERR_BAD_STATE},
    {"a type not served", "EMBOSS", false, false, NX_ERR_NOT_SUPPORTED},
    {"two bodies for a B-rep", "BREP", false, false, NX_ERR_BAD_ARGUMENT},
};

// Each refused call answers its status and every body is as it was.
TEST_F(NxBodyFeatures, RefusedCallsLeaveEveryBodyAsItWas)
{
    for (const BodyFeatureRefusal &c : BODY_FEATURE_REFUSALS) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, UF_PART_close_all());
        new_part(1);
        std::vector<tag_t> bodies = two_sheets(c.apart);
        if (c.solid) {
            double corner[3] = {0, 0, 0};
            char s[] = "5";
            char *sizes[3] = {s, s, s};
            tag_t block = NULL_TAG, body = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
            ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
            bodies.push_back(body);
        }
        int before = live_bodies();
        nx_test_body_feature_t x = {};
        x.type = c.type;
        x.n_bodies = (int)bodies.size();
        x.bodies = bodies.data();
        tag_t f = NULL_TAG;
        EXPECT_EQ(c.status, nx_test_create_body_feature(&x, &f));
        EXPECT_EQ(before, live_bodies());
        for (tag_t b : bodies) {
            int type = 0;
            EXPECT_EQ(0, UF_MODL_ask_body_type(b, &type));
        }
        // The sheets keep their one face each.
        for (size_t i = 0; i < 2; i++) {
            uf_list_p_t faces = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_body_faces(bodies[i], &faces));
            EXPECT_EQ(1u, nx_list_objects(&faces).size());
        }
    }
}

// Dead tags, other features and queued failures answer their codes.
TEST_F(NxBodyFeatures, EnquiriesAnswerTheirCodes)
{
    build_example();
    tag_t face = NULL_TAG, *curves = nullptr;
    int n = 0, proj = 0;
    double vec[3];
    nx_test_fail_next("UF_MODL_ask_subdiv_face_parms", 55);
    EXPECT_EQ(55, UF_MODL_ask_subdiv_face_parms(features[5], &face, &curves, &n, &proj, vec));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_subdiv_face_parms(features[0], &face, &curves, &n, &proj, vec));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_subdiv_face_parms(0x7ffffff0u, &face, &curves, &n, &proj, vec));
    tag_t sheet = NULL_TAG;
    char *a = nullptr, *b = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_thicken_sheet_parms(features[1], &sheet, &a, &b));
    nx_test_fail_next("nx_test_create_body_feature", 66);
    nx_test_body_feature_t x = {};
    x.type = "BREP";
    tag_t f = NULL_TAG;
    EXPECT_EQ(66, nx_test_create_body_feature(&x, &f));
}

}  // namespace
