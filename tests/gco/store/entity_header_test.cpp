/*
 * Checks how entity headers are created, copied, printed and freed, then the lookup of type names
 * and the shared error reports. The first argument of create_entity_header is a mode that decides
 * which fields come from the caller and which get defaults. Headers belong to the caller and go
 * back through free_entity_header, which also clears the caller's pointer. Error reports are read
 * from captured stdout and the printed structure from ProgressCapture, so a check must look at the
 * channel its routine writes to.
 */
#include "gco/store/entity_header.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gco/capture.h"
#include "gco/store/gco_error.h"

namespace {
// Filled by position in the tests, so the member order matters. realm_id sits in the middle here
// but is not an argument of create_entity_header: mode 600 goes from the realm straight to the
// status.
struct HeaderFields {
    int type, layer;
    char realm;
    int realm_id;
    char status, visible, usage;
};

void expect_header(const entity_header *hd, const HeaderFields &f)
{
    // A failed ASSERT leaves only this helper, so the calling test goes on after a null header.
    ASSERT_NE(hd, nullptr);
    EXPECT_EQ(hd->entity_type, f.type);
    EXPECT_EQ(hd->layer_number, f.layer);
    EXPECT_EQ(hd->realm, f.realm);
    EXPECT_EQ(hd->realm_id, f.realm_id);
    EXPECT_EQ(hd->status, f.status);
    EXPECT_EQ(hd->visible, f.visible);
    EXPECT_EQ(hd->usage, f.usage);
}
}  // namespace

TEST(EntityHeader, EachModeFillsItsFields)
{
    struct Case {
        entity_header *hd;
        HeaderFields expected;
    };
    // The headers are created while the table is initialised, so the capture has to start before
    // it and end before the checks.
    testing::internal::CaptureStdout();
    // Mode 601 takes just the type and fills in the defaults, -1 gives type 1 with the same
    // defaults, 0 leaves every field zero, and 600 takes all fields but realm_id.
    Case cases[] = {
        {create_entity_header(601, 25), {25, 0, 'm', 0, 'y', 'y', 'n'}},
        {create_entity_header(-1), {1, 0, 'm', 0, 'y', 'y', 'n'}},
        {create_entity_header(0), {0, 0, 0, 0, 0, 0, 0}},
        {create_entity_header(600, 37, 1, 'm', 'y', 'y', 'n'), {37, 1, 'm', 0, 'y', 'y', 'n'}},
        {create_entity_header(600, 24, 7, 'v', 'n', 'n', 'g'), {24, 7, 'v', 0, 'n', 'n', 'g'}},
        // A 16-bit mode: 601 + 65536 is mode 601.
        {create_entity_header(601 + 65536, 3), {3, 0, 'm', 0, 'y', 'y', 'n'}},
    };
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (Case &c : cases) {
        expect_header(c.hd, c.expected);
        free_entity_header(&c.hd);
        EXPECT_EQ(c.hd, nullptr);
    }
}

TEST(EntityHeader, UndefinedModeReportsCode2AndGivesTypeEntityHeader)
{
    testing::internal::CaptureStdout();
    // An undefined mode is reported but still yields a header, with its type set and the rest
    // zero, so the caller has to free it as usual.
    entity_header *hd = create_entity_header(602, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 2 in Function [create_entity_header]\n"
              " [BAD ARGUMENT SENT TO CREATELIB]\n");
    expect_header(hd, {ENTITY_HEADER, 0, 0, 0, 0, 0, 0});
    free_entity_header(&hd);
}

TEST(EntityHeader, CopyKeepsFieldsAndZeroTypeKeepsOnlyRealmId)
{
    entity_header *src = create_entity_header(600, 15, 9, 'd', 'y', 'n', 'g');
    // Set by hand because no creation mode takes it.
    src->realm_id = 4;
    entity_header *copy = copy_entity_header(&src);
    expect_header(copy, {15, 9, 'd', 4, 'y', 'n', 'g'});
    free_entity_header(&copy);

    // Only the type and realm_id change here. The source still holds layer 9 and its flags, so the
    // zeros in the copy come from the type 0 rule, not from the source.
    src->entity_type = 0;
    src->realm_id = 12;
    copy = copy_entity_header(&src);
    expect_header(copy, {0, 0, 0, 12, 0, 0, 0});
    free_entity_header(&copy);
    free_entity_header(&src);
}

TEST(EntityHeader, NullAddressesAreReportedAsBadObjectType)
{
    entity_header *none = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(copy_entity_header(&none), nullptr);
    // Both forms of null are accepted, a null pointer behind a valid address and a null address.
    // Each is reported once with code 1.
    free_entity_header(&none);
    free_entity_header(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 1 in Function [copy_entity_header]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 1 in Function [free_entity_header]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 1 in Function [free_entity_header]\n [BAD OBJECT TYPE]\n");
}

TEST(EntityHeader, PrintWritesNineLines)
{
    entity_header *hd = create_entity_header(600, 24, 7, 'v', 'y', 'n', 'g');
    hd->realm_id = 3;
    ProgressCapture progress;
    print_entity_header(hd);
    // The text is matched exactly, including which values stand in quotes: realm_id is quoted
    // although it is an int, while realm and usage are not.
    EXPECT_EQ(progress.text(),
              "----------- GCO HEADER OBJECT STRUCTURE -----------\n"
              "<int>\t hd->entity_type = 24\n"
              "<long>\t hd->layer_number = 7\n"
              "<char>\t hd->realm = v\n"
              "<int>\t hd->realm_id = '3'\n"
              "<char>\t hd->status = 'y'\n"
              "<char>\t hd->visible = 'n'\n"
              "<char>\t hd->usage = g\n"
              "---------------------- END ---------------------------\n");
    free_entity_header(&hd);
}

TEST(EntityTypes, NamesByCode)
{
    struct Case {
        int code;
        const char *name;
    };
    // Code 0 has a name of its own, "UNKNOWN". Codes without a name, such as 43, 49 and -1, give a
    // null pointer, which callers must check before printing.
    const Case cases[] = {{0, "UNKNOWN"},   {5, "DESIGN_INSTANCE"}, {27, "OPENSOL"}, {42, "EXPRESSION"}, {43, nullptr},
                          {44, "COMP_CRV"}, {48, "MATERIAL"},       {49, nullptr},   {-1, nullptr}};
    for (const Case &c : cases) {
        const char *name = gco_type_name(c.code);
        if (c.name)
            EXPECT_STREQ(name, c.name) << c.code;
        else
            EXPECT_EQ(name, nullptr) << c.code;
    }
    EXPECT_STREQ(gco_type_names[37], "DIMENSION2");
}

TEST(GcoError, ReportLinesAndOutOfMemoryReport)
{
    testing::internal::CaptureStdout();
    gco_error(6, "create_point");
    // A code without a text is still reported, with empty brackets.
    gco_error(99, "x");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "\n%GCO_ERR% 6 in Function [create_point]\n [MALLOC / REALLOC RETURNED A NULL POINTER]\n"
              "\n%GCO_ERR% 99 in Function [x]\n []\n");

    ProgressCapture progress;
    testing::internal::CaptureStdout();
    int x = 0;
    // A valid pointer returns 0 and adds nothing to either output. A null one returns -1 to the
    // caller instead of ending the program, with the banner on stdout and the routine's name in
    // the progress log.
    EXPECT_EQ(check_malloc(&x, "r"), 0);
    EXPECT_EQ(check_malloc(nullptr, "create_conic"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*****************************************\n"
              "* FATAL ERROR - Out of Memory in MALLOC *\n"
              "*****************************************\n");
    EXPECT_EQ(progress.text(),
              " FATAL Error - Memory Allocation Error Encountered\n"
              "             - in Routine create_conic\n");
}
