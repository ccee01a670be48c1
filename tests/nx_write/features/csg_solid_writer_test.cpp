// The CSG solid writer on volumes and planes: unions, splits, the NULL
// operation, failures with and without filefail, the B-rep back-ups, the
// names and the modelling tolerances. Volumes are boxes written through the
// real solid converter; every body left is judged by Open CASCADE against
// its closed form (mm^3, within 1e-6 relative).
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/records/rec_string.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/feature_audit_file.h"
#include "platform/nx_core/nx_test.h"

#include <fstream>

namespace {

bool has_line(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

// The kinds of success: a union of two overlapping volumes is the sum less
// the overlap, a split keeps the side it names, the NULL operation keeps
// every body as it is.
struct walk_case {
    const char *name;
    int op_code;
    double volume;    // mm^3 of the one body left
    double z_centre;  // mm, its centre of gravity's height
    const char *feature;
};

TEST_F(CsgWriterTest, UnionAndSplitsKeepTheirClosedForms)
{
    const walk_case cases[] = {
        {"union of overlapping volumes", CSG_UNION, 20 * 10 * 10 + 20 * 10 * 10 - 10 * 10 * 10, 5, "UNITE"},
        {"split keeping the side the plane's normal points to", CSG_SPLIT_POS, 10 * 10 * 5, 7.5, "TRIM_SHT"},
        {"split keeping the other side", CSG_SPLIT_NEG, 10 * 10 * 5, 2.5, "TRIM_SHT"},
    };
    for (const walk_case &c : cases) {
        SCOPED_TRACE(c.name);
        int solid = -1;
        if (c.op_code == CSG_UNION) {
            const int a = volume({0, 0, 0}, {20, 10, 10}), b = volume({10, 0, 0}, {30, 10, 10});
            solid = csg({{CSG_UNION, a, b}}, {}, "PAIR");
        } else {
            const int box = volume({0, 0, 0}, {10, 10, 10}), cut = plane_z(5.0);
            solid = csg({{c.op_code, cut, box}}, {}, "HALF");
        }
        ASSERT_EQ(0, write(solid)) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, c.volume)) << m.volume;
        EXPECT_NEAR(c.z_centre, m.centre[2], 1e-6);  // mm
        bool found = false;
        for (const std::string &f : feature_names())
            found = found || f.rfind(c.feature, 0) == 0;
        EXPECT_TRUE(found) << c.feature;
        EXPECT_EQ(c.op_code == CSG_UNION ? "PAIR" : "HALF", name_of(bodies_[0]));
        ASSERT_NE(nullptr, csg_solid_summary_list());
        csg_solid_summary_node *last = csg_solid_summary_list();
        while (last->next)
            last = last->next;
        EXPECT_EQ(1, last->success);
        EXPECT_EQ(solid, last->index);
    }
}

// Three bodies of a NULL history are named after the TAG, the later ones
// numbered; the solid's colour goes on every one.
TEST_F(CsgWriterTest, NullOperationNamesEveryBody)
{
    const int a = volume({0, 0, 0}, {1, 1, 1}), b = volume({5, 0, 0}, {6, 2, 1}), c = volume({10, 0, 0}, {13, 1, 1});
    const int solid = csg({{CSG_NULL, a, b}, {CSG_NULL, -1, c}}, {}, "BLOCK");
    add_colour_attribute(store_.gco_data, solid, 5, 36);
    ASSERT_EQ(0, write(solid)) << progress();
    ASSERT_EQ(3u, bodies_.size());
    const char *names[] = {"BLOCK", "BLOCK#1", "BLOCK#2"};
    const double volumes[] = {1, 2, 3};  // mm^3
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(names[k], name_of(bodies_[k]));
        UF_OBJ_disp_props_t d = {};
        UF_OBJ_ask_display_properties(bodies_[k], &d);
        EXPECT_EQ(36, d.color);
        const csg_body_measure m = measure(bodies_[k]);
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, volumes[k])) << m.volume;
    }
    EXPECT_TRUE(has_line(progress(), "INFO : NULL Operation successful - 3 bodies \n")) << progress();
}

// Operation 3 fails: without filefail the solid stops after operation 2
// and its back-up is written; with filefail the failed operation's result
// stays and the run is marked.
TEST_F(CsgWriterTest, FailedOperationFallsBackOrKeepsItsSolids)
{
    for (int filefail = 0; filefail < 2; ++filefail) {
        SCOPED_TRACE(filefail ? "filefail" : "without filefail");
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        translator_options.filefail = filefail;
        translator_options.write_status = 0;
        const int a = volume({0, 0, 0}, {10, 10, 10}), b = volume({5, 0, 0}, {15, 10, 10}),
                  c = volume({12, 0, 0}, {20, 10, 10}), d = volume({18, 0, 0}, {25, 10, 10});
        const int backup = brep_box({0, 0, 0}, {25, 10, 10});
        const int solid = csg({{CSG_UNION, a, b}, {CSG_UNION, -1, c}, {CSG_UNION, -2, d}}, {backup}, "ROW");
        nx_test_fail_after("UF_MODL_unite_bodies", 2, NX_ERR_KERNEL_FAILED);
        const int status = write(solid);
        const std::string log = progress();
        if (!filefail) {
            EXPECT_NE(0, status);
            EXPECT_TRUE(has_line(log, "ERROR : processing aborted at operation 2\n")) << log;
            ASSERT_EQ(1u, bodies_.size()) << "the results of operation 2";
            EXPECT_TRUE(near_rel(measure(bodies_[0]).volume, 2000.0));
            // The back-up is written as a body of its own and stays owned.
            bool backup_written = false;
            for (tag_t t : part_bodies()) {
                const csg_body_measure m = measure(t);
                backup_written = backup_written || (m.valid && near_rel(m.volume, 2500.0));
            }
            EXPECT_TRUE(backup_written) << log;
            EXPECT_EQ('g', store_.gco_data[backup].header->usage);
        } else {
            EXPECT_EQ(0, status);
            EXPECT_TRUE(has_line(log, "ERROR : solids from failed operation  3 will be in output part\n")) << log;
            EXPECT_EQ(1, translator_options.write_status);
            EXPECT_FALSE(has_line(log, "BREP processing beginning")) << log;
            // The failed union left both its bodies in the part, unnamed.
            EXPECT_EQ(2u, part_bodies().size());
            for (tag_t t : bodies_) {
                EXPECT_EQ("", name_of(t));
            }
        }
        EXPECT_TRUE(has_line(log, "ERROR : solid processing - UNION failure\n")) << log;
    }
    translator_options.filefail = 0;
}

// A subtraction that leaves nothing (a block minus the block that holds
// it) fails the solid at its first operation: neither operand's body nor
// its feature stays in the part; with a back-up, the back-up alone does.
TEST_F(CsgWriterTest, AnEmptyResultLeavesNoOperandBehind)
{
    for (int with_backup = 0; with_backup < 2; ++with_backup) {
        SCOPED_TRACE(with_backup ? "with a back-up" : "without a back-up");
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        const int inner = block_primitive({2, 2, 2}, {4, 4, 4}), outer = block_primitive({0, 0, 0}, {10, 10, 10});
        std::vector<int32_t> backups;
        if (with_backup)
            backups.push_back(brep_box({20, 0, 0}, {22, 2, 2}));
        const int solid = csg({{CSG_SUBTRACT, inner, outer}}, backups, "EMPTY");
        EXPECT_NE(0, write(solid));
        const std::string log = progress();
        EXPECT_TRUE(has_line(log, "ERROR : processing aborted at operation 0\n")) << log;
        EXPECT_TRUE(bodies_.empty());
        const std::vector<tag_t> left = part_bodies();
        ASSERT_EQ(static_cast<size_t>(with_backup), left.size()) << log;
        if (with_backup) {
            EXPECT_TRUE(near_rel(measure(left[0]).volume, 8.0));
        }
        for (const std::string &f : feature_names())
            EXPECT_NE(0u, f.rfind("BLOCK", 0)) << f;
    }
}

// Operands the writer does not build yet, and history faults, fail the
// solid with their lines; its back-up takes its place.
TEST_F(CsgWriterTest, UnbuiltOperandsAndBadHistoriesFallBack)
{
    struct fault_case {
        const char *name;
        int kind;  // 0 pyramid primitive, 1 operand naming its own operation, 2 code 106, 3 split without
                   // tool, 4 an operand no history has
        const char *line;
    } const cases[] = {
        {"pyramid primitive without a contour", 0, "ERROR : in contour curves for pyramid primitive\n"},
        {"own operation", 1, "ERROR : in history processing for operation 1\n"},
        {"user defined feature", 2, "ERROR : solid processing - unsupported operation 106\n"},
        {"split without tool", 3, "ERROR : SPLIT+VE operation 1 has no split object\n"},
        {"most negative operand", 4, "ERROR : in history processing for operation 0\n"},
    };
    for (const fault_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        const int box = volume({0, 0, 0}, {30, 20, 40});
        const int backup = brep_box({0, 0, 0}, {30, 20, 40});
        std::vector<std::array<int32_t, 3>> ops;
        if (c.kind == 0)
            ops = {{CSG_SUBTRACT, box, pyramid_primitive()}};
        else if (c.kind == 1)
            ops = {{CSG_NULL, box, 0}, {CSG_UNION, -2, 0}};
        else if (c.kind == 2)
            ops = {{CSG_USER_DEFINED, box, box}};
        else if (c.kind == 3)
            ops = {{CSG_SPLIT_POS, 0, box}};
        else
            ops = {{CSG_UNION, box, INT32_MIN}};
        const int solid = csg(ops, {backup}, "FAULT");
        EXPECT_NE(0, write(solid));
        const std::string log = progress();
        EXPECT_TRUE(has_line(log, c.line)) << log;
        if (c.kind == 2) {
            EXPECT_TRUE(has_line(log, "ERROR : solid processing - USER DEFINED FEATURE failure\n")) << log;
        }
        bool backup_written = false;
        for (tag_t t : part_bodies()) {
            const csg_body_measure m = measure(t);
            backup_written = backup_written || (m.valid && near_rel(m.volume, 24000.0) && name_of(t) != "FAULT");
        }
        EXPECT_TRUE(backup_written) << log;
    }
}

// The modelling tolerances are relaxed while the solid is built and are
// as they were afterwards, after a success and after a failure.
TEST_F(CsgWriterTest, TolerancesComeBack)
{
    translator_options.feat_diags = 1;
    g_run_log.progress_debug_enabled = 1;
    for (int fail = 0; fail < 2; ++fail) {
        SCOPED_TRACE(fail ? "failed solid" : "written solid");
        ASSERT_EQ(0, UF_MODL_set_distance_tolerance(1e-6));  // mm
        ASSERT_EQ(0, UF_MODL_set_angle_tolerance(0.1));      // degrees
        nx_writer.dist_tolerance = 1e-3;                     // mm, the part's own
        const int a = volume({0, 0, 0}, {2, 2, 2});
        const int solid = csg({{fail ? CSG_ASSEMBLE : CSG_NULL, a, 0}});
        const int status = write(solid);
        EXPECT_EQ(fail ? -1 : 0, status) << progress();
        double distance = 0, angle = 0;
        UF_MODL_ask_distance_tolerance(&distance);
        UF_MODL_ask_angle_tolerance(&angle);
        EXPECT_DOUBLE_EQ(1e-6, distance);
        EXPECT_DOUBLE_EQ(0.1, angle);
    }
    const std::string log = progress();
    EXPECT_TRUE(
        has_line(log, "<FEAT> : Unigraphics Distance Tolerance = 1e-06 reset to 0.001 during FEATURE creation\n"))
        << log;
    EXPECT_TRUE(has_line(log, "<FEAT> : Unigraphics Angle Tolerance = 0.1 reset to 0.5 during EXTRUDE creation\n"))
        << log;
    EXPECT_TRUE(has_line(log, "ERROR : solid processing - unsupported assemble operation\n")) << log;
    translator_options.feat_diags = 0;
}

// An angle tolerance NX refuses to relax does not keep the relaxed distance
// tolerance for the solids after it.
TEST_F(CsgWriterTest, TolerancesComeBackAfterARefusedAngle)
{
    ASSERT_EQ(0, UF_MODL_set_distance_tolerance(1e-6));  // mm
    ASSERT_EQ(0, UF_MODL_set_angle_tolerance(0.1));      // degrees
    nx_writer.dist_tolerance = 1e-3;                     // mm, the part's own
    const int a = volume({0, 0, 0}, {2, 2, 2});
    const int solid = csg({{CSG_NULL, a, 0}});
    nx_test_fail_next("UF_MODL_set_angle_tolerance", 1);
    write(solid);
    double distance = 0, angle = 0;
    UF_MODL_ask_distance_tolerance(&distance);
    UF_MODL_ask_angle_tolerance(&angle);
    EXPECT_DOUBLE_EQ(1e-6, distance) << progress();
    EXPECT_DOUBLE_EQ(0.1, angle);
}

// Through the dispatch's writer: without smart_solids the solid goes to the
// converter as before; with it the first result body is the entry's tag.
TEST_F(CsgWriterTest, DispatchWriterFollowsSmartSolids)
{
    const int a = volume({0, 0, 0}, {4, 4, 4}), b = volume({2, 0, 0}, {6, 4, 4});
    const int solid = csg({{CSG_UNION, a, b}}, {}, "PUT");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, put_csg_solid_ug(part().c_str(), store_.gco_data, store_.num_ents, solid, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    EXPECT_TRUE(near_rel(measure(tag).volume, 96.0));
    EXPECT_EQ("PUT", name_of(tag));
}

}  // namespace

namespace {

// A pipe operand whose NX tube fails: the kernel makes it
// (200 pi mm^3 for radius 2 along 50 mm); when NX cannot take the kernel
// body the primitive fails, and the kernel tag is never used as an NX tag.
TEST_F(CsgWriterTest, PipeOperandGoesThroughTheKernel)
{
    for (int refuse = 0; refuse < 2; ++refuse) {
        SCOPED_TRACE(refuse ? "NX refuses the kernel body" : "NX takes the kernel body");
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        const int line = add(STRING, create_string(302, 1.0, 2.0, 3.0, 31.0, 42.0, 3.0, 304));
        ppipe *p = create_ppipe(0);
        p->num_curves = 1;
        p->curve_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 2));
        p->curve_ids[0] = line;
        p->outer_radius = 2.0;  // mm
        p->extra = 0.001;
        psol *ps = create_psol(PSOL_FULL, 7);
        ps->prim = p;
        const int pipe = add(PRIMSOL, ps);
        const int solid = csg({{CSG_NULL, pipe, 0}}, {}, "PIPE");
        nx_test_fail_next("UF_MODL_create_tube", NX_ERR_BAD_GEOMETRY);
        if (refuse)
            nx_test_fail_next("UF_PS_create_obj_from_ps_tag", NX_ERR_KERNEL_FAILED);
        const int status = write(solid);
        const std::string log = progress();
        EXPECT_TRUE(has_line(log, "ERROR : Creating Tube/Cable - ")) << log;
        if (refuse) {
            EXPECT_EQ(-1, status);
            EXPECT_TRUE(has_line(log, "ERROR : Primitive solid entity write failed\n")) << log;
            EXPECT_TRUE(has_line(log, "ERROR : in Primitive Pipe creation\n")) << log;
            EXPECT_TRUE(bodies_.empty());
            EXPECT_TRUE(part_bodies().empty());
        } else {
            ASSERT_EQ(0, status) << log;
            ASSERT_EQ(1u, bodies_.size());
            const csg_body_measure m = measure(bodies_[0]);
            EXPECT_TRUE(m.valid);
            EXPECT_TRUE(near_rel(m.volume, 200.0 * M_PI)) << m.volume;
            EXPECT_EQ("PIPE", name_of(bodies_[0]));
        }
    }
}

}  // namespace

namespace {

size_t count_of(const std::string &log, const std::string &line)
{
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++n;
    return n;
}

// With mprops the operands' writers measure nothing: the result bodies are
// measured once, and the setting is back afterwards.
TEST_F(CsgWriterTest, MassPropertiesOfTheResultOnly)
{
    translator_options.mprops = 1;
    const int a = volume({0, 0, 0}, {20, 10, 10}), b = volume({10, 0, 0}, {30, 10, 10});
    ASSERT_EQ(0, write(csg({{CSG_UNION, a, b}}, {}, "MEASURED"))) << progress();
    const std::string log = progress();
    EXPECT_EQ(1u, count_of(log, "INFO : MASS PROPERTIES PRINT\n")) << log;
    EXPECT_TRUE(has_line(log, "INFO : Total volume      : 3000 ")) << log;  // mm^3
    EXPECT_EQ(1, translator_options.mprops);
    translator_options.mprops = 0;
}

// The reports around the walk: the history is listed, csgfix snaps the
// operands first, and an open body record of the solid is finished in
// place with the operations rebuilt and failed.
TEST_F(CsgWriterTest, ReportsAroundTheWalkAsTheRunAsks)
{
    const struct {
        const char *name;
        int ask;  // 0 nothing, 2 csgfix, 3 the audit file
        const char *line;
        const char *not_line;
    } cases[] = {
        {"nothing asked", 0, "----------- CSG Solid history definition -----------", "Second print"},
        {"csgfix", 2, "Second print", "not built yet"},
        {"audit file", 3, "----------- CSG Solid history end ------------------", "not built yet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        translator_options.csgfix = c.ask == 2;
        const std::string audit_path = (dir_ / (std::string("audit") + c.name[0] + ".csv")).string();
        scoped_env audit("QX_FEATURE_AUDIT_FILE", audit_path);
        const int solid = csg({{CSG_NULL, volume({0, 0, 0}, {1, 1, 1}), 0}});
        if (c.ask == 3) {
            ASSERT_EQ(0, open_feature_audit_file());
            ASSERT_EQ(0, write_body_record(0, "/models/c.model", store_.gco_data[solid].he_id, 2, 1, 1, 0, 0, 0));
        }
        const size_t before = progress().size();
        ASSERT_EQ(0, write(solid)) << progress();
        close_feature_audit_file();
        const std::string log = progress().substr(before);
        EXPECT_TRUE(has_line(log, c.line)) << log;
        EXPECT_FALSE(has_line(log, c.not_line)) << log;
        if (c.ask == 3) {
            std::ifstream in(audit_path);
            std::string line;
            std::getline(in, line);
            const std::string expect = "c.model," + std::to_string(store_.gco_data[solid].he_id) + ",";
            EXPECT_EQ(line.rfind(expect, 0), 0u) << line;
            EXPECT_NE(line.find(",1,1,0,0,0,1,0,"), std::string::npos) << line;
        }
    }
    translator_options.csgfix = 0;
}

}  // namespace

namespace {

// A sphere's sheet splits the other way round from a plane: SPLIT+VE keeps
// what lies inside the ball, SPLIT-VE the rest. The ball of radius 5 mm
// about the middle of the cube's top face: a hemisphere of 250/3 pi mm^3
// inside the cube.
TEST_F(CsgWriterTest, SphereSplitsKeepTheOppositeSide)
{
    const double hemisphere = 2.0 / 3.0 * M_PI * 125.0, cube = 1000.0;  // mm^3
    const struct {
        int op_code;
        double volume;
    } cases[] = {{CSG_SPLIT_POS, hemisphere}, {CSG_SPLIT_NEG, cube - hemisphere}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op_code == CSG_SPLIT_POS ? "SPLIT+VE" : "SPLIT-VE");
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        const double centre[3] = {5, 5, 10};
        const int ball = add(SPHERE, create_sphere(3202, 5.0, centre));
        const int solid = csg({{c.op_code, ball, volume({0, 0, 0}, {10, 10, 10})}}, {}, "DOME");
        const int status = write(solid);
        ASSERT_EQ(0, status) << progress();
        ASSERT_EQ(1u, bodies_.size()) << progress();
        const csg_body_measure m = measure(bodies_[0]);
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, c.volume)) << m.volume;
    }
}

}  // namespace
