// The option-dialog exchange of the routes that run a translator outside
// NX: a folder of the run's own, the loadOptions file for the dialog
// library, the dialog, the named configuration applied through the launch
// script, and the options file read back as the translator's arguments.
#include "plugin/launch/option_exchange.h"

#include "frame/log/child_process.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/output_packaging.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/options_files.h"
#include "plugin/options/config_file_args.h"
#include "platform/nx_ugopen/uf.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The configuration index chosen last per dialog, while the library stays loaded.
int remembered_export = -1;
int remembered_import = -1;
int remembered_3dpdf = -1;

bool exists(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// Starts a child from its argument vector and waits for it: through
// run_command_line while diagnostics are on, else launch_converter.
}  // namespace

std::vector<char *> word_pointers(std::vector<std::string> &words)
{
    std::vector<char *> p;
    for (std::string &w : words)
        p.push_back(&w[0]);
    p.push_back(nullptr);
    return p;
}

dialog_entry load_dialog_entry(const std::string &library)
{
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    return handle ? (dialog_entry)dlsym(handle, "ufsta") : nullptr;
}

int run_child(const std::vector<std::string> &words)
{
    std::vector<std::string> copies = words;
    std::vector<char *> argv = word_pointers(copies);
    if (diagnostics_on()) {
        int code = run_command_line(argv.data());
        report_translator_exit_code(code);
        return code;
    }
    return launch_converter(argv.data());
}

std::string make_exchange_folder(const char *tmp)
{
    std::string pattern = std::string(tmp) + "qx_exchange_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return "";
    chmod(buffer.data(), 0700);
    return std::string(buffer.data()) + "/";
}

FILE *create_exclusive(const std::string &path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return fd < 0 ? nullptr : fdopen(fd, "w");
}

std::string missing_dialog_panel_text(const char *inst, const std::string &version, const std::string &library)
{
    std::string why;
    if (!inst || !*inst)
        why = "QX_INST is not set";
    else if (version.empty())
        why = "NX_COMPATIBLE_BASE_RELEASE_VERSION is not set (NX's release: 2406)";
    else
        why = "no " + library;
    return "Invalid installation - NO dialog panel found - " + why + " - contact Quillon\n";
}

std::string nx_version_word(void)
{
    char *value = nullptr;
    UF_translate_variable("NX_COMPATIBLE_BASE_RELEASE_VERSION", &value);
    if (value && *value)
        return std::string("v") + value;
    value = nullptr;
    UF_translate_variable("UGII_VERSION", &value);
    return value && *value ? value : "";
}

namespace {

std::string with_separator(std::string dir)
{
    if (!dir.empty() && !plugin_is_separator(dir.back()))
        dir += '/';
    return dir;
}

// The 3D PDF publish folder: QX_3DPDF_PUBLISH_DIR, else the installation's
// data/publish_3dpdf; it must be a folder, and should hold the default
// manifest. 0 with the folder ending in "/", else -1 after the dialog.
int check_publish_dir(std::string *publish)
{
    const char *given = getenv("QX_3DPDF_PUBLISH_DIR");
    const char *inst = getenv("QX_INST");
    std::string dir = given ? given : inst ? with_separator(inst) + "data/publish_3dpdf" : "";
    while (dir.size() > 1 && plugin_is_separator(dir.back()))
        dir.pop_back();
    struct stat st;
    if (dir.empty() || stat(dir.c_str(), &st) != 0)
        dir.clear();
    else
        dir += '/';
    if (!dir.empty() && !exists(dir + "defaultManifest.xml"))
        progress_error("Default publish file '%s' does not exist\n", (dir + "defaultManifest.xml").c_str());
    if (dir.empty() || !S_ISDIR(st.st_mode)) {
        diag("<ERROR> - Publish dir '%s' does not exist (check env QX_3DPDF_PUBLISH_DIR)\n", dir.c_str());
        std::string line = "<ERROR> - Publish dir '" + dir + "' does not exist (check env QX_3DPDF_PUBLISH_DIR)";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    *publish = dir;
    return 0;
}

// The password entry of the 3D PDF dialog's options file: from line 8 on,
// a line beginning with "password" opens it, each following non-empty line
// replaces the value, an empty line closes it. The entry's lines are taken
// out of the file, so that no argument list, command line or log ever
// holds the password. 0, or -1 when the file cannot be rewritten.
int take_password_entry(exchange *x)
{
    FILE *f = fopen(x->options.c_str(), "r");
    if (!f)
        return 0;
    std::vector<std::string> kept;
    std::vector<char> line(PLUGIN_PATH_MAX + 1);
    bool open_entry = false, found = false;
    for (int n = 1; read_line_trimmed(f, line.data(), line.size()) != -1; n++) {
        std::string text = line.data();
        if (open_entry) {
            if (text.empty()) {
                open_entry = false;
            } else {
                x->password = text;
                x->has_password = true;
                continue;
            }
        } else if (n >= 8 && text.compare(0, 8, "password") == 0) {
            open_entry = found = true;
            continue;
        }
        kept.push_back(text);
    }
    fclose(f);
    if (!found)
        return 0;
    f = fopen(x->options.c_str(), "w");
    if (!f)
        return -1;
    for (const std::string &k : kept)
        fprintf(f, "%s\n", k.c_str());
    if (x->has_password && diagnostics_on())
        progress_debug("<DEBUG> - password = '****'\n");
    return fclose(f) == 0 ? 0 : -1;
}

}  // namespace

void remove_exchange(const exchange &x)
{
    for (const std::string *f : {&x.options, &x.load_options, &x.config_args, &x.config_list, &x.password_file})
        if (!f->empty())
            unlink(f->c_str());
    if (!x.folder.empty())
        rmdir(x.folder.c_str());
}

int run_option_exchange(int kind, const char *system_word, const char *stem, const char *out_dir_of, const char *line8,
                        exchange *x)
{
    const bool pdf = kind == EXCHANGE_3DPDF;
    const char *dialog = kind == EXCHANGE_IMPORT ? "nx_import_dialog.so"
                         : pdf                   ? "nx_p3dwrite_dialog.so"
                                                 : "nx_export_dialog.so";
    const char *files = kind == EXCHANGE_IMPORT ? "UGNX_import_" : "UGNX_export_";
    const char *cache = kind == EXCHANGE_IMPORT ? "nx_importConf.txt"
                        : pdf                   ? "nx_p3dwriteConf.txt"
                                                : "nx_exportConf.txt";
    int &remembered_configuration = kind == EXCHANGE_IMPORT ? remembered_import
                                    : pdf                   ? remembered_3dpdf
                                                            : remembered_export;
    const char *load_options_error =
        pdf ? "Error - writing to GUI load_options_file '" : "Error - writing to GUI loadOptions_file '";
    const char *inst = getenv("QX_INST");
    std::string runleg = with_separator(inst ? inst : "") + "bin/runleg";
    if (!inst || !exists(runleg)) {
        diag("<ERROR> - runleg '%s' does not exist\n", runleg.c_str());
        std::string line =
            (pdf ? "Error - File '" : "Error: file '") + runleg + "' does not exist - check your install";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    x->folder = make_exchange_folder(tmp);
    if (x->folder.empty()) {
        std::string line = load_options_error + std::string(tmp) + "'";
        progress_error("Error writing to GUI load_options_file = '%s'\n", tmp);
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    x->config_args = x->folder + "qx_config_args.txt";
    x->config_list = x->folder + "qx_config_list.txt";
    x->options = x->folder + files + "options0.txt";
    x->load_options = x->folder + files + "loadOptions0.txt";

    std::string version = nx_version_word();
    std::string library;
    if (inst && !version.empty())
        library = with_separator(inst) + "ugmenus/" + version + "/ug_customisations/application/" + dialog;
    FILE *load = create_exclusive(x->load_options);
    if (!load) {
        progress_error("Error writing to GUI load_options_file = '%s'\n", x->load_options.c_str());
        diag("Error writing to GUI load_options_file = '%s'\n", x->load_options.c_str());
        std::string line = load_options_error + x->load_options + "'";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(*x);
        return -1;
    }
    char out_dir[PLUGIN_TEXT_MAX] = "", out_stem[PLUGIN_TEXT_MAX] = "";
    get_output_dir_spec(out_dir_of, out_dir, out_stem);
    x->out_dir = out_dir;
    if (remembered_configuration == -1) {
        char *value = nullptr;
        if (read_cache_value(cache, &value) == 0 && value) {
            remembered_configuration = atoi(value);
            free(value);
        }
    }
    if (library.empty() || !exists(library)) {
        fclose(load);
        show_error_dialog(missing_dialog_panel_text(inst, version, library).c_str(), nullptr);
        remove_exchange(*x);
        return -1;
    }
    if (pdf && check_publish_dir(&x->publish_dir) != 0) {
        fclose(load);
        remove_exchange(*x);
        return -1;
    }
    dialog_entry ufsta = load_dialog_entry(library);
    if (!ufsta) {
        fclose(load);
        show_error_dialog(pdf ? "Error invoking 3DPDF Dialog Input panel - contact Quillon\n"
                              : "Error invoking Dialog Input panel - contact Quillon\n",
                          nullptr);
        remove_exchange(*x);
        return -1;
    }
    int listed = run_child({runleg, stem, "-l", x->config_list});
    if (listed != 0 || !exists(x->config_list))
        show_error_dialog("Warning - Listing available configurations - default args will be used", nullptr);
    if (pdf)
        fprintf(load, "%s\n%s\n%s\n%s\n%s\n%s\n%d\n", out_dir, x->options.c_str(), x->publish_dir.c_str(), stem,
                runleg.c_str(), x->config_list.c_str(), remembered_configuration);
    else
        fprintf(load, "%s\n%s\n%s\n%s\n%s\n%s\n%d\n%s\n", out_dir, x->options.c_str(), system_word, stem,
                runleg.c_str(), x->config_list.c_str(), remembered_configuration, line8 ? line8 : "");
    fclose(load);

    std::string copy = x->load_options;
    int status = 0;
    ufsta(&copy[0], &status, (int)copy.size());
    if (status != 0) {
        std::string text = dialog_status_message(status, x->options.c_str(), x->load_options.c_str());
        if (!text.empty())
            show_error_dialog(text.c_str(), nullptr);
        remove_exchange(*x);
        return status;
    }

    std::string configuration;
    if (FILE *f = fopen(x->options.c_str(), "r")) {
        std::vector<char> line(PLUGIN_PATH_MAX + 1);
        for (int n = 1; n <= 7 && read_line_trimmed(f, line.data(), line.size()) != -1; n++) {
            if (n == 6)
                configuration = line.data();
            if (n == 7 && line[0] && atoi(line.data()) != remembered_configuration) {
                remembered_configuration = atoi(line.data());
                write_cache_value(cache, line.data());
            }
        }
        fclose(f);
    }
    if (pdf && take_password_entry(x) != 0) {
        progress_error("Error - processing Trannex panels\n");
        show_error_dialog("Error - processing Trannex panels", nullptr);
        remove_exchange(*x);
        return -1;
    }
    std::string arguments_file = x->config_args;
    if (!configuration.empty() && strcasecmp(configuration.c_str(), "default") != 0) {
        int applied = run_child({runleg, "-a", configuration, "-o", x->config_args});
        if (applied != 0 || !exists(x->config_args)) {
            arguments_file.clear();
            std::string line = "Warning - config '" + configuration + "' not processed - default translator args used";
            show_error_dialog(line.c_str(), nullptr);
        }
    } else {
        arguments_file.clear();
    }
    if (!arguments_file.empty() && exists(arguments_file))
        merge_config_args(x->options.c_str(), arguments_file.c_str());
    unlink(x->config_args.c_str());
    unlink(x->config_list.c_str());

    int normalised = conv_java_options_to_qxifile2(x->options.c_str());
    if (diagnostics_on())
        progress_debug("<DEBUG> - ret_code = %d, after conv_java_options_to_qxifile2\n", normalised);
    if (normalised != 0) {
        progress_error("Error - processing Trannex panels\n");
        show_error_dialog("Error - processing Trannex panels", nullptr);
        remove_exchange(*x);
        return -1;
    }
    const char *out_dir_now = getenv("QX_OUT_DIR");
    if (out_dir_now && strcmp(out_dir_now, out_dir) != 0)
        write_cache_value("nx_outDir.txt", out_dir_now);

    char script[PLUGIN_TEXT_MAX];
    if (locate_launch_script(script) != 0) {
        show_error_dialog("Trannex run script not found", nullptr);
        remove_exchange(*x);
        return -1;
    }
    x->script = script;
    int count = 0;
    char **words = nullptr;
    int read = read_options_args(x->options.c_str(), "", 5, &count, &words);
    if (read != 0 || count == 0) {
        diag("<ERROR> - processing config file '%s'\n", x->options.c_str());
        std::string line = "Error in processing config file '" + x->options + "'";
        show_error_dialog(line.c_str(), nullptr);
        free_config_args(count, words);
        remove_exchange(*x);
        return -1;
    }
    for (int i = 0; i < count; i++)
        x->arguments.push_back(words[i]);
    free_config_args(count, words);
    return 0;
}

int run_export_exchange(int kind, const char *route, const char *part_path, const char *extension, exchange *x)
{
    // The levels start on, so that what the exchange reports reaches the
    // plug-in's progress file (the file and its name stay).
    reset_run_log_state();
    set_default_translator_options();
    g_run_log.append_progress = 0;
    g_run_log.progress_debug_enabled = diagnostics_on();
    translator_options.dev_debug = diagnostics_on() && atoi(diagnostics_switch) == 2;
    translator_options.interactive = 1;
    std::string stem = std::string("VO2406") + route;
    int result = run_option_exchange(kind, route + 1, stem.c_str(), part_path, extension, x);
    if (result != 0)
        close_progress_run("ufusr", result);
    return result;
}

int write_password_file(exchange *x)
{
    std::string path = x->folder + "qx_password.txt";
    FILE *f = create_exclusive(path);
    if (!f)
        return -1;
    x->password_file = path;
    fprintf(f, "%s\n", x->password.c_str());
    return fclose(f) == 0 ? 0 : -1;
}
