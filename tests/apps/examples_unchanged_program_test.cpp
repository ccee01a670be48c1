// The example models a new user starts from, translated to NX parts and
// those parts back to CATIA V4 models: every output byte stays as it was
// when these figures were taken, time stamps aside. A change that is meant
// to change the outputs changes the figures with it.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The part with the texts of its time-stamp and owner attributes taken out.
std::string part_without_stamps(std::string text)
{
    for (const char *title : {"FILEOWNER", "FILESAVETIME", "MTIME"}) {
        const std::string key = std::string("\",\"title\":\"") + title + "\",\"type\":5}";
        const std::string open = "{\"text\":\"";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            size_t start = text.rfind(open, at);
            if (start == std::string::npos)
                break;
            start += open.size();
            text.erase(start, at - start);
            at = start + key.size();
        }
    }
    return text;
}

// The model with its time stamps blanked: in the header (its first 4096
// bytes), runs of eight or more digits and dots, in ASCII or EBCDIC.
std::string model_without_stamps(std::string bytes)
{
    auto stamp_byte = [](unsigned char c) {
        return (c >= '0' && c <= '9') || c == '.' || (c >= 0xF0 && c <= 0xF9) || c == 0x4B;
    };
    const size_t n = bytes.size() < 4096 ? bytes.size() : 4096;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && stamp_byte((unsigned char)bytes[j]))
            ++j;
        if (j - i >= 8)
            for (size_t k = i; k < j; ++k)
                bytes[k] = '#';
        i = j > i ? j : i + 1;
    }
    return bytes;
}

uint64_t fnv1a(const std::string &bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hex_of(uint64_t v)
{
    char text[24];
    snprintf(text, sizeof text, "0x%016llx", (unsigned long long)v);
    return text;
}

}  // namespace

TEST(ExamplesUnchanged, PartsAndModelsOfEveryExampleKeepTheirBytes)
{
    const struct {
        const char *name;
        std::vector<std::string> words;  // make_example_model's words after the path
        uint64_t part, model;
    } examples[] = {
        {"default", {}, 0xc8c6dbfa7c5c8cdcull, 0xf96f7a6eef7a79a2ull},
        {"texts", {"--texts"}, 0xe03989bb57392c80ull, 0x5d31dc88ad496a4eull},
        {"surfaces", {"surfaces"}, 0xca62a705e23eb520ull, 0xfcafa0477add1511ull},
        {"lines", {"1000"}, 0xb3fd72827c334d75ull, 0xcb8bed4ff9228f77ull},
        // The bulk model's layer 0 elements come back on layer 0 (not 254).
        {"bulk", {"500", "500"}, 0x3b39bf5a9b1a41d9ull, 0x541b260bba95102bull},
    };
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_PROG_FILE", s.path("progress.log")}};
    for (const auto &e : examples) {
        SCOPED_TRACE(e.name);
        const std::string stem = std::string("ex_") + e.name;
        std::vector<std::string> words = {stem + ".model"};
        if (!e.words.empty() && e.words[0] == "--texts")
            words.insert(words.begin(), "--texts");
        else
            words.insert(words.end(), e.words.begin(), e.words.end());
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, words, s.dir).exit_code);
        program_run read = run_program(v4read_program, {stem + ".model", stem + ".prt"}, s.dir, env);
        ASSERT_EQ(0, read.exit_code) << read.output;
        const std::string out = std::string("out_") + e.name + ".model";
        program_run write = run_program(V4WRITE_PROGRAM, {stem + ".prt", out, "", "noditto"}, s.dir, env);
        ASSERT_EQ(0, write.exit_code) << write.output;
        EXPECT_EQ(hex_of(e.part), hex_of(fnv1a(part_without_stamps(read_file(s.path(stem + ".prt"))))));
        EXPECT_EQ(hex_of(e.model), hex_of(fnv1a(model_without_stamps(read_file(s.path(out))))));
    }
}

// Drafts read with the word draft: the drafting example (a view that shows
// nothing, elements hidden and restyled in the other), the turned views
// and a draft of many views that each show all they hold, whose parts are
// the same bytes however the reader keeps the views' visibility.
TEST(ExamplesUnchanged, DraftsReadWithTheWordDraftKeepTheirBytes)
{
    const struct {
        const char *name;
        std::vector<std::string> words;  // make_example_model's words before the path
        uint64_t part;
    } drafts[] = {
        {"drafting", {"--drafting"}, 0x8fd54454e2d31e41ull},
        {"turned", {"--drafting", "--turned-views"}, 0x5cff64e3de31d868ull},
        {"views", {"--drafting", "--views", "12", "--elements", "30"}, 0xd0ed70580e5232c8ull},
    };
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_PROG_FILE", s.path("progress.log")}};
    for (const auto &d : drafts) {
        SCOPED_TRACE(d.name);
        const std::string stem = std::string("draft_") + d.name;
        std::vector<std::string> words = d.words;
        words.push_back(stem + ".model");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, words, s.dir).exit_code);
        program_run read = run_program(v4read_program, {stem + ".model", stem + ".prt", "draft"}, s.dir, env);
        ASSERT_EQ(0, read.exit_code) << read.output;
        EXPECT_EQ(hex_of(d.part), hex_of(fnv1a(part_without_stamps(read_file(s.path(stem + ".prt"))))));
    }
}
