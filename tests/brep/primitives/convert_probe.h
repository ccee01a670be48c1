// tools/brep_probe's convert stage run as a user would, with the filed body
// read back by tools/kernel_list --mm: its exit codes, its lines and the
// body's check, volume and area.
#ifndef QX_TESTS_BREP_PRIMITIVES_CONVERT_PROBE_H
#define QX_TESTS_BREP_PRIMITIVES_CONVERT_PROBE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/apps/run_program.h"

struct convert_probe_run {
    program_run probe;
    program_run list;  // empty when the probe failed
    double volume = -1, area = -1;
    bool valid = false;
};

// The number after `key` in the text, or -1.
inline double convert_probe_number(const std::string &text, const std::string &key)
{
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + key.size(), nullptr);
}

// brep_probe KIND convert ARGS --xmt c.xmt_txt, then kernel_list --mm on
// the file in a scratch folder.
inline convert_probe_run run_convert_probe(const std::vector<std::string> &args)
{
    scratch_dir dir;
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
    std::vector<std::string> a = args;
    a.push_back("--xmt");
    a.push_back("c.xmt_txt");
    convert_probe_run r;
    r.probe = run_program_unprivileged(BREP_PROBE_PROGRAM, a, dir.dir);
    if (r.probe.exit_code != 0)
        return r;
    r.list = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "c.xmt_txt"}, dir.dir);
    r.volume = convert_probe_number(r.list.output, "volume ");
    r.area = convert_probe_number(r.list.output, " area ");
    r.valid = r.list.output.find("check valid") != std::string::npos;
    return r;
}

#endif
