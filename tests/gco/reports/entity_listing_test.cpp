// The entity listing: rows by kind in their three forms, the Details row,
// the empty and failed-read closings, the classified and XML forms of the
// LIST level, and the listing level read from LIST_ENTITIES.
#include <gtest/gtest.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/reports/entity_listing.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "tests/frame/log_fixture.h"
#include "tests/gco/reports/listing_fixture.h"

#include <string>

using qx_test::env_guard;
using qx_test::listing_run;
using qx_test::read_file;
using qx_test::scratch_dir;
using qx_test::test_store;

namespace {

// The whole text before the first row, compared byte for byte in several tests, so the trailing
// space on the first line and the column widths count.
const char *const kHead =
    " \n"
    "  List of gco entities :-\n"
    "  -----------------------\n"
    "  Type         Total    Standalone  Subordinate\n"
    "  -----------  -------  ----------  -----------\n";
// The closing rule follows the rows, or the closing message when there are none; the last line
// holds two spaces.
const char *const kTail =
    "  -----------  -------  ----------  -----------\n"
    "  \n";

}  // namespace

TEST(EntityListing, RowsTakeTheirFormFromTheSubordinateCount)
{
    // Unset, the variable gives listing level 0. A level inherited from the caller's environment
    // could put detail blocks between the rows and break the exact comparison below.
    env_guard env;
    env.set("LIST_ENTITIES", nullptr);
    test_store s;
    s.points(2, 'n');
    s.points(1, 'g');  // Points: mixed 3, 2, 1
    s.line('n');
    s.line('n');  // Lines: none subordinate
    s.add(EDGE, 'g', nullptr);
    s.add(EDGE, 'g', nullptr);    // Edges: all subordinate
    s.add(DETAIL, 'g', nullptr);  // Details: total only, one form
    s.add(CONIC, 'n', create_conic(-1));
    // It leaves no trace in the expected rows, not even in another kind's total.
    s.add(DESIGN_INSTANCE, 'n', nullptr);  // an uncounted kind
    int erased = s.add(POINT, 'n', create_point(0));
    s.block.gco_data[erased].he_id = -1;  // erased entries take no part
    int before = s.block.num_ents;

    listing_run run(false, false);
    run.list(&s.block);
    // Rows do not follow the order of insertion: the conic went in after the lines and edges, yet
    // its Arcs row stands second. A zero count is left blank, with Standalone padded only where a
    // Subordinate figure follows.
    std::string rows =
        "  Points        3        2           1       \n"
        "  Arcs          1        1       \n"
        "  Lines         2        2       \n"
        "  Edges         2                    2       \n"
        "  Details       1       \n";
    EXPECT_EQ(run.log, std::string(kHead) + rows + kTail);
    // Adding 2 steps over the space and newline that open kHead, and the literal puts them back,
    // so the screen is held to the same text as the log.
    EXPECT_EQ(run.screen, std::string(" \n") + (kHead + 2) + rows + kTail);
    EXPECT_EQ(s.block.num_ents, before);
    EXPECT_EQ(surface_solid_count, 0);
}

TEST(EntityListing, StringsSplitIntoLinesAndStringsBySectionShape)
{
    test_store s;
    // Three xyz points, (0,0,0), (1,0,0) and (2,1,0), which make two segments that change
    // direction. The record is therefore expected under Strings, while the one from line() falls
    // under Lines.
    const double three[9] = {0, 0, 0, 1, 0, 0, 2, 1, 0};
    s.line('n');
    s.add(STRING, 'n', create_string(301, 3, three, 304));
    s.add(STRING, 'g', create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 302, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0, 304));
    listing_run run(false, false);
    run.list(&s.block);
    EXPECT_NE(run.log.find("  Lines         1        1       \n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("  Strings       2        1           1       \n"), std::string::npos) << run.log;
}

TEST(EntityListing, AllSubordinatePointsLeaveStandaloneBlank)
{
    test_store s;
    s.points(4, 'g');
    listing_run run(false, false);
    run.list(&s.block);
    EXPECT_EQ(run.log, std::string(kHead) + "  Points        4                    4       \n" + kTail);
}

TEST(EntityListing, EmptyAndFailedReadsCloseTheTable)
{
    // A negative count stands for a failed read and must come back unchanged. With no entities the
    // log line has no indent, though the screen line has two spaces.
    struct {
        int count;
        const char *log_line, *screen_line;
        int count_after;
    } cases[] = {
        {0, "No entities found\n", "  No entities found\n", 0},
        {-3, "  Error in reading model\n", "  Error in reading model\n", -3},
    };
    for (const auto &c : cases) {
        gco_block b;
        init_gco_block(&b, 1);
        b.num_ents = c.count;
        listing_run run(false, false);
        run.list(&b);
        // Head and tail are written even when there is no row between them.
        EXPECT_EQ(run.log, std::string(kHead) + c.log_line + kTail);
        EXPECT_NE(run.screen.find(std::string("  -----------\n") + c.screen_line), std::string::npos) << run.screen;
        EXPECT_EQ(b.num_ents, c.count_after);
    }
}

TEST(EntityListing, ClassifiedFormPrefixesEveryLine)
{
    test_store s;
    s.points(1, 'n');
    listing_run run(true, true);  // classified wins over XML
    run.list(&s.block);
    // The prefix goes before the line's own two-space indent, which is kept, hence three spaces
    // after the colon.
    EXPECT_NE(run.log.find("LIST :   Points        1        1       \n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("LIST :   List of gco entities :-\n"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("qx_list"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("qx_entities"), std::string::npos) << run.log;
}

TEST(EntityListing, XmlFormHasOneListElementPerRowInTheEntitiesSection)
{
    test_store s;
    s.points(3, 'n');
    s.points(2, 'g');
    s.add(EDGE, 'g', nullptr);
    s.add(DETAIL, 'n', nullptr);
    listing_run run(false, true);
    run.list(&s.block);
    // Zeros are written out here, unlike the blanks of the table: Edges has Standalone 0. Details
    // carries 0 in both split columns although its one entity was added as 'n', because that kind
    // has a total only.
    EXPECT_EQ(run.log,
              "<?xml version=\"1.0\" ?>\n<qx_progress>\n"
              "<qx_entities Description=\"List of gco entities\">\n"
              "<qx_list Type=\"Points\" Total=\"5\" Standalone=\"3\" Subordinate=\"2\" />\n"
              "<qx_list Type=\"Edges\" Total=\"1\" Standalone=\"0\" Subordinate=\"1\" />\n"
              "<qx_list Type=\"Details\" Total=\"1\" Standalone=\"0\" Subordinate=\"0\" />\n"
              "</qx_entities>\n"
              "</qx_progress>\n");
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(run.path, &why)) << why;
    // The XML switch changes the progress file alone; the screen keeps the table.
    EXPECT_NE(run.screen.find("  Points        5        3           2       \n"), std::string::npos);
}

TEST(EntityListing, XmlFormWritesNothingWithTheListLevelOff)
{
    test_store s;
    s.points(2, 'n');
    // The third argument turns the LIST level off. The root element is still written, but the
    // entities section is not opened, and the screen listing is unaffected.
    listing_run run(false, true, false);
    run.list(&s.block);
    EXPECT_EQ(run.log, "<?xml version=\"1.0\" ?>\n<qx_progress>\n</qx_progress>\n");
    EXPECT_NE(run.screen.find("  Points        2        2       \n"), std::string::npos);
}

TEST(EntityListing, EmptyStoreInXmlFormStaysWellFormed)
{
    gco_block b;
    init_gco_block(&b, 1);
    listing_run run(false, true);
    run.list(&b);
    // No closing message appears in this form; the section is opened and closed with no child
    // elements.
    EXPECT_EQ(run.log,
              "<?xml version=\"1.0\" ?>\n<qx_progress>\n"
              "<qx_entities Description=\"List of gco entities\">\n"
              "</qx_entities>\n</qx_progress>\n");
    EXPECT_EQ(b.num_ents, 0);
}

TEST(EntityListing, SurfaceAndSolidKindsAreCountedForTheWriter)
{
    test_store s;
    s.add(PSURFACE, 'g', nullptr);
    s.add(BREPSOL, 'n', nullptr);
    s.add(FSOL2, 'n', nullptr);
    s.add(FACE, 'g', nullptr);  // not a surface or solid kind
    s.add(VIEW_3D, 'n', nullptr);
    listing_run run(false, false);
    run.list(&s.block);
    // PSURFACE, BREPSOL and FSOL2 make the 3, whether added as 'g' or 'n'. VIEW_3D gets a row of
    // its own but adds nothing to this count.
    EXPECT_EQ(surface_solid_count, 3);
    EXPECT_NE(run.log.find("  3D Views      1        1       \n"), std::string::npos) << run.log;
}

TEST(EntityListing, ReadErrorsAreNamedOnTheScreenOnly)
{
    test_store s;
    s.points(1, 'n');
    listing_run run(false, false);
    translator_options.read_status = 1;
    run.list(&s.block);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message must come before the table.
    EXPECT_EQ(run.screen.rfind(" \n  Read errors found - see progress file\n \n  List of gco", 0), 0u) << run.screen;
    EXPECT_EQ(run.log.find("Read errors"), std::string::npos);
}

TEST(EntityListing, AnalysisWithoutToleranceTakesAThousandthOfAMillimetre)
{
    test_store s;
    s.points(1, 'n');
    listing_run run(false, false);
    translator_options.analyse = 1;
    // A negative tolerance means none was given. The default is a length in millimetres divided by
    // the units factor, here 0.001 / 25.4, about 0.0000394 model units.
    translator_options.analyse_tol = -1.0;
    translator_options.units_factor = 25.4;
    testing::internal::CaptureStdout();
    list_gco_entities(s.block.gco_data, &s.block.num_ents);
    testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(translator_options.analyse_tol, 0.001 / 25.4);
    EXPECT_EQ(s.block.num_ents, 1);
    // The options are global, so analysis left on would reach later tests. The checks above are
    // non-fatal, so this line runs even when one of them fails.
    set_default_translator_options();
}

TEST(EntityListingLevel, ReadFromTheEnvironment)
{
    // The whole value must be a number: "2x" gives 0, not 2. Negative values also give 0, and
    // there is no cap at 2, since "12" stays 12.
    struct {
        const char *value;
        int level;
    } cases[] = {{nullptr, 0}, {"", 2}, {"1", 1}, {"2", 2}, {"2x", 0}, {"-1", 0}, {"12", 12}};
    for (const auto &c : cases) {
        env_guard env;
        env.set("LIST_ENTITIES", c.value);
        EXPECT_EQ(read_listing_level(), c.level) << (c.value ? c.value : "(unset)");
    }
}
