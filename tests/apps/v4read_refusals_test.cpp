// v4read_vo2406 on models that a damaged file or a huge one can make: each
// run ends quickly, names what it could not carry over and ends with a
// non-zero completion code, never "successfully created" with data lost.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
// A run that hangs never ends; one that refuses ends in well under a second
// on an idle machine. The bound leaves room for the sanitizers and a machine
// loaded by parallel tests: 5 seconds, or four times what a whole translation
// of a small valid model takes right now, whichever is longer.
double quick_bound();

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The model of points and lines of the reader tests, as a file.
bool write_points_and_lines(const std::string &path)
{
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    return tmw_write(f, path);
}

double quick_bound()
{
    static double bound = 0;
    if (bound == 0) {
        scratch_dir base;
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        const auto start = std::chrono::steady_clock::now();
        write_part_of_model(m, base.dir, "reference.model", "reference.prt");
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bound = std::max(5.0, 4 * took);
    }
    return bound;
}

// The 32-bit word at a byte of the file (a multiple of 4).
void set_file_word(tmw_file &f, size_t byte, uint32_t value)
{
    tmw_set_word(f, int(byte / 80) + 1, int(byte % 80) / 4, value);
}
uint32_t file_word(const tmw_file &f, size_t byte)
{
    return tmw_get_word(f, int(byte / 80) + 1, int(byte % 80) / 4);
}

struct refusal_run : scratch_dir {
    program_run result;
    std::string log;
    double seconds = 0;

    void run(tmw_model &m, const std::vector<std::string> &more = {})
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        run(f, more);
    }
    void run(const tmw_file &f, const std::vector<std::string> &more = {})
    {
        ASSERT_TRUE(tmw_write(f, path("m.model")));
        std::vector<std::string> args = {"m.model", "out.prt"};
        args.insert(args.end(), more.begin(), more.end());
        auto start = std::chrono::steady_clock::now();
        result = run_program(V4READ_PROGRAM, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log = read_file(path("qxcprogresscu.log"));
    }
};

// A model of a plane and conic curves on it (eccentricity, centre offsets,
// size, rotation, start, end), each followed by a point that must still
// be written.
tmw_model conics_model(const std::vector<std::vector<double>> &conics)
{
    tmw_model m;
    m.title = "DAMAGED CONICS";
    std::vector<int> chained;
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_plane_element("PLN1", o, u, v, TMW_AIX));
    int plane = chained.back();
    for (size_t i = 0; i < conics.size(); ++i) {
        double values[7];
        for (int k = 0; k < 7; ++k)
            values[k] = conics[i][size_t(k)];
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_conic_element("CON" + std::to_string(i + 1), plane, values, TMW_AIX));
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("PT" + std::to_string(i + 1), double(i), 0, 0, TMW_AIX));
    }
    tmw_chain_workspace(m, chained);
    return m;
}
}  // namespace

// A circle whose angles are 1e17 and 1e17 - 16 once hung the writer: adding a
// turn to 1e17 changes nothing. Angles that are not finite or beyond 1e6
// radians were written as full curves without a word.
TEST(V4readRefusals, ConicsWithDamagedAnglesAreRefusedQuicklyAndCounted)
{
    const double nan = std::nan("");
    struct conic_case {
        const char *name;
        std::vector<double> values;
        const char *refusal;  // the line that names what was refused
    } cases[] = {
        {"huge circle", {0, 0, 0, 5, 0, 1e17, 1e17 - 16}, "Error - arc start/end angle 1e+17, 1e+17 out of range"},
        {"ellipse beyond 1e6", {0.6, 0, 0, 5, 0, 2e6, 1}, "Error - ellipse start/end angle"},
        // The reader refuses a NaN before the writer sees it.
        {"circle with a NaN angle", {0, 0, 0, 5, 0, nan, 1}, "Error: for catia id"},
    };
    for (const conic_case &c : cases) {
        refusal_run r;
        tmw_model m = conics_model({c.values});
        r.run(m);
        EXPECT_LT(r.seconds, quick_bound()) << c.name;
        EXPECT_EQ(1, r.result.exit_code) << c.name << "\n" << r.log;
        EXPECT_NE(std::string::npos, r.log.find(c.refusal)) << c.name << "\n" << r.log;
        EXPECT_EQ(std::string::npos, r.log.find("successfully created")) << c.name << "\n" << r.log;
    }
}

namespace {
tmw_sub_record named(const std::string &name)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, TMW_AIX);
    return s;
}

tmw_sub_record doubles(int number, int count)
{
    tmw_sub_record s{number, {}};
    for (int i = 0; i < count; ++i)
        tmw_put_double(s.data, 1.0 + i, TMW_AIX);
    return s;
}

tmw_element raw_element(const std::string &name, int type, int subtype, std::vector<tmw_sub_record> subs)
{
    tmw_element e;
    e.type = type;
    e.subtype = subtype;
    e.subs.push_back(named(name));
    for (tmw_sub_record &s : subs)
        e.subs.push_back(s);
    return e;
}

}  // namespace

// Solid elements that cannot be read are named in the progress file, once
// each, and the run ends with code 1: a face the face reader cannot make, a
// volume without faces; a skin without faces and a skin definition without
// skins are left out with their warnings. The face reader's stand-in once
// answered with a value the faces pass skipped without a word.
TEST(V4readRefusals, SolidElementsThatCannotBeReadAreNamedOnce)
{
    tmw_model m;
    m.title = "SOLIDS NOT READ";
    std::vector<int> chained;
    auto add = [&](const tmw_element &e) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    };
    // A face the face reader cannot make: read, refused and counted.
    add(raw_element("FACE1", 6, 0, {doubles(2, 12)}));
    add(raw_element("VOL1", 7, 0, {doubles(2, 12)}));
    add(raw_element("SKIN1", 13, 0, {doubles(2, 4)}));
    add(raw_element("SKD1", 35, 0, {doubles(2, 4)}));
    // A point that is read, so that the run goes on to its final box.
    add(tmw_point_element("PT1", 1, 2, 3, TMW_AIX));
    tmw_chain_workspace(m, chained);

    refusal_run r;
    r.run(m, {});
    EXPECT_EQ(1, r.result.exit_code) << r.log;
    for (const char *line :
         {"Error: processing body ", "sub-entity found with no faces\n", "Warning: SKD found with no history\n"})
        EXPECT_EQ(1u, count_of(r.log, line)) << line << "\n" << r.log;
    EXPECT_EQ(0u, count_of(r.log, "not built yet - catia id")) << r.log;
    EXPECT_EQ(std::string::npos, r.log.find("successfully created")) << r.log;
    EXPECT_NE(std::string::npos, r.log.find("read errors in translation")) << r.log;
}

// The element count stops after 50,000 elements and sizes the store; the
// walk once stopped at the store's capacity too, so that with a tag list
// every element past about 150,000 was never looked at and the run ended
// with code 0.
TEST(V4readRefusals, TheLastLineOfALargeModelIsReadByItsTag)
{
    const int n = 100000;
    tmw_model m;
    m.title = "LARGE MODEL";
    std::vector<int> chained;
    chained.reserve(size_t(2 * n));
    m.elements.reserve(size_t(2 * n + 1));
    for (int i = 1; i <= n; ++i) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
    }
    for (int i = 1; i <= n; ++i) {
        const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 5, 0};
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_line_element("L" + std::to_string(i), a, b, TMW_AIX));
    }
    tmw_chain_workspace(m, chained);
    refusal_run r;
    r.run(m, {"read_tag", "L" + std::to_string(n)});
    EXPECT_EQ(0, r.result.exit_code) << r.log.substr(0, 4000);
    EXPECT_NE(std::string::npos, r.log.find("ident L100000 layer 0 processed")) << r.log.substr(0, 4000);
    EXPECT_EQ(std::string::npos, r.log.find("Error")) << r.log.substr(0, 4000);
}

// One changed byte of a model file: an element's DATA address outside the
// DATA block, or a curve whose sub-record count is broken. The run once
// wrote what was left, said "successfully created" and ended with code 0.
TEST(V4readRefusals, DamageThatHidesAnElementIsReportedAndCounted)
{
    for (const char *damage : {"data address", "sub-record count"}) {
        tmw_model m = conics_model({{0, 0, 0, 5, 0, 0, 1}});
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        const tmw_model_records &r = f.models[0];
        if (std::string(damage) == "data address") {
            // Point PT1: the top byte of entry word 5 makes the address negative.
            const tmw_element &e = m.elements[2];
            size_t word5 = size_t(r.index_first_byte) + size_t(e.index_dw - 1) * 8 + 20;
            set_file_word(f, word5, file_word(f, word5) | 0x80000000u);
        } else {
            // Conic CON1: its record says it holds no sub-record.
            const tmw_element &e = m.elements[1];
            size_t at = size_t(r.data_first_byte) + size_t(e.data_dw - 1) * 8 + 8;
            set_file_word(f, at, file_word(f, at) & 0xFFFF0000u);
        }
        refusal_run run;
        run.run(f);
        EXPECT_EQ(1, run.result.exit_code) << damage << "\n" << run.log;
        EXPECT_EQ(1u, count_of(run.log, "Error: damaged model")) << damage << "\n" << run.log;
        EXPECT_EQ(std::string::npos, run.log.find("successfully created")) << damage << "\n" << run.log;
    }
}

// Outside input as a new user might give it: a device as the model, the
// model as its own output, a FIFO as the mask file, a range end beyond
// every number. Each run ends within a second with a message and a
// non-zero code, and no file that existed is changed.
TEST(V4readRefusals, HostileInputsEndQuicklyWithACodeAndChangeNoFile)
{
    refusal_run base;
    ASSERT_TRUE(write_points_and_lines(base.path("m.model")));
    const std::string model_bytes = read_file(base.path("m.model"));
    {
        std::ofstream(base.path("old.prt")) << "an existing part";
    }
    ASSERT_EQ(0, mkfifo(base.path("mask.fifo").c_str(), 0600));
    ASSERT_EQ(0, mkfifo(base.path("fifo.prt").c_str(), 0600));
    std::filesystem::create_directory(base.path("folder.prt"));
    std::filesystem::create_symlink("m.model", base.path("link.prt"));
    struct hostile {
        const char *name;
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {"device as the model", {"/dev/zero", "old.prt"}, "not a regular file"},
        {"model as its own output", {"m.model", "m.model"}, "names the CATIA input file"},
        {"model through a link that the added .prt names", {"m.model", "link"}, "nothing written"},
        {"FIFO as the mask file", {"m.model", "out1.prt", "mask", "mask.fifo"}, "is not a regular file"},
        {"FIFO as the output", {"m.model", "fifo.prt"}, "fifo.prt exists and is not a regular file"},
        {"folder as the output", {"m.model", "folder.prt"}, "folder.prt exists and is not a regular file"},
        {"range end beyond every number",
         {"m.model", "out2.prt", "to", "99999999999999999999"},
         "TO parameter invalid"},
    };
    for (const hostile &c : cases) {
        auto start = std::chrono::steady_clock::now();
        program_run r = run_program(V4READ_PROGRAM, c.args, base.dir, {{"QXC_TEMP_DIR", base.dir}, {"TEMP", base.dir}});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string log = read_file(base.path("qxcprogresscu.log"));
        EXPECT_LT(seconds, quick_bound()) << c.name;
        EXPECT_NE(0, r.exit_code) << c.name << "\n" << log;
        EXPECT_NE(std::string::npos, (log + r.output).find(c.message)) << c.name << "\n" << log << r.output;
        EXPECT_EQ(model_bytes, read_file(base.path("m.model"))) << c.name;
        EXPECT_EQ("an existing part", read_file(base.path("old.prt"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(base.path("m.model.prt"))) << c.name;
    }
    struct stat st;
    EXPECT_TRUE(lstat(base.path("fifo.prt").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_directory(base.path("folder.prt")));
}

// A MODEL section whose master workspace word is beyond every INDEX entry
// once overflowed the walk's arithmetic; it is a damaged model now.
TEST(V4readRefusals, AHugeWorkspaceNumberIsDamageNotArithmetic)
{
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    tmw_set_model_byte(f, 0, 648, 0x7F);
    for (int b = 649; b < 652; ++b)
        tmw_set_model_byte(f, 0, b, 0xFF);
    refusal_run r;
    r.run(f);
    EXPECT_LT(r.seconds, quick_bound());
    EXPECT_EQ(1, r.result.exit_code) << r.log;
    EXPECT_EQ(std::string::npos, r.log.find("successfully created")) << r.log;
}

// A run whose masks select nothing translates nothing and releases its
// store: the model's design entry once leaked, which the sanitizers' leak
// check reports on standard error.
TEST(V4readRefusals, ARunThatTranslatesNothingReleasesItsStore)
{
    refusal_run r;
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    std::ofstream(r.path("off.txt")) << "OFF ALL\n";
    r.run(m, {"mask", r.path("off.txt")});
    EXPECT_NE(std::string::npos, r.log.find("No entities found")) << r.log;
    EXPECT_EQ(std::string::npos, r.result.output.find("LeakSanitizer")) << r.result.output;
}

// With a debug level the NX session writes a system log of its own into
// the temporary directory; the session is ended on the way out, so the
// log never outlives the run.
TEST(V4readRefusals, NoSessionLogIsLeftBehind)
{
    refusal_run r;
    ASSERT_TRUE(write_points_and_lines(r.path("m.model")));
    std::string tmp = r.path("tmp");
    std::filesystem::create_directory(tmp);
    program_run run = run_program(V4READ_PROGRAM, {"m.model", "out.prt", "debug_level", "5"}, r.dir,
                                  {{"QXC_TEMP_DIR", r.dir}, {"TEMP", r.dir}, {"TMPDIR", tmp}});
    EXPECT_EQ(0, run.exit_code) << run.output;
    EXPECT_TRUE(std::filesystem::exists(r.path("out.prt")));
    for (const auto &e : std::filesystem::directory_iterator(tmp))
        ADD_FAILURE() << "left behind: " << e.path();
}

// An output name without ".prt" gets it; the progress file and the final
// box name the file actually written, not the name typed.
TEST(V4readRefusals, TheFinalBoxNamesThePartFileWritten)
{
    refusal_run r;
    ASSERT_TRUE(write_points_and_lines(r.path("m.model")));
    program_run run =
        run_program(V4READ_PROGRAM, {"m.model", "plain"}, r.dir, {{"QXC_TEMP_DIR", r.dir}, {"TEMP", r.dir}});
    std::string log = read_file(r.path("qxcprogresscu.log"));
    EXPECT_EQ(0, run.exit_code) << log;
    EXPECT_TRUE(std::filesystem::exists(r.path("plain.prt")));
    EXPECT_NE(std::string::npos, log.find("INFO : NX part file plain.prt\n")) << log;
    EXPECT_NE(std::string::npos, log.find("* plain.prt ")) << log;
    EXPECT_EQ(std::string::npos, log.find("* plain ")) << log;
}

namespace {
// The element named `name` of the model, by its identifier sub-record.
tmw_element *element_named(tmw_model &m, const std::string &name, int form)
{
    const tmw_bytes ident = tmw_point_element(name, 0, 0, 0, form).subs[0].data;
    for (tmw_element &e : m.elements)
        if (!e.subs.empty() && e.subs[0].data == ident)
            return &e;
    return nullptr;
}

// Puts `damaged` in the place of the element of its name, in the same chain.
void replace_element(tmw_model &m, const std::string &name, const tmw_element &damaged)
{
    tmw_element *e = element_named(m, name, m.form);
    ASSERT_NE(nullptr, e) << name;
    const int next = e->chain_next;
    *e = damaged;
    e->chain_next = next;
}
}  // namespace

// A coordinate, a length or a count that no model holds: 1e300 either way,
// NaN, infinity. A coordinate of -1e300 once reached the NX part with code 0
// and "0 errors", and a damaged count threw out of the read. Each element is
// refused, named with the value it holds, counted, and the rest written; the
// bound is 1e8 model dimensions (the fixture's 1000 model units: 1e11).
TEST(V4readRefusals, ValuesPastAnyModelAreRefusedWithTheirElement)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const int form = TMW_AIX;
    const double o[3] = {0, 0, 0}, far[3] = {-1e300, 0, 0};
    auto drafted_circle = [](tmw_model &m, double radius) {
        return tmw_drafting_element("DCI1", 82, m.bpln_number, {7, 8, radius, 0.25, 1.5}, m.form);
    };
    auto damaged_count = [form](int count) {
        tmw_element e = tmw_constraint_element("CST1", {{3, {0, 0, 0}, {}}, {1, {10, 0, 0}, {}}}, form);
        e.subs[1].data[2] = uint8_t((count >> 8) & 0xFF);
        e.subs[1].data[3] = uint8_t(count & 0xFF);
        return e;
    };
    struct value_case {
        const char *name;
        const char *element;
        std::function<tmw_element(tmw_model &)> damaged;
        const char *named;  // the words of the line that names the element and value
    } cases[] = {
        {"x of 1e300", "PT1", [&](tmw_model &) { return tmw_point_element("PT1", 1e300, 20, 30, form); },
         "holds the coordinate 1e+300, not a number or past the model's bound of 1e+11 model units"},
        {"y of -1e300", "PT1", [&](tmw_model &) { return tmw_point_element("PT1", 10, -1e300, 30, form); },
         "holds the coordinate -1e+300"},
        {"z of NaN", "PT2", [&](tmw_model &) { return tmw_point_element("PT2", 1, 2, nan, form); },
         "holds the value nan"},
        {"x of infinity", "PT2", [&](tmw_model &) { return tmw_point_element("PT2", inf, 2, 3, form); },
         "holds the value inf"},
        // Its length of 1e300 along a direction of 1e300 overflows.
        {"line end at -1e300", "LN1", [&](tmw_model &) { return tmw_line_element("LN1", far, o, form); },
         "holds the value inf"},
        {"just past the bound", "PT1", [&](tmw_model &) { return tmw_point_element("PT1", 1.000001e11, 0, 0, form); },
         "holds the coordinate 1e+11"},
        {"drafting circle radius 1e300", "DCI1", [&](tmw_model &m) { return drafted_circle(m, 1e300); },
         "holds the length 1e+300"},
        {"drafting circle radius -infinity", "DCI1", [&](tmw_model &m) { return drafted_circle(m, -inf); },
         "holds the value -inf"},
        {"negative point count", "CST1", [&](tmw_model &) { return damaged_count(-5); }, "holds the count -5"},
        {"point count past the record", "CST1", [&](tmw_model &) { return damaged_count(3000); },
         "holds the count 3000"},
    };
    for (const value_case &c : cases) {
        tmw_model m = tmw_simple_kinds_model("VALUES PAST ANY MODEL", form);
        replace_element(m, c.element, c.damaged(m));
        refusal_run r;
        // The 2D elements are read with drafts only.
        r.run(m, c.element[0] == 'D' ? std::vector<std::string>{"draft"} : std::vector<std::string>{});
        EXPECT_NE(0, r.result.exit_code) << c.name << "\n" << r.log;
        EXPECT_NE(std::string::npos, r.log.find("Error: catia id ")) << c.name << "\n" << r.log;
        EXPECT_NE(std::string::npos, r.log.find(c.named)) << c.name << "\n" << r.log;
        EXPECT_NE(std::string::npos, r.log.find(std::string("ident ") + c.element)) << c.name << "\n" << r.log;
        EXPECT_EQ(std::string::npos, r.log.find("successfully created")) << c.name << "\n" << r.log;
        EXPECT_EQ(std::string::npos, r.result.output.find("Sanitizer")) << c.name << "\n" << r.result.output;
        EXPECT_EQ(std::string::npos, r.result.output.find("runtime error")) << c.name << "\n" << r.result.output;
    }
    // 1e11 itself is inside: the model is read whole.
    tmw_model m = tmw_simple_kinds_model("AT THE BOUND", form);
    replace_element(m, "PT1", tmw_point_element("PT1", 1e11, -1e11, 0, form));
    refusal_run r;
    r.run(m);
    EXPECT_EQ(0, r.result.exit_code) << r.log;
    EXPECT_EQ(std::string::npos, r.log.find("model's bound")) << r.log;
    EXPECT_NE(std::string::npos, r.log.find("Ident PT1 Type 2")) << r.log;
}
