// write_gco_dump's pmi store written by nx_write_dump as a user would: its
// 3D views become named model views (the clipped one a section view), the
// first dimension shows only in the views it names, the entities a view's
// mask hides are erased from it, and the scratch view does not survive.
// Lengths are millimetres (the store's and the part's unit).
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The listing of the one object whose first line holds `needle`: that line
// and the indented lines under it.
std::string listed_object(const std::string &out, const std::string &needle)
{
    size_t at = out.find(needle);
    if (at == std::string::npos)
        return "";
    size_t begin = out.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    size_t end = out.find('\n', at);
    while (end != std::string::npos && end + 1 < out.size() && out[end + 1] == ' ')
        end = out.find('\n', end + 1);
    return out.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(View3dProgram, PmiSampleGivesNamedViewsASectionAndViewDependentObjects)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("p.gco"), "binary", "pmi"}, d.dir).exit_code);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", d.dir}, {"TEMP", d.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    const program_run r = run_program(NX_WRITE_DUMP_PROGRAM, {d.path("p.gco"), d.path("p.prt")}, d.dir, env);
    const std::string log = read_file(d.path("qxcprogresscu.log"));
    ASSERT_EQ(0, r.exit_code) << r.output << log;
    for (const char *line :
         {"INFO : 3D View 'imp-Top' created", "INFO : 3D View 'A_B C' created", "INFO : 3D View 'Cut' created"})
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    EXPECT_EQ(std::string::npos, log.find("written as a plain view")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error deleting old view")) << log;

    const program_run listed = run_program(NXPART_LIST_PROGRAM, {d.path("p.prt")}, d.dir);
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    const std::string &out = listed.output;
    for (const char *name : {"name 'imp-Top'", "name 'A_B C'", "name 'Cut'"})
        EXPECT_NE(std::string::npos, out.find(name)) << name << "\n" << out;
    EXPECT_EQ(std::string::npos, out.find("name 'Dummy'")) << out;
    EXPECT_EQ(std::string::npos, out.find("name 'XXX'")) << out;
    // The section cuts both solids through x = 1 mm, looking along +X.
    const std::string cut = listed_object(out, "name 'Cut'");
    EXPECT_NE(std::string::npos, cut.find("section plane origin 1 1.5 2 normal 1 0 0 cuts 2 bodies")) << cut;

    // The mask of "A*B C" hides the Y and Z axes, that of "Top  " the
    // origin point; the X axis shows everywhere.
    struct Case {
        const char *object;
        std::vector<const char *> erased_in, shown_in;
    } cases[] = {
        {"line start 0 0 0 end 0 10 0", {"A_B C"}, {"imp-Top", "Cut"}},
        {"line start 0 0 0 end 0 0 10", {"A_B C"}, {"imp-Top", "Cut"}},
        {"line start 0 0 0 end 10 0 0", {}, {"A_B C", "imp-Top", "Cut"}},
        {"point 0 0 0", {"imp-Top"}, {"A_B C", "Cut"}},
    };
    for (const Case &c : cases) {
        const std::string block = listed_object(out, c.object);
        ASSERT_FALSE(block.empty()) << c.object << "\n" << out;
        for (const char *v : c.erased_in)
            EXPECT_NE(std::string::npos, block.find(std::string("erased in view '") + v + "'")) << block;
        for (const char *v : c.shown_in)
            EXPECT_EQ(std::string::npos, block.find(std::string("erased in view '") + v + "'")) << block;
    }
    // The datum target "A12" names views 3 and 7 ("imp-Top", "Cut"): erased
    // from view 5 and the eight standard views only.
    const std::string target = listed_object(out, "lines 1 'A12'");
    ASSERT_FALSE(target.empty()) << out;
    for (const char *v : {"A_B C", "Isometric", "Trimetric", "Bottom", "Front", "Left", "Right", "Top", "Back"})
        EXPECT_NE(std::string::npos, target.find(std::string("erased in view '") + v + "'")) << v << "\n" << target;
    for (const char *v : {"imp-Top", "Cut"})
        EXPECT_EQ(std::string::npos, target.find(std::string("erased in view '") + v + "'")) << v << "\n" << target;
}

}  // namespace
