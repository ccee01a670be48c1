// Message dialogs of the stand-in: each one becomes a line the session keeps
// (and writes to the host's stream); a dialog with buttons takes the next
// queued answer.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <deque>
#include <string>
#include <vector>

namespace {

struct DialogState {
    std::deque<std::string> answers;
    std::vector<std::string> lines;
    int unanswered = 0;
    FILE *stream = nullptr;
};

DialogState &dialogs()
{
    static DialogState state;
    return state;
}

const char *kind_word(int kind)
{
    switch (kind) {
    case UF_UI_MESSAGE_ERROR:
        return "Error";
    case UF_UI_MESSAGE_WARNING:
        return "Warning";
    case UF_UI_MESSAGE_INFORMATION:
        return "Information";
    default:
        return "Question";
    }
}

void keep_line(const std::string &line)
{
    DialogState &d = dialogs();
    d.lines.push_back(line);
    if (d.stream != nullptr) {
        std::fprintf(d.stream, "%s\n", line.c_str());
        std::fflush(d.stream);
    }
}

}  // namespace

extern "C" int UF_UI_message_dialog(char *title, UF_UI_MESSAGE_DIALOG_TYPE dialog_type, char **messages,
                                    int num_messages, logical translate_messages, UF_UI_message_buttons_p_t buttons,
                                    int *response)
{
    NX_ENTER_INIT("UF_UI_message_dialog");
    (void)translate_messages;
    if (dialog_type < UF_UI_MESSAGE_ERROR || dialog_type > UF_UI_MESSAGE_QUESTION || num_messages < 0 ||
        (num_messages > 0 && messages == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    const char *labels[3] = {nullptr, nullptr, nullptr};
    int responses[3] = {0, 0, 0};
    int shown = 0;
    if (buttons != nullptr) {
        const logical flags[3] = {buttons->button1, buttons->button2, buttons->button3};
        char *const texts[3] = {buttons->label1, buttons->label2, buttons->label3};
        const int answers[3] = {buttons->response1, buttons->response2, buttons->response3};
        for (int i = 0; i < 3; i++) {
            if (!flags[i])
                continue;
            labels[shown] = texts[i] != nullptr ? texts[i] : "";
            responses[shown++] = answers[i];
        }
        if (shown == 0)
            return NX_ERR_BAD_ARGUMENT;
    }

    std::string line = kind_word(dialog_type);
    line += " \"";
    line += title != nullptr ? title : "";
    line += "\":";
    for (int i = 0; i < num_messages; i++) {
        line += i == 0 ? " " : " | ";
        if (messages[i] != nullptr)
            line += messages[i];
    }
    if (shown == 0) {
        keep_line(line);
        if (response != nullptr)
            *response = UF_UI_OK;
        return 0;
    }

    line += " [";
    for (int i = 0; i < shown; i++) {
        if (i > 0)
            line += "/";
        line += labels[i];
    }
    line += "] -> ";
    DialogState &d = dialogs();
    if (d.answers.empty()) {
        keep_line(line + "no answer");
        d.unanswered++;
        return NX_ERR_NO_ANSWER;
    }
    std::string answer = d.answers.front();
    d.answers.pop_front();
    keep_line(line + answer);
    for (int i = 0; i < shown; i++) {
        if (answer == labels[i]) {
            if (response != nullptr)
                *response = responses[i];
            return 0;
        }
    }
    d.unanswered++;
    return NX_ERR_BAD_ANSWER;
}

extern "C" void nx_test_queue_answer(const char *label)
{
    dialogs().answers.emplace_back(label != nullptr ? label : "");
}

extern "C" int nx_test_answers_left(void)
{
    return static_cast<int>(dialogs().answers.size());
}

extern "C" int nx_test_unanswered_dialogs(void)
{
    return dialogs().unanswered;
}

extern "C" void nx_test_set_dialog_stream(FILE *stream)
{
    dialogs().stream = stream;
}

extern "C" int nx_test_dialog_count(void)
{
    return static_cast<int>(dialogs().lines.size());
}

extern "C" const char *nx_test_dialog_line(int index)
{
    const DialogState &d = dialogs();
    if (index < 0 || index >= static_cast<int>(d.lines.size()))
        return nullptr;
    return d.lines[index].c_str();
}

extern "C" int nx_test_mark_part_modified(tag_t part)
{
    nx::Part *p = nx::find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    part_changed(p);
    return 0;
}

extern "C" void nx_ui_reset(void)
{
    DialogState &d = dialogs();
    d.answers.clear();
    d.lines.clear();
    d.unanswered = 0;
    d.stream = nullptr;
    nx_test_clear_ugmgr();
}
