// The in-process read of the part loaded in NX: the NX reader fills a store
// of the session's part, the PMI pass runs on it when asked, the store is
// listed and written as the GCO dump that the write leg reads. The read
// runs inside an undo mark, so that the user finds the session as it was.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/loaded_part.h"
#include "plugin/pmi/stroke_engine.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_core/nx_open_session.h"

#include <cstdio>
#include <cstdlib>

namespace {

void report_exception(const nx_open::exception &e)
{
    printf("ERROR : Exception thown in 'ug_gco'  Message : %s Code : %d\n", e.message.c_str(), e.code);
    fflush(stdout);
}

// Holds the undo mark "Start" for the length of the read: leaving the
// scope, by a return or an exception, undoes to it and deletes it.
struct undo_mark_guard {
    int mark = -1;
    ~undo_mark_guard()
    {
        if (mark < 0)
            return;
        try {
            nx_open::undo_to_mark(mark);
        } catch (const nx_open::exception &e) {
            report_exception(e);
        }
        // Undoing may already have taken the mark; a mark the undo could not
        // take is deleted, so that none is left in the session.
        try {
            nx_open::delete_undo_mark(mark);
        } catch (const nx_open::exception &e) {
            if (e.code != NX_ERR_NOT_FOUND)
                report_exception(e);
        }
    }
};

bool is_dimension2(const gco_data &d)
{
    return d.header != nullptr && d.header->entity_type == DIMENSION2 && d.entity != nullptr;
}

}  // namespace

std::vector<hidden_dim2> hide_unlinked_dim2_ids(gco_block *store)
{
    std::vector<hidden_dim2> hidden;
    for (int i = 0; i < store->num_ents; i++) {
        gco_data &d = store->gco_data[i];
        if (!is_dimension2(d) || static_cast<dimension2 *>(d.entity)->sub_type == DIM2_RENDERED_SUB_TYPE ||
            d.he_id <= 0)
            continue;
        hidden.push_back({i, d.he_id});
        d.he_id = -d.he_id;
    }
    return hidden;
}

void restore_unlinked_dim2_ids(gco_block *store, const std::vector<hidden_dim2> &hidden)
{
    for (const hidden_dim2 &h : hidden)
        if (h.entry < store->num_ents && store->gco_data[h.entry].he_id == -h.id)
            store->gco_data[h.entry].he_id = h.id;
}

void ug_gco(const char *part_path, const char *dump_path, const char *version)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_debug("DEBG : Begin ug_gco(int)\n");
    gco_block store;
    init_gco_block(&store, 5);
    int read = read_nx_part(part_path, &store, dump_path);
    end_read_leg();
    if (g_route.kbn_upload_mode == 1) {
        // The reader has packaged the part's files itself: no dump.
        free_gco_block(&store);
        o->read_status = read;
        if (o->dev_debug)
            progress_debug("DEBG : End ug_gco(int) [0]\n");
        return;
    }
    if (o->stroke_pmi || o->pp_pmi) {
        g_run_log.progress_debug_enabled = 0;
        std::vector<hidden_dim2> hidden;
        if (o->read_pmi == 3)
            hidden = hide_unlinked_dim2_ids(&store);
        g_route.stroke_errors = run_stroke_engine(&store, nullptr);
        restore_unlinked_dim2_ids(&store, hidden);
    }
    int listed = read > 0 ? store.num_ents : read;
    if (!o->quiet && !o->assy_script) {
        list_gco_entities(store.gco_data, &listed);
        begin_write_leg("GCO", version);
    }
    if (read > 0) {
        progress_debug("INFO : writing gco_data '%s'\n", dump_path);
        int form = o->ascii == 1 ? GCO_DUMP_TEXT : GCO_DUMP_BINARY;
        if (put_gco_file(dump_path, form, store.gco_data, store.num_ents) == 0)
            progress_debug("INFO : writing gco_data '%s' completed\n", dump_path);
        else
            progress_debug("INFO : Error writing gco_data to '%s'\n", dump_path);
    } else if (!o->assy_script) {
        o->read_status = -997;
    }
    if (g_route.kbn_upload_mode == 2) {
        int uploaded = upload_gco_kbn(dump_path);
        if (read > 0)
            o->read_status = uploaded;
        if (!getenv("QXC_RETAIN_GCO"))
            remove(dump_path);
    }
    if (!o->quiet && !o->assy_script)
        end_write_leg();
    if (o->confirm > 0)
        write_confirm_file(dump_path);
    if (store.num_ents > 0)
        free_gco_block(&store);
    if (o->dev_debug)
        progress_debug("DEBG : End ug_gco(int) [0]\n");
}

int ug_gco_with_undo(const char *part_path, const char *dump_path, const char *version)
{
    try {
        undo_mark_guard guard;
        guard.mark = nx_open::set_undo_mark(0, "Start");
        ug_gco(part_path, dump_path, version);
    } catch (const nx_open::exception &e) {
        report_exception(e);
    } catch (...) {
        printf("ERROR : Unknown Exception thown \n ");
        fflush(stdout);
    }
    return 0;
}

void run_wrapped_read_leg(const char *part_path, const char *output_path)
{
    const int debug_before = g_run_log.progress_debug_enabled;
    if (diagnostics_on())
        progress_debug("<DEBUG> - Calling ug_gco\n");
    if (g_run_log.progress_xml && g_run_log.progress_file)
        fputs("<qx_wrap_read_leg Name=\"UG\">\n", g_run_log.progress_file);
    begin_read_leg("UG", plugin_version_text);
    translator_options.read_status = 0;
    ug_gco_with_undo(part_path, output_path, plugin_version_text);
    g_run_log.progress_debug_enabled = diagnostics_on() ? debug_before : 0;
    if (g_run_log.progress_xml && g_run_log.progress_file)
        fputs("</qx_wrap_read_leg>\n", g_run_log.progress_file);
    if (g_run_log.progress_file)
        fflush(g_run_log.progress_file);
}
