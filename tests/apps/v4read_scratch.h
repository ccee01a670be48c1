// A scratch directory in which v4read_vo2406 is run on models the test
// writes, as a user would: the model written, the translator run with its
// temporary files kept in the directory, the progress file read back and
// the NX part listed with nxpart_list.
#ifndef QX_TESTS_APPS_V4READ_SCRATCH_H
#define QX_TESTS_APPS_V4READ_SCRATCH_H

#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct v4read_scratch : scratch_dir {
    // The translator run: the built one unless a test puts a copy elsewhere.
    std::string program = v4read_program;

    std::string write_model(tmw_model m, const std::string &name) const
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        EXPECT_TRUE(tmw_write(f, path(name)));
        return path(name);
    }
    void write_text(const std::string &name, const std::string &text) const { std::ofstream(path(name)) << text; }
    program_run run(const std::string &model, const std::vector<std::string> &more = {},
                    std::vector<std::pair<std::string, std::string>> env = {}) const
    {
        std::vector<std::string> args = {model, path("out.prt")};
        args.insert(args.end(), more.begin(), more.end());
        env.push_back({"QXC_TEMP_DIR", dir});
        env.push_back({"TEMP", dir});
        return run_program(program, args, dir, env);
    }
    std::string progress() const { return read_file(path("qxcprogresscu.log")); }
#ifdef NXPART_LIST_PROGRAM
    // nxpart_list of the part the last run wrote.
    std::string part_listing() const
    {
        return run_program(NXPART_LIST_PROGRAM, {"out.prt"}, dir).output;
    }
#endif
};

// How often what stands in text (overlapping finds counted).
inline int text_occurrences(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

#endif
