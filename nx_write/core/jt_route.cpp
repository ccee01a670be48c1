// The viewer route to JT: the store is filed as a binary GCO dump beside the
// requested output and handed to the installation's ZYM->JT script, which
// tessellates it and writes the JT file. No NX part is made.
//
// The dump's name is taken by exclusive creation, so two runs writing into
// one folder never share a dump and none follows a link planted there. The
// script is started from an argument vector, never through a shell: the
// words reach it exactly as they are, blanks and quotes in paths included.
#include "nx_write/core/jt_route.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "frame/log/child_process.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/os/os_files.h"

namespace fs = std::filesystem;

namespace {
const char *const script_file = "zym_jt.cmd";
const char *const config_file = "tessUG.config";
const char *const gco_id_text = "gco id ";

// Creates the dump file exclusively: name.zym, else name_jjtt.zym. 0 with
// the name taken, 1 when both names exist, -1 on another failure.
int take_dump_name(const std::string &stem, std::string *taken)
{
    for (const char *ending : {".zym", "_jjtt.zym"}) {
        *taken = stem + ending;
        int fd = os_create_exclusive(taken->c_str());
        if (fd >= 0) {
            close(fd);
            return 0;
        }
        if (errno != EEXIST) {
            progress_error("ERROR : Cannot create temporary GCO file %s - %s\n", taken->c_str(), strerror(errno));
            return -1;
        }
    }
    return 1;
}

// The script's progress file: the run's own name with its last two
// characters replaced by "ai".
std::string converter_progress_name(void)
{
    std::string own = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
    if (own.size() >= 2)
        own.resize(own.size() - 2);
    return own + "ai";
}

// Copies the script's progress lines into the run's own, whole whatever
// their length. The per-entity "gco id " lines of the script's read are
// counted instead of copied until the first other line, which is preceded
// by their count.
int copy_converter_progress(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        progress_error("ERROR : opening ZYM->JT progress file \n");
        return -1;
    }
    int suppressed = 0;
    bool reported = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!reported && line.find(gco_id_text) != std::string::npos) {
            suppressed++;
            continue;
        }
        if (!reported && suppressed > 0) {
            progress_info("INFO : ........... %d GCO Read messages have been suppressed \n", suppressed);
            reported = true;
        }
        progress_info("%s\n", line.c_str());
    }
    // A file that ends in such lines still says how many were left out.
    if (!reported && suppressed > 0)
        progress_info("INFO : ........... %d GCO Read messages have been suppressed \n", suppressed);
    return 0;
}
}  // namespace

int run_jt_converter(const char *input, const char *output)
{
    std::string bin_dir, etc_dir;
    const char *inst = getenv("QX_INST");
    if (inst && inst[0]) {
        bin_dir = std::string(inst) + "/bin";
        etc_dir = std::string(inst) + "/etc";
        progress_info("INFO : Setting zym_jt script location to : %s (from QX_INST) \n", bin_dir.c_str());
        progress_info("INFO : Setting zym_jt config file location to : %s (from QX_INST) \n", etc_dir.c_str());
    } else {
        // Without an installation the script is looked for where the run is.
        bin_dir = ".";
        etc_dir = ".";
        progress_warning("WARNING : QX_INST is NOT set \n");
        progress_warning("WARNING : Setting zym_jt script location to : %s \n", bin_dir.c_str());
        progress_warning("WARNING : Setting zym_jt config file location to : %s \n", etc_dir.c_str());
    }
    std::string script = bin_dir + "/" + script_file;
    std::string config = etc_dir + "/" + config_file;

    std::error_code ec;
    if (!fs::exists(script, ec)) {
        screen_print("ERROR : ZYM->JT Script (%s) not found \n", script.c_str());
        progress_error("ERROR : ZYM->JT Script (%s) not found \n", script.c_str());
        progress_error("ERROR : The environment variable QX_INST needs setting to the location \n");
        progress_error("ERROR : of the Quillon Installation \n");
        set_write_error_indicator();
        return -1;
    }

    std::string progress = converter_progress_name();
    progress_info("INFO : Progress file for ZYM->JT converter assumed to be %s\n", progress.c_str());

    char tolerance[64] = "";
    std::vector<std::string> words = {script, input ? input : "", "-o",     output ? output : "", "-z",
                                      config, "progress_file",    progress, "tess_output",        "quiet"};
    if (translator_options.surf_facet_tol >= 0.0) {
        snprintf(tolerance, sizeof tolerance, "%f", translator_options.surf_facet_tol);
        words.push_back("sol_tol");
        words.push_back(tolerance);
    }
    if (g_run_log.progress_debug_enabled)
        words.push_back("debug");
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    progress_info("INFO : Invoking ZYM->JT converter with the command :");
    for (const std::string &w : words)
        progress_continue(" %s", w.c_str());
    progress_continue("\n");

    int code = run_command_line(argv.data());
    if (code == CHILD_NOT_STARTED || code == -1) {
        progress_error("ERROR : ZYM->JT converter cannot be invoked - system error\n");
        progress_error("ERROR : This is usually caused by lack of processes ");
        progress_error("ERROR : - try closing some processes and resubmit job.\n");
        set_write_error_indicator();
        return -1;
    }
    if (copy_converter_progress(progress) != 0)
        set_write_error_indicator();
    if (code != 0) {
        progress_error("ERROR : ZYM->JT converter ended with exit code %d - no JT file written\n", code);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int write_jt_via_converter(const char *name, gco_block *block)
{
    if (!name || !name[0] || !block) {
        progress_error("ERROR : No JT file name or no model to write\n");
        set_write_error_indicator();
        return -1;
    }
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".prt") == 0)
        stem.resize(stem.size() - 4);
    std::string dump;
    int taken = take_dump_name(stem, &dump);
    if (taken == 1) {
        progress_error("ERROR : Temporary GCO file %s already exists \n", dump.c_str());
        set_write_error_indicator();
        return -1;
    }
    if (taken != 0) {
        set_write_error_indicator();
        return -1;
    }
    std::string jt = stem + ".jt";

    // The dump's own messages stay off the screen; its failures still
    // reach the progress file and the run's status.
    int screen = g_run_log.screen_print_enabled;
    g_run_log.screen_print_enabled = 0;
    put_gco_file(dump.c_str(), GCO_DUMP_BINARY, block->gco_data, block->num_ents);
    g_run_log.screen_print_enabled = screen;

    int result = run_jt_converter(dump.c_str(), jt.c_str());

    if (!getenv("QXC_RETAIN_GCO")) {
        std::error_code ec;
        fs::remove(dump, ec);
        if (ec) {
            progress_error("ERROR : in Deleting Temporary GCO file %s \n", dump.c_str());
            set_write_error_indicator();
            return -1;
        }
    }
    return result;
}
