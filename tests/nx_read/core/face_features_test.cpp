// The face feature attribute of a body read through Parasolid: a step, a
// block of 20 x 10 x 4 mm with a block of 10 x 6 x 3 mm united inside its top,
// read with face_feat_attr. Each face names the PRIMSOL entries of the
// features that made it, found from where the face lies (below z = 4 the
// base, above it the step), each feature read once however many faces name
// it; without the word no face gets the attribute and nothing is read.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/face_features.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/features/body_history.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <map>
#include <vector>

namespace {

class FaceFeatures : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.units_factor = 1.0;
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("holed.prt").c_str(), 1, &part));
        double corner[3] = {0, 0, 0}, on_top[3] = {5, 2, 4};
        char l[] = "20", w[] = "10", h[] = "4", step_l[] = "10", step_w[] = "6", step_h[] = "3";
        char *sizes[3] = {l, w, h}, *step_sizes[3] = {step_l, step_w, step_h};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block_));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block_, &body_));
        ASSERT_EQ(0, UF_MODL_create_block1(UF_POSITIVE, on_top, step_sizes, &step_));
        set_primitive_feature_reader(read_face_feature_primitive);
    }
    void TearDown() override
    {
        set_primitive_feature_reader(nullptr);
        NxReadTest::TearDown();
    }
    // The FACE entries of the store with their surface kinds.
    std::vector<int> faces() const
    {
        std::vector<int> out;
        for (int k = 0; k < store_.num_ents; k++)
            if (store_.gco_data[k].header && store_.gco_data[k].header->entity_type == FACE)
                out.push_back(k);
        return out;
    }
    // The NX face's lowest and highest z (mm).
    void z_range(int face_id, double *low, double *high)
    {
        double box[6] = {0, 0, 0, 0, 0, 0};
        EXPECT_EQ(0, UF_MODL_ask_bounding_box((tag_t)store_.gco_data[face_id].he_id, box));
        *low = box[2], *high = box[5];
    }
    // The ids of the face's FACE_FEATURE_ATTR; false without one.
    bool feature_ids(int face_id, std::vector<int32_t> *ids)
    {
        int row = 0, n = 0;
        if (get_attribute_index(store_.gco_data, face_id, ATTR_FACE_FEATURE, &row) != 0 ||
            get_attribute_value_count(store_.gco_data, face_id, row, &n) != 0 || n < 0)
            return false;
        ids->assign((size_t)n, 0);
        return get_int_arr_attribute(store_.gco_data, face_id, row, &n, ids->data()) == 0;
    }
    tag_t block_ = NULL_TAG, step_ = NULL_TAG, body_ = NULL_TAG;
    int ps_status_ = 0;
};

TEST_F(FaceFeatures, EachFaceNamesTheFeaturesThatMadeIt)
{
    translator_options.face_feat_attr = 1;
    ASSERT_EQ(0, RD_ps_solid_UG(body_, 1, &store_, &ps_status_, 0)) << progress();
    EXPECT_FALSE(logged("not built yet")) << progress();

    // The features' primitives, by the feature they stand for.
    std::map<int32_t, int> primitives;
    for (int k = 0; k < store_.num_ents; k++)
        if (store_.gco_data[k].header && store_.gco_data[k].header->entity_type == PRIMSOL)
            primitives[store_.gco_data[k].he_id]++;
    ASSERT_EQ(2u, primitives.size()) << progress();
    EXPECT_EQ(1, primitives[(int32_t)block_]);
    EXPECT_EQ(1, primitives[(int32_t)step_]);

    int from_block = 0, from_step = 0;
    for (int f : faces()) {
        SCOPED_TRACE(f);
        double low, high;
        z_range(f, &low, &high);
        std::vector<int32_t> ids;
        ASSERT_TRUE(feature_ids(f, &ids)) << progress();
        ASSERT_EQ(1u, ids.size());
        const gco_data &p = store_.gco_data[ids[0]];
        ASSERT_TRUE(p.header && p.header->entity_type == PRIMSOL);
        if (high <= 4 + 1e-9) {
            EXPECT_EQ((int32_t)block_, p.he_id) << low << " " << high;
            from_block++;
        } else {
            EXPECT_GE(low, 4 - 1e-9);
            EXPECT_EQ((int32_t)step_, p.he_id) << low << " " << high;
            from_step++;
        }
    }
    // The base keeps its bottom, its four sides and the part of its top
    // the step leaves; the step brings its top and its four sides.
    EXPECT_EQ(6, from_block);
    EXPECT_EQ(5, from_step);
}

TEST_F(FaceFeatures, WithoutTheWordNoFaceHasTheAttribute)
{
    ASSERT_EQ(0, RD_ps_solid_UG(body_, 1, &store_, &ps_status_, 0)) << progress();
    for (int k = 0; k < store_.num_ents; k++) {
        int row = 0;
        EXPECT_NE(0, get_attribute_index(store_.gco_data, k, ATTR_FACE_FEATURE, &row)) << k;
        EXPECT_FALSE(store_.gco_data[k].header && store_.gco_data[k].header->entity_type == PRIMSOL) << k;
    }
}

}  // namespace
