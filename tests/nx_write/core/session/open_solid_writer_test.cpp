// Open solids written in process and bodies matched back to the store:
// bodies named after the solid's TAG with QX_ATTR_MULT_BODIES_CREATED,
// store identities on faces (split faces in FACE_SPLIT_LIST, faces without
// identity by the nearest surface), the survey keeping all but small
// sheets, and the capacity rule of the body list.
#include "nx_write/core/body_matching.h"
#include "nx_write/core/open_solid_writer.h"
#include "nx_write/core/surface_check.h"
#include "tests/nx_write/core/session/writer_fixture.h"

#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/facet_attributes.h"
#include "gco/transforms/brep_extraction.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_open_solid_writer.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class OpenSolidUgTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        kernel_test_reset();
        reset_ps_kernel_environment();
        define_ps_attribute_tags();
        translator_options.brep_prep = 1111;
        translator_options.scale_factor = 1000;
        ps_solid_error_flag = 0;
        nx_writer.open_solid_ok_faces = nx_writer.open_solid_failed_faces = 0;
        open_new_part();
    }
    void TearDown() override
    {
        WriterTest::TearDown();
        kernel_test_reset();
    }
    // The fixture's open solid in the test's store; every entry's tg_id -1.
    int load(const char *name)
    {
        int solid = make_brep_solid_fixture(name, &store_);
        for (int id = 0; id < store_.num_ents; id++)
            store_.gco_data[id].tg_id = -1;
        return solid;
    }
    std::vector<int> face_ids(int solid)
    {
        std::vector<int> out;
        const brep *b = static_cast<const brep *>(store_.gco_data[solid].entity);
        for (int k = 0; k < b->nfaces[0]; k++)
            out.push_back(b->faceid[k]);
        return out;
    }
    // The NX faces of a body, in list order.
    std::vector<tag_t> nx_faces(tag_t body)
    {
        std::vector<tag_t> out;
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            out.push_back(f);
        }
        UF_MODL_delete_list(&list);
        return out;
    }
    // The kernel bodies of a solid made NX bodies, unsewn.
    std::vector<tag_t> nx_bodies(int solid)
    {
        translator_options.pssew = 0;
        std::vector<int> tags(16, 0);
        int n = 0, made = 0, failed = 0;
        EXPECT_EQ(0, put_open_solid_ps(store_.gco_data, solid, tags.data(), 16, &n, &made, &failed));
        std::vector<tag_t> out;
        for (int k = 0; k < n; k++) {
            tag_t body = NULL_TAG;
            EXPECT_EQ(0, UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(tags[k]), &body));
            out.push_back(body);
        }
        return out;
    }
};

TEST_F(OpenSolidUgTest, BodiesAreNamedAfterTheSolidAndListed)
{
    int solid = load("three_patches");
    ASSERT_EQ(0, add_text_attribute(store_.gco_data, solid, 1001, "TAG", "PANEL"));
    translator_options.dim_assoc = 1;
    translator_options.surf_check = 0;
    translator_options.write_names = 0;
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_opensolid_ug(store_.gco_data, store_.num_ents, solid, &tag)) << progress();
    int32_t *values = nullptr;
    int n = get_int_attribute_by_code(store_.gco_data, solid, 20190226, &values);
    ASSERT_EQ(3, n) << progress();
    const char *names[3] = {"PANEL", "PANEL#1", "PANEL#2"};
    for (int k = 0; k < 3; k++) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        EXPECT_EQ(0, UF_OBJ_ask_name(static_cast<tag_t>(values[k]), name));
        EXPECT_STREQ(names[k], name);
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(static_cast<tag_t>(values[k]), &type));
        EXPECT_EQ(UF_MODL_SHEET_BODY, type);
    }
    EXPECT_EQ(static_cast<tag_t>(values[0]), tag);
    EXPECT_EQ(values[0], store_.gco_data[solid].tg_id);
    std::free(values);
    EXPECT_EQ(3, nx_writer.open_solid_ok_faces);
    EXPECT_EQ(0, nx_writer.open_solid_failed_faces);
    EXPECT_NE(std::string::npos, progress().find("Type SHEET BODY : Ident PANEL#2")) << progress();
}

TEST_F(OpenSolidUgTest, BodyListCapacityFollowsTheStoreSize)
{
    const int cases[][2] = {{10, 20000},    {999, 20000},   {1000, 10000},  {9999, 99990},
                            {10000, 20000}, {49999, 99998}, {50000, 50000}, {80000, 80000}};
    for (const auto &c : cases)
        EXPECT_EQ(c[1], open_solid_body_capacity(c[0])) << c[0];
}

TEST_F(OpenSolidUgTest, SplitFaceGoesToTheSplitList)
{
    // Both patches carry the identity of the first store face; the second
    // store face is out of the match. The first NX face takes the store
    // face, the second lands in its FACE_SPLIT_LIST.
    int solid = load("two_patches");
    std::vector<int> faces = face_ids(solid);
    store_.gco_data[faces[1]].he_id = store_.gco_data[faces[0]].he_id;
    // The reader's check point on the face (a split row needs the face's
    // attributes).
    const double point[5] = {5, 5, 0, 0, 0};
    ASSERT_EQ(0, add_double_arr_attribute(store_.gco_data, faces[0], 241103, "FACE_POINT", 5, point));
    std::vector<tag_t> bodies = nx_bodies(solid);
    ASSERT_EQ(2u, bodies.size());
    store_.gco_data[faces[1]].he_id = -1;
    int lo = 0, hi = 0;
    get_brep_id_range(store_.gco_data, solid, &lo, &hi);
    for (tag_t body : bodies)
        EXPECT_EQ(0,
                  match_body_faces_edges_ug(body, ps_attribute_definitions.entity_id, solid, store_.gco_data, lo, hi));
    tag_t first = nx_faces(bodies[0])[0], second = nx_faces(bodies[1])[0];
    EXPECT_EQ(static_cast<int32_t>(first), store_.gco_data[faces[0]].tg_id);
    int32_t *split = nullptr;
    ASSERT_EQ(1, get_int_attribute_by_code(store_.gco_data, faces[0], 121203, &split));
    EXPECT_EQ(static_cast<int32_t>(second), split[0]);
    std::free(split);
    EXPECT_EQ(-1, store_.gco_data[faces[1]].tg_id);
}

TEST_F(OpenSolidUgTest, EveryFaceAndEdgeCarriesItsStoreIdentity)
{
    int solid = load("open_box");
    std::vector<tag_t> bodies = nx_bodies(solid);
    ASSERT_EQ(5u, bodies.size());
    int lo = 0, hi = 0;
    get_brep_id_range(store_.gco_data, solid, &lo, &hi);
    for (tag_t body : bodies)
        EXPECT_EQ(0,
                  match_body_faces_edges_ug(body, ps_attribute_definitions.entity_id, solid, store_.gco_data, lo, hi));
    for (int k = 0; k < 5; k++) {
        tag_t f = nx_faces(bodies[k])[0];
        EXPECT_EQ(static_cast<int32_t>(f), store_.gco_data[face_ids(solid)[k]].tg_id) << k;
    }
    int edges = 0;
    for (int id = lo; id <= hi; id++)
        if (store_.gco_data[id].header && store_.gco_data[id].header->entity_type == EDGE &&
            store_.gco_data[id].tg_id != -1)
            edges++;
    // Each of the twelve edges is matched by the first face body that has it.
    EXPECT_EQ(12, edges) << progress();
}

TEST_F(OpenSolidUgTest, FaceWithoutIdentityMatchesTheNearestSurface)
{
    // The NX face lies 2e-5 mm over the first store face and 0.3 mm under
    // the second; it carries no identity.
    gco_block lifted{};
    init_gco_block(&lifted, 1);
    ASSERT_EQ(0, make_brep_solid_fixture("lifted", &lifted));
    ps_attribute_definitions.entity_id = 0;
    int tags[4] = {0}, n = 0, made = 0, failed = 0;
    ASSERT_EQ(0, put_open_solid_ps(lifted.gco_data, 0, tags, 4, &n, &made, &failed));
    free_gco_block(&lifted);
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(tags[0]), &body));
    int solid = load("near_far");
    int lo = 0, hi = 0;
    get_brep_id_range(store_.gco_data, solid, &lo, &hi);
    EXPECT_EQ(0, match_body_faces_edges_ug(body, 0, solid, store_.gco_data, lo, hi));
    std::vector<int> faces = face_ids(solid);
    EXPECT_EQ(static_cast<int32_t>(nx_faces(body)[0]), store_.gco_data[faces[0]].tg_id) << progress();
    EXPECT_EQ(-1, store_.gco_data[faces[1]].tg_id);
    int32_t *split = nullptr;
    EXPECT_EQ(0, get_int_attribute_by_code(store_.gco_data, faces[1], 121203, &split));
}

TEST_F(OpenSolidUgTest, EdgeWithoutIdentityTakesTheNameOfTheTaggedStoreEdgeOnIt)
{
    // The 20 x 20 x 10 mm open box without identities: its NX edges are
    // matched by the middle of each tagged store edge (mm), which lies on
    // exactly one of them; body edges answer in the kernel's metres.
    ps_attribute_definitions.entity_id = 0;
    int solid = load("open_box");
    std::vector<tag_t> bodies = nx_bodies(solid);
    ASSERT_EQ(5u, bodies.size());
    const face *bottom = static_cast<const face *>(store_.gco_data[face_ids(solid)[0]].entity);
    const int tagged = bottom->edgeptr[0] > 0 ? bottom->edgeptr[0] : -bottom->edgeptr[0];
    ASSERT_EQ(0, add_text_attribute(store_.gco_data, tagged, 1001, "TAG", "#RIM"));
    int lo = 0, hi = 0;
    get_brep_id_range(store_.gco_data, solid, &lo, &hi);
    translator_options.write_names = 0;
    EXPECT_EQ(0, match_body_faces_edges_ug(bodies[0], 0, solid, store_.gco_data, lo, hi));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_edges(bodies[0], &list));
    int n = 0, named = 0;
    UF_MODL_ask_list_count(list, &n);
    for (int i = 0; i < n; i++) {
        tag_t e = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &e);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(e, name) == 0 && std::string(name).find("RIM") != std::string::npos)
            named++;
    }
    UF_MODL_delete_list(&list);
    EXPECT_EQ(4, n);
    EXPECT_EQ(1, named) << progress();
}

TEST_F(OpenSolidUgTest, SurveyDropsOnlySmallSheets)
{
    // Sheets of 100, 0.05 and 80 mm2: the second is below 100 / 1000.
    int solid = load("survey_areas");
    std::vector<tag_t> bodies = nx_bodies(solid);
    ASSERT_EQ(3u, bodies.size());
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t b : bodies)
        UF_MODL_put_list_item(list, b);
    int *keep = nullptr;
    ASSERT_EQ(0, survey_imported_bodies(3, list, &keep));
    EXPECT_EQ(1, keep[0]);
    EXPECT_EQ(0, keep[1]);
    EXPECT_EQ(1, keep[2]);
    std::free(keep);
    UF_MODL_delete_list(&list);
    // One body or none: nothing to survey.
    EXPECT_EQ(-1, survey_imported_bodies(1, list, &keep));
    EXPECT_EQ(nullptr, keep);
}

}  // namespace

namespace {

// A point on the face, one just off it, and one off it twice: the table
// has one line for the point off it, a clean body the OK box.
TEST_F(OpenSolidUgTest, SurfaceCheckListsPointsOffTheirFace)
{
    struct Case {
        std::vector<std::vector<double>> points;
        int lines;  // table lines of the body
    } cases[] = {
        {{{5, 5, 0.00005, 0, 0}, {3, 3, 0.0002, 0, 0}, {3, 3, 0.0002, 0, 0}}, 1},
        {{{5, 5, 0, 0, 0}, {1, 9, 0, 0, 0}}, 0},
    };
    for (const Case &c : cases) {
        kernel_test_reset();
        define_ps_attribute_tags();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        int solid = load("single_face");
        int f = face_ids(solid)[0];
        for (const std::vector<double> &p : c.points)
            ASSERT_EQ(0, add_double_arr_attribute(store_.gco_data, f, 241103, "FACE_POINT", 5, p.data()));
        std::vector<tag_t> bodies = nx_bodies(solid);
        ASSERT_EQ(1u, bodies.size());
        int lo = 0, hi = 0;
        get_brep_id_range(store_.gco_data, solid, &lo, &hi);
        match_body_faces_edges_ug(bodies[0], ps_attribute_definitions.entity_id, solid, store_.gco_data, lo, hi);
        size_t before = progress().size();
        EXPECT_EQ(0, check_brep_ent_range(bodies[0], store_.gco_data, solid, store_.num_ents));
        std::string text = progress().substr(before);
        size_t lines = 0;
        for (size_t at = text.find("| 0.0002000 |"); at != std::string::npos; at = text.find("| 0.0002000 |", at + 1))
            lines++;
        EXPECT_EQ(static_cast<size_t>(c.lines), lines) << text;
        bool ok_box = text.find("Surface Checking OK for body") != std::string::npos;
        EXPECT_EQ(c.lines == 0, ok_box) << text;
        if (c.lines > 0) {
            EXPECT_NE(std::string::npos, text.find("| 3.000000 3.000000 0.000200 | 0.0002000 |")) << text;
        }
    }
}

}  // namespace
