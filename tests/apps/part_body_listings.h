// The bodies of a part v4read_vo2406 wrote, listed twice for the
// end-to-end tests: by nxpart_list (the part's own records) and by
// kernel_list (Open CASCADE on the transmit file beside the part, in
// millimetres, with its own checker's verdict).
#ifndef QX_TESTS_APPS_PART_BODY_LISTINGS_H
#define QX_TESTS_APPS_PART_BODY_LISTINGS_H

#include "nxpart_bodies.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// One body line of kernel_list: volume (mm^3), area (mm^2), centre (mm),
// verdict.
struct kernel_listed_body {
    double volume = -1, area = -1, centre[3] = {0, 0, 0};
    bool valid = false;
};

inline std::vector<kernel_listed_body> kernel_listed_bodies(const std::string &listing)
{
    std::vector<kernel_listed_body> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t v = line.find(" volume "), a = line.find(" area "), c = line.find(" centre (");
        if (line.compare(0, 5, "body ") != 0 || v == std::string::npos || a == std::string::npos)
            continue;
        kernel_listed_body b;
        b.volume = std::atof(line.c_str() + v + 8);
        b.area = std::atof(line.c_str() + a + 6);
        if (c != std::string::npos)
            sscanf(line.c_str() + c + 9, "%lf, %lf, %lf", &b.centre[0], &b.centre[1], &b.centre[2]);
        b.valid = line.find("check valid") != std::string::npos;
        out.push_back(b);
    }
    return out;
}

struct part_body_listings {
    std::vector<nxpart_body> bodies;
    std::vector<kernel_listed_body> kernel;
};

// Both listings of the part at the path, the programs run in dir.
inline part_body_listings list_part_bodies(const std::string &part, const std::string &dir)
{
    part_body_listings l;
    const std::string xmt = part + ".xmt_txt";
    const program_run list = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, part}, dir);
    EXPECT_EQ(0, list.exit_code) << list.output;
    l.bodies = nxpart_bodies(list.output);
    const program_run kernel = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, dir);
    EXPECT_EQ(0, kernel.exit_code) << kernel.output;
    l.kernel = kernel_listed_bodies(kernel.output);
    return l;
}

// The one body named so; null (and a failure) when there is none or more.
inline const nxpart_body *only_body_named(const std::vector<nxpart_body> &bodies, const std::string &name)
{
    const nxpart_body *found = nullptr;
    int count = 0;
    for (const nxpart_body &b : bodies)
        if (b.name == name)
            found = &b, ++count;
    EXPECT_EQ(1, count) << name;
    return count == 1 ? found : nullptr;
}

// make_example_model --csg with the words after it into the directory's
// c.model; its exit code.
inline int make_csg_example(const std::string &dir, const std::vector<std::string> &words)
{
    std::vector<std::string> made = {"--csg"};
    made.insert(made.end(), words.begin(), words.end());
    made.push_back(dir + "/c.model");
    return run_program(MAKE_EXAMPLE_PROGRAM, made, dir).exit_code;
}

// v4read_vo2406 on the directory's c.model into its c.prt with the words,
// its temporary files in the directory; its exit code.
inline int translate_csg_example(const std::string &dir, const std::vector<std::string> &words)
{
    std::vector<std::string> args = {dir + "/c.model", dir + "/c.prt"};
    args.insert(args.end(), words.begin(), words.end());
    return run_program(V4READ_PROGRAM, args, dir,
                       {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}})
        .exit_code;
}

#endif
