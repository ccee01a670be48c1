// write_gco_dump's CSG sample run through gco_to_nx as a user would, with
// and without filefail: each history's lines in the progress file, the
// written part listed by nxpart_list and its bodies measured by kernel_list
// (mm^3, against the closed forms).
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string g2n_read(const fs::path &p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct g2n_dir {
    fs::path dir;
    g2n_dir()
    {
        dir = fs::temp_directory_path() / ("qx_g2n_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~g2n_dir() { fs::remove_all(dir); }
    std::string path(const char *name) const { return (dir / name).string(); }
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_TEMP_DIR", dir.string()}, {"TEMP", dir.string()}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    }
};

bool g2n_has(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

TEST(GcoToNxProgram, CsgSampleIsWrittenAsFeatures)
{
    g2n_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("c.gco"), "text", "csg"}, d.dir.string()).exit_code);
    for (int filefail = 0; filefail < 2; ++filefail) {
        SCOPED_TRACE(filefail ? "filefail" : "without filefail");
        std::vector<std::string> words = {d.path("c.gco"), d.path("c.prt"), "smart"};
        if (filefail)
            words.push_back("filefail");
        const program_run r = run_program(GCO_TO_NX_PROGRAM, words, d.dir.string(), d.env());
        const std::string log = g2n_read(d.dir / "qxcprogresscu.log");
        // Failures are in the sample: the run says so.
        EXPECT_EQ(1, r.exit_code) << r.output;
        const char *lines[] = {
            "INFO : UNION Operation successful - 1 bodies \n",
            "INFO : SPLIT+VE Operation successful - 1 bodies  - Feature Name TRIM_SHT(",
            "INFO : SPLIT-VE Operation successful - 1 bodies  - Feature Name TRIM_SHT(",
            "INFO : NULL Operation successful - 3 bodies \n",
            "ERROR : solid processing - unsupported operation 106\n",
            "ERROR : solid processing - USER DEFINED FEATURE failure\n",
            "ERROR : solid processing - unsupported operation 200\n",
            "ERROR : solid processing - UNKNOWN failure\n",
            "ERROR : in history processing for operation 1\n",
            "ERROR : Fillet operation has invalid primitive type\n",
            "INFO : Subtract ",
            " from 2 bodies\n",
            "INFO : SUBTRACT Operation successful - 2 bodies \n",
            "INFO : FILLET Operation successful - 1 bodies  - Feature Name BLEND(",
            "INFO : CHAMFER Operation successful - 1 bodies  - Feature Name CHAMFER(",
        };
        for (const char *line : lines) {
            EXPECT_TRUE(g2n_has(log, line)) << line << "\n" << log;
        }
        EXPECT_EQ(!filefail, g2n_has(log, "ERROR : processing aborted at operation 2\n")) << log;
        EXPECT_EQ(filefail != 0, g2n_has(log, "ERROR : solids from failed operation  3 will be in output part\n"))
            << log;

        const program_run list =
            run_program(NXPART_LIST_PROGRAM, {"--xmt", d.path("c.xmt_txt"), d.path("c.prt")}, d.dir.string());
        ASSERT_EQ(0, list.exit_code) << list.output;
        for (const char *name : {"BLOCK", "BLOCK#1", "BLOCK#2", "UNION", "SPLIT", "SHEET", "TOUCH", "TWOCUT#1"}) {
            EXPECT_TRUE(g2n_has(list.output, std::string(" name '") + name + "' body solid")) << name << "\n"
                                                                                              << list.output;
        }
        EXPECT_TRUE(g2n_has(list.output, " feature META ")) << list.output;
        EXPECT_TRUE(g2n_has(list.output, " feature TRIM_SHT ")) << list.output;
        EXPECT_TRUE(g2n_has(list.output, " feature BLEND ")) << list.output;
        EXPECT_TRUE(g2n_has(list.output, " feature CHAMFER ")) << list.output;
        const program_run bodies = run_program(KERNEL_LIST_PROGRAM, {"--mm", d.path("c.xmt_txt")}, d.dir.string());
        ASSERT_EQ(0, bodies.exit_code) << bodies.output;
        // The union (the sum less the overlap), the halves the splits kept
        // (upper and lower), the touching cubes united, the two cut cubes.
        for (const char *body : {" volume 3000 area 1400 centre (15, 5, 5), check valid",
                                 " volume 500 area 400 centre (5, 5, 7.5), check valid",
                                 " volume 500 area 400 centre (5, 5, 2.5), check valid",
                                 " volume 2000 area 1000 centre (10, 45, 5), check valid",
                                 " volume 900 area 680 centre (4.722222222, 65, 5), check valid",
                                 " volume 900 area 680 centre (25.27777778, 65, 5), check valid"})
            EXPECT_TRUE(g2n_has(bodies.output, body)) << body << "\n" << bodies.output;
        // The block with two edges rounded by 2 mm, 4000 - 2 (1 - pi/4) 2^2 20
        // = 3840 + 40 pi, and the one bevelled by 2 mm, 4000 - 2 2 / 2 20,
        // each within 1e-6 of its volume and valid.
        for (double want : {3840.0 + 40.0 * 3.14159265358979323846, 3960.0}) {
            bool found = false;
            std::istringstream lines(bodies.output);
            for (std::string line; std::getline(lines, line);) {
                const size_t at = line.find(" volume ");
                if (at != std::string::npos && line.find("check valid") != std::string::npos &&
                    std::fabs(std::atof(line.c_str() + at + 8) - want) <= 1e-6 * want)
                    found = true;
            }
            EXPECT_TRUE(found) << want << "\n" << bodies.output;
        }
    }
}

}  // namespace

namespace {

// The CATIA V4 CSG example read with smart as a user would: the volumes
// united and split are features whose bodies keep their closed forms
// (VOL6 1000 + 45 pi mm^3, VOL7 500 mm^3), blocks, cones and the torus are
// NX features (the lone torus (10, 2): 80 pi^2 mm^3 and mm^2), and every
// solid is written: code 0.
TEST(GcoToNxProgram, CsgExampleModelThroughTheTranslator)
{
    g2n_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--csg", d.path("c.model")}, d.dir.string()).exit_code);
    const program_run r =
        run_program(V4READ_TRANSLATOR, {d.path("c.model"), d.path("c.prt"), "smart"}, d.dir.string(), d.env());
    const std::string log = g2n_read(d.dir / "qxcprogresscu.log");
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_TRUE(g2n_has(log, "INFO : UNION Operation successful - 1 bodies \n")) << log;
    EXPECT_TRUE(g2n_has(log, "INFO : SPLIT+VE Operation successful - 1 bodies  - Feature Name TRIM_SHT(")) << log;
    EXPECT_FALSE(g2n_has(log, "ERROR : NX feature writer of parallelepiped primitives is not built yet")) << log;
    // Feature numbers follow the example's solids; a block is made as a block.
    EXPECT_TRUE(std::regex_search(log, std::regex(" Name BLOCK\\([0-9]+\\) Primitive Parallelepiped\n"))) << log;
    EXPECT_FALSE(g2n_has(log, "Primitive Parallelepiped - ")) << log;
    const program_run list =
        run_program(NXPART_LIST_PROGRAM, {"--xmt", d.path("c.xmt_txt"), d.path("c.prt")}, d.dir.string());
    ASSERT_EQ(0, list.exit_code) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " name 'VOL6' body solid ")) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " name 'VOL7' body solid ")) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " feature META ")) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " feature TRIM_SHT ")) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " feature BLOCK ")) << list.output;
    EXPECT_TRUE(g2n_has(list.output, " feature CONE ")) << list.output;
    const program_run bodies = run_program(KERNEL_LIST_PROGRAM, {"--mm", d.path("c.xmt_txt")}, d.dir.string());
    ASSERT_EQ(0, bodies.exit_code) << bodies.output;
    EXPECT_TRUE(g2n_has(list.output, "feature REVOLVED(")) << list.output;
    EXPECT_TRUE(g2n_has(bodies.output, " volume 789.5683521 area 789.5683521 ")) << bodies.output;
    // VOL6: the box and the half of the cylinder outside it; VOL7: the
    // upper half of its box (mm^3, the listing's ten digits).
    EXPECT_TRUE(g2n_has(bodies.output, " volume 1141.371669 ")) << bodies.output;
    EXPECT_TRUE(g2n_has(bodies.output, " volume 500 area 400 centre (245, 5, 7.5), check valid")) << bodies.output;
    // The swept primitives: the pipe a tube (pi (10 + 5 pi) mm^3), the
    // vases revolved (Pappus: pi 100 x 20, and a quarter of it), the
    // L-shaped prism (500 mm^2 x 10) and the square with a hole (400 x 10 -
    // 25 pi x 10) extruded, the pyramid through the converter (20 x 20 x
    // 15 / 3).
    for (const char *feature : {"feature TUBE(", "feature REVOLVED(", "feature EXTRUDED("})
        EXPECT_TRUE(g2n_has(list.output, feature)) << feature << "\n" << list.output;
    EXPECT_TRUE(g2n_has(log, "INFO : Pyramid solid successfully created via Parasolid\n")) << log;
    const double pi = 4.0 * std::atan(1.0);
    for (double volume : {pi * (10 + 5 * pi), pi * 2000, pi * 500, 5000.0, 4000 - 250 * pi, 2000.0}) {
        char text[64];
        std::snprintf(text, sizeof text, " volume %.10g ", volume);
        EXPECT_TRUE(g2n_has(bodies.output, text)) << text << "\n" << bodies.output;
    }
    // Every body the kernel's check finds valid.
    std::istringstream lines(bodies.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("body ", 0) == 0) {
            EXPECT_NE(std::string::npos, line.find(", check valid")) << line;
        }
    }
}

}  // namespace

namespace {

// Without smart every solid of the sample (some forty) goes through the
// solid converter, which lists the transmit file of its shared store dump
// on every one: the part is still saved at the end, and none of the
// converter's temporaries is left behind in the temporary directory.
TEST(GcoToNxProgram, ManySolidsThroughTheConverterLeaveThePartSaved)
{
    g2n_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("c.gco"), "text", "csg"}, d.dir.string()).exit_code);
    const program_run r = run_program(GCO_TO_NX_PROGRAM, {d.path("c.gco"), d.path("c.prt")}, d.dir.string(), d.env());
    const std::string log = g2n_read(d.dir / "qxcprogresscu.log");
    EXPECT_EQ(1, r.exit_code) << r.output;
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 300) << log;
    EXPECT_FALSE(g2n_has(log, "Cannot write the part file")) << log;
    EXPECT_FALSE(g2n_has(log, "Error 1014")) << log;
    EXPECT_TRUE(fs::exists(d.dir / "c.prt"));
    for (const fs::directory_entry &e : fs::directory_iterator(d.dir))
        EXPECT_NE(0u, e.path().filename().string().rfind("qxcug_", 0)) << e.path();
}

}  // namespace

namespace {

// The bodies of a kernel listing whose volume (mm^3) is within 1e-6 of
// `want` and whose check is valid.
int g2n_valid_volumes(const std::string &listing, double want)
{
    int found = 0;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" volume ");
        if (at != std::string::npos && line.find("check valid") != std::string::npos &&
            std::fabs(std::atof(line.c_str() + at + 8) - want) <= 1e-6 * want)
            ++found;
    }
    return found;
}

// The CATIA V4 example's drafted, shelled and thickened cubes read with
// smart: a TAPER (a frustum of squares, its top side 10 - 20 tan 5 deg),
// a HOLLOW (1000 - 8 x 8 x 9) and an OFFSET (10 x 10 x 12), each valid.
TEST(GcoToNxProgram, CsgExampleDraftsShellsAndThicknessesAreFaceFeatures)
{
    g2n_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--csg", d.path("c.model")}, d.dir.string()).exit_code);
    run_program(V4READ_TRANSLATOR, {d.path("c.model"), d.path("c.prt"), "smart"}, d.dir.string(), d.env());
    const std::string log = g2n_read(d.dir / "qxcprogresscu.log");
    for (const char *line : {"INFO : DRAFT Operation successful - 1 bodies  - Feature Name TAPER(",
                             "INFO : SHELL Operation successful - 1 bodies  - Feature Name HOLLOW(",
                             "INFO : THICK Operation successful - 1 bodies  - Feature Name OFFSET("})
        EXPECT_TRUE(g2n_has(log, line)) << line << "\n" << log;
    const program_run list =
        run_program(NXPART_LIST_PROGRAM, {"--xmt", d.path("c.xmt_txt"), d.path("c.prt")}, d.dir.string());
    ASSERT_EQ(0, list.exit_code) << list.output;
    for (const char *type : {"TAPER", "HOLLOW", "OFFSET"})
        EXPECT_TRUE(g2n_has(list.output, std::string(" feature ") + type + " objects")) << type << "\n" << list.output;
    const program_run bodies = run_program(KERNEL_LIST_PROGRAM, {"--mm", d.path("c.xmt_txt")}, d.dir.string());
    ASSERT_EQ(0, bodies.exit_code) << bodies.output;
    const double pi = 4.0 * std::atan(1.0), a = 10, c = 10 - 20 * std::tan(5 * pi / 180);
    for (double volume : {10.0 / 3 * (a * a + c * c + a * c), 424.0, 1200.0})
        EXPECT_EQ(1, g2n_valid_volumes(bodies.output, volume)) << volume << "\n" << bodies.output;
}

// write_gco_dump's machining sample through gco_to_nx: every form feature
// with its closed form, the counterbore's countersunk part on its datum
// plane, the through hole 5000 mm deep, the groove on a block refused, the
// instance sets' holes.
TEST(GcoToNxProgram, MachiningSampleIsWrittenAsFormFeatures)
{
    g2n_dir d;
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {d.path("m.gco"), "text", "machining"}, d.dir.string()).exit_code);
    const program_run r =
        run_program(GCO_TO_NX_PROGRAM, {d.path("m.gco"), d.path("m.prt"), "smart"}, d.dir.string(), d.env());
    const std::string log = g2n_read(d.dir / "qxcprogresscu.log");
    // The groove on a block fails: the run says so.
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("Error - face for groove feature [0-9]+ not obtained\n"))) << log;
    const program_run list =
        run_program(NXPART_LIST_PROGRAM, {"--xmt", d.path("m.xmt_txt"), d.path("m.prt")}, d.dir.string());
    ASSERT_EQ(0, list.exit_code) << list.output;
    for (const char *type :
         {"SIMPLE HOLE", "CBORE_HOLE", "CSUNK_HOLE", "BOSS", "RECT_SLOT", "RECT_POCKET", "CYL_POCKET", "RECT_PAD",
          "RECT_GROOVE", "CIRCULAR_ISET", "LINEAR_ISET", "DATUM_PLANE", "DATUM_AXIS"})
        EXPECT_TRUE(g2n_has(list.output, std::string(" feature ") + type + " objects")) << type << "\n" << list.output;
    const program_run bodies = run_program(KERNEL_LIST_PROGRAM, {"--mm", d.path("m.xmt_txt")}, d.dir.string());
    ASSERT_EQ(0, bodies.exit_code) << bodies.output;
    const double pi = 4.0 * std::atan(1.0);
    struct {
        const char *what;
        double volume;  // mm^3
        int bodies;
    } const rows[] = {
        {"hole d 2 depth 5", 1000 - 5 * pi, 1},
        // The counterbore (d 4, 5 deep), the hole (d 2) 15 further, the
        // countersink's cone (d 3 to 2 at 90 degrees) below the floor.
        {"counterbore with countersink", 3000 - (20 + 15 + 7.0 / 24) * pi, 1},
        {"through hole", 1000 - 10 * pi, 1},
        {"boss d 2 height 3", 1000 + 3 * pi, 1},
        {"slot 2 x 3 x 6", 964, 1},
        {"pocket 4 x 3 x 2", 976, 1},
        {"cylindrical pocket d 4 depth 1", 1000 - 4 * pi, 1},
        {"pad 4 x 2 x 1", 1008, 1},
        {"groove to d 8 over 2", 232 * pi, 1},
        {"six holes at 60 degrees", 1000 - 30 * pi, 1},
        {"3 x 2 holes d 1 depth 2", 1000 - 3 * pi, 1},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.bodies, g2n_valid_volumes(bodies.output, row.volume)) << row.what << "\n" << bodies.output;
}

}  // namespace
