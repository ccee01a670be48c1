// v4read_vo2406 run on model files that the test-support writer builds: the
// same model in both machine forms shows the same title line, and each kind
// of damage ends the run with its own report.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Each instance owns one scratch directory: run() writes the model into it and passes it to the
// program as QXC_TEMP_DIR and TEMP, progress() reads the log back from it, and the destructor
// deletes it with everything inside. A log must therefore be read while the instance is still
// alive.
struct model_scratch {
    std::string dir = make_scratch_dir();
    ~model_scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    program_run run(const tmw_file &file, const std::string &name, const std::vector<std::string> &more = {}) const
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value; after a failed write the program is still run.
        EXPECT_TRUE(tmw_write(file, path(name)));
        std::vector<std::string> args = {path(name), "out.prt"};
        args.insert(args.end(), more.begin(), more.end());
        return run_program(v4read_program, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
    }
    std::string progress() const { return read_file(path("qxcprogresscu.log")); }
};

// The models have to be added before tmw_end_models closes the list. The result keeps its record
// positions in models[0], which the damage cases use to find what to change.
tmw_file one_model(const std::string &title, int form, double units = 1.0)
{
    tmw_file f;
    tmw_model m = tmw_example_model(title, form, units);
    tmw_add_model(f, m);
    tmw_end_models(f);
    return f;
}

// The title lines of a run's progress file.
std::string title_lines(const std::string &log)
{
    std::string out;
    size_t at = 0;
    // Searching again from the newline can't find the same label twice, and if the last line has
    // no newline, end is npos and the next find stops the loop.
    while ((at = log.find("    CATIA title   : ", at)) != std::string::npos) {
        size_t end = log.find('\n', at);
        out += log.substr(at, end - at + 1);
        at = end;
    }
    return out;
}
}  // namespace

TEST(ModelFileRun, AixAndMvsFormsShowTheSameTitleLine)
{
    model_scratch s;
    program_run aix = s.run(one_model("WING RIB 12-A", TMW_AIX), "aix.model");
    // Both runs use the same progress file name, so this log is read before the second run starts.
    // The comparison below also needs the second log to hold its own title line only.
    std::string aix_titles = title_lines(s.progress());
    // The second model differs in units as well as in form, so the equal title lines show that
    // neither affects the title.
    program_run mvs = s.run(one_model("WING RIB 12-A", TMW_MVS, 25.4), "mvs.model");
    std::string mvs_titles = title_lines(s.progress());
    EXPECT_EQ("    CATIA title   : WING RIB 12-A\n", aix_titles) << s.progress();
    EXPECT_EQ(aix_titles, mvs_titles);
    EXPECT_NE(std::string::npos, aix.output.find("    CATIA title   : WING RIB 12-A\n")) << aix.output;
    EXPECT_NE(std::string::npos, mvs.output.find("    CATIA title   : WING RIB 12-A\n")) << mvs.output;
}

TEST(ModelFileRun, ThirdModelBehindAForeignObjectIsOpenedByNumber)
{
    model_scratch s;
    tmw_file f;
    const char *titles[] = {"FIRST", "SECOND", "THIRD"};
    for (int i = 0; i < 3; ++i) {
        // The object goes in just before the third model, so "model 3" reaches THIRD only if the
        // count takes in models and not other objects.
        if (i == 2)
            tmw_add_foreign_object(f, 2);
        tmw_model m = tmw_example_model(titles[i], i == 1 ? TMW_MVS : TMW_AIX, 1.0);
        tmw_add_model(f, m);
    }
    tmw_end_models(f);
    s.run(f, "three.model", {"model", "3"});
    EXPECT_EQ("    CATIA title   : THIRD\n", title_lines(s.progress())) << s.progress();
}

// The line a run of a file of several models writes when no model was
// asked for by number, and no other.
std::string other_model_lines(const std::string &log)
{
    std::string out;
    size_t at = 0;
    while ((at = log.find("the file holds", at)) != std::string::npos) {
        // The match lies inside the line, so the start is looked for backwards to keep the prefix,
        // such as "INFO : ". With no newline before it the line is the log's first and begins at
        // 0.
        size_t begin = log.rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        size_t end = log.find('\n', at);
        out += log.substr(begin, end - begin + 1);
        at = end;
    }
    return out;
}

TEST(ModelFileRun, TenModelsReadWithoutTheWordModelNameTheCountAndTheWord)
{
    model_scratch s;
    tmw_file ten;
    for (int i = 1; i <= 10; ++i) {
        // A foreign object between two models is walked over, not counted.
        if (i == 6)
            tmw_add_foreign_object(ten, 3);
        // Odd numbers are AIX and even ones MVS, so reaching model 7 means passing models of both
        // forms.
        tmw_model m = tmw_example_model("MODEL " + std::to_string(i), i % 2 ? TMW_AIX : TMW_MVS, 1.0);
        tmw_add_model(ten, m);
    }
    tmw_end_models(ten);
    struct count_case {
        std::vector<std::string> words;
        const char *title;
        std::string line;  // the progress file's line about the other models
    };
    // The first and last cases both read model 1; only the run without the words may write the
    // line about the count. An empty line here means that no such line is allowed.
    const count_case cases[] = {
        {{}, "MODEL 1", "INFO : the file holds 10 models; model 1 was read - the word model K reads model K\n"},
        {{"model", "7"}, "MODEL 7", ""},
        {{"model", "1"}, "MODEL 1", ""},
    };
    for (const count_case &c : cases) {
        program_run r = s.run(ten, "ten.model", c.words);
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_EQ(std::string("    CATIA title   : ") + c.title + "\n", title_lines(log)) << log;
        EXPECT_EQ(c.line, other_model_lines(log)) << log;
        EXPECT_EQ("CATIA->UG returning completion code 0", last_line(log));
    }
    // One model alone: nothing to say.
    s.run(one_model("ALONE", TMW_AIX), "one.model");
    EXPECT_EQ("", other_model_lines(s.progress())) << s.progress();
}

// One way to make a run fail. An empty damage leaves the file sound, so that the failure comes
// from the model number alone.
struct run_damage {
    const char *name;
    std::function<void(tmw_file &)> damage;
    int model;
    std::vector<std::string> reports;  // lines of the progress file, in order
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of run_damage;
// failing cases are then printed by name.
void PrintTo(const run_damage &c, std::ostream *os)
{
    *os << c.name;
}

class ModelFileRunDamage : public ::testing::TestWithParam<run_damage> {};

TEST_P(ModelFileRunDamage, EndsWithItsReportAndCode1)
{
    const run_damage &c = GetParam();
    model_scratch s;
    tmw_file f = one_model("DAMAGED", TMW_AIX);
    // Calling an empty std::function would throw, and SecondModelOfAOneModelFile has none.
    if (c.damage)
        c.damage(f);
    std::vector<std::string> more;
    // Model 1 is asked for by giving no words at all.
    if (c.model != 1)
        more = {"model", std::to_string(c.model)};
    program_run r = s.run(f, "damaged.model", more);
    EXPECT_EQ(1, r.exit_code) << r.output;
    std::string log = s.progress();
    // The reports are searched for from this line on, each after the end of the one before, which
    // checks their order too. Without this line there is no starting point, hence ASSERT.
    size_t at = log.find("Error: opening the required CATIA model file\n");
    ASSERT_NE(std::string::npos, at) << log;
    for (const std::string &line : c.reports) {
        size_t next = log.find(line, at);
        EXPECT_NE(std::string::npos, next) << line << "\n---\n" << log;
        // A missing report leaves the position where it was, so the remaining ones are still
        // checked.
        if (next != std::string::npos)
            at = next + line.size();
    }
    EXPECT_EQ("CATIA->UG returning completion code 1", last_line(log));
}

// The search resumes after the report's own newline, so the two leading ones here demand two
// further line ends before the note.
const char *const k_ftp_note = "\n\nNote : This can be caused by ascii FTP to a PC\n";

// The lambda at the end makes the test names, so each name must be unique and hold no blanks.
// 0xFFFFFF00 is -256 as a signed word: still divisible by 4, so only its sign is wrong. Record
// numbers start at 1 and records are 80 bytes long: for record 3, CutInsideARecord cuts at 2 * 80
// + 30 = 190, 30 bytes into it.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ModelFileRunDamage,
    ::testing::Values(run_damage{"NonBlankPointerWord",
                                 [](tmw_file &f) { tmw_set_word(f, f.models[0].data_pointer, 5, 0x20202020u); },
                                 1,
                                 {"Error: Invalid character in pointer record\n", k_ftp_note}},
                      run_damage{"LengthNotDivisibleBy4",
                                 [](tmw_file &f) {
                                     int r = f.models[0].model_pointer;
                                     // One more than a multiple of 4 is never a multiple itself:
                                     // 80 would become 81.
                                     tmw_set_word(f, r, 0, tmw_get_word(f, r, 0) + 1);
                                 },
                                 1,
                                 {"Error: Internal pointer not divisible by 4\n", k_ftp_note}},
                      run_damage{"NegativeLength",
                                 [](tmw_file &f) { tmw_set_word(f, f.models[0].index_pointer, 0, 0xFFFFFF00u); },
                                 1,
                                 {"Error: Internal pointer not positive\n", k_ftp_note}},
                      run_damage{"CutInsideARecord",
                                 [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].index_pointer - 1) * 80 + 30); },
                                 1,
                                 {"Error: Unexpected end of file found\n", k_ftp_note}},
                      run_damage{"CutInsideData",
                                 [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].data_first_byte) + 40); },
                                 1,
                                 {"Error: Model data too big\n"}},
                      run_damage{"CutInsideIndex",
                                 [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].index_first_byte) + 40); },
                                 1,
                                 {"Error: Model index too big\n"}},
                      run_damage{"SecondModelOfAOneModelFile", nullptr, 2, {"Error: code 217\n"}}),
    [](const ::testing::TestParamInfo<run_damage> &info) { return std::string(info.param.name); });
