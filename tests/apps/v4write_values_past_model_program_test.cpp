// vo2406_v4write as a user runs it on NX parts whose curves, points and
// frames hold a number no model holds (the part file keeps any double in the
// fields every object has). One damaged part holds one damaged object of each
// kind beside sound ones; each damaged object is refused by a line naming its
// kind, its NX tag, the field and the value, the run ends with code 1 and no
// success box, and the sound objects are in the written model (counted from
// the file's own INDEX, not the project's reader). Numbers that are no
// doubles at all are refused when the part is opened.
#include "run_program.h"
#include "tests/support/cat/cat_written_records.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<int, int> pvm_entry_types(const cws_file &f)
{
    std::map<int, int> n;
    for (const cws_entry &e : cws_entries(f))
        n[e.type]++;
    return n;
}

void pvm_write_text(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The part's text with value number `index` of array `field` of the `nth`
// object line of `type` (counted from 0, in the file's order) replaced by
// `value` as written; "" when there is no such number.
std::string pvm_damage(const std::string &part, int type, int nth, const char *field, int index,
                       const std::string &value)
{
    const std::string mark = "\"type\":" + std::to_string(type) + ",";
    size_t at = 0;
    for (int seen = -1; seen < nth;) {
        const size_t start = at;
        const size_t end = part.find('\n', start);
        if (end == std::string::npos)
            return "";
        const std::string line = part.substr(start, end - start);
        if (line.find("\"record\":\"object\"") != std::string::npos && line.find(mark) != std::string::npos)
            ++seen;
        if (seen == nth) {
            const std::string key = std::string("\"") + field + "\":[";
            size_t v = line.find(key);
            if (v == std::string::npos)
                return "";
            v += key.size();
            for (int k = 0; k < index; ++k) {
                v = line.find_first_of(",]", v);
                if (v == std::string::npos || line[v] == ']')
                    return "";
                ++v;
            }
            const size_t e = line.find_first_of(",]", v);
            return part.substr(0, start + v) + value + part.substr(start + e);
        }
        at = end + 1;
    }
    return "";
}

// The rows: sound line and arc first, then one object of each kind to be
// damaged (two splines, one for a pole and one for a weight).
struct pvm_target {
    const char *kind;   // the refusal's word
    int type;           // its part file object type
    int nth;            // which object of the type (the part's own frame is the first csys)
    const char *field;  // the part file field damaged
    int index;          // the value of it
    const char *named;  // the field the refusal names
    int row;            // its row in the part
    bool size;          // a radius or weight: takes the value's magnitude (a
                        // negative one is refused when the part is opened)
    bool read;          // refused by the reader (weights it would normalise
                        // out of sight), named by its NX id alone
};

// The reader's refusal line: no store entry was made for it.
std::string pvm_read_refusal(const pvm_target &t, const char *said, long tag)
{
    return std::string("Error - ") + t.kind + " value " + said + " is not finite or lies past any model: NX id " +
           std::to_string(tag) + " field " + t.named + ", not read\n";
}

std::vector<nxb_object> pvm_rows(void)
{
    auto row = [](int type, int subtype, std::vector<double> values) {
        nxb_object o;
        o.type = type;
        o.subtype = subtype;
        o.values = values;
        if (type == 5 || type == 6 || type == 45)
            o.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return o;
    };
    auto spline = [](int order, std::vector<double> poles) {
        nxb_object o;
        o.type = 9;
        o.order = order;
        o.knots = order == 3 ? std::vector<double>{0, 0, 0, 0.5, 1, 1, 1} : std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1};
        o.poles = poles;
        return o;
    };
    return {
        row(3, 0, {0, 0, 0, 10, 20, 0}),                                   // 0 sound line
        row(5, 0, {0, 3.14159, 0, 0, 0, 5}),                               // 1 sound arc, radius 5 mm
        row(2, 0, {1, 2, 3}),                                              // 2 point
        row(3, 0, {1, 1, 0, 4, 5, 0}),                                     // 3 line
        row(5, 0, {0, 1.5, 20, 0, 0, 2}),                                  // 4 arc: its radius
        row(5, 0, {0, 1.5, 30, 0, 0, 2}),                                  // 5 arc: its centre
        row(6, 2, {0, 0, 1, 40, 0, 0, 4, 2}),                              // 6 ellipse: its centre
        spline(3, {0, 0, 0, 1, 5, 5, 0, 1, 10, 0, 0, 1, 15, 5, 0, 1}),     // 7 spline: a pole
        spline(4, {0, 9, 0, 1, 2.5, 9.5, 0, 1, 5, 9, 0, 1, 10, 9, 0, 1}),  // 8 spline: a weight
        row(45, 0, {7, 8, 9}),                                             // 9 axis system
    };
}

const pvm_target pvm_targets[] = {
    {"point", 2, 0, "d", 0, "position", 2, false, false},
    {"line", 3, 1, "d", 4, "points", 3, false, false},
    {"arc", 5, 1, "d", 5, "size", 4, true, false},
    {"arc", 5, 2, "d", 2, "centre", 5, false, false},
    {"ellipse", 6, 0, "d", 3, "centre", 6, false, false},
    {"curve", 9, 0, "poles", 4, "poles", 7, false, false},
    {"curve", 9, 1, "poles", 3, "weight ratio", 8, true, true},
    {"axis system", 45, 1, "d", 0, "origin", 9, false, false},
};

TEST(V4writeValuesPastModel, EveryKindOfObjectIsRefusedByNameAndTheSoundOnesAreWritten)
{
    struct bad_value {
        const char *written;  // in the part file
        const char *said;     // as the refusal prints it
    };
    const bad_value values[] = {
        {"1e300", "1e+300"},
        {"-1e300", "-1e+300"},
        {"18446744073709551616.0", "1.84467e+19"},  // 2^64, as a real
        {"1e16", "1e+16"},                          // finite, past the bound
    };
    scratch_dir s;
    std::vector<tag_t> tags;
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("sound.prt"), 1, pvm_rows(), &tags));
    nx_test_reset();
    const std::string sound = read_file(s.path("sound.prt"));
    ASSERT_FALSE(sound.empty());
    for (const bad_value &v : values)
        for (const char *word : {"", "nurbs"}) {
            SCOPED_TRACE(std::string(v.written) + " " + word);
            std::string part = sound;
            for (const pvm_target &t : pvm_targets) {
                const bool negative = v.written[0] == '-';
                const std::string value = t.size && negative ? v.written + 1 : v.written;
                std::string damaged = pvm_damage(part, t.type, t.nth, t.field, t.index, value);
                ASSERT_FALSE(damaged.empty()) << t.kind << " " << t.field;
                part = damaged;
            }
            pvm_write_text(s.path("p.prt"), part);
            std::remove(s.path("p.model").c_str());
            std::vector<std::string> args = {"p.prt", "p.model", "T"};
            if (*word)
                args.push_back(word);
            program_run r = run_program(V4WRITE_PROGRAM, args, s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
            const std::string log = read_file(s.path("qxcprogressuc.log"));
            EXPECT_EQ(1, r.exit_code) << r.output;
            EXPECT_EQ(std::string::npos, r.output.find("successfully created")) << r.output;
            EXPECT_NE(std::string::npos, r.output.find("Incomplete CATIA file created")) << r.output;
            // The part's tags as the program's session gives them: the
            // reader names the sound line (the part's first object, its
            // first line) by its own; the others follow as they were made.
            const size_t named = log.find("line NX id ");
            ASSERT_NE(std::string::npos, named) << log;
            const long first = std::stol(log.substr(named + 11, 12));
            for (const pvm_target &t : pvm_targets) {
                const long tag = first + long(tags[size_t(t.row)]) - long(tags[0]);
                if (t.read) {
                    const std::string line = pvm_read_refusal(t, v.said[0] == '-' ? v.said + 1 : v.said, tag);
                    EXPECT_NE(std::string::npos, log.find(line)) << line << log;
                    continue;
                }
                const std::string head = std::string("Error - ") + t.kind + " value " +
                                         (t.size && v.said[0] == '-' ? v.said + 1 : v.said) +
                                         " is not finite or lies past any model: gco id ";
                const std::string tail = "(NX id " + std::to_string(tag) + ") field " + t.named + ", not written";
                const size_t at = log.find(tail);
                EXPECT_NE(std::string::npos, at) << tail << "\n" << log;
                if (at != std::string::npos) {
                    const size_t line = log.rfind('\n', at) + 1;
                    EXPECT_EQ(0u, log.compare(line, head.size(), head)) << log.substr(line, at - line + tail.size());
                }
            }
            cws_file f;
            ASSERT_EQ(0, cws_read_file(s.path("p.model"), &f)) << log;
            std::map<int, int> types = pvm_entry_types(f);
            EXPECT_EQ(0, types[1]) << "no point";
            EXPECT_EQ(1, types[2]) << "the sound line alone";
            EXPECT_EQ(1, types[3]) << "the sound arc alone of the curves";
        }
}

// The plug-in's export of the loaded part (its objects read in the host's
// session, no part file between) meets the same refusals: the summary says
// the process completed with errors, the write leg's code is 1 and the
// model holds the sound line and arc alone.
TEST(V4writeValuesPastModel, ThePluginsLoadedPartExportRefusesThemAlike)
{
    scratch_dir s;
    std::vector<tag_t> tags;
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("sound.prt"), 1, pvm_rows(), &tags));
    nx_test_reset();
    std::string part = read_file(s.path("sound.prt"));
    for (const pvm_target &t : pvm_targets)
        part = pvm_damage(part, t.type, t.nth, t.field, t.index, "1e300");
    ASSERT_FALSE(part.empty());
    pvm_write_text(s.path("p.prt"), part);
    std::filesystem::create_directories(s.path("tmp"));
    std::filesystem::create_directories(s.path("config"));
    const std::string progress = s.path("tmp/progress.log");
    pvm_write_text(s.path("dialog_options.txt"), "VO2406_CATIA\n" + s.path("p.prt") + "\n" + s.path("p.model") +
                                                     "\n*\n*\nDEFAULT\n0\nprogress_file\n\"" + progress + "\"\n");
    program_run r = run_program("/usr/bin/env",
                                {"-u", "QUILLON_ENV", "-u", "QUILLON_CUSTOM_DIRECTORY_FILE", "-u", "QXL_DEBUG", "-u",
                                 "QXC_DEBUG", "-u", "QX_DEBUG", NXHOST_PROGRAM, "--plugin", UG_INPROC_LIBRARY,
                                 "--display-part", s.path("p.prt"), "--action", "QUILLON_TO_LOAD_CATIA4"},
                                s.dir,
                                {{"QX_INST", QX_TEST_INST},
                                 {"UGII_CUSTOM_DIRECTORY_FILE", s.path("custom_dirs.dat")},
                                 {"QXC_TEMP_DIR", s.path("tmp")},
                                 {"XDG_CONFIG_HOME", s.path("config")},
                                 {"QX_DIALOG_OPTIONS", s.path("dialog_options.txt")},
                                 {"NX_COMPATIBLE_BASE_RELEASE_VERSION", "2406"}});
    const std::string log = read_file(progress);
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("Information \"Translation Summary\": Process Completed - With Errors"))
        << r.output;
    EXPECT_NE(std::string::npos, log.find("GCO->CATIA returning completion code 1")) << log;
    for (const pvm_target &t : pvm_targets) {
        if (t.read) {
            // Read in the host's session: its NX id is the part's.
            const std::string line = pvm_read_refusal(t, "1e+300", 0);
            const std::string start = line.substr(0, line.find("NX id ") + 6);
            const std::string end = line.substr(line.find(" field "));
            bool found = false;
            for (size_t at = log.find(start); at != std::string::npos && !found; at = log.find(start, at + 1))
                found = log.compare(log.find('\n', at) + 1 - end.size(), end.size(), end) == 0;
            EXPECT_TRUE(found) << start << "..." << end << log;
            continue;
        }
        const std::string head =
            std::string("Error - ") + t.kind + " value 1e+300 is not finite or lies past any model: gco id ";
        const std::string tail = std::string(") field ") + t.named + ", not written";
        bool found = false;
        for (size_t at = log.find(head); at != std::string::npos && !found; at = log.find(head, at + 1)) {
            const std::string line = log.substr(at, log.find('\n', at) - at);
            found = line.find(" (NX id ") != std::string::npos && line.size() > tail.size() &&
                    line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        }
        EXPECT_TRUE(found) << head << "..." << tail << "\n" << log;
    }
    cws_file f;
    ASSERT_EQ(0, cws_read_file(s.path("p.model"), &f)) << log;
    std::map<int, int> types = pvm_entry_types(f);
    EXPECT_EQ(0, types[1]) << "no point";
    EXPECT_EQ(1, types[2]) << "the sound line alone";
    EXPECT_EQ(1, types[3]) << "the sound arc alone of the curves";
}

// The drafting example's sheet, with a size or scale no model holds: the
// drawing is refused by name and nothing of its draft is written (the sound
// part's draft has 2D elements, type 81), the model line is.
TEST(V4writeValuesPastModel, ADrawingPastAnyModelIsRefusedAndItsPartWritten)
{
    scratch_dir s;
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--drafting", "d.prt"}, s.dir, {});
    ASSERT_EQ(0, made.exit_code) << made.output;
    const std::string sound = read_file(s.path("d.prt"));
    for (int index : {-1, 0, 2}) {  // none, the sheet's size, its scale
        SCOPED_TRACE(index);
        pvm_write_text(s.path("p.prt"), index < 0 ? sound : pvm_damage(sound, 62, 0, "d", index, "1e300"));
        std::remove(s.path("p.model").c_str());
        program_run r = run_program(V4WRITE_PROGRAM, {"p.prt", "p.model", "T", "draft"}, s.dir,
                                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(index < 0 ? 0 : 1, r.exit_code) << r.output;
        EXPECT_EQ(index < 0, r.output.find("successfully created") != std::string::npos) << r.output;
        const std::string said = std::string("Error - drawing value 1e+300 is not finite or lies past any model: ") +
                                 "gco id 2 (NX id " + (index < 0 ? "" : "1048600) field ") +
                                 (index == 0 ? "extents" : "scale") + ", not written";
        EXPECT_EQ(index >= 0, log.find(said) != std::string::npos) << said << "\n" << log;
        cws_file f;
        ASSERT_EQ(0, cws_read_file(s.path("p.model"), &f)) << log;
        std::map<int, int> types = pvm_entry_types(f);
        EXPECT_EQ(1, types[2]) << "the part's model line";
        EXPECT_EQ(index<0, types[81]> 0) << "the draft's 2D elements";
    }
}

TEST(V4writeValuesPastModel, NumbersThatAreNoDoublesAreRefusedAtOpen)
{
    scratch_dir s;
    std::vector<tag_t> tags;
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("sound.prt"), 1, pvm_rows(), &tags));
    nx_test_reset();
    const std::string sound = read_file(s.path("sound.prt"));
    for (const char *value : {"NaN", "Infinity", "null", "1e400"}) {
        SCOPED_TRACE(value);
        pvm_write_text(s.path("p.prt"), pvm_damage(sound, 5, 1, "d", 2, value));
        std::remove(s.path("p.model").c_str());
        program_run r =
            run_program(V4WRITE_PROGRAM, {"p.prt", "p.model", "T"}, s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        EXPECT_EQ(1, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("Part file is damaged or incomplete (object record, field d"))
            << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("successfully created")) << r.output;
    }
}

}  // namespace
