// The work view left in every written part: isometric, fitted to what the
// part shows, and the site's display settings applied only when they
// change something.
#include "tests/nx_write/core/session/writer_fixture.h"

#include <cmath>

#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// Opens a new part on top of the base set-up, so that the tests have a work view to change and
// query.
class DefaultViewTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
    }
    void settings(int s[6]) { ASSERT_EQ(uc6444("", s), 0); }
};

TEST_F(DefaultViewTest, WorkViewIsIsometricAndFitted)
{
    tag_t a = NULL_TAG, b = NULL_TAG;
    const double p[3] = {0, 0, 0}, q[3] = {100, 40, 20};
    // The points must exist before the view is set, since the fit is computed from what the part
    // holds at that moment.
    ASSERT_EQ(UF_CURVE_create_point(p, &a), 0);
    ASSERT_EQ(UF_CURVE_create_point(q, &b), 0);
    ASSERT_EQ(set_default_view_ug(), 0);
    tag_t work = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_work_view(&work), 0);
    double m[9] = {0};
    ASSERT_EQ(UF_VIEW_ask_view_matrix(work, m), 0);
    const double r6 = sqrt(1.0 / 6.0);
    // Rows are the view's X, Y and Z axes in model space. They are orthonormal: X = (1, 1, 0) /
    // sqrt(2) crossed with Y gives Z = (1, -1, 1) / sqrt(3).
    const double want[9] = {sqrt(0.5), sqrt(0.5), 0, -r6, r6, 2 * r6, sqrt(1.0 / 3), -sqrt(1.0 / 3), sqrt(1.0 / 3)};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(m[k], want[k], 1e-12) << k;  // unit vectors, no unit
    // Fitted: the centre is the middle of the two points' box in the view's
    // axes, part millimetres.
    double c[3] = {0, 0, 0}, scale = 0;
    ASSERT_EQ(uc6430("", c, &scale), 0);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const double *pt : {p, q})
        for (int r = 0; r < 3; r++) {
            // Projects the point on axis r. For X, q gives (100 + 40) * sqrt(0.5), about 98.99,
            // and p gives 0, so the middle is about 49.5.
            double v = m[3 * r] * pt[0] + m[3 * r + 1] * pt[1] + m[3 * r + 2] * pt[2];
            lo[r] = std::min(lo[r], v);
            hi[r] = std::max(hi[r], v);
        }
    // Depth is left out: the fit is checked in the plane of the view.
    for (int r = 0; r < 2; r++) {
        double mid = (lo[r] + hi[r]) / 2;
        double got = m[3 * r] * c[0] + m[3 * r + 1] * c[1] + m[3 * r + 2] * c[2];
        EXPECT_NEAR(got, mid, 1e-9) << r;
    }
}

TEST_F(DefaultViewTest, DisplaySettingsFromTheEnvironment)
{
    int before[6];
    settings(before);
    // A text of one digit, "9", changes nothing, while the silhouette variable sets entry 4 to 2.
    struct row {
        const char *view_settings;  // null: unset
        bool silhouette_off;
        int changed_index;  // -1 none
        int value;
    } rows[] = {
        {nullptr, false, -1, 0},
        {"9", false, -1, 0},
        {nullptr, true, 4, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.view_settings ? r.view_settings : "(unset)");
        // A fresh part for each row keeps a setting changed by one from becoming the start of the
        // next.
        nx_test_reset();
        open_new_part();
        int start[6];
        settings(start);
        if (r.view_settings)
            setenv("QXC_UG_VIEW_SETTINGS", r.view_settings, 1);
        if (r.silhouette_off)
            setenv("QXC_UG_SILHOUETTE_OFF", "", 1);
        EXPECT_EQ(set_default_view_ug(), 0);
        // Cleared by hand straight after the call, or the variables would leak into later rows.
        unsetenv("QXC_UG_VIEW_SETTINGS");
        unsetenv("QXC_UG_SILHOUETTE_OFF");
        int after[6];
        settings(after);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(after[k], k == r.changed_index ? r.value : start[k]) << k;
    }
    // Only the sixth digit differs: only s6 changes.
    nx_test_reset();
    open_new_part();
    int start[6];
    settings(start);
    std::string text;
    // Picks a value that surely differs from the current one: 3 becomes 1, otherwise one is added,
    // so 1 becomes 2.
    int s6 = start[5] == 3 ? 1 : start[5] + 1;
    // The first five digits repeat the current settings, so a change in any of them would be a
    // fault of the writer.
    for (int k = 0; k < 5; k++)
        text += static_cast<char>('0' + start[k]);
    text += static_cast<char>('0' + s6);
    scoped_env env("QXC_UG_VIEW_SETTINGS", text);
    ASSERT_EQ(set_default_view_ug(), 0);
    int after[6];
    settings(after);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(after[k], start[k]) << k;
    EXPECT_EQ(after[5], s6);
}

}  // namespace
