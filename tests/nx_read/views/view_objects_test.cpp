// The bodies a model view shows, as the writer's section views and the
// reader's view visibility ask for them, and objects found by name and
// type; NX exceptions reach the progress file and fail the listing.
#include "nx_read/views/view_objects.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

class NxViewBodies : public NxReadTest {
protected:
    tag_t block(double x)
    {
        double corner[3] = {x, 0, 0};
        char *len[3] = {const_cast<char *>("10"), const_cast<char *>("20"), const_cast<char *>("30")};  // mm
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    }
    tag_t view(const char *name)
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v));
        return v;
    }
    std::vector<tag_t> bodies_in(const char *name, int expect_status = 0)
    {
        int n = -1;
        tag_t *list = nullptr;
        EXPECT_EQ(expect_status, list_vis_bodies_in_view(view(name), name, &n, &list)) << name;
        std::vector<tag_t> out(list, list + (n > 0 ? n : 0));
        std::free(list);
        return out;
    }
};

TEST_F(NxViewBodies, AViewListsTheBodiesItShowsAndBecomesTheWorkView)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("bodies.prt").c_str(), 1, &part));
    tag_t a = block(0), b = block(50);
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, uc6400("Top", a));

    struct Case {
        const char *view;
        std::vector<tag_t> want;
    } cases[] = {{"Top", {b}}, {"Front", {a, b}}, {"Isometric", {a, b}}};
    for (const Case &c : cases) {
        std::vector<tag_t> got = bodies_in(c.view);
        EXPECT_EQ(c.want, got) << c.view;
        tag_t work = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_work_view(&work));
        EXPECT_EQ(view(c.view), work) << "the listed view is the work view";
        EXPECT_TRUE(
            logged("INFO : there are " + std::to_string(c.want.size()) + " visible bodies in view '" + c.view + "'\n"))
            << progress();
    }
    // Fitted on the way: the view's centre is the two boxes' middle.
    double centre[3];
    nx_open::view_origin(view("Front"), centre);
    EXPECT_NEAR(30, centre[0], 1e-9);  // mm: x from 0 to 60
    EXPECT_NEAR(15, centre[2], 1e-9);  // z from 0 to 30

    // A view showing no body lists none, with success.
    ASSERT_EQ(0, uc6400("Right", a));
    ASSERT_EQ(0, uc6400("Right", b));
    EXPECT_TRUE(bodies_in("Right").empty());
}

TEST_F(NxViewBodies, AnExceptionFailsTheListingAndIsReported)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("thrown.prt").c_str(), 1, &part));
    block(0);
    for (const char *member : {"View::Fit", "View::AskVisibleObjects"}) {
        nx_test_fail_next(member, NX_ERR_NOT_SUPPORTED);
        EXPECT_TRUE(bodies_in("Top", -1).empty()) << member;
        EXPECT_TRUE(
            logged("ERROR : Exception thrown in 'list_vis_bodies_in_view' for view tag " + std::to_string(view("Top"))))
            << progress();
    }
    EXPECT_EQ(1u, bodies_in("Top").size());
}

TEST_F(NxViewBodies, ObjectsAreFoundByNameAndTypeOneAfterTheOther)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("named.prt").c_str(), 1, &part));
    tag_t first = nx_open::create_camera_builder(0, "CAM1").commit();
    tag_t copy = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_copy_view(view("Top"), &copy));
    ASSERT_EQ(0, UF_VIEW_rename(copy, "CAM1"));  // a view of the camera's name
    struct Case {
        const char *what, *name;
        int type;
        tag_t start, want;
    } cases[] = {{"the camera", "CAM1", UF_camera_type, NULL_TAG, first},
                 {"none after it", "CAM1", UF_camera_type, first, NULL_TAG},
                 {"the view of that name", "CAM1", UF_view_type, NULL_TAG, copy},
                 {"no such name", "CAM2", UF_camera_type, NULL_TAG, NULL_TAG}};
    for (const Case &c : cases)
        EXPECT_EQ(c.want, find_object_by_name_and_type(part, c.name, c.type, c.start)) << c.what;
    EXPECT_EQ(NULL_TAG, find_object_by_name_and_type(part + 999, "CAM1", UF_camera_type, NULL_TAG));
}

}  // namespace
