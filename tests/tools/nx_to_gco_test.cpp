// nx_to_gco run as a user would: the example history part read with
// "smart" gives the feature pre-processing summary in the progress file
// beside the dump, and a missing part gives no dump and a non-zero code;
// the GD&T example's display instances are rendered once each, and its
// tolerances name the faces read, each face once; the sections example
// completes its cutting-plane symbols.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string text_of(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class NxToGco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One temporary directory per process and test, removed afterwards:
        // the shards of this program run at once.
        dir =
            std::filesystem::temp_directory_path() / ("qx_nx_to_gco_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    program_run run(const std::vector<std::string> &args)
    {
        return run_program(NX_TO_GCO_PROGRAM, args, dir.string(),
                           {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", ""}});
    }
    std::filesystem::path dir;
};

TEST_F(NxToGco, ASmartReadWritesTheDumpAndTheSummaryBesideIt)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--history", "h.prt"}, dir.string()).exit_code);
    program_run r = run({"h.prt", "out/h.gco", "smart"});
    // The output folder does not exist: nothing is written, the run says so.
    EXPECT_NE(0, r.exit_code);
    std::filesystem::create_directories(dir / "out");
    r = run({"h.prt", "out/h.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "out" / "h.gco")) << r.output;
    EXPECT_GT(std::filesystem::file_size(dir / "out" / "h.gco"), 0u);
    std::string log = text_of(dir / "out" / "qxcprogressuc.log");
    EXPECT_NE(std::string::npos, log.find("| Feature Pre Processing Summary |\n")) << log;
    // Three solid bodies, each a row, the last closed by the long rule.
    size_t rows = 0;
    for (size_t at = log.find("|   F    |\n"); at != std::string::npos; at = log.find("|   F    |\n", at + 1))
        rows++;
    EXPECT_EQ(3u, rows) << log;
    EXPECT_NE(std::string::npos, log.find("| Noproc      - Not supported, not processed                  |\n"));
    // Each of the three bodies, its cylinder united as it was made too, is
    // rebuilt from its features.
    size_t csg = 0;
    for (size_t at = log.find("via its features: CSG solid"); at != std::string::npos;
         at = log.find("via its features: CSG solid", at + 1))
        csg++;
    EXPECT_EQ(3u, csg) << log;
    EXPECT_EQ(std::string::npos, log.find("via Parasolid\n")) << log;
    // Without smart the reader does not look at the features.
    r = run({"h.prt", "out/plain.gco"});
    EXPECT_EQ(std::string::npos, text_of(dir / "out" / "qxcprogressuc.log").find("Feature Pre Processing"));
}

TEST_F(NxToGco, AMissingPartWritesNoDump)
{
    program_run r = run({"none.prt", "n.gco", "smart"});
    EXPECT_EQ(5, r.exit_code) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "n.gco"));
    EXPECT_NE(std::string::npos, text_of(dir / "qxcprogressuc.log").find("could not be read")) << r.output;
    // Too few words: the usage.
    EXPECT_EQ(2, run({"only.prt"}).exit_code);
}

// The views example read with read_views from a folder whose name holds
// "Camera": the listing line of the owning part names no camera, so MyView
// keeps its camera CAM1 (position 100 mm along its z, the target at the
// origin) and Top, which has none, gets none.
TEST_F(NxToGco, APartFolderNamedCameraLeavesTheViewsCamerasAlone)
{
    std::filesystem::create_directories(dir / "CameraParts");
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--views", "CameraParts/v.prt"}, dir.string()).exit_code);
    program_run r = run({"CameraParts/v.prt", "v.gco", "read_views"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    const std::string log = text_of(dir / "qxcprogressuc.log");
    EXPECT_NE(std::string::npos, log.find("INFO : Unable to get Camera infor for view 'Top'\n")) << log;
    const std::string dump = text_of(dir / "v.gco");
    // One camera in the dump, MyView's: its target and position.
    size_t cameras = 0;
    for (size_t at = dump.find("CAMERA_TARGET"); at != std::string::npos; at = dump.find("CAMERA_TARGET", at + 1))
        cameras++;
    EXPECT_EQ(1u, cameras) << dump;
}

// The DIMENSION2 entries of a gco_dump_list listing: he_id, kind, the
// number of render graphics (type 11) listed under each and its TAG.
struct listed_dim2 {
    int he_id = 0, kind = -99, render = 0;
    std::string tag;
};

std::vector<listed_dim2> dim2_of(const std::string &listing)
{
    std::vector<listed_dim2> out;
    std::istringstream lines(listing);
    bool in_dim2 = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" type ") != std::string::npos && line.find(" he_id ") != std::string::npos &&
            line.find("graphic ") == std::string::npos) {
            in_dim2 = line.find(" DIMENSION2 ") != std::string::npos;
            if (in_dim2) {
                listed_dim2 d;
                std::sscanf(line.c_str() + line.find(" he_id "), " he_id %d", &d.he_id);
                const size_t k = line.find(" kind ");
                if (k != std::string::npos)
                    std::sscanf(line.c_str() + k, " kind %d", &d.kind);
                out.push_back(d);
            }
            continue;
        }
        if (in_dim2 && line.find("graphic ") != std::string::npos && line.find(" type 11 ") != std::string::npos)
            out.back().render++;
        const std::string tag_line = "        attribute 1001 TAG \"";
        if (in_dim2 && line.compare(0, tag_line.size(), tag_line) == 0 && line.size() > tag_line.size())
            out.back().tag = line.substr(tag_line.size(), line.size() - tag_line.size() - 1);
    }
    return out;
}

// The GD&T example made as a new user makes it (write_gco_dump, then
// gco_to_nx with display instances) and read stroked: the GD&T stroking
// and the rendering of display instances run (no "not built yet"), every
// GD&T symbol is one entry (datum A's symbol is not rendered a second time
// by its display instance), the three rows of the position frame, a text
// each, are merged into one entry holding the frame curves of all three
// as render graphics (with pmi_attr their texts joined by "\x"), each
// entry carries the name NX's PMI tree gives it, and a linked read renders
// nothing.
TEST_F(NxToGco, TheGdtExampleIsRenderedOncePerSymbol)
{
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}};
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {"g.gco", "binary", "gdt"}, dir.string(), env).exit_code);
    std::vector<std::pair<std::string, std::string>> with_instances = env;
    with_instances.push_back({"QX_CREATE_DISPLAY_INSTANCE", "1"});
    program_run r = run_program(GCO_TO_NX_PROGRAM, {"g.gco", "g.prt"}, dir.string(), with_instances);
    ASSERT_TRUE(std::filesystem::exists(dir / "g.prt")) << r.output;
    std::vector<std::pair<std::string, std::string>> debug = env;
    debug.push_back({"QXL_DEBUG", "1"});
    r = run_program(VO2406_V4WRITE_PROGRAM, {"g.prt", "o.model", "T", "read_pmi", "pmi_attr", "rddim_diags"},
                    dir.string(), debug);
    EXPECT_EQ(0, r.exit_code) << r.output;
    std::string log = text_of(dir / "qxcprogressuc.log");
    EXPECT_NE(std::string::npos, log.find("INFO : Processing GDT tag ")) << log;
    EXPECT_NE(std::string::npos, log.find("returns 4 curves, 1 texts\n")) << log;
    EXPECT_NE(std::string::npos, log.find("returns 12 curves, 3 texts\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    // The second and third rows go into the first's entry, texts and all.
    size_t merged = 0;
    for (size_t at = log.find("INFO : Merging dim ("); at != std::string::npos;
         at = log.find("INFO : Merging dim (", at + 1))
        merged++;
    EXPECT_EQ(2u, merged) << log;
    EXPECT_EQ(std::string::npos, r.output.find("Exception")) << r.output;

    r = run({"g.prt", "r.gco", "read_pmi"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    program_run listing = run_program(GCO_DUMP_LIST_PROGRAM, {"r.gco"}, dir.string());
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    const std::vector<listed_dim2> dims = dim2_of(listing.output);
    std::vector<int> ids;
    std::vector<std::string> datums;
    int frames = 0;
    for (const listed_dim2 &d : dims) {
        EXPECT_EQ(0, std::count(ids.begin(), ids.end(), d.he_id)) << d.he_id << listing.output;
        ids.push_back(d.he_id);
        if (d.kind == 10) {
            frames++;
            EXPECT_EQ(12, d.render) << listing.output;  // the three rows' boxes
            EXPECT_EQ(0u, d.tag.find("Feature Control Frame (")) << listing.output;
        }
        if (d.kind == 11)
            datums.push_back(d.tag.substr(0, d.tag.find(" (")));
    }
    EXPECT_EQ(1, frames) << listing.output;
    EXPECT_EQ((std::vector<std::string>{"Datum Feature Symbol A", "Datum Feature Symbol B"}), datums) << listing.output;

    // The linked read keeps both records of every drafting aid (each
    // stroked record was lost to the next aid's semantic one, and leaked),
    // and frees what it read.
    r = run({"g.prt", "l.gco", "read_linked_pmi"});
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("LeakSanitizer")) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("GCO_ERR")) << r.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "l.gco")) << r.output;
    listing = run_program(GCO_DUMP_LIST_PROGRAM, {"l.gco"}, dir.string());
    for (const listed_dim2 &d : dim2_of(listing.output))
        EXPECT_EQ(0, d.render) << d.he_id;
}

// The GD&T example in inches (write_gco_dump's "inch"): gco_to_nx makes an
// inch part, and the read renders it as the millimetre one: the frame's
// three rows end as one named entry with the curves of all three and their
// texts joined, and the datum feature symbols are lettered 1/8 inch high,
// the inch part's character size.
TEST_F(NxToGco, TheGdtExampleInInchesIsRenderedAndNamedAlike)
{
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR},
                                                                  {"QXC_PROG_FILE", ""},
                                                                  {"QXC_TEMP_DIR", dir.string()},
                                                                  {"QX_CREATE_DISPLAY_INSTANCE", "1"}};
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {"g.gco", "binary", "gdt", "inch"}, dir.string(), env).exit_code);
    program_run r = run_program(GCO_TO_NX_PROGRAM, {"g.gco", "g.prt"}, dir.string(), env);
    ASSERT_TRUE(std::filesystem::exists(dir / "g.prt")) << r.output;
    EXPECT_EQ(0u, text_of(dir / "g.prt").find("{\"format\":\"qx-nx-part\",\"units\":2,")) << r.output;
    r = run({"g.prt", "r.gco", "read_pmi", "pmi_attr"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("Exception")) << r.output;
    const std::string listing = run_program(GCO_DUMP_LIST_PROGRAM, {"r.gco"}, dir.string()).output;
    int frames = 0, datums = 0;
    for (const listed_dim2 &d : dim2_of(listing)) {
        if (d.kind == 10) {
            frames++;
            EXPECT_EQ(12, d.render) << listing;
            EXPECT_EQ(0u, d.tag.find("Feature Control Frame (")) << listing;
        }
        datums += d.kind == 11 && d.tag.find("Datum Feature Symbol ") == 0;
    }
    EXPECT_EQ(1, frames) << listing;
    EXPECT_EQ(2, datums) << listing;
    // "<first>\x<second>\x<third>"
    const size_t text = listing.find("        pmi text 'FCF");
    ASSERT_NE(std::string::npos, text) << listing;
    const std::string joined = listing.substr(text, listing.find('\n', text) - text);
    int separators = 0;
    for (size_t x = joined.find("\\xFCF"); x != std::string::npos; x = joined.find("\\xFCF", x + 1))
        separators++;
    EXPECT_EQ(2, separators) << joined;
    EXPECT_NE(std::string::npos, listing.find("sub-text 0 line 1 height 0.125 ")) << listing;
}

}  // namespace

// The GD&T example's tolerances name faces of a box and of a pin (a cylinder
// of two half faces and two caps). Read back as a user reads it, every
// relation finds its face and every face of the two bodies comes once with
// its own NX tag: the read leaves the part's bodies as they were saved.
TEST_F(NxToGco, TheGdtExampleRelationsFindTheFacesReadEachOnce)
{
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR},
                                                                  {"QXC_PROG_FILE", ""},
                                                                  {"QXC_TEMP_DIR", dir.string()},
                                                                  {"QX_CREATE_DISPLAY_INSTANCE", "1"}};
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {"g.gco", "binary", "gdt"}, dir.string(), env).exit_code);
    program_run r = run_program(GCO_TO_NX_PROGRAM, {"g.gco", "g.prt"}, dir.string(), env);
    ASSERT_TRUE(std::filesystem::exists(dir / "g.prt")) << r.output;
    r = run_program(NX_TO_GCO_PROGRAM, {"g.prt", "r.gco", "read_gdt", "progress_file", "p.log"}, dir.string(),
                    {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXL_DEBUG", "1"}});
    std::string log = text_of(dir / "p.log");
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_EQ(std::string::npos, log.find("Cannot find GD+T Relationship")) << log;
    program_run listing = run_program(GCO_DUMP_LIST_PROGRAM, {"r.gco"}, dir.string());
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    std::vector<long> faces;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find(" FACE ");
        size_t id = line.find("he_id ", at == std::string::npos ? line.size() : at);
        if (id != std::string::npos)
            faces.push_back(std::strtol(line.c_str() + id + 6, nullptr, 10));
    }
    EXPECT_EQ(10u, faces.size()) << listing.output;  // six of the box, four of the pin
    for (long f : faces) {
        EXPECT_EQ(1, std::count(faces.begin(), faces.end(), f)) << f << listing.output;
        EXPECT_GT(f, 1) << listing.output;
    }
    // Each GD&T object once: the datum features A and B, the group A-B, the
    // three frames and two sizes, the two targets (the display instances'
    // symbols are not read again as drafting aids).
    auto count = [&](const std::string &what) {
        size_t n = 0;
        for (size_t at = listing.output.find(what); at != std::string::npos; at = listing.output.find(what, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(2u, count(" kind 11 ")) << listing.output;
    EXPECT_EQ(1u, count(" GROUP ")) << listing.output;
    EXPECT_EQ(5u, count(" kind 10 ")) << listing.output;
    EXPECT_EQ(2u, count(" kind 12 ")) << listing.output;
}

TEST_F(NxToGco, AnExtrusionTrimmedByObjectsItCannotReadIsReadAsItsBody)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--features", "f.prt"}, dir.string()).exit_code);
    run({"f.prt", "f.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "f.gco"));
    std::string log = text_of(dir / "qxcprogressuc.log");
    // Up to a face and between two planes: a prism between the numeric
    // limits would be another body, so each goes through Parasolid, said so.
    for (const char *line : {"'EXTRUDED(35)' is trimmed by 1 objects of which 0 are read - its body is read through "
                             "Parasolid\n",
                             "'EXTRUDED(37)' is trimmed by 2 objects of which 0 are read - its body is read through "
                             "Parasolid\n"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;
}

// A blend resting on a cliff edge, read with smart and nothing else: one
// variable blend (primitive 30) with the cliff option, whose one fillet
// edge is of kind 4, the step's top edge with the foot as its cliff edge,
// at r 6.5 mm; no one-radius blend (primitive 23) taking the foot for a
// second rounded edge.
TEST_F(NxToGco, ABlendOnACliffEdgeIsOneBlendWithItsCliff)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--cliff-blend", "c.prt"}, dir.string()).exit_code);
    const program_run r = run({"c.prt", "c.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "c.gco")) << r.output;
    const std::string listing = run_program(GCO_DUMP_LIST_PROGRAM, {"c.gco"}, dir.string()).output;
    std::istringstream in(listing);
    std::vector<std::string> variable;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(std::string::npos, line.find("primitive 23 ")) << line;
        if (line.find("primitive 30 ") != std::string::npos)
            variable.push_back(line);
    }
    ASSERT_EQ(1u, variable.size()) << listing;
    EXPECT_NE(std::string::npos, variable[0].find(" cliff_option 1 ")) << variable[0];
    int kind = 0, edge = -1, cliff = -1;
    double radius = 0;
    const size_t at = variable[0].find(" fillet_edge ");
    ASSERT_NE(std::string::npos, at) << variable[0];
    ASSERT_EQ(4, std::sscanf(variable[0].c_str() + at, " fillet_edge kind %d edges %d,%d radius %lf", &kind, &edge,
                             &cliff, &radius))
        << variable[0];
    EXPECT_EQ(4, kind);
    EXPECT_GE(edge, 0);
    EXPECT_GE(cliff, 0);
    EXPECT_NE(edge, cliff);
    EXPECT_DOUBLE_EQ(6.5, radius);  // mm
    EXPECT_EQ(1u, variable[0].find(" fillet_edge ", at + 1) == std::string::npos ? 1u : 2u) << "one fillet edge";
}

namespace {

// One entry of a gco_dump_list listing with the lines listed under it.
struct dump_listed_entry {
    int id = -1, type = 0, he_id = 0, layer = 0;
    bool subordinate = false;
    std::vector<std::string> details;
};

std::vector<dump_listed_entry> dump_entries_of(const std::string &listing)
{
    std::vector<dump_listed_entry> out;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        dump_listed_entry e;
        char name[32] = "";
        if (std::sscanf(line.c_str(), "%d type %d %31s he_id %d layer %d", &e.id, &e.type, name, &e.he_id, &e.layer) ==
            5) {
            e.subordinate = line.find("  usage g") != std::string::npos;
            out.push_back(e);
        } else if (!out.empty()) {
            out.back().details.push_back(line);
        }
    }
    return out;
}

// The entries of a gco_dump_list listing, each its header line with the
// lines below it.
std::vector<std::string> listed_entries(const std::string &listing)
{
    std::vector<std::string> out;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const bool header = line.size() > 8 && line.find("  type ") == 6 && line.find(" he_id ") != std::string::npos;
        if (header || out.empty())
            out.push_back("");
        out.back() += line + "\n";
    }
    return out;
}

// The sections example read as a new user reads it, its section bodies
// trimmed (the reader counts the section views only then): the symbol of
// CUT1 ("A", one arrow) holds 4 outline items, 4 arrow items drawing
// PCURVE entries of its own layer (he_id 0) and the 2 strokes of its "A"
// (layer 0, he_id their own index); the symbol of CUT2 ("B", two arrows)
// 4 + 8 items, 8 arrow entries and its text twice. Every entry drawn is
// subordinate graphics. No part of the read is "not built yet".
TEST_F(NxToGco, TheSectionsExampleCompletesItsCuttingPlaneSymbols)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--sections", "s.prt"}, dir.string()).exit_code);
    program_run r =
        run_program(VO2406_V4WRITE_PROGRAM, {"s.prt", "s.model", "T", "read_pmi"}, dir.string(),
                    {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}});
    EXPECT_EQ(0, r.exit_code) << r.output;
    const std::string log = text_of(dir / "qxcprogressuc.log");
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;

    r = run({"s.prt", "s.gco", "read_pmi", "trim_section_bodies"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    program_run listing = run_program(GCO_DUMP_LIST_PROGRAM, {"s.gco"}, dir.string());
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    const std::vector<dump_listed_entry> entries = dump_entries_of(listing.output);
    const struct {
        const char *text;
        int outline, arrows, strokes, layer;
    } symbols[] = {{"A", 4, 4, 2, 1}, {"B", 4, 8, 4, 1}};
    for (const auto &s : symbols) {
        SCOPED_TRACE(s.text);
        const std::string attribute = std::string("attribute 20161221 QX_ATTR_SECTION_PLANE_TEXT \"") + s.text + "\"";
        const dump_listed_entry *symbol = nullptr;
        for (const dump_listed_entry &e : entries)
            for (const std::string &d : e.details)
                if (d.find(attribute) != std::string::npos)
                    symbol = &e;
        ASSERT_NE(nullptr, symbol) << listing.output;
        int outline = 0, arrows = 0, strokes = 0;
        for (const std::string &d : symbol->details) {
            int k = 0, type = 0, sub_type = 0, id = -1;
            if (std::sscanf(d.c_str(), " graphic %d type %d sub_type %d pcurve %d", &k, &type, &sub_type, &id) < 3)
                continue;
            outline += type == 11;
            if (sub_type != 3)
                continue;
            ASSERT_TRUE(id >= 0 && id < (int)entries.size()) << d;
            const dump_listed_entry &e = entries[id];
            EXPECT_EQ(6, e.type) << d;  // PCURVE
            EXPECT_TRUE(e.subordinate) << d;
            if (type == -1) {
                arrows++;
                EXPECT_EQ(s.layer, e.layer) << d;
                EXPECT_EQ(0, e.he_id) << d;
            } else if (type == 2) {
                strokes++;
                EXPECT_EQ(0, e.layer) << d;
                EXPECT_EQ(id, e.he_id) << d;
            }
        }
        EXPECT_EQ(s.outline, outline) << listing.output;
        EXPECT_EQ(s.arrows, arrows) << listing.output;
        EXPECT_EQ(s.strokes, strokes) << listing.output;
    }
}

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Where the stroking reader's first line about a dimension ("INFO : Dim
// tag T, subtype S") stands from `from` on, and its tag.
size_t next_dimension(const std::string &log, size_t from, std::string *tag)
{
    for (size_t at = log.find("INFO : Dim tag ", from); at != std::string::npos;
         at = log.find("INFO : Dim tag ", at + 1)) {
        const size_t comma = log.find(", subtype ", at), end = log.find('\n', at);
        if (comma < end) {
            *tag = log.substr(at + 15, comma - at - 15);
            return at;
        }
    }
    return std::string::npos;
}

// The PMI example read stroked as a new user reads it. Its horizontal
// dimension of 20 becomes a linear record drawn by NX (picture 0): its
// three lines, an arrowhead at each end of its dimension line and the
// strokes of "20", its PMI text "DIM\w20"; the hole callout renders its
// diameter and its depth parameter. With orient_pmi_in_view the dimension
// both views see turned half about Z is expressed in the first one's frame
// with its text box, and with pmi_pcurves the dimension whose extension
// line leaves its plane by 0.2 mm keeps that line as a pcurve entry right
// after its record. The part file is left as it was.
TEST_F(NxToGco, ThePmiExampleDimensionsAreStrokedAndReorientedIntoTheirViews)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--pmi", "p.prt"}, dir.string()).exit_code);
    program_run before = run_program(NXPART_LIST_PROGRAM, {"p.prt"}, dir.string());
    ASSERT_EQ(0, before.exit_code) << before.output;
    const std::vector<std::pair<std::string, std::string>> debug = {{"QXL_DEBUG", "1"}};
    const std::string progress = (dir / "run.log").string();
    program_run r =
        run_program(VO2406_V4WRITE_PROGRAM,
                    {"p.prt", "o.model", "T", "read_pmi", "rddim_diags", "pmi_attr", "progress_file", progress},
                    dir.string(), debug);
    EXPECT_EQ(0, r.exit_code) << r.output;
    std::string log = text_of(progress);
    EXPECT_EQ(std::string::npos, log.find("(RD_dimension2_stroke_UG) is not built yet")) << log;
    EXPECT_NE(std::string::npos, log.find("INFO : pmi_attr unicode = 'DIM\\w20'\n")) << log;
    EXPECT_NE(std::string::npos, log.find("INFO : Hole Callout Text - nlines = 1\nINFO : '<O>6DEPTH  THRU'\n"));

    r = run({"p.prt", "s.gco", "read_pmi", "pmi_attr"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    program_run listing = run_program(GCO_DUMP_LIST_PROGRAM, {"s.gco"}, dir.string());
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    std::string twenty, callout;
    for (const std::string &e : listed_entries(listing.output)) {
        if (e.find(" DIMENSION2 ") == std::string::npos)
            continue;
        if (e.find("pmi text 'DIM\\w20'") != std::string::npos)
            twenty = e;
        if (e.find(" kind 1 sub_type 99 picture 104 ") != std::string::npos)
            callout = e;
        // Every dimension's PMI text starts with its kind.
        const size_t text = e.find("pmi text '");
        if (e.find(" kind 0 ") != std::string::npos || e.find(" kind 1 ") != std::string::npos) {
            EXPECT_EQ(0u, e.compare(text, 13, "pmi text 'DIM")) << e;
        }
    }
    ASSERT_NE("", twenty) << listing.output;
    EXPECT_NE(std::string::npos, twenty.find(" kind 0 sub_type 99 picture 0 ")) << twenty;
    // Lines in the model's mm: the extension lines and the dimension line.
    EXPECT_NE(std::string::npos, twenty.find("type 0 sub_type 0 from 0 0 to 0 -6 ")) << twenty;
    EXPECT_NE(std::string::npos, twenty.find("type 0 sub_type 0 from 0 -5 to 20 -5 "));
    EXPECT_NE(std::string::npos, twenty.find("type 0 sub_type 0 from 20 0 to 20 -6 "));
    // The two arrowheads, at the dimension line's ends.
    EXPECT_GT(count_of(twenty, "type 3 sub_type 0 from 0 -5 to "), 0u);
    EXPECT_GT(count_of(twenty, "type 3 sub_type 0 from 20 -5 to "), 0u);
    // "2" in lines, "0" as one full circle.
    EXPECT_GE(count_of(twenty, "type 12 sub_type 0 "), 2u);
    EXPECT_EQ(1u, count_of(twenty, "type 12 sub_type 1 ")) << twenty;
    ASSERT_NE("", callout) << listing.output;
    EXPECT_GT(count_of(callout, "type 12 "), count_of(twenty, "type 12 ")) << callout;

    r = run_program(VO2406_V4WRITE_PROGRAM,
                    {"p.prt", "o2.model", "T", "read_pmi", "orient_pmi_in_view", "pmi_pcurves", "rddim_diags",
                     "progress_file", progress},
                    dir.string(), debug);
    EXPECT_EQ(0, r.exit_code) << r.output;
    log = text_of(progress);
    // The first of the two dimensions, shown in the two turned views.
    std::string turned, turned_tag, tag;
    for (size_t at = next_dimension(log, 0, &tag); at != std::string::npos && turned.empty();) {
        std::string next_tag;
        const size_t end = next_dimension(log, at + 1, &next_tag);
        const std::string part = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (part.find("'TOP_180_A'") != std::string::npos)
            turned = part, turned_tag = tag;
        at = end, tag = next_tag;
    }
    ASSERT_NE("", turned) << log;
    EXPECT_NE(std::string::npos, turned.find("INFO : PMI in 2 views (2 flipped, 0 iso 0 ok)\n")) << turned;
    EXPECT_NE(std::string::npos, turned.find("differs in view (0 of 2) tag ")) << turned;
    EXPECT_NE(std::string::npos, turned.find("differs in view (1 of 2) tag "));
    EXPECT_NE(std::string::npos, turned.find("INFO : orient_status_in_view = 2\n"));
    EXPECT_NE(std::string::npos, turned.find("INFO : Reset dim2 orient\n"));
    EXPECT_EQ(std::string::npos, turned.find("ERROR")) << turned;

    r = run({"p.prt", "o.gco", "read_pmi", "orient_pmi_in_view", "pmi_pcurves"});
    EXPECT_EQ(0, r.exit_code) << r.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "o.gco")) << r.output;
    listing = run_program(GCO_DUMP_LIST_PROGRAM, {"o.gco"}, dir.string());
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    const std::vector<std::string> entries = listed_entries(listing.output);
    int kept = 0, boxed = 0;
    for (size_t i = 0; i + 1 < entries.size(); i++) {
        const std::string &e = entries[i];
        if (e.find(" DIMENSION2 ") == std::string::npos ||
            e.find(" kind 0 sub_type 99 picture 0 ") == std::string::npos)
            continue;
        double box[8];
        const size_t at = e.find("        extents ");
        if (e.find(" he_id " + turned_tag + " ") != std::string::npos && at != std::string::npos &&
            std::sscanf(e.c_str() + at, "        extents %lf %lf  %lf %lf  %lf %lf  %lf %lf", &box[0], &box[1], &box[2],
                        &box[3], &box[4], &box[5], &box[6], &box[7]) == 8) {
            boxed++;
            EXPECT_LE(box[0], box[6]) << e;
            EXPECT_LE(box[1], box[7]) << e;
            // Its text is stroked where the view shows it, along the box
            // (mm): not mirrored about the view's origin.
            std::istringstream lines(e);
            int strokes = 0;
            for (std::string line; std::getline(lines, line);) {
                double x0, y0, x1, y1;
                const size_t at = line.find(" type 12 sub_type 0 from ");
                if (at == std::string::npos ||
                    std::sscanf(line.c_str() + at, " type 12 sub_type 0 from %lf %lf to %lf %lf", &x0, &y0, &x1, &y1) !=
                        4)
                    continue;
                strokes++;
                for (double x : {x0, x1}) {
                    EXPECT_GE(x, box[0] - 1e-6) << line;
                    EXPECT_LE(x, box[2] + 1e-6) << line;
                }
            }
            EXPECT_GT(strokes, 0) << e;
        }
        const size_t last = e.rfind("graphic ");
        if (last == std::string::npos || e.find(" type -1 sub_type 3 pcurve ", last) == std::string::npos)
            continue;
        // The last graphic refers to the entry right after the record.
        int pcurve = -1, index = -1;
        std::sscanf(e.c_str() + e.find(" pcurve ", last), " pcurve %d", &pcurve);
        std::sscanf(entries[i + 1].c_str(), "%d", &index);
        EXPECT_EQ(index, pcurve) << e << entries[i + 1];
        EXPECT_NE(std::string::npos, entries[i + 1].find(" PCURVE ")) << entries[i + 1];
        EXPECT_NE(std::string::npos, entries[i + 1].find("  usage g\n")) << entries[i + 1];
        kept++;
    }
    EXPECT_EQ(1, kept) << listing.output;
    EXPECT_EQ(1, boxed) << listing.output;
    program_run after = run_program(NXPART_LIST_PROGRAM, {"p.prt"}, dir.string());
    EXPECT_EQ(before.output, after.output);
}

}  // namespace
