// The package (XR) routes: the package dialog, then the read leg in this
// process. The saved part's files are packaged by the NX reader itself; the
// part as loaded is read into a ZYM dump, which is packaged alone. The
// installation's package tool builds and uploads the package.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/output_packaging.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/loaded_part.h"
#include "plugin/launch/option_exchange.h"
#include "plugin/launch/options_files.h"
#include "plugin/options/read_leg_targets.h"
#include "platform/os/os_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Whether the scratch-folder information was shown, per route, while the
// library stays loaded.
bool told_saved = false;
bool told_loaded = false;

void upload_error(const char *line)
{
    const char *lines[] = {line};
    show_message_dialog("Upload Error", 0, 1, lines);
}

std::string cache_text(const char *file, const char *otherwise)
{
    char *value = nullptr;
    std::string text = otherwise;
    if (read_cache_value(file, &value) == 0 && value)
        text = value;
    free(value);
    return text;
}

std::string without_separators(std::string dir)
{
    while (dir.size() > 1 && plugin_is_separator(dir.back()))
        dir.pop_back();
    return dir;
}

// The routes' scratch folder: QX_KBN_SCRATCH_DIR, else Quillon_KBN in the
// temporary directory.
std::string route_scratch_dir(const char *tmp)
{
    const char *given = getenv("QX_KBN_SCRATCH_DIR");
    return without_separators(given && *given ? given : std::string(tmp) + "Quillon_KBN");
}

// The package dialog; 0 to go on, else the route's result (the user told).
int run_package_dialog(const std::string &out_dir, const char *tmp)
{
    const char *inst = getenv("QX_INST");
    std::string version = nx_version_word();
    std::string library;
    if (inst && *inst && !version.empty())
        library = without_separators(inst) + "/ugmenus/" + version + "/ug_customisations/application/nx_MWR_dialog.so";
    diag("<DEBUG> - dialog_dll_exists = %s\n", !library.empty() && os_exists(library.c_str()) == 1 ? "true" : "false");
    std::string folder = make_exchange_folder(tmp);
    std::string load_options = folder + "UGNX_export_loadOptions0.txt";
    std::string options = folder + "UGNX_MWR_options0.txt";
    FILE *load = folder.empty() ? nullptr : create_exclusive(load_options);
    auto clean = [&]() {
        unlink(load_options.c_str());
        unlink(options.c_str());
        if (!folder.empty())
            rmdir(folder.c_str());
    };
    if (!load) {
        progress_error("Error writing to GUI load_options_file = '%s'\n", load_options.c_str());
        std::string line = "Error - writing to GUI loadOptions_file '" + load_options + "'";
        show_error_dialog(line.c_str(), nullptr);
        clean();
        return -1;
    }
    if (library.empty() || os_exists(library.c_str()) != 1) {
        fclose(load);
        upload_error(missing_dialog_panel_text(inst, version, library).c_str());
        clean();
        return -1;
    }
    dialog_entry ufsta = load_dialog_entry(library);
    if (!ufsta) {
        fclose(load);
        upload_error("Error invoking Dialog Input panel - contact Quillon\n");
        clean();
        return -1;
    }
    fprintf(load, "%s\n%s\n%s\n%s\n", out_dir.c_str(), options.c_str(), cache_text("nx_mwrConf.txt", "0").c_str(),
            cache_text("nx_mwrProj.txt", "0").c_str());
    std::string log_dir = cache_text("nx_mwrLogDir.txt", "");
    if (!log_dir.empty())
        fprintf(load, "%s\n", log_dir.c_str());
    fclose(load);
    std::string copy = load_options;
    int status = 0;
    ufsta(&copy[0], &status, (int)copy.size());
    if (status != 0) {
        std::string text = dialog_status_message(status, options.c_str(), load_options.c_str());
        if (!text.empty())
            upload_error(text.c_str());
    }
    clean();
    return status;
}

// One package route; loaded: the part as loaded (mode 2), else the saved
// part's files (mode 1).
int export_xr(bool loaded, const char *command, int input_code, int output_code, const char *part_path, tag_t part)
{
    const int mode = loaded ? 2 : 1;
    if (!loaded) {
        int prompt = confirm_modified_part(part_path, part);
        if (prompt != 0)
            return prompt;
    }
    if (!check_export_route(input_code, output_code, command))
        return -1;
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    char out_dir[PLUGIN_TEXT_MAX] = "", stem[PLUGIN_TEXT_MAX] = "";
    g_route.kbn_upload_mode = mode;
    get_output_dir_spec(part_path, out_dir, stem);
    if (out_dir[0] == '\0' || os_is_directory(without_separators(out_dir).c_str()) != 1) {
        diag("<ERROR> - output dir '%s' does not exist\n", out_dir);
        std::string line = std::string("Error: output directory '") + out_dir + "' does not exist";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    const bool manager_name = stem[0] == '%' || stem[0] == '@';
    const std::string progress = std::string(out_dir) + (manager_name ? "qxcprogress5a" : stem) + ".log";
    reset_run_log_state();
    set_default_translator_options();
    g_route.kbn_upload_mode = mode;
    g_run_log.progress_debug_enabled = diagnostics_on();
    translator_options.dev_debug = diagnostics_on() && atoi(diagnostics_switch) == 2;
    translator_options.interactive = 1;

    int status = run_package_dialog(out_dir, tmp);
    if (status != 0)
        return status;
    set_progress_file_name(progress.c_str());
    g_run_log.append_progress = 0;
    if (open_progress_file() != 0) {
        std::string line = "Progress file '" + progress + "' cannot be opened";
        upload_error(line.c_str());
        return -1;
    }
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;

    const std::string scratch = route_scratch_dir(tmp);
    bool &told = loaded ? told_loaded : told_saved;
    if (!told) {
        told = true;
        std::string line = "Current KBN upload directory: " + scratch;
        const char *lines[] = {line.c_str(), "You can change this by setting env QX_KBN_SCRATCH_DIR"};
        show_message_dialog("Information", 2, 2, lines);
    }
    if (os_is_directory(scratch.c_str()) != 1 && qx_create_dir(scratch.c_str()) != 0) {
        upload_error(("Error: the package folder '" + scratch + "' cannot be made").c_str());
        return -1;
    }

    // The read leg's words, its header and option table.
    const read_leg_target *target = read_leg_target_of_code(SYSTEM_GCO_DUMP);
    std::vector<std::string> words = {"ug_gco", part_path, scratch, "upload_KBN"};
    std::vector<char *> argv = word_pointers(words);
    char mask_path[PLUGIN_PATH_MAX + 1] = "";
    target->parse((int)words.size(), argv.data(), mask_path, sizeof mask_path);
    // The word upload_KBN asks the reader for the saved part's files; the
    // route's own mode stands.
    g_route.kbn_upload_mode = mode;
    translator_options.upload_KBN = mode;
    g_run_log.progress_debug_enabled = diagnostics_on();
    set_progress_file_name(progress.c_str());
    g_run_log.append_progress = 0;
    if (open_progress_file() != 0) {
        std::string line = "Progress file '" + progress + "' cannot be opened";
        upload_error(line.c_str());
        return -1;
    }
    std::vector<std::string> header = {"ug_gco", part_path, scratch, progress};
    std::vector<char *> header_argv = word_pointers(header);
    print_read_leg_frame(target, (int)header.size(), header_argv.data(), plugin_version_text, mask_path);
    translator_options.internal = 1;

    const std::string dump = scratch + "/" + (manager_name ? "MWR_out" : stem) + ".zym";
    run_wrapped_read_leg(part_path, loaded ? dump.c_str() : scratch.c_str());
    close_progress_run("ufusr", translator_options.read_status);
    return translator_options.read_status;
}

}  // namespace

int copy_gco_to_kbn_scratch(const char *dump_path, kbn_copy_info *info)
{
    const char *slash = dump_path ? strrchr(dump_path, '/') : nullptr;
    if (!slash)
        return 0;
    std::string target = info->files_dir + slash;
    progress_info("INFO : Copying '%s' to '%s'\n", dump_path, target.c_str());
    if (qx_copy_file(dump_path, target.c_str()) != 0) {
        progress_info("INFO : Failed to Copy GCO file \n");
        return 1;
    }
    progress_info("INFO : Copy GCO File OK\n");
    info->copied_files.push_back(target);
    info->copied_count++;
    info->root_copy = target;
    return 0;
}

int upload_gco_kbn(const char *dump_path)
{
    kbn_server_settings settings;
    read_kbn_server_settings(&settings);
    // The package is built in a folder of its own inside the scratch
    // folder, never in the folder that holds the dump.
    const char *given = getenv("QX_KBN_SCRATCH_DIR");
    const char *temp = getenv("QXC_TEMP_DIR");
    std::string scratch = given && *given ? std::string(given) : std::string(temp ? temp : "/tmp") + "/Quillon_KBN";
    std::string output = without_separators(scratch) + "/package";
    if (os_is_directory(without_separators(scratch).c_str()) != 1)
        qx_create_dir(without_separators(scratch).c_str());
    kbn_copy_info info;
    int status = 0;
    if (prepare_kbn_copy_dirs(dump_path, output.c_str(), &info, &status) == 0) {
        std::string name = dump_path;
        size_t slash = name.find_last_of('/');
        name = slash == std::string::npos ? name : name.substr(slash + 1);
        for (char &c : name)
            if (c == '.')
                c = '_';
        info.kbn_name = name + ".kbn";
        if (copy_gco_to_kbn_scratch(dump_path, &info) != 0) {
            // No package without the dump: the summary must not say sent.
            status = -1;
        } else {
            run_kbn_tool(&settings, &info, &status);
        }
    }
    free_kbn_copy_info(&info);
    free_kbn_server_settings(&settings);
    return status;
}

int export_saved_part_xr(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                         const char *)
{
    return export_xr(false, command, input_code, output_code, part_path, part);
}

int export_loaded_part_xr(const char *command, int input_code, int output_code, const char *part_path, tag_t part,
                          const char *)
{
    return export_xr(true, command, input_code, output_code, part_path, part);
}
