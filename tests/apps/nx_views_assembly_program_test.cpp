// make_example_part --views-assembly and vo2406_v4write's model views of
// it, as a new user runs them: the view hiding the turned sub lists its
// bit string with the sub's ditto bit clear, the exploded view is marked
// and the lifted sub carries its exploded position.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The bit of gco id `id` in the listing's line of the view (64 bits a
// line, groups "%5d %d%d%d%d%d%d%d%d "), '?' when the listing lacks it.
char listed_bit(const std::string &log, const std::string &view, int id)
{
    const std::string head = "View ent vis bitmask (nbits = ";
    size_t at = log.find(head);
    for (; at != std::string::npos; at = log.find(head, at + 1)) {
        size_t end = log.find('\n', at);
        if (log.compare(end - view.size() - 2, view.size() + 2, "'" + view + "'") == 0)
            break;
    }
    if (at == std::string::npos)
        return '?';
    size_t line = log.find('\n', at) + 1;
    for (int skip = 0; skip < id / 64; skip++)
        line = log.find('\n', line) + 1;
    char group[16];
    std::snprintf(group, sizeof group, "%5d ", id / 8 * 8);
    size_t g = log.find(group, line);
    return g == std::string::npos ? '?' : log[g + 6 + id % 8];
}

TEST(NxViewsAssemblyProgram, HiddenAndExplodedComponentsReachTheProgressFile)
{
    scratch_dir dir;
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--views-assembly", "top_views.prt"}, dir.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run read = run_program(V4WRITE_PROGRAM, {"top_views.prt", "o.model", "T", "read_views", "print_vismask"},
                                   dir.dir, {{"QXL_DEBUG", "1"}, {"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
    std::string log = read_file(dir.path("qxcprogressuc.log"));
    ASSERT_EQ(0, read.exit_code) << read.output << log;
    // The dittos by their lines "gco id N NX id T catia id C ident NAME".
    auto ditto_id = [&](const std::string &name) {
        size_t at = log.find(" ident " + name + " ");
        size_t start = log.rfind("gco id ", at);
        return at == std::string::npos ? -1 : std::atoi(log.c_str() + start + 7);
    };
    int sub1 = ditto_id("SUB_1"), sub2 = ditto_id("SUB_2");
    ASSERT_GT(sub1, 0) << log;
    ASSERT_GT(sub2, 0);
    EXPECT_EQ('0', listed_bit(log, "HIDE", sub2)) << log;
    EXPECT_EQ('1', listed_bit(log, "HIDE", sub1));
    EXPECT_EQ('1', listed_bit(log, "EXPLODED", sub2));
    EXPECT_NE(std::string::npos, log.find("INFO : VIEW_TYPE Exploded added on view gco id"));
    EXPECT_NE(std::string::npos,
              log.find("INFO : QX_ATTR_EXPLODED of ditto id " + std::to_string(sub1) +
                       " in view 'EXPLODED': rotation columns (1.000000 0.000000 0.000000) (0.000000 1.000000 "
                       "0.000000) (0.000000 0.000000 1.000000), translation (0.000000 0.000000 50.000000)"))
        << log;
    EXPECT_EQ(std::string::npos, log.find("is not built yet"));
}

}  // namespace
