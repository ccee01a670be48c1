// Runs a read-leg option parser on an argument vector built from words,
// capturing standard output; and the cases of word tables, as the tests of
// vo2406_v4write's parser run them.
#ifndef QX_TESTS_PLUGIN_OPTIONS_READ_LEG_PARSE_H
#define QX_TESTS_PLUGIN_OPTIONS_READ_LEG_PARSE_H

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/options/option_fields.h"
#include "plugin/options/read_leg_options.h"
#include "tests/frame/v4write/parse_catia.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace read_leg_test {
struct parsed {
    int result;
    std::string out;
    std::string mask_path;
};

typedef int (*read_leg_parser)(int count, char **arguments, char *mask_path, size_t mask_size);

// The whole vector as the loaded-part export builds it: the program, the
// NX part, the output file and the title, then the words.
inline std::vector<std::string> catia_v4_vector(const std::vector<std::string> &words)
{
    std::vector<std::string> all = {"vu_z4udiru", "bracket.prt", "bracket.model", "BRACKET"};
    all.insert(all.end(), words.begin(), words.end());
    return all;
}

inline parsed run_parser(read_leg_parser parse, std::vector<std::string> all, size_t mask_size = 256)
{
    std::vector<char *> argv;
    for (auto &w : all)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    // The caller's buffer holds an earlier name until the parse empties it.
    std::vector<char> mask(mask_size + 1, '\0');
    snprintf(mask.data(), mask.size(), "%s", "earlier.mask");
    parsed r;
    testing::internal::CaptureStdout();
    r.result = parse((int)all.size(), argv.data(), mask.data(), mask_size);
    r.out = testing::internal::GetCapturedStdout();
    r.mask_path = mask_size ? std::string(mask.data()) : std::string();
    return r;
}

// Parses a copy of the vector and then overwrites every text of the copy,
// as the driver's vector is gone by the time the read leg runs.
inline void parse_then_overwrite(read_leg_parser parse, const std::vector<std::string> &all)
{
    std::vector<std::string> copy = all;
    run_parser(parse, copy);
    for (auto &w : copy)
        w.assign(w.size(), '#');
}

inline parsed parse_v4(const std::vector<std::string> &words)
{
    return run_parser(parse_catia_v4_read_options, catia_v4_vector(words));
}

static const translator_option_state &o = translator_options;
static const run_log_state &rlog = g_run_log;

using v4write_test::word_case;

// The names of the fields that differ from before, each followed by a blank.
inline std::string changed_names(const std::vector<option_field_value> &before)
{
    std::string names;
    for (const auto &f : changed_option_fields(before, list_option_fields("")))
        names += f.name + " ";
    return names;
}

inline void run_v4_cases(const std::vector<word_case> &cases)
{
    v4write_test::run_cases_with(parse_v4, cases);
}
}  // namespace read_leg_test

#endif
