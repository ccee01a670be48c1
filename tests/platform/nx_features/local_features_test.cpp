// Blends, chamfers, tapers, hollows and face offsets of the NX stand-in on
// blocks: each body against its
// closed form, judged by Open CASCADE on the body's B-rep file; the
// features' parameters and own faces read back, the same after the part is
// saved and opened again; refusals leave the body and the part's
// expressions as they were. Lengths of a millimetre part in mm, of an inch
// part in inches; volumes in the part's units cubed.
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_taper.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_so.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each case takes a cube of side 10, applies one local feature through a UF_MODL call and compares
// the body's volume with a number worked out by hand. Tables pair a lambda that makes the feature
// with the expected volume, status or readback, so one loop can put every row through the same
// checks. The loops that build features save the part, open it again, walk to the last feature and
// check once more on the new tags. The refusal loops look instead for the right status, a null
// tag, an unchanged volume and a parameter name that is still free. The fixture's units, part and
// file carry over from one turn to the next, so a row sets them before it relies on them.
const double BC_PI = 3.14159265358979323846;

// A row for a feature on a single vertical edge. make receives the edge list, returns the call's
// status and writes the feature's tag.
struct EdgeCase {
    const char *name;
    int units;  // 1 mm, 2 inch
    std::function<int(uf_list_p_t, tag_t *)> make;
    // Counted in the part's own units, so the mm and the inch row for radius 2 share one number.
    double volume;         // part units cubed
    // A bare number gets an automatic name, here from p3 on, while a named text such as r=1+1
    // comes back as written and not as its value. A parameter the subtype doesn't use reads
    // (null).
    const char *readback;  // type and parameter texts (edit 1)
};

// Makes a constant-radius blend with the overflow options off; the refusal table calls
// UF_MODL_create_blend directly to switch one on. The cast is there because the call takes char *;
// the texts are string literals, which must not be written through.
int blend(const char *r, uf_list_p_t edges, tag_t *f)
{
    return UF_MODL_create_blend(const_cast<char *>(r), edges, 0, 0, 0, 0.0, f);
}
// The subtype decides which texts count: 1 takes o1 alone, 2 takes o1 and o2, 3 takes o1 and the
// angle th. The row with "2", "9", "9" and subtype 1 shows it, since it still expects 980 and two
// (null) entries.
int chamfer(int sub, const char *o1, const char *o2, const char *th, uf_list_p_t edges, tag_t *f)
{
    return UF_MODL_create_chamfer(sub, const_cast<char *>(o1), const_cast<char *>(o2), const_cast<char *>(th), edges,
                                  f);
}

// Closed forms for an edge 10 long. A blend of radius r removes 10 * (r^2 - pi r^2 / 4), which for
// r 2 is 10 * (4 - pi) = 8.584 and leaves 991.416. A chamfer of a by b removes a triangular prism,
// 10 * a * b / 2: 2 by 2 takes 20 and leaves 980, 2 by 3 takes 30 and leaves 970.
std::vector<EdgeCase> edge_cases()
{
    // With an angle, the chamfer's second leg is 2 * tan(angle). At 30 degrees that is 1.155, so
    // 11.547 goes and 988.453 stays; at 45 degrees the legs are equal and the row matches the
    // plain chamfer's 980.
    const double t30 = std::tan(30 * BC_PI / 180);
    return {
        {"blend r 2", 1, [](uf_list_p_t e, tag_t *f) { return blend("2", e, f); }, 1000 - 10 * (4 - BC_PI),
         "BLEND p3=2"},
        {"named blend radius", 1, [](uf_list_p_t e, tag_t *f) { return blend("r=1+1", e, f); }, 1000 - 10 * (4 - BC_PI),
         "BLEND r=1+1"},
        {"inch blend r 2", 2, [](uf_list_p_t e, tag_t *f) { return blend("2", e, f); }, 1000 - 10 * (4 - BC_PI),
         "BLEND p3=2"},
        {"chamfer 2", 1, [](uf_list_p_t e, tag_t *f) { return chamfer(1, "2", "9", "9", e, f); }, 980,
         "CHAMFER 1 p3=2 (null) (null)"},
        {"chamfer 2 by 3", 1, [](uf_list_p_t e, tag_t *f) { return chamfer(2, "2", "3", "0", e, f); }, 970,
         "CHAMFER 2 p3=2 p4=3 (null)"},
        {"chamfer 2 at 45", 1, [](uf_list_p_t e, tag_t *f) { return chamfer(3, "2", "0", "45", e, f); }, 980,
         "CHAMFER 3 p3=2 (null) p4=45"},
        {"chamfer 2 at 30", 1, [](uf_list_p_t e, tag_t *f) { return chamfer(3, "2", "0", "30", e, f); },
         1000 - 10 * 2 * 2 * t30 / 2, "CHAMFER 3 p3=2 (null) p4=30"},
    };
}

TEST_F(NxLocalFeatures, OneVerticalEdgeMatchesItsClosedFormAndReadsBackAfterReopening)
{
    for (const EdgeCase &c : edge_cases()) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        // units belongs to the fixture and keeps its value between turns, so it is set from the
        // row before the part is made.
        units = c.units;
        new_part(c.units);
        tag_t body = cube();
        // Axis 2 is z, and one edge is asked for. The cube's four vertical edges are alike, so the
        // volume doesn't depend on which one comes back.
        uf_list_p_t edges = edges_along(body, 2, 1);
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, c.make(edges, &f));
        UF_MODL_delete_list(&edges);
        // The tolerance is relative, about 0.001 on 1000. The smallest cut in the table is 8.584,
        // so a feature that did nothing would fail here.
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, parameters(f));
        // The one face is the fillet or the bevel that replaced the edge.
        EXPECT_EQ(1u, own_faces(f));
        tag_t of = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &of));
        // The feature changes the body in place: the tag the cube had before the call is still the
        // body's tag.
        EXPECT_EQ(body, of);
        // From here on the checks use tags asked of the reopened part; body and f were obtained
        // before the save and are not used again.
        ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
        tag_t g = NULL_TAG, last = NULL_TAG;
        // g is both input and output: NULL_TAG asks for the first feature, and NULL_TAG comes back
        // after the last. Keeping the previous tag in last therefore ends on the newest feature,
        // the one under test.
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        ASSERT_NE(NULL_TAG, last);
        EXPECT_EQ(c.readback, parameters(last));
        EXPECT_EQ(1u, own_faces(last));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(last, &of));
        EXPECT_NEAR(c.volume, occt_volume(of), 1e-6 * c.volume);
    }
}

TEST_F(NxLocalFeatures, AllFourVerticalEdgesBlendInOneFeature)
{
    new_part(1);
    tag_t body = cube();
    uf_list_p_t edges = edges_along(body, 2, 4);
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, blend("1", edges, &f));
    UF_MODL_delete_list(&edges);
    // Each edge of radius 1 loses 10 * (1 - pi / 4) = 2.146, so four lose 8.584. The sum holds
    // because the fillets don't meet: each takes 1 from either end of a side that is 10 wide.
    double v = 1000 - 4 * 10 * (1 - BC_PI / 4);  // mm^3
    EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
    EXPECT_EQ(4u, own_faces(f));
}

// A call that has to fail, used for edges, faces and holes alike. What the list passed to make
// holds depends on the loop that runs the table.
struct RefusalCase {
    const char *name;
    std::function<void()> arrange;  // before the call
    std::function<int(uf_list_p_t, tag_t *)> make;
    int status;
};

// The rows tell apart where a call is turned down: a formula, value, argument or option error has
// its own status, and a shape that can't be built gives NX_ERR_KERNEL_FAILED. Each row must leave
// the same body, feature count and names.
TEST_F(NxLocalFeatures, RefusalsLeaveTheBodyAndTheExpressions)
{
    std::vector<RefusalCase> cases = {
        {"radius larger than the faces", [] {}, [](uf_list_p_t e, tag_t *f) { return blend("20", e, f); },
         NX_ERR_KERNEL_FAILED},
        {"zero radius", [] {}, [](uf_list_p_t e, tag_t *f) { return blend("0", e, f); }, NX_ERR_BAD_GEOMETRY},
        {"formula that cannot be evaluated", [] {}, [](uf_list_p_t e, tag_t *f) { return blend("2/0", e, f); },
         NX_ERR_BAD_FORMULA},
        {"overflow options", [] {},
         [](uf_list_p_t e, tag_t *f) { return UF_MODL_create_blend(const_cast<char *>("2"), e, 1, 0, 0, 0, f); },
         NX_ERR_NOT_SUPPORTED},
        {"queued kernel failure", [] { kernel_test_fail_next("KF_blend_edges", 90043); },
         [](uf_list_p_t e, tag_t *f) { return blend("2", e, f); }, NX_ERR_KERNEL_FAILED},
        {"chamfer distance too large", [] {}, [](uf_list_p_t e, tag_t *f) { return chamfer(1, "12", 0, 0, e, f); },
         NX_ERR_KERNEL_FAILED},
        {"chamfer angle of 90", [] {}, [](uf_list_p_t e, tag_t *f) { return chamfer(3, "2", 0, "90", e, f); },
         NX_ERR_BAD_GEOMETRY},
        {"unknown chamfer subtype", [] {}, [](uf_list_p_t e, tag_t *f) { return chamfer(4, "2", "2", "2", e, f); },
         NX_ERR_BAD_ARGUMENT},
        {"empty edge list", [] {},
         [](uf_list_p_t, tag_t *f) {
             // This row ignores the list it was handed and passes a created list with nothing in
             // it, which is not the same as a null list. It frees only its own list, as the loop
             // frees the other.
             uf_list_p_t none = nullptr;
             UF_MODL_create_list(&none);
             int s = blend("2", none, f);
             UF_MODL_delete_list(&none);
             return s;
         },
         NX_ERR_BAD_ARGUMENT},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        uf_list_p_t edges = edges_along(body, 2, 1);
        int features_before = 0;
        // The call in the condition moves g on, which is why the for statement has no step of its
        // own.
        for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
            features_before++;
        // arrange runs after the cube is built and its edges are listed. A kernel failure queued
        // any earlier could be used up by the set-up instead of by the call under test.
        c.arrange();
        // Starting from a tag that isn't null makes the check for NULL_TAG below prove that the
        // refused call cleared its output.
        tag_t f = 99;
        EXPECT_EQ(c.status, c.make(edges, &f));
        EXPECT_EQ(NULL_TAG, f);
        UF_MODL_delete_list(&edges);
        // The bound is absolute and far tighter than the 1e-6 relative one used for built
        // features, because the cube is expected to be untouched.
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3
        int features_after = 0;
        for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
            features_after++;
        EXPECT_EQ(features_before, features_after);
        // The refused parameter left no expression behind.
        tag_t x = NULL_TAG;
        // The readbacks show p3 as the name a feature's first unnamed parameter gets. Creating it
        // by hand works only while the name is free, so a leftover from the refused call would
        // show up here.
        EXPECT_EQ(0, UF_MODL_create_exp_tag("p3=1", &x));
    }
}

TEST_F(NxLocalFeatures, EdgesOfTwoBodiesOrGivenTwiceAreRefused)
{
    new_part(1);
    tag_t a = cube();
    // The first cube spans 0 to 10 in x, so a block starting at x = 20 leaves a gap of 10.
    // Together with UF_NULLSIGN this makes a separate body and not an addition to the first.
    double corner[3] = {20, 0, 0};
    char ten[] = "10";
    // The three sizes may share one buffer since each is the same text. A local array gives the
    // writable char * the call wants, without a cast.
    char *sizes[3] = {ten, ten, ten};
    tag_t fb = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &fb));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(fb, &b));
    uf_list_p_t ea = edges_along(a, 2, 1), eb = edges_along(b, 2, 1);
    tag_t e = NULL_TAG, f = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(eb, 0, &e));
    // ea now holds an edge of each body. Each edge could be blended alone, so it is the mixture
    // that is refused.
    ASSERT_EQ(0, UF_MODL_put_list_item(ea, e));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, blend("1", ea, &f));
    // eb already holds e as its first item, so this puts the same edge in twice.
    ASSERT_EQ(0, UF_MODL_put_list_item(eb, e));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, blend("1", eb, &f));
    char *r = nullptr;
    // fb is the block, a feature with no blend radius to give, so the question fails on the
    // feature's type.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_blend_parms(fb, 1, &r));
    UF_MODL_delete_list(&ea);
    UF_MODL_delete_list(&eb);
}

// ---- Tapers, hollows and face offsets ----

struct FaceCase {
    const char *name;
    int units;
    // The faces acted on: those square to the axis at each of the places.
    int axis;
    // Coordinates along axis in part units. {0, 10} picks two opposite sides of the cube, {10}
    // only the far one.
    std::vector<double> at;
    std::function<int(uf_list_p_t, tag_t *)> make;
    double volume;  // part units cubed
    const char *readback;
    size_t own_faces;  // a hollow's: five new walls and the rim round its opening
};

// The taper plane passes through z = 0, so the faces keep their bottom edges. A positive angle
// leans them inward going up, and the pull is given with length 2 because only its direction
// should count.
int taper(const char *angle, uf_list_p_t faces, tag_t *f)
{
    double origin[3] = {0, 0, 0}, dir[3] = {0, 0, 2};
    return UF_MODL_create_face_taper(origin, dir, const_cast<char *>(angle), faces, f);
}

// With the top open, walls of 1 inside leave a cavity of 8 * 8 * 9 = 576 and so 424 of material.
// Walls of 1 outside make a box of 12 * 12 * 11 = 1584 around an empty 1000, which is 584. The
// offsets give 10 * 10 * 12 = 1200 and 7 * 10 * 10 = 700.
std::vector<FaceCase> face_cases()
{
    // One tapered side moves in by 10 * t5 = 0.875 at the top and removes a wedge of 500 * t5 =
    // 43.744. With four sides the top square shrinks to s = 8.250 and the body is a frustum, h / 3
    // * (A + B + sqrt(A B)), here 835.228.
    const double t5 = std::tan(5 * BC_PI / 180), s = 10 - 20 * t5;  // the top's side, part units
    return {
        {"hollowed by 1 inside, top open",
         1,
         2,
         {10},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("-1"), l, f); },
         424,
         "HOLLOW p3=-1",
         6},
        {"inch part hollowed by 1 inside",
         2,
         2,
         {10},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("t=-0.5*2"), l, f); },
         424,
         "HOLLOW t=-0.5*2",
         6},
        {"hollowed by 1 outside, top open",
         1,
         2,
         {10},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("1"), l, f); },
         12 * 12 * 11 - 1000,
         "HOLLOW p3=1",
         6},
        {"top moved out by 2",
         1,
         2,
         {10},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_face_offset(const_cast<char *>("2"), l, f); },
         1200,
         "OFFSET p3=2",
         1},
        {"side moved in by 3",
         1,
         0,
         {10},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_face_offset(const_cast<char *>("-3"), l, f); },
         700,
         "OFFSET p3=-3",
         1},
        {"one side tapered 5 degrees",
         1,
         0,
         {10},
         [](uf_list_p_t l, tag_t *f) { return taper("5", l, f); },
         1000 - 500 * t5,
         "TAPER p3=5",
         1},
        {"four sides tapered 5 degrees",
         1,
         0,
         {0, 10},
         [](uf_list_p_t l, tag_t *f) {
             // The y sides join the list below.
             return taper("5", l, f);
         },
         10.0 / 3 * (100 + s * s + 10 * s),
         "TAPER p3=5",
         4},
    };
}

TEST_F(NxLocalFeatures, FaceOperationsMatchTheirClosedFormsAndReadBackAfterReopening)
{
    for (const FaceCase &c : face_cases()) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        units = c.units;
        new_part(c.units);
        tag_t body = cube();
        uf_list_p_t faces = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&faces));
        std::vector<int> axes = {c.axis};
        // The expected face count doubles as a switch: the row with 4 also takes the y sides,
        // giving x = 0, x = 10, y = 0 and y = 10. A new row that expects four faces would have its
        // list extended in the same way.
        if (c.own_faces == 4)
            axes.push_back(1);
        for (int axis : axes)
            for (double at : c.at) {
                // The faces of each place are gathered into one list, so the feature gets them in
                // a single call.
                uf_list_p_t some = faces_at(body, axis, at);
                for (tag_t t : nx_list_objects(&some))
                    ASSERT_EQ(0, UF_MODL_put_list_item(faces, t));
            }
        tag_t f = NULL_TAG;
        // The status is kept and asserted only after the list is freed, as a failing ASSERT leaves
        // the test at once and would skip the clean-up.
        int status = c.make(faces, &f);
        UF_MODL_delete_list(&faces);
        ASSERT_EQ(0, status);
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, parameters(f));
        EXPECT_EQ(c.own_faces, own_faces(f));
        ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
        tag_t g = NULL_TAG, last = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        ASSERT_NE(NULL_TAG, last);
        EXPECT_EQ(c.readback, parameters(last));
        EXPECT_EQ(c.own_faces, own_faces(last));
        tag_t of = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(last, &of));
        EXPECT_NEAR(c.volume, occt_volume(of), 1e-6 * c.volume);
    }
}

TEST_F(NxLocalFeatures, ATaperIsPlacedAtItsOriginAlongItsPull)
{
    new_part(1);
    tag_t body = cube();
    uf_list_p_t faces = faces_at(body, 0, 10);
    tag_t f = NULL_TAG;
    // The origin lies inside the cube's height, so the side turns about the line z = 4 and not
    // about its bottom edge. It moves out by up to 6 * tan 10 degrees at the top and in by up to 4
    // * tan 10 degrees at the bottom.
    double origin[3] = {0, 0, 4}, dir[3] = {0, 0, 3};
    ASSERT_EQ(0, UF_MODL_create_face_taper(origin, dir, const_cast<char *>("-10"), faces, &f));
    UF_MODL_delete_list(&faces);
    // Leaning out above z = 4 and in below it: 10 * (36 - 16) * tan 10 / 2.
    double v = 1000 + 100 * std::tan(10 * BC_PI / 180);  // mm^3
    EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
    double loc[3], x[3], y[3];
    ASSERT_EQ(0, UF_MODL_ask_feat_location(f, loc));
    ASSERT_EQ(0, UF_MODL_ask_feat_direction(f, x, y));
    EXPECT_EQ(4, loc[2]);
    // The pull was given with length 3 and reads back with length 1; the second direction is only
    // required to be square to it.
    EXPECT_EQ(1, x[2]);
    EXPECT_NEAR(0, x[0] * y[0] + x[1] * y[1] + x[2] * y[2], 1e-15);
}

// Tapers from edges of the 10 mm cube along +z: the faces beside the
// edges that leave their plane lean in about them; edges that are not in
// one plane square to the direction are refused and the body stays.
TEST_F(NxLocalFeatures, ATaperFromEdgesTurnsTheFacesBesideThem)
{
    // One side leaning in loses 500 * t = 43.744. For two sides, integrating (10 - z t)^2 from 0
    // to 10 gives 1000 - 1000 t + 1000 t^2 / 3 = 915.063; the last term is the corner that both
    // wedges would otherwise count twice.
    const double t = std::tan(5 * BC_PI / 180);
    // The cube's edge whose bounding box is that (mm).
    auto edge_at = [](tag_t body, std::array<double, 6> want) {
        // Returns NULL_TAG if no edge fits. The loop doesn't stop at a match, but the twelve edges
        // of a cube have different boxes, so at most one can fit.
        uf_list_p_t all = nullptr;
        UF_MODL_ask_body_edges(body, &all);
        tag_t found = NULL_TAG;
        for (tag_t e : nx_list_objects(&all)) {
            double box[6];
            // An edge whose box can't be had counts as no match, and the comparison stops at the
            // first coordinate that differs.
            bool same = UF_MODL_ask_bounding_box(e, box) == 0;
            for (int i = 0; i < 6 && same; i++)
                same = std::fabs(box[i] - want[size_t(i)]) < 1e-9;
            if (same)
                found = e;
        }
        return found;
    };
    // Each box is the least corner followed by the greatest. under_x10 is x = 10, z = 0 with y
    // from 0 to 10: the foot of the side at x = 10.
    const std::array<double, 6> under_x10 = {10, 0, 0, 10, 10, 0}, under_y10 = {0, 10, 0, 10, 10, 0},
                                over_x10 = {10, 0, 10, 10, 10, 10}, upright = {10, 0, 0, 10, 0, 10};
    struct Case {
        const char *name;
        std::vector<std::array<double, 6>> edges;
        const char *angle;
        logical all_instances;
        int status;
        double volume;  // mm^3
    } cases[] = {
        {"the edge under one side", {under_x10}, "5", FALSE, 0, 1000 - 500 * t},
        // Two sides leaning in: the section at z is (10 - z t)^2.
        {"the edges under two sides", {under_x10, under_y10}, "5", FALSE, 0, 1000 - 1000 * t + 1000.0 / 3 * t * t},
        {"an edge along the direction", {upright}, "5", FALSE, NX_ERR_BAD_GEOMETRY, 1000},
        {"edges in two planes", {under_x10, over_x10}, "5", FALSE, NX_ERR_BAD_GEOMETRY, 1000},
        {"an angle of 0", {under_x10}, "0", FALSE, NX_ERR_BAD_GEOMETRY, 1000},
        {"every instance", {under_x10}, "5", TRUE, NX_ERR_BAD_ARGUMENT, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        std::vector<tag_t> edges;
        for (const auto &box : c.edges) {
            // The edges are looked up again on each turn because every turn builds a new cube with
            // tags of its own.
            edges.push_back(edge_at(body, box));
            ASSERT_NE(NULL_TAG, edges.back());
        }
        const double up[3] = {0, 0, 2};
        tag_t dir = NULL_TAG, f = 99;
        // The direction is an object in the part, so it has to be made after the part and before
        // the taper that refers to it.
        ASSERT_EQ(0, UF_SO_create_dirr_doubles(part, UF_SO_update_within_modeling, up, &dir));
        EXPECT_EQ(c.status, UF_MODL_create_taper_from_edges(dir, const_cast<char *>(c.angle), c.all_instances,
                                                            (int)edges.size(), edges.data(), &f));
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        // A refused row ends here, as there is no feature to ask. The rows that go on were both
        // given the angle 5, which is why one literal readback serves them.
        if (c.status != 0) {
            EXPECT_EQ(NULL_TAG, f);
            continue;
        }
        EXPECT_EQ("TAPER p3=5", parameters(f));
        // Each edge tapers one face, the side standing on it; the bottom face on the edge's other
        // side lies in the edges' plane and stays.
        EXPECT_EQ(c.edges.size(), own_faces(f)) << "the faces it tapered";
        double loc[3], x[3], y[3];
        ASSERT_EQ(0, UF_MODL_ask_feat_location(f, loc));
        ASSERT_EQ(0, UF_MODL_ask_feat_direction(f, x, y));
        EXPECT_EQ(0, loc[2]) << "a point of the first edge";
        EXPECT_EQ(1, x[2]);
    }
    // A direction must be a smart direction.
    tag_t f = NULL_TAG, edge = edge_at(cube(), under_x10);
    // The edge is a proper one to taper from, so the wrong type is that of the first argument,
    // where a direction is expected.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_create_taper_from_edges(edge, const_cast<char *>("5"), FALSE, 1, &edge, &f));
    const double zero[3] = {0, 0, 0};
    tag_t dir = NULL_TAG;
    // A vector of length zero points nowhere and is refused when the direction is made, before a
    // taper could use it.
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_SO_create_dirr_doubles(part, UF_SO_update_within_modeling, zero, &dir));
}

// The kernel failures here come from sizes the cube can't hold. Walls of 6 from both sides need 12
// of the 10 available, and an offset of -12 would carry the top below the bottom face.
TEST_F(NxLocalFeatures, FaceOperationRefusalsLeaveTheBody)
{
    std::vector<RefusalCase> cases = {
        {"hollow of 0", [] {},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("0"), l, f); },
         NX_ERR_BAD_GEOMETRY},
        {"hollow thicker than the body", [] {},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("-6"), l, f); },
         NX_ERR_KERNEL_FAILED},
        {"queued hollow failure", [] { kernel_test_fail_next("KF_hollow", 90045); },
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_hollow(const_cast<char *>("-1"), l, f); },
         NX_ERR_KERNEL_FAILED},
        {"taper of 0", [] {}, [](uf_list_p_t l, tag_t *f) { return taper("0", l, f); }, NX_ERR_BAD_GEOMETRY},
        {"taper of 90", [] {}, [](uf_list_p_t l, tag_t *f) { return taper("90", l, f); }, NX_ERR_BAD_GEOMETRY},
        {"offset of 0", [] {},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_face_offset(const_cast<char *>("0"), l, f); },
         NX_ERR_BAD_GEOMETRY},
        {"offset through the body", [] {},
         [](uf_list_p_t l, tag_t *f) { return UF_MODL_create_face_offset(const_cast<char *>("-12"), l, f); },
         NX_ERR_KERNEL_FAILED},
        {"edges for faces", [] {},
         [](uf_list_p_t, tag_t *f) {
             // The lambda sees only the list, so it finds the cube by asking the display part for
             // its first solid, then passes that body's edges where faces are expected.
             tag_t body = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &body);
             uf_list_p_t edges = nullptr;
             UF_MODL_ask_body_edges(body, &edges);
             int s = UF_MODL_create_face_offset(const_cast<char *>("1"), edges, f);
             UF_MODL_delete_list(&edges);
             return s;
         },
         NX_ERR_WRONG_TYPE},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        // Axis 2 at 10 is the top face, the one that would be opened, tapered or moved.
        uf_list_p_t faces = faces_at(body, 2, 10);
        c.arrange();
        tag_t f = 99;
        EXPECT_EQ(c.status, c.make(faces, &f));
        EXPECT_EQ(NULL_TAG, f);
        UF_MODL_delete_list(&faces);
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3
        tag_t x = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_exp_tag("p3=1", &x));
    }
}

// ---- The example part ----

TEST_F(NxLocalFeatures, TheExamplePartListsItsBlendedChamferedAndHollowedCubes)
{
    int status = nxb_build_part(path("ex.prt"), 1, nxb_feature_example_rows(), nullptr);
    ASSERT_EQ(0, status);
    std::string xmt = path("ex.xmt_txt");
    // The listing program runs as a separate process on the saved file, so what is checked is what
    // the part file holds. The same run writes the --xmt file that the second program reads below.
    program_run run = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, path("ex.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // params is matched as a piece of the line, so the automatic number in a name such as p3 is
    // left out and may differ. The circular set expects 30 pi, six times the 5 pi of the simple
    // hole; the slot's section of 6 loses two rounded corners of radius 0.5.
    struct Row {
        const char *type;
        const char *params;  // the end of its parameter text and its parent
        double volume;       // mm^3
    } rows[] = {
        {"BLEND", "=2 parents BLOCK(", 1000 - 10 * (4 - BC_PI)},
        {"CHAMFER", "=2 parents BLOCK(", 980},
        {"HOLLOW", "=-1 parents BLOCK(", 424},
        {"SIMPLE HOLE", "=0 parents BLOCK(", 1000 - 5 * BC_PI},
        {"RECT_POCKET", "=0 parents BLOCK(", 976},
        {"BOSS", "=0 parents BLOCK(", 1000 + 3 * BC_PI},
        {"CIRCULAR_ISET", "=60 parents SIMPLE HOLE(", 1000 - 30 * BC_PI},
        {"U_SLOT", "=6 parents BLOCK(", 1000 - 6 * (6 - (1 - BC_PI / 4) / 2)},
        // Its section at height z: (4 - 2d)(3 - 2d) - (4 - pi)(1 - d)^2 with
        // d = z tan 5 degrees, quadratic in z, so Simpson's rule is exact.
        {"RECT_PAD", "=5 parents BLOCK(",
         1000 +
             [] {
                 auto area = [](double z) {
                     // d is how far each side has moved in at height z, so both lengths lose 2 d.
                     double d = z * std::tan(5 * BC_PI / 180);
                     // Four corners rounded to radius r take (4 - pi) r^2 off the rectangle, and
                     // the radius shrinks from 1 to 1 - d on the way up. At z = 0 the area is 12 -
                     // 0.858 = 11.142.
                     return (4 - 2 * d) * (3 - 2 * d) - (4 - BC_PI) * (1 - d) * (1 - d);
                 };
                 // Simpson's weights over the pad's height of 2, sampled at the bottom, the middle
                 // and the top.
                 return 2.0 / 6 * (area(0) + 4 * area(1) + area(2));
             }()},
    };
    for (const Row &r : rows) {
        // Finds the first place with this text, so the order of the rows doesn't matter. A type
        // whose name merely begins with the row's would match too if it were listed earlier.
        size_t at = run.output.find(std::string(" type ") + r.type);
        ASSERT_NE(std::string::npos, at) << r.type << "\n" << run.output;
        // Cuts out the whole line around the match. On the first line of the output rfind gives
        // npos, and adding 1 wraps it to 0, the start of the text.
        size_t from = run.output.rfind('\n', at) + 1;
        std::string line = run.output.substr(from, run.output.find('\n', at) - from);
        EXPECT_NE(std::string::npos, line.find(r.params)) << line;
        size_t v = line.find(" volume ");
        ASSERT_NE(std::string::npos, v) << line;
        // The 8 skips the length of " volume ", and atof stops reading at the first character that
        // can't belong to the number.
        EXPECT_NEAR(r.volume, std::atof(line.c_str() + v + 8), 1e-6 * r.volume) << line;
        EXPECT_NE(std::string::npos, line.find(" check ok")) << line;
    }
    // The transmitted file has to be readable on its own, apart from the part it came from.
    program_run listed = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, dir.string());
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    // Open CASCADE judges every filed body.
    TopoDS_Shape shape;
    tag_t part_tag = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("ex.prt").c_str(), &part_tag, &ls));
    UF_PART_free_load_status(&ls);
    for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
        // Features can share a body, so the same one may be measured more than once; parameters(f)
        // in the message tells which feature led to it.
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        EXPECT_GT(occt_volume(body), 0) << parameters(f);
    }
}

// ---- Holes ----

// A simple hole into the cube's top at (5, 5) part units.
int top_hole(uf_list_p_t top, const char *diameter, const char *depth, const char *angle, tag_t *f,
             tag_t through = NULL_TAG)
{
    // Only the first item of the list is used as the placement face. If there is none the helper
    // answers -1 without calling the hole function and leaves f as it was.
    tag_t face = NULL_TAG;
    if (UF_MODL_ask_list_item(top, 0, &face) != 0)
        return -1;
    // The point lies on the top face and the direction runs into the body. Without a through face
    // the given depth sets the length.
    double at[3] = {5, 5, 10}, down[3] = {0, 0, -1};
    return UF_MODL_create_simple_hole(at, down, const_cast<char *>(diameter), const_cast<char *>(depth),
                                      const_cast<char *>(angle), face, through, f);
}

TEST_F(NxLocalFeatures, SimpleHolesMatchTheirClosedFormsAndReadBackAfterReopening)
{
    // The tip is a cone of radius 1 with a half angle of 59 degrees, hence 1 / tan 59 = 0.601 high
    // and 0.629 in volume. It lies beyond the depth of 5, so it comes off in addition to the 5 pi
    // of the cylinder: 983.663 is left.
    const double cone = BC_PI / (3 * std::tan(59 * BC_PI / 180));  // the 118 degree tip below r 1
    struct HoleCase {
        const char *name;
        int units;
        const char *diameter, *depth, *angle;
        double volume;  // part units cubed
        // Automatic names go to diameter, depth and angle in that order. A named text uses up no
        // number, so with d=5 for the depth the angle becomes p4 and not p5.
        const char *readback;
    } cases[] = {
        {"flat bottom", 1, "2", "5", "0", 1000 - 5 * BC_PI, "SIMPLE HOLE p3=2 p4=5 p5=0"},
        {"118 degree tip", 1, "2", "5", "118", 1000 - 5 * BC_PI - cone, "SIMPLE HOLE p3=2 p4=5 p5=118"},
        {"inch part, named depth", 2, "2", "d=5", "0", 1000 - 5 * BC_PI, "SIMPLE HOLE p3=2 d=5 p4=0"},
    };
    for (const HoleCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        units = c.units;
        new_part(c.units);
        tag_t body = cube();
        uf_list_p_t top = faces_at(body, 2, 10);
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, top_hole(top, c.diameter, c.depth, c.angle, &f));
        UF_MODL_delete_list(&top);
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, parameters(f));
        EXPECT_EQ(2u, own_faces(f));  // the side and the bottom or tip
        double loc[3], x[3], y[3];
        ASSERT_EQ(0, UF_MODL_ask_feat_location(f, loc));
        ASSERT_EQ(0, UF_MODL_ask_feat_direction(f, x, y));
        EXPECT_EQ(10, loc[2]);
        // The hole reads back the direction it was drilled in, down into the cube.
        EXPECT_EQ(-1, x[2]);
        // The rim's foot of a point beside it: (6, 5, 10) part units, as the
        // body's evaluators answer in the part's units, inch parts too.
        double p[3] = {8, 5, 10};
        uf_list_p_t edges = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_edges(f, &edges));
        int rims = 0;
        for (tag_t e : nx_list_objects(&edges)) {
            UF_EVAL_p_t ev = nullptr;
            double parm = 0, q[3];
            ASSERT_EQ(0, UF_EVAL_initialize(e, &ev));
            ASSERT_EQ(0, UF_EVAL_evaluate_closest_point(ev, p, &parm, q));
            UF_EVAL_free(ev);
            // Keeps the edges whose nearest point lies on the top face. The circle at the hole's
            // bottom is at z = 5 and drops out.
            if (std::fabs(q[2] - 10) < 1e-9) {  // part units
                rims++;
                // The rim is centred at (5, 5) with radius 1, so the point nearest to (8, 5) is
                // (6, 5).
                EXPECT_NEAR(6, q[0], 1e-9);
                EXPECT_NEAR(5, q[1], 1e-9);
            }
        }
        // Without this count the test would pass even if no edge had been found at the top.
        EXPECT_EQ(1, rims);
        ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
        tag_t g = NULL_TAG, last = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        ASSERT_NE(NULL_TAG, last);
        EXPECT_EQ(c.readback, parameters(last));
        EXPECT_EQ(2u, own_faces(last));
        tag_t of = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(last, &of));
        EXPECT_NEAR(c.volume, occt_volume(of), 1e-6 * c.volume);
    }
}

TEST_F(NxLocalFeatures, HoleRefusalsLeaveTheBody)
{
    std::vector<RefusalCase> cases = {
        {"queued subtraction failure", [] { kernel_test_fail_next("SUBBYS", 90043); },
         [](uf_list_p_t l, tag_t *f) { return top_hole(l, "2", "5", "0", f); }, NX_ERR_KERNEL_FAILED},
        {"zero diameter", [] {}, [](uf_list_p_t l, tag_t *f) { return top_hole(l, "0", "5", "0", f); },
         NX_ERR_BAD_GEOMETRY},
        {"tip angle of 180", [] {}, [](uf_list_p_t l, tag_t *f) { return top_hole(l, "2", "5", "180", f); },
         NX_ERR_BAD_GEOMETRY},
        {"a through face that is the placement face", [] {},
         [](uf_list_p_t l, tag_t *f) {
             // Passing the placement face as the through face as well leaves no distance between
             // start and end.
             tag_t face = NULL_TAG;
             UF_MODL_ask_list_item(l, 0, &face);
             return top_hole(l, "2", "5", "0", f, face);
         },
         NX_ERR_BAD_GEOMETRY},
        {"placement on an edge", [] {},
         [](uf_list_p_t, tag_t *f) {
             tag_t body = NULL_TAG, e = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &body);
             uf_list_p_t edges = nullptr;
             UF_MODL_ask_body_edges(body, &edges);
             UF_MODL_ask_list_item(edges, 0, &e);
             // An edge stands first in the list, so the helper hands an edge's tag to the hole
             // function as its placement face.
             int s = top_hole(edges, "2", "5", "0", f);
             UF_MODL_delete_list(&edges);
             return s;
         },
         NX_ERR_WRONG_TYPE},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        uf_list_p_t top = faces_at(body, 2, 10);
        c.arrange();
        tag_t f = 99;
        EXPECT_EQ(c.status, c.make(top, &f));
        EXPECT_EQ(NULL_TAG, f);
        UF_MODL_delete_list(&top);
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3
        tag_t x = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_exp_tag("p3=1", &x));
    }
}

TEST_F(NxLocalFeatures, AHoleOnACurvedFaceIsRefused)
{
    new_part(1);
    double origin[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    tag_t cyl = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(0,
              UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("10"), const_cast<char *>("10"), dir, &cyl));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(cyl, &body));
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    int refused = 0;
    for (tag_t face : nx_list_objects(&faces)) {
        // The cylinder has radius 5 and height 10, so (5, 0, 5) is on its side halfway up and the
        // direction points at the axis. The same point is tried with each face in turn.
        double at[3] = {5, 0, 5}, in[3] = {-1, 0, 0};
        tag_t f = 99;
        // Measured anew for each face, because a try that isn't refused may change the body before
        // the next one.
        double before = occt_volume(body);  // mm^3
        int status = UF_MODL_create_simple_hole(at, in, const_cast<char *>("2"), const_cast<char *>("3"),
                                                const_cast<char *>("0"), face, NULL_TAG, &f);
        // Only this status is counted; the test asks nothing about how the calls on the plane ends
        // turn out.
        if (status == NX_ERR_WRONG_TYPE) {
            refused++;
            EXPECT_EQ(NULL_TAG, f);
            EXPECT_NEAR(before, occt_volume(body), 1e-6 * before);
        }
    }
    EXPECT_EQ(1, refused);  // the side; the two ends are planes
}

TEST_F(NxLocalFeatures, BossesStandOnTheTopAndReadBack)
{
    // The radius falls from 1 to 1 - 3 * tan 10 degrees = 0.471 over the height of 3. The frustum
    // pi * h / 3 * (1 + top^2 + top) is then 5.318, against 3 pi = 9.425 for the straight boss.
    const double top = 1 - 3 * std::tan(10 * BC_PI / 180);  // the tapered boss's top radius, mm
    struct BossCase {
        const char *name;
        const char *angle;
        double volume;  // mm^3
        const char *readback;
    } cases[] = {
        {"straight", "0", 1000 + 3 * BC_PI, "BOSS p3=2 p4=3 p5=0"},
        {"tapered 10 degrees", "10", 1000 + BC_PI * 3 / 3 * (1 + top * top + top), "BOSS p3=2 p4=3 p5=10"},
    };
    for (const BossCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        uf_list_p_t faces = faces_at(body, 2, 10);
        tag_t face = NULL_TAG, f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face));
        UF_MODL_delete_list(&faces);
        // The direction points away from the cube, so material is added on top.
        double at[3] = {5, 5, 10}, up[3] = {0, 0, 1};
        ASSERT_EQ(0, UF_MODL_create_boss(at, up, const_cast<char *>("2"), const_cast<char *>("3"),
                                         const_cast<char *>(c.angle), face, &f));
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, parameters(f));
        EXPECT_EQ(2u, own_faces(f));  // the side and the top
        ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
        tag_t g = NULL_TAG, last = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        EXPECT_EQ(c.readback, parameters(last));
        tag_t of = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(last, &of));
        EXPECT_NEAR(c.volume, occt_volume(of), 1e-6 * c.volume);
    }
    // A taper that closes the top is refused and leaves the cube.
    new_part(1);
    tag_t body = cube();
    uf_list_p_t faces = faces_at(body, 2, 10);
    tag_t face = NULL_TAG, f = 99;
    ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face));
    UF_MODL_delete_list(&faces);
    double at[3] = {5, 5, 10}, up[3] = {0, 0, 1};
    // At 30 degrees the radius would shrink by 3 * tan 30 = 1.732, more than the 1 there is, so
    // the sides would meet below the full height.
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_MODL_create_boss(at, up, const_cast<char *>("2"), const_cast<char *>("3"),
                                                       const_cast<char *>("30"), face, &f));
    EXPECT_EQ(NULL_TAG, f);
    EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3
}

}  // namespace
