// The export of the part file NX last saved: the save prompt, the option
// dialog and the named configuration (the option-dialog exchange), and the
// translator started through the launch script as a child that reads the
// saved file.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/option_exchange.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs a saved-part export from the save prompt to the check of the output file. The two public
// exports differ only in the dialog kind they hand to export_saved_part_through, which asks about
// unsaved changes, checks the route, gets the options from the exchange and starts the child. It
// moves logging to the run's progress file before the child starts. The output is stamped before
// and after the child, so a file left by an earlier run does not count as success. Results are 0
// for success, 1 for completed with errors, 101 for a cancel or an unopenable first progress file,
// and negative values for other failures.
int ask_save_modified_part(char **lines, int count)
{
    UF_UI_message_buttons_t buttons = {};
    char yes[] = "Yes", go_on[] = "Continue", no[] = "No";
    buttons.button1 = buttons.button2 = buttons.button3 = TRUE;
    buttons.label1 = yes;
    buttons.label2 = go_on;
    buttons.label3 = no;
    buttons.response1 = 1;
    buttons.response2 = 2;
    buttons.response3 = 3;
    char title[] = "Modified Part";
    // The answer starts as 2, Continue, so a dialog call that leaves it unset lets the export go
    // on with the file as last saved.
    int answer = 2;
    UF_UI_message_dialog(title, UF_UI_MESSAGE_WARNING, lines, count, FALSE, &buttons, &answer);
    // This function takes ownership of the array and its strings, so both must come from malloc,
    // calloc or strdup and the caller must not use them afterwards. A null entry is harmless to
    // free.
    for (int i = 0; i < count; i++)
        free(lines[i]);
    free(lines);
    return answer;
}

namespace {

// What tells a file written by the run from one left before it.
struct output_stamp {
    bool there = false;
    struct timespec written = {0, 0};
    off_t size = 0;
    ino_t inode = 0;
};

output_stamp stamp_of(std::string path)
{
    // Option arguments may carry surrounding quotes. stat would take them as part of the file name
    // and miss the file, so one pair is removed.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    output_stamp s;
    struct stat st;
    // When stat fails, the stamp keeps there == false and its zero values.
    if (stat(path.c_str(), &st) == 0) {
        s.there = true;
        s.written = st.st_mtim;
        s.size = st.st_size;
        s.inode = st.st_ino;
    }
    return s;
}

// Any one difference counts as written. A rewrite to the same size within the same second still
// shows in tv_nsec, and a file replaced by another one shows in its inode. An output that is gone
// afterwards counts as not written.
bool written_by_run(const output_stamp &before, const output_stamp &after)
{
    if (!after.there)
        return false;
    if (!before.there)
        return true;
    return before.written.tv_sec != after.written.tv_sec || before.written.tv_nsec != after.written.tv_nsec ||
           before.size != after.size || before.inode != after.inode;
}

}  // namespace

// Returns 1 when the route is usable and 0 after a dialog, the reverse of the 0-for-success
// results elsewhere in this file.
int check_export_route(int input_code, int output_code, const char *command)
{
    if (!select_translation_pair(input_code, output_code)) {
        diag("<ERROR> - Unexpected output CAD system\n");
        show_error_dialog("Error: Unexpected output CAD system", "      Contact Quillon");
        return 0;
    }
    // The underscore is required because the exchange gets its route from it: "abc_CADDS" yields
    // "_CADDS".
    if (!command || !strchr(command, '_')) {
        diag("<ERROR> - No output CAD system\n");
        show_error_dialog("Error: no output CAD system", "      Contact Quillon");
        return 0;
    }
    return 1;
}

// Returns 0 to go on, 101 when the user cancels and -101 when saving fails. The caller passes a
// nonzero result straight on.
int confirm_modified_part(const char *part_path, tag_t part)
{
    if (!UF_PART_is_modified(part))
        return 0;
    const std::string texts[] = {"The following part has been modified:",
                                 std::string("        ") + part_path,
                                 " ",
                                 "Do you want to save it first?",
                                 " ",
                                 "Choose Yes to save the part and translate it",
                                 "Choose Continue to ignore any changes and translate it",
                                 "Choose No to cancel the translation"};
    // The count 8 has to agree with texts, the loop and the call below. If calloc fails, no prompt
    // appears and the answer is taken as Continue.
    char **lines = (char **)calloc(8, sizeof(char *));
    for (int i = 0; lines && i < 8; i++)
        lines[i] = strdup(texts[i].c_str());
    int answer = lines ? ask_save_modified_part(lines, 8) : 2;
    if (answer == 1) {
        int status = UF_PART_save();
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, message);
            show_error_dialog("Error occurred in saving modified part", message);
            return -101;
        }
    } else if (answer == 3) {
        show_error_dialog("Translation Canceled by User", nullptr);
        return 101;
    }
    return 0;
}

namespace {

// The saved-part export through one of the export dialogs (the export
// dialog, or the 3D PDF dialog with its publish folder and password).
int export_saved_part_through(int kind, const char *command, int input_code, int output_code, const char *part_path,
                              tag_t part, const char *extension)
{
    // The prompt comes first because the translator reads the file on disk: a save chosen here
    // must be finished before the child starts.
    int prompt = confirm_modified_part(part_path, part);
    if (prompt != 0)
        return prompt;
    if (!check_export_route(input_code, output_code, command))
        return -1;
    // This cannot be null, since check_export_route has just found an underscore in command.
    const char *route = strchr(command, '_');
    diag("<DEBUG> - command string = '%s'\n", command);
    diag("<DEBUG> - progress = '%s'\n", g_run_log.progress_file_name ? g_run_log.progress_file_name : "");
    diag("<DEBUG> - part_name = '%s'\n", part_path);
    if (open_progress_file() != 0) {
        diag("<ERROR> - Unable to open progress file\n");
        show_error_dialog("Error: Unable to open progress file", nullptr);
        return 101;
    }
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    if (diagnostics_on())
        progress_debug("<DEBUG> - get_tmp_dir2 returns '%s'\n", tmp);
    exchange x;
    int result = run_export_exchange(kind, route, part_path, extension, &x);
    if (result != 0)
        return result;
    translator_options.quiet = 1;

    // The current progress file is the default. An argument that follows "progress_file" replaces
    // it, and the last such pair wins.
    std::string progress = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
    for (size_t i = 0; i < x.arguments.size(); i++) {
        if (diagnostics_on())
            progress_debug("<DEBUG> - argv[%zu] = '%s'\n", i, x.arguments[i].c_str());
        if (x.arguments[i] == "progress_file" && i + 1 < x.arguments.size())
            progress = x.arguments[i + 1];
    }
    if (progress.size() > 2 && progress.front() == '"' && progress.back() == '"')
        progress = progress.substr(1, progress.size() - 2);
    // The run logged so far is closed under the old name before the name changes. The reopening
    // below proves that the new file can be opened before a child is started with it.
    close_progress_run("ufusr", 0);
    snprintf(g_route.run_progress, sizeof g_route.run_progress, "%s", progress.c_str());
    set_progress_file_name(progress.c_str());
    if (open_progress_file() != 0) {
        std::string line = "Progress file '" + progress + "' cannot be opened";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(x);
        return -1;
    }
    // The file was opened only as a test. The pointer is cleared so that later logging does not
    // write through a closed FILE.
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;

    // arguments[1] is the input and arguments[2] the output, so fewer than three entries leave
    // nothing to translate.
    if (x.arguments.size() < 3) {
        show_error_dialog("Error: the options name no input and output file", nullptr);
        remove_exchange(x);
        return -1;
    }
    // x.script stands in the program's place and arguments[0] is not passed on. Command
    // "abc_CADDS" gives: script, "abc_CADDS", "-i", input, "-o", output, then the arguments from
    // index 3 onward.
    std::vector<std::string> child = {x.script, command, "-i", x.arguments[1], "-o", x.arguments[2]};
    for (size_t i = 3; i < x.arguments.size(); i++)
        child.push_back(x.arguments[i]);
    // The password reaches the translator in a file of the user's alone.
    if (x.has_password) {
        if (write_password_file(&x) != 0) {
            show_error_dialog("Error - the 3D PDF password cannot be handed to the translator", nullptr);
            remove_exchange(x);
            return -1;
        }
        child.push_back("password_file");
        child.push_back(x.password_file);
    }
    child.push_back("interACTIVE");
    // The stamp must be taken before run_child, or there is nothing to compare the new output
    // with.
    const output_stamp before = stamp_of(x.arguments[2]);
    int code = run_child(child);
    // x.arguments[2] is still read below, so remove_exchange must leave the arguments in place.
    remove_exchange(x);
    // A translator that ended as completed but wrote no output (a folder
    // that is not there) has failed: the summary must not say otherwise.
    if ((code == 0 || code == 1) && !written_by_run(before, stamp_of(x.arguments[2]))) {
        diag("<ERROR> - no output file '%s' written\n", x.arguments[2].c_str());
        std::string line = "Error: no output file '" + x.arguments[2] + "' was written";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    // 1 is "completed with errors": the output exists.
    if (code == 1)
        return 1;
    // A positive exit code is negated, so 3 becomes -3, while 0 stays 0 and negative codes pass
    // through. Of the child's codes, only 1 is returned as a positive value.
    return code < 0 ? code : -code;
}

}  // namespace

int export_saved_part(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                      const char *extension)
{
    return export_saved_part_through(EXCHANGE_EXPORT, command, input_code, output_code, part_path, part, extension);
}

int export_saved_part_3dpdf(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                            const char *extension)
{
    return export_saved_part_through(EXCHANGE_3DPDF, command, input_code, output_code, part_path, part, extension);
}
