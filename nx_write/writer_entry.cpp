// The NX writer's entry: starts NX, creates the output part, walks the
// store in its passes and ends with the write summary. Every way out after
// NX started closes the parts and prints the summary, and a failed write
// never leaves the run looking clean.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/progress_file.h"
#include "frame/run_log.h"
#include "frame/translator_options.h"
#include "frame/uf_check.h"
#include "gco/store.h"
#include "nx_write/nx_writer.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_part.h"

// Turns one store block into a saved NX part by handing its entries in turn to process_entity
// under the shared nx_writer state. put_UG_gco_block drives the run: it maps layers, starts the
// session, opens the output part, runs model_pass, saves, closes every part and only then commits
// or discards the output. The counts in nx_writer and the flag translator_options.write_status end
// up in report_write_errors, which reduces them to one final status code. The stem in
// nx_writer.part_name must be set before that report, because is_top_part compares against it.
nx_writer_state nx_writer;

int filter_gco_entity(gco_data)
{
    // The selection masks are applied while the model is read; nothing read
    // is held back here.
    return 1;
}

namespace {
bool is_top_part(const char *name)
{
    std::string n = name ? name : "";
    // The size test keeps the offset from wrapping below zero on short names. With the stem
    // "bracket" stored, both "bracket" and "bracket.prt" match.
    if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".prt") == 0)
        n.resize(n.size() - 4);
    return n == nx_writer.part_name;
}

// Types written by later passes or before the model pass.
bool left_to_other_passes(int type)
{
    return type == TEXT || type == DIMENSION || type == DRAWING || type == VIEW ||
           type == DIMENSION2 || type == X_HATCH || type == EXPRESSION;
}

void model_pass(const char *name, gco_block *block, int first, int last)
{
    nx_writer.pass_created_count = 0;
    gco_data *entries = block->gco_data;
    for (int i = first; i < last; i++) {
        // Tested before each entry: with max_nerr 50 the pass stops ahead of the entry after the
        // 50th failure, and with 0 it writes nothing.
        if (nx_writer.write_error_count >= translator_options.max_nerr)
            break;
        gco_data *e = &entries[i];
        // Must stay ahead of the tests below, which read the header without checking it.
        if (e->he_id < 0 || !e->header)
            continue;
        if (left_to_other_passes(e->header->entity_type))
            continue;
        if (e->header->realm != 'm' || e->header->usage == 'g')
            continue;
        if (!filter_gco_entity(*e))
            continue;
        int status = process_entity(name, entries, block->num_ents, i, 1.0,
                                    nx_identity_placement);
        // A failed entity is only counted, so one bad entry does not cost the rest of the part.
        if (status != 0)
            nx_writer.write_error_count++;
    }
}
}  // namespace

void report_write_errors(const char *name, int created, int last_status, int close_status,
                         int total_errors)
{
    if (total_errors > 0)
        screen_print(" \n  Write errors found - see progress file\n \n");
    if (last_status != 0) {
        if (created <= 0) {
            screen_print("  Failure to write entities to Siemens NX file  \n");
            progress_error("  Failure to write entities to Siemens NX file  \n");
            return;
        }
        screen_print("  Siemens NX write failure during part conversion\n");
        progress_error("  Siemens NX write failure during part conversion\n");
        if (total_errors >= 50) {
            screen_print("  Too many errors encountered\n");
            progress_error("  Too many errors encountered\n");
        }
        screen_print("  Not all of part has been converted\n");
        progress_error("  Not all of part has been converted\n");
    }
    int code;
    // The order ranks the outcomes. A close or commit failure gives 3 whatever else happened; 1
    // needs both a zero last_status and no errors, so ten entities created with two errors give 0.
    // An empty part that is not the top one can still end as 1.
    if (close_status != 0)
        code = 3;
    else if (created <= 0 && is_top_part(name))
        code = 2;
    else if (last_status == 0 && total_errors == 0)
        code = 1;
    else
        code = 0;
    char version[16];
    snprintf(version, sizeof version, "(%d)", 2406);
    print_final_status("Siemens NX", version, name, 1, code);
}

// Returns 0 only when the output part was saved, closed and committed. Entities that failed do not
// change the return value; they show in the error count and the final status.
int put_UG_gco_block(const char *name, gco_block *block)
{
    translator_option_state &o = translator_options;
    if (o.dev_debug)
        progress_info("DEBG : Begin put_UG_gco_block\n");
    translator_options.write_status = 0;
    nx_writer.extra_error_count = 0;
    nx_writer.top_part = NULL_TAG;
    // Leaves before the session starts, so there is nothing to close or discard yet.
    if (!block || !name)
        return -1;

    if (map_entity_layers(block->gco_data, block->num_ents, 1, 256) != 0)
        progress_error("<INFO> - Error - attempting to map out-of-range layers\n");

    int last_status = 0;
    bool saved = false;
    int session = 0;
    if (init_ug_session(&session) != 0) {
        screen_print("  Error in logon to the Unigraphics system\n");
        progress_error("ERROR : Error in logon to the Unigraphics system\n");
        translator_options.write_status = 1;
        last_status = -1;
    } else {
        std::string stem = name;
        if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".prt") == 0)
            stem.resize(stem.size() - 4);
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", stem.c_str());
        // Model units per metre: a units_factor of 25.4 gives about 39.37, and 1.0 gives 1000.
        // Zero leaves the present scale_factor alone.
        if (o.units_factor != 0.0)
            o.scale_factor = 1000.0 / o.units_factor;

        int first = o.from_id > -1 ? o.from_id : 0;
        // to_id is inclusive while last is not: from_id 10 and to_id 20 give the range 10 to 21.
        // An id of -1 leaves that end open, and the clamp below keeps the loops inside the block.
        int last = o.to_id > -1 ? o.to_id + 1 : block->num_ents;
        if (last > block->num_ents)
            last = block->num_ents;

        int units = 0;
        if (std::fabs(o.units_factor - 25.4) < 0.01)
            units = 2;
        else if (std::fabs(o.units_factor - 1.0) < 0.01)
            units = 1;
        int kind = o.krw_option ? 1 : 0;
        int has_dittos = 0;
        // Scanned ahead of the pass because opening the part needs the answer. Only the chosen
        // range counts, so a ditto outside it leaves has_dittos at 0.
        for (int i = first; i < last; i++) {
            gco_data *e = &block->gco_data[i];
            if (e->he_id >= 0 && e->header && e->header->entity_type == DITTO &&
                e->header->usage == 'n')
                has_dittos = 1;
        }
        if (open_ug_output_part(name, kind, units, has_dittos, &nx_writer.top_part) != 0) {
            screen_print("  Error in opening the top level part in Unigraphics system\n");
            progress_error("ERROR : Error in opening the top level part in Unigraphics system\n");
            translator_options.write_status = 1;
            last_status = -1;
        } else {
            nx_writer.write_error_count = 0;
            if (getenv("QXL_DEBUG") && o.max_nerr <= 0)
                progress_error("<ERROR-EXTRA> - Max number of errors (%d) encountered - aborting\n",
                               nx_writer.write_error_count);
            model_pass(name, block, first, last);
            if (nx_writer.write_error_count >= o.max_nerr)
                progress_error("<ERROR-DITTO> - Max number of errors (%d) encountered - aborting\n",
                               nx_writer.write_error_count);

            // Done before the save so that the saved part includes the setting. A failure here
            // marks the run as failed but does not stop the save.
            if (nx_writer.dist_tolerance > 0.0) {
                int s = UF_MODL_set_distance_tolerance(nx_writer.dist_tolerance);
                if (s != 0) {
                    progress_error(
                        "ERROR : Error %d in setting distance tolerance in Unigraphics system\n",
                        s);
                    translator_options.write_status = 1;
                }
            }
            int s = UF_PART_save();
            if (s != 0) {
                char message[UF_UI_MAX_STRING_BUFSIZE];
                progress_error("ERROR : Error %d in saving top level part in Unigraphics system\n",
                               s);
                // The fallback text keeps the next message from printing a buffer that was never
                // filled.
                if (UF_get_fail_message(s, message) != 0)
                    snprintf(message, sizeof message, "Unable to obtain UF error message");
                progress_error("ERROR : %s\n", message);
                translator_options.write_status = 1;
                last_status = s;
            } else {
                saved = true;
            }
        }
    }

    // Reached after failures too. The parts are closed before the output is committed or
    // discarded.
    int close_status = UF_PART_close_all();
    if (saved && close_status == 0) {
        if (commit_ug_output_part() != 0) {
            translator_options.write_status = 1;
            close_status = -1;
        }
    } else {
        // Also taken when the save worked but the close failed; the close code is then kept as it
        // is.
        discard_ug_output_part();
        if (close_status == 0 && !saved)
            close_status = -1;  // no part reached the user's file
    }
    // write_status adds one however many steps set it: three failed entities, a failed tolerance
    // and two extra errors make 6. This must precede the report, which judges by the total.
    nx_writer.write_error_count +=
        (translator_options.write_status ? 1 : 0) + nx_writer.extra_error_count;
    report_write_errors(name, nx_writer.pass_created_count, last_status, close_status,
                        nx_writer.write_error_count);
    if (o.dev_debug)
        progress_info("DEBG : End put_UG_gco_block [%d]\n", close_status);
    return close_status;
}
