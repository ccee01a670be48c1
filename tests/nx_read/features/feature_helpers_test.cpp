// The readers' shared services: mirror transforms against Open CASCADE's,
// datum planes in the output units, instance masters, the mirror set of a
// member, an instance's master standing in for its references.
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_rollback.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cstdlib>
#include <vector>

namespace {

class FeatureHelpers : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        clear_mirror_set_table();
    }
    void TearDown() override
    {
        clear_mirror_set_table();
        component_units_factor = 0;
        NxReadTest::TearDown();
    }
    tag_t set_about(const double origin[3], const double normal[3], std::vector<tag_t> features)
    {
        tag_t plane = NULL_TAG, set = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
        EXPECT_EQ(0, nx_test_create_feature_set("MIRROR_SET", (int)features.size(), features.data(), plane, &set));
        return set;
    }
    nxb_history_example ex;
};

TEST_F(FeatureHelpers, MirrorTransformsAreOpenCascadesMirrors)
{
    struct Case {
        double origin[3], normal[3];
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}},     // z = 5, mm
        {{240, 0, 0}, {1, 0, 0}},   // x = 240
        {{10, -3, 7}, {1, 2, -2}},  // slanted, normal not of unit length
    };
    for (const Case &c : cases) {
        tag_t set = set_about(c.origin, c.normal, {ex.hole});
        double t[12];
        int gco_id = -1;
        ASSERT_EQ(0, get_mirror_transform_ug(set, ex.hole, t, &gco_id, store_.gco_data, store_.num_ents));
        EXPECT_EQ(-1, gco_id) << "no primitive entry of the hole";
        gp_Trsf occ;
        occ.SetMirror(
            gp_Ax2(gp_Pnt(c.origin[0], c.origin[1], c.origin[2]), gp_Dir(c.normal[0], c.normal[1], c.normal[2])));
        for (int r = 0; r < 3; r++) {
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(occ.Value(r + 1, k + 1), t[3 * r + k], 1e-12) << r << k;
            EXPECT_NEAR(occ.Value(r + 1, 4), t[9 + r], 1e-9) << "translation, mm";
        }
    }
    // About z = 5: z negated, moved by 10 mm.
    const double z5[3] = {0, 0, 5}, up[3] = {0, 0, 1};
    double t[12];
    int gco_id = -1;
    ASSERT_EQ(0, get_mirror_transform_ug(set_about(z5, up, {ex.hole}), ex.hole, t, &gco_id, nullptr, 0));
    EXPECT_DOUBLE_EQ(-1, t[8]);
    EXPECT_DOUBLE_EQ(0, t[9]);
    EXPECT_DOUBLE_EQ(0, t[10]);
    EXPECT_DOUBLE_EQ(10, t[11]);
}

TEST_F(FeatureHelpers, TheMirroredFeaturesPrimitiveEntryIsFound)
{
    for (int k = 0; k < 3; k++) {
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(600, k == 2 ? PRIMSOL : POINT, 0, 'm', 'y', 'y', 'g');
        store_.gco_data[id].he_id = (int32_t)ex.hole;
    }
    double t[12];
    int gco_id = -1;
    ASSERT_EQ(0, get_mirror_transform_ug(ex.mirror_set, ex.hole, t, &gco_id, store_.gco_data, store_.num_ents));
    EXPECT_EQ(2, gco_id);
    EXPECT_DOUBLE_EQ(480, t[9]) << "x = 240: x goes to 480 - x (mm)";
}

TEST_F(FeatureHelpers, DatumPlanesComeInTheOutputUnits)
{
    const double at[3] = {1, 2, 3}, n[3] = {0, 0, 1};
    tag_t dplane = NULL_TAG, feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, n, &dplane));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(dplane, &feature));
    struct Case {
        double part, output, scale;
    };
    const Case cases[] = {{25.4, 1.0, 25.4}, {1.0, 25.4, 1 / 25.4}, {1.0, 1.0, 1.0}, {0.0, 25.4, 1.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part);
        component_units_factor = c.part;
        translator_options.units_factor = c.output;
        gco_data e{};
        ASSERT_EQ(0, read_datum_plane_entry_ug(feature, &e));
        const plane *p = (const plane *)e.entity;
        ASSERT_NE(nullptr, p);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(at[k] * c.scale, p->org[k], 1e-12);
        EXPECT_DOUBLE_EQ(1, p->c) << "the normal is not scaled";
        free(e.entity);
    }
    gco_data e{};
    EXPECT_EQ(-1, read_datum_plane_entry_ug(ex.block, &e));
    EXPECT_EQ(nullptr, e.entity);
}

TEST_F(FeatureHelpers, AnInstanceSetsMasterIsItsFirstInstancesMaster)
{
    tag_t master = NULL_TAG;
    EXPECT_EQ(0, get_iset_master_ug(ex.iset, &master));
    EXPECT_EQ(ex.hole, master);
    for (const char *refused : {"UF_MODL_ask_instance", "UF_MODL_ask_master"}) {
        tag_t kept = 77;
        nx_test_fail_next(refused, 672001);
        EXPECT_EQ(1, get_iset_master_ug(ex.iset, &kept)) << refused;
        EXPECT_EQ(77, (int)kept) << refused;
    }
    tag_t kept = 77;
    EXPECT_EQ(1, get_iset_master_ug(ex.block, &kept)) << "no instance set";
    EXPECT_EQ(77, (int)kept);
}

TEST_F(FeatureHelpers, AFeatureInTwoMirrorSetsIsFoundInTheFirst)
{
    const double z[3] = {0, 0, 5}, up[3] = {0, 0, 1};
    tag_t first = set_about(z, up, {ex.pocket1, ex.pocket2});
    tag_t second = set_about(z, up, {ex.pocket2});
    ASSERT_EQ(0, add_mirror_set(first));
    ASSERT_EQ(0, add_mirror_set(second));
    // The second set's member stands in the first's list as well.
    mirror_set_table[0].member_tags[1] = mirror_set_table[1].member_tags[0];
    tag_t mirrored = NULL_TAG;
    EXPECT_EQ(first, find_mirror_set_of_feature(mirror_set_table[1].member_tags[0], &mirrored));
    EXPECT_EQ(ex.pocket2, mirrored);
    EXPECT_EQ(NULL_TAG, find_mirror_set_of_feature(ex.block, &mirrored));
    EXPECT_EQ(NULL_TAG, mirrored);
}

TEST_F(FeatureHelpers, AnInstanceTakesItsMastersReferencesAndRelatives)
{
    uf_list_p_t instances = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &instances));
    tag_t second = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(instances, 1, &second));
    UF_MODL_delete_list(&instances);
    std::vector<feat> t(1);
    t[0].ug_tag = second;
    t[0].tool_ref = (int)ex.hole;
    tag_t master = NULL_TAG;
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    ASSERT_EQ(1, get_tool_ref_feature_refs(second, t.data(), 0, &master, &refs, &roles));
    EXPECT_EQ(ex.hole, master);
    EXPECT_FALSE(refs.empty());
    EXPECT_EQ(refs.size(), roles.size());
    EXPECT_EQ(std::vector<tag_t>{ex.block_b}, t[0].parent_tags);
    EXPECT_GE(t[0].num_childs, 1);
    t[0].tool_ref = 0;
    EXPECT_EQ(0, get_tool_ref_feature_refs(second, t.data(), 0, &master, &refs, &roles));
}

}  // namespace
