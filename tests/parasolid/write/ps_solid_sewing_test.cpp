// The B-rep writer's sewing step: a cube of sheets becomes one solid, a
// void inside the largest solid is subtracted from it, a lump beside it
// stays a body, and a failed sewing leaves the sheets.
#include "parasolid/write/ps_solid_sewing.h"

#include "brep/primitives/block_primitives.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_sheet_from_face.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The six faces of an axis-aligned store block (corner and edge length in
// millimetres) made into one-face sheets by the face creator.
void solid_cube_sheets(double x, double y, double z, double a, std::vector<int> *tags)
{
    brep_fixture_block block = {{x, y, z}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {a, a, a}};
    gco_block scratch{}, made{};
    init_gco_block(&scratch, 1);
    int prim = add_block_primitive(&scratch, block);
    int count = 0;
    ASSERT_EQ(0, create_block_primitive_brep(&scratch.gco_data[prim], &made, &count));
    for (int id = 0; id < count; id++) {
        if (made.gco_data[id].header == nullptr || made.gco_data[id].header->entity_type != FACE)
            continue;
        int body = 0, code = 0, state = 0;
        ASSERT_EQ(0, create_ps_sheet_from_face(made.gco_data, id, &body, &code, &state));
        tags->push_back(body);
    }
    free_gco_block(&made);
    free_gco_block(&scratch);
}

double solid_volume(int body)
{
    double density = 1, accuracy = 1, v = 0;
    int selector = 14002, lists[5] = {0}, ifail = 0, start = 1, one = 1;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    GTRLLI(&lists[1], &start, &one, &v, &ifail);
    return v;
}

class SolidSewingTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        reset_ps_kernel_environment();
        translator_options.pssew_tol = -1;
        translator_options.mprops = 0;
        ps_solid_error_flag = 0;
    }
    void TearDown() override
    {
        reset_ps_kernel_environment();
        ps_solid_error_flag = 0;
        PsKernelTest::TearDown();
    }
};

TEST_F(SolidSewingTest, CubeOfSheetsBecomesOneSolid)
{
    std::vector<int> tags;
    solid_cube_sheets(0, 0, 0, 10, &tags);
    translator_options.mprops = 1;
    PsLogCapture log;
    int ntags = 6;
    EXPECT_EQ(0, sew_brep_solid_bodies(1, 0, tags.data(), 6, &ntags));
    ASSERT_EQ(1, ntags) << kernel_failure_text();
    int type = 0, ifail = 0;
    ENBYTY(&tags[0], &type, &ifail);
    EXPECT_EQ(KI_body_solid, type);
    EXPECT_NEAR(1e-6, solid_volume(tags[0]), 1e-12);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("INFO : Solid body with 6 faces\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Solid body volume 1000.000000  body area 600.000000\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Centre of gravity 5.000000, 5.000000, 5.000000\n")) << text;
    EXPECT_EQ(0, ps_solid_error_flag);
}

TEST_F(SolidSewingTest, VoidIsSubtractedAndALumpBesideStays)
{
    std::vector<int> tags;
    solid_cube_sheets(0, 0, 0, 10, &tags);  // the solid, 1000 mm3
    solid_cube_sheets(4, 4, 4, 2, &tags);   // a void inside it, 8 mm3
    solid_cube_sheets(20, 0, 0, 1, &tags);  // a lump beside it, 1 mm3
    PsLogCapture log;
    int ntags = 18;
    EXPECT_EQ(0, sew_brep_solid_bodies(1, 0, tags.data(), 18, &ntags));
    ASSERT_EQ(2, ntags) << log.text();
    EXPECT_NEAR(992e-9, solid_volume(tags[0]), 1e-15);
    EXPECT_NEAR(1e-9, solid_volume(tags[1]), 1e-15);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("INFO : Single body created from 2 sewn bodies\n")) << text;
    EXPECT_NE(std::string::npos, text.find("INFO : Final body with volume 992.00000 cubic mms\n")) << text;
}

TEST_F(SolidSewingTest, FailedSewingKeepsTheSheets)
{
    std::vector<int> tags;
    solid_cube_sheets(0, 0, 0, 10, &tags);
    std::vector<int> before = tags;
    kernel_test_fail_next("PK_BODY_sew_bodies", KI_bad_parameter);
    PsLogCapture log;
    int ntags = 6;
    EXPECT_EQ(-1, sew_brep_solid_bodies(1, 0, tags.data(), 6, &ntags));
    EXPECT_EQ(6, ntags);
    EXPECT_EQ(before, tags);
    EXPECT_EQ(1, ps_solid_error_flag);
    EXPECT_NE(std::string::npos, log.text().find("in attempting to sew bodies\n"));
}

// Only a face small beside the sewing tolerance can lower it, so only
// such faces have their boxes measured (the box of a free-form face
// searches its whole surface); the tolerance follows the smallest face.
TEST_F(SolidSewingTest, SewingToleranceFollowsTheSmallestFaceMeasuredOnlyWhenSmall)
{
    struct sewing_case {
        double edge;          // of the cube, mm
        int boxes;            // the sheets' boxes measured
        const char *lowered;  // how the line lowering the tolerance starts, or null
    } cases[] = {
        {10, 0, nullptr},
        {1.5, 0, nullptr},
        // The kernel's box of a face is a little larger than the face.
        {0.5, 6, "INFO : Sewing tolerance 0.0001 metres is more than a tenth of the smallest face (0.000707"},
    };
    for (const sewing_case &c : cases) {
        std::vector<int> tags;
        solid_cube_sheets(0, 0, 0, c.edge, &tags);
        kernel_journal_clear();
        kernel_journal_on(1);
        PsLogCapture log;
        int ntags = 6;
        EXPECT_EQ(0, sew_brep_solid_bodies(1, 0, tags.data(), 6, &ntags)) << c.edge;
        kernel_journal_on(0);
        int boxes = 0;
        for (int i = 0; i < kernel_journal_count(); i++) {
            const char *routine = nullptr, *args = nullptr;
            int code = 0, queued = 0;
            kernel_journal_entry(i, &routine, &args, &code, &queued);
            boxes += std::string(routine) == "ENBXEN";
        }
        const std::string text = log.text();
        EXPECT_EQ(1, ntags) << c.edge << text;
        EXPECT_EQ(c.boxes, boxes) << c.edge;
        EXPECT_EQ(c.lowered != nullptr, text.find("INFO : Sewing tolerance ") != std::string::npos) << text;
        if (c.lowered) {
            EXPECT_NE(std::string::npos, text.find(c.lowered)) << text;
        }
    }
}

// A square sheet in z = 0 from x0 to x1, y from 0 to 0.01 (metres).
int solid_square(double x0, double x1)
{
    double poles[12] = {x0, 0, 0, x1, 0, 0, x0, 0.01, 0, x1, 0.01, 0};
    double knots[4] = {0, 0, 1, 1};
    int dimension = 3, order = 2, n = 2, surface = 0, body = 0, ifail = 0, zero = 0;
    CRBSPS(&dimension, &order, &order, &n, &n, poles, knots, knots, &surface, &ifail);
    CRBYGE(&surface, &zero, &body, &ifail);
    return body;
}

TEST_F(SolidSewingTest, OpenSheetsGoThroughEveryPass)
{
    // A and B share an edge and sew into a sheet that is no solid; C lies
    // 0.15 mm off and is set aside after the first pass. The passes go on:
    // the tolerance doubled once, reset, and all three handed over last.
    std::vector<int> tags = {solid_square(0, 0.01), solid_square(0.01, 0.02), solid_square(0.02015, 0.03)};
    tags.push_back(999999);  // no body: left out
    kernel_journal_on(1);
    PsLogCapture log;
    int ntags = 4;
    EXPECT_EQ(0, sew_brep_solid_bodies(1, 0, tags.data(), 4, &ntags));
    std::vector<double> tolerances;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) == "PK_BODY_sew_bodies")
            tolerances.push_back(std::atof(std::strchr(args, ' ') + 1));
    }
    EXPECT_EQ((std::vector<double>{1e-4, 1e-4, 2e-4, 1e-4}), tolerances);
    // The sewn sheet and C once (not again as the sheet set aside).
    ASSERT_EQ(2, ntags) << log.text();
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_NE(std::string::npos, log.text().find("INFO : Sheet body with 2 faces\n"));
}

}  // namespace
