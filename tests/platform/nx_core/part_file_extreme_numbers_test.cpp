// Integer fields of the part file's drafting, section and assembly records
// set to numbers no integer holds (1e300, -1e300, 2^64, a fraction) and to
// texts JSON has no number for (NaN, Infinity): each part is refused as
// damaged, and a number the reader could see is named in the open's failure
// message by its record and field. A cast of such a value to an integer is
// undefined, which a sanitized run of this test reports.
#include "tests/platform/nx_fixture.h"

#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_sections_example.h"
#include "tests/support/nx/nx_views_example.h"

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_part.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class PartFileNumbersTest : public NxPartTest {
protected:
    // A millimetre part with one horizontal dimension of a line's ends.
    void write_dimension_part(const std::string &file)
    {
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {30, 40, 0}};
        tag_t line = NULL_TAG, dim = NULL_TAG;
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
        UF_DRF_object_t a, b;
        UF_DRF_init_object_structure(&a);
        UF_DRF_init_object_structure(&b);
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
        a.object_assoc_modifier = UF_DRF_first_end_point;
        b.object_assoc_modifier = UF_DRF_last_end_point;
        const double origin[3] = {15, 50, 0};
        ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, origin, &dim));
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close_all());
    }
};

// Where a value starts after `"key":` (past the opening brackets of lists),
// searched from the first `marker` on; npos when absent.
size_t value_at(const std::string &bytes, const char *marker, const char *key)
{
    size_t from = bytes.find(marker);
    if (from == std::string::npos)
        return std::string::npos;
    const std::string quoted = std::string("\"") + key + "\":";
    size_t at = bytes.find(quoted, from);
    if (at == std::string::npos)
        return at;
    at += quoted.size();
    while (at < bytes.size() && bytes[at] == '[')
        at++;
    return at;
}

// The length of the number at `at`.
size_t number_length(const std::string &bytes, size_t at)
{
    size_t n = 0;
    while (at + n < bytes.size() && std::strchr("+-.0123456789eE", bytes[at + n]) != nullptr)
        n++;
    return n;
}

TEST_F(PartFileNumbersTest, IntegerFieldsHoldingNoIntegerRefuseThePartNamingRecordAndField)
{
    const std::string sections = path("sections.prt"), views = path("views.prt"), drawing = path("drawing.prt"),
                      dims = path("dims.prt");
    ASSERT_EQ(0, nxb_build_sections_example(sections));
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    ASSERT_EQ(0, nxb_build_views_example(views.c_str(), nullptr));
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    ASSERT_EQ(0, nxb_build_drawing_views_example(drawing.c_str(), nullptr));
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    write_dimension_part(dims);

    struct Field {
        const std::string *file;
        const char *marker, *key, *record;
    } fields[] = {
        {&sections, "\"settings\"", "type", "section settings"},
        {&sections, "\"settings\"", "clip_type", "section settings"},
        {&sections, "\"settings\"", "active_plane", "section settings"},
        {&sections, "\"symbol\"", "font", "section symbol"},
        {&sections, "\"symbol\"", "arrows", "section symbol"},
        {&drawing, "\"archive\"", "content", "pattern"},
        {&drawing, "\"archive\"", "scale_option", "pattern"},
        {&drawing, "\"archive\"", "params", "pattern"},
        {&drawing, "\"section_lines\"", "line", "section line"},
        {&drawing, "\"section_lines\"", "display", "section line"},
        {&views, "\"explosions\"", "explosion", "explosion"},
        {&views, "\"explosions\"", "views", "explosion"},
        {&views, "\"explosions\"", "path", "explosion"},
        {&views, "\"layer_option\"", "layer_option", "instance"},
        {&dims, "\"dim\"", "kind", "dimension"},
        {&dims, "\"dim\"", "objects", "dimension"},
    };
    // A value JSON reads as a number, then whether the reader sees it.
    struct Value {
        const char *text;
        bool named;
    } values[] = {
        {"1e300", true}, {"-1e300", true}, {"18446744073709551616", true},
        {"2.5", true},   {"NaN", false},   {"Infinity", false},
    };
    for (const Field &f : fields) {
        const std::string bytes = read_file(*f.file);
        size_t at = value_at(bytes, f.marker, f.key);
        ASSERT_NE(std::string::npos, at) << f.key;
        const size_t length = number_length(bytes, at);
        ASSERT_GT(length, 0u) << f.key;
        for (const Value &v : values) {
            SCOPED_TRACE(std::string(f.key) + " = " + v.text);
            // The display value is the section line's third; its first two
            // are reals.
            size_t here = at, n = length;
            if (std::strcmp(f.key, "display") == 0)
                for (int k = 0; k < 2; k++) {
                    here = bytes.find(',', here) + 1;
                    n = number_length(bytes, here);
                }
            std::string damaged = bytes;
            damaged.replace(here, n, v.text);
            write_file(path("damaged.prt"), damaged);
            tag_t part = NULL_TAG;
            UF_PART_load_status_t ls;
            EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
            UF_PART_free_load_status(&ls);
            char message[UF_UI_MAX_STRING_BUFSIZE];
            UF_get_fail_message(NX_ERR_DAMAGED_PART_FILE, message);
            if (v.named) {
                EXPECT_NE(nullptr, std::strstr(message, f.record)) << message;
                EXPECT_NE(nullptr, std::strstr(message, (std::string("field ") + f.key).c_str())) << message;
            }
            UF_PART_close_all();
        }
        // The unchanged file still opens: the damage is the value alone.
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(f.file->c_str(), &part, &ls)) << f.key;
        UF_PART_free_load_status(&ls);
        UF_PART_close_all();
    }
}

using json = nlohmann::json;

// One number of a part file: its line and where it is in the line's record,
// and the key that holds it.
struct NumberSite {
    size_t line;
    json::json_pointer at;
    std::string key;
};

// The numbers under `v`, the first of each (kind, key, depth, place in its
// list) kept: a list's first place and its last stand for it.
void collect_numbers(const json &v, size_t line, const json::json_pointer &at, const std::string &key,
                     const std::string &kind, int depth, std::set<std::string> *seen, std::vector<NumberSite> *out)
{
    if (v.is_number()) {
        std::string place = at.empty() ? std::string() : at.back();
        const std::string sample = kind + "|" + key + "|" + std::to_string(depth) + "|" + place;
        if (seen->insert(sample).second)
            out->push_back({line, at, key});
        return;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            collect_numbers(it.value(), line, at / it.key(), it.key(), kind, depth + 1, seen, out);
        return;
    }
    if (v.is_array())
        for (size_t i = 0; i < v.size(); i++)
            if (i == 0 || i + 1 == v.size())
                collect_numbers(v[i], line, at / i, key, kind, depth + 1, seen, out);
}

std::vector<std::string> lines_of(const std::string &bytes)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = bytes.find('\n'); at != std::string::npos; from = at + 1, at = bytes.find('\n', from))
        out.push_back(bytes.substr(from, at - from));
    out.push_back(bytes.substr(from));
    return out;
}

// Every number the drafting, view, section, pattern, explosion and curve
// readers and the fields every object has (of drafting objects, curves and
// solids) take, in the example parts a user starts from (written by
// make_example_part), set in turn to 1e300, -1e300, 2^64, 1e400 (past the
// range of a double: how a file can hold an infinity, which the JSON
// library refuses to read), null (how the part file writes a value that
// is no number, NaN or infinite) and the bare words NaN and -Infinity (how
// other programs write them): each part is refused as damaged and
// the open's message names the record and the field. The fields are
// sampled: the first of each field of each kind of record, and of a list
// its first value and its last.
TEST_F(PartFileNumbersTest, EveryNumberOfTheExamplePartsPastAnyPartIsRefusedNamingIt)
{
    struct Example {
        const char *option, *file;
        // The keys of an object line, or of the part record, whose numbers
        // are changed; "*" the fields every object has.
        std::vector<std::string> keys;
    } examples[] = {
        {"--drafting", "drafting.prt", {"drf", "*"}},
        {"--drawing-views", "dviews.prt", {"view", "pattern", "view_edits", "section_lines", "current_drawing"}},
        {"--sections", "sections.prt", {"view", "model_views"}},
        {"--views", "views.prt", {"view", "explosions", "layer_option", "origin", "matrix", "view_layers"}},
        {"--gdt", "gdt.prt", {"knots", "poles", "order", "d"}},
        {"--drawings", "master.prt", {"view", "pattern", "view_layers", "drf"}},
        // Solids: their lines hold the fields every object has beside the
        // body's text, and are read by the part file's own scanner.
        {"--extrude", "extrude.prt", {"*"}},
    };
    const char *core_keys[] = {"d", "matrix", "layer", "color", "blank", "font", "width", "subtype"};
    const char *values[] = {"1e300", "-1e300", "18446744073709551616", "1e400", "null", "NaN", "-Infinity"};
    // The values that are no double, refused wherever they stand.
    auto no_double = [](const char *v) {
        return std::strcmp(v, "1e400") == 0 || std::strcmp(v, "null") == 0 || std::strcmp(v, "NaN") == 0 ||
               std::strcmp(v, "-Infinity") == 0;
    };
    const double sentinel = 987654321.125;
    size_t changed = 0;
    for (const Example &e : examples) {
        const std::string folder = path(std::string(e.option + 2));
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/" + e.file;
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {e.option, file}, folder).exit_code) << e.option;
        const std::vector<std::string> lines = lines_of(read_file(file));
        std::vector<NumberSite> sites;
        std::set<std::string> seen;
        for (size_t n = 1; n < lines.size(); n++) {
            if (lines[n].empty())
                continue;
            const json record = json::parse(lines[n]);
            for (const std::string &key : e.keys) {
                if (key == "*") {
                    // The fields every object has, on the curves and drafting
                    // objects.
                    for (const char *k : core_keys)
                        if (record.contains(k) && record.contains("pid"))
                            collect_numbers(record[k], n, json::json_pointer("/" + std::string(k)), k, k, 0, &seen,
                                            &sites);
                } else if (record.contains(key)) {
                    collect_numbers(record[key], n, json::json_pointer("/" + key), key, key, 0, &seen, &sites);
                }
            }
        }
        EXPECT_LE(8u, sites.size()) << e.option;
        for (const NumberSite &site : sites) {
            json record = json::parse(lines[site.line]);
            ASSERT_EQ(lines[site.line], record.dump()) << "the part file's lines are the library's text";
            record[site.at] = sentinel;
            const std::string text = record.dump();
            const size_t place = text.find("987654321.125");
            ASSERT_NE(std::string::npos, place);
            // The values of the fields every object has are any double (the
            // stand-in makes a point at 1e300, and its file keeps it): only
            // what is no number refuses them.
            const bool object_values = site.key == "d" || site.key == "knots" || site.key == "poles";
            for (const char *v : values) {
                if (object_values && !no_double(v))
                    continue;
                SCOPED_TRACE(std::string(e.file) + " line " + std::to_string(site.line) + " " + site.at.to_string() +
                             " = " + v);
                std::string damaged;
                for (size_t n = 0; n < lines.size(); n++) {
                    damaged += n == site.line ? std::string(text).replace(place, 13, v) : lines[n];
                    if (n + 1 < lines.size())
                        damaged += '\n';
                }
                const std::string copy = folder + "/damaged.prt";
                write_file(copy, damaged);
                tag_t part = NULL_TAG;
                UF_PART_load_status_t ls;
                EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(copy.c_str(), &part, &ls));
                UF_PART_free_load_status(&ls);
                char message[UF_UI_MAX_STRING_BUFSIZE];
                UF_get_fail_message(NX_ERR_DAMAGED_PART_FILE, message);
                EXPECT_NE(nullptr, std::strstr(message, (" record, field " + site.key + ":").c_str())) << message;
                UF_PART_close_all();
                changed++;
            }
        }
        // The example itself opens: the damage is the value alone.
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(file.c_str(), &part, &ls)) << e.file;
        UF_PART_free_load_status(&ls);
        UF_PART_close_all();
    }
    EXPECT_LT(800u, changed);
}

}  // namespace
