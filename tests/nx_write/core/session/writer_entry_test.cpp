// The writer entry: part creation, the model pass, the error count and the
// final summary, read back through the NX stand-in.
#include <filesystem>
#include <cmath>
#include <cstring>
#include <fstream>

#include "gco/records/rec_composite.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "tests/support/store/brep_fixtures.h"
#include "writer_fixture.h"

namespace fs = std::filesystem;

TEST_F(WriterTest, PointsReachThePartAtTheirCoordinatesLayersAndNames)
{
    add_point(1.5, -2, 3, 7, "P1");
    add_point(10, 20, 30, 300);  // beyond 256: moved onto layer 256
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.write_status, 0);

    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 2u);
    double xyz[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(objects[0].tag, xyz), 0);
    EXPECT_DOUBLE_EQ(xyz[0], 1.5);
    EXPECT_DOUBLE_EQ(xyz[1], -2);
    EXPECT_DOUBLE_EQ(xyz[2], 3);
    EXPECT_EQ(objects[0].layer, 7);
    EXPECT_EQ(objects[0].name, "P1");
    EXPECT_EQ(objects[1].layer, 256);
    EXPECT_EQ(objects[1].name, "ENT" + std::to_string(store_.gco_data[1].tg_id));

    std::string log = progress();
    EXPECT_NE(log.find("INFO : gco id 0 NX id "), std::string::npos) << log;
    EXPECT_NE(log.find(" ent type point\n"), std::string::npos) << log;
}

TEST_F(WriterTest, EachEntityWrittenGivesItsTwoProgressLinesInThePlainAndClassifiedForms)
{
    // A plain progress file takes each line in one message, the classified
    // form a message a call, as the lines were always made.
    struct form_case {
        int classify;
        const char *processing_end;  // what ends the "Processing" line
        const char *written;         // the start of the line of the object written
    };
    const form_case cases[] = {
        {0, " layer 7 \n", "INFO : gco id 0 NX id "},
        {1, " layer 7 WRITE: \n", "WRITE: gco id 0 NX id "},
    };
    for (const form_case &c : cases) {
        SCOPED_TRACE(c.classify);
        nx_test_reset();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const size_t from = progress().size();
        g_run_log.progress_classify = c.classify;
        add_point(1, 2, 3, 7, "P1");
        add_point(4, 5, 6, 7);
        ASSERT_EQ(put_UG_gco_block(part(c.classify ? "classified.prt" : "plain.prt").c_str(), &store_), 0);
        g_run_log.progress_classify = 0;
        const std::string log = progress().substr(from);
        for (int id : {0, 1}) {
            const std::string start =
                std::string(c.classify ? "WRITE: " : "INFO : ") + "Processing Gco id " + std::to_string(id) + " ";
            const size_t at = log.find(start);
            ASSERT_NE(at, std::string::npos) << log;
            const size_t end = log.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            const std::string line = log.substr(at, end + 1 - at);
            EXPECT_GE(line.size(), std::strlen(c.processing_end));
            EXPECT_EQ(line.substr(line.size() - std::strlen(c.processing_end)), c.processing_end) << line;
        }
        const size_t named = log.find(c.written);
        ASSERT_NE(named, std::string::npos) << log;
        const std::string line = log.substr(named, log.find('\n', named) + 1 - named);
        EXPECT_NE(line.find(" Ident P1 Type 2 Colour "), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 16), " ent type point\n") << line;
        // A point without a name is named by its tag before its line.
        const std::string second = std::string(c.classify ? "WRITE: " : "INFO : ") + "gco id 1 NX id ";
        const size_t at2 = log.find(second);
        ASSERT_NE(at2, std::string::npos) << log;
        const std::string line2 = log.substr(at2, log.find('\n', at2) + 1 - at2);
        EXPECT_NE(line2.find(" Ident ENT"), std::string::npos) << line2;
        EXPECT_EQ(line2.substr(line2.size() - 16), " ent type point\n") << line2;
    }
}

TEST_F(WriterTest, LinesArcsAndBlankedEntitiesAreWritten)
{
    double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    add_line(a, b);
    int arc = add_arc(5, 5, 2, 6.1, 0.2);
    store_.gco_data[arc].header->visible = 'n';
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);

    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].type, UF_line_type);
    EXPECT_EQ(objects[1].type, UF_circle_type);
    EXPECT_EQ(objects[1].blank, 1);
    UF_CURVE_arc_t data = {};
    ASSERT_EQ(UF_CURVE_ask_arc_data(objects[1].tag, &data), 0);
    EXPECT_NEAR(data.start_angle, 6.1, 1e-12);
    EXPECT_NEAR(data.end_angle, 0.2 + 8 * std::atan(1.0), 1e-12);
    EXPECT_DOUBLE_EQ(data.radius, 2);
}

TEST_F(WriterTest, FailedSaveKeepsThePreviousPartAndIsReportedAsAFailure)
{
    {
        std::ofstream(part()) << "previous part\n";
    }
    add_point(1, 2, 3);
    ASSERT_EQ(UF_initialize(), 0);
    nx_test_fail_next("UF_PART_save", 1);  // the first save: the new empty part
    EXPECT_NE(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.write_status, 1);
    std::ifstream in(part());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "previous part");
    // No temporary part is left behind.
    int files = 0;
    for (auto &entry : fs::directory_iterator(dir_)) {
        (void)entry;
        files++;
    }
    EXPECT_EQ(files, 1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : Error in opening the top level part in Unigraphics system\n"), std::string::npos)
        << log;
}

TEST_F(WriterTest, FailureLateInTheRunStillSavesClosesAndPrintsTheSummary)
{
    add_point(1, 2, 3);
    ASSERT_EQ(UF_initialize(), 0);
    // The part's tolerance is first tightened when the part is opened; setting
    // it back is the last NX call before the save.
    nx_test_fail_after("UF_MODL_set_distance_tolerance", 1, 1);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_EQ(nx_writer.write_error_count, 1);  // the indicator counts in the total
    std::string log = progress();
    EXPECT_NE(log.find("in setting distance tolerance"), std::string::npos) << log;
    EXPECT_NE(log.find("Siemens NX"), std::string::npos) << log;
    EXPECT_EQ(read_back(part()).size(), 1u);
}

TEST_F(WriterTest, ExistingPartIsReplacedOnlyAfterASuccessfulSave)
{
    {
        std::ofstream(part()) << "previous part\n";
    }
    add_point(1, 2, 3);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(read_back(part()).size(), 1u);
    EXPECT_NE(progress().find("will be replaced"), std::string::npos);
}

TEST_F(WriterTest, FailingEntitiesAreCountedAndMaxNerrStopsThePass)
{
    double a[3] = {1, 1, 1};
    add_line(a, a);  // zero length: NX refuses it
    add_line(a, a);
    add_point(1, 2, 3);
    translator_options.max_nerr = 1;
    put_UG_gco_block(part().c_str(), &store_);
    // The pass stopped after the first failure: the point was never written.
    EXPECT_EQ(read_back(part()).size(), 0u);
    EXPECT_EQ(nx_writer.write_error_count, 1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : Error in NX write on gco id 0   type string\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("gco id 1"), std::string::npos) << log;
}

TEST_F(WriterTest, EachFailedEntityCountsOnceAndTheRunIsNotClean)
{
    // Each zero-length line is reported and counted: two errors.
    add_point(1, 2, 3);
    double a[3] = {1, 1, 1};
    add_line(a, a);
    add_line(a, a);
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(nx_writer.write_error_count, 2);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_EQ(read_back(part()).size(), 1u);
    std::string log = progress();
    size_t lines = 0;
    for (size_t at = log.find("ERROR : Error in NX write on gco id"); at != std::string::npos;
         at = log.find("ERROR : Error in NX write on gco id", at + 1))
        lines++;
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_NE(log.find("INFO : 1 entities written to the NX part, 2 errors\n"), std::string::npos) << log;
}

// A solid whose converter cannot be found is reported, counted, and its
// writer leaves the error indicator as well: the run counts it once, as
// the one failure its lines name.
TEST_F(WriterTest, AFailedSolidThatLeavesTheIndicatorCountsOnce)
{
    ASSERT_EQ(0, make_brep_fixture("box", &store_));
    add_point(1, 2, 3);
    scoped_env lib("QXC_LOAD_LIB", (dir_ / "nowhere").string());
    scoped_env temp("QXC_TEMP_DIR", dir_.string());
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_EQ(nx_writer.write_error_count, 1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : GCO->PS Converter ("), std::string::npos) << log;
    size_t lines = 0;
    for (size_t at = log.find("ERROR : Error in NX write on gco id"); at != std::string::npos;
         at = log.find("ERROR : Error in NX write on gco id", at + 1))
        lines++;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find(" entities written to the NX part, 1 errors\n"), std::string::npos) << log;
}

TEST_F(WriterTest, AnEntityThatCannotBeWrittenIsReportedAndCounted)
{
    add_point(1, 2, 3);
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    add(DITTO, create_ditto(2710, -1, 1.0, placement));  // a ditto of no detail: no sub-part to place
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(nx_writer.write_error_count, 1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : Error in NX write on gco id 1   type ditto\n"), std::string::npos) << log;
    EXPECT_EQ(read_back(part()).size(), 1u);
}

TEST_F(WriterTest, InchModelsMakeAnInchPart)
{
    translator_options.units_factor = 25.4;
    add_point(1, 2, 3);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    read_back(part());
    int units = 0;
    ASSERT_EQ(UF_PART_ask_units(UF_PART_ask_display_part(), &units), 0);
    EXPECT_EQ(units, UF_PART_ENGLISH);
}

TEST_F(WriterTest, OtherUnitsAreRefusedWithTheUnitsMessage)
{
    // The writer scales such models to millimetres first; a part asked for
    // directly in other units is refused.
    translator_options.units_factor = 10;
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    EXPECT_EQ(open_ug_output_part(part().c_str(), 0, 0, 0, &p), -1);
    EXPECT_NE(progress().find("ERROR : Error in part units - only Metric or English supported by NX\n"),
              std::string::npos);
    discard_ug_output_part();
    EXPECT_FALSE(fs::exists(part()));
}

TEST_F(WriterTest, EntitiesTheScalingCouldNotScaleCountAsErrorsOfTheRun)
{
    // A model in centimetres with a point and a composite curve naming two
    // members that do not exist: the scaling fails for that one entity,
    // and the run's error count holds it beside whatever the write found.
    auto fill = [this] {
        add_point(1, 2, 3);
        const int32_t ids[2] = {-1, -2}, dirs[2] = {1, 1}, cont[2] = {0, 0};
        add(COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.01));
    };
    fill();
    put_UG_gco_block(part().c_str(), &store_);
    const int unscaled = nx_writer.write_error_count;
    EXPECT_EQ(progress().find("Errors scaling GCO data"), std::string::npos);

    free_gco_block(&store_);
    init_gco_block(&store_, 1);
    std::filesystem::remove(part());
    translator_options.write_status = 0;
    translator_options.units_factor = 10;
    fill();
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(nx_writer.write_error_count, unscaled + 1);
    EXPECT_EQ(translator_options.write_status, 1);
    const std::string log = progress();
    EXPECT_NE(log.find("ERROR : 1 Errors scaling GCO data to millimetres\n"), std::string::npos) << log;
}

// Under ps_fixup (the default) the store is prepared for the solid kernel
// before the model pass: a solid's flat ruled surface has become a psurface
// and then a plane by then; no_ps_fixup leaves it.
TEST_F(WriterTest, PsFixupPreparesTheStoreForTheKernel)
{
    for (int fixup = 0; fixup < 2; fixup++) {
        SCOPED_TRACE(fixup ? "ps_fixup" : "no_ps_fixup");
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        translator_options.ps_fixup = fixup;
        string *l1 = create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304);
        string *l2 = create_string(302, 0.0, 3.0, 1.0, 4.0, 3.0, 1.0, 304);
        string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
        generator *g1 = create_generator(1200, 3, reinterpret_cast<void **>(&l1));
        generator *g2 = create_generator(1200, 3, reinterpret_cast<void **>(&l2));
        const int ruled = add(RSURFACE, create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2));
        free_string(&l1);
        free_string(&l2);
        free_string(&corners);
        free_generator(&g1);
        free_generator(&g2);
        const int f = add(FACE, create_face(2100, 0, ruled, 0, 0, 1));
        const int32_t one = 1, faces[1] = {f};
        add(BREPSOL, create_bsolid(2400, 1, 1, &one, faces));
        store_.gco_data[ruled].header->usage = 'g';
        store_.gco_data[f].header->usage = 'g';
        put_UG_gco_block(part(fixup ? "fixup.prt" : "plain.prt").c_str(), &store_);
        EXPECT_EQ(store_.gco_data[ruled].header->entity_type, fixup ? PLANE : RSURFACE);
    }
}
