// vo2406_v4write as a user runs it on copies of the example parts with one
// number no model holds where the NX reader would otherwise hide it: the
// middle weight of the GD&T example's quarter-circle spline (normalised, it
// left finite poles that came out as an arc of another centre and size) and
// the shape of the datums example's spline traceline (its object's "d", the
// shape curve's id, which then names nothing). Each is refused by a line
// naming it, the run ends with code 1 and no success box, and the rest of
// the part is written: the written model holds every element of the sound
// part's model but the one curve (counted from the file's own INDEX).
#include "run_program.h"
#include "tests/support/cat/cat_written_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The part's text with value `index` of array `field` of the `nth` object
// record of `type` (from 0, in the file's order) set to `value`; "" when
// there is none.
std::string rpm_damage(const std::string &part, int type, int nth, const char *field, size_t index, double value)
{
    std::istringstream in(part);
    std::string out, line;
    int seen = 0;
    bool done = false;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!done && j.is_object() && j.value("record", "") == "object" && j.value("type", -1) == type &&
            seen++ == nth) {
            if (!j.contains(field) || !j[field].is_array() || j[field].size() <= index)
                return "";
            j[field][index] = value;
            line = j.dump();
            done = true;
        }
        out += line + "\n";
    }
    return done ? out : "";
}

std::map<int, int> rpm_entry_types(const std::string &model)
{
    std::map<int, int> n;
    cws_file f;
    if (cws_read_file(model, &f) != 0)
        return n;
    for (const cws_entry &e : cws_entries(f))
        n[e.type]++;
    return n;
}

struct rpm_run {
    program_run r;
    std::string log;
    std::map<int, int> types;
};

rpm_run rpm_translate(const scratch_dir &s, const std::string &part_text)
{
    {
        std::ofstream out(s.path("p.prt"), std::ios::binary);
        out << part_text;
    }
    std::remove(s.path("p.model").c_str());
    std::remove(s.path("qxcprogressuc.log").c_str());
    rpm_run run;
    run.r = run_program(V4WRITE_PROGRAM, {"p.prt", "p.model", "T"}, s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    run.log = read_file(s.path("qxcprogressuc.log"));
    run.types = rpm_entry_types(s.path("p.model"));
    return run;
}

// The NX ids of the objects a log lists as read under a label.
std::vector<std::string> rpm_processed(const std::string &log, const std::string &label)
{
    std::vector<std::string> ids;
    const std::string mark = label + " NX id ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        if (at == 0 || log[at - 1] == '\n')
            ids.push_back(log.substr(at + mark.size(), log.find(' ', at + mark.size()) - at - mark.size()));
    return ids;
}

TEST(NxReadPastModel, AWeightOrATracelineShapeNoModelHoldsIsRefusedByNameAndTheRestWritten)
{
    struct damage_row {
        const char *example;  // make_example_part's word
        int type, nth;        // the part file object
        const char *field;
        size_t index;
        double value;
        const char *label;  // the reader's word for the object when read
        int nth_read;       // which of those it is
        const char *said;   // the refusal, up to the NX id
        const char *after;  // its words after the NX id
    };
    const damage_row rows[] = {
        // The quarter circle's middle pole: x w, y w, z w, w (weight 1/sqrt 2).
        {"--gdt", 9, 1, "poles", 7, 1e300, "b-curve", 1,
         "Error - curve value 1e+300 is not finite or lies past any model: NX id ", " field weight ratio, not read\n"},
        {"--gdt", 9, 1, "poles", 7, 0x1p64, "b-curve", 1,
         "Error - curve value 1.84467e+19 is not finite or lies past any model: NX id ",
         " field weight ratio, not read\n"},
        {"--gdt", 9, 1, "poles", 7, 1e16, "b-curve", 1,
         "Error - curve value 1e+16 is not finite or lies past any model: NX id ", " field weight ratio, not read\n"},
        // The spline traceline (the second is over a line, which is not read).
        {"--datums", 164, 0, "d", 0, 1e300, "traceline", 0, "Error - traceline NX id ", " not read: "},
        {"--datums", 164, 0, "d", 0, -1e300, "traceline", 0, "Error - traceline NX id ", " not read: "},
        {"--datums", 164, 0, "d", 0, 0x1p64, "traceline", 0, "Error - traceline NX id ", " not read: "},
    };
    scratch_dir s;
    struct sound_part {
        std::string text;  // the example part file
        rpm_run run;       // its translation
    };
    std::map<std::string, sound_part> sound;
    for (const char *example : {"--gdt", "--datums"}) {
        const std::string file = std::string(example + 2) + ".prt";
        program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {example, file}, s.dir, {});
        ASSERT_EQ(0, made.exit_code) << made.output;
        sound_part &p = sound[example];
        p.text = read_file(s.path(file));
        p.run = rpm_translate(s, p.text);
        ASSERT_EQ(0, p.run.r.exit_code) << p.run.r.output;
    }
    for (const damage_row &d : rows) {
        SCOPED_TRACE(std::string(d.example) + " " + d.field + " " + std::to_string(d.value));
        const rpm_run &good = sound[d.example].run;
        const std::vector<std::string> ids = rpm_processed(good.log, d.label);
        ASSERT_GT(ids.size(), size_t(d.nth_read)) << good.log;
        const std::string id = ids[size_t(d.nth_read)];
        const std::string part = rpm_damage(sound[d.example].text, d.type, d.nth, d.field, d.index, d.value);
        ASSERT_FALSE(part.empty());
        const rpm_run bad = rpm_translate(s, part);
        EXPECT_EQ(1, bad.r.exit_code) << bad.r.output;
        EXPECT_EQ(std::string::npos, bad.r.output.find("successfully created")) << bad.r.output;
        const std::string line = d.said + id + d.after;
        EXPECT_NE(std::string::npos, bad.log.find("\n" + line)) << line << "\n" << bad.log;
        const std::vector<std::string> read = rpm_processed(bad.log, d.label);
        EXPECT_EQ(ids.size() - 1, read.size());
        EXPECT_EQ(read.end(), std::find(read.begin(), read.end(), id));
        // Every element of the sound model but the refused curve (type 3),
        // which takes at most one of its companions (its conic part, its
        // ident) with it.
        for (const auto &[type, count] : good.types) {
            const int now = bad.types.count(type) ? bad.types.at(type) : 0;
            if (type == 3)
                EXPECT_EQ(count - 1, now) << "the curves";
            else
                EXPECT_TRUE(now == count || now == count - 1) << "type " << type << ": " << count << " -> " << now;
        }
        for (const auto &[type, count] : bad.types)
            EXPECT_TRUE(good.types.count(type)) << "type " << type << " only in the damaged part's model";
    }
}

}  // namespace
