/*
 * Runs the solid converter inside the process on a scratch copy of the input, with the kernel
 * state reset before and after. The paths are made once per process, so each call writes and
 * removes the same files.
 */
#include "fuzz/gco_dump_convert_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "parasolid/convert/solid_converter.h"
#include "platform/kernel_ki/kernel_testing.h"

#include <cstdio>
#include <string>
#include <vector>

void convert_gco_dump_bytes(const uint8_t *data, size_t size)
{
    static const std::string dump = fuzz_scratch_path("gco_convert_fuzz", ".gco");
    static const std::string stem = fuzz_scratch_path("gco_convert_fuzz", "_out");
    static const std::string progress = fuzz_scratch_path("gco_convert_fuzz", ".log");
    if (!write_fuzz_scratch(dump, data, size))
        return;
    // The words the NX writer sends by default.
    std::vector<std::string> words = {
        "solidconv361", dump,    stem,  "progress_file", progress,    "nocheck",       "pstolmodel", "3",
        "brep_prep",    "psver", "361", "pssew",         "fix_degen", "face_edge_tol", "0.000006",   "no_fix_pdegen"};
    std::vector<char *> argv;
    // argv points into the strings' own buffers, so words must not grow or change after this.
    for (std::string &w : words)
        argv.push_back(&w[0]);
    // The closing null is not counted: argc comes from words, which has 16 entries.
    argv.push_back(nullptr);
    kernel_test_reset();
    run_solid_converter(static_cast<int>(words.size()), argv.data());
    kernel_test_reset();
    for (const char *ending : {".xmt_txt", "-01.xmt_txt", "-02.xmt_txt"})
        remove((stem + ending).c_str());
    remove(progress.c_str());
    remove(dump.c_str());
}
