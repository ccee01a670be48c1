// The NX example parts with notes, dimensions, GD&T, surface finishes and
// drawings to CATIA V4 as a new user runs them, one word each, judged from
// the written model's own records (the test decoder, not the project's
// reader): every string the store gave is written in the order NX lists
// it, no model text is blank, a multi-line note's first line stands above
// its second, a rendered read gives the strokes, and the run ends with 0
// exactly when its progress file holds no ERROR line.
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_written_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct pmi_row {
    const char *part;  // the make_example_part form
    std::vector<std::string> words;
    std::vector<std::string> strings;  // found in this order among the model's texts
    int least_lines;                   // 3D lines at least (strokes, frames, leaders)
};

bool pmi_blank(const std::string &s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}

// Whether want is found in got in its order (other strings between).
bool pmi_in_order(const std::vector<std::string> &want, const std::vector<std::string> &got, std::string *missing)
{
    size_t at = 0;
    for (const std::string &w : want) {
        while (at < got.size() && got[at] != w)
            ++at;
        if (at == got.size()) {
            *missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace

TEST(PmiAnnotationsToV4, EveryStringTheStoreGivesIsWritten)
{
    const std::vector<std::string> notes = {"FIRST ENTRY", "SECOND ENTRY", "NOTE 1", "WELD",
                                            "DEPTH 10",    "Ra 1.6",       "MILLED", "=",
                                            "X 10.00",     "Y 20.00",      "Z 0.00", "ACME (X1) B, C - D",
                                            "X 10.000",    "K 0.000",      "A1"};
    // A linked read gives the semantic records only (its notes are the
    // reading side's).
    const std::vector<std::string> linked = {"Ra 1.6", "MILLED", "=", "ACME (X1) B, C - D", "A1"};
    const pmi_row rows[] = {
        {"--pmi", {"read_gdt"}, notes, 1},
        {"--pmi", {"read_semantic_pmi"}, notes, 1},
        {"--pmi", {"read_linked_pmi"}, linked, 100},
        {"--pmi", {"read_pmi"}, {}, 100},
        {"--drafting", {"draft"}, {"AB", "30", "7", "L"}, 0},
    };
    scratch_dir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", "pmi.prt"}, dir.dir).exit_code);
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", "drafting.prt"}, dir.dir).exit_code);
    int n = 0;
    for (const pmi_row &r : rows) {
        SCOPED_TRACE(std::string(r.part) + " " + r.words[0]);
        const std::string model = "m" + std::to_string(n++) + ".model";
        std::vector<std::string> args = {std::string(r.part) == "--pmi" ? "pmi.prt" : "drafting.prt", model, "T"};
        args.insert(args.end(), r.words.begin(), r.words.end());
        const program_run run = run_program(V4WRITE_PROGRAM, args, dir.dir, env);
        const std::string log = read_file(dir.path("qxcprogressuc.log"));
        const bool errors = log.find("\nERROR") != std::string::npos || log.find("\nError") != std::string::npos;
        EXPECT_EQ(errors ? 1 : 0, run.exit_code) << log;

        const cwt_model m = read_cat_written_texts(dir.path(model));
        ASSERT_EQ(0, m.status);
        EXPECT_TRUE(m.faults.empty()) << m.faults[0];
        std::vector<std::string> strings;
        for (const cwt_text3d &t : m.texts) {
            EXPECT_FALSE(pmi_blank(t.chars)) << "a blank model text at " << t.origin[0] << " " << t.origin[1];
            strings.push_back(t.chars);
        }
        for (const cwt_text2d &t : m.texts2d)
            strings.push_back(t.chars);
        std::string missing;
        EXPECT_TRUE(pmi_in_order(r.strings, strings, &missing)) << "'" << missing << "' missing";
        EXPECT_GE(int(m.lines.size()), r.least_lines);
        // The two-line note: its first line above its second, one pitch.
        const cwt_text3d *first = nullptr, *second = nullptr;
        for (const cwt_text3d &t : m.texts) {
            first = t.chars == "FIRST ENTRY" ? &t : first;
            second = t.chars == "SECOND ENTRY" ? &t : second;
        }
        if (first && second) {
            EXPECT_GT(first->origin[1], second->origin[1]);
            EXPECT_TRUE(first->angle_form && second->angle_form);
        }
    }
}
