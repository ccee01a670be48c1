// Sewing of one solid's sheets: the batch table, a failed batch restoring
// every tag, the assemblies kept once, and the cube's six sheets sewn into
// one solid.
#include "parasolid/write/ps_sew_bodies.h"

#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_sheet_from_face.h"
#include "platform/kernel_ki/ki_assembly.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// n one-face sheets: squares of 1 mm in a row along x, each sharing an edge
// with the next when `touching`, else 1 mm apart.
std::vector<int> sew_strip(int n, bool touching)
{
    std::vector<int> bodies;
    double pitch = touching ? 0.001 : 0.002;
    for (int k = 0; k < n; k++) {
        double x = k * pitch;
        double poles[12] = {x, 0, 0, x + 0.001, 0, 0, x, 0.001, 0, x + 0.001, 0.001, 0};
        double knots[4] = {0, 0, 1, 1};
        int dimension = 3, order = 2, count = 2, surface = 0, body = 0, ifail = 0, zero = 0;
        CRBSPS(&dimension, &order, &order, &count, &count, poles, knots, knots, &surface, &ifail);
        CRBYGE(&surface, &zero, &body, &ifail);
        EXPECT_EQ(0, ifail);
        bodies.push_back(body);
    }
    return bodies;
}

// The body counts of the sewing calls in the journal.
std::vector<int> sew_batch_sizes()
{
    std::vector<int> sizes;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) == "PK_BODY_sew_bodies")
            sizes.push_back(std::atoi(args));
    }
    return sizes;
}

class SewBodiesTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        reset_ps_kernel_environment();
        unsetenv("QX_SEW_CHOP");
        translator_options.pssew = 260198;
        translator_options.pssew_tol = -1;
        translator_options.split_brep = 0;
        translator_options.sew_increm = -1;
        ps_solid_error_flag = 0;
    }
    void TearDown() override
    {
        unsetenv("QX_SEW_CHOP");
        reset_ps_kernel_environment();
        ps_solid_error_flag = 0;
        PsKernelTest::TearDown();
    }
};

struct SewBatchCase {
    const char *name;
    int bodies;
    const char *chop;  // QX_SEW_CHOP, null: unset
    int state;
    std::vector<int> sizes;
    int state_after;
};

class SewBatchTest : public SewBodiesTest, public ::testing::WithParamInterface<SewBatchCase> {};

TEST_P(SewBatchTest, BodiesGoInBatches)
{
    const SewBatchCase &c = GetParam();
    if (c.chop != nullptr)
        setenv("QX_SEW_CHOP", c.chop, 1);
    std::vector<int> tags = sew_strip(c.bodies, false);
    KernelTestAnswer nothing{};
    nothing.sew_nothing = 1;
    for (size_t k = 0; k < c.sizes.size(); k++)
        kernel_test_queue("PK_BODY_sew_bodies", &nothing);
    kernel_journal_on(1);
    PsLogCapture log;
    g_run_log.progress_debug_enabled = 1;
    int ntags = c.bodies, state = c.state;
    EXPECT_EQ(0, sew_ps_bodies(1, 0, tags.data(), static_cast<int>(tags.size()), &ntags, &state));
    EXPECT_EQ(c.sizes, sew_batch_sizes());
    // Nothing sewed: every body is back, in its order.
    EXPECT_EQ(c.bodies, ntags);
    EXPECT_EQ(c.state_after, state);
    // Fewer bodies than 50 a batch go in one batch, with a line saying so.
    EXPECT_EQ(std::string(c.name) == "b240", log.text().find("Re-try sew of 240 bodies") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, SewBatchTest,
                         ::testing::Values(SewBatchCase{"b300", 300, nullptr, 1, {60, 60, 60, 60, 60}, 2},
                                           SewBatchCase{"b240", 240, nullptr, 1, {240}, 1},
                                           // The last body is left over and kept unsewn.
                                           SewBatchCase{"b251", 251, "5", 1, {50, 50, 50, 50, 50}, 2},
                                           // What the division leaves over is sewn as one more batch.
                                           SewBatchCase{"b254", 254, "5", 1, {50, 50, 50, 50, 50, 4}, 2},
                                           SewBatchCase{"chop0", 300, "0", 1, {300}, 1},
                                           SewBatchCase{"chopword", 300, "many", 1, {300}, 1},
                                           SewBatchCase{"first", 300, nullptr, 0, {300}, 0}),
                         [](const ::testing::TestParamInfo<SewBatchCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SewBodiesTest, FailureInTheThirdBatchRestoresEveryTag)
{
    std::vector<int> tags = sew_strip(300, true);
    std::vector<int> before = tags;
    KernelTestAnswer real{};
    kernel_test_queue("PK_BODY_sew_bodies", &real);
    kernel_test_queue("PK_BODY_sew_bodies", &real);
    kernel_test_fail_next("PK_BODY_sew_bodies", KI_bad_parameter);
    // The fail_next answer is queued behind the two real ones.
    PsLogCapture log;
    int ntags = 300, state = PS_SEW_BATCHES;
    EXPECT_EQ(0, sew_ps_bodies(1, 0, tags.data(), 300, &ntags, &state));
    EXPECT_EQ(300, ntags);
    EXPECT_EQ(before, tags);
    EXPECT_EQ(PS_SEW_FIRST, state);
    EXPECT_EQ(1, ps_solid_error_flag);
    EXPECT_NE(std::string::npos, log.text().find("in attempting to sew bodies\n"));
    // The first two batches were sewn and went back with the mark: every body
    // lives again as a sheet.
    for (int tag : before) {
        int type = 0;
        ASSERT_EQ(0, PK_BODY_ask_type(tag, &type)) << tag;
        EXPECT_EQ(KI_body_sheet, type);
    }
    // In the first state a failure leaves no tag.
    tags = before;
    kernel_test_fail_next("PK_BODY_sew_bodies", KI_bad_parameter);
    state = PS_SEW_FIRST;
    ntags = 300;
    EXPECT_EQ(-1, sew_ps_bodies(1, 0, tags.data(), 300, &ntags, &state));
    EXPECT_EQ(0, ntags);
}

TEST_F(SewBodiesTest, AssembliesFollowOnceAndCapacityIsChecked)
{
    std::vector<int> tags = sew_strip(120, true);
    int assembly = 0, ifail = 0, kind = KI_assembly_type;
    CREASS(&kind, &assembly, &ifail);
    ASSERT_EQ(0, ifail);
    tags.push_back(assembly);
    setenv("QX_SEW_CHOP", "2", 1);
    int ntags = static_cast<int>(tags.size()), state = PS_SEW_BATCHES;
    EXPECT_EQ(0, sew_ps_bodies(0, 0, tags.data(), ntags, &ntags, &state));
    // Two strips of 60 squares, each sewn into one sheet, then the assembly.
    ASSERT_EQ(3, ntags);
    EXPECT_EQ(assembly, tags[2]);
    EXPECT_EQ(PS_SEW_BATCHES_SEWN, state);
    PsLogCapture log;
    ntags = 5;
    EXPECT_EQ(-1, sew_ps_bodies(0, 0, tags.data(), 3, &ntags, &state));
    EXPECT_NE(std::string::npos, log.text().find("5 tags for an array of 3"));
}

TEST_F(SewBodiesTest, CubeSheetsSewIntoOneSolid)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &store));
    define_ps_attribute_tags();
    std::vector<int> tags;
    int solid = -1;
    for (int id = 0; id < store.num_ents; id++) {
        int type = store.gco_data[id].header != nullptr ? store.gco_data[id].header->entity_type : 0;
        if (type == BREPSOL)
            solid = id;
        if (type != FACE)
            continue;
        int body = 0, code = 0, state = 0;
        ASSERT_EQ(0, create_ps_sheet_from_face(store.gco_data, id, &body, &code, &state));
        tags.push_back(body);
    }
    ASSERT_EQ(6u, tags.size());
    int ntags = 6, state = PS_SEW_FIRST;
    EXPECT_EQ(0, sew_ps_bodies(1, 0, tags.data(), 6, &ntags, &state));
    ASSERT_EQ(1, ntags);
    int type = 0;
    ASSERT_EQ(0, PK_BODY_ask_type(tags[0], &type));
    EXPECT_EQ(KI_body_solid, type);
    // Grouped faces are told by the solid's attribute.
    EXPECT_EQ(0, solid_has_grouped_faces(store.gco_data, solid));
    ASSERT_EQ(0, add_int_attribute(store.gco_data, solid, 21117, "GROUPED_FACES", 1));
    EXPECT_EQ(1, solid_has_grouped_faces(store.gco_data, solid));
    free_gco_block(&store);
}

TEST_F(SewBodiesTest, NothingToSewIsLeftAlone)
{
    std::vector<int> tags = sew_strip(3, true);
    kernel_journal_on(1);
    for (int setting : {0, 1}) {
        translator_options.pssew = setting ? 260198 : 0;
        translator_options.split_brep = setting;
        int ntags = 3, state = PS_SEW_FIRST;
        EXPECT_EQ(0, sew_ps_bodies(1, 0, tags.data(), 3, &ntags, &state));
        EXPECT_EQ(3, ntags);
    }
    EXPECT_EQ(0, ps_journal_calls("PK_BODY_sew_bodies"));
}

}  // namespace
