// The vo2406_v4write main: identity, command line, progress file, banner,
// mask file, option table, then the translation driver; returns the
// completion code.
#include "frame/v4write/v4write_main.h"

#include "brep/facets/ogl_fsurfs_block.h"

#include "frame/log/program_identity.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/run/leg_guard.h"
#include "frame/run/command_line_words.h"
#include "frame/run/translator_main.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/option_table_catia.h"
#include "frame/v4write/part_driver.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/store.h"
#include "gco/records/view_capture.h"
#include "nx_read/core/nx_reader.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <system_error>
#include <string>

void set_v4write_program_identity(void)
{
    // Seventh and eighth characters: 'u' NX in, 'c' CATIA V4 out.
    snprintf(program_code, sizeof program_code, "%s", "QXV4WRuc27");
    snprintf(source_id_label, sizeof source_id_label, "%s", "NX id");
    get_translator_names(program_code);
    g_run_log.input_system_code = program_code[6];
    g_run_log.output_system_code = program_code[7];
    make_progress_file_name();
}

void print_program_banner(char **words, const char *version)
{
    char source_release[16];
    snprintf(source_release, sizeof source_release, "(%d)", 2406);
    const char *const labels[] = {"NX Part", "CATIA Model", "CATIA Title"};
    const char *const values[] = {words[1], words[2], words[3]};
    print_banner("Siemens NX", source_release, "CATIA", "", version, 3, labels, values);
}

int translate_nx_to_catia(const char *nx_part, const char *catia_file, const char *catia_title, const char *version)
{
    translator_option_state *o = &translator_options;
    gco_block store;
    init_gco_block(&store, 5);
    // The reader is given the CATIA file as its output path: a package
    // upload puts the part's files beside it.
    int items = read_nx_part(nx_part, &store, catia_file);
    end_read_leg();
    if (items < 0) {
        // Nothing reaches the CATIA file: the run must not look clean.
        progress_error("Error: the NX part %s could not be read - no CATIA file written\n", nx_part);
        o->read_status = 1;
    }
    if (ensure_view_capture(&store) != 0)
        o->read_status = 1;
    int listed = store.num_ents;
    list_gco_entities(store.gco_data, &listed);
    // The assembly script mode writes its script instead of reading, and a
    // component read alone may have nothing of its own (a sub-assembly).
    if (items >= 0 && listed <= 0 && !o->assy_script && o->component_mode == 0) {
        // A run that read nothing to write has not translated the part.
        screen_print("  Error - nothing was read from the NX part %s - no CATIA file written\n", nx_part);
        progress_error("Error: nothing was read from the NX part %s - no CATIA file written\n", nx_part);
        o->write_status = 1;
    }
    if (!o->quiet)
        begin_write_leg("CATIA V4", version);
    // The driver may change the file name in place (session and ps_assy
    // output) and fills an empty title: both are its own buffers.
    std::string file_name = catia_file;
    char title[81];
    snprintf(title, sizeof title, "%s", catia_title ? catia_title : "");
    // Whatever way the writing ended short (a trapped signal, no element
    // made, an early failure), the run is not clean.
    if (items > 0 && listed > 0 && wr_model_catia(&file_name[0], title, &store) != WR_MODEL_DONE)
        o->write_status = o->write_status ? o->write_status : 1;
    if (!o->quiet)
        end_write_leg();
    if (o->confirm > 0)
        write_confirm_file(file_name.c_str());
    free_gco_block(&store);
    return items;
}

namespace {
int close_run(int code)
{
    return close_progress_run("UG->CATIA", code);
}

// True when the CATIA file the run would write is the NX part it reads,
// under any spelling or through a link.
bool output_is_input(const char *input, const char *output)
{
    if (!input || !output || !*output)
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(input, output, ec) && !ec;
}
// The folder a file of this name is made in ("." for a bare name).
std::string output_folder_of(const char *file)
{
    const std::string name = file ? file : "";
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Why no file of this name can be made in its folder, or null when it can.
const char *output_folder_refusal(const char *file)
{
    const std::string folder = output_folder_of(file);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "does not exist";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot be written";
    return nullptr;
}
}  // namespace

int v4write_main(int count, char **words)
{
    // Asked for the usage, or too few words: nothing else happens, the last
    // run's progress file stays as it was.
    if (int asked = answer_usage_request(count, words, 4, V4WRITE_USAGE))
        return asked == 1 ? COMPLETION_CLEAN : COMPLETION_SETUP_FAILED;
    use_ogl_fsurfs_block_in_dumps();  // dump files may end with the facet block
    translator_option_state *o = &translator_options;
    reset_run_log_state();
    o->read_status = 0;
    o->write_status = 0;
    const char *version = V4WRITE_VERSION;
    set_v4write_program_identity();

    std::string mask_file;
    int refused = parse_command_line_catia(count, words, &mask_file);
    const char *catia_file = count > 2 ? words[2] : nullptr;

    if (open_progress_file() != 0) {
        // Whoever waits for the confirm file learns of the failed start twice.
        o->read_status = -998;
        write_early_confirm_file(count, words, catia_file);
        o->read_status = -998;
        write_early_confirm_file(count, words, catia_file);
        return COMPLETION_SETUP_FAILED;
    }
    write_unknown_word_warnings();
    if (refused) {
        progress_info("Program code %s version %s\n", program_code, version);
        o->read_status = -998;
        write_early_confirm_file(count, words, catia_file);
        return close_run(COMPLETION_SETUP_FAILED);
    }

    o->version_text = version;
    print_program_banner(words, version);
    remember_run_output("CATIA", "", catia_file);
    report_start_part_refusals();
    if (output_is_input(words[1], words[2])) {
        // Writing would destroy the part the run reads.
        screen_print("  Error - the CATIA file %s names the NX input part %s\n", words[2], words[1]);
        progress_error("Error - the CATIA file %s names the NX input part %s - nothing written\n", words[2], words[1]);
        o->write_status = 1;
        if (o->confirm > 0)
            write_confirm_file(words[2]);
        return close_run(COMPLETION_WITH_ERRORS);
    }
    // The folder the model goes into is checked before the part is read, so
    // that a long read does not end in a file that cannot be made.
    // (An upload to KBN makes the folder of its package itself.)
    const char *why = o->upload_KBN ? nullptr : output_folder_refusal(words[2]);
    if (why) {
        const std::string folder = output_folder_of(words[2]);
        screen_print("  Error - the folder %s of the CATIA file %s %s\n", folder.c_str(), words[2], why);
        progress_error("Error - the folder %s of the CATIA file %s %s - nothing read or written\n", folder.c_str(),
                       words[2], why);
        o->write_status = 1;
        if (o->confirm > 0)
            write_confirm_file(words[2]);
        return close_run(COMPLETION_WITH_ERRORS);
    }
    // Features are never processed by this program's reader: a run that
    // asked for them is told so once, not left to guess from the output.
    if (o->smart_solids != 0) {
        const char *line = "WARNING : smart is not used from NX to CATIA V4 - solids are written from their bodies\n";
        screen_print("%s", line);
        progress_warning("%s", line);
    }
    o->smart_solids = 0;
    read_mask_file(mask_file.c_str());
    print_option_table_catia(mask_file.c_str());
    begin_read_leg("UG", version);
    int items =
        run_leg_guarded([&] { return translate_nx_to_catia(words[1], words[2], words[3], version); }, -1, words[2]);
    // The exit status says what the confirm file and the final box say: a
    // read leg with errors is not a clean run either.
    int code = (o->write_status != 0 || o->read_status != 0 || items < 0) ? COMPLETION_WITH_ERRORS : COMPLETION_CLEAN;
    return close_run(code);
}
