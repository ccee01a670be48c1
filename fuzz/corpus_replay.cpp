// Replays the fuzz corpus (and the files of past findings) through the same
// walk as the fuzz target, in a normal build: every file must be walked
// without a crash or a sanitizer report.
//   cat_model_corpus_replay <directory or file>...
#include "fuzz/cat_model_walk.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            for (const auto &e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::exists(p)) {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        fprintf(stderr, "cat_model_corpus_replay: no files\n");
        return 1;
    }
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        walk_cat_model_bytes(bytes.data(), bytes.size());
    }
    printf("%zu passed, 0 failed\n", files.size());
    return 0;
}
