// Open solids in one piece: their free boundaries capped for CRTOBY and
// pierced again (an open box one cap, a box with two openings two, each
// bounded by one closed edge), the sheet body with its geometry, and a
// failed build leaving nothing alive in the kernel.
#include "parasolid/write/ps_open_solid_tolerant.h"
#include "parasolid/write/ps_open_solid_topology.h"

#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "parasolid/attributes/ps_attributes.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

struct OpenStore {
    gco_block store{};
    explicit OpenStore(const char *name)
    {
        init_gco_block(&store, 1);
        // The fixture returns the id of its solid, and the tests below pass that 0 on as a
        // literal.
        EXPECT_EQ(0, make_brep_solid_fixture(name, &store));
    }
    ~OpenStore() { free_gco_block(&store); }
    OpenStore(const OpenStore &) = delete;
    OpenStore &operator=(const OpenStore &) = delete;
};

class PsOpenSolidTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        define_ps_attribute_tags();
        translator_options.nocheck = 0;
        translator_options.pstolmodel = 3;
        translator_options.write_status = 0;
    }
};

struct CapCase {
    const char *name;
    // The counts are those left after piercing. Two round openings add two loops, two closed edges
    // and two vertices to the 6, 12 and 8 of a plain box, giving 8, 14 and 10.
    int caps, faces, loops, edges, vertices;
    double area;  // mm2
};

const double kOpenPi = 4 * std::atan(1.0);
const CapCase kCapCases[] = {
    {"open_box", 1, 5, 5, 12, 8, 1200},
    {"box_two_holes", 2, 6, 8, 14, 10, 1600 - 8 * kOpenPi},
};

TEST_F(PsOpenSolidTest, FreeBoundariesAreCappedAndPiercedAgain)
{
    for (const CapCase &c : kCapCases) {
        SCOPED_TRACE(c.name);
        OpenStore s(c.name);
        gco_block work{};
        // The build changes the block it is given while the caps are in place, so it gets a copy.
        // The face count is taken from that copy for the comparison at the end.
        ASSERT_EQ(0, copy_brep_block(s.store.gco_data, 0, &work));
        const int faces_before = static_cast<const brep *>(work.gco_data[0].entity)->nfaces[0];
        kernel_journal_clear();
        // Recording spans the build alone, so the PIERCE count belongs to this case and should be
        // one per cap.
        kernel_journal_on(1);
        int *tags = nullptr, *edges = nullptr, *verts = nullptr, nf = 0, nl = 0, ne = 0, nv = 0;
        ASSERT_EQ(0, build_open_solid_topology(&work, 0, &tags, &edges, &verts, &nf, &nl, &ne, &nv));
        kernel_journal_on(0);
        EXPECT_EQ(c.caps, ps_journal_calls("PIERCE"));
        EXPECT_EQ(c.faces, nf);
        EXPECT_EQ(c.loops, nl);
        EXPECT_EQ(c.edges, ne);
        EXPECT_EQ(c.vertices, nv);
        // Every tag handed out is alive: no cap among them.
        for (int k = 0; k < 2 + nf + nl + ne + nv; k++)
            EXPECT_TRUE(kt::alive(tags[k])) << k;
        // Asks the kernel for the body's own totals, so that nf is compared with what exists and
        // not just with what the build reported. Index 1 holds the faces, index 2 the edges.
        std::array<int, 4> n = kt::counts(tags[0]);
        EXPECT_EQ(c.faces, n[1]);
        // The working solid lists its own faces again.
        EXPECT_EQ(faces_before, static_cast<const brep *>(work.gco_data[0].entity)->nfaces[0]);
        // The three arrays belong to the caller after a successful build and are released apart
        // from the block.
        std::free(tags);
        std::free(edges);
        std::free(verts);
        free_gco_block(&work);
    }
}

TEST_F(PsOpenSolidTest, OpenSolidsBecomeOneSheetEach)
{
    for (const CapCase &c : kCapCases) {
        // Both settings have to give the same body. The final check is made by the test itself, so
        // it also covers the run in which the writer was told not to check.
        for (int nocheck = 0; nocheck < 2; nocheck++) {
            SCOPED_TRACE(std::string(c.name) + (nocheck ? " nocheck" : " check"));
            translator_options.nocheck = nocheck;
            OpenStore s(c.name);
            std::pair<int, int> before = ps_interface_parameters();
            PsLogCapture log;
            int body = 0;
            ASSERT_EQ(0, create_open_solid_tolerant(s.store.gco_data, s.store.num_ents, 0, &body)) << log.text();
            EXPECT_EQ(before, ps_interface_parameters());
            int type = 0, ifail = 0;
            ENBYTY(&body, &type, &ifail);
            EXPECT_EQ(KI_body_sheet, type);
            std::array<int, 4> n = kt::counts(body);
            EXPECT_EQ(c.faces, n[1]);
            EXPECT_EQ(c.edges, n[2]);
            // The kernel works in metres: 1200 mm2 becomes 1.2e-3 m2, compared to within a
            // millionth of itself, here 1.2e-9.
            EXPECT_NEAR(c.area * 1e-6, kt::mass(body).amount, c.area * 1e-6 * 1e-6);
            EXPECT_TRUE(kt::check(body).empty());
        }
    }
}

TEST_F(PsOpenSolidTest, FailedAttachLeavesNothingAlive)
{
    const char *routines[] = {"CRCAPO", "ATTGEO"};
    for (const char *routine : routines) {
        SCOPED_TRACE(routine);
        OpenStore s("box_two_holes");
        // Two unequal values, so that a restore which swapped the pair would be noticed.
        ps_set_interface_parameters(0, 1);
        std::pair<int, int> before = ps_interface_parameters();
        EXPECT_EQ(std::make_pair(0, 1), before);
        // This point and the one made after the call bracket the tags handed out in between. The
        // loop leaves both ends out because these points stay alive, and it relies on tags being
        // given in rising order.
        const int low = kt::point({0, 0, 0});
        // An attachment refused before and after the repair; a vertex point
        // refused once.
        kernel_test_fail_next(routine, KI_bad_parameter);
        if (std::string(routine) == "ATTGEO")
            kernel_test_fail_next(routine, KI_bad_parameter);
        PsLogCapture log;
        // Starts at -1 so that the 0 expected below must have been written by the failing call.
        int body = -1;
        EXPECT_EQ(-1, create_open_solid_tolerant(s.store.gco_data, s.store.num_ents, 0, &body));
        EXPECT_EQ(0, body);
        EXPECT_EQ(before, ps_interface_parameters());
        const int high = kt::point({0, 0, 0});
        for (int tag = low + 1; tag < high; tag++)
            EXPECT_FALSE(kt::alive(tag)) << "tag " << tag << "\n" << log.text();
    }
}

}  // namespace
