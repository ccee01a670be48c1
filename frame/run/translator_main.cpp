// The v4read_vo2406 main: identity, command line, progress file, input
// kind, masks, option table, then the translation driver; returns the
// completion code.
#include "frame/run/translator_main.h"

#include "brep/facets/ogl_fsurfs_block.h"

#include "catia4_read/file/model_file.h"
#include "frame/run/leg_guard.h"

#include "frame/run/command_line.h"
#include "frame/run/command_line_words.h"
#include "frame/run/option_table.h"
#include "frame/log/progress_file.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

void set_program_identity(void)
{
    // Seventh and eighth characters: 'c' CATIA V4 in, 'u' NX out.
    snprintf(program_code, sizeof program_code, "%s", "QXV4RDcu27");
    snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    g_run_log.input_system_code = program_code[6];
    g_run_log.output_system_code = program_code[7];
    make_progress_file_name();
}

void show_program_banner(char **words, const char *version)
{
    char target_suffix[16];
    snprintf(target_suffix, sizeof target_suffix, "(%d)", 2406);
    const char *const labels[] = {"CATIA Model", "NX Part"};
    const char *const values[] = {words[1], words[2]};
    print_banner("CATIA", "", "Siemens NX", target_suffix, version, 2, labels, values);
}

namespace {
// True when the NX part the run would write (the name given, or with the
// ".prt" the writer adds) is the input file itself, under any name.
bool output_is_input(const char *input, const char *output)
{
    if (!input || !output || !*output)
        return false;
    std::string part = output;
    const bool has_prt = part.size() >= 4 && part.compare(part.size() - 4, 4, ".prt") == 0;
    for (const std::string &name : {part, has_prt ? part : part + ".prt"}) {
        std::error_code ec;
        if (std::filesystem::equivalent(input, name, ec) && !ec)
            return true;
    }
    return false;
}

// A file of several models read without the word model: the user learns
// that the others are there and how to read one.
void report_other_models(void)
{
    if (translator_options.model_chosen)
        return;
    int models = count_cat_models();
    if (models > 1)
        progress_info("INFO : the file holds %d models; model %d was read - the word model K reads model K\n", models,
                      translator_options.model_number);
}

int close_run(int code)
{
    return close_progress_run("CATIA->UG", code);
}
}  // namespace

int v4read_main(int count, char **words)
{
    // Asked for the usage, or too few words: nothing else happens, the last
    // run's progress file stays as it was.
    if (int asked = answer_usage_request(count, words, 3, V4READ_USAGE))
        return asked == 1 ? COMPLETION_CLEAN : COMPLETION_SETUP_FAILED;
    use_ogl_fsurfs_block_in_dumps();  // dump files may end with the facet block
    translator_option_state *o = &translator_options;
    reset_run_log_state();
    o->read_status = 0;
    o->write_status = 0;
    const char *version = V4READ_VERSION;
    set_program_identity();

    char mask_file[MASK_FILE_NAME_SIZE] = "";
    int parse_failed = parse_command_line(count, words, mask_file);
    const char *nx_part = count > 2 ? words[2] : nullptr;

    if (open_progress_file() != 0) {
        o->read_status = -998;
        write_early_confirm_file(count, words, nx_part);
        o->read_status = -998;
        write_early_confirm_file(count, words, nx_part);
        return COMPLETION_SETUP_FAILED;
    }
    write_command_line_messages();
    write_unknown_word_warnings();
    if (parse_failed) {
        progress_info("Program code %s version %s\n", program_code, version);
        o->read_status = -998;
        write_early_confirm_file(count, words, nx_part);
        return close_run(COMPLETION_SETUP_FAILED);
    }

    show_program_banner(words, version);
    remember_run_output("Siemens NX", "(2406)", nx_part);
    int kind = identify_input_kind(words[1], 1);
    if (kind == INPUT_KIND_UNUSABLE) {
        return close_run(COMPLETION_INPUT_UNUSABLE);
    }
    if (output_is_input(words[1], nx_part)) {
        // Writing would destroy the model the run reads.
        screen_print("  Error - the NX part %s names the CATIA input file %s\n", nx_part, words[1]);
        progress_error("Error - the NX part %s names the CATIA input file %s - nothing written\n", nx_part, words[1]);
        o->read_status = 1;
        return close_run(COMPLETION_INPUT_UNUSABLE);
    }
    const char *path = words[1];
    if (kind == INPUT_KIND_MODEL) {
        char title[MODEL_TITLE_SIZE] = "";
        if (open_model_by_title(title, words[1], 0, 1) != 0) {
            // The model cannot be translated: the run must not look clean.
            progress_error("Error: the CATIA model file could not be opened - nothing translated\n");
            o->read_status = 1;
            if (o->confirm > 0)
                write_confirm_file(nx_part);
            return close_run(COMPLETION_WITH_ERRORS);
        }
        show_model_title(title);
        report_other_models();
        path = "";
    }
    reset_masks_catia(mask_file);
    print_option_table(mask_file);
    begin_read_leg("CATIA V4", version);
    int read = run_leg_guarded([&] { return translate_cat_to_ug(path, nx_part, kind, version); }, 1, nx_part);
    // An element the read leg could not translate is a failure of the run too.
    int code = (o->write_status != 0 || o->read_status != 0 || read != 0) ? COMPLETION_WITH_ERRORS : COMPLETION_CLEAN;
    return close_run(code);
}
