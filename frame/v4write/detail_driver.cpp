// One detail at one scale as a sub-part model of its own; for assembly and
// session output the details placed by its dittos follow, each once per
// scale. A detail that places itself, directly or through other details, is
// refused instead of being followed without end.
#include "frame/v4write/part_driver.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/run_log.h"
#include "frame/log/signal_recovery.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/detail_naming.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_copy.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
bool sub_part_warning_given = false;
// The details being written, outermost first.
std::vector<int> detail_path;

enum { DETAIL_PATH_SIZE = DETAIL_FILE_NAME_SIZE + 16 };

// What one sub-part holds; on the heap so that it keeps its value across
// the return of a trapped signal.
struct detail_run {
    char *name_copy;
    char file_name[DETAIL_PATH_SIZE];
    gco_block sub;
    signal_recovery_point *point;
};

struct detail_run_release {
    detail_run *run;
    ~detail_run_release()
    {
        if (run->point && recovery_top == run->point)
            pop_signal_recovery();
        free(run->name_copy);
        free_gco_block(&run->sub);
        free(run);
        detail_path.pop_back();
    }
};

bool is_type(const gco_data &e, int type)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == type;
}

const detail *detail_record(gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].entity)
        return nullptr;
    if (!is_type(entries[id], DETAIL) && !is_type(entries[id], GROUP))
        return nullptr;
    return static_cast<const detail *>(entries[id].entity);
}

struct detail_call {
    const char *catia_file;
    char *title;
    double model_dimension;
    int *elements, *errors;
    gco_data *entries;
    int num_ents;
    int detail_id;
    const double (*placement)[3];
    double scale;
    int report;
    int *models;
    detail_file_record **details;
    int *updated;
};

// Step 9: the details the dittos of this detail place, each through its
// own sub-part. 0, or the failure of a nested detail.
int write_nested_details(const detail_call &c, const detail *members)
{
    if (translator_options.output_kind == CAT_OUT_ASSEMBLY)
        *c.elements = 0;
    if (c.report)
        progress_write_ents("Processing any DITTOs found in current detail\n");
    for (int k = 0; k < members->num_ents; k++) {
        int id = members->ents[k];
        if (id < 0 || id >= c.num_ents || !is_type(c.entries[id], DITTO) || !c.entries[id].entity)
            continue;
        const ditto *d = static_cast<const ditto *>(c.entries[id].entity);
        if (c.report)
            progress_write_ents("DITTO found GCO id %d , detail %d , scale %g\n", id, d->detail_id, d->scale);
        double nested[4][3] = {};
        util_multiply_matrix3(&c.placement[0][0], &d->matrix[0][0], &nested[0][0]);
        int answer =
            wr_detail_model_catia(c.catia_file, c.title, c.model_dimension, c.elements, c.errors, c.entries, c.num_ents,
                                  d->detail_id, nested, d->scale * c.scale, c.report, c.models, c.details, c.updated);
        if (answer != 0) {
            progress_error("Error Creating Scaled Detail \n");
            return answer;
        }
    }
    if (c.report) {
        progress_info("Any DITTOs found in current detail are now processed\n");
        progress_info("Opening a new part for current detail and scale\n");
    }
    return 0;
}

// The unit (millimetres per model unit) of the first model of an existing
// file read in this run's form, or 0 when it does not read as one. The
// reader keeps the opened model's settings in the option state; the run's
// own are put back.
double existing_model_units(const char *path)
{
    translator_option_state &o = translator_options;
    const double units = o.units_factor, curve_tol = o.model_curve_tolerance, point_tol = o.model_point_tolerance,
                 dimension = o.model_dimension;
    const int mvs = o.mvs, read_status = o.read_status, warning = o.read_warning_status;
    char title[CAT_TITLE_SIZE] = "";
    const int status = open_cat_model("MODEL   ", title, path, 1);
    const double found = status == 0 ? o.units_factor : 0.0;
    reset_cat_state();
    o.units_factor = units;
    o.model_curve_tolerance = curve_tol;
    o.model_point_tolerance = point_tol;
    o.model_dimension = dimension;
    o.mvs = mvs;
    o.read_status = read_status;
    o.read_warning_status = warning;
    return found;
}

// An existing sub-part is used when it is a model of this run's form and
// units; another (a stale file of an inch run, or of the other form) would
// put the detail at the wrong size into the assembly, and is written again.
bool existing_sub_part_fits(const char *path)
{
    const double want = translator_options.units_factor, found = existing_model_units(path);
    if (found > 0.0 && std::fabs(found - want) <= 1e-9 * want)
        return true;
    if (found > 0.0)
        progress_warning("Warn: Sub-part %s is in units of %g mm, not the run's %g mm - it is written again\n", path,
                         found, want);
    else
        progress_warning("Warn: Sub-part %s does not read as a model of this run's form - it is written again\n", path);
    return false;
}

// Steps 3 to 10.
int write_detail(const detail_call &c, const detail *members, int mirror, detail_run *run)
{
    const translator_option_state &o = translator_options;
    int named = wr_steps.make_detail_file_name(c.catia_file, c.entries, c.detail_id, mirror, c.scale, run->file_name,
                                               c.details);
    if (named == 0)
        return 0;
    if (named < 0) {
        // Said by the naming; the other details are still written.
        translator_options.write_status = 1;
        (*c.errors)++;
        return 0;
    }
    if (o.output_kind == CAT_OUT_PS_ASSY && o.struct_read)
        return 0;
    std::error_code failed;
    if (!o.delete_parts && std::filesystem::exists(run->file_name, failed) && existing_sub_part_fits(run->file_name)) {
        if (!sub_part_warning_given) {
            screen_print("Warn: Sub-parts found which already exists these will be used in the assembly\n");
            sub_part_warning_given = true;
        }
        screen_print("%s\n", run->file_name);
        progress_warning("Warn: Sub-part already exists this will be used in the assemby\n%s\n", run->file_name);
        (*c.models)++;
        return 0;
    }
    if (c.report)
        progress_write_ents("Detail %d contains %d entities \n", c.detail_id, members->num_ents);
    int answer = wr_steps.copy_detail_block(c.entries, c.detail_id, &run->sub);
    if (answer != 0) {
        progress_error("Error copying detail to gco block\n");
        return answer;
    }
    double signed_scale = c.scale * mirror;
    if (fabs(signed_scale - 1.0) > 1e-7) {
        double matrix[4][3] = {};
        for (int i = 0; i < 3; i++)
            matrix[i][i] = signed_scale;
        answer = wr_steps.transform_entity_range(run->sub.gco_data, 0, run->sub.num_ents, matrix);
        if (answer != 0) {
            progress_error("Error scaling detail \n");
            return answer;
        }
    }
    // The session places a nested ditto at the product of the scales: its
    // sub-part is written at that scale too.
    const bool nested = o.output_kind == CAT_OUT_ASSEMBLY || o.output_kind == CAT_OUT_SESSION;
    if (nested && (answer = write_nested_details(c, members)) != 0)
        return answer;
    int model_errors = 0;
    answer = wr_steps.put_model(run->file_name, c.title, c.model_dimension, 1, 0, &run->sub, c.elements, &model_errors,
                                c.updated);
    *c.errors += model_errors;
    (*c.models)++;
    return answer;
}
}  // namespace

void arm_existing_sub_part_warning(void)
{
    sub_part_warning_given = false;
}

bool existing_sub_parts_used(void)
{
    return sub_part_warning_given;
}

void free_detail_list(detail_file_record **list)
{
    while (*list) {
        detail_file_record *next = (*list)->next;
        free(*list);
        *list = next;
    }
}

int wr_detail_model_catia(const char *catia_file, char *title, double model_dimension, int *elements, int *errors,
                          gco_data *entries, int num_ents, int detail_id, const double placement[4][3], double scale,
                          int report, int *models, detail_file_record **details, int *updated)
{
    const detail *members = detail_record(entries, num_ents, detail_id);
    if (!members) {
        progress_error("Error: ditto of gco id %d does not place a detail - not written\n", detail_id);
        return -1;
    }
    for (int id : detail_path)
        if (id == detail_id) {
            progress_error(
                "Error: detail %d places itself through its dittos - cyclic detail not written "
                "again\n",
                detail_id);
            return -1;
        }
    detail_run *run = static_cast<detail_run *>(calloc(1, sizeof(detail_run)));
    if (!run || !(run->name_copy = static_cast<char *>(malloc(strlen(catia_file) + 10)))) {
        free(run);
        progress_error("Out of Memory for detail processing - Aborting\n");
        return -1;
    }
    strcpy(run->name_copy, catia_file);
    init_gco_block(&run->sub, -1);
    detail_path.push_back(detail_id);
    detail_run_release release{run};

    const detail_call call = {run->name_copy, title,     model_dimension, elements, errors, entries, num_ents,
                              detail_id,      placement, scale,           report,   models, details, updated};

    volatile int trapped = 0;
    if (!translator_options.no_signal_trap) {
        push_signal_recovery();
        run->point = recovery_top;
        trapped = SIGNAL_RECOVERY_MARK();
    }
    if (trapped != 0) {
        // The handler has taken the recovery point off already.
        run->point = nullptr;
        report_trapped_signal_catia(trapped, catia_file);
        return 0;
    }
    // Worked out after the recovery point is set, so that a return to it
    // cannot find the value half kept.
    double determinant = 0.0;
    util_matrix3_determinant(&placement[0][0], &determinant);
    const int mirror = determinant < 0.0 ? -1 : 1;
    return write_detail(call, members, mirror, run);
}
