// Kernel repairs: sound geometry passes untouched, a degenerate B-curve is
// replaced by its repair, failed repairs are reported and listed as
// issues, and the body repairs go on entity by entity.
#include "parasolid/write/ps_repairs.h"

#include "parasolid/errors/ps_errors.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "tests/parasolid/ps_test_store.h"

#include <string>

namespace {

class PsRepairTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        clear_ps_issues();
        translator_options.report_issues = 1;
    }
    void TearDown() override
    {
        clear_ps_issues();
        PsKernelTest::TearDown();
    }
};

// A straight B-curve of order 2 whose middle span does not move.
int repair_degenerate_line()
{
    const int dimension = 3, order = 2, n_poles = 4;
    const double poles[] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0};
    const double knots[] = {0, 0, 1, 2, 3, 3};
    int curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &n_poles, poles, knots, &curve, &ifail);
    EXPECT_EQ(0, ifail);
    return curve;
}

TEST_F(PsRepairTest, SoundSurfaceIsLeftAloneWithoutAWord)
{
    const double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    int plane = 0, ifail = 0;
    CRPLSU(point, normal, &plane, &ifail);
    ASSERT_EQ(0, ifail);
    int tag = plane;
    PsLogCapture log;
    EXPECT_EQ(0, repair_ps_surface(&tag));
    EXPECT_EQ(plane, tag);
    EXPECT_EQ("", log.text());
    EXPECT_EQ(0, ps_issue_count());
}

TEST_F(PsRepairTest, DegenerateCurveIsReplacedOrReportedWhenTheFixFails)
{
    int curve = repair_degenerate_line();
    int tag = curve;
    {
        PsLogCapture log;
        EXPECT_EQ(0, repair_ps_curve(&tag));
        EXPECT_NE(curve, tag);
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find("Curve " + std::to_string(curve) + " has 1 degeneracies\n")) << text;
        EXPECT_NE(std::string::npos, text.find("Degeneracies in curve " + std::to_string(tag) + " repaired \n"))
            << text;
    }
    tag = curve;
    kernel_test_fail_next("PK_CURVE_fix_degens", KI_cant_make_bspline);
    PsLogCapture log;
    EXPECT_EQ(-1, repair_ps_curve(&tag));
    EXPECT_EQ(curve, tag);
    // The stand-in sees the repeated pole as the curve meeting itself and
    // cannot untangle it: each run lists that, the failed fix follows.
    ASSERT_EQ(3, ps_issue_count());
    EXPECT_EQ(0, std::string(ps_issue_text(1)).find("Repair Curve Issue (self-intersect) [KI_cu_self_intersect]"))
        << ps_issue_text(1);
    EXPECT_EQ(0, std::string(ps_issue_text(2)).find("Repair Curve Issue (fix de-gen)  [KI_cant_make_bspline]"))
        << ps_issue_text(2);
    // A failing search ends with its code.
    kernel_test_fail_next("PK_CURVE_find_degens", KI_bad_parameter);
    EXPECT_EQ(KI_bad_parameter, repair_ps_curve(&tag));
}

TEST_F(PsRepairTest, BodyRepairsReportEachFailureAndGoOn)
{
    // Edges and faces that the kernel does not know: each call fails, each
    // failure is reported, the last code is the answer.
    const int tags[2] = {9001, 9002};
    kernel_test_fail_next("PK_FACE_repair", KI_su_self_intersect);
    PsLogCapture log;
    int code = repair_ps_faces(2, tags);
    EXPECT_NE(0, code);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Face 0 tag 9001 Return code from face repair = 141\n")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO : Self-intersection in face\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Face 1 tag 9002 Return code from face repair")) << text;
    EXPECT_EQ(2, ps_issue_count());
    EXPECT_EQ(-1, repair_ps_faces(0, tags));
    EXPECT_EQ(-1, repair_ps_edges(0, tags));
    EXPECT_NE(0, repair_ps_edges(1, tags));
    EXPECT_NE(0, repair_ps_shells(9003));
    EXPECT_NE(std::string::npos, log.text().find("Body tag 9003 Return code from face repair")) << log.text();
    EXPECT_EQ(4, ps_issue_count());
}

}  // namespace
