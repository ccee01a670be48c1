// vo2406_v4write on NX parts that each hold one object at a coordinate no
// model holds (1e300, -1e300), beside a sound line, as a user runs it: the
// object is refused with a line naming its kind and value, the run ends with
// code 1 and no success box, and the sound line is in the written model
// (judged from the file's own INDEX, not the project's reader).
#include "run_program.h"
#include "tests/support/cat/cat_written_records.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int pm_entries_of_type(const cws_file &f, int type)
{
    int n = 0;
    for (const cws_entry &e : cws_entries(f))
        n += e.type == type;
    return n;
}

TEST(V4writePastModel, AnObjectNoModelHoldsIsRefusedByNameAndTheRestIsWritten)
{
    struct case_row {
        const char *name;
        nxb_object bad;
        const char *said;  // the refusal line
        int cat_type;      // its V4 element type: none of it written
        int of_type;       // how many the model holds of that type
    };
    auto row = [](int type, std::vector<double> values) {
        nxb_object o;
        o.type = type;
        o.values = values;
        if (type == 5 || type == 45)
            o.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return o;
    };
    const case_row cases[] = {
        {"point", row(2, {1e300, 0, 0}), "Error - point value 1e+300 is not finite or lies past any model", 1, 0},
        {"line", row(3, {0, 0, 0, 0, -1e300, 0}), "Error - line value -1e+300 is not finite or lies past any model", 2,
         1},
        {"axis system", row(45, {0, 0, 1e300}), "Error - axis system value 1e+300 is not finite or lies past any model",
         -1, 0},
    };
    for (const case_row &c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir s;
        nxb_object good = row(3, {0, 0, 0, 10, 20, 0});
        nx_test_reset();
        ASSERT_EQ(0, nxb_build_part(s.path("p.prt"), 1, {good, c.bad}, nullptr));
        nx_test_reset();
        program_run r =
            run_program(V4WRITE_PROGRAM, {"p.prt", "p.model", "T"}, s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(1, r.exit_code) << log;
        EXPECT_NE(std::string::npos, log.find(c.said)) << log;
        EXPECT_EQ(std::string::npos, r.output.find("successfully created")) << r.output;
        cws_file f;
        ASSERT_EQ(0, cws_read_file(s.path("p.model"), &f)) << log;
        EXPECT_EQ(1, pm_entries_of_type(f, 2)) << "the sound line alone";
        if (c.cat_type > 0) {
            EXPECT_EQ(c.of_type, pm_entries_of_type(f, c.cat_type));
        }
    }
}

}  // namespace
