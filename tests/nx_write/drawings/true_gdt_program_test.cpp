// write_gco_dump's gdt store run through gco_to_nx as a user would: every
// frame, size and datum of the store reaches the faces of the two written
// solids, listed by nxpart_list. Lengths are millimetres (the store's and
// the part's unit).
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TrueGdtProgram, GdtSampleReachesTheFacesOfBothSolids)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("g.gco"), "binary", "gdt"}, d.dir).exit_code);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", d.dir}, {"TEMP", d.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}, {"QX_CREATE_DISPLAY_INSTANCE", "1"}};
    // Default words: no "assoc", no write_names; the GD&T alone asks for
    // the faces' identities.
    const program_run r = run_program(GCO_TO_NX_PROGRAM, {d.path("g.gco"), d.path("g.prt")}, d.dir, env);
    const std::string log = read_file(d.path("qxcprogresscu.log"));
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    for (const char *absent : {"Invalid ug tag", "Invalid object tag", "not written", "Failure to identify"})
        EXPECT_EQ(std::string::npos, log.find(absent)) << absent;

    const program_run listed = run_program(NXPART_LIST_PROGRAM, {d.path("g.prt")}, d.dir);
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    const std::string &out = listed.output;
    // Body 11 is the 2 x 3 x 4 box (top face 4 at z 4, bottom face 1 at z 0),
    // body 12 the cylinder of radius 1.5 with its two half faces 1 and 2.
    const char *lines[] = {
        "gdt feature F1 type 8 form 0 name 'A' faces body 11 face 4 datum 'A'\n",
        "  target 12 point at 1 1.5 4 ",
        // Datum A is shared by two frames: the bottom's position and row 1
        // of the cylinder's.
        "gdt feature F2 type 8 form 0 name 'B' faces body 11 face 1 datum 'B'\n"
        "  fcf characteristic 9 rows 1 colour 87\n"
        "    row 1 zone 0 value 0.050000000000000003 material 4 primary 'A' modifier 0\n",
        "datum 'A-B' multiple of 'A' 'B'\n",
        "gdt feature F4 type 4 form 0 name '#1046' faces body 12 face 1\n"
        "  fcf characteristic 9 rows 3 colour 216\n"
        "    row 1 zone 1 value 0.10000000000000001 material 4 primary 'A' modifier 0\n"
        "    row 2 zone 1 value 0.20000000000000001 material 4 primary 'B' modifier 0\n"
        "    row 3 zone 1 value 0.29999999999999999 material 4 primary 'A-B' modifier 0\n",
        "  fcf characteristic 2 rows 1 colour 87\n    row 1 zone 0 value 0.02 material 4\n",
        // Over both half faces: a radius, every value halved.
        "faces body 12 face 1, body 12 face 2\n  size type 2 nominal 1.5 upper 0.050000000000000003 lower "
        "0.050000000000000003\n",
        // Over one whole face: the lower value negated.
        "faces body 12 face 2\n  size type 3 nominal 3 upper 0.10000000000000001 lower -0.10000000000000001\n",
        // Display instances on the nearest edges of their faces (mm).
        "gdt instance type 3 of F1 view 'Trimetric' attach body 11 edge ",
        "gdt instance type 3 of F2 view 'Trimetric' attach body 11 edge ",
        "gdt instance type 5 of F4 view 'Trimetric' attach body 12 edge ",
        // B's rectangular target; each instance's symbols (a frame's rows a
        // symbol each) and the four lines of each one's frame.
        "  target 1 rectangular area 10 x 5 point ",
        "  instance subtype 1 texts 1 curves 4 (lines 4 arcs 0)\n    text ",
        " '<&70><+>A<+><&90>'\n",
        "  instance subtype 0 texts 3 curves 12 (lines 12 arcs 0)\n    text ",
        " '<&70><+><&10><+><O>0.3<+>A-B<M><+><&90>'",
    };
    for (const char *line : lines)
        EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out;
    // Both solids are written, each face carrying its store identity.
    EXPECT_NE(std::string::npos, out.find("body solid faces 6 edges 12 vertices 8")) << out;
    EXPECT_NE(std::string::npos, out.find("body solid faces 4 edges 6 vertices 4")) << out;
    // The frames and sizes are true GD&T now, not notes of the dimension pass.
    EXPECT_EQ(std::string::npos, out.find("lines 1 '<&10>'")) << out;
    EXPECT_EQ(std::string::npos, out.find("lines 1 '<O>'")) << out;
}

TEST(TrueGdtProgram, NonAssociativeGdtLeavesEveryRecordToTheDimensionPass)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("g.gco"), "binary", "gdt"}, d.dir).exit_code);
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", d.dir},
                                                                  {"TEMP", d.dir},
                                                                  {"QXC_LOAD_LIB", SOLIDCONV_DIR},
                                                                  {"QX_UG_CREATE_NON_ASSOCIATIVE", "GDT"}};
    const program_run r = run_program(GCO_TO_NX_PROGRAM, {d.path("g.gco"), d.path("g.prt")}, d.dir, env);
    EXPECT_EQ(0, r.exit_code) << r.output << read_file(d.path("qxcprogresscu.log"));
    const program_run listed = run_program(NXPART_LIST_PROGRAM, {d.path("g.prt")}, d.dir);
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    EXPECT_EQ(std::string::npos, listed.output.find("gdt feature")) << listed.output;
    // The three position rows, the circularity, both sizes and the datum
    // labels are drawn notes instead.
    for (const char *note : {"lines 1 '<&10>'", "lines 1 '<&3>'", "lines 1 '<O>'", "lines 1 'A'", "lines 1 'B'"})
        EXPECT_NE(std::string::npos, listed.output.find(note)) << note << "\n" << listed.output;
}

}  // namespace
