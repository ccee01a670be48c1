// Suppression of the NX stand-in replays every body from the states its
// features kept: a body goes with the feature that made it and comes back
// with its tag, and a tool body a boolean took in stands again as a body of
// its own while the boolean is suppressed, in the session and after the part
// is saved and opened again. Each body is judged by Open CASCADE's checker
// and measured against its closed form (mm^3, 1e-6 relative). Lengths in mm.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

const double FR_PI = 3.14159265358979323846;
const double CUBE = 1000;                      // the 10 mm cube
const double TOOL = FR_PI * 2 * 2 * 12;        // the cylinder, d 4, 12 long
const double CUT = CUBE - FR_PI * 2 * 2 * 10;  // the cube it goes through

class NxFeatureReplay : public NxLocalFeatures {
protected:
    // The cube, the cylinder through it as a body of its own, and the
    // subtraction of one from the other.
    void make_part()
    {
        new_part(1);
        cube_body = cube();
        ASSERT_EQ(0, UF_MODL_ask_body_feats(cube_body, &scratch));
        ASSERT_EQ(0, UF_MODL_ask_list_item(scratch, 0, &block));
        UF_MODL_delete_list(&scratch);
        double origin[3] = {5, 5, -1}, axis[3] = {0, 0, 1};
        char height[] = "12", diameter[] = "4";
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &cylinder));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(cylinder, &tool_body));
        ASSERT_NE(cube_body, tool_body);
        int n = 0;
        tag_t *pieces = nullptr;
        ASSERT_EQ(0, UF_MODL_subtract_bodies(cube_body, tool_body, &n, &pieces));
        UF_free(pieces);
        refind();
    }
    // The features again, in the body's order (after the part is opened).
    void refind()
    {
        uf_list_p_t l = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(cube_body, &l));
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_list_count(l, &n));
        ASSERT_EQ(3, n);
        ASSERT_EQ(0, UF_MODL_ask_list_item(l, 0, &block));
        ASSERT_EQ(0, UF_MODL_ask_list_item(l, 1, &cylinder));
        ASSERT_EQ(0, UF_MODL_ask_list_item(l, 2, &subtract));
        UF_MODL_delete_list(&l);
    }
    int change(bool off, const std::vector<tag_t> &features)
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&l));
        for (tag_t f : features)
            EXPECT_EQ(0, UF_MODL_put_list_item(l, f));
        int status = off ? UF_MODL_suppress_feature(l) : UF_MODL_unsuppress_feature(l);
        UF_MODL_delete_list(&l);
        return status;
    }
    std::string states()
    {
        std::string out;
        for (tag_t f : {block, cylinder, subtract}) {
            int s = -1;
            EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
            out += std::to_string(s);
        }
        return out;
    }
    // A body's volume, or -1 while it stands nowhere.
    double volume(tag_t body) { return UF_OBJ_ask_status(body) == UF_OBJ_ALIVE ? occt_volume(body) : -1; }
    struct Step {
        const char *what;
        bool off;
        std::vector<tag_t> features;
        const char *states;  // block, cylinder, subtraction
        double cube, tool;   // mm^3; -1: the body stands nowhere
        bool tool_apart;     // the cylinder answers the tool body
    };
    void run(const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            EXPECT_EQ(0, change(s.off, s.features));
            EXPECT_EQ(s.states, states());
            for (auto [body, want] : {std::pair<tag_t, double>{cube_body, s.cube}, {tool_body, s.tool}}) {
                double got = volume(body);
                if (want < 0) {
                    EXPECT_EQ(-1, got);
                } else {
                    EXPECT_NEAR(want, got, 1e-6 * want);
                }
            }
            tag_t answered = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_feat_body(cylinder, &answered));
            if (s.tool >= 0) {
                EXPECT_EQ(s.tool_apart ? tool_body : cube_body, answered);
            }
        }
    }
    tag_t cube_body = NULL_TAG, tool_body = NULL_TAG;
    tag_t block = NULL_TAG, cylinder = NULL_TAG, subtract = NULL_TAG;
    uf_list_p_t scratch = nullptr;
};

TEST_F(NxFeatureReplay, ABodyGoesWithItsFirstFeatureAndATookInToolStandsApartWhileItsBooleanIsOff)
{
    make_part();
    ASSERT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(tool_body));
    run({
        {"the subtraction", true, {subtract}, "001", CUBE, TOOL, true},
        {"the block: the cube goes, the tool stays", true, {block}, "101", -1, TOOL, true},
        {"the cylinder too", true, {cylinder}, "111", -1, -1, true},
        {"the block back", false, {block}, "011", CUBE, -1, true},
        {"the cylinder back, with its tag", false, {cylinder}, "001", CUBE, TOOL, true},
        {"the subtraction back takes the tool in", false, {subtract}, "000", CUT, -1, false},
        {"the cylinder takes the subtraction along", true, {cylinder}, "011", CUBE, -1, true},
        {"both back", false, {cylinder, subtract}, "000", CUT, -1, false},
    });
    // A subtraction wanted back while its tool stays off is refused.
    ASSERT_EQ(0, change(true, {cylinder}));
    EXPECT_EQ(NX_ERR_BAD_STATE, change(false, {subtract}));
    EXPECT_EQ("011", states());
    ASSERT_EQ(0, change(false, {cylinder, subtract}));
    EXPECT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
}

TEST_F(NxFeatureReplay, TheFeaturesOfASavedPartAreRolledThroughAsAReaderRollsThem)
{
    make_part();
    ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
    tag_t first = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &first));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(first, &cube_body));
    refind();
    ASSERT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
    // The tool body of the reopened part is one the session makes again:
    // it has no tag before its line stands.
    ASSERT_EQ(0, change(true, {block, cylinder, subtract}));
    EXPECT_EQ("111", states());
    EXPECT_EQ(-1, volume(cube_body));
    ASSERT_EQ(0, change(false, {block}));
    EXPECT_NEAR(CUBE, volume(cube_body), 1e-6 * CUBE);
    ASSERT_EQ(0, change(false, {cylinder}));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(cylinder, &tool_body));
    ASSERT_NE(NULL_TAG, tool_body);
    EXPECT_NE(cube_body, tool_body);
    EXPECT_NEAR(TOOL, volume(tool_body), 1e-6 * TOOL);
    EXPECT_NEAR(CUBE, volume(cube_body), 1e-6 * CUBE);
    ASSERT_EQ(0, change(false, {subtract}));
    EXPECT_EQ("000", states());
    EXPECT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(tool_body));
    // Saved again and reopened, the line still stands apart.
    ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &first));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(first, &cube_body));
    refind();
    ASSERT_EQ(0, change(true, {subtract}));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(cylinder, &tool_body));
    EXPECT_NEAR(TOOL, volume(tool_body), 1e-6 * TOOL);
    EXPECT_NEAR(CUBE, volume(cube_body), 1e-6 * CUBE);
}

TEST_F(NxFeatureReplay, ALinkBodyIsACopyOfItsSourceAndGoesWithItsSourcesFeatures)
{
    for (const char *type : {"EXTRACT_BODY", "PROMOTION"}) {
        SCOPED_TRACE(type);
        new_part(1);
        cube_body = cube();
        ASSERT_EQ(0, UF_MODL_ask_body_feats(cube_body, &scratch));
        ASSERT_EQ(0, UF_MODL_ask_list_item(scratch, 0, &block));
        UF_MODL_delete_list(&scratch);
        tag_t link = NULL_TAG, copy = NULL_TAG;
        ASSERT_EQ(0, nx_test_create_link_body(type, cube_body, &link));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(link, &copy));
        ASSERT_NE(cube_body, copy);
        // The source changes after the link: the copy stays as it was.
        ASSERT_EQ(0, UF_MODL_active_part(cube_body, 1));
        double origin[3] = {5, 5, -1}, axis[3] = {0, 0, 1};
        char height[] = "12", diameter[] = "4";
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NEGATIVE, origin, height, diameter, axis, &cylinder));
        EXPECT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
        EXPECT_NEAR(CUBE, volume(copy), 1e-6 * CUBE);
        char *name = nullptr, *kind = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_name(link, &name));
        ASSERT_EQ(0, UF_MODL_ask_feat_type(link, &kind));
        EXPECT_EQ(std::string(type) + "(2)", name);
        EXPECT_STREQ(type, kind);
        UF_free(name);
        UF_free(kind);
        int n = 0;
        tag_t *refs = nullptr;
        char **roles = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_references_of_features(&link, 1, &refs, &roles, &n));
        ASSERT_EQ(1, n);
        EXPECT_EQ(cube_body, refs[0]);
        EXPECT_STREQ("Tool Body", roles[0]);
        UF_free_string_array(n, roles);
        UF_free(refs);
        tag_t promoted = NULL_TAG;
        EXPECT_EQ(std::string(type) == "PROMOTION" ? 0 : NX_ERR_NOT_FOUND,
                  UF_MODL_ask_prom_feat_of_solid(copy, &promoted));
        uf_list_p_t l = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(copy, &l));
        ASSERT_EQ(0, UF_MODL_ask_list_count(l, &n));
        UF_MODL_delete_list(&l);
        EXPECT_EQ(1, n);
        // The source's first feature takes the link along, and both bodies.
        ASSERT_EQ(0, change(true, {block}));
        int s = 0;
        ASSERT_EQ(0, UF_MODL_ask_suppress_feature(link, &s));
        EXPECT_EQ(1, s);
        EXPECT_EQ(-1, volume(cube_body));
        EXPECT_EQ(-1, volume(copy));
        EXPECT_EQ(NX_ERR_BAD_STATE, change(false, {link}));
        ASSERT_EQ(0, change(false, {block}));
        EXPECT_NEAR(CUBE, volume(cube_body), 1e-6 * CUBE);
        ASSERT_EQ(0, change(false, {link, cylinder}));
        EXPECT_NEAR(CUBE, volume(copy), 1e-6 * CUBE);
        EXPECT_NEAR(CUT, volume(cube_body), 1e-6 * CUT);
        // A sheet of another type is refused, and a dead source.
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_create_link_body("LINKED_BODY", cube_body, &link));
        EXPECT_EQ(NX_ERR_BAD_TAG, nx_test_create_link_body(type, 0x7ffffff0u, &link));
        EXPECT_EQ(NULL_TAG, link);
    }
}

// A body with a hole patterned round an axis, rolled back as a reader rolls
// it (every feature but the first off, then each back in the body's order,
// the first instance standing for its master), as made and after the part
// is saved and opened again.
TEST_F(NxFeatureReplay, APatternedBodyIsRolledBackAndForwardFeatureByFeature)
{
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "as made");
        new_part(1);
        nxb_history_example ex;
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        tag_t body = ex.body_b;
        if (reopened) {
            ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
            // Body B is the one made by the part's sixth feature (A's five first).
            std::vector<tag_t> all;
            for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
                all.push_back(g);
            ASSERT_GT(all.size(), 5u);
            ASSERT_EQ(0, UF_MODL_ask_feat_body(all[5], &body));
        }
        const double whole = occt_volume(body);
        uf_list_p_t l = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(body, &l));
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_list_count(l, &n));
        std::vector<tag_t> feats(n);
        for (int i = 0; i < n; i++)
            ASSERT_EQ(0, UF_MODL_ask_list_item(l, i, &feats[i]));
        UF_MODL_delete_list(&l);
        ASSERT_GE(n, 4);
        std::vector<tag_t> later(feats.rbegin(), feats.rend() - 1);
        ASSERT_EQ(0, change(true, later));
        // One feature back at a time, in the body's order: the first
        // instance stands in its master's place and comes back at once with
        // its master and its set; the other instances stay off until listed.
        for (int i = 1; i < n; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(0, change(false, {feats[i]}));
            int s = -1;
            ASSERT_EQ(0, UF_MODL_ask_suppress_feature(feats[i], &s));
            EXPECT_EQ(0, s);
            if (i == 1) {
                ASSERT_EQ(0, UF_MODL_ask_suppress_feature(feats[2], &s));
                EXPECT_EQ(0, s) << "the instance set";
                ASSERT_EQ(0, UF_MODL_ask_suppress_feature(feats[3], &s));
                EXPECT_EQ(1, s) << "the second instance";
                EXPECT_GT(occt_volume(body), 0) << "checked by Open CASCADE";
            }
        }
        for (tag_t f : feats) {
            int s = -1;
            ASSERT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
            EXPECT_EQ(0, s);
        }
        EXPECT_NEAR(whole, occt_volume(body), 1e-6 * whole);
    }
}

}  // namespace
