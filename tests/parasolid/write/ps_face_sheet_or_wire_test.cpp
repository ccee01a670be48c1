// A face carried across as an untrimmed sheet and wire bodies in one
// assembly: sheets on curved surfaces only, a wire per edge, failures
// confined to their domain.
#include "parasolid/write/ps_face_sheet_or_wire.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/errors/ps_errors.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <string>

namespace {

// A fixture store and its (last) face.
struct WireFixture {
    gco_block store{};
    int face_id = -1;
    explicit WireFixture(const char *name)
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture(name, &store));
        for (int k = 0; k < store.num_ents; k++)
            if (store.gco_data[k].header != nullptr && store.gco_data[k].header->entity_type == FACE) {
                // Each match overwrites the last, so the final FACE in the store wins, except for
                // the box, which stops at its first. With no FACE at all face_id stays -1, and
                // rec() would then index before the table.
                face_id = k;
                if (std::string(name) == "box")
                    break;
            }
    }
    ~WireFixture() { free_gco_block(&store); }
    WireFixture(const WireFixture &) = delete;
    WireFixture &operator=(const WireFixture &) = delete;
    // Points into the store itself, so an edit made through it is what the writer reads on its
    // next call. The cast is unchecked and relies on face_id naming a FACE entry.
    face *rec() { return static_cast<face *>(store.gco_data[face_id].entity); }
};

class FaceSheetOrWireTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        translator_options.nocheck = 0;
        // A global that the writer raises and the tests read. It is cleared before each test, and
        // again in TearDown so that a failure provoked here does not show up in a later one.
        ps_solid_error_flag = 0;
        kernel_journal_on(1);
    }
    void TearDown() override
    {
        ps_solid_error_flag = 0;
        PsKernelTest::TearDown();
    }
    int assembly = 0;
};

struct WireCase {
    const char *fixture;
    // Counts attempts, not sheets obtained: the cylinder test sees one call although no sheet
    // comes of it.
    int sheets;  // CRBYGE calls
    // One instance per body placed in the assembly. The box face has four edges and so 4;
    // plate_hole has four outer edges and one round the hole, so 5. A sheet would add one more.
    int instances;
};

class FaceSheetOrWireTable : public FaceSheetOrWireTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(FaceSheetOrWireTable, SheetUnlessPlaneAndAWirePerEdge)
{
    WireFixture fx(GetParam().fixture);
    ASSERT_GE(fx.face_id, 0);
    int p10 = 0, p12 = 0, ifail = 0, n10 = 10, n12 = 12;
    double real = 0;
    // Interface parameters 10 and 12 are read before the call and again after it, since the writer
    // has to hand the session back with the settings it found.
    OUINTP(&n10, &p10, &real, &ifail);
    OUINTP(&n12, &p12, &real, &ifail);
    PsLogCapture log;
    EXPECT_EQ(0, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_GT(assembly, 0);
    EXPECT_EQ(GetParam().sheets, ps_journal_calls("CRBYGE"));
    EXPECT_EQ(GetParam().instances, ps_journal_calls("CREINS"));
    // With nocheck at 0 the number of checks equals the number of instances.
    EXPECT_EQ(GetParam().instances, ps_journal_calls("CHCKEN"));
    EXPECT_EQ(0, ps_solid_error_flag) << log.text();
    // Starting from -1, where the first readings start from 0, keeps two reads that wrote nothing
    // from comparing equal.
    int after10 = -1, after12 = -1;
    OUINTP(&n10, &after10, &real, &ifail);
    OUINTP(&n12, &after12, &real, &ifail);
    EXPECT_EQ(p10, after10);
    EXPECT_EQ(p12, after12);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceSheetOrWireTable,
                         ::testing::Values(WireCase{"box", 0, 4}, WireCase{"plate_hole", 0, 5}));

TEST_F(FaceSheetOrWireTest, CurvedSurfaceGivesASheet)
{
    // A box face moved onto a bilinear patch: a bounded surface the kernel
    // makes a sheet of.
    WireFixture fx("box");
    // Four poles of x, y, z and weight. The first three span the plane z = x/10 + y/4, which at
    // (11, 9) gives 3.35, while the last pole lies at -1, so the patch is twisted and cannot pass
    // for a plane.
    const double poles[16] = {0, 0, 0, 1, 10, 0, 1, 1, 0, 8, 2, 1, 11, 9, -1, 1};
    int id = add_gco_entry(&fx.store);
    fx.store.gco_data[id].he_id = id;
    fx.store.gco_data[id].header = create_entity_header(HEADER_TYPE, PSURFACE);
    fx.store.gco_data[id].entity = create_psurface(800, 1, 1, 2, 2, poles, 0.0);
    // The face is looked up after the new entry is added, through the store's current table and
    // not through an earlier pointer.
    fx.rec()->surfid = id;
    EXPECT_EQ(0, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_EQ(1, ps_journal_calls("CRBYGE"));
    EXPECT_EQ(5, ps_journal_calls("CREINS"));
    EXPECT_EQ(0, ps_solid_error_flag);
}

TEST_F(FaceSheetOrWireTest, UnboundedSurfaceLeavesTheSheetOut)
{
    // The stand-in bounds no sheet on a whole cylinder: said, the wires go on.
    WireFixture fx("cyl_patch");
    PsLogCapture log;
    EXPECT_EQ(0, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_EQ(1, ps_journal_calls("CRBYGE"));
    EXPECT_EQ(4, ps_journal_calls("CREINS"));
    // The call still returns 0, so this flag and the log are what tell the caller that the sheet
    // is absent.
    EXPECT_EQ(1, ps_solid_error_flag);
    EXPECT_NE(std::string::npos, log.text().find("in creating body from surface\n"));
}

TEST_F(FaceSheetOrWireTest, DegenerateUsesGetNoWireAndFailuresStayInTheirDomain)
{
    WireFixture fx("plate_hole");
    face *f = fx.rec();
    ASSERT_EQ(2, f->ndom);
    // The outer loop's first edge has no curve: the outer loop gives up, the
    // hole still gets its wire.
    edge *e = static_cast<edge *>(fx.store.gco_data[f->edgeptr[0]].entity);
    int kept = e->curvid;
    e->curvid = -1;
    PsLogCapture log;
    EXPECT_EQ(0, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_EQ(1, ps_journal_calls("CREINS"));
    EXPECT_EQ(1, ps_solid_error_flag);
    EXPECT_NE(std::string::npos, log.text().find("Error in creation of curve id -1 for face"));
    // The curve goes back before the second half, so that the count there reflects the two altered
    // uses alone: 5 - 2 = 3 wires.
    e->curvid = kept;
    // A degenerate use and a vertex loop entry get none.
    kernel_journal_clear();
    ps_solid_error_flag = 0;
    int vertex = e->vertid[0];
    f->edgeptr[1] = 0;
    // A negative entry names a vertex instead of an edge use, so the id is taken from a real edge
    // to keep it valid.
    f->edgeptr[2] = -vertex;
    EXPECT_EQ(0, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_EQ(3, ps_journal_calls("CREINS"));
}

TEST_F(FaceSheetOrWireTest, NotAFaceOrNoAssembly)
{
    WireFixture fx("box");
    PsLogCapture log;
    EXPECT_EQ(-1, create_ps_face_sheet_or_wire(fx.store.gco_data, 0, &assembly));
    EXPECT_EQ(-1, assembly);
    kernel_test_fail_next("CREASS", KI_bad_parameter);
    EXPECT_EQ(-1, create_ps_face_sheet_or_wire(fx.store.gco_data, fx.face_id, &assembly));
    EXPECT_EQ(1, ps_solid_error_flag);
    EXPECT_NE(std::string::npos, log.text().find("Error creating assembly when processing face"));
    // The journal has run since SetUp, so this covers both refused calls: neither got as far as
    // placing a body.
    EXPECT_EQ(0, ps_journal_calls("CREINS"));
}

}  // namespace
