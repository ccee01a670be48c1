// The export of the part file NX last saved: the save prompt, the option
// dialog and the named configuration (the option-dialog exchange), and the
// translator started through the launch script as a child that reads the
// saved file. The exchange files live in a folder of the run's own.
#include "frame/log/child_process.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/output_packaging.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/options_files.h"
#include "plugin/options/config_file_args.h"
#include "platform/nx/uf_part.h"
#include "platform/nx/uf_ui.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The configuration index chosen last, while the library stays loaded.
int remembered_configuration = -1;

bool exists(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// Starts a child from its argument vector and waits for it: through
// run_command_line while diagnostics are on, else launch_converter.
int run_child(const std::vector<std::string> &words)
{
    std::vector<std::string> copies = words;
    std::vector<char *> argv;
    for (std::string &w : copies)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    if (diagnostics_on()) {
        int code = run_command_line(argv.data());
        report_translator_exit_code(code);
        return code;
    }
    return launch_converter(argv.data());
}

// The folder of one exchange: made anew, readable by the user alone.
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

// A new file that must not exist yet (the folder is the run's own).
FILE *create_exclusive(const std::string &path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return fd < 0 ? nullptr : fdopen(fd, "w");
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

std::string with_separator(std::string dir)
{
    if (!dir.empty() && !plugin_is_separator(dir.back()))
        dir += '/';
    return dir;
}

struct exchange {
    std::string folder, options, load_options, config_args, config_list, script;
    std::vector<std::string> arguments;  // of the options file
};

void remove_exchange(const exchange &x)
{
    for (const std::string *f : {&x.options, &x.load_options, &x.config_args, &x.config_list})
        if (!f->empty())
            unlink(f->c_str());
    if (!x.folder.empty())
        rmdir(x.folder.c_str());
}

// The option-dialog exchange of an export: 0 with the options file's
// arguments and the launch script, else the driver's result (the user
// told, the files removed). A failure of the plug-in's own is -1, so that
// the summary never reads it as a translation completed with errors
// (result 1, a translator's exit code 1).
int run_export_exchange(const char *system_word, const char *stem, const char *part_path, const char *extension,
                        exchange *x)
{
    const char *inst = getenv("QX_INST");
    std::string runleg = with_separator(inst ? inst : "") + "bin/runleg";
    if (!inst || !exists(runleg)) {
        diag("<ERROR> - runleg '%s' does not exist\n", runleg.c_str());
        std::string line = "Error: file '" + runleg + "' does not exist - check your install";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    x->folder = make_exchange_folder(tmp);
    if (x->folder.empty()) {
        std::string line = std::string("Error - writing to GUI loadOptions_file '") + tmp + "'";
        progress_error("Error writing to GUI load_options_file = '%s'\n", tmp);
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    x->config_args = x->folder + "qx_config_args.txt";
    x->config_list = x->folder + "qx_config_list.txt";
    x->options = x->folder + "UGNX_export_options0.txt";
    x->load_options = x->folder + "UGNX_export_loadOptions0.txt";

    std::string version = nx_version_word();
    std::string library;
    if (inst && !version.empty())
        library = with_separator(inst) + "ugmenus/" + version + "/ug_customisations/application/nx_export_dialog.so";
    FILE *load = create_exclusive(x->load_options);
    if (!load) {
        progress_error("Error writing to GUI load_options_file = '%s'\n", x->load_options.c_str());
        diag("Error writing to GUI load_options_file = '%s'\n", x->load_options.c_str());
        std::string line = "Error - writing to GUI loadOptions_file '" + x->load_options + "'";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(*x);
        return -1;
    }
    char out_dir[PLUGIN_TEXT_MAX] = "", out_stem[PLUGIN_TEXT_MAX] = "";
    get_output_dir_spec(part_path, out_dir, out_stem);
    if (remembered_configuration == -1) {
        char *value = nullptr;
        if (read_cache_value("nx_exportConf.txt", &value) == 0 && value) {
            remembered_configuration = atoi(value);
            free(value);
        }
    }
    if (library.empty() || !exists(library)) {
        fclose(load);
        show_error_dialog("Invalid installation - NO dialog panel found - contact Quillon\n", nullptr);
        remove_exchange(*x);
        return -1;
    }
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    typedef void (*ufsta_fn)(char *, int *, int);
    ufsta_fn ufsta = handle ? (ufsta_fn)dlsym(handle, "ufsta") : nullptr;
    if (!ufsta) {
        fclose(load);
        show_error_dialog("Error invoking Dialog Input panel - contact Quillon\n", nullptr);
        remove_exchange(*x);
        return -1;
    }
    int listed = run_child({runleg, stem, "-l", x->config_list});
    if (listed != 0 || !exists(x->config_list))
        show_error_dialog("Warning - Listing available configurations - default args will be used", nullptr);
    fprintf(load, "%s\n%s\n%s\n%s\n%s\n%s\n%d\n%s\n", out_dir, x->options.c_str(), system_word, stem, runleg.c_str(),
            x->config_list.c_str(), remembered_configuration, extension ? extension : "");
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
                write_cache_value("nx_exportConf.txt", line.data());
            }
        }
        fclose(f);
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
}  // namespace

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
    int answer = 2;
    UF_UI_message_dialog(title, UF_UI_MESSAGE_WARNING, lines, count, FALSE, &buttons, &answer);
    for (int i = 0; i < count; i++)
        free(lines[i]);
    free(lines);
    return answer;
}

int export_saved_part(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                      const char *extension)
{
    if (UF_PART_is_modified(part)) {
        const std::string texts[] = {"The following part has been modified:",
                                     std::string("        ") + part_path,
                                     " ",
                                     "Do you want to save it first?",
                                     " ",
                                     "Choose Yes to save the part and translate it",
                                     "Choose Continue to ignore any changes and translate it",
                                     "Choose No to cancel the translation"};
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
    }
    if (!select_translation_pair(input_code, output_code)) {
        diag("<ERROR> - Unexpected output CAD system\n");
        show_error_dialog("Error: Unexpected output CAD system", "      Contact Quillon");
        return -1;
    }
    const char *route = strchr(command, '_');
    if (!route) {
        diag("<ERROR> - No output CAD system\n");
        show_error_dialog("Error: no output CAD system", "      Contact Quillon");
        return -1;
    }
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
    set_default_translator_options();
    translator_options.quiet = 1;
    g_run_log.append_progress = 0;
    g_run_log.progress_debug_enabled = diagnostics_on();
    translator_options.dev_debug = diagnostics_on() && atoi(diagnostics_switch) == 2;
    translator_options.interactive = 1;

    std::string stem = std::string("VO2406") + route;
    exchange x;
    int result = run_export_exchange(route + 1, stem.c_str(), part_path, extension, &x);
    if (result != 0) {
        close_progress_run("ufusr", result);
        return result;
    }

    std::string progress = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
    for (size_t i = 0; i < x.arguments.size(); i++) {
        if (diagnostics_on())
            progress_debug("<DEBUG> - argv[%zu] = '%s'\n", i, x.arguments[i].c_str());
        if (x.arguments[i] == "progress_file" && i + 1 < x.arguments.size())
            progress = x.arguments[i + 1];
    }
    if (progress.size() > 2 && progress.front() == '"' && progress.back() == '"')
        progress = progress.substr(1, progress.size() - 2);
    close_progress_run("ufusr", 0);
    set_progress_file_name(progress.c_str());
    if (open_progress_file() != 0) {
        std::string line = "Progress file '" + progress + "' cannot be opened";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(x);
        return -1;
    }
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;

    if (x.arguments.size() < 3) {
        show_error_dialog("Error: the options name no input and output file", nullptr);
        remove_exchange(x);
        return -1;
    }
    std::vector<std::string> child = {x.script, command, "-i", x.arguments[1], "-o", x.arguments[2]};
    for (size_t i = 3; i < x.arguments.size(); i++)
        child.push_back(x.arguments[i]);
    child.push_back("interACTIVE");
    int code = run_child(child);
    remove_exchange(x);
    // 1 is "completed with errors": the output exists.
    if (code == 1)
        return 1;
    return code < 0 ? code : -code;
}
