// A solid body NX no longer answers as alive is brought back by
// unsuppressing the features the pre-pass listed for it: the stand-in
// reads a body whose first feature is suppressed as deleted, and gives it
// back with its tag once the feature is unsuppressed. The body comes back
// whole (Open CASCADE's volume of it against the closed form, mm^3, and
// its checker), the body driver and the Parasolid read try before giving
// the body up, and what cannot be brought back keeps its status.
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/body_status.h"
#include "nx_read/core/body_steps.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/occt_body_measure.h"

#include <string>
#include <vector>

namespace {

const double BS_PI = 3.14159265358979323846;
// The 40 x 30 x 20 mm block less the 2 mm round on one 40 mm edge.
const double BLENDED_BLOCK = 40.0 * 30.0 * 20.0 - (4.0 - BS_PI) * 40.0;
const int NX_BAD_STATE_STATUS = 999;  // any failure status queued for a call

class BodyStatus : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        translator_options.smart_solids = 1;
        qxl_debug_set = true;
        nxb_object block, blend;
        block.type = blend.type = NXB_FEATURE;
        block.feature = "BLOCK";
        block.values = {0, 0, 0};
        block.texts = {"40", "30", "20"};
        blend.feature = "BLEND";  // radius 2 mm on the top edge along x at y = 0
        blend.values = {20, 0, 20};
        blend.texts = {"2"};
        blend.members = {0};
        ASSERT_EQ(0, nxb_build_part(path("b.prt"), 1, {block, blend}, &features, false));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(features[0], &body));
        node.tag = (int)body;
        node.num_feat = 2;
        node.feat_tags = features.data();
        other.tag = 4242;
        other.next = &node;
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        set_body_history_reader(nullptr);
        NxReadTest::TearDown();
    }
    // Suppresses the block that made the body: the blend goes with it and
    // the body stands nowhere.
    void take_the_body_away()
    {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&list));
        ASSERT_EQ(0, UF_MODL_put_list_item(list, features[0]));
        ASSERT_EQ(0, UF_MODL_suppress_feature(list));
        UF_MODL_delete_list(&list);
        ASSERT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(body));
        ASSERT_EQ(1, state(features[1])) << "the blend goes with the block";
    }
    static int state(tag_t feature)
    {
        int s = -1;
        UF_MODL_ask_suppress_feature(feature, &s);
        return s;
    }
    // What was written since the last mark().
    void mark() { mark_ = progress().size(); }
    std::string recent() { return progress().substr(mark_); }
    bool seen(const std::string &text) { return recent().find(text) != std::string::npos; }
    std::string line(const char *format) const
    {
        char text[256];
        std::snprintf(text, sizeof text, format, (int)body);
        return text;
    }

    std::vector<tag_t> features;
    tag_t body = NULL_TAG;
    Feature_process_list other, node;  // the body's node second in the list
    size_t mark_ = 0;
};

TEST_F(BodyStatus, AnAliveBodyIsLeftAloneAndNothingIsWritten)
{
    const std::string before = progress();
    int type = -7;
    EXPECT_EQ(UF_OBJ_ALIVE, check_body_status_ug(body, &other, &type));
    EXPECT_EQ(-7, type) << "nothing asked";
    EXPECT_EQ(before, progress());
    EXPECT_EQ(0, state(features[0]));
}

TEST_F(BodyStatus, ABodyStandingNowhereComesBackWhole)
{
    take_the_body_away();
    int type = -7;
    EXPECT_EQ(UF_OBJ_ALIVE, check_body_status_ug(body, &other, &type));
    EXPECT_EQ(UF_MODL_SOLID_BODY, type) << "the body type asked again";
    const std::string log = progress();
    const std::vector<std::string> in_order = {
        line("<FEAT> - Warning - Body %d has an invalid status (0)\n"),
        "<FEAT> - Warning -  checking suppression of body features...\n",
        "<FEAT> - feature " + std::to_string((int)features[0]) + " is suppressed \n",
        "<FEAT> - feature " + std::to_string((int)features[1]) + " is suppressed \n",
        line("<FEAT> - Body %d status OK\n"),
    };
    size_t at = 0;
    for (const std::string &l : in_order) {
        at = log.find(l, at);
        ASSERT_NE(std::string::npos, at) << l << log;
    }
    EXPECT_FALSE(logged("<ERROR>"));
    EXPECT_EQ(0, state(features[0]));
    EXPECT_EQ(0, state(features[1]));
    double volume = 0;
    gp_Pnt centre;
    ASSERT_TRUE(occt_measure_body(body, path("b.brep"), &volume, &centre)) << "valid by Open CASCADE";
    EXPECT_NEAR(BLENDED_BLOCK, volume, 1e-6 * BLENDED_BLOCK);
}

// What cannot be brought back: the status stays, the type is not asked,
// and the two error lines come only after an unsuppression was tried.
TEST_F(BodyStatus, ABodyThatCannotComeBackKeepsItsStatus)
{
    struct failure_case {
        const char *what;
        bool in_list;             // the body has its node
        const char *queued;       // the NX call that fails next
        bool error_lines;         // "still has an invalid status"
        const char *also_logged;  // besides the two warnings
    } cases[] = {
        {"no node", false, nullptr, false, nullptr},
        {"unsuppression refused", true, "UF_MODL_unsuppress_feature", true, "ERROR : Failure to unsuppress body"},
        // The block cannot be asked: the blend alone cannot come back
        // while the block that made its body stays suppressed.
        {"suppression unknown", true, "UF_MODL_ask_suppress_feature", true,
         "ERROR : Failure enquiring if body feature suppressed"},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.what);
        mark();
        take_the_body_away();
        other.next = c.in_list ? &node : nullptr;
        if (c.queued != nullptr)
            nx_test_fail_next(c.queued, NX_BAD_STATE_STATUS);
        int type = -7;
        EXPECT_EQ(UF_OBJ_DELETED, check_body_status_ug(body, &other, &type));
        EXPECT_EQ(-7, type);
        EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(body));
        EXPECT_EQ(1, state(features[0]));
        EXPECT_TRUE(seen(line("<FEAT> - Warning - Body %d has an invalid status (0)\n")));
        EXPECT_TRUE(seen("<FEAT> - Warning -  checking suppression of body features...\n"));
        EXPECT_EQ(c.error_lines, seen(line("<FEAT> - <ERROR> Body %d still has an invalid status\n")));
        EXPECT_EQ(c.error_lines, seen("<FEAT> - <ERROR>  after unsuppression of features\n"));
        if (c.also_logged != nullptr) {
            EXPECT_TRUE(seen(c.also_logged)) << recent();
        }
        EXPECT_FALSE(seen("status OK"));
        EXPECT_FALSE(seen("is not suppressed")) << "every listed feature is suppressed";
        nx_test_fail_next("UF_MODL_unsuppress_feature", 0);
        nx_test_fail_next("UF_MODL_ask_suppress_feature", 0);
        // Bring the body back for the next case.
        other.next = &node;
        ASSERT_EQ(UF_OBJ_ALIVE, check_body_status_ug(body, &other, nullptr));
    }
    take_the_body_away();
    EXPECT_EQ(UF_OBJ_DELETED, check_body_status_ug(body, nullptr, nullptr)) << "no list at all";
}

// The body driver hands a body it brought back to the history reader, and
// gives up only on a body that stays dead.
TEST_F(BodyStatus, TheBodyDriverBringsTheBodyBackBeforeGivingUp)
{
    static int reads;
    set_body_history_reader(
        [](Feature_process_list *, tag_t, int, int, gco_block *, Feature_process_list *, int *csg_id) {
            reads++;
            *csg_id = 7;
            return 0;
        });
    const std::string fatal = line("<FEAT> - FATAL error - Body %d invalid and can not be recovered\n");
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "unsuppression refused" : "brought back");
        reads = 0;
        mark();
        take_the_body_away();
        if (refused)
            nx_test_fail_next("UF_MODL_unsuppress_feature", NX_BAD_STATE_STATUS);
        int csg = -1;
        EXPECT_EQ(refused ? -99 : 0, RD_body_features_UG(&other, body, 1, 2, &store_, &csg));
        EXPECT_EQ(refused ? 0 : 1, reads);
        EXPECT_EQ(refused ? -1 : 7, csg);
        EXPECT_EQ(refused, seen(fatal)) << recent();
        EXPECT_EQ(!refused, seen(line("<FEAT> - Body %d status OK\n")));
        if (refused) {
            ASSERT_EQ(UF_OBJ_ALIVE, check_body_status_ug(body, &other, nullptr));
        }
    }
}

// A body read through Parasolid that is not alive gets its features back
// and is read; without its node it is reported and left out.
TEST_F(BodyStatus, AParasolidReadBringsTheBodyBack)
{
    translator_options.read_dittos = 0;  // a flat read: the body is required
    reset_nx_reader_state();
    input_part_path = path("b.prt");
    load_colour_table_ug(&colour_cache_count, &colour_cache);
    ASSERT_EQ(0, expand_gco_block(&store_, 64));
    node.num_unsupported_related = 1;  // an unsupported feature others use: Parasolid
    for (bool with_node : {true, false}) {
        SCOPED_TRACE(with_node ? "with its node" : "without");
        mark();
        take_the_body_away();
        body_step s;
        s.store = &store_;
        s.first_item = store_.num_ents;
        s.layer = 1;
        s.features = with_node ? &other : nullptr;
        read_body_ug(body, 70, &s);
        const std::string not_alive = line("<FEAT> - body (%d) is NOT alive (status = 0)\n");
        EXPECT_EQ(!with_node, seen(not_alive)) << recent();
        if (with_node) {
            EXPECT_EQ(0, s.status) << recent();
            EXPECT_EQ(BREPSOL, s.gco_type);
            ASSERT_GE(s.item, 0);
            EXPECT_EQ(BREPSOL, store_.gco_data[s.item].header->entity_type);
            EXPECT_EQ((int32_t)body, store_.gco_data[s.item].he_id);
        } else {
            EXPECT_EQ(1, s.status);
            EXPECT_EQ(-1, s.item);
            EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(body));
        }
    }
}

}  // namespace
