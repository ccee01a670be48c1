// Message dialogs and NX Manager calls of the stand-in: a dialog is one line
// kept by the session, a dialog with buttons takes the queued answer, and a
// call the stand-in cannot serve answers its status, never invented data.
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ugmgr.h"
#include "platform/nx_ugopen/uf_ui.h"
#include "tests/platform/nx_fixture.h"

#include <cstdio>
#include <string>

namespace {

class NxDialogs : public NxPartTest {
protected:
    char title[32] = "Modified Part";
    char yes[4] = "Yes", cont[9] = "Continue", no[3] = "No";
    UF_UI_message_buttons_t buttons = {TRUE, TRUE, TRUE, yes, cont, no, 1, 2, 3};
    int ask(int *answer)
    {
        char l1[] = "The following part has been modified:", l2[] = "Do you want to save it first?";
        char *lines[] = {l1, l2};
        return UF_UI_message_dialog(title, UF_UI_MESSAGE_WARNING, lines, 2, FALSE, &buttons, answer);
    }
    static std::string last_line()
    {
        const char *line = nx_test_dialog_line(nx_test_dialog_count() - 1);
        return line != nullptr ? line : "(none)";
    }
};

TEST_F(NxDialogs, ADialogWithoutButtonsIsOneLineAndAnswersOk)
{
    char t[] = "Translation Summary", l1[] = "Process Completed";
    char *lines[] = {l1, nullptr};
    int response = -1;
    std::FILE *stream = std::tmpfile();
    nx_test_set_dialog_stream(stream);
    ASSERT_EQ(0, UF_UI_message_dialog(t, UF_UI_MESSAGE_INFORMATION, lines, 2, FALSE, nullptr, &response));
    EXPECT_EQ(UF_UI_OK, response);
    const char *line = "Information \"Translation Summary\": Process Completed | ";
    ASSERT_EQ(1, nx_test_dialog_count());
    EXPECT_STREQ(line, nx_test_dialog_line(0));
    EXPECT_EQ(nullptr, nx_test_dialog_line(1));
    char printed[128] = "";
    std::rewind(stream);
    ASSERT_NE(nullptr, std::fgets(printed, sizeof printed, stream));
    EXPECT_EQ(std::string(line) + "\n", printed);
    std::fclose(stream);
    nx_test_set_dialog_stream(nullptr);
    // No answer is taken by a dialog without buttons.
    nx_test_queue_answer("Yes");
    ASSERT_EQ(0, UF_UI_message_dialog(t, UF_UI_MESSAGE_ERROR, lines, 1, FALSE, nullptr, nullptr));
    EXPECT_EQ(1, nx_test_answers_left());
    EXPECT_EQ("Error \"Translation Summary\": Process Completed", last_line());
}

TEST_F(NxDialogs, ButtonDialogsTakeTheQueuedAnswersInOrder)
{
    for (const char *a : {"Continue", "No", "Yes"})
        nx_test_queue_answer(a);
    const int expected[] = {2, 3, 1};
    for (int want : expected) {
        int answer = 0;
        ASSERT_EQ(0, ask(&answer));
        EXPECT_EQ(want, answer);
    }
    EXPECT_EQ(
        "Warning \"Modified Part\": The following part has been modified: | Do you want "
        "to save it first? [Yes/Continue/No] -> Yes",
        last_line());
    EXPECT_EQ(0, nx_test_answers_left());
    EXPECT_EQ(0, nx_test_unanswered_dialogs());
}

TEST_F(NxDialogs, AButtonDialogWithoutAFittingAnswerFailsAndLeavesTheResponse)
{
    int answer = 42;
    EXPECT_EQ(NX_ERR_NO_ANSWER, ask(&answer));
    EXPECT_EQ(42, answer);
    EXPECT_NE(std::string::npos, last_line().find("[Yes/Continue/No] -> no answer"));
    nx_test_queue_answer("Maybe");
    EXPECT_EQ(NX_ERR_BAD_ANSWER, ask(&answer));
    EXPECT_EQ(42, answer);
    EXPECT_EQ(0, nx_test_answers_left());
    EXPECT_EQ(2, nx_test_unanswered_dialogs());
    // Only the buttons shown count: the second one hidden, "Continue" fits none.
    buttons.button2 = FALSE;
    nx_test_queue_answer("Continue");
    EXPECT_EQ(NX_ERR_BAD_ANSWER, ask(&answer));
    EXPECT_NE(std::string::npos, last_line().find("[Yes/No] -> Continue"));
    char message[UF_UI_MAX_STRING_BUFSIZE];
    EXPECT_EQ(0, UF_get_fail_message(NX_ERR_NO_ANSWER, message));
    EXPECT_STREQ("No answer was given for the dialog", message);
}

TEST_F(NxDialogs, RefusesBadArgumentsAndAnUninitialisedSession)
{
    char l1[] = "x";
    char *lines[] = {l1};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT,
              UF_UI_message_dialog(title, (UF_UI_MESSAGE_DIALOG_TYPE)7, lines, 1, FALSE, nullptr, nullptr));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT,
              UF_UI_message_dialog(title, UF_UI_MESSAGE_ERROR, nullptr, 1, FALSE, nullptr, nullptr));
    UF_UI_message_buttons_t none = {FALSE, FALSE, FALSE, yes, cont, no, 1, 2, 3};
    int answer = 0;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT,
              UF_UI_message_dialog(title, UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &none, &answer));
    EXPECT_EQ(0, nx_test_dialog_count());
    nx_test_reset();
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED,
              UF_UI_message_dialog(title, UF_UI_MESSAGE_ERROR, lines, 1, FALSE, nullptr, nullptr));
    logical active = TRUE;
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED, UF_is_ugmanager_active(&active));
}

TEST_F(NxDialogs, NxManagerAnswersFromItsTableOnly)
{
    char cli[MAX_FSPEC_BUFSIZE], number[UF_UGMGR_PARTNO_BUFSIZE], rev[UF_UGMGR_PARTREV_BUFSIZE],
        ftype[UF_UGMGR_FTYPE_BUFSIZE], fname[UF_UGMGR_FNAME_BUFSIZE], name[UF_UGMGR_NAME_BUFSIZE],
        desc[UF_UGMGR_DESC_BUFSIZE];
    const char *spec = "%UGMGR=V2.0 PH=pump R=A";
    nx_test_ugmgr_part_t entry = {spec, "@DB/pump/A", "pump", "A", "master", "pump_a", 77};
    ASSERT_EQ(0, nx_test_add_ugmgr_part(&entry));
    ASSERT_EQ(0, nx_test_add_ugmgr_name_desc(77, "pump_a.prt", "Pump housing"));
    logical active = TRUE;
    UF_UGMGR_tag_t db = 0;
    // Not active: every NX Manager call says so.
    ASSERT_EQ(0, UF_is_ugmanager_active(&active));
    EXPECT_EQ(FALSE, active);
    EXPECT_EQ(NX_ERR_UGMGR_NOT_ACTIVE, UF_UGMGR_convert_name_to_cli(spec, cli));
    EXPECT_EQ(NX_ERR_UGMGR_NOT_ACTIVE, UF_UGMGR_decode_part_filename(spec, number, rev, ftype, fname));
    EXPECT_EQ(NX_ERR_UGMGR_NOT_ACTIVE, UF_UGMGR_ask_part_tag("pump", &db));
    EXPECT_EQ(NX_ERR_UGMGR_NOT_ACTIVE, UF_UGMGR_ask_part_name_desc(77, name, desc));

    nx_test_set_ugmanager_active(1);
    ASSERT_EQ(0, UF_is_ugmanager_active(&active));
    EXPECT_EQ(TRUE, active);
    ASSERT_EQ(0, UF_UGMGR_convert_name_to_cli(spec, cli));
    EXPECT_STREQ("@DB/pump/A", cli);
    ASSERT_EQ(0, UF_UGMGR_decode_part_filename(spec, number, rev, ftype, fname));
    EXPECT_STREQ("pump", number);
    EXPECT_STREQ("A", rev);
    EXPECT_STREQ("master", ftype);
    EXPECT_STREQ("pump_a", fname);
    ASSERT_EQ(0, UF_UGMGR_ask_part_tag("pump", &db));
    EXPECT_EQ(77u, db);
    ASSERT_EQ(0, UF_UGMGR_ask_part_name_desc(db, name, desc));
    EXPECT_STREQ("pump_a.prt", name);
    EXPECT_STREQ("Pump housing", desc);

    // What the table does not hold is not found; a null text fails its call only.
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_UGMGR_convert_name_to_cli("%other", cli));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_UGMGR_ask_part_tag("valve", &db));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_UGMGR_ask_part_name_desc(78, name, desc));
    nx_test_ugmgr_part_t no_cli = {"%valve", nullptr, "valve", nullptr, nullptr, nullptr, 0};
    ASSERT_EQ(0, nx_test_add_ugmgr_part(&no_cli));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_UGMGR_convert_name_to_cli("%valve", cli));
    ASSERT_EQ(0, UF_UGMGR_decode_part_filename("%valve", number, rev, ftype, fname));
    EXPECT_STREQ("", rev);
    ASSERT_EQ(0, UF_UGMGR_ask_part_tag("valve", &db));
    EXPECT_EQ(0u, db);

    std::string long_name(UF_UGMGR_PARTNO_BUFSIZE, 'n');
    nx_test_ugmgr_part_t too_long = {"%long", nullptr, long_name.c_str(), nullptr, nullptr, nullptr, 0};
    EXPECT_EQ(NX_ERR_NAME_TOO_LONG, nx_test_add_ugmgr_part(&too_long));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_UGMGR_convert_name_to_cli(nullptr, cli));

    // A reset forgets the table and makes NX Manager inactive again.
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    ASSERT_EQ(0, UF_is_ugmanager_active(&active));
    EXPECT_EQ(FALSE, active);
    nx_test_set_ugmanager_active(1);
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_UGMGR_convert_name_to_cli(spec, cli));
}

TEST_F(NxDialogs, AHostMarksItsDisplayedPartModified)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("m.prt").c_str(), UF_PART_METRIC, &part));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_FALSE(UF_PART_is_modified(part));
    ASSERT_EQ(0, nx_test_mark_part_modified(part));
    EXPECT_TRUE(UF_PART_is_modified(part));
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_test_mark_part_modified(part + 12345));
}

}  // namespace
