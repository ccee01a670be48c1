// The import of a file of another system into NX: the import dialog and
// its configuration (the option-dialog exchange), the family's translator
// started through the launch script as a child that writes the NX part,
// and the name of the part it wrote, which the entry then opens.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_write/drawings/drawing_writer.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/option_exchange.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The part the child writes for the output name it was given: a blank
// just before ".prt" (or at the end) becomes '_', the stem is cut at its
// first dot and cleaned as NX part names are.
std::string imported_part_path(std::string name, const std::string &fallback_dir)
{
    diag("<INFO> - specified output file is '%s'\n", name.c_str());
    size_t prt = name.find(".prt");
    size_t before = prt != std::string::npos ? prt : name.size();
    if (before > 0 && name[before - 1] == ' ')
        name[before - 1] = '_';
    size_t slash = name.find_last_of("/\\");
    std::string dir = slash != std::string::npos ? name.substr(0, slash + 1) : fallback_dir;
    if (!dir.empty() && dir[0] == '"')
        dir.erase(0, 1);
    char out_dir[PLUGIN_TEXT_MAX] = "", stem[PLUGIN_TEXT_MAX] = "";
    get_output_dir_spec(name.c_str(), out_dir, stem);
    clean_ug_name_keep_blanks(stem);
    std::string path = dir + stem + ".prt";
    if (path != name)
        progress_info("INFO :    Actual output file is '%s'\n", path.c_str());
    return path;
}

// The folder of the output name, for the write-access check ('.' for a
// name without one is not taken: the name itself is tested, as it stands).
std::string output_folder(std::string name)
{
    if (name.size() >= 2 && name.front() == '"')
        name = name.substr(1, name.size() - 2);
    size_t slash = name.find_last_of("/\\");
    return slash != std::string::npos ? name.substr(0, slash) : name;
}

// When the file was last written, or 0 when it does not exist.
time_t written_at(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}
}  // namespace

int import_to_nx(const char *command, int input_code, int output_code, const char *part_path, const char *filter)
{
    time_t started = time(nullptr);
    if (!select_translation_pair(input_code, output_code)) {
        diag("<ERROR> - Unexpected output CAD system\n");
        show_error_dialog("Error: Unexpected output CAD system", "      Contact Quillon");
        return -1;
    }
    const char *underscore = strchr(command, '_');
    if (!underscore || underscore == command) {
        diag("<ERROR> - No input CAD system\n");
        show_error_dialog("Error: no input CAD system", "      Contact Quillon");
        return -1;
    }
    std::string system_word(command, (size_t)(underscore - command));
    diag("<DEBUG> - import of '%s' while '%s' is displayed\n", command, part_path ? part_path : "");
    if (open_progress_file() != 0) {
        diag("<ERROR> - Unable to open progress file\n");
        show_error_dialog("Error: unable to open progress file", nullptr);
        return 101;
    }
    char tmp[PLUGIN_PATH_MAX + 1];
    get_tmp_dir2(tmp);
    set_default_translator_options();
    g_run_log.progress_debug_enabled = diagnostics_on();
    translator_options.dev_debug = diagnostics_on() && atoi(diagnostics_switch) == 2;
    translator_options.interactive = 1;
    // The plug-in's progress file stays closed from the dialog on.
    close_progress_run("ufusr", 0);

    std::string stem = system_word + "_VO2406";
    exchange x;
    int result = run_option_exchange(1, system_word.c_str(), stem.c_str(), tmp, filter, &x);
    if (result != 0)
        return result;
    if (x.arguments.size() < 3) {
        show_error_dialog("Error: the options name no input and output file", nullptr);
        remove_exchange(x);
        return -1;
    }
    const std::string &output = x.arguments[2];
    std::string folder = output_folder(output);
    if (access(folder.c_str(), W_OK) != 0) {
        diag("<ERROR> - no write access to '%s'\n", folder.c_str());
        std::string line = "Error: no write access to '" + folder + "'";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(x);
        return -1;
    }
    diag("<DEBUG> - qx_argc = %zu\n", x.arguments.size());
    for (size_t i = 0; i < x.arguments.size(); i++)
        diag("<DEBUG> - argv[%zu] = '%s'\n", i, x.arguments[i].c_str());
    std::vector<std::string> child = {x.script, command, "-i", x.arguments[1], "-o", output};
    for (size_t i = 3; i < x.arguments.size(); i++)
        child.push_back(x.arguments[i]);
    child.push_back("interACTIVE");
    int code = run_child(child);
    remove_exchange(x);

    std::string part = imported_part_path(output, x.out_dir);
    // A translator that kept the name as given wrote that file.
    std::string given = output.size() >= 2 && output.front() == '"' ? output.substr(1, output.size() - 2) : output;
    if (written_at(part) == 0 && written_at(given) != 0)
        part = given;
    // Only a part this run wrote is opened: a failed child, or a file left
    // by an earlier run, opens nothing.
    bool written = (code == 0 || code == 1) && written_at(part) >= started;
    snprintf(g_route.imported_part, sizeof g_route.imported_part, "%s", written ? part.c_str() : "");
    if (!written)
        return code == 0 || code == 1 ? -1 : -(code < 0 ? -code : code);
    return code;
}
