// vo2406_v4write on an NX part one of whose bodies holds a damaged B-rep
// text (a trimmed curve with no basis, which the modelling library's own
// reader would take and crash on), as a user's file may: the body is
// refused with its name, the rest of the part is written, and the run ends
// in seconds with a non-zero code that its last line gives.
#include "run_program.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/store/transmit_sealing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The B-rep text with its first curve made a trimmed curve whose basis is
// of no known kind.
std::string trimmed_without_basis(const std::string &brep)
{
    size_t at = brep.find("\nCurves ");
    size_t start = brep.find('\n', at + 1) + 1;
    size_t end = brep.find('\n', start);
    return brep.substr(0, start) + "8 0 1 0 0 0 0 0 0" + brep.substr(end);
}

// The part file with the body text of the object named `name` damaged.
bool damage_body(const std::string &part, const std::string &name)
{
    std::ifstream in(part);
    std::ostringstream out;
    bool done = false;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!done && j.is_object() && j.contains("body") && j.value("name", "") == name) {
            std::string text = j["body"].get<std::string>();
            j["body"] = transmit_sealed(text, trimmed_without_basis(transmit_brep_text(text)));
            line = j.dump();
            done = true;
        }
        out << line << "\n";
    }
    in.close();
    std::ofstream(part) << out.str();
    return done;
}

}  // namespace

TEST(V4writeDamagedBody, ADamagedBodyIsRefusedByNameAndTheRestIsWritten)
{
    scratch_dir s;
    // Two boxes by the solid converter, from the sample solids' dump.
    program_run dump = run_program(WRITE_GCO_DUMP_PROGRAM, {"s.gco", "binary", "solids"}, s.dir);
    ASSERT_EQ(0, dump.exit_code) << dump.output;
    program_run conv = run_program(SOLIDCONV_DIR "/solidconv361", {"s.gco", "bodies", "progress_file", "c.la6"}, s.dir);
    ASSERT_TRUE(conv.exit_code == 0 || conv.exit_code == 1) << read_file(s.path("c.la6"));
    nx_test_reset();
    std::vector<nxb_object> rows(3);
    rows[0].type = UF_point_type, rows[0].values = {1.0, 2.0, 3.0};
    rows[1].type = 70, rows[1].text = s.path("bodies.xmt_txt"), rows[1].name = "BRACKET";
    rows[2].type = UF_point_type, rows[2].values = {4.0, 5.0, 6.0};
    ASSERT_EQ(0, nxb_build_part(s.path("part.prt"), 1, rows, nullptr));
    nx_test_reset();
    ASSERT_TRUE(damage_body(s.path("part.prt"), "BRACKET"));

    auto start = std::chrono::steady_clock::now();
    program_run r = run_program(V4WRITE_PROGRAM, {"part.prt", "o.model", "T", "noditto"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_GT(r.exit_code, 0) << r.output << log;
    EXPECT_LT(seconds, 60.0);
    // The damaged body by its name, with the stand-in's code for it (1063:
    // "The body is damaged in its part file and was not loaded").
    EXPECT_NE(log.find("'BRACKET' via Parasolid\nError asking PS tag of UG body, code is 1063\n"), std::string::npos)
        << log;
    // The part's other bodies are written.
    EXPECT_NE(log.find("ident *VOL1       ent type solide"), std::string::npos) << log;
    EXPECT_NE(log.find("ident *SKI1       ent type opensol"), std::string::npos) << log;
    EXPECT_EQ(log.find("Part file is damaged"), std::string::npos) << log;
    EXPECT_EQ(last_line(log), "UG->CATIA returning completion code " + std::to_string(r.exit_code)) << log;
}
