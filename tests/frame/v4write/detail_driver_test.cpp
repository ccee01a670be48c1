// wr_detail_model_catia: a sub-part per detail and scale, scaled and
// mirrored copies, existing sub-part files reused, nested details of
// assemblies, cyclic ditto chains stopped, and a fault inside one sub-part
// ending that sub-part only.
#include "driver_fixture.h"

#include "tests/frame/log_fixture.h"

using namespace driver_test;

namespace {
translator_option_state &detail_options = translator_options;

struct detail_counters {
    int elements = 0, errors = 0, models = 0, updated = 0;
    detail_file_record *details = nullptr;
    char title[81] = "";
};

const double identity_placement[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

int write_detail_of(test_store &s, int detail_id, double scale, detail_counters &n,
                    const double (*placement)[3] = identity_placement)
{
    return wr_detail_model_catia("top.model", n.title, 400.0, &n.elements, &n.errors, s.block.gco_data,
                                 s.block.num_ents, detail_id, placement, scale, 1, &n.models, &n.details, &n.updated);
}
}  // namespace

// The copy is scaled by the signed scale; a mirrored placement flips its
// sign; scale 1 without mirror leaves it as it is.
TEST_F(DriverTest, SubPartsAreScaledAndMirroredCopies)
{
    const double mirrored[4][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    struct scale_case {
        double scale;
        const double (*placement)[3];
        std::vector<double> transforms;
        const char *model;
    } cases[] = {
        {1.0, identity_placement, {}, "./D0_1.model"},
        {2.0, identity_placement, {2.0}, "./D0_2.model"},
        {1.0, mirrored, {-1.0}, "./D0_1m.model"},
        {0.5, mirrored, {-0.5}, "./D0_0.5m.model"},
    };
    for (const scale_case &c : cases) {
        use_recording_steps();
        test_store s;
        s.add_detail({});
        detail_counters n;
        EXPECT_EQ(write_detail_of(s, 0, c.scale, n, c.placement), 0);
        EXPECT_EQ(seen.transforms, c.transforms) << c.scale;
        ASSERT_EQ(seen.models.size(), 1u);
        EXPECT_EQ(seen.models[0], c.model);
        EXPECT_EQ(seen.model_kinds[0], 1);
        EXPECT_EQ(n.models, 1);
        EXPECT_EQ(n.elements, 3);
    }
    EXPECT_EQ(recovery_top, nullptr);
}

// A sub-part file left by an earlier run is used as it is, counted, and
// the warning about existing sub-parts comes once per run; delete_parts
// writes it again.
TEST_F(DriverTest, ExistingSubPartFilesAreReused)
{
    // A session's directory is held to CATIA's 44 characters: a short one,
    // whatever the build tree's path.
    qx_test::scratch_dir dir("/tmp");
    for (int delete_parts : {0, 1}) {
        detail_options.delete_parts = delete_parts;
        detail_options.output_kind = CAT_OUT_SESSION;
        detail_options.offditto = 0;
        use_recording_steps();
        seen.sub_part_dir = dir.path;
        test_store s;
        int a = s.add_detail({});
        int b = s.add_detail({});
        s.add_ditto(a, 1.0);
        s.add_ditto(b, 1.0);
        write_earlier_sub_part(dir.file("D0_1.model"));
        write_earlier_sub_part(dir.file("D1_1.model"));
        std::string name = dir.file("TOP.model"), out;
        ProgressCapture capture;
        EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_DONE);
        if (delete_parts) {
            EXPECT_EQ(seen.models.size(), 3u);
            EXPECT_FALSE(holds(out, "Sub-parts found")) << out;
            continue;
        }
        EXPECT_EQ(seen.models, std::vector<std::string>{name}) << "only the top model is written";
        EXPECT_EQ(count_of(out, "Warn: Sub-parts found which already exists these will be used in the assembly\n"), 1)
            << out;
        EXPECT_TRUE(holds(out, dir.file("D1_1.model") + "\n")) << out;
        EXPECT_EQ(count_of(capture.text(), "Warn: Sub-part already exists this will be used in the assemby\n"), 2);
    }
}

// A file in the sub-part's place that is no model of this run's units is
// not used: an inch model left by an inch run, or a file that does not
// read as a model, is said and written again.
TEST_F(DriverTest, AnExistingSubPartOfOtherUnitsIsWrittenAgain)
{
    qx_test::scratch_dir dir("/tmp");
    struct stale_case {
        double units;  // millimetres per model unit, 0: no model at all
        const char *line;
    } cases[] = {
        {25.4, "is in units of 25.4 mm, not the run's 1 mm - it is written again\n"},
        {0, "does not read as a model of this run's form - it is written again\n"},
    };
    for (const stale_case &c : cases) {
        SCOPED_TRACE(c.line);
        detail_options.output_kind = CAT_OUT_SESSION;
        detail_options.offditto = 0;
        use_recording_steps();
        seen.sub_part_dir = dir.path;
        test_store s;
        s.add_ditto(s.add_detail({}), 1.0);
        const std::string stale = dir.file("D0_1.model");
        if (c.units > 0) {
            cwf_model m;
            m.path = stale;
            m.title = "INCH";
            m.units = c.units;
            ASSERT_TRUE(cwf_write_model(m).ok());
        } else {
            qx_test::write_file(stale, "old");
        }
        std::string name = dir.file("TOP.model"), out;
        ProgressCapture capture;
        EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_DONE);
        EXPECT_EQ(seen.models.size(), 2u) << "the sub-part and the top model";
        EXPECT_TRUE(holds(capture.text(), "Warn: Sub-part " + stale + " " + c.line)) << capture.text();
        EXPECT_FALSE(holds(out, "Sub-parts found")) << out;
        EXPECT_EQ(1.0, translator_options.units_factor) << "the run's units stay";
    }
}

// Assembly and session output follow the dittos inside a detail with the
// combined placement and scale (the session places them at that scale);
// ps_assy does not.
TEST_F(DriverTest, AssembliesWriteTheDetailsOfNestedDittos)
{
    struct nest_case {
        int kind;
        std::vector<std::string> models;
    } cases[] = {
        {CAT_OUT_ASSEMBLY, {"./D0_6.model", "./D2_2.model"}},
        {CAT_OUT_SESSION, {"./D0_6.model", "./D2_2.model"}},
        {CAT_OUT_PS_ASSY, {"./D2_2.model"}},
    };
    for (const nest_case &c : cases) {
        detail_options.output_kind = c.kind;
        use_recording_steps();
        test_store s;
        int inner = s.add_detail({});
        int ditto = s.add_ditto(inner, 3.0);
        int outer = s.add_detail({ditto});
        detail_counters n;
        EXPECT_EQ(write_detail_of(s, outer, 2.0, n), 0);
        EXPECT_EQ(seen.models, c.models) << c.kind;
    }
    EXPECT_TRUE(holds(progress.text(), "DITTO found GCO id 1 , detail 0 , scale 3\n")) << progress.text();
}

// A detail that places itself, directly or through another detail, is
// refused with an error instead of being followed without end.
TEST_F(DriverTest, ACyclicDittoChainIsStopped)
{
    detail_options.output_kind = CAT_OUT_ASSEMBLY;
    for (bool through_another : {false, true}) {
        use_recording_steps();
        test_store s;
        // 0: detail A {1}; 1: ditto of A (or of B) at scale 2; 2: detail B {3};
        // 3: ditto of A at scale 2.
        s.add_detail({1});
        s.add_ditto(through_another ? 2 : 0, 2.0);
        s.add_detail({3});
        s.add_ditto(0, 2.0);
        detail_counters n;
        ProgressCapture capture;
        EXPECT_NE(write_detail_of(s, 0, 1.0, n), 0);
        std::string log = capture.text();
        EXPECT_TRUE(holds(log, "Error: detail 0 places itself through its dittos")) << log;
        EXPECT_TRUE(holds(log, "Error Creating Scaled Detail \n")) << log;
        EXPECT_TRUE(seen.models.empty());
        EXPECT_EQ(recovery_top, nullptr);
    }
}

// A fault inside one sub-part ends that sub-part: it answers 0, names the
// CATIA file in the framed line, and the walk goes on to the top model.
TEST_F(DriverTest, AFaultInASubPartEndsThatSubPartOnly)
{
    detail_options.output_kind = CAT_OUT_SESSION;
    detail_options.offditto = 0;
    use_recording_steps();
    seen.fault_in_kind = 1;
    test_store s;
    int a = s.add_detail({});
    int b = s.add_detail({});
    s.add_ditto(a, 1.0);
    s.add_ditto(b, 1.0);
    std::string name = "TOP.model", out;
    EXPECT_EQ(run_driver(s, name, &out), WR_MODEL_DONE);
    EXPECT_EQ(seen.models, (std::vector<std::string>{"./D0_1.model", "./D1_1.model", "TOP.model"}));
    EXPECT_EQ(count_of(out, "***  Signal    11 Error Occured - TOP.model  ***\n"), 2) << out;
    EXPECT_EQ(seen.sessions, 1);
    EXPECT_EQ(recovery_top, nullptr);
}

// Nothing is written for a detail that already has its file in this run,
// for ps_assy output read from a structure, or for a ditto that places
// no detail.
TEST_F(DriverTest, DetailsThatAreNotWritten)
{
    use_recording_steps();
    seen.detail_name_answer = 0;
    test_store s;
    s.add_detail({});
    s.add(POINT);
    detail_counters n;
    EXPECT_EQ(write_detail_of(s, 0, 1.0, n), 0);
    EXPECT_TRUE(seen.copied.empty());

    use_recording_steps();
    detail_options.output_kind = CAT_OUT_PS_ASSY;
    detail_options.struct_read = 1;
    EXPECT_EQ(write_detail_of(s, 0, 1.0, n), 0);
    EXPECT_TRUE(seen.copied.empty());

    ProgressCapture capture;
    EXPECT_EQ(write_detail_of(s, 1, 1.0, n), -1);
    EXPECT_EQ(write_detail_of(s, 7, 1.0, n), -1);
    EXPECT_EQ(count_of(capture.text(), "does not place a detail - not written\n"), 2);
    EXPECT_EQ(n.models, 0);
}
