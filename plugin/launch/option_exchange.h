// The option-dialog exchange of the routes that run a translator outside
// NX, and the start of those children.
#ifndef QX_PLUGIN_LAUNCH_OPTION_EXCHANGE_H
#define QX_PLUGIN_LAUNCH_OPTION_EXCHANGE_H

#include <cstdio>
#include <string>
#include <vector>

// One exchange: its private folder (mkdtemp, mode 0700) and files, the
// launch script, the output directory offered to the dialog, and the
// options file's arguments (0 the program, 1 the input, 2 the output, then
// the options).
struct exchange {
    std::string folder, options, load_options, config_args, config_list, script, out_dir;
    std::vector<std::string> arguments;
    // The 3D PDF dialog: its publish folder (ending in "/"), and the
    // password the user gave, taken out of the options file so that it
    // never becomes an argument; password_file once it was written.
    std::string publish_dir, password, password_file;
    bool has_password = false;
};

// The dialogs of the exchange.
enum { EXCHANGE_EXPORT = 0, EXCHANGE_IMPORT = 1, EXCHANGE_3DPDF = 2 };

// The exchange of the export dialog (EXCHANGE_EXPORT: nx_export_dialog,
// "UGNX_export_" files, nx_exportConf.txt), the import dialog or the 3D PDF
// dialog (nx_p3dwrite_dialog, the export's files, nx_p3dwriteConf.txt, the
// publish folder on loadOptions line 3 and no line 8): system_word and stem
// are loadOptions lines 3 and 4, out_dir_of the path whose output
// directory line 1 offers, line8 the route's extension or file filter. 0 with the
// arguments and the launch script; else the route's result after the user
// was told (-1 a failure of the plug-in's own, the dialog's status, ...),
// the exchange's files removed.
int run_option_exchange(int kind, const char *system_word, const char *stem, const char *out_dir_of, const char *line8,
                        exchange *x);
// The export dialog's exchange of a route (the command string from its
// '_' on, "VO2406" before it naming the translator) after the option state
// an export starts from: the defaults, the progress file written anew,
// diagnostics as the switch says, an interactive run. A failure closes the
// plug-in's progress file with the result it returns.
int run_export_exchange(int kind, const char *route, const char *part_path, const char *extension, exchange *x);
// Writes the exchange's password to a file of the user's alone (mode 0600)
// in its folder, which remove_exchange deletes: 0 with password_file set,
// -1 when it cannot be written.
int write_password_file(exchange *x);
// Removes the exchange's files and its folder.
void remove_exchange(const exchange &x);

// The folder of one exchange in the temporary directory tmp (ending in a
// separator): made anew, mode 0700; its path with "/", or "" on failure.
std::string make_exchange_folder(const char *tmp);
// A new file that must not exist yet (the folder is the run's own), mode
// 0600; null on failure.
FILE *create_exclusive(const std::string &path);
// "v" and NX_COMPATIBLE_BASE_RELEASE_VERSION, else UGII_VERSION; "" for none.
std::string nx_version_word(void);
// The line of an installation whose option dialog library is missing: it
// names what is missing (QX_INST, or NX's release variable, or the library).
std::string missing_dialog_panel_text(const char *inst, const std::string &version, const std::string &library);

// Pointers to the words' characters, ended by a null entry (for argument
// vectors; the words must outlive them).
std::vector<char *> word_pointers(std::vector<std::string> &words);
// The entry ufsta of a dialog library; null when it cannot be loaded.
typedef void (*dialog_entry)(char *path, int *status, int length);
dialog_entry load_dialog_entry(const std::string &library);

// Starts a child from its argument vector and waits for it: through
// run_command_line while diagnostics are on, else launch_converter. Its
// exit code (reported when it is not 0).
int run_child(const std::vector<std::string> &words);

#endif
