// The plug-in's entry and the services every route driver shares: the menu
// actions and their route tables, the message dialog, the translation pair
// and program code, the NX status reporters, the diagnostics file, the
// environment file and temporary directory, and the user settings cache
// with the output and executable directories.
#ifndef QX_PLUGIN_LAUNCH_LAUNCH_H
#define QX_PLUGIN_LAUNCH_LAUNCH_H

#include <cstdio>

#include "platform/nx_ugopen/uf.h"

// System codes of the translation pairs.
enum {
    SYSTEM_CADDS = 0,
    SYSTEM_CATIA4 = 1,
    SYSTEM_NX = 5,
    SYSTEM_PARASOLID = 6,
    SYSTEM_GCO_DUMP = 'a',
    SYSTEM_CATIA5I = 'b',
    SYSTEM_CATIA5 = 'y',
    SYSTEM_3DPDF = 'A'
};

// Longest path the plug-in keeps (the environment file, the temporary
// directory, a part's file name).
enum { PLUGIN_PATH_MAX = 32767, PLUGIN_TEXT_MAX = 512 };

// What a route sets before it calls its driver; the drivers and ufusr read
// it afterwards.
struct route_outputs {
    char command[PLUGIN_TEXT_MAX];    // the launch script's name of the translation
    char write_leg[PLUGIN_TEXT_MAX];  // loaded-part and package routes
    char system_name[64];             // "Catia", "Catia5i", "Cadds", "Zym", "3DPDF", "XR", "Catia5NN"
    char import_system_name[64];
    char extension[PLUGIN_TEXT_MAX];      // exports: the output extension; imports: the file filter
    int kbn_upload_mode;                  // 0 none, 1 saved-part package, 2 loaded-part package
    char imported_part[PLUGIN_PATH_MAX];  // the NX part an import produced
    int stroke_errors;                    // error lines of the PMI stroke engine in the export's read leg
    char run_progress[PLUGIN_PATH_MAX];   // the run's progress file, "" when the route does not know it
};
extern route_outputs g_route;

// The program version text and the label of an element in repair messages.
extern char plugin_version_text[16];
extern char repair_id_label[16];

// ---- entry ----------------------------------------------------------------
extern "C" void ufusr(char *param, int *retcode, int param_len);

// 0 with the displayed part's file name and tag; -1 when NX cannot be
// initialised, no part is displayed or its name cannot be asked. The release
// number is set whenever the release text holds a digit.
int init_nx_and_display_part(char name[MAX_FSPEC_BUFSIZE], tag_t *part, int *release, int mode);
// The major release of an NX release text ("NX 2406.1700" gives 2406); 0
// when the text holds no digit, or more than nine.
int nx_release_number(const char *text);
void print_plugin_banner(void);

// The routes: the driver's result, or -1 for an unrecognised action or a
// missing CATIA V5 installation.
int dispatch_export_saved(const char *part_path, tag_t part, const char *action, const char *stem);
int dispatch_export_loaded(const char *part_path, tag_t part, const char *action, const char *stem);
int dispatch_import(const char *part_path, const char *action, const char *stem);

// The summary line for a route's result ("" for none).
const char *translation_summary_line(int kbn_upload_mode, int result, char buffer[96]);

// 1 for a supported pair (program code and progress file path set), else 0.
int select_translation_pair(int input_code, int output_code);
void set_program_code(const char *pair);

// kind 0 error, 1 warning, 2 information.
void show_message_dialog(const char *title, int kind, int count, const char *const *lines);
// An error dialog "Translation Error" of one or two lines (a null second line
// is left out).
void show_error_dialog(const char *line1, const char *line2);
int report_nx_error(const char *call, int status);
int print_nx_error(const char *call, int status, FILE *file);

// Both separators split a path (names may come from either system).
inline bool plugin_is_separator(char c)
{
    return c == '/' || c == '\\';
}

// ---- diagnostics file (written only while the switch is set and it is open)
extern char diagnostics_switch[64];  // "" when none of the debug variables is set
int diagnostics_on(void);
void diag(const char *format, ...) __attribute__((format(printf, 1, 2)));
void open_diagnostics_file(const char *path);
void close_diagnostics_file(void);

// ---- environment file and temporary directory ---------------------------
extern char env_file_path[PLUGIN_PATH_MAX + 1];
int get_tmp_dir2(char dir[PLUGIN_PATH_MAX + 1]);
int tmp_dir_from_env(const char *variable, char dir[PLUGIN_PATH_MAX + 1]);
int load_env_file(char ***settings, int *count);
// Why the last load_env_file answered 1 ("does not exist or is not
// accessible", "is not a regular file", "is too large", "cannot be
// opened"); "" otherwise.
const char *env_file_refusal(void);

// ---- user settings cache and directories --------------------------------
int get_cache_dir(void);
int read_cache_value(const char *file_name, char **value);
int write_cache_value(const char *file_name, const char *text);
int get_output_dir_spec(const char *input_path, char out_dir[PLUGIN_TEXT_MAX], char stem[PLUGIN_TEXT_MAX]);
int GetExecDir(char dir[256]);
int CheckGui_ug(const char *dir, const char *file_name, char path[PLUGIN_TEXT_MAX]);
int locate_launch_script(char path[PLUGIN_TEXT_MAX]);
// Forgets the cache directory and the output-directory mark (a new process).
void reset_settings_cache(void);

// ---- merge of child progress files ----------------------------------------
// Appends the child's progress file (plain or XML) to the open progress
// file of the plug-in: the first run of "gco id " lines becomes one count
// line, in XML form the child's declaration goes and its root becomes
// qx_progress_write, and the plug-in's document is closed after it. A child
// file that cannot be opened gives one INFO line and write_status 1. The
// output system code names the system in that message. Returns 0.
int merge_child_progress(const char *child_path, int output_code);
// The plug-in's own progress file (".logi" in the temporary directory), as
// select_translation_pair named it; "" before.
const char *plugin_progress_path(void);
// At the end of a run: the errors and warnings the plug-in wrote into its
// own progress file (kept as written, keep_progress_messages_of) are added to
// the run's progress file (run_path, plain text), under a line that counts
// them; then the plug-in's file is removed unless keep is set. A file whose lines cannot be carried (no run's progress file,
// an XML one, one that cannot be written) stays. 0 when removed or kept as
// asked, -1 when it stays for want of a place for its lines.
int settle_plugin_progress(const char *run_path, int keep);

// ---- route drivers ----------------------------------------------------------
// A modified displayed part: the user is asked whether to save it first.
// 0 to go on (saved when asked to), -101 when the save failed (told), 101
// when the user cancelled (told).
int confirm_modified_part(const char *part_path, tag_t part);
// 1 when the pair is supported and the command string names a target
// system after its '_'; else 0 after the error dialog.
int check_export_route(int input_code, int output_code, const char *command);
int export_saved_part(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                      const char *extension);
int export_loaded_part(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                       const char *extension);
int import_to_nx(const char *command, int input_code, int output_code, const char *part_path, const char *filter);
int export_saved_part_3dpdf(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                            const char *extension);
int export_loaded_part_3dpdf(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                             const char *extension);
int export_saved_part_xr(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                         const char *extension);
int export_loaded_part_xr(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                          const char *extension);
// Replaces an NX Manager specification ('%...') by the name of a part file:
// part is the displayed part's tag as the caller knows it; mode 0 lets
// QX_USE_CLI_NAME, QX_USE_UGM_NAME or QX_USE_UGM_NUM choose, 1 the
// command-line name, 2 the description name, 3 the part number. *kind tells
// which name was taken (1 to 3 by choice, 4 command-line name and 5 part
// number of a loaded part whose file exists, 6 the decoded file name of a
// loaded description name, 8 the database part's file), unchanged when the
// name stays or is the displayed part's. Returns the status of the NX
// Manager activity query for any other name, 0 for a database or displayed
// part's name, else that of the last NX Manager query.
int resolve_nx_manager_part_name(char name[MAX_FSPEC_BUFSIZE], tag_t part, int *kind, int mode);

#endif
