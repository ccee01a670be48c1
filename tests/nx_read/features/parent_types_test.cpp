// Parent types of feature references: the built-in table of role
// beginnings, the user's parent type file and the keyword search.
#include "nx_read/core/reader_state.h"
#include "nx_read/features/parent_types.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/store/refused_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks how a role text becomes a parent type number: first by the built-in table of beginnings,
// then by the user's file named in QXL_PARENT_TYPE_FILE, last by keywords. The tests put such
// roles to get_feat_parent_type and pin the order with texts that more than one stage could
// answer. They also look in the progress log, since reading a file only once shows in how often
// its error line appears. What was read from the file lasts from one call to the next, so the
// order of calls within a test matters.
class NxParentTypes : public NxReadTest {
protected:
    void TearDown() override
    {
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // Binary mode keeps the line ends as given on Windows too. The stream closes on return, so the
    // file is complete before a reader opens it.
    void write(const std::string &file, const std::string &text)
    {
        std::ofstream out(path(file), std::ios::binary);
        out << text;
    }
    // Counts over the whole log so far, not just what the last call added.
    size_t count(const std::string &text)
    {
        std::string p = progress();
        size_t n = 0;
        for (size_t at = p.find(text); at != std::string::npos; at = p.find(text, at + 1))
            n++;
        return n;
    }
};

TEST_F(NxParentTypes, TheBuiltInTableGoesByTheBeginningInItsOrder)
{
    // The beginning decides even where later words point elsewhere: "Target face of the pocket" is
    // 2 and no kind of face, and "Toolbox" is 1. Roles that start alike are told apart further on,
    // as " Face  from TRIM" (7) and " Face  from TAPER" (14).
    struct Case {
        const char *role;
        int code;
    } cases[] = {
        {"Tool Body from UNITE(3)", 1},
        {"Toolbox", 1},
        {"Target Body", 2},
        {"Target face of the pocket", 2},
        {" target sheet body", 2},
        {"Planar Placement Face", 10},  // before "Placement "
        {"Placement Face", 12},
        {"blend_def edge  from BLEND", 3},
        {" edge_refs  from CHAMFER", 4},
        {"Extrude Section", 6},
        {"guide String Object 4", 11},
        {" Face  from TRIM", 7},
        {" Face  from TAPER", 14},
        {" curve  from SUBDIV", 20},
        {" Edge  from SPLIT", 18},
        {" smart_point", 15},
        {"Select faces for OFFSET", 22},
        {"Mirror Plane from MIRROR_SET", 17},
        {"Rotation Axis f REVOLVED", 13},
        {" eids  f", 9},
        {" retained_entity  f", 19},
        {" pierced_face  f", 16},
        {"Attachment Face f FLANGE", 21},
        {"Horizontal Ref", 5},
        {"Positioning Target 2", 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.code, get_feat_parent_type(c.role)) << "'" << c.role << "'";
    // A null role must be taken without harm and gives the same 0 as an unknown one.
    EXPECT_EQ(0, get_feat_parent_type(nullptr));
}

TEST_F(NxParentTypes, UnknownRolesAreSearchedForKeywordsUnlessSwitchedOff)
{
    // Debug output is on before the warnings below are looked for; TearDown switches it off again
    // for the tests that follow.
    qxl_debug_set = true;
    // Keywords count anywhere in the role and in either case. A pair of words goes before a single
    // one: an edge with "Blend" is 3, with "Chamfer" 4, and alone 18; a face alone is 14.
    struct Case {
        const char *role;
        int code;
    } cases[] = {
        {"the Blend's EDGE", 3}, {"Chamfer Edge", 4}, {"some edge", 18}, {"Face to PIERCE", 16}, {"trimming face", 7},
        {"attached face", 21},   {"a face", 14},      {"the TARGET", 2}, {"my tool", 1},         {"nothing known", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.code, get_feat_parent_type(c.role)) << "'" << c.role << "'";
    EXPECT_TRUE(logged("<FEAT> - Warning - initially unrecognised parent string 'nothing known'\n"));
    EXPECT_TRUE(logged("<FEAT> - Warning - unable to recognise parent string 'nothing known' - contact Quillon\n"));
    env("QXL_NO_EXTRA_LOGIC", "1");
    // This role gave 3 above and gives 0 now, so the switch must work between calls in a running
    // program. The built-in table is not touched by it, as the next line shows.
    EXPECT_EQ(0, get_feat_parent_type("the Blend's EDGE"));
    EXPECT_EQ(1, get_feat_parent_type("Tool Body"));
}

TEST_F(NxParentTypes, TheUsersFileDecidesBeforeTheKeywordsAndIsReadOnce)
{
    const std::string long_text(300, 'x');
    // Two lines hold 'misspelt', the first under a type word that is not known. That first match
    // settles the file's answer as 0; the PIERCED_FACE line after it would have given 16.
    write("types.txt",
          "TRIM_FACE 'special trimmer'\n"
          "no quotes on this line\n"
          "EDGE_REF '" +
              long_text +
              "'\n"
              "FACE_REFF 'misspelt'\n"
              "PIERCED_FACE 'misspelt'\n"
              "SWEEP_GUIDE ''\n"
              "MIRROR_PLANE 'mirror thing'\n");
    env("QXL_PARENT_TYPE_FILE", path("types.txt").c_str());
    // The file's texts match inside a role too: "a special trimmer here" holds 'special trimmer'
    // and gives 7.
    struct Case {
        std::string role;
        int code;
    } cases[] = {
        {"a special trimmer here", 7},
        {"mirror thing", 17},
        {"ends with " + long_text, 18},  // a line of over 255 characters, whole
        {"misspelt face", 14},           // the file gives 0; the keywords decide
        {"plain words", 0},
        {"Tool Body", 1},  // the built-in table first
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.code, get_feat_parent_type(c.role.c_str())) << c.role;
    // The line without quotes is reported once, however many roles ask.
    EXPECT_EQ(1u, count("Error - delimit the parent type string with single quotes\n"));
    EXPECT_EQ(0, read_parent_type_file("anything", path("missing.txt").c_str()));
    EXPECT_TRUE(logged("Error - Unable to open file '" + path("missing.txt") + "'\n"));
    // A changed file is read again.
    write("types.txt", "TOOL_BODY 'plain words'\n");
    // The rewrite may follow the first write within one step of the file system's clock, so the
    // time is moved on 5 seconds to make the change show.
    std::filesystem::last_write_time(path("types.txt"),
                                     std::filesystem::last_write_time(path("types.txt")) + std::chrono::seconds(5));
    // The same role gave 0 under the old file, so neither the old lines nor the old answer may be
    // kept.
    EXPECT_EQ(1, get_feat_parent_type("plain words"));
}

// A parent type file that is no regular file within the settings bound is
// refused at once with one line, however many roles ask: only the built-in
// table and the keywords decide.
TEST_F(NxParentTypes, AParentTypeFileIsReadOnlyAsASmallRegularFile)
{
    for (const refused_file &c : make_refused_files(dir_.string())) {
        SCOPED_TRACE(c.kind);
        env("QXL_PARENT_TYPE_FILE", c.path.c_str());
        // The clock spans all three lookups, so a slow refusal shows, and so does one repeated for
        // later roles.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, get_feat_parent_type("a special widget here"));
        EXPECT_EQ(1, get_feat_parent_type("Tool Body"));
        EXPECT_EQ(0, get_feat_parent_type("plain words"));
        expect_prompt(start, c);
        // The path is part of the counted line, which keeps refusals of other paths in the same
        // log out of the count.
        EXPECT_EQ(1u, count("Error - parent type file '" + c.path + "' " + c.refusal + " - not read\n")) << progress();
    }
    write("types.txt", "TRIM_FACE 'special widget'\n");
    env("QXL_PARENT_TYPE_FILE", path("types.txt").c_str());
    // The role that gave 0 under the refused files gives 7 now: a refusal must not stick once the
    // variable names another file.
    EXPECT_EQ(7, get_feat_parent_type("a special widget here"));
}

}  // namespace
