// put_model_catia: one CATIA V4 model file from the store, in the order of
// a CATIA interface program: log on and open the file, create the model,
// colours, layer filter, drafts, details and the master workspace, the
// drafting, and the close that assembles the file. The routines of the
// open, create and close steps live here too.
#include "frame/v4write/model_steps.h"

#include "catia4_write/elements/layer_filters.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/file/write_state.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/part_driver.h"
#include "frame/v4write/run_write_state.h"
#include "frame/v4write/write_errors.h"
#include "gco/store/store.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

enum { TITLE_FIELD = 80, MASK_DRAFTING = 20, CATIA_V3_ON = 3697, DEBUG_STEPS = 4, DEBUG_TOLERANCES = 21 };

// Create codes that point at the file system.
bool file_system_full(int code)
{
    return code > 410 && code < 495;
}
bool access_refused(int code)
{
    return code > 310 && code < 320;
}

void tell_error(const char *format, int value)
{
    screen_print(format, value);
    progress_error(format, value);
}

// The base name of a path: after its last separator, before its last '.'.
void base_name_of(const char *path, char *name, int size)
{
    const int separator = last_dir_separator(path);
    const char *base = path + separator + 1;
    const char *dot = strrchr(base, '.');
    size_t length = dot ? size_t(dot - base) : strlen(base);
    if (length > size_t(size - 1))
        length = size_t(size - 1);
    memcpy(name, base, length);
    name[length] = '\0';
}

// A title in an 80-character field, blank-padded, terminated after it.
void title_field(const char *title, bool upper, char field[TITLE_FIELD + 1])
{
    memset(field, ' ', TITLE_FIELD);
    field[TITLE_FIELD] = '\0';
    for (int i = 0; title && i < TITLE_FIELD && title[i]; i++) {
        const char c = title[i];
        field[i] = upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
}

void free_draft_list(cat_draft_list *drafts)
{
    for (int i = 0; i < drafts->count; i++) {
        free_cat_draft_views(drafts->views[i]);
        free(drafts->views[i]);
    }
    free(drafts->views);
    *drafts = cat_draft_list{};
}

}  // namespace

int open_model_file_catia(cat_write_state *ws, const char *kind, const char *path, char *name, int name_size)
{
    init_cat_interface();
    int ier = 0;
    cat_logon_wr(ws, kind, "", "catia", "", &ier);
    if (ier != 0)
        screen_print("Logon to CATIA failure - check logon information\n");
    base_name_of(path, name, name_size);
    int ok = 0, code = 0;
    allocate_cat_model_file(ws, ws->logon_name, path, nullptr, &ok, &code);
    if (code != 0) {
        screen_print("Failure to allocate model file %s\n", path);
        screen_print("Check file and directory access permissions\n");
        progress_error("Failure to allocate model file %s\n", path);
        progress_error("Check file and directory access permissions\n");
    }
    return code;
}

int create_model_catia(cat_write_state *ws, int *model, int, const char *, const char *title, double model_dim,
                       double units, int *updated)
{
    char field[TITLE_FIELD + 1];
    title_field(title, false, field);
    // The model never exists before: it is always created new.
    int data_size = 0, index_size = 0, ier = 0;
    cat_extend_model_wr(ws, model, "", field, &data_size, &index_size, &ier);
    *updated = 0;
    double space = 0.0;
    cat_create_model_wr(ws, model, &model_dim, &units, &space, &space, &ier);
    if (ier != 0)
        return ier;
    int one = 1;
    cat_wr_noop2(model, &one);
    const int standard[8] = {0, 1, 0, 1, 1, 1, 1, 2};
    int graphics = 0;
    set_cat_graphics_standard(ws, model, standard, &graphics);
    if (graphics != 0)
        progress_warning("Warning failed to Set the graphics standard for faces and surfaces\n");
    double curve = 0, point = 0, intersection = 0, sag = 0, distance = 0;
    cat_get_tolerance_wr(ws, model, &curve, &point, &intersection, &sag, &distance, &ier);
    if (translator_options.debug_level == DEBUG_TOLERANCES)
        progress_debug("tolcv %f tolpt %f tolin %f sag %f dist %f\n", curve, point, intersection, sag, distance);
    if (ier == 0 && translator_options.ident_curve_tol > 0.0) {
        curve = translator_options.ident_curve_tol;
        set_cat_tolerances(ws, model, &curve, &point, &intersection, &sag, &distance, &ier);
    }
    return ier;
}

int apply_layer_filter_catia(cat_write_state *ws, int *model, int filter)
{
    const int skip = 1, target = 0;
    int ier = 0;
    set_cat_layer_filter(ws, model, &target, &skip, &target, &ier);
    if (ier != 0)
        progress_error("ERROR %d Failed to apply layer filter %d\n", ier, filter);
    return ier;
}

int set_master_workspace_catia(cat_write_state *ws, int *model, int workspace)
{
    int ier = 0;
    set_cat_cur_workspace(ws, model, &workspace, &ier);
    return ier;
}

int close_model_catia(cat_write_state *ws, int *model, const char *path, const char *title, int *updated)
{
    char field[TITLE_FIELD + 1];
    title_field(title, true, field);
    int count = 1, ier = 0;
    cat_close_model_wr(ws, model, path, field, &count, updated, &ier);
    return ier;
}

int put_model_catia(const char *path, char *title, double model_dimension, int model_kind, int details,
                    gco_block *store, int *elements, int *errors, int *updated)
{
    translator_option_state &o = translator_options;
    int model = 1;
    const int saved_draft_mode = o.draft_mode;
    const int errors_before = *errors;
    // Detail submodels carry no drafts.
    if (model_kind == CAT_MODEL_DETAIL)
        o.draft_mode = 0;
    struct draft_mode_restore {
        int kind, saved;
        ~draft_mode_restore()
        {
            if (kind == CAT_MODEL_DETAIL)
                translator_options.draft_mode = saved;
        }
    } restore{model_kind, saved_draft_mode};

    cat_write_state *ws = prepare_run_cat_write_state();
    char name[TITLE_FIELD + 1] = "";
    int code = ws ? open_model_file_catia(ws, "MODEL   ", path, name, sizeof name) : 202;
    if (code != 0) {
        screen_print("  Error opening the required CATIA file %s - error %d\n", path, code);
        progress_error("  Error opening the required CATIA file %s - error %d\n", path, code);
        o.write_status = 1;
        return PUT_MODEL_NOT_OPENED;
    }
    if (title[0] == '\0')
        snprintf(title, TITLE_FIELD + 1, "%s", name);
    gco_data *entries = store->gco_data;
    const int count = store->num_ents;
    double box[6];
    calc_view_fit_catia(ws, entries, count, box);

    code = create_model_catia(ws, &model, details, path, title, model_dimension, o.units_factor, updated);
    if (code != 0) {
        tell_error("  Error opening the model - error %d\n", code);
        if (file_system_full(code)) {
            screen_print("  File system may be full\n");
            progress_error("File system may be full\n");
        } else if (access_refused(code)) {
            screen_print("  Check file and directory access permissions\n");
            progress_error("Check file and directory access permissions\n");
        }
        // Nothing of the model stays behind; a file under the name is kept.
        abandon_cat_model(ws);
        o.write_status = 1;
        return PUT_MODEL_NOT_CREATED;
    }
    map_entity_colours_catia(ws, entries, count);
    int status = apply_layer_filter_catia(ws, &model, 0);
    if (o.debug_level == DEBUG_STEPS)
        progress_debug("ier = %d \n", status);

    const bool drafts_asked = o.entity_mask[MASK_DRAFTING] && o.draft_mode > 0;
    const bool v3 = o.catia_v3 == CATIA_V3_ON;
    const bool drafts_wanted = model_kind == CAT_MODEL_TOP && drafts_asked && !v3;
    cat_draft_list drafts = {};
    // A drafting pass that meets an error it goes on past (a drawing or
    // annotation refused, temporary elements not deleted) sets the write
    // status: one error of the model, so its box does not say success.
    const int write_status_before = o.write_status;
    if (status == 0 && drafts_wanted)
        status = put_drafts_catia(ws, &model, entries, count, elements, &drafts);
    if (status == 0)
        status = put_details_catia(ws, &model, model_kind, details, store, elements, errors, &drafts);
    if (o.debug_level == DEBUG_STEPS)
        progress_debug("ier = %d, nct %d\n", status, *elements);

    if (model_kind == CAT_MODEL_TOP) {
        if (status == 0 && drafts_wanted) {
            status = fill_drafts_catia(ws, &model, entries, count, elements, &drafts);
        } else if (v3 && drafts_asked) {
            status = 1;
            progress_error("Error - Unable to translate drawings to Catia V3 model\n");
        }
        if (status != 0 && *elements == 0) {
            // The caller gives the write-error summary of a top model.
            free_draft_list(&drafts);
            abandon_cat_model(ws);
            o.write_status = 1;
            return 0;
        }
    }
    free_draft_list(&drafts);
    if (drafts_wanted && write_status_before == 0 && o.write_status != 0)
        (*errors)++;
    set_master_workspace_catia(ws, &model, 0);
    status = close_model_catia(ws, &model, path, title, updated);
    if (status != 0) {
        // The model is lost whatever was written into it: an error of the run.
        progress_error("Error %d closing the CATIA model %s - not written\n", status, path);
        (*errors)++;
    }
    if (*errors > errors_before)
        o.write_status = 1;
    if (model_kind == CAT_MODEL_DETAIL) {
        o.draft_mode = saved_draft_mode;
        // A sub-part whose file could not be closed is not written: its box
        // says so, not that an incomplete file is there.
        if (*elements > 0 || status != 0)
            report_write_errors_catia(title, *elements, status, status != 0, *errors, *updated);
        return 0;
    }
    return status != 0 ? PUT_MODEL_NOT_WRITTEN : 0;
}
