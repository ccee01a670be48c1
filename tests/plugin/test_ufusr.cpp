// A plug-in library built by the plug-in rule whose ufusr only shows
// dialogs, as NX's user sees them:
//   QUILLON_TEST       one information dialog naming the action
//   QUILLON_TEST_SAVE  when the display part has changes, asks whether to
//                      save it first (Yes, Continue, No) and shows the answer
//   QUILLON_TEST_SYSLOG asks for the session's system log, as the plug-in
//                      does, and says that it was given one
// Any other action shows an error dialog. The line of the first is joined
// by the run services (frame_base), so that the library links a library of
// the system and the operating-system layer, as the plug-in does.
#include "frame/log/child_process.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exit.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void show(UF_UI_MESSAGE_DIALOG_TYPE kind, const char *title, const std::string &line)
{
    char *lines[1] = {const_cast<char *>(line.c_str())};
    UF_UI_message_dialog(const_cast<char *>(title), kind, lines, 1, FALSE, nullptr, nullptr);
}

void ask_save(void)
{
    tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG || !UF_PART_is_modified(part)) {
        show(UF_UI_MESSAGE_INFORMATION, "Test Plug-in", "The part has no changes");
        return;
    }
    char yes[] = "Yes", cont[] = "Continue", no[] = "No";
    UF_UI_message_buttons_t buttons = {TRUE, TRUE, TRUE, yes, cont, no, 1, 2, 3};
    char line[] = "Do you want to save it first?";
    char *lines[1] = {line};
    char title[] = "Modified Part";
    int answer = 0;
    int status = UF_UI_message_dialog(title, UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &answer);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        UF_get_fail_message(status, message);
        show(UF_UI_MESSAGE_ERROR, "Translation Error", message);
        return;
    }
    show(UF_UI_MESSAGE_INFORMATION, "Test Plug-in", "Answer " + std::to_string(answer));
}

}  // namespace

extern "C" void ufusr(char *param, int *retcode, int param_len)
{
    (void)retcode;
    (void)param_len;
    if (!UF_is_initialized() && UF_initialize() != 0)
        return;
    if (param != nullptr && std::strcmp(param, "QUILLON_TEST") == 0) {
        char word[] = "action";
        char *words[] = {word, param, nullptr};
        char *joined = join_command_words(words);
        show(UF_UI_MESSAGE_INFORMATION, "Test Plug-in",
             std::string("Test plug-in called with ") + (joined != nullptr ? joined : ""));
        std::free(joined);
    } else if (param != nullptr && std::strcmp(param, "QUILLON_TEST_SAVE") == 0) {
        ask_save();
    } else if (param != nullptr && std::strcmp(param, "QUILLON_TEST_SYSLOG") == 0) {
        char *syslog = nullptr;
        const bool given = UF_ask_syslog_filename(&syslog) == 0 && syslog != nullptr;
        UF_free(syslog);
        show(UF_UI_MESSAGE_INFORMATION, "Test Plug-in", given ? "System log given" : "No system log");
    } else {
        show(UF_UI_MESSAGE_ERROR, "Translation Error",
             std::string("Unrecognised action '") + (param != nullptr ? param : "") + "'");
    }
}
