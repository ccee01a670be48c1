// nxhost: runs a plug-in library as NX does. It displays a part in the NX
// stand-in, loads the library and calls its `ufusr` once for each action,
// in one process (the library stays loaded between actions, as in NX).
// Every dialog the plug-in shows is one line on standard output; a dialog
// with buttons takes the next scripted answer.
#include "platform/nx_core/nx_syslog_test.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exit.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/os_libraries.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char usage[] =
    "usage: nxhost --plugin LIB --display-part PART [--modified] --action NAME ...\n"
    "              [--answer Yes|Continue|No ...] [--keep-syslog]\n"
    "  Displays PART (--modified: with unsaved changes), loads the plug-in library\n"
    "  LIB and calls its ufusr once per --action, in order. Each dialog prints one\n"
    "  line; dialogs with buttons take the --answer words in order. The session\n"
    "  ends after the last action and removes its system log (nx_syslog_*), which\n"
    "  --keep-syslog keeps (its path on standard error).\n"
    "  Exit code 0; 1 when the part cannot be displayed, or scripted answers were\n"
    "  missing or left over; 3 when the library cannot be loaded or has no ufusr.\n";

const tool_option options[] = {{"--plugin", 1}, {"--display-part", 1}, {"--modified", 0}, {"--action", 1},
                               {"--answer", 1}, {"--keep-syslog", 0},  {nullptr, 0}};

struct host_words {
    std::string plugin, part;
    bool modified = false;
    bool keep_syslog = false;
    std::vector<std::string> actions, answers;
};

// 0 with the words read, else 2 after a line on standard error.
int read_words(int argc, char **argv, host_words *words)
{
    for (int i = 1; i < argc; i++) {
        std::string w = argv[i];
        if (w == "--modified" || w == "--keep-syslog") {
            (w == "--modified" ? words->modified : words->keep_syslog) = true;
            continue;
        }
        if (w[0] != '-' || i + 1 >= argc) {
            std::fprintf(stderr, "nxhost: %s %s\n", w.c_str(), w[0] == '-' ? "needs a value" : "is not an option");
            return 2;
        }
        std::string value = argv[++i];
        if (w == "--plugin")
            words->plugin = value;
        else if (w == "--display-part")
            words->part = value;
        else if (w == "--action")
            words->actions.push_back(value);
        else
            words->answers.push_back(value);
    }
    if (words->plugin.empty() || words->part.empty() || words->actions.empty()) {
        std::fprintf(stderr, "nxhost: --plugin, --display-part and --action are needed\n");
        return 2;
    }
    return 0;
}

void print_status(const char *what, int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    UF_get_fail_message(status, message);
    std::fprintf(stderr, "nxhost: %s: %s (status %d)\n", what, message, status);
}

// Opens the part as the display part: 0, or 1 after a message.
int display_part(const host_words &words)
{
    int status = UF_initialize();
    if (status != 0) {
        print_status("NX cannot be initialised", status);
        return 1;
    }
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load{};
    status = UF_PART_open(words.part.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (status != 0) {
        std::string what = "cannot display part '" + words.part + "'";
        print_status(what.c_str(), status);
        return 1;
    }
    if (words.modified)
        nx_test_mark_part_modified(part);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int answer = tool_words(argc, argv, options);
    if (answer != TOOL_GO_ON) {
        std::fputs(usage, answer == TOOL_HELP ? stdout : stderr);
        return answer;
    }
    host_words words;
    if (read_words(argc, argv, &words) != 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (display_part(words) != 0) {
        UF_terminate();
        return 1;
    }
    for (const std::string &a : words.answers)
        nx_test_queue_answer(a.c_str());
    nx_test_set_dialog_stream(stdout);

    char error[1024];
    void *library = os_open_library(words.plugin.c_str(), error, sizeof error);
    if (library == nullptr) {
        std::fprintf(stderr, "nxhost: cannot load %s: %s\n", words.plugin.c_str(), error);
        UF_terminate();
        return 3;
    }
    auto entry = reinterpret_cast<uf_user_entry>(os_library_entry(library, "ufusr"));
    if (entry == nullptr) {
        std::fprintf(stderr, "nxhost: %s has no ufusr\n", words.plugin.c_str());
        UF_terminate();
        return 3;
    }
    for (const std::string &action : words.actions) {
        // NX hands the plug-in a text of its own, which the plug-in may write.
        std::vector<char> param(action.begin(), action.end());
        param.push_back('\0');
        int retcode = 0;
        entry(param.data(), &retcode, static_cast<int>(action.size()));
    }
    std::fflush(stdout);
    // The session ends as NX's does when it closes: its parts go, and its
    // system log with them unless the user keeps it.
    nx_test_keep_syslog(words.keep_syslog ? 1 : 0);
    if (words.keep_syslog && *nx_test_syslog_path())
        std::fprintf(stderr, "nxhost: session log kept in %s\n", nx_test_syslog_path());
    UF_terminate();
    int result = 0;
    if (nx_test_unanswered_dialogs() > 0) {
        std::fprintf(stderr, "nxhost: %d dialog(s) found no fitting scripted answer\n", nx_test_unanswered_dialogs());
        result = 1;
    }
    if (nx_test_answers_left() > 0) {
        std::fprintf(stderr, "nxhost: %d scripted answer(s) left unused\n", nx_test_answers_left());
        result = 1;
    }
    return result;
}
