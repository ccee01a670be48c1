// ufusr: the one entry NX calls for each of the plug-in's menu actions. It
// checks the installation, sets up diagnostics, finds the displayed part,
// picks the route from the action name, opens what an import produced and
// tells the user the outcome in the "Translation Summary" dialog.
#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/launch/launch.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Kept between calls of ufusr, so that the user sees the "Debug Info" dialog once and not at every
// menu action.
bool debug_info_shown = false;
const char closing_line[] = "\n     -- Process  Completed --\n";

// Ends a run that cannot go on. The text must be written before the file is closed, because diag
// drops what it gets without an open file.
void fatal(const char *diagnostic, const char *line1, const char *line2)
{
    diag("%s", diagnostic);
    close_diagnostics_file();
    show_error_dialog(line1, line2);
}

// Step 1: the diagnostics switch and file.
void set_up_diagnostics(void)
{
    // Read anew at every call. The first variable that is set wins, even with an empty value: an
    // empty QXL_DEBUG turns diagnostics off although QX_DEBUG is 2.
    diagnostics_switch[0] = '\0';
    for (const char *variable : {"QXL_DEBUG", "QXC_DEBUG", "QX_DEBUG"}) {
        const char *v = getenv(variable);
        if (v) {
            snprintf(diagnostics_switch, sizeof diagnostics_switch, "%s", v);
            break;
        }
    }
    if (!diagnostics_switch[0]) {
        close_diagnostics_file();
        return;
    }
    // Any non-empty switch asks for the diagnostics file; the value 2 also turns on dev_debug.
    translator_options.dev_debug = atoi(diagnostics_switch) == 2;
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    std::string path = std::string(tmp) + "NX_Inproc.txt";
    open_diagnostics_file(path.c_str());
    // diagnostics_on is also false when the file could not be opened; the dialog is then left for
    // a later call.
    if (diagnostics_on() && !debug_info_shown) {
        const char *lines[2] = {"Diagnostics file enabled", path.c_str()};
        show_message_dialog("Debug Info", 2, 2, lines);
        debug_info_shown = true;
    }
}

// Step 3: the environment file an installation names through QUILLON_ENV.
void apply_env_file(void)
{
    // The variable is asked for first without starting NX. If that gives nothing, NX is
    // initialised and asked again, and without a value the run goes on with the environment as it
    // is.
    char *value = nullptr;
    UF_translate_variable("QUILLON_ENV", &value);
    if (!value) {
        diag("INFO : Initialising NX\n");
        char name[MAX_FSPEC_BUFSIZE];
        tag_t part = NULL_TAG;
        int release = 0;
        // Called for the NX start-up alone: its result and the part are ignored, since having no
        // displayed part is no error at this point.
        init_nx_and_display_part(name, &part, &release, 0);
        int status = UF_translate_variable("QUILLON_ENV", &value);
        diag("INFO : ret_code = %d from UF_translate_variable\n", status);
    }
    if (!value)
        return;
    diag("QUILLON_ENV ptr = '%s'\n", value);
    snprintf(env_file_path, sizeof env_file_path, "%s", value);
    char **settings = nullptr;
    int count = 0;
    // The name is copied before load_env_file runs, so that the message below does not depend on
    // what env_file_path holds afterwards.
    const std::string named = env_file_path;
    const int result = load_env_file(&settings, &count);
    if (result == 0) {
        free(settings);  // the strings themselves stay in the environment
    } else if (result == 1) {
        // No progress file is open yet: the user is told at once, and the
        // action goes on without the installation's settings.
        const std::string line = "Error: QUILLON_ENV file '" + named + "' " + env_file_refusal() + " - not read";
        diag("ERROR : %s\n", line.c_str());
        show_error_dialog(line.c_str(), "        its settings are not applied");
    }
}

// Step 4: 0 when a custom directory file is named, else -1 after the dialog.
int check_custom_directory_file(void)
{
    // QUILLON_CUSTOM_DIRECTORY_FILE goes before the UGII variable. Being set is enough here; the
    // value is just written to the diagnostics, and the file is not opened.
    const char *variable = getenv("QUILLON_CUSTOM_DIRECTORY_FILE") ? "QUILLON_CUSTOM_DIRECTORY_FILE"
                           : getenv("UGII_CUSTOM_DIRECTORY_FILE")  ? "UGII_CUSTOM_DIRECTORY_FILE"
                                                                   : nullptr;
    if (!variable) {
        fatal("WARNING : UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are not set\n",
              "Error: UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are undefined",
              "        contact Quillon");
        return -1;
    }
    char *value = nullptr;
    UF_translate_variable(variable, &value);
    diag("INFO : %s = '%s'\n", variable, value ? value : "");
    char *syslog = nullptr;
    if (report_nx_error("UF_ask_syslog_filename", UF_ask_syslog_filename(&syslog)) == 0 && syslog) {
        diag("INFO : NX syslog = '%s'\n", syslog);
        UF_free(syslog);
    }
    return 0;
}

// Gives 1 for an export of the saved part, 2 for one of the loaded part, 3 for an import and 0 for
// anything else. The first eight characters are skipped without a look, and an action of eight or
// fewer gives 0.
int mode_of_action(const char *action)
{
    const char *rest = strlen(action) > 8 ? action + 8 : "";
    // Must be tested before "TO", which is a prefix of it; the other way round, a loaded export
    // would run as a saved one.
    if (strncmp(rest, "TO_LOAD", 7) == 0)
        return 2;
    if (strncmp(rest, "TO", 2) == 0)
        return 1;
    if (strncmp(rest, "FROM", 4) == 0)
        return 3;
    return 0;
}

// A directory does not count as a file, and neither does a null or empty path.
bool file_exists(const char *path)
{
    return path && path[0] && os_exists(path) == 1 && os_is_directory(path) != 1;
}

// Step 9: 0 when the part file can be translated, else -1 after the dialog.
int check_part_file(char name[MAX_FSPEC_BUFSIZE], tag_t part, int mode)
{
    diag("<DEBUG> - Checking if '%s' exists\n", name);
    if (file_exists(name))
        return 0;
    // A saved export reads the part from disk, so a missing file ends it. In mode 2 a missing file
    // is no failure, and the function returns 0.
    if (mode == 1) {
        int kind = 0;
        // The call may replace name with another path, so the file test is repeated on the same
        // buffer. The status goes into the dialog text.
        int status = resolve_nx_manager_part_name(name, part, &kind, 0);
        if (file_exists(name))
            return 0;
        diag("ERROR : 'Export (Saved)' selected but NX part '%s' does not exist\n", name);
        diag("ERROR :  Either Save the Part or select 'Export (Loaded)'\n");
        diag("%s", closing_line);
        close_diagnostics_file();
        std::string line = std::string("Error: 'Export (Saved)' selected but NX part '") + name + "' (status " +
                           std::to_string(status) + ") does not exist";
        show_error_dialog(line.c_str(), "      - Either Save the Part or select 'Export (Loaded)'");
        return -1;
    }
    diag("DEBUG : NX file '%s'\n", name);
    // Names that start with '%' or '@' are handed on for resolving; others stay as NX gave them.
    // The outcome is not tested.
    if (name[0] == '%' || name[0] == '@') {
        int kind = 0;
        resolve_nx_manager_part_name(name, part, &kind, 1);
        diag("DEBUG : NX file name '%s'\n", name);
    }
    return 0;
}

int open_part(const char *path)
{
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    // Zeroed so that UF_PART_free_load_status finds no stray pointers if the open filled nothing
    // in.
    memset(&status, 0, sizeof status);
    int code = UF_PART_open(path, &part, &status);
    UF_PART_free_load_status(&status);
    // The tag decides, not the code: a part that opened with a non-zero code counts as opened.
    // When the code is 0 without a tag, -1 is passed, because report_nx_error stays silent on 0.
    if (part == NULL_TAG) {
        report_nx_error("<ERROR> - opening part", code != 0 ? code : -1);
        return 1;
    }
    return 0;
}

// Step 11: the part an import produced (or its ".jt" beside it) is opened.
int open_imported_part(int result)
{
    // Works on a copy, since the extension is changed below. A part that opens keeps the
    // translation's result, so errors still reach the summary; one that does not open gives 1.
    std::string path = g_route.imported_part;
    if (file_exists(path.c_str())) {
        if (result != 0)
            diag("WARNING : Translation errors have occurred - check progress file\n");
        diag("DEBUG : Opening imported file '%s'\n", path.c_str());
        return open_part(path.c_str()) != 0 ? 1 : result;
    }
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    // A dot counts as the start of an extension only after the last separator: "/a/part.prt"
    // becomes "/a/part.jt", while "/a.b/part" becomes "/a.b/part.jt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    path += ".jt";
    // Without a name from the route, path is now just ".jt"; the first test keeps a file of that
    // name from being opened.
    if (g_route.imported_part[0] && file_exists(path.c_str())) {
        diag("DEBUG : Opening imported file '%s'\n", path.c_str());
        return open_part(path.c_str()) != 0 ? 1 : result;
    }
    diag("ERROR : Import failed - check progress file\n");
    diag("DEBUG : Opening imported file '%s'\n", path.c_str());
    // For 99 and 5 no dialog is shown and the result is kept; as dialog statuses they mean a
    // cancelled run and a missing output directory. Otherwise a result of 0 or more becomes 1, as
    // no part was found.
    if (result != 99 && result != 5) {
        show_error_dialog("Error: Import failed - check file/directory permissions", nullptr);
        // A driver that failed made nothing: that stays a failure.
        if (result >= 0)
            result = 1;
    }
    return result;
}

// The closing XML and the flush need the open file, so they come before fclose. The pointer is
// then cleared, which makes a second call do nothing.
void close_run_progress_file(void)
{
    if (!g_run_log.progress_file)
        return;
    end_progress_xml();
    flush_progress_file();
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
}

}  // namespace

// Returns a fixed text, or buffer for an upload error without a text of its own, so buffer must
// live as long as the result is used. Other positive results than 1 give "" outside upload mode,
// and ufusr then shows no summary.
const char *translation_summary_line(int kbn_upload_mode, int result, char buffer[96])
{
    if (kbn_upload_mode != 0) {
        switch (result) {
        case 0:
            return "Quillon-XR Upload - Data successfully sent to server";
        case -1:
            return "Quillon-XR Upload Failed - Unable to create upload directory";
        case -2:
            return "Quillon-XR FileCopy completed OK - but Ferrymark.exe not found";
        case -3:
            return "Quillon-XR Upload Failed (.kbn file not created)";
        case -4:
            return "Quillon-XR Upload Failed (.kbn file failed to upload)";
        default:
            snprintf(buffer, 96, "Quillon-XR Upload Failed (Error %d)", result);
            return buffer;
        }
    }
    if (result == 0)
        return "Process Completed";
    if (result == 1)
        return "Process Completed - With Errors";
    if (result < 0)
        return "Process Failed - no output file created";
    return "";
}

extern "C" void ufusr(char *param, int *retcode, int param_len)
{
    (void)retcode;  // NX's return code is left as NX gave it
    // Comes first, because the checks that follow report through diag.
    set_up_diagnostics();
    // g_route outlives the call, so a count left by an earlier run is cleared.
    g_route.stroke_errors = 0;

    const char *inst = getenv("QX_INST");
    if (!inst) {
        fatal("ERROR : QX_INST is not set\n", "Error: QX_INST undefined", "        contact Quillon");
        return;
    }
    diag("INFO : QX_INST is set to '%s'\n", inst);
    // Runs before the custom directory check, since the settings of the environment file may
    // include the variable looked for there.
    apply_env_file();
    if (check_custom_directory_file() != 0)
        return;

    // mode_of_action measures the string with strlen, so a null must be caught before it.
    if (!param) {
        diag("ERROR : param is NULL, calling method undefined\n");
        diag("%s", closing_line);
        close_diagnostics_file();
        show_error_dialog("Error: param is NULL, calling method undefined", "        contact Quillon");
        return;
    }
    diag("\nDEBUG : param = '%s', param_len = %d\n", param, param_len);
    int mode = mode_of_action(param);

    g_run_log.progress_debug_enabled = diagnostics_switch[0] != '\0';
    translator_options.dev_debug = diagnostics_switch[0] && atoi(diagnostics_switch) == 2;
    snprintf(plugin_version_text, sizeof plugin_version_text, "%s", "27.1.001");
    print_plugin_banner();

    char name[MAX_FSPEC_BUFSIZE] = "";
    tag_t part = NULL_TAG;
    int release = 0;
    int result = init_nx_and_display_part(name, &part, &release, mode);
    // Exports need a displayed part. An import goes on without one, with an empty name and a null
    // tag.
    if (result != 0 && (mode == 1 || mode == 2)) {
        diag("ERROR : failed to get display part\n");
        diag("%s", closing_line);
        close_diagnostics_file();
        show_error_dialog("Error: Quillon Export selected but no displayed part", nullptr);
        return;
    }
    if (result != 0)
        name[0] = '\0';
    diag("DEBUG : UGVER = %d\n", release);
    if (part != NULL_TAG)
        diag("Display part = '%s', tag = %d, import_export = %d\n", name, static_cast<int>(part), mode);
    else
        diag("\n");
    // init_nx_and_display_part sets the release before it looks for a part, so an import without a
    // part still has it. 0 means that NX did not start or gave no usable number.
    if (release == 0) {
        diag("Error: unable to derive UG version\n");
        diag("%s", closing_line);
        close_diagnostics_file();
        show_error_dialog("Error: unable to derive UG version", nullptr);
        return;
    }
    // The launch script knows the translations by this stem.
    char stem[32];
    // Release 2406 gives "VO2406".
    snprintf(stem, sizeof stem, "VO%d", release);

    if ((mode == 1 || mode == 2) && check_part_file(name, part, mode) != 0)
        return;

    // Cleared before the routes run: a path left from an earlier import would otherwise be opened
    // as the result of this one.
    g_route.imported_part[0] = '\0';
    g_route.run_progress[0] = '\0';
    switch (mode) {
    case 1:
        result = dispatch_export_saved(name, part, param, stem);
        break;
    case 2:
        result = dispatch_export_loaded(name, part, param, stem);
        break;
    case 3:
        result = dispatch_import(name, param, stem);
        // Called after a failed import as well, because a part may exist in spite of errors; it
        // also settles the final result.
        result = open_imported_part(result);
        break;
    default:
        // No route for it: the user is told, as for an unknown system word.
        diag("ERROR : System '%s' not supported\n", param);
        {
            std::string line = std::string("Error: Unrecognised parameter '") + param + "'";
            show_error_dialog(line.c_str(), nullptr);
        }
        result = -1;
        break;
    }

    diag("DEBUG: return code from translation = %d\n", result);
    // The run's progress file is closed before settle_plugin_progress is given its path, so its
    // text is complete on disk by then.
    close_run_progress_file();
    // Nothing of the run is only in the plug-in's own file, which then goes
    // unless a debug variable keeps it.
    settle_plugin_progress(g_route.run_progress, diagnostics_switch[0] != '\0');
    g_route.run_progress[0] = '\0';

    char buffer[96], errors[96];
    // errors has no text yet; it is passed on only when count becomes 2 below. The upload mode is
    // reset after this line, which still needs it, so that the next action starts without it.
    const char *lines[2] = {translation_summary_line(g_route.kbn_upload_mode, result, buffer), errors};
    g_route.kbn_upload_mode = 0;
    // The stroke engine's own error lines are in the progress file; the
    // summary says how many, so that a user knows to look there.
    int count = 1;
    if (result == 1 && g_route.stroke_errors > 0) {
        snprintf(errors, sizeof errors, "PMI stroking reported %d error line%s - see the progress file",
                 g_route.stroke_errors, g_route.stroke_errors == 1 ? "" : "s");
        count = 2;
    }
    g_route.stroke_errors = 0;
    if (lines[0][0])
        show_message_dialog("Translation Summary", 2, count, lines);
    // Has to precede the close, after which diag writes nothing.
    diag("%s", closing_line);
    close_diagnostics_file();
}
