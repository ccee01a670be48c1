// The feature history of the NX stand-in on its example part (a block with
// two pockets, a subtracted cylinder and a blend on its rim; a block with a
// hole repeated round an axis; a block with a suppressed pocket): the
// features of each body, their references with their roles, suppression
// that takes the dependants with it and rebuilds the body (judged by Open
// CASCADE's checker and measured against the closed form, 1e-6 relative),
// the alive successors of what the blend consumed, the suppressed and
// restored body as the listing programs measure the saved part, undo marks that give
// the suppression back, mirror and plain feature sets, datum plane
// features, owning groups, and the statuses of what the calls refuse. Lengths
// in mm, volumes in mm^3.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl_containers.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_features/nx_feat_test.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double FH_PI = 3.14159265358979323846;

class NxFeatureHistory : public NxLocalFeatures {
protected:
    void make_example()
    {
        new_part(1);
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        whole_volume = occt_volume(ex.body_a);
    }
    uf_list_p_t list_of(std::initializer_list<tag_t> tags)
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&l));
        for (tag_t t : tags)
            EXPECT_EQ(0, UF_MODL_put_list_item(l, t));
        return l;
    }
    int suppress(std::initializer_list<tag_t> tags)
    {
        uf_list_p_t l = list_of(tags);
        int status = UF_MODL_suppress_feature(l);
        UF_MODL_delete_list(&l);
        return status;
    }
    int unsuppress(std::initializer_list<tag_t> tags)
    {
        uf_list_p_t l = list_of(tags);
        int status = UF_MODL_unsuppress_feature(l);
        UF_MODL_delete_list(&l);
        return status;
    }
    int suppressed(tag_t f)
    {
        int s = -1;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s;
    }
    // The suppression of body A's features, block first, as "01..".
    std::string states_a()
    {
        std::string out;
        for (tag_t f : {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend})
            out += std::to_string(suppressed(f));
        return out;
    }
    nxb_history_example ex;
    double whole_volume = 0;  // mm^3
};

TEST_F(NxFeatureHistory, EachBodyListsItsFeaturesInOrderWithTheirReferencesByRole)
{
    make_example();
    struct Body {
        tag_t body;
        std::vector<tag_t> features;
    } bodies[] = {
        {ex.body_a, {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend}},
        {ex.body_c, {ex.block_c, ex.pocket_c}},
    };
    for (const Body &b : bodies) {
        uf_list_p_t l = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(b.body, &l));
        EXPECT_EQ(b.features, nx_list_objects(&l));
    }
    // Body B: the block, the hole's first instance in the hole's place (NX
    // lists no master beside its first instance), the set and the other
    // instances.
    uf_list_p_t l = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(ex.body_b, &l));
    std::vector<tag_t> b = nx_list_objects(&l);
    ASSERT_EQ(6u, b.size());
    EXPECT_EQ(ex.block_b, b[0]);
    uf_list_p_t set = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &set));
    tag_t first = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(set, 0, &first));
    UF_MODL_delete_list(&set);
    EXPECT_EQ(first, b[1]);
    EXPECT_NE(ex.hole, b[1]);
    EXPECT_EQ(ex.iset, b[2]);

    struct Refs {
        tag_t feature;
        std::vector<std::string> roles;
    } refs[] = {
        {ex.block, {}},
        {ex.pocket1, {"Target Body", "Planar Placement Face"}},
        {ex.cylinder, {"Target Body"}},
        {ex.blend, {"Target Body", "blend_def edge  from BLEND"}},
    };
    for (const Refs &r : refs)
        EXPECT_EQ(r.roles, roles_of(r.feature)) << r.feature;
    // The blend's edge is gone into the blend: the reference still names it,
    // a condemned edge.
    std::vector<tag_t> tags;
    roles_of(ex.blend, &tags);
    ASSERT_EQ(2u, tags.size());
    EXPECT_EQ(ex.cylinder, tags[0]);
    EXPECT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(tags[1]));

    UF_FEATURE_SIGN sign = UF_NULLSIGN;
    ASSERT_EQ(0, UF_MODL_ask_feature_boolean(ex.cylinder, &sign));
    EXPECT_EQ(7, (int)sign);  // UF_SUBTRACT
    // The set's instances, the first standing for the master.
    uf_list_p_t instances = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &instances));
    std::vector<tag_t> inst = nx_list_objects(&instances);
    ASSERT_EQ(4u, inst.size());
    tag_t master = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_master(inst[0], &master));
    EXPECT_EQ(ex.hole, master);
}

TEST_F(NxFeatureHistory, SuppressingTheCylinderTakesItsBlendAndRebuildsTheBody)
{
    make_example();
    const double v = NXB_HISTORY_POCKETED_VOLUME;
    ASSERT_GT(whole_volume, 0);
    EXPECT_LT(whole_volume, v - 50 * FH_PI * 25 * 0.5);  // the hole cut at least half of its 40 mm
    struct Step {
        const char *what;
        bool suppressing;
        std::vector<tag_t> features;
        int status;
        const char *states;  // block, pocket 1, pocket 2, cylinder, blend
        double volume;       // mm^3; 0: as the whole body; -1: it stands nowhere
    } steps[] = {
        {"the cylinder", true, {ex.cylinder}, 0, "00011", v},
        {"the blend alone while its parent is off", false, {ex.blend}, NX_ERR_BAD_STATE, "00011", v},
        {"both back", false, {ex.cylinder, ex.blend}, 0, "00000", 0},
        {"the second pocket", true, {ex.pocket2}, 0, "00111", 100.0 * 60 * 40 - 20.0 * 20 * 10},
        {"the block that made the body, and with it every feature", true, {ex.block}, 0, "11111", -1},
        {"the pocket while the block is off", false, {ex.pocket1}, NX_ERR_BAD_STATE, "11111", -1},
        {"the block back alone", false, {ex.block}, 0, "01111", 100.0 * 60 * 40},
        {"the first pocket", false, {ex.pocket1}, 0, "00111", 100.0 * 60 * 40 - 20.0 * 20 * 10},
        {"the cylinder only, the pocket off still",
         false,
         {ex.cylinder},
         NX_ERR_BAD_STATE,
         "00111",
         100.0 * 60 * 40 - 20.0 * 20 * 10},
        {"all three", false, {ex.pocket2, ex.cylinder, ex.blend}, 0, "00000", 0},
        {"every feature at once", true, {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend}, 0, "11111", -1},
        {"every feature back at once", false, {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend}, 0, "00000", 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        uf_list_p_t l = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&l));
        for (tag_t f : s.features)
            ASSERT_EQ(0, UF_MODL_put_list_item(l, f));
        EXPECT_EQ(s.status, s.suppressing ? UF_MODL_suppress_feature(l) : UF_MODL_unsuppress_feature(l));
        UF_MODL_delete_list(&l);
        EXPECT_EQ(s.states, states_a());
        if (s.volume < 0) {
            // The body goes with the feature that made it; its features stay.
            EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(ex.body_a));
            tag_t body = 1;
            EXPECT_EQ(0, UF_MODL_ask_feat_body(ex.pocket1, &body));
            EXPECT_EQ(NULL_TAG, body);
            continue;
        }
        EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(ex.body_a));
        double want = s.volume > 0 ? s.volume : whole_volume;
        EXPECT_NEAR(want, occt_volume(ex.body_a), 1e-6 * want);
    }
    // The body is whole again: each feature answers its own faces as before.
    EXPECT_GT(own_faces(ex.cylinder), 0u);
    EXPECT_GT(own_faces(ex.blend), 0u);
}

// The volumes kernel_list --mm gives of the bodies nxpart_list --xmt exports
// from the saved part, those Open CASCADE's checker finds valid (mm^3).
std::vector<double> fh_listed_volumes(const std::string &part, const std::string &xmt, const std::string &dir)
{
    std::vector<double> out;
    program_run listed = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, part}, dir);
    EXPECT_EQ(0, listed.exit_code) << listed.output;
    program_run kernel = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, dir);
    EXPECT_EQ(0, kernel.exit_code) << kernel.output;
    for (size_t at = kernel.output.find("volume "); at != std::string::npos;
         at = kernel.output.find("volume ", at + 1)) {
        const std::string line = kernel.output.substr(at, kernel.output.find('\n', at) - at);
        double v = 0;
        if (std::sscanf(line.c_str(), "volume %lf", &v) == 1 && line.find("check valid") != std::string::npos)
            out.push_back(v);
    }
    return out;
}

bool fh_has_volume(const std::vector<double> &volumes, double want)
{
    for (double v : volumes)
        if (std::fabs(v - want) <= 1e-6 * want)
            return true;
    return false;
}

// The suppression table as the listing programs measure the saved part:
// the cylinder suppressed (its blend with it) leaves the block with its two
// pockets, closed form; both back give the first volume again. A smart
// container of the blend's faces gives them first.
TEST_F(NxFeatureHistory, TheListingProgramsMeasureTheSuppressedAndRestoredBody)
{
    make_example();
    const double v = NXB_HISTORY_POCKETED_VOLUME;
    // A smart container of the blend's faces gives them while they live.
    uf_list_p_t blend_faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_faces(ex.blend, &blend_faces));
    std::vector<tag_t> faces = nx_list_objects(&blend_faces);
    ASSERT_FALSE(faces.empty());
    tag_t container = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_smart_face_container((int)faces.size(), faces.data(), &container));
    int rules = 0, n = 0;
    tag_t *held = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_smart_face_container(container, &rules, &n, &held));
    EXPECT_EQ(1, rules);
    EXPECT_EQ(faces, std::vector<tag_t>(held, held + n));
    UF_free(held);
    ASSERT_EQ(0, suppress({ex.cylinder}));
    int state = 0;
    ASSERT_EQ(0, UF_MODL_ask_suppress_feature(ex.blend, &state));
    EXPECT_EQ(1, state) << "the blend went with the cylinder";
    ASSERT_EQ(0, UF_PART_save());
    std::vector<double> off = fh_listed_volumes(file, path("off.xmt_txt"), dir.string());
    EXPECT_EQ(3u, off.size()) << "three valid bodies";
    EXPECT_TRUE(fh_has_volume(off, v)) << "the block with its pockets";
    EXPECT_FALSE(fh_has_volume(off, whole_volume));
    EXPECT_EQ(NX_ERR_BAD_STATE, unsuppress({ex.blend}));
    ASSERT_EQ(0, unsuppress({ex.cylinder, ex.blend}));
    ASSERT_EQ(0, UF_PART_save());
    std::vector<double> on = fh_listed_volumes(file, path("on.xmt_txt"), dir.string());
    EXPECT_EQ(3u, on.size());
    EXPECT_TRUE(fh_has_volume(on, whole_volume)) << "the whole body again";
    EXPECT_FALSE(fh_has_volume(on, v));
}

TEST_F(NxFeatureHistory, SuppressionAndTheBodyStatesLastThroughTheFile)
{
    make_example();
    EXPECT_EQ(1, suppressed(ex.pocket_c));
    EXPECT_NEAR(1000, occt_volume(ex.body_c), 1e-6 * 1000);
    ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
    // The features again, in model order: A's five, B's seven and its
    // mirror set (the plane's feature, the set, its member), C's two.
    std::vector<tag_t> all;
    for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
        all.push_back(g);
    ASSERT_EQ(17u, all.size());
    ex.block = all[0], ex.pocket1 = all[1], ex.pocket2 = all[2], ex.cylinder = all[3], ex.blend = all[4];
    ex.pocket_c = all[16];
    ASSERT_EQ(0, UF_MODL_ask_feat_body(ex.block, &ex.body_a));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(ex.pocket_c, &ex.body_c));
    EXPECT_EQ(1, suppressed(ex.pocket_c));
    EXPECT_EQ("00000", states_a());
    EXPECT_EQ(0, unsuppress({ex.pocket_c}));
    EXPECT_NEAR(1000 - 32, occt_volume(ex.body_c), 1e-6 * 968);
    EXPECT_EQ(0, suppress({ex.cylinder}));
    EXPECT_EQ("00011", states_a());
    const double v = NXB_HISTORY_POCKETED_VOLUME;
    EXPECT_NEAR(v, occt_volume(ex.body_a), 1e-6 * v);
    EXPECT_EQ(0, unsuppress({ex.cylinder, ex.blend}));
    EXPECT_NEAR(whole_volume, occt_volume(ex.body_a), 1e-6 * whole_volume);
}

TEST_F(NxFeatureHistory, WhatTheBlendConsumedLeadsToAnAliveSuccessor)
{
    make_example();
    std::vector<tag_t> refs;
    roles_of(ex.blend, &refs);
    ASSERT_EQ(2u, refs.size());
    tag_t edge = refs[1], alive = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_alive_edge(edge, &alive));
    ASSERT_NE(NULL_TAG, alive);
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(alive));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_edge_body(alive, &body));
    EXPECT_EQ(ex.body_a, body);
    // A live edge answers itself; a face asked as an edge is of the wrong
    // type; a tag no object had is bad.
    ASSERT_EQ(0, UF_MODL_ask_alive_edge(alive, &alive));
    EXPECT_NE(NULL_TAG, alive);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(ex.body_a, &faces));
    tag_t face = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face));
    UF_MODL_delete_list(&faces);
    tag_t out = NULL_TAG;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_alive_edge(face, &out));
    EXPECT_EQ(0, UF_MODL_ask_alive_face(face, &out));
    EXPECT_EQ(face, out);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_alive_face(0x7ffffff0u, &out));
    // Suppressing the blend brings the rim back: the blend's reference is
    // then that edge of the rebuilt body, the circle of diameter 10 mm on
    // the top (z = 40 mm); whole again, it names the consumed edge again.
    EXPECT_EQ(0, suppress({ex.blend}));
    std::vector<tag_t> now;
    roles_of(ex.blend, &now);
    ASSERT_EQ(2u, now.size());
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(now[1]));
    ASSERT_EQ(0, UF_MODL_ask_edge_body(now[1], &body));
    EXPECT_EQ(ex.body_a, body);
    double box[6];
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(now[1], box));
    EXPECT_NEAR(40, box[2], 1e-9);
    EXPECT_NEAR(40, box[5], 1e-9);
    EXPECT_NEAR(10, box[3] - box[0], 1e-6);
    EXPECT_EQ(0, unsuppress({ex.blend}));
    now.clear();
    roles_of(ex.blend, &now);
    ASSERT_EQ(2u, now.size());
    EXPECT_EQ(edge, now[1]);
}

// What the blend consumed lasts through the file (twice saved): reopened,
// the blend names a dead edge in its role, and suppressing it gives the rim
// of the rebuilt body at its place, the circle of diameter 10 mm at z = 40.
TEST_F(NxFeatureHistory, WhatTheBlendWasAppliedToLastsThroughTheFile)
{
    make_example();
    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE(round);
        ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
        std::vector<tag_t> all;
        for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
            all.push_back(g);
        ASSERT_EQ(17u, all.size());
        ex.blend = all[4];
        ASSERT_EQ(0, UF_MODL_ask_feat_body(ex.blend, &ex.body_a));
        std::vector<tag_t> refs;
        EXPECT_EQ((std::vector<std::string>{"Target Body", "blend_def edge  from BLEND"}), roles_of(ex.blend, &refs));
        ASSERT_EQ(2u, refs.size());
        EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(refs[1])) << "consumed by the blend";
        EXPECT_EQ(0, suppress({ex.blend}));
        std::vector<tag_t> now;
        roles_of(ex.blend, &now);
        ASSERT_EQ(2u, now.size());
        ASSERT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(now[1]));
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_edge_body(now[1], &body));
        EXPECT_EQ(ex.body_a, body);
        double box[6];
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(now[1], box));
        EXPECT_NEAR(40, box[2], 1e-9);
        EXPECT_NEAR(40, box[5], 1e-9);
        EXPECT_NEAR(10, box[3] - box[0], 1e-6);
        EXPECT_EQ(0, unsuppress({ex.blend}));
        EXPECT_NEAR(whole_volume, occt_volume(ex.body_a), 1e-6 * whole_volume);
    }
}

TEST_F(NxFeatureHistory, RefusedCallsAnswerTheirStatusAndChangeNothing)
{
    make_example();
    // A feature of another part in the same list.
    tag_t other_part = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("other.prt").c_str(), 1, &other_part));
    double corner[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("1"), const_cast<char *>("1"), const_cast<char *>("1")};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &other));
    struct Case {
        const char *what;
        std::function<int()> call;
        int status;
    } cases[] = {
        {"a feature of another part",
         [&] {
             return suppress({ex.cylinder, other});
         },
         NX_ERR_BAD_ARGUMENT},
        {"a tag that is no feature", [&] { return suppress({ex.body_a}); }, NX_ERR_WRONG_TYPE},
        {"a dead tag", [&] { return suppress({0x7ffffff0u}); }, NX_ERR_BAD_TAG},
        {"a queued failure",
         [&] {
             nx_test_fail_next("UF_MODL_suppress_feature", 7);
             return suppress({ex.cylinder});
         },
         7},
        {"a null list", [&] { return UF_MODL_unsuppress_feature(nullptr); }, NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.status, c.call());
        EXPECT_EQ("00000", states_a());
    }
    EXPECT_NEAR(whole_volume, occt_volume(ex.body_a), 1e-6 * whole_volume);
    int s = 0;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_suppress_feature(0x7ffffff0u, &s));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_suppress_feature(ex.body_a, &s));
    uf_list_p_t l = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_body_feats(ex.cylinder, &l));
}

TEST_F(NxFeatureHistory, UndoingToAMarkGivesBackEverySuppression)
{
    make_example();
    int mark = nx_open::set_undo_mark(0, "Before suppressing");
    ASSERT_EQ(0, suppress({ex.cylinder}));
    ASSERT_EQ(0, unsuppress({ex.pocket_c}));
    // Faces looked at since do not stop the undo.
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(ex.body_a, &faces));
    UF_MODL_delete_list(&faces);
    nx_open::undo_to_mark(mark);
    EXPECT_EQ("00000", states_a());
    EXPECT_EQ(1, suppressed(ex.pocket_c));
    EXPECT_NEAR(whole_volume, occt_volume(ex.body_a), 1e-6 * whole_volume);
    EXPECT_NEAR(1000, occt_volume(ex.body_c), 1e-6 * 1000);
    EXPECT_EQ(0, nx_open::undo_mark_count());
    // A mark deleted is gone and undoes nothing.
    int second = nx_open::set_undo_mark(0, "Second");
    ASSERT_EQ(0, suppress({ex.blend}));
    nx_open::delete_undo_mark(second);
    EXPECT_EQ(0, nx_open::undo_mark_count());
    EXPECT_EQ("00001", states_a());
    EXPECT_THROW(nx_open::undo_to_mark(second), nx_open::exception);
    // Marks set one after another, each after a suppression changed: each
    // gives back the suppressions of its own time.
    const std::string at_first = states_a();
    const int first = nx_open::set_undo_mark(0, "First");
    ASSERT_EQ(0, unsuppress({ex.blend}));
    const std::string at_third = states_a();
    const int third = nx_open::set_undo_mark(0, "Third");
    ASSERT_EQ(0, suppress({ex.cylinder}));
    EXPECT_NE(at_third, states_a());
    nx_open::undo_to_mark(third);
    EXPECT_EQ(at_third, states_a());
    nx_open::undo_to_mark(first);
    EXPECT_EQ(at_first, states_a());
    EXPECT_EQ(1, suppressed(ex.pocket_c));
}

TEST_F(NxFeatureHistory, ListsAndExpressionsAndTheMirrorMatrix)
{
    make_example();
    // delete_list_item takes the first equal item out.
    uf_list_p_t l = list_of({ex.block, ex.pocket1, ex.block});
    ASSERT_EQ(0, UF_MODL_delete_list_item(&l, ex.block));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_MODL_delete_list_item(&l, ex.blend));
    EXPECT_EQ((std::vector<tag_t>{ex.pocket1, ex.block}), nx_list_objects(&l));
    // The part's expressions: those of every feature, in creation order.
    int n = 0;
    tag_t *exps = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_exps_of_part(part, &n, &exps));
    int n_block = 0;
    tag_t *block_exps = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_exps_of_feature(ex.block, &n_block, &block_exps));
    ASSERT_EQ(3, n_block);
    EXPECT_GT(n, 20);
    for (int i = 0; i < n_block && i < n; i++)
        EXPECT_EQ(block_exps[i], exps[i]);
    UF_free(exps);
    UF_free(block_exps);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_exps_of_part(ex.block, &n, &exps));

    // Mirrors about planes, against Open CASCADE's mirror transform.
    struct Plane {
        double origin[3], normal[3];  // mm; the normal of any length
    } planes[] = {
        {{0, 0, 5}, {0, 0, 1}},
        {{1, 2, 3}, {1, 1, 0}},
        {{-4, 0.5, 7}, {0.2, -3, 1.5}},
    };
    for (const Plane &p : planes) {
        double m[16];
        ASSERT_EQ(0, UF_MTX4_mirror(p.origin, p.normal, m));
        gp_Trsf t;
        t.SetMirror(
            gp_Ax2(gp_Pnt(p.origin[0], p.origin[1], p.origin[2]), gp_Dir(p.normal[0], p.normal[1], p.normal[2])));
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 4; c++)
                EXPECT_NEAR(t.Value(r + 1, c + 1), m[4 * r + c], 1e-12) << r << "," << c;
        EXPECT_EQ(0.0, m[12]);
        EXPECT_EQ(1.0, m[15]);
    }
    double m[16], o[3] = {0, 0, 5}, z[3] = {0, 0, 1}, none[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_MTX4_mirror(o, z, m));
    EXPECT_EQ(-1.0, m[10]);
    EXPECT_EQ(10.0, m[11]);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MTX4_mirror(o, none, m));
}

TEST_F(NxFeatureHistory, OnlySuppressedFeaturesAreDeletedAndTheBodyKeepsItsState)
{
    make_example();
    // An active feature, and a suppressed one whose suppressed child is
    // not listed, are refused; nothing goes.
    uf_list_p_t active = list_of({ex.blend});
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_delete_feature(active));
    ASSERT_EQ(0, suppress({ex.cylinder}));
    EXPECT_EQ("00011", states_a());
    uf_list_p_t parent_only = list_of({ex.cylinder});
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_feature(parent_only));
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(ex.cylinder));
    // Both go; the body stands as the pockets left it (mm^3).
    uf_list_p_t both = list_of({ex.cylinder, ex.blend});
    EXPECT_EQ(0, UF_MODL_delete_feature(both));
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(ex.cylinder));
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(ex.blend));
    EXPECT_NEAR(NXB_HISTORY_POCKETED_VOLUME, occt_volume(ex.body_a), 1e-6 * NXB_HISTORY_POCKETED_VOLUME);
    uf_list_p_t left = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(ex.body_a, &left));
    ASSERT_EQ(0, UF_MODL_ask_list_count(left, &n));
    EXPECT_EQ(3, n);
    for (uf_list_p_t *l : {&active, &parent_only, &both, &left})
        UF_MODL_delete_list(l);
}

TEST_F(NxFeatureHistory, TheExamplePartListsEachFeatureWithItsRelativesAndState)
{
    ASSERT_EQ(0, nxb_build_history_example(path("h.prt")));
    ASSERT_EQ(0, UF_initialize());
    program_run run = run_program(NXPART_LIST_PROGRAM, {path("h.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    struct Line {
        const char *type;
        std::vector<const char *> parts;  // in the line, in this order
    } lines[] = {
        {"BLOCK", {"children RECT_POCKET(", " active"}},
        {"CYLINDER",
         {"parents RECT_POCKET(", "children BLEND(", "refs \"Target Body\" feature", "boolean 7", "active"}},
        // The edge it consumed is a reference of the session only, as is
        // the pockets' placement face, which they changed.
        {"BLEND", {"parents CYLINDER(", "refs \"Target Body\" feature", "active ref_tags"}},
        {"CIRCULAR_ISET", {"parents SIMPLE HOLE("}},
        {"MIRROR_SET", {"parents SIMPLE HOLE(", "DATUM_PLANE(", "refs \"Mirror Feature\" feature", "active"}},
    };
    for (const Line &l : lines) {
        size_t at = run.output.find(std::string(" type ") + l.type);
        ASSERT_NE(std::string::npos, at) << l.type << "\n" << run.output;
        size_t from = run.output.rfind('\n', at) + 1;
        std::string line = run.output.substr(from, run.output.find('\n', at) - from);
        size_t pos = 0;
        for (const char *p : l.parts) {
            size_t found = line.find(p, pos);
            EXPECT_NE(std::string::npos, found) << p << " in " << line;
            if (found != std::string::npos)
                pos = found;
        }
    }
    // The pocket of the third body is the only suppressed feature.
    size_t first = run.output.find(" suppressed");
    ASSERT_NE(std::string::npos, first) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(" suppressed", first + 1));
    size_t from = run.output.rfind('\n', first) + 1;
    EXPECT_NE(std::string::npos, run.output.substr(from, first - from).find("type RECT_POCKET")) << run.output;
}

}  // namespace

namespace {

std::vector<tag_t> fh_tags(tag_t *tags, int n)
{
    std::vector<tag_t> out(tags, tags + n);
    UF_free(tags);
    return out;
}

TEST_F(NxFeatureHistory, AMirrorSetNamesItsFeaturesPlaneAndMembersAndGoesOffWithThem)
{
    make_example();
    double point[3] = {0, 0, 5}, z[3] = {0, 0, 1};
    tag_t plane = NULL_TAG, plane_feature = NULL_TAG, set = NULL_TAG, fset = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(point, z, &plane));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(plane, &plane_feature));
    tag_t mirrored[2] = {ex.hole, ex.pocket2};
    ASSERT_EQ(0, nx_test_create_feature_set("MIRROR_SET", 2, mirrored, plane, &set));
    ASSERT_EQ(0, nx_test_create_feature_set("FSET", 1, &ex.hole, NULL_TAG, &fset));
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_features_of_mirror_set(set, &tags, &n));
    EXPECT_EQ((std::vector<tag_t>{ex.hole, ex.pocket2}), fh_tags(tags, n));
    tag_t of = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_plane_of_mirror_set(set, &of));
    EXPECT_EQ(plane, of);
    ASSERT_EQ(0, UF_MODL_ask_all_members_of_set(set, &tags, &n));
    std::vector<tag_t> members = fh_tags(tags, n);
    ASSERT_EQ(2u, members.size());
    char *type = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(members[0], &type));
    EXPECT_STREQ("SIMPLE HOLE", type);
    UF_free(type);
    ASSERT_EQ(0, UF_MODL_ask_sets_of_member(members[1], &tags, &n));
    EXPECT_EQ(std::vector<tag_t>{set}, fh_tags(tags, n));
    ASSERT_EQ(0, UF_MODL_ask_sets_of_member(ex.hole, &tags, &n));
    EXPECT_EQ(std::vector<tag_t>{fset}, fh_tags(tags, n));
    ASSERT_EQ(0, UF_MODL_ask_all_members_of_set(fset, &tags, &n));
    EXPECT_EQ(std::vector<tag_t>{ex.hole}, fh_tags(tags, n));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_features_of_mirror_set(fset, &tags, &n));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_plane_of_mirror_set(ex.hole, &of));
    // The set goes off with the plane's feature; a member cannot come back
    // on while its set is off.
    EXPECT_EQ(0, suppress({plane_feature}));
    EXPECT_EQ(1, suppressed(set));
    EXPECT_EQ(1, suppressed(members[0]));
    EXPECT_EQ(NX_ERR_BAD_STATE, unsuppress({members[0]}));
    EXPECT_EQ(0, unsuppress({plane_feature, set, members[0], members[1]}));
    EXPECT_EQ(0, suppressed(members[1]));
    // A mirrored feature's going takes the set with it; the pocket's body
    // is rebuilt as its other features go too.
    EXPECT_EQ(0, suppress({ex.pocket2}));
    EXPECT_EQ("00111", states_a());
    EXPECT_EQ(1, suppressed(members[1]));
    EXPECT_EQ(NX_ERR_BAD_STATE, unsuppress({members[1]}));
    EXPECT_EQ(0, unsuppress({ex.pocket2}));
    EXPECT_EQ("00011", states_a());
    EXPECT_EQ(0, unsuppress({ex.cylinder, ex.blend, set, members[0], members[1]}));
    EXPECT_NEAR(whole_volume, occt_volume(ex.body_a), 1e-6 * whole_volume);
    // The datum plane feature's plane, and a feature of another kind.
    double origin[3], normal[3];
    char *offset = nullptr, *angle = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_datum_plane_parms(plane_feature, origin, normal, &offset, &angle));
    EXPECT_EQ(5.0, origin[2]);
    EXPECT_EQ(1.0, normal[2]);
    EXPECT_EQ(nullptr, offset);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_datum_plane_parms(ex.block, origin, normal, &offset, &angle));
    // Hook refusals.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_create_feature_set("MIRROR_SET", 1, &ex.hole, ex.body_a, &set));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_create_feature_set("PATTERN", 1, &ex.hole, NULL_TAG, &set));
}

TEST_F(NxFeatureHistory, AnObjectsOwningGroupsRunFromTheInnermostOut)
{
    make_example();
    tag_t inner = NULL_TAG, outer = NULL_TAG;
    ASSERT_EQ(0, UF_GROUP_create_group(&ex.body_c, 1, &inner));
    ASSERT_EQ(0, UF_GROUP_create_group(&inner, 1, &outer));
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, UF_GROUP_ask_all_owning_groups(ex.body_c, &n, &tags));
    EXPECT_EQ((std::vector<tag_t>{inner, outer}), fh_tags(tags, n));
    ASSERT_EQ(0, UF_GROUP_ask_all_owning_groups(outer, &n, &tags));
    EXPECT_EQ(0, n);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_GROUP_ask_all_owning_groups(0x7ffffff0u, &n, &tags));
}

}  // namespace
