// v4read_vo2406 with a real model file: the mask file is read and the
// option table printed before the read leg.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
struct model_run {
    std::string dir = make_scratch_dir();
    ~model_run() { std::filesystem::remove_all(dir); }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    void write_model(double units)
    {
        tmw_file file;
        tmw_model model = tmw_example_model("MASKED", TMW_AIX, units);
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, path("in.model")));
    }
    program_run run(const std::vector<std::string> &args)
    {
        return run_program(V4READ_PROGRAM, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
    }
    std::string progress() const { return read_file(path("qxcprogresscu.log")); }
};
}  // namespace

TEST(OptionTableProgram, TheModelsUnitAndTheMaskFileReachTheTable)
{
    model_run r;
    r.write_model(25.4);
    std::ofstream(r.path("masks.txt")) << "OFF ALL\nMAYBE LIN\nON POINTS\n";
    program_run p = r.run({"in.model", "out.prt", "units", "mm", "mask", "masks.txt", "print_mask"});
    std::string log = r.progress();
    // the unit the model sets, not the one of the command line
    EXPECT_NE(log.find("\n| units         | 25.4               | Units Factor (1.0 = mm.)         |\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n| mask          | masks.txt "), std::string::npos);
    EXPECT_NE(p.output.find("Info: Unknown mask option MAYBE\n"), std::string::npos) << p.output;
    EXPECT_NE(log.find("Info: Unknown mask option MAYBE\n"), std::string::npos);
    // read after the unknown line: points on, every other kind off
    EXPECT_NE(log.find("\n| Point         | ON                 |"), std::string::npos);
    EXPECT_NE(log.find("\n| Line          | OFF                |"), std::string::npos);
    size_t table = log.find("Print of Selected and Default Options");
    EXPECT_NE(table, std::string::npos);
    EXPECT_LT(log.find("Info: Unknown mask option"), table);
}
