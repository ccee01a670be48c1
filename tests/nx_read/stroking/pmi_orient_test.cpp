// Whether the views that show an annotation see it flipped, straight or
// obliquely, and the work view the check leaves behind.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

// A view as its X and Y directions (Z = X x Y).
struct view_axes {
    const char *name;
    double x[3], y[3];
};

view_axes turned_top(const char *name, double degrees)
{
    const double a = degrees * PI / 180.0;
    return {name, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}};
}

class PmiOrientTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_stroking_environment();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("orient.prt").c_str(), 1, &part_));
    }
    void TearDown() override
    {
        std::free(views_);
        reset_stroking_environment();
        NxReadTest::TearDown();
    }
    tag_t make_view(const view_axes &v)
    {
        EXPECT_EQ(0, uc6450("Top", v.name, 0, 0));
        const double values[6] = {v.x[0], v.x[1], v.x[2], v.y[0], v.y[1], v.y[2]};
        EXPECT_EQ(0, uc6434(v.name, 4, NULL_TAG, values));
        tag_t view = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(v.name, &view));
        return view;
    }
    // A note on the XY plane shown in the views.
    tag_t note(const std::vector<tag_t> &views)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, NULL_TAG);
        b.data.views = views;
        b.data.texts = {"N"};
        const tag_t n = nx_open::commit(b);
        nx_open::destroy(b);
        return n;
    }
    std::vector<int> check(tag_t n, const double A[9])
    {
        std::free(views_);
        views_ = nullptr;
        count_ = -1;
        EXPECT_EQ(0, check_pmi_orient_in_views(n, A, &views_, &count_));
        std::vector<int> statuses;
        for (int i = 0; i < count_; i++)
            statuses.push_back(views_[i].orient_status);
        return statuses;
    }
    tag_t part_ = NULL_TAG;
    PMI_view_struct *views_ = nullptr;
    int count_ = 0;
};

const double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Views of a note on the XY plane and what the check makes of each.
struct orient_case {
    const char *what;
    std::vector<view_axes> views;
    std::vector<int> statuses;
};

TEST_F(PmiOrientTest, JudgesEachViewAtThePassTolerance)
{
    const std::vector<orient_case> cases = {
        {"straight view", {turned_top("V_SAME", 0)}, {PMI_VIEW_OK}},
        // 40 degrees: elements 0.766 and 0.643 are oblique at T/3 only.
        {"one view 40 degrees: one pass at T", {turned_top("V_40", 40)}, {PMI_VIEW_OK}},
        {"two views: first pass at T/3 ends on the flip",
         {turned_top("V_40B", 40), turned_top("V_180", 180)},
         {PMI_VIEW_ISO, PMI_VIEW_FLIPPED}},
        {"two turned views",
         {turned_top("V_180A", 180), turned_top("V_180B", 180)},
         {PMI_VIEW_FLIPPED, PMI_VIEW_FLIPPED}},
        // 45 degrees is oblique at T/3 only; the last pass's statuses stand.
        {"45 degrees beside a straight view: no flip, all passes run",
         {turned_top("V_45", 45), turned_top("V_0", 0)},
         {PMI_VIEW_OK, PMI_VIEW_OK}},
        // Tilted 45 degrees about X: its X row stays the note's, so the flip
        // test judges it and finds no row turned against the note's.
        {"view tilted about X beside a flipped view",
         {{"V_TILT", {1, 0, 0}, {0, std::sqrt(0.5), std::sqrt(0.5)}}, turned_top("V_180C", 180)},
         {PMI_VIEW_OK, PMI_VIEW_FLIPPED}},
        // Front: rows within 90 degrees of the note's, not equal to them.
        {"another plane", {{"V_FRONT", {1, 0, 0}, {0, 0, 1}}}, {PMI_VIEW_OK}},
        // A view seen from below: its X and Z rows point against the note's.
        {"mirror", {{"V_BELOW", {-1, 0, 0}, {0, 1, 0}}}, {PMI_VIEW_FLIPPED}},
    };
    for (const orient_case &c : cases) {
        std::vector<tag_t> views;
        for (const view_axes &v : c.views)
            views.push_back(make_view(v));
        EXPECT_EQ(c.statuses, check(note(views), IDENTITY)) << c.what;
        ASSERT_EQ((int)views.size(), count_) << c.what;
        for (int i = 0; i < count_; i++) {
            EXPECT_EQ(views[i], views_[i].view_tag) << c.what;
            EXPECT_STREQ(c.views[i].name, views_[i].view_name) << c.what;
        }
    }
}

TEST_F(PmiOrientTest, FlippedViewGetsTheNoteMatrixWithTurnedRowsNegated)
{
    const tag_t n = note({make_view(turned_top("V_180", 180))});
    const double A[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(std::vector<int>{PMI_VIEW_FLIPPED}, check(n, A));
    const double want[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(want[i], (&views_[0].view_matrix[0][0])[i]) << i;
}

TEST_F(PmiOrientTest, MatrixEqualWithinTheToleranceIsOkWithoutTheFlipTest)
{
    // 0.4 off in one element: equal at T = 0.5; the record keeps the view's
    // own matrix, which the flip test would have replaced by the note's.
    const tag_t n = note({make_view(turned_top("V_SAME", 0))});
    const double A[9] = {1, 0.4, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(std::vector<int>{PMI_VIEW_OK}, check(n, A));
    EXPECT_DOUBLE_EQ(0.0, views_[0].view_matrix[0][1]);
    const double B[9] = {1, 0.6, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(std::vector<int>{PMI_VIEW_OK}, check(n, B));
    EXPECT_DOUBLE_EQ(0.6, views_[0].view_matrix[0][1]);
}

TEST_F(PmiOrientTest, ScaledViewIsJudgedAsUnscaled)
{
    const tag_t view = make_view(turned_top("V_180", 180));
    const tag_t n = note({view});
    nx_open::set_view_scale(view, 2.0);
    ASSERT_EQ(std::vector<int>{PMI_VIEW_FLIPPED}, check(n, IDENTITY));
    EXPECT_DOUBLE_EQ(-1.0, views_[0].view_matrix[0][0]);
    EXPECT_DOUBLE_EQ(1.0, views_[0].view_matrix[2][2]);
}

TEST_F(PmiOrientTest, WorkViewAndLayoutArePutBackAfterAFlippedView)
{
    const tag_t n = note({make_view(turned_top("V_180A", 180)), make_view(turned_top("V_180B", 180))});
    const nx_open::view before = nx_open::work_view(part_);
    const nx_open::layout layout = nx_open::current_layout(part_);
    ASSERT_EQ((std::vector<int>{PMI_VIEW_FLIPPED, PMI_VIEW_FLIPPED}), check(n, IDENTITY));
    EXPECT_TRUE(logged("INFO : New work view")) << progress();
    EXPECT_EQ(before.tag, nx_open::work_view(part_).tag);
    const nx_open::layout after = nx_open::current_layout(part_);
    EXPECT_EQ(layout.name, after.name);
    ASSERT_EQ(layout.views.size(), after.views.size());
    for (size_t i = 0; i < layout.views.size(); i++)
        EXPECT_EQ(layout.views[i].tag, after.views[i].tag) << i;
    tag_t uf_work = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_work_view(&uf_work));
    EXPECT_EQ(before.tag, uf_work);
}

TEST_F(PmiOrientTest, FlippedWorkViewLeavesTheLayoutAlone)
{
    const tag_t view = make_view(turned_top("V_180", 180));
    const tag_t n = note({view});
    ASSERT_EQ(0, uc6449("V_180"));
    ASSERT_EQ(std::vector<int>{PMI_VIEW_FLIPPED}, check(n, IDENTITY));
    EXPECT_FALSE(logged("INFO : New work view")) << progress();
    EXPECT_EQ(view, nx_open::work_view(part_).tag);
}

TEST_F(PmiOrientTest, NoViewsHandBackNothing)
{
    const tag_t n = note({});
    PMI_view_struct *untouched = reinterpret_cast<PMI_view_struct *>(&count_);
    PMI_view_struct *views = untouched;
    int count = 7;
    EXPECT_EQ(0, check_pmi_orient_in_views(n, IDENTITY, &views, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(untouched, views);
    // A dead tag: the NX failure is written out, nothing handed back.
    count = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, check_pmi_orient_in_views(999999, IDENTITY, &views, &count));
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, count);
    EXPECT_EQ(untouched, views);
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'check_pmi_orient_in_views' for tag 999999"))
        << out;
}

TEST_F(PmiOrientTest, ToleranceIsReadOncePerRun)
{
    // At T = 0.3 the 40-degree view's 0.643 is oblique in the single pass.
    const tag_t n = note({make_view(turned_top("V_40", 40))});
    env("QX_VIEW_MATRIX_TOL", "0.3");
    EXPECT_EQ(std::vector<int>{PMI_VIEW_ISO}, check(n, IDENTITY));
    EXPECT_TRUE(logged("INFO : Tol used for deciding flip = 0.300000")) << progress();
    env("QX_VIEW_MATRIX_TOL", nullptr);
    EXPECT_EQ(std::vector<int>{PMI_VIEW_ISO}, check(n, IDENTITY));
    const std::string log = progress();
    EXPECT_EQ(log.find("Tol used"), log.rfind("Tol used"));
    reset_stroking_environment();
    EXPECT_EQ(std::vector<int>{PMI_VIEW_OK}, check(n, IDENTITY));
    EXPECT_EQ(0.5, stroking_view_matrix_tol());
}

}  // namespace
