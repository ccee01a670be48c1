// The README's example, both roads as scripts/run-example.sh runs them:
// the tour model (make_example_model --tour) to NX with "draft smart", which
// builds its CSG solids from their histories, and that part back to CATIA V4
// with "draft". On the way back every closed face is cut along its seams:
// the torus (CSG4) is one face without loops, the ball on the cube's corner
// (CSG2) a sphere face whose loop passes through a pole, the box's hole
// (CSG1) a cylinder face between two rings. The written model is judged
// from its own records (each edge used twice in opposite senses, one piece
// per shell, the Euler count of its genus, the volume of the written faces
// against the closed form) and read back with v4read_vo2406, where Open
// CASCADE passes each solid at its closed-form volume.
#include "csg_exact_roads.h"
#include "tests/support/cat/cat_written_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kCebPi = 3.14159265358979323846;

struct ceb_back_solid {
    const char *name;
    double volume;  // mm^3; 0: the NX body's, as Open CASCADE measures it
    int genus;      // of its one shell
};

// CSG1 the box 10 x 20 x 30 less the cylinder of radius 3 along its 30;
// CSG2 the 10 cube and the seven eighths of the ball of radius 5 outside
// it; CSG3 the cone cut by a box; CSG4 the torus of radii 10 and 2
// (2 pi^2 R r^2); CSG5 the upper half of a 10 cube.
const ceb_back_solid kBackSolids[] = {
    {"CSG1", 6000 - 270 * kCebPi, 1},
    {"CSG2", 1000 + 7.0 / 8.0 * 4.0 / 3.0 * kCebPi * 125, 0},
    {"CSG3", 0, 0},
    {"CSG4", 2 * kCebPi *kCebPi * 10 * 4, 1},
    {"CSG5", 500, 0},
};

// A line with its runs of blanks made one and its ends trimmed.
std::string ceb_collapsed(const std::string &line)
{
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t')
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The lines of the screen the README shows for the first road: the
// indented block that begins with its "List of gco entities :-".
std::vector<std::string> ceb_readme_screen(void)
{
    std::istringstream in(read_file(README_PATH));
    std::vector<std::string> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (ceb_collapsed(line) == "List of gco entities :-")
            inside = true;
        else if (inside && ceb_collapsed(line).empty())
            break;
        if (inside)
            rows.push_back(ceb_collapsed(line));
    }
    return rows;
}

bool ceb_shows(const std::string &screen, const std::string &row)
{
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (ceb_collapsed(line) == row)
            return true;
    return false;
}

// The written volume nearest to v (mm^3); null when there is none.
const cws_volume *ceb_nearest(const cws_model &m, double v)
{
    const cws_volume *best = nullptr;
    for (const cws_volume &w : m.volumes)
        if (!best || std::fabs(w.volume - v) < std::fabs(best->volume - v))
            best = &w;
    return best;
}

TEST(CsgExampleBack, EverySolidReachesCatiaV4WholeAndComesBackValid)
{
    cer_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--tour", d.path("t.model")}, d.dir).exit_code);
    std::string screen;
    const cer_part nx = [&] {
        cer_part p;
        const program_run run = run_program(V4READ_PROGRAM, {"t.model", "t.prt", "draft", "smart"}, d.dir, d.env());
        p.code = run.exit_code;
        p.log = read_file(d.path("qxcprogresscu.log"));
        p.bodies = list_part_bodies(d.path("t.prt"), d.dir).bodies;
        screen = run.output;
        return p;
    }();
    ASSERT_EQ(0, nx.code) << nx.log;
    // The screen is the one the README shows, row for row.
    const std::vector<std::string> rows = ceb_readme_screen();
    EXPECT_GE(rows.size(), 10u);
    for (const std::string &row : rows)
        EXPECT_TRUE(ceb_shows(screen, row)) << row << "\n" << screen;

    const program_run w = run_program(V4WRITE_PROGRAM, {"t.prt", "o.model", "EXAMPLE BACK", "draft"}, d.dir, d.env());
    const std::string log = read_file(d.path("qxcprogressuc.log"));
    EXPECT_EQ(0, w.exit_code) << log;
    // As the README says of the second road's screen.
    for (const char *row : {"Bsolids 5 5", "Drawings 1 1", "Views 1 1", "* CATIA file successfully created *"})
        EXPECT_TRUE(ceb_shows(w.output, row)) << row << "\n" << w.output;
    for (const char *bad : {"split face assembly", "invalidating face", "left out", "lost ", "not acceptably"})
        EXPECT_EQ(std::string::npos, log.find(bad)) << bad << "\n" << log;

    // Points of the written faces closer than 1e-4 mm are one.
    const cws_model written = check_cat_written_solids(d.path("o.model"), 1e-4);
    const std::string report = cws_report(written);
    ASSERT_EQ(0, written.status);
    ASSERT_EQ(5u, written.volumes.size()) << report;

    const program_run r = run_program(V4READ_PROGRAM, {"o.model", "b.prt"}, d.dir, d.env());
    EXPECT_EQ(0, r.exit_code) << read_file(d.path("qxcprogresscu.log"));
    const part_body_listings back = list_part_bodies(d.path("b.prt"), d.dir);
    ASSERT_EQ(5u, back.bodies.size());
    ASSERT_EQ(5u, back.kernel.size());
    for (const ceb_back_solid &s : kBackSolids) {
        SCOPED_TRACE(s.name);
        const nxpart_body *made = only_body_named(nx.bodies, s.name);
        ASSERT_TRUE(made);
        const double mm3 = 1e9;  // cubic millimetres a cubic metre
        const double volume = s.volume > 0 ? s.volume : made->volume * mm3;
        EXPECT_NEAR(volume, made->volume * mm3, 1e-9 * volume);

        const cws_volume *v = ceb_nearest(written, volume);
        ASSERT_TRUE(v);
        EXPECT_NEAR(volume, v->volume, 1e-6 * volume) << report;
        EXPECT_TRUE(v->faults.empty()) << report;
        ASSERT_EQ(1u, v->shells.size()) << report;
        EXPECT_EQ(2 * (1 - s.genus), v->shells[0].euler) << report;
        EXPECT_EQ(1, v->shells[0].pieces) << report;

        const nxpart_body *b = only_body_named(back.bodies, s.name);
        ASSERT_TRUE(b);
        EXPECT_EQ("solid", b->kind);
        EXPECT_TRUE(b->checked);
        EXPECT_NEAR(volume, b->volume * mm3, 1e-6 * volume);
        // Open CASCADE on the transmit file: the body of that volume, valid.
        const cer_kernel_body *k = nullptr;
        for (const cer_kernel_body &kb : back.kernel)
            if (!k || std::fabs(kb.volume - volume) < std::fabs(k->volume - volume))
                k = &kb;
        ASSERT_TRUE(k);
        EXPECT_TRUE(k->valid);
        EXPECT_NEAR(volume, k->volume, 1e-6 * volume);
    }
}

// The history-only CSG example taken to NX with the default words (the
// converter builds every history, the pipe as the kernel's tube) and back
// to CATIA V4 with none: the tube's end rings, edges closed on one vertex,
// are read whole, so no face of it fails and both roads end with code 0;
// every volume written passes the check of its own records.
TEST(CsgExampleBack, TheHistoryOnlyExampleGoesBothWaysWithoutSmart)
{
    cer_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--csg", "--history-only", d.path("h.model")}, d.dir).exit_code);
    const program_run r = run_program(V4READ_PROGRAM, {"h.model", "h.prt"}, d.dir, d.env());
    ASSERT_EQ(0, r.exit_code) << read_file(d.path("qxcprogresscu.log"));
    const program_run w = run_program(V4WRITE_PROGRAM, {"h.prt", "h_back.model", "BACK"}, d.dir, d.env());
    const std::string log = read_file(d.path("qxcprogressuc.log"));
    EXPECT_EQ(0, w.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in vertex count")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in creating single face")) << log;
    const cws_model written = check_cat_written_solids(d.path("h_back.model"), 1e-4);
    const std::string report = cws_report(written);
    ASSERT_EQ(0, written.status) << report;
    ASSERT_FALSE(written.volumes.empty()) << report;
    for (const cws_volume &v : written.volumes)
        EXPECT_TRUE(v.faults.empty()) << report;
}

}  // namespace

// The tour model's mass properties are its solids' own: read with mprops
// (from their exact bodies, and from their histories with smart), every
// comparison the program makes of the model's volume, area and centre with
// the body it built deviates by nothing the printed digits show.
TEST(CsgExampleBack, TheTourModelsMassPropertiesAreItsSolidsOwn)
{
    cer_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--tour", d.path("t.model")}, d.dir).exit_code);
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"mprops"}, std::vector<std::string>{"smart", "mprops"}}) {
        SCOPED_TRACE(words.back() + (words.size() > 1 ? " with smart" : ""));
        std::vector<std::string> args = {"t.model", "t.prt"};
        args.insert(args.end(), words.begin(), words.end());
        ASSERT_EQ(0, run_program(V4READ_PROGRAM, args, d.dir, d.env()).exit_code);
        std::istringstream log(read_file(d.path("qxcprogresscu.log")));
        int compared = 0;
        for (std::string line; std::getline(log, line);) {
            const size_t at = line.find("Deviation");
            if (at == std::string::npos)
                continue;
            const size_t value = line.find_first_of("0123456789", at);
            ASSERT_NE(std::string::npos, value) << line;
            EXPECT_EQ(0.0, std::atof(line.c_str() + value)) << line;
            ++compared;
        }
        // Five solids, each its volume, area, three centre coordinates and
        // the centre's distance.
        EXPECT_EQ(30, compared);
    }
}
