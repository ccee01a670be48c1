// Replays a fuzz corpus (and the files of past findings) through the same
// walk as its fuzz target, in a normal build: every file must be walked
// without a crash or a sanitizer report.
//   fuzz_corpus_replay model|read_write|mask|gco_dump|nx_part|structure|nx_body_text|gco_dump_convert|cat_solids|plugin_options|nx_read|kernel_sweeps <directory or file>...
#include "fuzz/cat_model_walk.h"
#include "fuzz/cat_read_write.h"
#include "fuzz/cat_solids_walk.h"
#include "fuzz/cat_structure_walk.h"
#include "fuzz/gco_dump_convert_walk.h"
#include "fuzz/gco_dump_walk.h"
#include "fuzz/kernel_sweeps_walk.h"
#include "fuzz/mask_file_walk.h"
#include "fuzz/nx_body_text_walk.h"
#include "fuzz/nx_part_file_walk.h"
#include "fuzz/nx_read_walk.h"
#include "fuzz/plugin_options_walk.h"
#include "fuzz/stroke_engine_walk.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Returns 2 for an unknown target, 1 when there is nothing to replay and 0 once every file has
// been walked.
int main(int argc, char **argv)
{
    const std::string target = argc > 1 ? argv[1] : "";
    // The walks share one signature, so the target name only picks a function pointer and the rest
    // of main is the same for all. A new target needs a branch here and its name in the usage
    // text. An unknown or absent name gives null.
    void (*walk)(const uint8_t *, size_t) = target == "model"              ? walk_cat_model_bytes
                                            : target == "read_write"       ? read_write_cat_model_bytes
                                            : target == "mask"             ? walk_mask_file_bytes
                                            : target == "gco_dump"         ? walk_gco_dump_bytes
                                            : target == "nx_part"          ? walk_nx_part_file_bytes
                                            : target == "structure"        ? walk_cat_structure_bytes
                                            : target == "nx_body_text"     ? walk_nx_body_text_bytes
                                            : target == "gco_dump_convert" ? convert_gco_dump_bytes
                                            : target == "cat_solids"       ? read_cat_solids_bytes
                                            : target == "plugin_options"   ? walk_plugin_options_bytes
                                            : target == "nx_read"          ? read_nx_part_bytes
                                            : target == "kernel_sweeps"    ? sweep_kernel_bytes
                                            : target == "stroke_engine"    ? walk_stroke_engine_bytes
                                                                           : nullptr;
    if (!walk) {
        fprintf(stderr,
                "usage: fuzz_corpus_replay "
                "model|read_write|mask|gco_dump|nx_part|structure|nx_body_text|gco_dump_convert|cat_solids|"
                "plugin_options|nx_read|kernel_sweeps|stroke_engine "
                "<directory or file>...\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        // A directory gives its regular files only, and its subdirectories are not entered. A path
        // that does not exist is passed over, and a file reached by two arguments is walked twice.
        if (std::filesystem::is_directory(p)) {
            for (const auto &e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::exists(p)) {
            files.push_back(p);
        }
    }
    // A directory lists its files in no fixed order. Sorting keeps the replay order the same from
    // run to run, so a failure that depends on earlier files can be repeated.
    std::sort(files.begin(), files.end());
    // An empty list is a failure, so a mistyped or empty corpus path cannot pass as a good run.
    if (files.empty()) {
        fprintf(stderr, "fuzz_corpus_replay: no files\n");
        return 1;
    }
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration. An empty file gives size 0 and is still walked.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        walk(bytes.data(), bytes.size());
    }
    // The walks return no result. A crash or a fatal sanitizer report ends the process inside the
    // loop, so reaching this line is what stands for "0 failed".
    printf("%zu passed, 0 failed\n", files.size());
    return 0;
}
