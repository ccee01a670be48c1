// v4read_vo2406 on models that hold every element kind the reader builds,
// as a new user runs it: an element in CATIA's no-show space read with the
// mask line ON NOSHOW arrives blanked in the NX part whatever its kind, and
// without it is left out and counted; every mask word keeps exactly its
// kind out; a CSG solid, whose reader is not built, is named and counted
// without losing the lines around it; an element the walk cannot read is
// lost alone; mock-up solids left out by the default masks are counted
// with the word that reads them.
#include "run_program.h"
#include "v4read_element_kinds.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The object lines of the part listing that carry a name.
std::vector<std::string> named_objects(const std::string &listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        // The ditto's component (type 68) and its occurrence (type 63)
        // carry the detail's name; they are not a kind of their own.
        const bool component =
            line.find(" type 68/") != std::string::npos || line.find(" type 63/") != std::string::npos;
        // The part's model reference set is not an element of the model.
        const bool ref_set = line.find(" type 64/") != std::string::npos;
        if (!component && !ref_set && line.find(" name '") != std::string::npos &&
            line.find(" blank ") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

// The line of the object named name ("" when there is none).
std::string object_named(const std::string &listing, const std::string &name)
{
    for (const std::string &line : named_objects(listing))
        if (line.find(" name '" + name + "'") != std::string::npos)
            return line;
    return "";
}

// The show state the store gave the first entry of the entity type, from
// the store print of debug level 3: 'y', 'n', or 0 when there is none.
char store_visibility(const std::string &log, int entity_type)
{
    const std::string type = "hd->entity_type = " + std::to_string(entity_type) + "\n";
    const size_t at = log.find(type);
    if (at == std::string::npos)
        return 0;
    const size_t vis = log.find("hd->visible = '", at);
    return vis == std::string::npos ? 0 : log[vis + 15];
}

struct kind_row {
    int kind;
    const char *counted;               // the kind as the left-out count names it
    std::vector<std::string> objects;  // its objects in the part; none: the writer cannot make it yet
    int entity_type;                   // then: the store entry checked instead
    const char *mask;                  // more mask lines the kind needs
    std::vector<std::string> words;    // more words
};

const std::vector<kind_row> &kind_rows()
{
    static const std::vector<kind_row> rows = {
        {KIND_POINT, "points", {"PT1"}, 0, "", {}},
        {KIND_LINE, "lines", {"LN1"}, 0, "", {}},
        {KIND_CIRCLE, "conics", {"CIR1"}, 0, "", {}},
        {KIND_PLANE, "surfaces", {"PLN1"}, 0, "", {}},
        {KIND_CURVE, "curves", {"CRV1"}, 0, "", {}},
        {KIND_SURFACE, "surfaces", {"SRF1"}, 0, "", {}},
        {KIND_NURBS_CURVE, "curves", {"NCV1"}, 0, "", {}},
        {KIND_NURBS_SURFACE, "surfaces", {"NSF1"}, 0, "", {}},
        {KIND_CONSTRAINT, "constraints", {}, 39, "", {}},
        {KIND_COMPOSITE, "curves", {"CCV1", "CCV1#1"}, 0, "", {}},
        {KIND_AXIS, "axis systems", {"AXS2"}, 0, "", {}},
        {KIND_STRUCTURE, "structure profiles", {}, 29, "", {}},
        {KIND_GPR, "GPR profiles", {}, 29, "", {}},
        {KIND_PIPE, nullptr, {"PIPE1_SEG1"}, 0, "", {}},
        {KIND_MOCKUP_SOLID, "mock-up solids", {"MOCKUP1"}, 0, "ON SOL\n", {}},
        {KIND_EXACT_SOLID, "exact solids", {"SOLID1"}, 0, "", {}},
        {KIND_VOLUME, "volumes", {"VOL1"}, 0, "", {}},
        {KIND_SKIN, "skins", {"SKIN1"}, 0, "", {}},
        {KIND_FACE, "faces", {"FACE1"}, 0, "", {}},
        {KIND_DITTO, "dittos and other elements", {"DP1"}, 0, "", {"offditto"}},
    };
    return rows;
}

class V4readShowState : public ::testing::TestWithParam<kind_row> {};

// Each kind in no-show: read with ON NOSHOW it arrives blanked (for the
// kinds the NX writer cannot make yet, the store entry is hidden); read
// without it, it is left out with a count. Pipes are read whatever their
// show state, and arrive blanked.
TEST_P(V4readShowState, ANoShowElementArrivesBlankedOrIsCounted)
{
    const kind_row &row = GetParam();
    const std::string name = v4read_kind_name(row.kind);
    for (bool noshow : {true, false}) {
        SCOPED_TRACE(name + (noshow ? " read with ON NOSHOW" : " read without"));
        v4read_scratch s;
        const std::string model = s.write_model(v4read_kinds_model("NO-SHOW " + name, {row.kind}, false), "k.model");
        s.write_text("mask.txt", std::string(row.mask) + (noshow ? "ON NOSHOW\n" : ""));
        std::vector<std::string> words = {"mask", s.path("mask.txt")};
        words.insert(words.end(), row.words.begin(), row.words.end());
        if (row.entity_type != 0 && noshow)
            words.insert(words.end(), {"debug_level", "3"});
        program_run r = s.run(model, words, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
        const std::string log = s.progress();
        const std::string listing = s.part_listing();
        const bool read = noshow || !row.counted;
        for (const std::string &object : row.objects) {
            const std::string line = object_named(listing, object);
            EXPECT_EQ(!line.empty(), read) << object << "\n" << listing;
            if (read) {
                EXPECT_NE(std::string::npos, line.find(" blank 1 ")) << line;
            }
        }
        if (row.objects.empty() && noshow) {
            EXPECT_EQ('n', store_visibility(log, row.entity_type)) << log;
        }
        if (!row.objects.empty() && read) {
            EXPECT_EQ(0, r.exit_code) << log;
        }
        // Nothing shown is left in the part.
        for (const std::string &line : named_objects(listing))
            EXPECT_EQ(std::string::npos, line.find(" blank 0 ")) << line;
        const std::string count = row.counted ? std::string("Info: 1 no-show ") + row.counted + " not read" : "";
        if (row.counted) {
            EXPECT_EQ(log.find(count) != std::string::npos, !noshow) << count << "\n" << log;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, V4readShowState, ::testing::ValuesIn(kind_rows()),
                         [](const ::testing::TestParamInfo<kind_row> &info) {
                             std::string n = v4read_kind_name(info.param.kind);
                             return n;
                         });

// The objects of the all-kinds model in the part, shown, by name.
const std::vector<std::string> kAllObjects = {"PT1",     "LN1",    "CIR1", "PLN1",   "CRV1", "SRF1",
                                              "NCV1",    "NSF1",   "CCV1", "CCV1#1", "AXS2", "PIPE1_SEG1",
                                              "MOCKUP1", "SOLID1", "VOL1", "SKIN1",  "FACE1"};

struct mask_row {
    const char *lines;                  // mask lines after ON SOL
    std::vector<std::string> left_out;  // objects that are not in the part
    std::vector<std::string> counts;    // the count lines of the progress file
};

// Every mask word, against a model that holds every kind: OFF <word> keeps
// exactly the kind of the word out of the part and counts it; "ENT <word>"
// is the word. The reader and the writer's filter agree, so that what the
// reader reads (a skin, a composite's member lines) is written.
TEST(V4readMaskWords, EachWordKeepsExactlyItsKindOut)
{
    const std::vector<mask_row> rows = {
        {"", {}, {}},
        {"OFF POI\n", {"PT1"}, {"Info: 2 points not read - the mask line ON POI reads them"}},
        {"OFF LIN\n", {"LN1"}, {"Info: 1 lines not read - the mask line ON LIN reads them"}},
        {"OFF CON\n", {"CIR1"}, {"Info: 1 conics not read - the mask line ON CON reads them"}},
        {"OFF CUR\n",
         {"CRV1", "NCV1", "CCV1", "CCV1#1"},
         {"Info: 3 curves not read - the mask line ON CUR reads them"}},
        {"OFF SUR\n", {"PLN1", "SRF1", "NSF1"}, {"Info: 3 surfaces not read - the mask line ON SUR reads them"}},
        {"OFF FAC\n", {"FACE1"}, {"Info: 1 faces not read - the mask line ON FAC reads them"}},
        {"OFF SOL\n", {"MOCKUP1"}, {"Info: 1 mock-up solids not read - the mask line ON SOL reads them"}},
        {"OFF BRE\n",
         {"SOLID1", "VOL1"},
         {"Info: 1 exact solids not read - the mask line ON BRE reads them",
          "Info: 1 volumes not read - the mask line ON BRE reads them"}},
        {"OFF SKI\n", {"SKIN1"}, {"Info: 1 skins not read - the mask line ON SKI reads them"}},
        {"OFF AXI\n", {"AXS2"}, {"Info: 2 axis systems not read - the mask line ON AXI reads them"}},
        {"OFF PIP\n", {"PIPE1_SEG1"}, {"Info: 1 pipes not read - the mask line ON PIP reads them"}},
        {"OFF CST\n", {}, {"Info: 1 constraints not read - the mask line ON CST reads them"}},
        {"OFF STR\n", {}, {"Info: 1 structure profiles not read - the mask line ON STR reads them"}},
        {"OFF GPR\n", {}, {"Info: 1 GPR profiles not read - the mask line ON GPR reads them"}},
        {"OFF ENT SKI\n", {"SKIN1"}, {"Info: 1 skins not read - the mask line ON SKI reads them"}},
        {"OFF ALL ENT\nON SKI\n", {"*"}, {"Info: 1 volumes not read - the mask line ON BRE reads them"}},
        {"OFF ALL ENT\nON ENT SOL\n", {"*"}, {"Info: 1 exact solids not read - the mask line ON BRE reads them"}},
    };
    v4read_scratch s;
    std::vector<int> kinds;
    for (int k = 0; k < KIND_COUNT; ++k)
        kinds.push_back(k);
    const std::string model = s.write_model(v4read_kinds_model("EVERY KIND", kinds, true), "all.model");
    for (const mask_row &row : rows) {
        SCOPED_TRACE(row.lines);
        s.write_text("mask.txt", std::string("ON SOL\n") + row.lines);
        s.run(model, {"mask", s.path("mask.txt")}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
        const std::string log = s.progress();
        const std::string listing = s.part_listing();
        EXPECT_EQ(std::string::npos, log.find("Unknown mask option")) << log;
        // "*": every kind but the one the last line reads is out.
        std::vector<std::string> kept;
        if (!row.left_out.empty() && row.left_out[0] == "*")
            kept = {std::string(row.lines).find("SKI") != std::string::npos ? "SKIN1" : "MOCKUP1"};
        int expected = 0;
        for (const std::string &object : kAllObjects) {
            bool out = false;
            for (const std::string &o : row.left_out)
                out = out || o == object || (o == "*" && object != kept[0]);
            EXPECT_EQ(object_named(listing, object).empty(), out) << object << "\n" << listing;
            expected += out ? 0 : 1;
        }
        EXPECT_EQ(size_t(expected), named_objects(listing).size()) << listing;
        for (const std::string &count : row.counts)
            EXPECT_NE(std::string::npos, log.find(count + "\n")) << count << "\n" << log;
        if (row.left_out.empty() && row.counts.empty()) {
            EXPECT_EQ(std::string::npos, log.find(" not read - the mask line")) << log;
        }
    }
}

// The example model of CSG solids, in both forms and both units. Every
// solid keeps its exact B-rep beside its history, as a CATIA V4 solid
// does: without smart the exact-solid pass reads those bodies, the CSG
// pass leaves every solid and the macros' workspaces unread, and the run
// is clean. With smart every history is read with its primitives and mass
// properties (the macros' workspaces become details with their dittos,
// their solids subordinate); left out by OFF CSG only the exact bodies
// are written; with csg_entity -1 the solids become details and dittos.
TEST(V4readCsgSolids, TheExampleSolidsAreReadWithTheirPrimitives)
{
    for (const std::vector<std::string> &flags : {std::vector<std::string>{}, {"--mvs", "--inch"}}) {
        SCOPED_TRACE(flags.empty() ? "AIX mm" : "MVS inch");
        v4read_scratch s;
        std::vector<std::string> words = {"--csg"};
        words.insert(words.end(), flags.begin(), flags.end());
        words.push_back(s.path("csg.model"));
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, words, s.dir);
        ASSERT_EQ(0, made.exit_code) << made.output;
        program_run r = s.run(s.path("csg.model"), {"debug_level", "21"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("next entity error")) << log;
        EXPECT_EQ(std::string::npos, log.find("not built yet - catia id")) << log;
        EXPECT_EQ(std::string::npos, r.output.find("CSG Solids ")) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("Primitives ")) << r.output;
        for (const char *name :
             {"CSG1",    "CSG2",    "CSG3",   "CSG4",  "CSG5",   "VOL6",   "VOL7",   "IMP8",  "SMART9", "MAC10",
              "MAC11",   "PRISM10", "HOLE11", "PYR12", "VASE13", "VASE14", "PIPE15", "XF12",  "XF13",   "XF14",
              "SWEEP16", "FIL15",   "FIL16",  "CHF17", "DRF18",  "SHL19",  "THK20",  "OFS17", "PRJ18",  "CLS19"}) {
            EXPECT_EQ(std::string::npos, log.find(std::string("Mass props for solid ") + name + " catia id ")) << name;
            EXPECT_NE(std::string::npos, log.find(std::string("Solide ") + name + " brep evaluation.\n")) << name;
        }
        EXPECT_EQ(30, text_occurrences(log, " brep evaluation.\n")) << log;
        EXPECT_EQ(0, text_occurrences(log, "<FEAT> : prim type ")) << log;
        EXPECT_EQ(0, text_occurrences(log, "type csg solid\n")) << log;
        for (const char *name : {"MS1", "MS2", "MS3", "MS4"})
            EXPECT_EQ(std::string::npos, log.find(std::string(" ident ") + name + " ")) << name;
        EXPECT_EQ(0, text_occurrences(log, " primitive processed\n")) << log;
        EXPECT_EQ(std::string::npos, log.find("CSG solids not read")) << log;
        EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;

        // With smart: the import too, each history as a framed table, the
        // smart solid whose history was not updated warned once.
        // Every CSG solid the walk reads, read or not, has its body record in
        // the feature audit file: the model's name, the solid and its steps.
        {
            const std::string audit = s.path("audit.csv");
            s.run(s.path("csg.model"), {"smart"}, {{"QX_FEATURE_AUDIT_FILE", audit}});
            std::ifstream in(audit);
            std::string line;
            int records = 0;
            while (std::getline(in, line))
                records += line.rfind("#BODY_RECORD csg.model,", 0) == 0 ? 1 : 0;
            EXPECT_EQ(34, records);
        }
        r = s.run(s.path("csg.model"), {"smart", "debug_level", "21"});
        log = s.progress();
        EXPECT_NE(std::string::npos, r.output.find("CSG Solids    34       30          4")) << r.output;
        EXPECT_EQ(std::string::npos, log.find("CSG solids not read")) << log;
        EXPECT_EQ(1, text_occurrences(log, "history not updated\n")) << log;
        // The transform steps: a PRIMSOL each, listed and read.
        EXPECT_NE(std::string::npos, r.output.find("Primitives    52                   52")) << r.output;
        EXPECT_EQ(2, text_occurrences(log, " - vase primitive processed\n")) << log;
        EXPECT_EQ(1, text_occurrences(log, " - pipe primitive processed\n")) << log;
        for (const char *kind : {"offset", "project", "close"})
            EXPECT_EQ(1, text_occurrences(log, std::string(" - ") + kind + " primitive processed\n")) << kind;
        // The sweep, read with smart only.
        EXPECT_EQ(1, text_occurrences(log, " - sweep primitive processed\n")) << log;
        EXPECT_NE(std::string::npos, log.find("Mass props for solid SWEEP16 catia id ")) << log;
        EXPECT_EQ(3, text_occurrences(log, "|    3 : Transform         30 operation (   -1) - ")) << log;
        EXPECT_EQ(3, text_occurrences(log, "<FEAT> : transform\n")) << log;
        // The NX writer makes the pattern of four, the scaled block and the
        // block with its mirror image.
        for (const char *made : {"4 bodies \n", "1 bodies \n", "2 bodies \n"})
            EXPECT_EQ(1, text_occurrences(log, std::string("INFO : TRANSFORM Operation successful - ") + made)) << made;
        for (const char *type :
             {"Translation number 3 scale 1.000000", "Scale number 1 scale 2.000000", "Mirror number 1 scale 1.000000"})
            EXPECT_EQ(1, text_occurrences(log, std::string("<FEAT> : Transform data : type ") + type)) << type;
        // The draft, shell and thickness: a PRIMSOL each with the faces
        // their picks found (four sides, the top, the top), the draft
        // placed on the plane of the bottom face; the NX writer makes them
        // a taper, a hollow and a face offset.
        EXPECT_EQ(6, text_occurrences(log, "<FEAT> : Found 1 faces ")) << log;
        EXPECT_EQ(1, text_occurrences(log, "<FEAT> : Feature Position Element ")) << log;
        EXPECT_EQ(std::string::npos, log.find("no faces found for")) << log;
        const std::pair<const char *, const char *> face_features[] = {
            {"DRAFT", "TAPER"}, {"SHELL", "HOLLOW"}, {"THICK", "OFFSET"}};
        for (const auto &m : face_features)
            EXPECT_EQ(1,
                      text_occurrences(log, std::string("INFO : ") + m.first +
                                                " Operation successful - 1 bodies  - Feature Name " + m.second + "("))
                << m.first;
        EXPECT_EQ(68, text_occurrences(
                          log, "+------------+----------+-------+-------+-------+-----------+------+--------+\n"))
            << log;
        EXPECT_EQ(10, text_occurrences(log, "|    3 : Union              1 boolean   (   -1) - ") +
                          text_occurrences(log, "|    3 : Subtract           3 boolean   (   -1) - ") +
                          text_occurrences(log, "|    3 : Intersect          2 boolean   (   -1) - ") +
                          text_occurrences(log, "|    3 : Split-ve           5 boolean   (   -1) - "))
            << log;

        s.write_text("mask.txt", "OFF CSG\n");
        r = s.run(s.path("csg.model"), {"mask", s.path("mask.txt")}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
        log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        // The exact B-reps are B-rep solids, which that line leaves on: no
        // solid is left unread.
        EXPECT_EQ(std::string::npos, log.find("CSG solids not read")) << log;
        EXPECT_NE(std::string::npos, log.find("46 entities written to the NX part, 0 errors")) << log;

        r = s.run(s.path("csg.model"), {"csg_entity", "-1"});
        EXPECT_NE(std::string::npos, r.output.find("Details       80")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("Dittos        80       30          50")) << r.output;
    }
}

// A solid element whose layout the walk cannot follow (no description, no
// operation tree) is named and counted, the run ends with code 1, and the
// elements before and after it are read.
TEST(V4readCsgSolids, AnElementTheWalkCannotReadIsLostAlone)
{
    tmw_model m = v4read_kinds_model("BROKEN SOLID", {}, true);
    for (int i = 0; i < 3; ++i) {
        const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 5, 0};
        m.elements.push_back(tmw_line_element("L" + std::to_string(i), a, b, TMW_AIX));
        tmw_chain_first(m, int(m.elements.size()) - 1);
        if (i == 1) {
            tmw_element solid;
            solid.type = 17;
            solid.subs.push_back(tmw_sub_record{1, {}});
            tmw_put_text(solid.subs.back().data, "BROKEN1", 8, TMW_AIX);
            m.elements.push_back(solid);
            tmw_chain_first(m, int(m.elements.size()) - 1);
        }
    }
    v4read_scratch s;
    program_run r = s.run(s.write_model(m, "broken.model"));
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find(" ident BROKEN1 type 117 cannot be read (")) << log;
    EXPECT_NE(std::string::npos, log.find("Error: 1 elements of the workspace could not be read - not read\n")) << log;
    EXPECT_EQ(3, text_occurrences(s.part_listing(), " line start ")) << s.part_listing();
}

// The example mock-up solid under the default masks: no part, the
// progress file names the mock-up solids left out and the mask word that
// reads them, and a run that wrote nothing ends with code 1; with that word
// the solid reaches the part.
TEST(V4readMockupSolids, LeftOutByTheDefaultMasksTheyAreCountedWithTheWordThatReadsThem)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--cube", s.path("c.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("c.model"));
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("Info: 1 mock-up solids not read - the mask line ON SOL reads them\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("Error: nothing of the CATIA input was read - no NX part written\n")) << log;
    for (const char *mask : {"ON SOL\n", "ON ENT SOL\n"}) {
        s.write_text("mask.txt", mask);
        r = s.run(s.path("c.model"), {"mask", s.path("mask.txt")});
        log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("mock-up solids not read")) << log;
        EXPECT_EQ(std::string::npos, log.find("Unknown mask option")) << log;
        EXPECT_NE(std::string::npos, s.part_listing().find("name 'CUBE' facet model facets 12")) << mask;
    }
}

}  // namespace
