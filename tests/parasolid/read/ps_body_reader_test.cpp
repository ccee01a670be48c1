// Kernel bodies read into store solids: the kernel tests' fixture bodies
// filed, received and read (solids with voids, sheets of two shells, wires,
// minimum bodies), MERGEN's "nothing merged" and when MERGEN runs at all,
// the mass property accuracy,
// the regrouping of open solids, a store box through the kernel and back,
// and kernel_to_store run as a user runs it.
#include "parasolid/read/ps_body_reader.h"

#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/apps/run_program.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"

#ifdef QX_HAVE_OCCT
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

namespace fsys = std::filesystem;

// Kernel bodies, received from fixture files or made in place, are read by RD_body or
// RD_shell_faces into a PsTestStore, whose records the tests follow from solid to face to edge to
// vertex. The fixture starts a kernel session, then sets the read options and makes a directory
// for the test's files; a test wanting other options changes them before it reads. Options, read
// status and run log are global, so loops over several cases set again what they depend on. Some
// tests also send the store's records back to the kernel or run the reader as a separate program.
class PsBodyRead : public PsKernelTest {
protected:
    fsys::path dir;
    void SetUp() override
    {
        // The base must run first: it saves the options before the lines below change them, so its
        // TearDown undoes those changes too.
        PsKernelTest::SetUp();
        translator_options.mprops = 11295;
        ps_set_body_read_options();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id together keep tests running at the same time out of each
        // other's files.
        dir = fsys::current_path() / (std::string("ps_body_tmp_") + info->test_suite_name() + "_" + info->name() + "_" +
                                      std::to_string(getpid()));
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        // Opened to all users because KernelToStoreListsWhatTheReaderMakes runs a program without
        // privileges in this directory.
        fsys::permissions(dir, fsys::perms::all);
    }
    void TearDown() override
    {
        fsys::remove_all(dir);
        PsKernelTest::TearDown();
    }
    // The fixture body of a name filed and received again; its new tag.
    int received(const char *name)
    {
        // All fixture bodies are written on each call; files[i] belongs to fixture_bodies()[i], so
        // the index found by name picks the file.
        std::vector<std::string> files = kt::write_fixture_files(dir.string());
        for (size_t i = 0; i < kt::fixture_bodies().size(); i++)
            if (std::string(kt::fixture_bodies()[i].name) == name) {
                int n = 0, *bodies = nullptr;
                EXPECT_EQ(0, kernel_receive(files[i].c_str(), &n, &bodies));
                // A file that gives any number of bodies but one yields tag 0, as does an unknown
                // name below. The tag is copied out before the kernel's array is freed.
                int body = n == 1 ? bodies[0] : 0;
                PK_MEMORY_free(bodies);
                return body;
            }
        return 0;
    }
};

std::vector<int> ids_of_type(PsTestStore &st, int type)
{
    std::vector<int> out;
    // The free test comes before the type test, so the header of a freed slot is never followed.
    // Ids come out in ascending order.
    for (int id = 0; id < st.block.num_ents; id++)
        if (st.block.gco_data[id].he_id != GCO_ID_FREE && st.block.gco_data[id].header->entity_type == type)
            out.push_back(id);
    return out;
}

// V - E + F of a solid's faces, counted through their loops.
int euler_of(PsTestStore &st, int solid)
{
    const brep *b = st.rec<brep>(solid);
    // Sets, because neighbouring faces share edges and vertices, and each must count once: a cube
    // has 24 edge uses but 12 edges, giving 8 - 12 + 6 = 2.
    std::set<int> faces, edges, vertices;
    int total = 0;
    // faceid is one array running through all shells, so the face counts of the shells are summed
    // to get its length.
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    for (int i = 0; i < total; i++) {
        faces.insert(b->faceid[i]);
        const face *f = st.rec<face>(b->faceid[i]);
        // Runs on across the loops, since edgeptr is flat: after a first loop of 4 uses, the
        // second starts at index 4.
        int at = 0;
        for (int d = 0; d < f->ndom; d++)
            for (int k = 0; k < f->nedges[d]; k++, at++) {
                int e = f->edgeptr[at];
                // A use without a positive edge id has no edge record to look up.
                if (e <= 0)
                    continue;
                edges.insert(e);
                for (int v : st.rec<edge>(e)->vertid)
                    vertices.insert(v);
            }
    }
    // The sizes are unsigned, so 8 - 12 wraps round, but adding 6 wraps it back to 2 before the
    // cast.
    return static_cast<int>(vertices.size() - edges.size() + faces.size());
}

TEST_F(PsBodyRead, CubeBecomesOneBrepSolidWithTheMassOfAUnitCube)
{
    int body = received("cube");
    PsTestStore st;
    // Starts at a value that is not the expected answer, so the check below shows that RD_body
    // wrote it.
    int merged = -1;
    ASSERT_EQ(0, RD_body(body, &st.block, &merged));
    EXPECT_EQ(KI_nothing_merged, merged);  // nothing to merge is no failure
    EXPECT_EQ(0, translator_options.read_status);
    std::vector<int> solids = ids_of_type(st, BREPSOL);
    ASSERT_EQ(1u, solids.size());
    // The solid's he_id carries the tag of the kernel body it was read from.
    EXPECT_EQ(body, st.block.gco_data[solids[0]].he_id);
    EXPECT_EQ(0, st.rec<brep>(solids[0])->complet);
    EXPECT_EQ(2, euler_of(st, solids[0]));
    double mp[5];
    ASSERT_EQ(0, get_solid_mprops_attribute(st.entries(), solids[0], mp));
    // A 1 m cube in millimetres.
    EXPECT_NEAR(1e9, mp[0], 1e-6 * 1e9);
    // The five values are volume, area and the centre's three coordinates: 1000 cubed is 1e9, six
    // sides of 1000 squared are 6e6, and the centre lies at 500 on each axis.
    EXPECT_NEAR(6e6, mp[1], 1e-6 * 6e6);
    for (int k = 2; k < 5; k++)
        EXPECT_NEAR(500, mp[k], 1e-6);
    // The link must hold both ways: the solid lists its faces, and each face names the solid.
    for (int f : ids_of_type(st, FACE))
        EXPECT_EQ(solids[0], st.rec<face>(f)->solid);
}

// MERGEN runs on a body of another system's model, and on an NX part's body
// only when dittos are exploded: with dittos kept the part's bodies keep the
// faces its annotations name. The cube has nothing to merge, so a run
// answers "nothing merged" and no run leaves the status at 1.
TEST_F(PsBodyRead, MergenRunsOnAnNxPartsBodyOnlyWhenDittosAreExploded)
{
    const int NX = 5, CATIA = 1;
    struct Case {
        int source, offditto, merge_status;
    } cases[] = {
        {NX, 1, 1},
        {NX, 0, KI_nothing_merged},
        {CATIA, 1, KI_nothing_merged},
        {CATIA, 0, KI_nothing_merged},
    };
    for (const Case &c : cases) {
        int body = received("cube");
        PsTestStore st;
        // Set before the read, because RD_body decides from the block's source system together
        // with offditto whether to merge.
        st.block.source_system = c.source;
        translator_options.offditto = c.offditto;
        // Starts at 0, so the 1 expected when MERGEN does not run has to come from RD_body.
        int merged = 0;
        ASSERT_EQ(0, RD_body(body, &st.block, &merged)) << c.source << " " << c.offditto;
        EXPECT_EQ(c.merge_status, merged) << c.source << " " << c.offditto;
        EXPECT_EQ(1u, ids_of_type(st, BREPSOL).size());
    }
}

TEST_F(PsBodyRead, SolidWithTwoVoidsIsOneSolidOfThreeShells)
{
    int body = received("two_voids");
    PsTestStore st;
    int merged = 0;
    ASSERT_EQ(0, RD_body(body, &st.block, &merged));
    std::vector<int> solids = ids_of_type(st, BREPSOL);
    ASSERT_EQ(1u, solids.size());
    const brep *b = st.rec<brep>(solids[0]);
    EXPECT_EQ(3, b->nshells);
    // Shell 1 is one of the voids, a cube with six faces of its own.
    EXPECT_EQ(6, b->nfaces[1]);
    double mp[5];
    ASSERT_EQ(0, get_solid_mprops_attribute(st.entries(), solids[0], mp));
    EXPECT_NEAR(14e9, mp[0], 1e-6 * 14e9);  // 16 less two unit voids
    // Each of the three closed shells adds 2 to V - E + F, so the solid gives 6.
    EXPECT_EQ(6, euler_of(st, solids[0]));
}

TEST_F(PsBodyRead, SheetOfTwoShellsGivesTwoOpenSolidsAndWiresAndPointsWireframe)
{
    PsTestStore st;
    int merged = 0;
    ASSERT_EQ(0, RD_body(received("two_shell_sheet"), &st.block, &merged));
    std::vector<int> open = ids_of_type(st, OPENSOL);
    ASSERT_EQ(2u, open.size());
    // complet is 1 on an open solid, where the cube's closed solid has 0.
    for (int id : open)
        EXPECT_EQ(1, st.rec<brep>(id)->complet);
    PsTestStore wire;
    ASSERT_EQ(0, RD_body(received("wire"), &wire.block, &merged));
    EXPECT_EQ(KI_nothing_merged, merged);  // a wire has nothing to merge
    ASSERT_EQ(1, wire.block.num_ents);
    EXPECT_EQ('n', wire.block.gco_data[0].header->usage);
    PsTestStore minimum;
    ASSERT_EQ(0, RD_body(received("minimum"), &minimum.block, &merged));
    ASSERT_EQ(1, minimum.block.num_ents);
    EXPECT_EQ(POINT, minimum.block.gco_data[0].header->entity_type);
}

TEST_F(PsBodyRead, WithPreparationEveryFaceIsDefinedAndTheSolidIsNoFailure)
{
    // The fixture switches both of these off, so they have to be set after SetUp and before the
    // read.
    translator_options.prep_solid = 1;
    translator_options.read_nurbs = 1;
    int body = received("cube");
    PsTestStore st;
    // Opened before the read, since only lines written while the capture lives reach its file.
    PsLogCapture log;
    int merged = 0;
    EXPECT_EQ(0, RD_body(body, &st.block, &merged));
    std::vector<int> solids = ids_of_type(st, BREPSOL);
    ASSERT_EQ(1u, solids.size());
    EXPECT_TRUE(ids_of_type(st, OPENSOL).empty());
    const brep *b = st.rec<brep>(solids[0]);
    ASSERT_EQ(6, brep_face_total(b));
    for (int i = 0; i < 6; i++) {
        const face *f = st.rec<face>(b->faceid[i]);
        int total = 0;
        // The uses are summed over the face's loops because edgecurve, like edgeptr, is indexed
        // straight through them.
        for (int d = 0; d < f->ndom; d++)
            total += f->nedges[d];
        EXPECT_EQ(4, total);
        for (int k = 0; k < total; k++)
            EXPECT_NE(nullptr, f->edgecurve[k]);
    }
    // Plane faces pass the solid's face check untouched.
    EXPECT_EQ(0, translator_options.read_status);
    EXPECT_EQ(2, euler_of(st, solids[0]));
    std::string text = log.text();
    EXPECT_EQ(std::string::npos, text.find("not built yet")) << text;
    EXPECT_EQ(std::string::npos, text.find("ERROR: PS Solid body tag")) << text;
}

TEST_F(PsBodyRead, CurvedSolidsAreDefinedWithPolesAndTorusStepInEitherSurfaceMode)
{
    translator_options.prep_solid = 1;
    struct Case {
        const char *name;
        int read_nurbs;
    } cases[] = {{"sphere", 1}, {"sphere", 0}, {"torus", 1}, {"torus", 0}, {"cone", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.read_nurbs ? " as B-surfaces" : " analytic"));
        translator_options.read_nurbs = c.read_nurbs;
        // The status is global and shared by the rounds, so it is put back to 0 to keep one case's
        // failure out of the next.
        translator_options.read_status = 0;
        int body = received(c.name);
        PsTestStore st;
        PsLogCapture log;
        int merged = 0;
        EXPECT_EQ(0, RD_body(body, &st.block, &merged)) << log.text();
        std::vector<int> solids = ids_of_type(st, BREPSOL);
        ASSERT_EQ(1u, solids.size()) << log.text();
        const brep *b = st.rec<brep>(solids[0]);
        for (int i = 0; i < brep_face_total(b); i++) {
            const face *f = st.rec<face>(b->faceid[i]);
            EXPECT_EQ(solids[0], f->solid);
            int total = 0;
            for (int d = 0; d < f->ndom; d++)
                total += f->nedges[d];
            for (int k = 0; k < total; k++)
                EXPECT_NE(nullptr, f->edgecurve[k]);
        }
        std::string text = log.text();
        EXPECT_EQ(std::string::npos, text.find("not built yet")) << text;
        EXPECT_EQ(std::string::npos, text.find("ERROR: PS Solid body tag")) << text;
    }
}

TEST_F(PsBodyRead, FacesReadAloneOnClosedSurfacesAreDefinedOpenSolids)
{
    translator_options.read_nurbs = 0;
    // The bodies are made by function pointer inside the loop, so no kernel call happens while the
    // table is being built.
    struct Case {
        const char *name;
        int (*make)();
    } cases[] = {
        {"cylinder sheet", [] { return kt::cylinder_sheets(0.01, 0.02)[0]; }},
        {"torus", [] { return kt::whole_torus_solid(0.02, 0.005); }},
        {"sphere", [] { return kt::whole_sphere_solid(0.01); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int body = c.make();
        int n = 0, *shells = nullptr;
        ASSERT_EQ(0, PK_BODY_ask_shells(body, &n, &shells));
        // The first shell's tag is copied out before the array that the kernel allocated is given
        // back.
        int shell = shells[0];
        PK_MEMORY_free(shells);
        PsTestStore st;
        PsLogCapture log;
        // Reading a shell's faces by themselves gives an open solid even for the torus and the
        // sphere, whose shells are closed.
        EXPECT_EQ(0, RD_shell_faces(shell, &st.block)) << log.text();
        std::vector<int> solids = ids_of_type(st, OPENSOL);
        ASSERT_EQ(1u, solids.size()) << log.text();
        const brep *b = st.rec<brep>(solids[0]);
        ASSERT_EQ(1, brep_face_total(b));
        const face *f = st.rec<face>(b->faceid[0]);
        EXPECT_EQ(solids[0], f->solid);
        int total = 0;
        for (int d = 0; d < f->ndom; d++)
            total += f->nedges[d];
        for (int k = 0; k < total; k++)
            EXPECT_NE(nullptr, f->edgecurve[k]);
        EXPECT_EQ(std::string::npos, log.text().find("not built yet")) << log.text();
    }
}

TEST(PsMassPropAccuracy, TakenWhenANumberFromZeroToOne)
{
    // Two kinds of bad value both fall back to 0.99: a number outside 0 to 1 does so silently,
    // while text that is not wholly a number, such as 0.5x, also logs a warning. Unset counts as
    // no value and is silent.
    struct Case {
        const char *value;
        double want;
        bool warned;
    } cases[] = {{"1", 1, false},       {"0", 0, false},     {"0.5", 0.5, false},  {"1.5", 0.99, false},
                 {"-0.1", 0.99, false}, {"abc", 0.99, true}, {"0.5x", 0.99, true}, {nullptr, 0.99, false}};
    for (const Case &c : cases) {
        if (c.value != nullptr)
            setenv("QX_UG_MASS_PROP_ACC", c.value, 1);
        else
            unsetenv("QX_UG_MASS_PROP_ACC");
        PsLogCapture log;
        // Set after the capture opens, because its constructor resets the run log's state.
        g_run_log.progress_info_enabled = 1;
        EXPECT_DOUBLE_EQ(c.want, ps_mass_prop_accuracy()) << (c.value ? c.value : "unset");
        std::string text = log.text();
        // Comparing the two truth values catches a surplus warning as well as a missing one.
        EXPECT_EQ(c.warned, text.find("is not a number") != std::string::npos) << text;
    }
    // The environment belongs to the whole process, so the last case must not leak into later
    // tests.
    unsetenv("QX_UG_MASS_PROP_ACC");
}

TEST_F(PsBodyRead, RegroupedOpenSolidsLeaveNoFaceNamingAnErasedSolid)
{
    PsTestStore st;
    std::vector<int> faces;
    for (int k = 0; k < 3; k++)
        faces.push_back(st.add(FACE, create_face(2100, 0, -1, 0, 1, 1)));
    // Adds an open solid of one shell holding the given faces and points each face back at it, so
    // that both directions agree before the regrouping.
    auto open = [&](std::vector<int32_t> ids) {
        int32_t n = static_cast<int32_t>(ids.size());
        int id = st.add(OPENSOL, create_bsolid(2400, 1, 1, &n, ids.data()));
        for (int f : ids)
            st.rec<face>(f)->solid = id;
        return id;
    };
    // a is added first and so has the lower id; the regrouping starts from it and runs to the end
    // of the store, which takes in b.
    int a = open({faces[0]}), b = open({faces[1], faces[2]});
    PsLogCapture log;
    regroup_liteprep_open_solids(st.entries(), a, st.block.num_ents);
    // The two solids become one: a takes over the faces of b, and the slot of b is freed.
    EXPECT_EQ(GCO_ID_FREE, st.block.gco_data[b].he_id);
    const brep *kept = st.rec<brep>(a);
    ASSERT_EQ(3, kept->nfaces[0]);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(faces[k], kept->faceid[k]);
        // Faces 1 and 2 named b until now; left alone they would refer to a freed slot.
        EXPECT_EQ(a, st.rec<face>(faces[k])->solid);
    }
}

TEST_F(PsBodyRead, StoreBoxThroughTheKernelAndBack)
{
    gco_block box;
    init_gco_block(&box, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &box));
    std::string file = (dir / "box.xmt_txt").string(), why;
    ASSERT_EQ(0, write_store_bodies(&box, file.c_str(), &why)) << why;
    // Freed before the file is received, so what is read below can come only from the kernel's
    // file.
    free_gco_block(&box);
    int n = 0, *bodies = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &bodies));
    ASSERT_EQ(1, n);
    int body = bodies[0];
    PK_MEMORY_free(bodies);
    PsTestStore st;
    int merged = 0;
    ASSERT_EQ(0, RD_body(body, &st.block, &merged));
    std::vector<int> solids = ids_of_type(st, BREPSOL);
    ASSERT_EQ(1u, solids.size());
    // These count records, not uses: if each face had made its own edges there would be 24 instead
    // of 12.
    EXPECT_EQ(6u, ids_of_type(st, FACE).size());
    EXPECT_EQ(12u, ids_of_type(st, EDGE).size());
    EXPECT_EQ(8u, ids_of_type(st, VERTEX).size());
    double mp[5];
    ASSERT_EQ(0, get_solid_mprops_attribute(st.entries(), solids[0], mp));
    // The volume is in cubic millimetres after a trip through the kernel's metres; the tolerance
    // comes to 6e-6.
    EXPECT_NEAR(6000, mp[0], 6000 * 1e-9);
}

#ifdef QX_HAVE_OCCT
// The kernel's sphere is one face without loops or edges. Read with the
// preparation, no face of it is invalidated, and what the reader made goes
// back to the kernel as one body that Open CASCADE's checker passes with
// the ball's volume (kernel metres, 1e-6 relative), analytic or as
// B-surfaces, small and huge.
TEST_F(PsBodyRead, AOneFaceSphereArrivesWholeWithTheBallsVolume)
{
    translator_options.prep_solid = 1;
    struct Case {
        double radius;  // m
        int read_nurbs;
    } cases[] = {{0.01, 0}, {0.01, 1}, {2.5, 0}, {0.0005, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " m" + (c.read_nurbs ? " as B-surfaces" : " analytic"));
        translator_options.read_nurbs = c.read_nurbs;
        translator_options.read_status = 0;
        int body = kt::whole_sphere_solid(c.radius);
        PsTestStore st;
        PsLogCapture log;
        int merged = 0;
        ASSERT_EQ(0, RD_body(body, &st.block, &merged)) << log.text();
        std::string text = log.text();
        EXPECT_EQ(std::string::npos, text.find("invalidating face")) << text;
        EXPECT_EQ(0, translator_options.read_status) << text;
        std::vector<int> solids = ids_of_type(st, BREPSOL);
        ASSERT_EQ(1u, solids.size()) << text;
        const brep *b = st.rec<brep>(solids[0]);
        ASSERT_GT(brep_face_total(b), 0);
        // The store's side of the log check above: no face of the solid may carry the he_id -1.
        for (int i = 0; i < brep_face_total(b); i++)
            EXPECT_NE(-1, st.block.gco_data[b->faceid[i]].he_id) << "face " << b->faceid[i];
        std::vector<int> made;
        std::string why;
        // Builds kernel bodies from the store's records alone, so a boundary the reader left
        // incomplete would show up here or in the checker below.
        ASSERT_EQ(0, make_store_bodies(&st.block, &made, &why)) << why;
        ASSERT_EQ(1u, made.size());
        std::string file = (dir / "ball.brep").string();
        ASSERT_EQ(0, kernel_export_brep(made[0], file.c_str()));
        TopoDS_Shape shape;
        BRep_Builder builder;
        ASSERT_TRUE(BRepTools::Read(shape, file.c_str(), builder));
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        GProp_GProps props;
        // The adaptive integration: the fixed-order one is not exact on
        // rational B-surfaces.
        BRepGProp::VolumeProperties(shape, props, 1e-9);
        // The tolerance is relative because the volumes differ so widely: radius 0.0005 gives
        // about 5.2e-10 and radius 2.5 about 65.4.
        const double want = 4.0 / 3.0 * M_PI * c.radius * c.radius * c.radius;  // m^3
        EXPECT_NEAR(want, props.Mass(), 1e-6 * want);
    }
}
#endif

// A sheet's edges have one fin each, which may run against its edge: every
// loop read chains, each use starting at the vertex where the one before
// ended. The six one-face sheets of a box have edges both ways.
TEST_F(PsBodyRead, SheetLoopsChainWhicheverWayTheirEdgesRun)
{
    translator_options.read_nurbs = 0;
    for (int body : kt::box_sheets(0.01, 0.02, 0.03)) {
        PsTestStore st;
        PsLogCapture log;
        int merged = 0;
        ASSERT_EQ(0, RD_body(body, &st.block, &merged)) << log.text();
        std::vector<int> faces = ids_of_type(st, FACE);
        ASSERT_EQ(1u, faces.size()) << log.text();
        const face *f = st.rec<face>(faces[0]);
        ASSERT_EQ(1, f->ndom);
        ASSERT_EQ(4, f->nedges[0]);
        for (int k = 0; k < 4; k++) {
            // The modulo pairs the last use with the first, so the test also covers the closing of
            // the loop.
            const edge *a = st.rec<edge>(f->edgeptr[k]), *b = st.rec<edge>(f->edgeptr[(k + 1) % 4]);
            // Direction 1 runs from vertid[0] to vertid[1], anything else backwards: an edge with
            // vertices 7 and 9 ends at 9 when run forwards and at 7 when reversed.
            int a_end = a->vertid[f->direction[k] == 1 ? 1 : 0];
            // The start is picked the other way round from the end above, by the next use's own
            // direction.
            int b_start = b->vertid[f->direction[(k + 1) % 4] == 1 ? 0 : 1];
            EXPECT_EQ(a_end, b_start) << "sheet " << body << " use " << k;
        }
    }
}

TEST_F(PsBodyRead, KernelToStoreListsWhatTheReaderMakes)
{
    kt::write_fixture_files(dir.string());
    // The program runs with the fixture directory as its working directory, so the bare file name
    // is enough.
    program_run r = run_program_unprivileged(KERNEL_TO_STORE_PROGRAM, {"cube.xmt_txt"}, dir.string());
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("cube.xmt_txt: 1 body")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("body 1: read ok, merge 48")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("type brep solid")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("List of gco entities")) << r.output;
    // No fixture file has this name; a file that cannot be read has to show in the exit code, not
    // only in the output.
    program_run missing = run_program_unprivileged(KERNEL_TO_STORE_PROGRAM, {"none.xmt_txt"}, dir.string());
    EXPECT_EQ(1, missing.exit_code) << missing.output;
}

}  // namespace
