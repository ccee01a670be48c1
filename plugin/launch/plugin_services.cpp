// The services every route shares: NX start-up and the displayed part, the
// banner, the translation pair and program code, the message dialog, the
// reporters of NX status codes and the diagnostics file.
#include "frame/log/program_identity.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "plugin/launch/launch.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Shared by ufusr and the routes. It lives as long as the plug-in is loaded, so ufusr resets the
// fields it uses at every call.
route_outputs g_route;
char plugin_version_text[16] = "27.1.001";
char repair_id_label[16] = "";
char diagnostics_switch[64] = "";

namespace {

FILE *diagnostics_file = nullptr;

// Texts of the build: the banner's notice and title, and the fixed parts of
// the program code around the pair code.
const char banner_notice[] = "Quillon CAD data translators for Siemens NX";
// The title and the notice share one frame, whose width follows the longer of the two.
const char banner_title[] = "Quillon NX plug-in";
// Its length of six puts the pair code at positions 6 and 7, where set_program_code reads it back;
// a prefix of another length would need those indices changed.
const char program_code_prefix[] = "QXNXIP";
const char program_code_suffix[] = "27";

// One row of the table of translations. The code is two characters, the input side first, and a
// terminator.
struct supported_pair {
    int input, output;  // output -1: any
    char code[3];
};
const supported_pair pairs[] = {
    {SYSTEM_NX, SYSTEM_CATIA4, "51"},   {SYSTEM_NX, SYSTEM_CADDS, "50"},   {SYSTEM_NX, SYSTEM_PARASOLID, "56"},
    {SYSTEM_NX, SYSTEM_GCO_DUMP, "5a"}, {SYSTEM_NX, SYSTEM_CATIA5I, "5b"}, {SYSTEM_NX, SYSTEM_CATIA5, "5y"},
    {SYSTEM_NX, SYSTEM_3DPDF, "5A"},    {SYSTEM_CATIA4, -1, "15"},         {SYSTEM_CADDS, -1, "05"},
    {SYSTEM_PARASOLID, -1, "65"},       {SYSTEM_GCO_DUMP, -1, "a5"},       {SYSTEM_CATIA5I, -1, "b5"},
    {SYSTEM_CATIA5, -1, "y5"},
};

// Pads text so that its closing star lines up with the frame. With width 10, "abc" is filled to 15
// characters and the star makes 16, the length of the frame line (2 blanks and 14 stars).
std::string padded(const std::string &text, size_t width)
{
    std::string line = "  * " + text;
    while (line.size() < width + 5)
        line += ' ';
    return line + "*";
}

}  // namespace

int diagnostics_on(void)
{
    // Both are needed: with the switch set, the file is still null when it could not be opened or
    // is already closed.
    return diagnostics_switch[0] != '\0' && diagnostics_file != nullptr;
}

void diag(const char *format, ...)
{
    if (!diagnostics_on())
        return;
    va_list args;
    va_start(args, format);
    vfprintf(diagnostics_file, format, args);
    va_end(args);
    // Flushed after every message, so that the file holds the last one even if NX ends abruptly.
    fflush(diagnostics_file);
}

void open_diagnostics_file(const char *path)
{
    // Closes a file left open by an earlier call, whose handle would otherwise be lost. If the
    // open then fails, the pointer is null and diag does nothing.
    close_diagnostics_file();
    diagnostics_file = fopen(path, "w");
}

void close_diagnostics_file(void)
{
    if (diagnostics_file)
        fclose(diagnostics_file);
    diagnostics_file = nullptr;
}

// Takes the first run of digits: "V2406.1000" gives 2406, and a text without digits gives 0.
int nx_release_number(const char *text)
{
    if (!text)
        return 0;
    const char *p = text;
    while (*p && !isdigit(static_cast<unsigned char>(*p)))
        p++;
    int n = 0, digits = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); p++) {
        // Nine digits fit an int; a tenth could overflow it, so a longer number counts as unknown.
        if (++digits > 9)
            return 0;
        n = n * 10 + (*p - '0');
    }
    return n;
}

// Returns 0 with name and part set, or -1 with both unchanged. release is set on its own, before
// the part is looked for, and keeps the caller's value if NX gives no number.
int init_nx_and_display_part(char name[MAX_FSPEC_BUFSIZE], tag_t *part, int *release, int mode)
{
    if (UF_is_initialized() != 1) {
        diag("INFO : UGII system is NOT initialised.......  wait\n");
        if (UF_initialize() != 0) {
            diag("<ERROR> - Unable to initialise the UGII system\n");
            return -1;
        }
    }
    char *text = nullptr;
    if (UF_get_release(&text) == 0 && text) {
        int n = nx_release_number(text);
        if (n > 0)
            *release = n;
        diag("<DEBUG> - NX release %s, ugver = %d\n", text, *release);
        UF_free(text);
    }
    tag_t shown = UF_PART_ask_display_part();
    if (shown == NULL_TAG) {
        if (mode == 1)
            diag("<ERROR> - No part currently loaded\n");
        return -1;
    }
    diag("<DEBUG> - getting name for current part (tag %d)\n", static_cast<int>(shown));
    char buffer[MAX_FSPEC_BUFSIZE] = "";
    int status = report_nx_error("UF_PART_ask_part_name", UF_PART_ask_part_name(shown, buffer));
    diag("<DEBUG> - name for tag %d = %s\n", static_cast<int>(shown), buffer);
    if (status != 0) {
        diag("<ERROR> - asking part name\n");
        return -1;
    }
    // Reached after the name was read without error, so a caller never sees a half-filled pair of
    // name and tag.
    snprintf(name, MAX_FSPEC_BUFSIZE, "%s", buffer);
    *part = shown;
    return 0;
}

void print_plugin_banner(void)
{
    std::string title = std::string(banner_title) + " version " + plugin_version_text;
    // The 9 is the length of " version ". The title comes to 18 + 9 + 8 = 35 characters with
    // "27.1.001" and the notice to 43, so the width is 43 and the frame has 47 stars.
    size_t width = std::max(strlen(banner_title) + 9 + strlen(plugin_version_text), strlen(banner_notice));
    std::string stars = "  " + std::string(width + 4, '*');
    const std::string lines[] = {"", stars, padded(banner_notice, width), padded(title, width), stars, ""};
    for (const std::string &line : lines) {
        printf("%s\n", line.c_str());
        progress_info("%s\n", line.c_str());
    }
    printf("  Starting Quillon's NX application ... Please Wait\n\n");
    progress_info("  Starting Quillon's NX application ... Please Wait\n\n");
    fflush(stdout);
}

void set_program_code(const char *pair)
{
    snprintf(repair_id_label, sizeof repair_id_label, "%s", "NX id");
    // At most two characters of pair are taken: "5y" gives "QXNXIP5y27", whose characters 6 and 7
    // become the input and output codes below.
    snprintf(program_code, sizeof program_code, "%s%.2s%s", program_code_prefix, pair, program_code_suffix);
    get_translator_names(program_code);
    g_run_log.input_system_code = program_code[6];
    g_run_log.output_system_code = program_code[7];
    make_progress_file_name();
}

namespace {
std::string g_plugin_progress;
}  // namespace

int select_translation_pair(int input_code, int output_code)
{
    int found = 0;
    // The first match wins. With NX as input the output must match as well; for the other inputs
    // the -1 accepts any output.
    for (const supported_pair &p : pairs) {
        if (p.input == input_code && (p.output == -1 || p.output == output_code)) {
            set_program_code(p.code);
            found = 1;
            break;
        }
    }
    // The message names the side that did not fit: the output when NX is the input, else the
    // input. The function still sets up the plug-in's progress file and returns 0.
    if (!found) {
        if (input_code == SYSTEM_NX)
            progress_info("Unexpected (unsupported) output CAD system '%d'\n", output_code);
        else
            progress_info("Unexpected (unsupported) input CAD system '%d'\n", input_code);
    }
    // The plug-in's own progress file is named apart from its children's.
    std::string name = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
    set_progress_file_name((name + "i").c_str());
    g_plugin_progress = name + "i";
    // What the plug-in reports into it reaches the run's progress file at
    // the end of the run (settle_plugin_progress).
    keep_progress_messages_of(g_plugin_progress.c_str());
    return found;
}

const char *plugin_progress_path(void)
{
    // The pointer stays valid until select_translation_pair assigns a new name.
    return g_plugin_progress.c_str();
}

void show_message_dialog(const char *title, int kind, int count, const char *const *lines)
{
    std::vector<std::string> copies;
    std::vector<char *> pointers;
    copies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        copies.push_back(lines[i] ? lines[i] : "");
    // The pointers are taken once all copies are in place, because a growing vector could move the
    // characters of short strings. A null line stays null.
    for (int i = 0; i < count; i++)
        pointers.push_back(lines[i] ? &copies[static_cast<size_t>(i)][0] : nullptr);
    std::string t = title ? title : "";
    UF_UI_MESSAGE_DIALOG_TYPE type = kind == 0   ? UF_UI_MESSAGE_ERROR
                                     : kind == 1 ? UF_UI_MESSAGE_WARNING
                                                 : UF_UI_MESSAGE_INFORMATION;
    UF_UI_message_dialog(&t[0], type, pointers.data(), count, FALSE, nullptr, nullptr);
}

void show_error_dialog(const char *line1, const char *line2)
{
    const char *lines[2] = {line1, line2};
    show_message_dialog("Translation Error", 0, line2 ? 2 : 1, lines);
}

// Hands the status back unchanged, so that it can be wrapped around a call. The message goes to
// the diagnostics file alone, not to the user.
int report_nx_error(const char *call, int status)
{
    if (status == 0)
        return 0;
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        diag("Error %s - %s\n", call, message);
    return status;
}

int print_nx_error(const char *call, int status, FILE *file)
{
    if (status == 0)
        return 0;
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    // Without a message text from NX nothing is printed, and the caller still gets the status.
    if (UF_get_fail_message(status, message) != 0)
        return status;
    fprintf(stderr, "ERROR : %s - %s\n", call, message);
    if (file)
        fprintf(file, "ERROR : %s - %s\n", call, message);
    return status;
}
