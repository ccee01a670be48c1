// The link features' readers on the stand-in's link bodies of the 10 mm
// cube: the ditto placing the parent's detail (scale 1, no move), checked
// against Open CASCADE's reading of the copied body (valid, same volume in
// mm^3 and centre in mm as the parent); the record fields each reader
// fills in, and every refusal leaving the store and the row as they were.
#include "gco/records/rec_ditto.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_readers.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>

namespace {

const int PARENT_DETAIL = 3;  // gco id of the parent's detail in the part structure

class LinkBodyReaders : public CubeFeatureTest {
protected:
    void SetUp() override
    {
        CubeFeatureTest::SetUp();
        feature_extract_bodies.clear();
        ipart_list.clear();
    }
    void TearDown() override
    {
        feature_extract_bodies.clear();
        ipart_list.clear();
        solid_table = nullptr;
        num_solids = 0;
        CubeFeatureTest::TearDown();
    }
    // A link body of the cube: its feature and body.
    void link(const char *type)
    {
        ASSERT_EQ(0, nx_test_create_link_body(type, body, &feature));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &copy));
    }
    void record(int detail)
    {
        extract_body r;
        r.extract_tag = feature;
        r.extract_name = name;
        r.detail_id = detail;
        r.parent_body_id = (int)body;
        r.body_id = copy;
        feature_extract_bodies.push_back(r);
    }
    void parent_detail()
    {
        ipart_entry p;
        p.part_name = "cube.prt";
        p.gco_detail_id = PARENT_DETAIL;
        p.body_tag = body;
        ipart_list.push_back(p);
    }
    int read(int (*reader)(feat_reader_args *))
    {
        feat_reader_args a = reader_args(feature, name.c_str());
        a.body_tag = copy;
        rows[1].tool_ref = (int)body;
        rows[1].gco_id = -7;
        rows[1].num_childs = children;
        next_ = store_.num_ents;
        return reader(&a);
    }
    const ditto *ditto_at(int id)
    {
        if (id < 0 || id >= store_.num_ents || store_.gco_data[id].header == nullptr ||
            store_.gco_data[id].header->entity_type != DITTO)
            return nullptr;
        return static_cast<const ditto *>(store_.gco_data[id].entity);
    }

    tag_t feature = NULL_TAG, copy = NULL_TAG;
    std::string name;
    int children = 0;  // of the link row
};

TEST_F(LinkBodyReaders, ALinkFeatureBecomesAnUnmovedDittoOfItsParentsDetail)
{
    struct kase {
        const char *type;
        int (*reader)(feat_reader_args *);
        int detail;  // the record's detail id before the read
    } cases[] = {
        {"EXTRACT_BODY", RD_extract_body_feature_UG, PARENT_DETAIL},
        {"PROMOTION", RD_promotion_feature_UG, PARENT_DETAIL},
        {"PROMOTION", RD_promotion_feature_UG, -1},  // filled in from the part structure
    };
    for (const kase &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " detail " + std::to_string(c.detail));
        fresh_cube();
        feature_extract_bodies.clear();
        ipart_list.clear();
        link(c.type);
        name = std::string(c.type) + "(2)";
        record(c.detail);
        parent_detail();
        const int at = store_.num_ents;
        ASSERT_EQ(0, read(c.reader)) << progress();
        EXPECT_EQ(at + 1, next_);
        EXPECT_EQ(at, rows[1].gco_id);
        const ditto *d = ditto_at(at);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(PARENT_DETAIL, d->detail_id);
        EXPECT_EQ(1.0, d->scale);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(r == k ? 1.0 : 0.0, d->matrix[r][k]) << r << "," << k;
        EXPECT_EQ((int32_t)copy, store_.gco_data[at].he_id);
        EXPECT_EQ(PARENT_DETAIL, feature_extract_bodies[0].detail_id);
        EXPECT_EQ(std::string(c.type) == "PROMOTION" ? at : -1, feature_extract_bodies[0].ditto_id);

        // The unmoved ditto stands for the parent: the copied body is the
        // parent's solid where it stood.
        double v0 = 0, v1 = 0;
        gp_Pnt c0, c1;
        ASSERT_TRUE(measure(body, &v0, &c0));
        ASSERT_TRUE(measure(copy, &v1, &c1));
        EXPECT_NEAR(1000.0, v1, 1000.0 * 1e-6);  // mm^3, relative 1e-6
        EXPECT_NEAR(v0, v1, v0 * 1e-6);
        EXPECT_NEAR(0.0, c0.Distance(c1), 1e-6);  // mm
    }
}

TEST_F(LinkBodyReaders, ABodyThatIsAnOccurrencesPrototypeGivesTheOccurrenceToTheDitto)
{
    link("EXTRACT_BODY");
    name = "EXTRACT_BODY(2)";
    record(PARENT_DETAIL);
    parent_detail();
    solid_table_entry table[2] = {{(int32_t)body, 0, 1}, {9001, (int32_t)copy, 1}};
    solid_table = table;
    num_solids = 2;
    ASSERT_EQ(0, read(RD_extract_body_feature_UG)) << progress();
    EXPECT_EQ(9001, store_.gco_data[rows[1].gco_id].he_id);
}

TEST_F(LinkBodyReaders, ALinkThatCannotBePlacedMakesNothingAndSaysWhy)
{
    struct kase {
        const char *type;
        const char *name;
        int (*reader)(feat_reader_args *);
        bool listed, detailed;
        int detail;
        const char *message;
    } cases[] = {
        {"EXTRACT_BODY", "EXTRACT_BODY(2)", RD_extract_body_feature_UG, false, true, PARENT_DETAIL,
         "<FEAT> - Error - EXTRACT_BODY 'EXTRACT_BODY(2)' not yet processed"},
        {"EXTRACT_BODY", "EXTRACT_BODY(2)", RD_extract_body_feature_UG, true, false, PARENT_DETAIL,
         "No matching detail id"},
        {"EXTRACT_BODY", "EXTRACT_BODY(2)", RD_extract_body_feature_UG, true, true, -1,
         "<FEAT> - Error - No gco detail id for EXTRACT_BODY 'EXTRACT_BODY(2)'"},
        {"PROMOTION", "PROMOTION(2)", RD_promotion_feature_UG, false, true, PARENT_DETAIL,
         "<FEAT> - Error - PROMOTION 'PROMOTION(2)' not yet processed"},
        // A linked body is told in the promotion's words.
        {"PROMOTION", "LINKED_BODY(2)", RD_promotion_feature_UG, false, true, PARENT_DETAIL,
         "<FEAT> - Error - PROMOTION 'LINKED_BODY(2)' not yet processed"},
        {"PROMOTION", "PROMOTION(2)", RD_promotion_feature_UG, true, false, -1, "No matching detail id"},
    };
    for (const kase &c : cases) {
        SCOPED_TRACE(c.message);
        fresh_cube();
        feature_extract_bodies.clear();
        ipart_list.clear();
        link(c.type);
        name = c.name;
        if (c.listed)
            record(c.detail);
        if (c.detailed)
            parent_detail();
        const int before = store_.num_ents;
        // Without children the feature drops out; with them the body
        // goes through Parasolid.
        EXPECT_EQ(-2, read(c.reader));
        EXPECT_TRUE(logged(c.message)) << progress();
        EXPECT_EQ(before, store_.num_ents);
        EXPECT_EQ(before, next_);
        EXPECT_EQ(-7, rows[1].gco_id);
        children = 1;
        EXPECT_EQ(-99, read(c.reader));
        children = 0;
        if (c.listed) {
            EXPECT_EQ(c.detail, feature_extract_bodies[0].detail_id);
        }
    }
}

}  // namespace
