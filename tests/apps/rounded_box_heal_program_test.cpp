// v4read_vo2406 on a CATIA V4 model of a rounded box (every edge filleted,
// every corner a sphere octant) as a new user runs it: exact, it reaches
// the NX part as one valid solid of the closed-form volume and area, code
// 0, with "heal" too; with its surfaces jittered at random by 1e-6 of its
// size, as an exchange gives them, a millimetre or inch model is one valid
// solid with code 0 and no error line (the poles of the corner faces lie a
// jitter beyond their edges' ends). With "heal" on the jittered box the body is valid; the
// seeds the fixer heals say nothing failed (code 0), the others that the
// solid was not healed (code 1): never code 0 with a fault. Valid is what the kernel's
// checker (Open CASCADE's BRepCheck_Analyzer behind the kernel stand-in)
// says of the body in the part, not what the fixer reports; a healed body
// is read from the part by Open CASCADE, checked by its analyser, and its
// edges are found within the healing accuracy (2.5e-10 m) of their faces
// by Open CASCADE's own projections.
#include "nxpart_bodies.h"
#include "occt_body_gaps.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_rounded_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

TEST(RoundedBoxHeal, AJitteredRoundedBoxHealsToOneValidSolid)
{
    struct heal_case {
        const char *what;
        double units;   // millimetres per model unit
        double jitter;  // of the box's largest size
        unsigned seed;
        const char *word;   // "" none
        double within;      // relative, volume and area against the exact box
        bool heals;         // with "heal": healed, code 0, no error line
        bool copy = false;  // the millimetre box given in inches (its numbers divided by 25.4)
    };
    const heal_case cases[] = {
        {"exact, mm", 1.0, 0, 1, "", 1e-6, false},
        {"exact, inch", 25.4, 0, 1, "", 1e-6, false},
        {"exact, mm, heal", 1.0, 0, 1, "heal", 1e-6, true},
        // The same numbers in inches heal to the same body, 25.4 times the
        // size: the fixer's projections converge whatever the units.
        {"exact, inch, heal", 25.4, 0, 1, "heal", 1e-6, true},
        {"jittered 1e-6, mm, seed 1", 1.0, 1e-6, 1, "", 2e-5, false},
        {"jittered 1e-6, mm, seed 2", 1.0, 1e-6, 2, "", 2e-5, false},
        // The corners' meridians end at their poles, where the foot's u is
        // any: they are still found on their sides, so the corners are
        // solved with the fillets and the boundaries meet their vertices.
        {"jittered 1e-6, mm, heal, seed 1", 1.0, 1e-6, 1, "heal", 2e-5, true},
        {"jittered 1e-6, mm, heal, seed 3", 1.0, 1e-6, 3, "heal", 2e-5, true},
        // The fixer refits the edges where the fillets meet the corners as
        // arcs of two rational segments: the kernel gets each arc whole,
        // its joint kept, so the edge lies on both its faces.
        {"jittered 1e-6, mm, heal, seed 2", 1.0, 1e-6, 2, "heal", 2e-5, true},
        {"jittered 1e-6, mm, heal, seed 6", 1.0, 1e-6, 6, "heal", 2e-5, true},
        // In inches the same jitter is 25.4 times as far (3e-7 m): the
        // edges' curves on their faces keep more than the nine-point
        // distance off the surface, and the faces are made tolerant within
        // the face-by-face edge tolerance rather than refused one by one.
        {"jittered 1e-6, inch, seed 1", 25.4, 1e-6, 1, "", 2e-5, false},
        {"jittered 1e-6, inch, seed 4", 25.4, 1e-6, 4, "", 2e-5, false},
        {"jittered 1e-6, inch, heal, seed 2", 25.4, 1e-6, 2, "heal", 2e-5, true},
        // An edge fitted within the accuracy at the fit's own samples was
        // found 5 % beyond it by the check's samples, and each pass fitted
        // it again the same way: later passes fit to a finer tolerance.
        {"jittered 1e-6, inch, heal, seed 1", 25.4, 1e-6, 1, "heal", 2e-5, true},
        {"jittered 1e-6, inch, heal, seed 3", 25.4, 1e-6, 3, "heal", 2e-5, true},
        {"jittered 1e-6, inch, heal, seed 6", 25.4, 1e-6, 6, "heal", 2e-5, true},
        // An inch copy of the millimetre box, jittered alike: it heals to
        // the body its millimetre one heals to (the fixer's lengths follow
        // the units), 1e-9 of its size apart.
        {"jittered 1e-6, inch copy, heal, seed 2", 25.4, 1e-6, 2, "heal", 2e-5, true, true},
    };
    // The healed millimetre bodies by seed: volume (m^3) and area (m^2).
    std::vector<std::pair<unsigned, std::pair<double, double>>> healed_mm;
    for (const heal_case &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir s;
        tmw_rounded_box box;
        if (c.copy) {
            for (double &x : box.size)
                x /= c.units;
            box.radius /= c.units;
        }
        box.jitter = c.jitter * box.size[0];
        box.seed = c.seed;
        tmw_file f;
        tmw_model m = tmw_rounded_box_model(box, TMW_AIX, c.units);
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_TRUE(tmw_write(f, s.path("r.model")));
        std::vector<std::string> args = {"r.model", "r.prt"};
        if (*c.word)
            args.push_back(c.word);
        program_run r = run_program(V4READ_PROGRAM, args, s.dir,
                                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
        const std::string log = read_file(s.path("qxcprogresscu.log"));
        const bool healing_jitter = *c.word && c.jitter > 0;
        if (healing_jitter && !c.heals && r.exit_code != 0) {
            EXPECT_EQ(1, r.exit_code) << log;
            EXPECT_TRUE(log.find("could not be healed") != std::string::npos ||
                        log.find("is not healed") != std::string::npos)
                << log;
        } else {
            EXPECT_EQ(0, r.exit_code) << log;
            EXPECT_EQ(std::string::npos, log.find("Error")) << log;
        }
        const std::string listing = run_program(NXPART_LIST_PROGRAM, {"--xmt", "r.xmt_txt", "r.prt"}, s.dir).output;
        const std::vector<nxpart_body> bodies = nxpart_bodies(listing);
        ASSERT_EQ(1u, bodies.size()) << listing << log;
        EXPECT_EQ("solid", bodies[0].kind) << listing;
        EXPECT_EQ(26, bodies[0].faces) << listing;
        EXPECT_TRUE(bodies[0].checked) << listing << log;
#ifdef QX_HAVE_OCCT
        if (healing_jitter && c.heals) {
            const occt_body_gaps g = judge_transmit_bodies(read_file(s.path("r.xmt_txt")));
            EXPECT_TRUE(g.read);
            EXPECT_TRUE(g.valid);
            EXPECT_EQ(g.edges, 48);  // 56, less the corners' pole edges
            EXPECT_LE(g.worst_gap, 2.5e-10) << "metres";
        }
#endif
        // The part keeps metres.
        const double m1 = c.units / 1000.0;
        const double volume = tmw_rounded_box_volume(box) * m1 * m1 * m1, area = tmw_rounded_box_area(box) * m1 * m1;
        EXPECT_LE(std::fabs(bodies[0].volume - volume), c.within * volume) << bodies[0].volume << " for " << volume;
        EXPECT_LE(std::fabs(bodies[0].area - area), c.within * area) << bodies[0].area << " for " << area;
        if (healing_jitter && c.units == 1.0)
            healed_mm.push_back({c.seed, {bodies[0].volume, bodies[0].area}});
        if (c.copy) {
            const auto mm =
                std::find_if(healed_mm.begin(), healed_mm.end(), [&](const auto &h) { return h.first == c.seed; });
            ASSERT_NE(mm, healed_mm.end());
            EXPECT_NEAR(mm->second.first, bodies[0].volume, 1e-9 * volume);
            EXPECT_NEAR(mm->second.second, bodies[0].area, 1e-9 * area);
        }
    }
}

// The rounded box to NX, back to CATIA V4 with vo2406_v4write and to NX
// again, as a user exchanges a part both ways. Jittered, the corners'
// vertices lie a jitter beyond the ends of the intersection curves the
// kernel gives their edges; those edges are cut at the curves' ends, so
// the writer ends with code 0 and the model read back (code 0, no trim
// refused) is still the one valid solid of 26 faces, of the box's volume
// and area (2e-5 relative).
TEST(RoundedBoxHeal, TheJitteredBoxGoesBackToCatiaWhole)
{
    const struct {
        const char *what;
        double units;   // millimetres per model unit
        double jitter;  // of the box's largest size
        unsigned seed;
    } cases[] = {
        {"exact", 1.0, 0, 1},
        {"jittered 1e-6, seed 1", 1.0, 1e-6, 1},
        {"jittered 1e-6, seed 2", 1.0, 1e-6, 2},
        // Tolerant edges (3e-7 m) let the faces' curves run a little past
        // their surfaces' ranges: each face's surface is still handed out.
        {"jittered 1e-6, inch, seed 1", 25.4, 1e-6, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir s;
        tmw_rounded_box box;
        box.jitter = c.jitter * box.size[0];
        box.seed = c.seed;
        tmw_file f;
        tmw_model m = tmw_rounded_box_model(box, TMW_AIX, c.units);
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_TRUE(tmw_write(f, s.path("r.model")));
        const std::vector<std::pair<std::string, std::string>> env = {
            {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
        program_run r = run_program(V4READ_PROGRAM, {"r.model", "r.prt"}, s.dir, env);
        ASSERT_EQ(0, r.exit_code) << read_file(s.path("qxcprogresscu.log"));
        program_run back = run_program(V4WRITE_PROGRAM, {"r.prt", "back.model", "T"}, s.dir, env);
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(0, back.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("Error in trim of intersection curve")) << log;
        program_run again = run_program(V4READ_PROGRAM, {"back.model", "back.prt"}, s.dir, env);
        // The edges' trims a hair past their curves' ends are those ends.
        const std::string again_log = read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ(0, again.exit_code) << again_log;
        EXPECT_EQ(std::string::npos, again_log.find("trim value outside curve range")) << again_log;
        const std::string listing = run_program(NXPART_LIST_PROGRAM, {"back.prt"}, s.dir).output;
        const std::vector<nxpart_body> bodies = nxpart_bodies(listing);
        ASSERT_EQ(1u, bodies.size()) << listing << read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ("solid", bodies[0].kind) << listing;
        EXPECT_EQ(26, bodies[0].faces) << listing;
        EXPECT_TRUE(bodies[0].checked) << listing;
        // The part keeps metres.
        const double m1 = c.units / 1000.0;
        const double volume = tmw_rounded_box_volume(box) * m1 * m1 * m1, area = tmw_rounded_box_area(box) * m1 * m1;
        EXPECT_LE(std::fabs(bodies[0].volume - volume), 2e-5 * volume) << bodies[0].volume << " for " << volume;
        EXPECT_LE(std::fabs(bodies[0].area - area), 2e-5 * area) << bodies[0].area << " for " << area;
    }
}
