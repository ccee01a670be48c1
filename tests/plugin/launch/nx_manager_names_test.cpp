// Part names under NX Manager: which name replaces a '%' specification,
// the kind it reports, and the names that are left alone.
#include "plugin/launch/launch.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
const char *const choice_variables[] = {"QX_USE_CLI_NAME", "QX_USE_UGM_NAME", "QX_USE_UGM_NUM"};

class NxManagerNames : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        for (const char *v : choice_variables)
            unsetenv(v);
        // The displayed part: loaded, and saved to its file.
        loaded = path("bracket.prt");
        ASSERT_EQ(UF_PART_new(loaded.c_str(), 1, &displayed), 0);
        ASSERT_EQ(UF_PART_save(), 0);
        on_file = path("on_file.prt");
        write_file(on_file, "part file not loaded");
        missing = path("missing.prt");
        nx_test_set_ugmanager_active(1);
    }
    void TearDown() override
    {
        for (const char *v : choice_variables)
            unsetenv(v);
        NxPartTest::TearDown();
    }
    tag_t displayed = NULL_TAG;
    std::string loaded, on_file, missing;
};

const char *const SPEC = "%UGMGR=V2.0 PH=0042 PN=BRACKET RV=A";
}  // namespace

TEST_F(NxManagerNames, TheFirstUsableCandidateReplacesTheSpecification)
{
    const std::string decoded = path("decoded.prt");
    write_file(decoded, "decoded part file");
    struct {
        const char *what;
        std::string cli, number, file_name;
        int database;             // 1: the part number names the displayed part's database tag
        std::string description;  // the description name of the displayed part's tag
        int mode;
        const char *variable;
        std::string name;
        int kind;
    } cases[] = {
        {"loaded command-line name", loaded, on_file, "", 0, "", 1, nullptr, loaded, 4},
        {"loaded part number", missing, loaded, "", 0, "", 0, nullptr, loaded, 5},
        {"database part", missing, on_file, "", 1, "", 0, nullptr, loaded, 8},
        {"loaded description: the decoded file", missing, on_file, decoded, 0, loaded, 0, nullptr, decoded, 6},
        {"mode 1 without a file", missing, on_file, "", 0, "", 1, nullptr, missing, 1},
        {"mode 2", missing, on_file, "", 0, on_file, 2, nullptr, on_file, 2},
        {"mode 3", missing, on_file, "", 0, "", 3, nullptr, on_file, 3},
        {"mode 0 without a choice", missing, on_file, "", 0, on_file, 0, nullptr, SPEC, -7},
        {"mode 0 by part number", missing, on_file, "", 0, "", 0, "QX_USE_UGM_NUM", on_file, 3},
        {"mode 0 by description", missing, on_file, "", 0, on_file, 0, "QX_USE_UGM_NAME", on_file, 2},
    };
    for (const auto &c : cases) {
        nx_test_clear_ugmgr();
        nx_test_set_ugmanager_active(1);
        // The part number's database tag, when there is one, is the displayed part's.
        nx_test_ugmgr_part_t entry = {SPEC,
                                      c.cli.c_str(),
                                      c.number.c_str(),
                                      "A",
                                      "master",
                                      c.file_name.c_str(),
                                      c.database ? displayed : NULL_TAG};
        ASSERT_EQ(nx_test_add_ugmgr_part(&entry), 0) << c.what;
        if (!c.description.empty()) {
            ASSERT_EQ(nx_test_add_ugmgr_name_desc(displayed, c.description.c_str(), "Bracket"), 0);
        }
        if (c.variable)
            setenv(c.variable, "1", 1);
        char name[MAX_FSPEC_BUFSIZE];
        snprintf(name, sizeof name, "%s", SPEC);
        int kind = -7;
        testing::internal::CaptureStderr();
        int result = resolve_nx_manager_part_name(name, displayed, &kind, c.mode);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(name), c.name) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        // 0 for the database part or after a description; else the failed
        // description query's status.
        if (c.database || !c.description.empty())
            EXPECT_EQ(result, 0) << c.what;
        else
            EXPECT_NE(result, 0) << c.what;
        if (c.variable)
            unsetenv(c.variable);
    }
}

TEST_F(NxManagerNames, TheCommandLineNameWinsOverThePartNumber)
{
    nx_test_ugmgr_part_t entry = {SPEC, missing.c_str(), on_file.c_str(), "A", "master", "", 0};
    ASSERT_EQ(nx_test_add_ugmgr_part(&entry), 0);
    setenv("QX_USE_CLI_NAME", "1", 1);
    setenv("QX_USE_UGM_NUM", "1", 1);
    char name[MAX_FSPEC_BUFSIZE];
    snprintf(name, sizeof name, "%s", SPEC);
    int kind = 0;
    testing::internal::CaptureStderr();
    resolve_nx_manager_part_name(name, displayed, &kind, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(name), missing);
    EXPECT_EQ(kind, 1);
}

TEST_F(NxManagerNames, OtherNamesAndAnotherDisplayedPart)
{
    // An '@' name comes back as it is, with the activity query's status.
    char name[MAX_FSPEC_BUFSIZE] = "@DB/BRACKET/A";
    int kind = -7;
    EXPECT_EQ(resolve_nx_manager_part_name(name, displayed, &kind, 1), 0);
    EXPECT_STREQ(name, "@DB/BRACKET/A");
    EXPECT_EQ(kind, -7);

    // The part NX displays is not the caller's: its file is taken, kind kept.
    nx_test_ugmgr_part_t entry = {SPEC, missing.c_str(), on_file.c_str(), "A", "master", "", 0};
    ASSERT_EQ(nx_test_add_ugmgr_part(&entry), 0);
    snprintf(name, sizeof name, "%s", SPEC);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resolve_nx_manager_part_name(name, displayed + 1000, &kind, 1), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(name), loaded);
    EXPECT_EQ(kind, -7);

    // Without NX Manager a '%' name is suspicious: said on the error stream,
    // and it stays, with the failed query's status.
    nx_test_set_ugmanager_active(0);
    snprintf(name, sizeof name, "%s", SPEC);
    testing::internal::CaptureStderr();
    int result = resolve_nx_manager_part_name(name, displayed, &kind, 1);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(result, 0);
    EXPECT_STREQ(name, SPEC);
    EXPECT_EQ(kind, -7);
    EXPECT_NE(
        errors.find("<WARNING> - suspicious looking filename (" + std::string(SPEC) + ") and UG Manager not active"),
        std::string::npos)
        << errors;
}
