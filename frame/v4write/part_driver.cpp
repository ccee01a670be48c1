// The per-part writing driver: wr_model_catia checks the output name, opens
// the side files, settles the start part, the model dimension and the
// tolerances, prepares the solids, applies the layer range and the noshow
// filter and writes the models; a trapped signal ends the writing, not the
// program. Whatever way the run ends, its recovery point, name copy, detail
// list and side files are released.
#include "frame/v4write/part_driver.h"

#include "brep/check/solid_check.h"
#include "brep/prep/small_features.h"
#include "catia4_write/entities/colour_mapping.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/edge_sewing_check.h"
#include "catia4_write/solids/face_curve_preparation.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "catia4_write/solids/solid_passes.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/signal_recovery.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "catia4_write/entities/element_id_map.h"
#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/model_steps.h"
#include "catia4_write/file/write_state.h"
#include "frame/v4write/run_write_state.h"
#include "frame/v4write/visibility_view.h"
#include "frame/v4write/detail_naming.h"
#include "frame/v4write/iua_session.h"
#include "frame/v4write/product_structure.h"
#include "frame/v4write/write_errors.h"
#include "frame/v4write/write_errors.h"
#include "gco/records/rec_ditto.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/feature_audit_file.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_copy.h"
#include "gco/transforms/detail_explosion.h"
#include "gco/transforms/transform_entity.h"
#include "nx_write/core/solid_converter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// A detail's copy is placed by its ditto's rows (three of rotation, then
// the translation).
int place_detail_range(gco_data *entries, int first, int last, const double matrix[4][3])
{
    return transform_entity_range(entries, first, last, &matrix[0][0]);
}

const wr_model_steps built_in_steps = {put_model_catia,    make_detail_file_name,   copy_detail_block,
                                       place_detail_range, write_iua_session_catia, write_product_structure_catia};
}  // namespace

wr_model_steps wr_steps = built_in_steps;

void reset_wr_model_steps(void)
{
    wr_steps = built_in_steps;
}

namespace {

enum { TITLE_SIZE = 81 };

// What one run holds. It lives on the heap: a trapped signal returns into
// wr_model_catia, and only memory that is not a local of that frame keeps
// its value across the jump for certain.
struct model_run {
    int elements;  // CATIA elements created over all models
    int errors;    // failed solids and write errors over all models
    int models;    // models and sub-parts written or reused
    int updated;
    int status;  // of the last per-model step
    int result;
    char title[TITLE_SIZE];
    char *name_copy;
    detail_file_record *details;
    FILE *props;
    FILE *face_points;
    signal_recovery_point *point;  // pushed by this run; null when none is left
};

// Releases what a run holds on every way out of wr_model_catia.
struct model_run_release {
    model_run *run;
    ~model_run_release()
    {
        if (run->point && recovery_top == run->point)
            pop_signal_recovery();
        free(run->name_copy);
        free_detail_list(&run->details);
        release_run_cat_write_state();
        close_feature_audit_file();
        if (run->props)
            fclose(run->props);
        if (run->face_points)
            fclose(run->face_points);
        if (g_run_log.progress_file)
            fflush(g_run_log.progress_file);
        free(run);
    }
};

bool is_type(const gco_data &e, int type)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == type;
}

bool is_b_rep_solid(const gco_data &e)
{
    return is_type(e, BREPSOL) || is_type(e, OPENSOL);
}

// The properties file and the face check points file beside the output.
void open_side_files(model_run *run, const char *catia_file)
{
    const translator_option_state &o = translator_options;
    // Room for the whole name and the longer extension.
    std::vector<char> buffer(strlen(catia_file) + 8);
    char *name = buffer.data();
    const int size = static_cast<int>(buffer.size());
    // Never through a link, nor over a device or a FIFO.
    int why = 0;
    if (o.gvp) {
        make_side_file_name(catia_file, ".props", name, size);
        if (name[0] && (run->props = util_open_side_file(name, 0, &why)) != nullptr)
            fprintf(run->props, "%g Units\n", o.units_factor);
        else if (name[0]) {
            progress_error("Error: cannot create the properties file %s - it %s\n", name, util_open_refusal(why));
            translator_options.write_status = 1;
        }
    }
    if (o.surf_check) {
        make_side_file_name(catia_file, ".fcp", name, size);
        if (name[0] && (run->face_points = util_open_side_file(name, 0, &why)) == nullptr) {
            progress_error("Error: cannot create the face check points file %s - it %s\n", name,
                           util_open_refusal(why));
            translator_options.write_status = 1;
        }
    }
}

void sew_check_solids(gco_block *store)
{
    const translator_option_state &o = translator_options;
    if (o.sew_check != 1 && o.sew_check != 2)
        return;
    double tolerance = o.sew_check == 1 ? 1e-5 * model_dim : o.sew_check_tol;
    const int count = store->num_ents;
    for (int id = 0; id < count; id++)
        if (is_b_rep_solid(store->gco_data[id]))
            sew_check_solid_catia(store, id, tolerance);
}

void fix_small_features_by_environment(gco_block *store)
{
    const char *value = getenv("QX_FIX_SMALL_FEATURES");
    if (!value)
        return;
    progress_info("Info: FIX_SMALL_FEATURES invoked by environment variable QX_FIX_SMALL_FEATURES = %s\n", value);
    double tolerance = atof(value);
    if (tolerance > 0.0)
        fix_small_features_catia(store, tolerance);
}

// The live B-rep and open solids of the store, with their source ids.
std::vector<std::pair<int, int>> live_solids(const gco_block *store)
{
    std::vector<std::pair<int, int>> out;
    for (int id = 0; id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        if (e.he_id != -1 && e.entity && (is_type(e, BREPSOL) || is_type(e, OPENSOL)))
            out.push_back({id, e.he_id});
    }
    return out;
}

// Every solid the preparation erased is named once more in one count line
// and counted, so that no body leaves the model without the run's code
// saying so.
void report_lost_solids(const gco_block *store, const std::vector<std::pair<int, int>> &before, model_run *run)
{
    std::string names;
    int lost = 0;
    for (const auto &s : before) {
        if (s.first < store->num_ents && store->gco_data[s.first].he_id != -1)
            continue;
        names += (lost ? ", " : "") + std::string(source_id_label) + " " + std::to_string(s.second);
        lost++;
    }
    if (lost == 0)
        return;
    progress_error("Error - %d solid(s) of the part left out of the CATIA model: %s\n", lost, names.c_str());
    run->errors++;
}

// Steps 22.1 to 22.7: the solid preparation passes. 0 or the early result.
int prepare_solid_passes(gco_block *store, model_run *run)
{
    translator_option_state &o = translator_options;
    if (prep_face_curves_catia(store, &run->errors) != 0) {
        progress_error("Error in initial data pre-processing\n");
        return WR_MODEL_INITIAL_DATA;
    }
    if (prep_solid_edges_catia(store->gco_data, store->num_ents, &run->errors) == -1)
        return WR_MODEL_SOLID_PREP;
    if (o.debug_level == 4)
        progress_debug("DEBUG MASK_SOLID = %d , MASK_BREP = %d\n", o.entity_mask[8], o.entity_mask[11]);
    if (o.entity_mask[8] == 1 && o.entity_mask[11] == 0 &&
        facet_solids_catia(store->gco_data, store->num_ents, &run->errors) == -1)
        return WR_MODEL_SOLID_PREP;
    if ((o.entity_mask[7] || o.entity_mask[11]) && prep_face_surfaces_catia(store, &run->errors) == -1)
        return WR_MODEL_SOLID_PREP;
    if (o.entity_mask[11]) {
        if (fix_planar_solids_catia(store->gco_data, store->num_ents, &run->errors) == -1)
            progress_error("Error in planar solid conversion\n");
        fix_solide_catia(store);
    }
    if (convert_analytic_surfs_catia(store->gco_data, store->num_ents, &run->errors) == -1)
        return WR_MODEL_ANALYTIC;
    return 0;
}

int prepare_solids(gco_block *store, model_run *run)
{
    const std::vector<std::pair<int, int>> before = live_solids(store);
    const int result = prepare_solid_passes(store, run);
    report_lost_solids(store, before, run);
    return result;
}

// Step 24, session, assembly and ps_assy output: one sub-part per detail
// and scale, then the top model and the session or structure file.
void write_sub_parts(gco_block *store, char *catia_file, const char *catia_title, model_run *run)
{
    const translator_option_state &o = translator_options;
    for (int id = 0; id < store->num_ents && run->errors < o.max_nerr; id++) {
        const gco_data &e = store->gco_data[id];
        if (!is_type(e, DITTO) || !e.entity)
            continue;
        const ditto *d = static_cast<const ditto *>(e.entity);
        progress_info("DITTO found GCO id %d, detail %d, scale %g\n", id, d->detail_id, d->scale);
        if (g_run_log.progress_file)
            fflush(g_run_log.progress_file);
        run->title[0] = '\0';
        if (wr_detail_model_catia(catia_file, run->title, model_dim, &run->elements, &run->errors, store->gco_data,
                                  store->num_ents, d->detail_id, d->matrix, d->scale, 1, &run->models, &run->details,
                                  &run->updated) != 0) {
            progress_error("Error creating scaled detail \n");
            break;
        }
    }
    if (o.output_kind == CAT_OUT_PS_ASSY) {
        run->status = wr_steps.write_product_structure(catia_file, run->title, run->models, store, run->details,
                                                       &run->elements, &run->errors, &run->updated);
        return;
    }
    // The top model is titled as the command line says, not after the last
    // sub-part written.
    snprintf(run->title, sizeof run->title, "%s", catia_title);
    int top = wr_steps.put_model(run->name_copy, run->title, model_dim, 0, 0, store, &run->elements, &run->errors,
                                 &run->updated);
    run->models++;
    int session = wr_steps.write_iua_session(catia_file, run->title, run->models, store, run->details, &run->elements,
                                             &run->errors, &run->updated);
    // A top model that failed is not hidden behind a session that did not.
    run->status = top != 0 ? top : session;
}

// Steps 8 to 24, under the recovery point: 0, or an early result.
int prepare_and_write(gco_block *store, char *catia_file, char *catia_title, model_run *run)
{
    translator_option_state &o = translator_options;
    open_prefix_start_part();
    size_t length = strlen(catia_file);
    run->name_copy = static_cast<char *>(malloc(length + 10));
    if (!run->name_copy) {
        progress_error("Error in processing - insufficient memory\n");
        return WR_MODEL_NO_MEMORY;
    }
    memcpy(run->name_copy, catia_file, length + 1);
    take_run_debug_level();
    settle_source_id_label();
    catia_prep_model_dim = set_model_dimension_catia();
    scale_display_standards();
    reset_edge_work_fields_catia(store->gco_data, store->num_ents);
    if (o.debug_level == 100)
        for (int id = 0; id < store->num_ents; id++) {
            progress_info("\nInfo: GCO_ID %d\n", id);
            print_gco_data(&store->gco_data[id]);
        }
    if (o.simplify) {
        double tolerance = o.simplify_tol > 0.0 ? o.simplify_tol : 0.01 / o.units_factor;
        if (simplify_solid_surfaces_catia(store->gco_data, store->num_ents, tolerance) != 0) {
            progress_error("Error simplifying solid\n");
        } else {
            progress_info("Following simplification:-\n");
            screen_print("  Following simplification:-\n");
            int listed = store->num_ents;
            list_gco_entities(store->gco_data, &listed);
        }
    }
    // The passes below add entries through the store's own growth (each
    // takes its room first and reads the array again after it), so the
    // store is not widened to five times its entries here (on a part of
    // 116,000 entries that room was 16 MB of fresh entries never used), and
    // the reader's room beyond its entries goes before the passes.
    trim_gco_block(store, (int64_t)store->num_ents + 1000);
    if (store->capacity < 1000 && expand_gco_block(store, 1000 - store->capacity) != 0) {
        progress_error("Error in processing - insufficient memory\n");
        return WR_MODEL_NO_MEMORY;
    }
    sew_check_solids(store);
    fix_small_features_by_environment(store);
    int prepared = prepare_solids(store, run);
    if (prepared != 0)
        return prepared;
    limit_layers_catia(store);
    if (o.noshow_ents && o.noshow_ents[0])
        read_noshow_ents_file(store, o.noshow_ents);
    write_visibility_state_view_catia();

    // off_ditto sets remove_assy_structure; offditto is the shared reader
    // setting whose default 1 keeps the dittos.
    if (o.output_kind == CAT_OUT_MODEL || o.output_kind == CAT_OUT_EXPORT || o.remove_assy_structure) {
        if (o.remove_assy_structure) {
            progress_info("Remove Ditto Structure ...\n");
            // A part whose details it cannot explode is written as far as
            // it was, and the run ends with errors.
            if (explode_dittos_gco_block(store) != 0)
                translator_options.write_status = 1;
        }
        run->status = wr_steps.put_model(run->name_copy, catia_title, model_dim, 0, 1, store, &run->elements,
                                         &run->errors, &run->updated);
        snprintf(run->title, sizeof run->title, "%s", catia_title);
    } else {
        write_sub_parts(store, catia_file, catia_title, run);
    }
    // Elements made into a model whose file the disk did not take are not a
    // file the user finds: the box says the write failed.
    return run->status == PUT_MODEL_NOT_WRITTEN ? WR_MODEL_NOT_WRITTEN : 0;
}

// Step 29: the entries whose tg_id RUX_CHECK selects, with their elements.
void list_tgid_map(gco_block *store)
{
    const char *check = getenv("RUX_CHECK");
    if (!check || strncmp(check, "DEBUG", 5) != 0)
        return;
    int only = 0;  // 0: every tg_id below 0; else that tg_id
    if (check[5] == '_' && check[6] >= '1' && check[6] <= '5' && check[7] == '\0')
        only = -(check[6] - '0');
    for (int id = 0; id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        if (only ? e.tg_id != only : e.tg_id >= 0)
            continue;
        if (!e.entity) {
            progress_info("MAP: %d NULL\n", id);
            continue;
        }
        progress_info("MAP: gco_id %d he_id %d tg_id %d jele", id, e.he_id, e.tg_id);
        int n = tgid_jele_count(e.tg_id);
        for (int k = 0; k < n; k++)
            progress_continue(" %d", tgid_get_jele(e.tg_id, k));
        progress_continue("\n");
        print_gco_data(&e);
    }
}
}  // namespace

void report_trapped_signal_catia(int signal, const char *where)
{
    const char *text = trapped_signal_text(signal);
    printf("%s", text);
    if (g_run_log.progress_file && !g_run_log.progress_xml) {
        fputs(text, g_run_log.progress_file);
        fflush(g_run_log.progress_file);
    } else {
        progress_error("%s", text);
    }
    printf(" *******************************************\n");
    printf("***  Signal %5d Error Occured - %s  ***\n", signal, where);
    printf(" ******************************************* \n");
    fflush(stdout);
    progress_error(" ******************************************* \n");
    progress_error("***  Signal %5d Error Occured - %s  ***\n", signal, where);
    progress_error(" ******************************************* \n");
}

int fix_small_features_catia(gco_block *store, double tolerance)
{
    int result = 0;
    // Removing features may add entries: the count is read each time.
    for (int id = 0; id < store->num_ents; id++) {
        if (!is_b_rep_solid(store->gco_data[id]))
            continue;
        if (check_viewer_tols(store->gco_data, store->num_ents, id, tolerance, tolerance, tolerance) != 0) {
            result = -1;
            continue;
        }
        if (fix_small_features(store, tolerance, id) != 0)
            result = -1;
    }
    return result;
}

namespace {
// A run that stopped before its models were written (a name beyond CATIA's
// limits, a failed pass, no memory): the final box, the confirm file and the
// completion code must all say it failed, never that it was clean.
int end_run_early(model_run *run)
{
    translator_options.write_status = 1;
    if (translator_options.output_kind != CAT_OUT_PS_ASSY)
        report_write_errors_catia(run->title, run->elements, run->status, run->result, run->errors, run->updated);
    return run->result;
}
}  // namespace

int wr_model_catia(char *catia_file, char *catia_title, gco_block *store)
{
    translator_option_state &o = translator_options;
    model_run *run = static_cast<model_run *>(calloc(1, sizeof(model_run)));
    if (!run) {
        progress_error("Error in processing - insufficient memory\n");
        return WR_MODEL_NO_MEMORY;
    }
    model_run_release release{run};
    reset_colour_mapping_catia();
    // An audit file asked for and not had is an error of the run; the model
    // is still written.
    if (open_feature_audit_file() != 0)
        o.write_status = 1;
    arm_existing_sub_part_warning();
    // Each export maps its own elements: a second one in a process (the
    // plug-in's) must not find the first one's elements under its ids.
    free_catia_tgid_map();
    if (o.validate)
        for (int id = 0; id < store->num_ents; id++)
            store->gco_data[id].tg_id = -2;
    open_side_files(run, catia_file);
    // The solid and face writers write their lines into the side files.
    if (cat_write_state *ws = run_cat_write_state()) {
        ws->props_file = run->props;
        ws->fcp_file = run->face_points;
    }
    if ((run->result = check_catia_output_name(catia_file, o.output_kind)) != 0)
        return end_run_early(run);
    check_mvs_draft_mode();
    o.entity_mask[11] = o.solidm ? 0 : 1;

    volatile int trapped = 0;
    if (!o.no_signal_trap) {
        push_signal_recovery();
        run->point = recovery_top;
        trapped = SIGNAL_RECOVERY_MARK();
    }
    if (trapped == 0) {
        int early = prepare_and_write(store, catia_file, catia_title, run);
        if (early != 0) {
            run->result = early;
            return end_run_early(run);
        }
        if (run->point) {
            pop_signal_recovery();
            run->point = nullptr;
        }
    } else {
        // The handler has taken the recovery point off already.
        run->point = nullptr;
        report_trapped_signal_catia(trapped, "EXITING");
        remove_cat_work_files();
        run->result = WR_MODEL_SIGNAL;
    }

    print_solid_summary();
    free_detail_list(&run->details);
    if (o.output_kind != CAT_OUT_PS_ASSY)
        report_write_errors_catia(run->title, run->elements, run->status, run->result, run->errors, run->updated);
    // A box that says the file is incomplete or not written is a failed
    // write of the run: the completion code and the confirm file say it too.
    int box = write_status_box_code(run->elements, run->status, run->result, run->errors, run->updated);
    if ((box == 0 || box == -2 || box == 3) && o.write_status == 0)
        o.write_status = 1;
    if (o.validate) {
        list_tgid_map(store);
        build_jele_index();
    }
    // A run cut short by a signal keeps its own result. Sub-parts found on
    // disk and used count as written: a ps_assy run that reuses them all
    // makes no element and has still done its work.
    if (run->elements == 0 && !existing_sub_parts_used() && run->result == WR_MODEL_DONE)
        run->result = WR_MODEL_NO_ELEMENTS;
    return run->result;
}
