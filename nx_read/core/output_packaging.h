// Output names and output packaging of the NX reader: output names mapped
// for the target system, the data package of a translated part (its files
// copied into one folder, packed by the installation's data-package tool
// and uploaded), and the process and file services the plug-in's routes
// share: a converter started and waited for, a file copied, a directory
// made.
#ifndef QX_NX_READ_CORE_OUTPUT_PACKAGING_H
#define QX_NX_READ_CORE_OUTPUT_PACKAGING_H

#include <string>
#include <vector>

// The name mapped by QX_CATIA5_OUTCHARS, QX_CATIA5_REPCHAR, QX_CATIA5_CASE,
// QX_CATIA5_NAME_PREFIX and QX_CATIA5_MAX_NAME_LEN; a new string the
// caller frees.
char *map_output_name(const char *name);

// One package upload.
struct kbn_copy_info {
    std::string input_dir;   // the top part's directory
    std::string output_dir;  // without a trailing separator
    std::string files_dir;   // output_dir/files_<seconds>
    int copied_count = 0;
    std::vector<std::string> copied_files;
    std::string kbn_name;   // the top part's file name, '.' as '_', then ".kbn"
    std::string root_copy;  // the top part's copy in files_dir
};

struct kbn_server_settings {
    std::string server_url, user_email, user_password, folder, log_dir, log_file;
    std::string project_name, project_id, config_name;
    bool has_log_file = false;
    int use_log_dir = 0;
    int only_top_level = 0;
    std::vector<std::string> output_formats;
};

// Packs and uploads the translated part's files: 0; -1 unusable folders,
// -2 no tool, -3 no package made, -4 no upload started or no server; or
// the number of files that failed to copy when the upload was abandoned.
int process_kbn_upload(const char *top_part, const char *output_dir);
// 0 when the output and files folders exist; 1 with *status -1 otherwise.
int prepare_kbn_copy_dirs(const char *top_part, const char *output_dir, kbn_copy_info *info, int *status);
// 0, or 1 when the top part itself cannot be copied.
int copy_part_files_kbn(const char *top_part, kbn_copy_info *info, int only_top, int *copied, int *failed);
// From the environment; every QX_INTERNAL_ variable is removed once read,
// so that no child sees it.
void read_kbn_server_settings(kbn_server_settings *settings);
// From a settings file of lines (log folder, log file, ...); 0.
int read_kbn_settings_file(const char *path, kbn_server_settings *settings);
// Runs the tool: the package made and waited for, the copies deleted, the
// upload started. 0 or 1; *status as for process_kbn_upload.
int run_kbn_tool(const kbn_server_settings *settings, kbn_copy_info *info, int *status);
void free_kbn_copy_info(kbn_copy_info *info);
void free_kbn_server_settings(kbn_server_settings *settings);

// Starts a converter (argv: program, arguments, null) and waits for it:
// its exit code, reported when it is not 0.
int launch_converter(char *const *argv);
// 0 when copied (an existing destination is replaced), 1 on any failure.
int qx_copy_file(const char *source, const char *destination);
// 0 when the directory was made (one level), 1 on any failure.
int qx_create_dir(const char *path);
// The system's text of the last error of this thread ("" for none); a new
// string the caller frees.
char *get_windows_error_text(void);
// Waits the span of n ticks of the C run-time clock by sleeping (no
// polling); the clock value at the call plus n.
long wait_clock_ticks(long n);

#endif
