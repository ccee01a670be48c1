// The export of the part as it is loaded in NX, without saving it: the
// option dialog and configuration (the option-dialog exchange), the read
// leg in this process (the target's option parse, header and option table,
// then the in-process read into a GCO dump), and the write leg started
// through the launch script as a child that reads the dump. The child's
// progress file is merged into the run's.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/os/os_files.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/loaded_part.h"
#include "plugin/launch/option_exchange.h"
#include "plugin/options/read_leg_targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string unquoted(std::string text)
{
    if (text.size() > 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The header's words: "Translator", the arguments from the input on, the
// CATIA V4 title "MODEL" after the output, and the child's progress file
// after a "progress_file" word.
std::vector<std::string> header_words(const std::vector<std::string> &arguments, int output_code,
                                      const std::string &child_progress)
{
    std::vector<std::string> words = {"Translator"};
    for (size_t i = 1; i < arguments.size(); i++) {
        words.push_back(arguments[i]);
        if (i == 2 && output_code == SYSTEM_CATIA4)
            words.push_back("MODEL");
        if (arguments[i] == "progress_file" && i + 1 < arguments.size()) {
            words.push_back(child_progress);
            i++;
        }
    }
    return words;
}

void close_progress(void)
{
    if (g_run_log.progress_file != nullptr) {
        fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
    }
}

// The 3D PDF write leg's view and colour words, after the others: the
// geometry filter 15 unless the words set one in digits, how child nodes
// of views are hidden (as the parse left it), and no sub-assembly colours
// unless QX_SUB_ASSY_COLOURS is set.
void add_3dpdf_leg_words(std::vector<std::string> *leg)
{
    bool filter = false;
    for (size_t i = 3; i < leg->size(); i++)
        if ((*leg)[i].find("views_geom_filter") != std::string::npos) {
            const std::string next = i + 1 < leg->size() ? (*leg)[i + 1] : "";
            filter = filter || next.find_first_not_of("0123456789") == std::string::npos;
        }
    if (!filter) {
        leg->push_back("views_geom_filter");
        leg->push_back("15");
    }
    if (translator_options.views_child_nodes == 1 || translator_options.views_child_nodes == 2) {
        leg->push_back("views_hide_child_nodes");
        leg->push_back(translator_options.views_child_nodes == 1 ? "off" : "auto");
    }
    if (!getenv("QX_SUB_ASSY_COLOURS"))
        leg->push_back("no_sub_assy_colours");
}

// The loaded-part export through the export dialog or the 3D PDF dialog.
int export_loaded_part_through(int kind, const char *command, int input_code, int output_code, const char *part_path,
                               const char *extension)
{
    const bool pdf = kind == EXCHANGE_3DPDF;
    translator_options.interactive = 1;
    const int kbn_on_entry = g_route.kbn_upload_mode;
    if (!select_translation_pair(input_code, output_code)) {
        diag(pdf ? " Error - Unexpected Output CAD system\n" : "<ERROR> - Unexpected output CAD system\n");
        show_error_dialog(pdf ? "Error - Unexpected output CAD system" : "Error: Unexpected output CAD system",
                          "      Contact Quillon");
        return -1;
    }
    const char *route = command ? strchr(command, '_') : nullptr;
    if (!route) {
        diag("<ERROR> - No output CAD system\n");
        show_error_dialog("Error: no output CAD system", "      Contact Quillon");
        return -1;
    }
    diag("<DEBUG> - command string = '%s'\n", command);
    diag("<DEBUG> - part_name = '%s'\n", part_path);
    char out_dir[PLUGIN_TEXT_MAX] = "", out_stem[PLUGIN_TEXT_MAX] = "";
    get_output_dir_spec(part_path, out_dir, out_stem);
    std::string dir = out_dir;
    while (dir.size() > 1 && plugin_is_separator(dir.back()))
        dir.pop_back();
    if (dir.empty() || os_is_directory(dir.c_str()) != 1) {
        diag(pdf ? "<ERROR> - outdir '%s' does not exist\n" : "<ERROR> - output dir '%s' does not exist\n", out_dir);
        std::string line =
            std::string(pdf ? "Error - outdir '" : "Error: output directory '") + out_dir + "' does not exist";
        show_error_dialog(line.c_str(), nullptr);
        return -1;
    }
    // The plug-in's own progress file holds the exchange's messages.
    if (open_progress_file() != 0) {
        show_error_dialog("Error: unable to open progress file", nullptr);
        return 101;
    }
    exchange x;
    int result = run_export_exchange(kind, route, part_path, extension, &x);
    if (result != 0)
        return result;
    close_progress_run("ufusr", 0);
    if (x.arguments.size() < 3) {
        show_error_dialog("Error: the options name no input and output file", nullptr);
        remove_exchange(x);
        return -1;
    }
    const read_leg_target *target = read_leg_target_of_code(output_code);
    if (!target) {
        diag("<ERROR> - write leg code %d not recognised\n", output_code);
        std::string line = "Error: write leg code " + std::to_string(output_code) + " not recognised";
        show_error_dialog(line.c_str(), "- Contact Quillon -");
        remove_exchange(x);
        return -1;
    }

    // The run's progress file: the one the options name, else one beside the
    // output named after the part; the child writes the same name with "2".
    const char *stem_text = out_stem[0] == '%' || out_stem[0] == '@' ? "qxcprogress5a" : out_stem;
    std::string progress = std::string(out_dir) + stem_text + ".log";
    for (size_t i = 0; i + 1 < x.arguments.size(); i++)
        if (x.arguments[i] == "progress_file")
            progress = unquoted(x.arguments[i + 1]);
    const std::string child_progress = progress + "2";
    snprintf(g_route.run_progress, sizeof g_route.run_progress, "%s", progress.c_str());
    set_progress_file_name(progress.c_str());
    if (open_progress_file() != 0) {
        std::string line = "Progress file specified " + progress + " cannot be opened";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(x);
        return -1;
    }
    close_progress();

    // The read leg's options, header and option table.
    std::vector<std::string> parse_words = x.arguments;
    std::vector<char *> parse_argv = word_pointers(parse_words);
    char mask_path[PLUGIN_PATH_MAX + 1] = "";
    target->reset();
    target->parse((int)parse_words.size(), parse_argv.data(), mask_path, sizeof mask_path);
    // The parse starts from the defaults; diagnostics stay on through it.
    g_route.kbn_upload_mode = kbn_on_entry;
    g_run_log.progress_debug_enabled = diagnostics_on();
    translator_options.dev_debug = diagnostics_on() && atoi(diagnostics_switch) == 2;
    set_progress_file_name(progress.c_str());
    g_run_log.append_progress = 0;
    if (open_progress_file() != 0) {
        std::string line = "Progress file specified " + progress + " cannot be opened";
        show_error_dialog(line.c_str(), nullptr);
        remove_exchange(x);
        return -1;
    }
    std::vector<std::string> header = header_words(x.arguments, output_code, child_progress);
    std::vector<char *> header_argv = word_pointers(header);
    print_read_leg_frame(target, (int)header.size(), header_argv.data(), plugin_version_text, mask_path);
    translator_options.internal = 1;
    translator_options.interactive = 1;

    // The read leg. A dump of the same output left by an earlier run goes
    // first, so that the child never translates an old part.
    const std::string dump = x.arguments[2] + ".gco";
    remove(dump.c_str());
    run_wrapped_read_leg(x.arguments[1].c_str(), dump.c_str());
    // A read with errors that still wrote its dump goes on to the write leg.
    if (os_exists(dump.c_str()) != 1) {
        progress_error("ERROR : Nothing was read from '%s' - the write leg is not run\n", x.arguments[1].c_str());
        if (pdf)
            show_error_dialog("Error - NX read failure - program terminating", nullptr);
        remove_exchange(x);
        int code = translator_options.read_status < 0 ? translator_options.read_status : -1;
        close_progress_run("ufusr", code);
        return code < 0 ? code : -code;
    }

    // The write leg: the dump as its input, the child's own progress file.
    std::vector<std::string> leg = x.arguments;
    leg[1] = dump;
    for (size_t i = 2; i + 1 < leg.size(); i++)
        if (leg[i] == "progress_file")
            leg[++i] = child_progress;
    if (x.has_password) {
        if (write_password_file(&x) != 0) {
            show_error_dialog("Error - the 3D PDF password cannot be handed to the translator", nullptr);
            remove_exchange(x);
            close_progress_run("ufusr", -1);
            return -1;
        }
        leg.push_back("password_file");
        leg.push_back(x.password_file);
    }
    if (!(diagnostics_on() && g_run_log.progress_debug_enabled))
        leg.push_back("quiet");
    leg.push_back(g_run_log.progress_xml ? "progress_xml" : "noprogress_xml");
    if (pdf)
        add_3dpdf_leg_words(&leg);
    std::vector<std::string> child = {x.script, g_route.write_leg, "-i", leg[1], "-o", leg[2]};
    child.insert(child.end(), leg.begin() + 3, leg.end());
    if (diagnostics_on()) {
        progress_debug("<DEBUG> - run_translation '%s', nargs = %zu\n", x.script.c_str(), child.size());
        for (size_t i = 1; i < child.size(); i++)
            progress_debug("<DEBUG> - arg[%zu] = '%s'\n", i, child[i].c_str());
    }
    const bool child_progress_was_there = os_exists(child_progress.c_str()) == 1;
    int code = run_child(child);
    if (diagnostics_on())
        progress_debug("<DEBUG> - merging log files %s and %s\n", progress.c_str(), child_progress.c_str());
    merge_child_progress(child_progress.c_str(), output_code);
    close_progress();

    remove_exchange(x);
    if (!child_progress_was_there)
        remove(child_progress.c_str());
    if (!getenv("QXC_RETAIN_GCO"))
        remove(dump.c_str());
    // 1 is "completed with errors": the output exists. A read leg that
    // counted errors (read_status 1, among them a PMI stroking pass that
    // could not load its fonts) completed with errors too, however clean
    // the write leg was.
    if (code == 1 || (code == 0 && translator_options.read_status > 0))
        return 1;
    return code < 0 ? code : -code;
}

}  // namespace

int export_loaded_part(const char *command, int input_code, int output_code, const char *part_path, tag_t,
                       const char *extension)
{
    return export_loaded_part_through(EXCHANGE_EXPORT, command, input_code, output_code, part_path, extension);
}

int export_loaded_part_3dpdf(const char *command, int input_code, int output_code, const char *part_path, tag_t,
                             const char *extension)
{
    return export_loaded_part_through(EXCHANGE_3DPDF, command, input_code, output_code, part_path, extension);
}
