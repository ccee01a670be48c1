// v4read_vo2406 on models of exact and isolated solids, as a new user would
// run it: the example solids (a box and a cylinder on polynomial patches)
// read into two B-rep solids with their mass properties, a solid converter
// missing where QXC_LOAD_LIB says ending the run with code 1; the unit cube polyhedron
// read into an NX facet model of 12 triangles enclosing a volume of 1.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

TEST(V4readSolids, TheExampleSolidsBecomeTwoBrepSolids)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    // QXC_LOAD_LIB still wins over the converter beside the program.
    program_run r = s.run(s.path("s.model"), {"mprops"}, {{"QXC_LOAD_LIB", s.path("no_converter_here")}});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(2, text_occurrences(log, "Solide contains 1 bodies\n")) << log;
    const size_t box = log.find("Validation props for solid BOX");
    ASSERT_NE(std::string::npos, box) << log;
    EXPECT_EQ(box + log.substr(box).find("    Volume       24\n    Surface Area 52\n"),
              log.find("    Volume       24\n    Surface Area 52\n", box))
        << log;
    EXPECT_NE(std::string::npos, log.find("Validation props for solid CYLINDER")) << log;
    EXPECT_NE(std::string::npos, r.output.find("Bsolids       2 ")) << r.output;
    // No converter program is where the variable says: the solids are
    // refused with the converter's own message, and the run fails.
    EXPECT_NE(std::string::npos, log.find("solidconv361) not found")) << log;
    EXPECT_EQ(std::string::npos, log.find("Warning: No mass props available")) << log;
}

// With the converter where QXC_LOAD_LIB says, both solides reach the part
// as solid bodies named after their identifiers, healed by the solid fixer
// the writer's default words ask for, valid and measured as they were
// read; the run ends with code 0.
TEST(V4readSolids, TheConverterPutsBothSolidsIntoThePartWithTheirMassProperties)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("s.model"), {"mprops"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    EXPECT_EQ(std::string::npos, log.find("it is left as it was")) << log;
    EXPECT_NE(std::string::npos, log.find("2 entities written to the NX part, 0 errors")) << log;
    EXPECT_EQ(std::string::npos, log.find("solidconv361) not found")) << log;
    // The converter's input dump is the run's own temporary file: neither
    // the screen nor the progress file gives it a box of its own, so the
    // only "successfully created" is the part's.
    EXPECT_EQ(std::string::npos, r.output.find("ZYM file")) << r.output;
    EXPECT_EQ(std::string::npos, log.find("ZYM file")) << log;
    EXPECT_EQ(1, text_occurrences(r.output, "file successfully created")) << r.output;
    for (const char *name : {"CYLINDER", "BOX"}) {
        const size_t at = log.find(std::string("MASS PROPERTIES COMPARISON (Solid: ") + name + ")");
        ASSERT_NE(std::string::npos, at) << name << "\n" << log;
        const std::string block = log.substr(at, log.find("Centroid Deviation", at) - at);
        EXPECT_EQ(5, text_occurrences(block, "Deviation 0.0000")) << block;
    }
    const std::string listing = s.part_listing();
    const size_t box = listing.find("name 'BOX' body solid faces 6 edges 12 vertices 8 volume 2.4e-08 area 5.2e-05");
    ASSERT_NE(std::string::npos, box) << listing;
    EXPECT_EQ(box + listing.substr(box).find("check ok"), listing.find("check ok", box)) << listing;
    const size_t cylinder = listing.find("name 'CYLINDER' body solid faces 6 edges 12 vertices 8 volume 1.41371669");
    ASSERT_NE(std::string::npos, cylinder) << listing;
    EXPECT_EQ(cylinder + listing.substr(cylinder).find("check ok"), listing.find("check ok", cylinder)) << listing;
    // Nothing of the conversion is left in the temporary directory: the
    // model, the part and the progress file alone (the converter's own
    // progress file, ...a6, is gone once its lines are in the run's).
    for (const auto &entry : std::filesystem::directory_iterator(s.dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "s.model" || name == "out.prt" || name == "qxcprogresscu.log") << entry.path();
    }
}

// The unit cube polyhedron becomes an NX facet model; with no_poly_sol the
// converter makes it a solid body instead, a planar face for each of its
// twelve facets, which the kernel's check passes at the cube's volume of
// 1 mm^3 and area of 6 mm^2 (listed in metres).
TEST(V4readSolids, TheUnitCubePolyhedronBecomesAFacetModel)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--cube", s.path("c.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    s.write_text("solids.mask", "ON SOL\n");
    program_run r = s.run(s.path("c.model"), {"mask", s.path("solids.mask")});
    EXPECT_EQ(0, r.exit_code) << s.progress();
    std::string listing = s.part_listing();
    EXPECT_NE(std::string::npos, listing.find("name 'CUBE' facet model facets 12")) << listing;
    EXPECT_EQ(12, text_occurrences(listing, " vertices 3 ")) << listing;
    EXPECT_NE(std::string::npos, listing.find("  enclosed volume 1\n")) << listing;

    r = s.run(s.path("c.model"), {"mask", s.path("solids.mask"), "no_poly_sol"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    EXPECT_EQ(0, r.exit_code) << s.progress();
    EXPECT_NE(std::string::npos, s.progress().find("INFO : Facetted solid 1 (he_id ")) << s.progress();
    listing = s.part_listing();
    const size_t body = listing.find(
        "name 'CUBE' body solid faces 12 edges 18 vertices 8 volume 1e-09 area 6e-06 centre 0.0005 "
        "0.0005 0.0005 check ok\n");
    EXPECT_NE(std::string::npos, body) << listing;
    for (const auto &entry : std::filesystem::directory_iterator(s.dir)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".gco" && ext != ".xmt_txt") << entry.path();
    }
}

// A skin of three faces and a volume of two faces that do not close, read
// with the store identities and the surface check asked and the default
// preparation, the converter installed, as a new user would run it: the
// skin reaches the part through the open solid writer, the volume (a solid
// record to the reader) through the converter, which makes a sheet of its
// faces when they do not close; both sheets are checked clean against the
// model's surfaces and every face carries the CATIA face it came from. The
// volume's sheet is the converter's answer for a solid that does not close;
// a counted warning names the volume and its open edges, so that the run
// ends with code 1: a solid arrived as a sheet.
TEST(V4readSolids, SkinsAndOpenVolumesBecomeCheckedSheets)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--skins", s.path("k.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("k.model"), {"assoc", "surf_check"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    // The reader takes both elements whole.
    EXPECT_NE(std::string::npos, log.find("Catia skin SKIN3 catia id ")) << log;
    EXPECT_NE(std::string::npos, log.find("Catia volume VOLOPEN catia id ")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error: processing body")) << log;
    // The volume as a solid fails, its faces go over as a sheet; the fixer
    // heals what it is given and nothing is missing.
    EXPECT_NE(std::string::npos, log.find("Failed Brep Solid with ALL faces successfully translated separately"))
        << log;
    EXPECT_EQ(0, text_occurrences(log, "not built yet")) << log;
    // Two box faces sharing one edge: six edges bound one face only.
    EXPECT_NE(std::string::npos, log.find("does not close: it arrives as a sheet, 6 of its edges bound one face only"))
        << log;
    EXPECT_NE(std::string::npos, log.find("2 entities written to the NX part, 1 errors")) << log;
    EXPECT_EQ(2, text_occurrences(log, "Surface Checking OK for body")) << log;
    EXPECT_EQ(std::string::npos, log.find("Surface Checking Errors")) << log;
    const std::string listing = s.part_listing();
    EXPECT_NE(std::string::npos, listing.find("name 'SKIN3' body sheet faces 3 edges 10 vertices 8")) << listing;
    EXPECT_NE(std::string::npos, listing.find("name 'VOLOPEN' body sheet faces 2 edges 7 vertices 6")) << listing;
    // Each face line names its colour and the CATIA face element it came
    // from; five faces, five distinct elements.
    std::set<std::string> elements;
    for (size_t at = listing.find("  face "); at != std::string::npos; at = listing.find("  face ", at + 1)) {
        const std::string line = listing.substr(at, listing.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(" colour ")) << line;
        const size_t he = line.find(" he_id ");
        ASSERT_NE(std::string::npos, he) << line;
        elements.insert(line.substr(he + 7));
    }
    EXPECT_EQ(5u, elements.size()) << listing;
}

// Thirty solids as a user runs them: one converter run for all of them (one
// invocation line), and for each solid the lines a solid has always had:
// its converter lines with a summary of its own, its imported body named
// after its identifier and its mass properties; every body a valid solid,
// the run's count of B-rep solids thirty made of thirty.
TEST(V4readSolids, ThirtySolidsGoThroughOneConverterRunWithTheirOwnLines)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--many", "30", "box", s.path("m.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("m.model"), {"mprops"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(1, text_occurrences(log, "INFO : Invoking GCO->PS converter with the command :")) << log;
    EXPECT_EQ(1, text_occurrences(log, " solid_files")) << log;
    EXPECT_EQ(30, text_occurrences(log, "INFO : The following bodies have been imported to NX:-\n")) << log;
    EXPECT_EQ(30, text_occurrences(log, "Type SOLID BODY")) << log;
    EXPECT_EQ(30, text_occurrences(log, "INFO : ParaSolids file created - ")) << log;
    EXPECT_EQ(30, text_occurrences(log, "MASS PROPERTIES COMPARISON (Solid: BOX")) << log;
    EXPECT_EQ(std::string::npos, log.find("Solid Summary not obtained")) << log;
    EXPECT_EQ(std::string::npos, log.find("SOLIDCONV solid ")) << log;
    EXPECT_NE(std::string::npos, r.output.find("Bsolids       30       30 ")) << r.output;
    // Each solid's converter lines, then its body, before the next solid's
    // lines: thirty pairs, thirty names.
    std::set<std::string> names;
    for (size_t own = log.find("1 body made"); own != std::string::npos;) {
        const size_t body = log.find("Type SOLID BODY : Ident ", own);
        ASSERT_NE(std::string::npos, body) << log;
        const size_t next = log.find("1 body made", own + 1);
        EXPECT_LT(body, next) << log.substr(own, 2000);
        const size_t name = body + std::strlen("Type SOLID BODY : Ident ");
        names.insert(log.substr(name, log.find(' ', name) - name));
        own = next;
    }
    EXPECT_EQ(30u, names.size());
    EXPECT_EQ(1u, names.count("BOX1"));
    EXPECT_EQ(1u, names.count("BOX30"));
    const std::string listing = s.part_listing();
    EXPECT_EQ(30, text_occurrences(listing, "body solid faces 6 edges 12 vertices 8 volume 2.4e-08")) << listing;
    EXPECT_EQ(30, text_occurrences(listing, "check ok")) << listing;
    for (const auto &entry : std::filesystem::directory_iterator(s.dir)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".gco" && ext != ".xmt_txt") << entry.path();
    }
}
