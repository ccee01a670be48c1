// Runs parse_command_line_catia on option words after the three positional
// words, capturing standard output; and a table of word cases.
#ifndef QX_TESTS_FRAME_V4WRITE_PARSE_CATIA_H
#define QX_TESTS_FRAME_V4WRITE_PARSE_CATIA_H

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/command_line_catia.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace v4write_test {
struct parsed {
    int result;
    std::string out;
    std::string mask_file;
};

inline parsed parse_catia(const std::vector<std::string> &option_words)
{
    std::vector<std::string> all = {"vo2406_v4write", "part.prt", "out.model", "TITLE"};
    all.insert(all.end(), option_words.begin(), option_words.end());
    std::vector<char *> words;
    for (auto &w : all)
        words.push_back(&w[0]);
    words.push_back(nullptr);
    parsed r;
    translator_options.read_status = 0;
    testing::internal::CaptureStdout();
    r.result = parse_command_line_catia((int)all.size(), words.data(), &r.mask_file);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

static const translator_option_state &o = translator_options;
static const run_log_state &rlog = g_run_log;

struct word_case {
    std::vector<std::string> words;
    std::function<bool()> holds;
    std::string out;  // exact standard output
};

// Runs the cases through parse, a function of the words whose answer has
// the result and the output of the parse.
template <class Parse>
void run_cases_with(Parse parse, const std::vector<word_case> &cases)
{
    for (const auto &c : cases) {
        std::string line;
        for (const auto &w : c.words)
            line += w + " ";
        auto r = parse(c.words);
        EXPECT_EQ(r.result, 0) << line;
        EXPECT_TRUE(c.holds()) << line;
        EXPECT_EQ(r.out, c.out) << line;
    }
}

inline void run_cases(const std::vector<word_case> &cases)
{
    run_cases_with(parse_catia, cases);
}
}  // namespace v4write_test

#endif
