// The numbers of a body's kernel text in an NX part, set one at a time to
// values past any model (1e300, -1e300, 2^64, NaN, infinity, and -1 where
// a count) and sealed again so that the check sum passes: every one is
// refused with a message that names the body, the record and the field,
// nothing is made, and the read ends at once. The bodies are those of the
// example solid parts: the features part of make_example_part and the
// parts v4read_vo2406 writes of the exact sphere, cone, torus, B-spline
// and holed solids of make_example_model. And vo2406_v4write on a part
// with one such body among good ones leaves that body out by its name and
// writes the others.
#include "run_program.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/support/store/transmit_sealing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where a word of a text lies.
struct Word {
    size_t at = std::string::npos, size = 0;
};

// The lines of a text with where each starts.
std::vector<std::pair<size_t, std::string>> lines_of(const std::string &text)
{
    std::vector<std::pair<size_t, std::string>> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        out.emplace_back(at, text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Word `n` (from 0) of the line starting at `at`.
Word word_of_line(const std::string &text, size_t at, int n)
{
    size_t end = text.find('\n', at);
    size_t p = at;
    for (int k = 0;; k++) {
        while (p < end && text[p] == ' ')
            p++;
        if (p >= end)
            return Word();
        size_t stop = p;
        while (stop < end && text[stop] != ' ')
            stop++;
        if (k == n)
            return Word{p, stop - p};
        p = stop;
    }
}

// A field of a B-rep text: in the section `section`, the first line
// starting with `start` (after `after` lines of the section when a record
// spans lines), word `word`.
struct Site {
    const char *name;
    const char *section;  // a section heading, or a shape kind ("Ve", "Ed", "Fa")
    const char *start;    // the line's first words, "" for any line
    int below;            // the line that many below the one found
    int words;            // the words of the line found: n exactly, -n at least n, 0 any
    int word;
    bool count;          // a count, also tried at -1
    const char *record;  // what the message names: table and kind
    const char *field;
};

// The sections of the text, in order.
const char *const SECTIONS[] = {"Locations", "Curve2ds",       "Curves", "Polygon3D", "PolygonOnTriangulations",
                                "Surfaces",  "Triangulations", "TShapes"};

// The number of words of a line.
int word_count(const std::string &line)
{
    int n = 0;
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] != ' ' && (i == 0 || line[i - 1] == ' '))
            n++;
    return n;
}

Word find_site(const std::string &brep, const Site &s)
{
    std::vector<std::pair<size_t, std::string>> lines = lines_of(brep);
    bool shape_kind = std::string(s.section).size() == 2;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &l = lines[i].second;
        bool heading = false;
        for (const char *h : SECTIONS)
            if (l.rfind(std::string(h) + " ", 0) == 0)
                heading = true;
        if (shape_kind) {
            if (l == s.section && i + 1 + s.below < lines.size()) {
                size_t at = lines[i + 1 + s.below].first;
                if (std::string(s.start).empty() || lines[i + 1 + s.below].second.rfind(s.start, 0) == 0)
                    return word_of_line(brep, at, s.word);
            }
            // An edge's curve lines follow the tolerance line.
            if (l == s.section && std::string(s.start).size() > 0)
                for (size_t k = i + 2; k < lines.size() && k < i + 8; k++)
                    if (lines[k].second.rfind(s.start, 0) == 0)
                        return word_of_line(brep, lines[k].first, s.word);
            continue;
        }
        if (heading) {
            inside = l.rfind(std::string(s.section) + " ", 0) == 0;
            continue;
        }
        int n = word_count(l);
        bool counted = s.words == 0 || (s.words > 0 ? n == s.words : n >= -s.words);
        if (inside && !l.empty() && counted && l.rfind(s.start, 0) == 0 && i + s.below < lines.size())
            return word_of_line(brep, lines[i + s.below].first, s.word);
    }
    return Word();
}

const Site SITES[] = {
    {"a 2D B-spline's degree", "Curve2ds", "7 ", 0, 0, 3, true, "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)",
     "degree"},
    {"a 2D B-spline's pole count", "Curve2ds", "7 ", 0, 0, 4, true,
     "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)", "pole count"},
    {"a 2D B-spline's knot count", "Curve2ds", "7 ", 0, 0, 5, true,
     "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)", "knot count"},
    {"a 2D B-spline's pole", "Curve2ds", "7 ", 0, 0, 6, false, "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)",
     "pole"},
    {"a 2D B-spline's knot", "Curve2ds", "7 ", 1, 0, 0, false, "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)",
     "knot"},
    {"a 2D B-spline's multiplicity", "Curve2ds", "7 ", 1, 0, 1, true,
     "2D curve ([0-9]+) \\((trimmed, basis )?B-spline\\)", "multiplicity"},
    {"a 2D line's origin", "Curve2ds", "1 ", 0, 0, 1, false, "2D curve ([0-9]+) \\((trimmed, basis )?line\\)",
     "origin"},
    {"a 2D line's direction", "Curve2ds", "1 ", 0, 0, 3, false, "2D curve ([0-9]+) \\((trimmed, basis )?line\\)",
     "direction"},
    {"a trimmed 2D curve's range", "Curve2ds", "8 ", 0, 0, 2, false,
     "2D curve ([0-9]+) \\((trimmed, basis )?trimmed\\)", "range"},
    {"a trimmed curve's range", "Curves", "8 ", 0, 0, 1, false, "curve ([0-9]+) \\((trimmed, basis )?trimmed\\)",
     "range"},
    {"its B-spline basis's degree", "Curves", "8 ", 1, 0, 3, true,
     "curve ([0-9]+) \\((trimmed, basis )?trimmed, basis B-spline\\)", "degree"},
    {"its B-spline basis's pole", "Curves", "8 ", 1, 0, 7, false,
     "curve ([0-9]+) \\((trimmed, basis )?trimmed, basis B-spline\\)", "pole"},
    {"its B-spline basis's knot", "Curves", "8 ", 2, 0, 0, false,
     "curve ([0-9]+) \\((trimmed, basis )?trimmed, basis B-spline\\)", "knot"},
    {"a line's origin", "Curves", "1 ", 0, 0, 2, false, "curve ([0-9]+) \\((trimmed, basis )?line\\)", "origin"},
    {"a line's direction", "Curves", "1 ", 0, 0, 5, false, "curve ([0-9]+) \\((trimmed, basis )?line\\)", "direction"},
    {"a circle's axis", "Curves", "2 ", 0, 0, 6, false, "curve ([0-9]+) \\((trimmed, basis )?circle\\)", "axis"},
    {"a circle's radius", "Curves", "2 ", 0, 0, 13, false, "curve ([0-9]+) \\((trimmed, basis )?circle\\)", "radius"},
    {"a plane's origin", "Surfaces", "1 ", 0, 13, 1, false, "surface ([0-9]+) \\(plane\\)", "origin"},
    {"a plane's x direction", "Surfaces", "1 ", 0, 13, 8, false, "surface ([0-9]+) \\(plane\\)", "x direction"},
    {"a cylinder's radius", "Surfaces", "2 ", 0, 14, 13, false, "surface ([0-9]+) \\(cylinder\\)", "radius"},
    {"a B-surface's u degree", "Surfaces", "9 ", 0, -12, 5, true, "surface ([0-9]+) \\(B-spline\\)", "u degree"},
    {"a B-surface's v pole count", "Surfaces", "9 ", 0, -12, 8, true, "surface ([0-9]+) \\(B-spline\\)",
     "v pole count"},
    {"a B-surface's u knot count", "Surfaces", "9 ", 0, -12, 9, true, "surface ([0-9]+) \\(B-spline\\)",
     "u knot count"},
    {"a B-surface's pole", "Surfaces", "9 ", 0, -12, 12, false, "surface ([0-9]+) \\(B-spline\\)", "pole"},
    {"a location's matrix", "Locations", "1", 1, 0, 3, false, "location ([0-9]+)", "matrix"},
    {"a triangulation's node count", "Triangulations", "", 0, 0, 0, true, "triangulation ([0-9]+)", "node count"},
    {"a triangulation's triangle count", "Triangulations", "", 0, 0, 1, true, "triangulation ([0-9]+)",
     "triangle count"},
    {"a triangulation's deflection", "Triangulations", "", 0, 0, 4, false, "triangulation ([0-9]+)", "deflection"},
    {"a triangulation's node", "Triangulations", "", 1, 0, 1, false, "triangulation ([0-9]+)", "node"},
    {"a vertex's tolerance", "Ve", "", 0, 0, 0, false, "shape ([0-9]+) \\(vertex\\)", "tolerance"},
    {"a vertex's point", "Ve", "", 1, 0, 2, false, "shape ([0-9]+) \\(vertex\\)", "point"},
    {"an edge's tolerance", "Ed", "", 0, 0, 0, false, "shape ([0-9]+) \\(edge\\)", "tolerance"},
    {"an edge's range", "Ed", "1  ", 0, 0, 4, false, "shape ([0-9]+) \\(edge\\)", "range"},
    {"an edge's u,v range", "Ed", "2  ", 0, 0, 5, false, "shape ([0-9]+) \\(edge\\)", "range"},
    {"a face's tolerance", "Fa", "", 0, 0, 1, false, "shape ([0-9]+) \\(face\\)", "tolerance"},
};

const char *const EXTREMES[] = {"1e300", "-1e300", "18446744073709551616", "nan", "inf"};

struct Received {
    int code = 0;
    std::string message;
    double seconds = 0;
};

// The transmit text received as a part's body is; the bodies made are
// deleted again.
Received receive(const std::string &text)
{
    Received r;
    int n = 0, *bodies = nullptr;
    auto start = std::chrono::steady_clock::now();
    r.code = kernel_receive_text(text.data(), text.size(), &n, &bodies);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.message = r.code == 0 ? "" : kernel_failure_text();
    for (int i = 0; i < n; i++) {
        int ifail = 0;
        DELENT(&bodies[i], &ifail);
    }
    PK_MEMORY_free(bodies);
    return r;
}

// The transmit texts of a part file's solid bodies.
std::vector<std::string> body_texts(const std::string &part)
{
    std::vector<std::string> out;
    std::ifstream in(part);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("body") && j["body"].is_string())
            out.push_back(j["body"].get<std::string>());
    }
    return out;
}

// A seed of the body text corpus (a meshed box, a cylinder moved by a
// location) sealed as a part's body, its vertices filed from the text's own
// points.
std::string corpus_body_text(const char *seed_name)
{
    const char *source = std::getenv("QX_SOURCE_DIR");
    if (source == nullptr)
        return std::string();
    std::string seed = read_file(std::string(source) + "/fuzz/corpus_nx_body_text/" + seed_name);
    if (seed.size() < 2)
        return std::string();
    std::string brep = seed.substr(1);
    std::string filed;
    int vertices = 0;
    for (size_t at = brep.find("\nVe\n"); at != std::string::npos; at = brep.find("\nVe\n", at + 1)) {
        size_t point = brep.find('\n', at + 4) + 1;
        filed += brep.substr(point, brep.find('\n', point) - point) + "\n";
        vertices++;
    }
    filed += brep;
    char head[200];
    std::snprintf(head, sizeof head, "body 5601 attributes 0 identifiers 0 vertices %d brep %zu check %016" PRIx64 "\n",
                  vertices, brep.size(), transmit_check_sum(filed));
    return std::string("qx-kernel-transmit 2 m\nbodies 1\n") + head + filed + "end 1\n";
}

// The example solid parts' first body texts, by part, made once.
class BodyTextValues : public ::testing::Test {
protected:
    static std::map<std::string, std::string> *texts;
    static scratch_dir *dir;

    static void SetUpTestSuite()
    {
        dir = new scratch_dir;
        texts = new std::map<std::string, std::string>;
        const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir->dir}, {"TEMP", dir->dir}};
        if (run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--features", "features.prt"}, dir->dir).exit_code == 0) {
            std::vector<std::string> t = body_texts(dir->path("features.prt"));
            if (!t.empty())
                (*texts)["features"] = t[0];
        }
        for (const char *kind : {"sphere", "cone", "torus", "bspline", "hole"}) {
            std::string model = std::string(kind) + ".model", part = std::string(kind) + ".prt";
            if (run_program(MAKE_EXAMPLE_PROGRAM, {"--solid", kind, model}, dir->dir).exit_code != 0 ||
                run_program(V4READ_PROGRAM, {model, part}, dir->dir, env).exit_code != 0)
                continue;
            std::vector<std::string> t = body_texts(dir->path(part));
            if (!t.empty())
                (*texts)[kind] = t[0];
        }
        for (const char *seed : {"meshed_box.brep", "moved_cylinder.brep"}) {
            std::string text = corpus_body_text(seed);
            if (!text.empty())
                (*texts)[seed] = text;
        }
    }
    static void TearDownTestSuite()
    {
        delete texts;
        delete dir;
        kernel_test_reset();
    }
};

std::map<std::string, std::string> *BodyTextValues::texts = nullptr;
scratch_dir *BodyTextValues::dir = nullptr;

// A refusal as the table expects it: the damage code, the body and the
// field with the value as written, nothing made, at once.
void expect_refused(const Received &r, const std::string &label, const std::string &named)
{
    EXPECT_EQ(KI_transmit_file_damaged, r.code) << label << ": " << r.message;
    EXPECT_NE(std::string::npos, r.message.find("body 1")) << label << ": " << r.message;
    EXPECT_TRUE(std::regex_search(r.message, std::regex(named))) << label << ": " << r.message << "\nwanted " << named;
    EXPECT_LT(r.seconds, 1.0) << label;
}

TEST_F(BodyTextValues, EveryKindOfNumberPastAnyModelIsRefusedByRecordAndField)
{
    ASSERT_EQ(8u, texts->size()) << "example parts missing";
    std::map<std::string, int> sites_found;
    for (const auto &part : *texts) {
        const std::string &good = part.second;
        // The example bodies are received; the meshed box of the corpus is a
        // shell of faces, no one solid, and is refused for its shape only.
        Received sound = receive(good);
        std::string brep = transmit_brep_text(good);
        ASSERT_FALSE(brep.empty()) << part.first;
        Received sealed = receive(transmit_sealed(good, brep));
        if (part.first == "meshed_box.brep") {
            ASSERT_EQ(std::string::npos, sound.message.find("damaged")) << sound.message;
            ASSERT_EQ(sound.message, sealed.message) << part.first << ": the sealing is wrong";
        } else {
            ASSERT_EQ(0, sound.code) << part.first << ": " << sound.message;
            ASSERT_EQ(0, sealed.code) << part.first << ": the sealing is wrong";
        }
        for (const Site &s : SITES) {
            Word w = find_site(brep, s);
            if (w.at == std::string::npos)
                continue;
            sites_found[s.name]++;
            std::vector<std::string> values(std::begin(EXTREMES), std::end(EXTREMES));
            if (s.count)
                values.push_back("-1");
            for (const std::string &v : values) {
                std::string bad = brep.substr(0, w.at) + v + brep.substr(w.at + w.size);
                std::string label = part.first + ", " + s.name + " = " + v;
                // A record of the section's first record: its number from 1.
                expect_refused(receive(transmit_sealed(good, bad)), label,
                               std::string(s.record) + ", field " + s.field + ": " + v + "($| )");
            }
        }
    }
    // Every kind of number was found in some part.
    for (const Site &s : SITES)
        EXPECT_GT(sites_found[s.name], 0) << s.name << " is in none of the example bodies";
}

// The lines of the transmit text around the B-rep text: the body count, the
// heading's counts and the exact vertex lines.
TEST_F(BodyTextValues, TheHeadingsCountsAndTheVertexLinesAreCheckedByField)
{
    ASSERT_FALSE(texts->empty());
    for (const auto &part : *texts) {
        const std::string &good = part.second;
        std::string brep = transmit_brep_text(good);
        size_t head = good.find("\nbody ") + 1;
        size_t head_end = good.find('\n', head);
        for (const char *field : {"body", "attributes", "identifiers", "vertices", "brep"}) {
            size_t key = good.find(std::string(field) + " ", head);
            ASSERT_LT(key, head_end) << part.first << ": " << field;
            size_t value = key + std::string(field).size() + 1;
            size_t stop = good.find(' ', value);
            for (const char *v : {"1e300", "-1e300", "18446744073709551616", "nan", "inf", "-1"}) {
                std::string bad = good.substr(0, value) + v + good.substr(stop);
                std::string label = part.first + ", heading " + field + " = " + v;
                std::string name = std::string(field) == "body" ? "type" : field;
                Received r = receive(bad);
                expect_refused(r, label, "body 1: heading, field " + name + ": " + v + "$");
            }
        }
        // The body count.
        for (const char *v : {"1e300", "18446744073709551616", "nan", "-1"}) {
            std::string bad = good;
            bad.replace(bad.find("bodies 1\n") + 7, 1, v);
            Received r = receive(bad);
            EXPECT_EQ(KI_transmit_file_damaged, r.code) << part.first << ": bodies " << v;
            EXPECT_NE(std::string::npos, r.message.find(std::string("field bodies: ") + v)) << r.message;
        }
        // Each coordinate of the first vertex line, sealed again.
        size_t vertex = head_end + 1;
        while (good.compare(vertex, 2, "i ") == 0 || good.compare(vertex, 2, "a ") == 0 ||
               good.compare(vertex, 2, "s ") == 0)
            vertex = good.find('\n', vertex) + 1;
        for (int k = 0; k < 3; k++) {
            Word w = word_of_line(good, vertex, k);
            ASSERT_NE(std::string::npos, w.at) << part.first;
            for (const char *v : EXTREMES) {
                std::string bad = good.substr(0, w.at) + v + good.substr(w.at + w.size);
                std::string label = part.first + ", vertex 1 " + "xyz"[k] + " = " + v;
                expect_refused(receive(transmit_sealed(bad, brep)), label,
                               std::string("vertex 1, field ") + "xyz"[k] + ": " + v + "$");
            }
        }
    }
}

// Numbers each within the bound that take a curve past it together: the
// moved cylinder's straight edge made a hyperbola, gone along to 2 (the
// body is received) and to 1000, where cosh 1000 is past any double.
TEST_F(BodyTextValues, ACurveTakenPastTheBoundByItsRangeIsRefused)
{
    std::string good = corpus_body_text("moved_cylinder.brep");
    ASSERT_FALSE(good.empty());
    std::string brep = transmit_brep_text(good);
    const std::string line = "1 1 -2.4492935982947064e-16 0 0 0 1 \n", edge = "1  2 0 0 2\n";
    ASSERT_NE(std::string::npos, brep.find(line));
    ASSERT_NE(std::string::npos, brep.find(edge));
    std::string hyperbola = brep;
    hyperbola.replace(hyperbola.find(line), line.size(), "5 1 0 0 0 0 1 1 0 0 0 1 0 1 1\n");
    Received near = receive(transmit_sealed(good, hyperbola));
    EXPECT_EQ(0, near.code) << near.message;
    std::string far = hyperbola;
    far.replace(far.find(edge), edge.size(), "1  2 0 0 1000\n");
    Received r = receive(transmit_sealed(good, far));
    EXPECT_EQ(KI_transmit_file_damaged, r.code) << r.message;
    EXPECT_NE(std::string::npos, r.message.find("body 1: edge 2: its curve at parameter 1000 lies past 1e+15 m"))
        << r.message;
}

// A part of three cylinders whose second body text holds 1e300: the other
// two are written, the damaged one is named as left out, code 1.
TEST_F(BodyTextValues, AProgramLeavesTheDamagedBodyOutByNameAndWritesTheOthers)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--many", "3", "cylinder", "m.model"}, s.dir).exit_code);
    ASSERT_EQ(0, run_program(V4READ_PROGRAM, {"m.model", "m.prt"}, s.dir, env).exit_code);
    struct Row {
        const char *name;
        std::string (*damage)(const std::string &text);
    };
    const Row rows[] = {
        {"a vertex at 1e300",
         [](const std::string &text) {
             size_t head_end = text.find('\n', text.find("\nbody ") + 1);
             size_t vertex = head_end + 1;
             while (text.compare(vertex, 2, "i ") == 0 || text.compare(vertex, 2, "a ") == 0)
                 vertex = text.find('\n', vertex) + 1;
             Word w = word_of_line(text, vertex, 0);
             std::string bad = text.substr(0, w.at) + "1e300" + text.substr(w.at + w.size);
             return transmit_sealed(bad, transmit_brep_text(bad));
         }},
        {"a surface's pole count of 2^64",
         [](const std::string &text) {
             std::string brep = transmit_brep_text(text);
             Word w = find_site(brep, Site{"", "Surfaces", "9 ", 0, -12, 8, true, "", ""});
             if (w.at == std::string::npos)
                 return std::string();
             return transmit_sealed(text, brep.substr(0, w.at) + "18446744073709551616" + brep.substr(w.at + w.size));
         }},
    };
    for (const Row &row : rows) {
        std::ifstream in(s.path("m.prt"));
        std::ostringstream out;
        int bodies = 0;
        bool damaged = false;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("body")) {
                bodies++;
                j["name"] = "CYL_" + std::to_string(bodies);
                if (bodies == 2) {
                    std::string bad = row.damage(j["body"].get<std::string>());
                    damaged = !bad.empty();
                    j["body"] = bad;
                }
                line = j.dump();
            }
            out << line << "\n";
        }
        ASSERT_EQ(3, bodies);
        ASSERT_TRUE(damaged) << row.name;
        std::ofstream(s.path("d.prt")) << out.str();
        auto start = std::chrono::steady_clock::now();
        program_run r = run_program(V4WRITE_PROGRAM, {"d.prt", "d.model", "T"}, s.dir, env);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(1, r.exit_code) << row.name << "\n" << r.output << log;
        EXPECT_LT(seconds, 30.0) << row.name;
        // The damaged body by its name and the stand-in's code for it (1063:
        // the body is damaged in its part file and was not loaded).
        EXPECT_NE(log.find("'CYL_2' via Parasolid\nError asking PS tag of UG body, code is 1063\n"), std::string::npos)
            << row.name << "\n"
            << log;
        EXPECT_NE(log.find("ident CYL_1       ent type solide"), std::string::npos) << row.name << "\n" << log;
        EXPECT_NE(log.find("ident CYL_3       ent type solide"), std::string::npos) << row.name << "\n" << log;
        EXPECT_EQ(log.find("ident CYL_2       ent type"), std::string::npos) << row.name << "\n" << log;
        EXPECT_EQ(last_line(log), "UG->CATIA returning completion code 1") << row.name << "\n" << log;
        // The screen's count holds the two bodies written, and the run says it had errors.
        EXPECT_TRUE(std::regex_search(r.output, std::regex("\n *Bsolids +2 +2 *\n"))) << row.name << "\n" << r.output;
        EXPECT_NE(r.output.find("CATIA file created - read errors in translation"), std::string::npos)
            << row.name << "\n"
            << r.output;
    }
}

}  // namespace
