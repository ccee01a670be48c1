// The NX sub-part of a detail placed by a ditto: one part per detail, scale
// and mirror sense, written depth first (nested details before the detail
// that places them), or an existing part found in the part search path and
// reused. Each sub-part is opened, filled, saved and closed in one call.
#include "nx_write/features/detail_parts.h"

#include "brep/primitives/csg_untils.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_copy.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/core/expressions_sketches.h"
#include "nx_write/core/finishing_steps.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/valprops.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_3d_pass.h"
#include "nx_write/features/assembly_occurrences.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
enum { LAYER_STATUS_ATTR = 20150422, PATH_ROOM = 3441 + 1024 + 64, INSTANCE_ROOM = 64 };

// Details whose sub-part is being made: a ditto met inside one of them that
// places it again would make a part that holds itself.
std::set<int> &details_in_progress()
{
    static std::set<int> open;
    return open;
}

bool is_kind(const gco_data *entries, int n, int id, int type)
{
    return id >= 0 && id < n && entries[id].he_id >= 0 && entries[id].header &&
           entries[id].header->entity_type == type && entries[id].entity;
}

const detail *detail_of(const gco_data *entries, int n, int id)
{
    return is_kind(entries, n, id, DETAIL) ? static_cast<const detail *>(entries[id].entity) : nullptr;
}

void report_nx_failure(const char *text, int status)
{
    progress_error(text, status);
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        progress_error("ERROR : %s\n", message);
}

// The placement of a nested ditto in the frame of the outermost one: its own
// rotation turned by the outer one (rows are the images of the axes), its
// translation scaled and turned by the outer placement and moved by it.
void nested_placement(const ditto *inner, const double outer[12], double outer_scale, double out[12])
{
    double rotation[9];
    util_multiply_matrix3(&inner->matrix[0][0], outer, rotation);
    memcpy(out, rotation, sizeof rotation);
    for (int c = 0; c < 3; c++) {
        double t = outer[9 + c];
        for (int j = 0; j < 3; j++)
            t += outer_scale * inner->matrix[3][j] * outer[3 * j + c];
        out[9 + c] = t;
    }
}

// A path no other sub-part of the run has taken: two details whose names
// lead to one file must not write over each other.
std::string unique_part_path(const std::string &path)
{
    if (!detail_part_path_is_known(path.c_str()))
        return path;
    std::string stem = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
    for (int k = 1;; k++) {
        std::string candidate = stem + "_" + std::to_string(k) + ".prt";
        if (!detail_part_path_is_known(candidate.c_str())) {
            progress_info("INFO : Sub-part file %s is taken by another detail - %s used\n", path.c_str(),
                          candidate.c_str());
            return candidate;
        }
    }
}

// The found part is reused; with mass properties on, its bodies are
// compared with the detail's, and the part opened for that is closed again
// so that no part of the run stays loaded.
void reuse_found_part(sub_part *record, char *found, gco_block *block, int num_ents, int detail_id)
{
    progress_warning("WARNING : Sub-part %s already exists\n", record->part_path);
    progress_warning("        : as %s\n", found);
    progress_info("INFO : - this will be used in the assembly\n");
    free(record->part_path);
    record->part_path = found;
    record->part_state = 1;
    if (!translator_options.mprops)
        return;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load = {};
    int status = UF_PART_open(found, &part, &load);
    UF_PART_free_load_status(&load);
    if (status != 0 || part == NULL_TAG) {
        progress_error("ERROR : Error getting Mass Props for part %s\n", found);
        return;
    }
    apply_detail_valprops(part, block, detail_id, num_ents);
    status = UF_PART_close(part, 1, 1);
    if (status != 0)
        report_nx_failure("ERROR : Error %d in closing a sub-part in Unigraphics system\n", status);
}

// One sub-part being written.
struct sub_part_job {
    gco_block *block = nullptr;
    int num_ents = 0;
    int ditto_id = -1;
    int detail_id = -1;
    const double *matrix = nullptr;
    double scale = 1.0;
    int from_csg = 0;
    int mirror = 1;
    std::string work;  // the part file name without ".prt"

    gco_block copy = {};
    bool copied = false;
    gco_data *content = nullptr;  // the copy's entries or the store's
    int content_count = 0;
    std::vector<int> content_ids;  // what is written into the part
    std::vector<int> expressions;
    bool has_dittos = false;

    tag_t part = NULL_TAG;
    bool part_open = false;
    int result = 0;
    int nx_status = 0;  // the last NX status of the save and close
    int errors_before_open = 0;

    // The writer's error state outside this sub-part, given back at the end.
    int outer_flag = 0;
    int outer_count = 0;
};

const detail *members_of(const sub_part_job &j)
{
    return detail_of(j.block->gco_data, j.num_ents, j.detail_id);
}

// The content: the detail's members in the store at scale 1, else a copy of
// the detail and all it references, scaled (and mirrored) about the origin.
int prepare_content(sub_part_job &j)
{
    gco_data *entries = j.block->gco_data;
    const double factor = j.scale * j.mirror;
    if (std::fabs(factor - 1.0) > 1e-7) {
        if (copy_detail_block_in(entries, j.num_ents, j.detail_id, &j.copy) != 0) {
            progress_error("ERROR : Error copying detail to gco block\n");
            return -1;
        }
        j.copied = true;
        if (nx_writer.debug)
            progress_debug("   <DIAGS> detail %d copied to gco block, num_ents = %d\n", j.detail_id, j.copy.num_ents);
        const double m[12] = {factor, 0, 0, 0, factor, 0, 0, 0, factor, 0, 0, 0};
        if (transform_entity_range(j.copy.gco_data, 0, j.copy.num_ents, m) != 0) {
            progress_error("ERROR : Error scaling detail \n");
            j.errors_before_open++;
        }
        j.content = j.copy.gco_data;
        j.content_count = j.copy.num_ents;
        for (int i = 1; i < j.copy.num_ents; i++)
            j.content_ids.push_back(i);
    } else {
        const detail *d = members_of(j);
        j.content = entries;
        j.content_count = j.num_ents;
        for (int k = 0; k < d->num_ents; k++)
            if (d->ents[k] >= 0 && d->ents[k] < j.num_ents)
                j.content_ids.push_back(d->ents[k]);
    }
    if (translator_options.smart_solids)
        for (int id : j.content_ids)
            if (j.content[id].header && j.content[id].header->entity_type == EXPRESSION)
                j.expressions.push_back(id);
    return 0;
}

// The sub-parts of the dittos this detail places and of the dittos its CSG
// solids use, written before this one. 0 or the failure of a nested part.
int process_nested_dittos(sub_part_job &j)
{
    gco_data *entries = j.block->gco_data;
    const detail *d = members_of(j);
    if (nx_writer.debug)
        progress_debug("Processing any DITTOs found in current detail\n");
    for (int k = 0; k < d->num_ents; k++) {
        const int member = d->ents[k];
        if (is_kind(entries, j.num_ents, member, DITTO)) {
            j.has_dittos = true;
            const ditto *placed = static_cast<const ditto *>(entries[member].entity);
            if (nx_writer.debug)
                progress_debug("DITTO found GCO id %d , detail %d , scale %g\n", member, placed->detail_id,
                               placed->scale);
            double p[12];
            nested_placement(placed, j.matrix, j.scale, p);
            int s =
                create_detail_sub_part(j.block, j.num_ents, member, placed->detail_id, p, placed->scale * j.scale, 0);
            if (s != 0) {
                progress_error("ERROR : Error Creating Scaled Detail \n");
                return s;
            }
            j.from_csg = 0;
        } else if (is_kind(entries, j.num_ents, member, CSGSOL)) {
            const csol *tree = static_cast<const csol *>(entries[member].entity);
            for (int n = 0; tree->operations && n < tree->num_operations; n++)
                for (int side = 1; side <= 2; side++) {
                    const int op = tree->operations[n][side];
                    if (!is_kind(entries, j.num_ents, op, DITTO))
                        continue;
                    ditto *operand = static_cast<ditto *>(entries[op].entity);
                    int s = create_detail_sub_part(j.block, j.num_ents, op, operand->detail_id, &operand->matrix[0][0],
                                                   operand->scale, 1);
                    if (s != 0) {
                        progress_error("ERROR : Error Creating Scaled Macro Primitive \n");
                        return s;
                    }
                }
            j.from_csg = 1;
        }
    }
    if (nx_writer.debug)
        progress_debug("Any DITTOs found in current detail are now processed\n");
    return 0;
}

int open_sub_part(sub_part_job &j)
{
    if (nx_writer.debug)
        progress_debug("Opening a new part for current detail and scale\n");
    const double uf = translator_options.units_factor;
    const int units = units_are_inches(uf, 0.01) ? 2 : std::fabs(uf - 1.0) < 0.01 ? 1 : 0;
    if (open_ug_output_part(j.work.c_str(), 0, units, j.has_dittos ? 1 : 0, &j.part) != 0) {
        screen_print("Error in opening a sub-part (%s) in Unigraphics system\n", j.work.c_str());
        progress_error("ERROR : Error in opening a sub-part (%s) in Unigraphics system\n", j.work.c_str());
        discard_ug_output_part();
        return -1;
    }
    j.part_open = true;
    return 0;
}

void write_content(sub_part_job &j)
{
    const translator_option_state &o = translator_options;
    process_colour_table_ug(j.content, j.content_count);
    int32_t *layers = nullptr;
    // The detail's own attributes: the copy's entry 0 stands for it.
    gco_data *owner = j.copied ? j.copy.gco_data : j.block->gco_data;
    if (get_int_attribute_by_code(owner, j.copied ? 0 : j.detail_id, LAYER_STATUS_ATTR, &layers) == 256)
        writer_count_status(set_layer_status_ug(layers));
    free(layers);
    remove_shared_solid_files();
    if (o.smart_solids && !j.expressions.empty())
        writer_count_status(wr_expressions_ug(j.content, j.content_count, static_cast<int>(j.expressions.size()),
                                              j.expressions.data()));
    nx_writer.pass_created_count = 0;
    for (int id : j.content_ids)
        if (j.content[id].header && j.content[id].header->entity_type == SKETCH)
            writer_count_status(put_sketch_ug(j.work.c_str(), j.content, j.content_count, id));
    nx_writer.pass_created_count = 0;
    for (int id : j.content_ids)
        if (j.content[id].header && j.content[id].header->entity_type != DITTO)
            writer_count_status(process_entity(j.work.c_str(), j.content, j.content_count, id, j.scale, j.matrix));
    create_pmi_3d_views_ug(j.block, j.detail_id);

    gco_data *entries = j.block->gco_data;
    const detail *d = members_of(j);
    if (!j.from_csg)
        for (int k = 0; k < d->num_ents; k++) {
            const int member = d->ents[k];
            if (!is_kind(entries, j.num_ents, member, DITTO))
                continue;
            entries[member].header->usage = 'n';
            if (nx_writer.debug) {
                progress_debug("   <DIAGS> - calling process_entity for ditto %d\n", member);
                progress_debug("   <DIAGS> - ug2file = '%s'\n", j.work.c_str());
            }
            writer_count_status(process_entity(j.work.c_str(), entries, j.num_ents, member, j.scale, j.matrix));
            entries[member].header->usage = 'g';
        }
    if (o.mprops)
        apply_detail_valprops(j.part, j.block, j.detail_id, j.num_ents);
    if (o.write_attrs)
        wr_part_attributes_ug(entries, j.detail_id, j.part, nullptr);
    if (set_default_view_ug() != 0) {
        progress_error("ERROR : Error in defining view for sub-part in Unigraphics system\n");
        set_write_error_indicator();
    }
    if (o.smart_solids)
        blank_datums_ug();
    int s = UF_MODL_set_distance_tolerance(nx_writer.dist_tolerance);
    if (nx_writer.dist_tolerance > 0.0 && s != 0) {
        report_nx_failure("ERROR : Error %d in setting distance tolerance in Unigraphics system\n", s);
        set_write_error_indicator();
    }
}

// 0 once the part is saved, closed and under its own name; else the
// status of the save or close that failed (the part stays open for the
// clean-up to unload).
int save_and_close(sub_part_job &j)
{
    int s = UF_PART_save();
    if (s != 0) {
        report_nx_failure("ERROR : Error %d in saving a sub-part in Unigraphics system\n", s);
        return j.nx_status = s;
    }
    if (nx_writer.debug)
        progress_debug("INFO : checking refsets of solids in part '%s' after save\n", j.work.c_str());
    check_solid_ref_sets_ug(j.part);
    const char *set_name = translator_options.assy_ref_set;
    if (strlen(set_name) >= 2 && members_of(j)->num_ents <= 0) {
        double origin[3] = {0, 0, 0};
        double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t set = NULL_TAG;
        int r = UF_ASSEM_create_ref_set(set_name, origin, identity, nullptr, 0, &set);
        if (r != 0) {
            progress_error("ERROR : Error %d in creating ref set '%s'\n", r, set_name);
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(r, message) == 0)
                progress_error("ERROR : %s\n", message);
            set_write_error_indicator();
        }
    }
    s = UF_PART_save();
    if (s != 0) {
        report_nx_failure("ERROR : Error %d in saving a sub-part in Unigraphics system\n", s);
        return j.nx_status = s;
    }
    s = UF_PART_close(j.part, 1, 1);
    if (s != 0) {
        report_nx_failure("ERROR : Error %d in closing a sub-part in Unigraphics system\n", s);
        return j.nx_status = s;
    }
    j.part_open = false;
    if (commit_ug_output_part() != 0)
        return -1;
    return 0;
}

// Every way out after the search: the store as it was, no part left
// loaded or half written, the sub-part's own report, and the writer's
// error state of the run given back with this part's errors added.
void clean_up(sub_part_job &j)
{
    if (j.copied) {
        free_gco_block(&j.copy);
    } else if (const detail *d = members_of(j)) {
        for (int k = 0; k < d->num_ents; k++)
            if (d->ents[k] >= 0 && d->ents[k] < j.num_ents && j.block->gco_data[d->ents[k]].header)
                j.block->gco_data[d->ents[k]].header->usage = 'g';
    }
    if (j.part_open) {
        UF_PART_close(j.part, 1, 1);
        j.part_open = false;
    }
    discard_ug_output_part();
    remove_shared_solid_files();
    int errors = writer_total_errors(nx_writer.write_error_count + j.errors_before_open);
    // A sub-part that was not written is an error of the run, also when
    // no call on the way counted one.
    if (j.result != 0 && errors == 0)
        errors = 1;
    report_write_errors(j.work.c_str(), nx_writer.pass_created_count, j.result, j.nx_status, errors);
    translator_options.write_status = j.outer_flag;
    nx_writer.write_error_count = j.outer_count;
    nx_writer.extra_error_count += errors;
}
}  // namespace

int create_detail_sub_part(gco_block *block, int num_ents, int index, int detail_id, const double matrix[12],
                           double scale, int from_csg)
{
    if (nx_writer.debug)
        print_current_time();
    if (!block || num_ents > block->num_ents)
        num_ents = block ? block->num_ents : 0;
    const detail *d = block ? detail_of(block->gco_data, num_ents, detail_id) : nullptr;
    if (!d || !is_kind(block->gco_data, num_ents, index, DITTO) || !matrix) {
        progress_error("ERROR : Ditto %d places no detail (%d) - no sub-part written\n", index, detail_id);
        nx_writer.extra_error_count++;
        return 0;
    }
    if (details_in_progress().count(detail_id)) {
        progress_error("ERROR : Ditto %d places detail %d inside itself - no sub-part written for it\n", index,
                       detail_id);
        nx_writer.extra_error_count++;
        return 0;
    }
    double det = 0.0;
    util_matrix3_determinant(matrix, &det);
    const int mirror = det < 0.0 ? -1 : 1;

    std::vector<char> path(PATH_ROOM);
    char instance[INSTANCE_ROOM] = "";
    make_detail_part_names(block->gco_data, num_ents, index, mirror, scale, path.data(), PATH_ROOM, instance,
                           INSTANCE_ROOM);
    if (sub_part *known = find_sub_part(detail_id, scale, mirror)) {
        if (add_sub_part_ditto(known, index, instance) != 0) {
            progress_error("Error - Out of Memory for detail processing - Aborting\n");
            return -1;
        }
        return 0;
    }
    const std::string file = unique_part_path(path.data());
    note_detail_part_path(file.c_str());
    sub_part *record = add_sub_part(index, detail_id, scale, mirror, file.c_str(), instance);
    if (!record) {
        progress_error("Error - Out of Memory for detail processing - Aborting\n");
        return -1;
    }
    char *found = nullptr;
    const int exists = find_part_in_search_path(file.c_str(), &found);
    if (!found) {
        progress_error("Error - Out of Memory for detail processing - Aborting\n");
        return -1;
    }
    if (exists == 1 && !translator_options.delete_parts) {
        reuse_found_part(record, found, block, num_ents, detail_id);
        return 0;
    }
    free(found);

    sub_part_job j;
    j.block = block;
    j.num_ents = num_ents;
    j.ditto_id = index;
    j.detail_id = detail_id;
    j.matrix = matrix;
    j.scale = scale;
    j.from_csg = from_csg;
    j.mirror = mirror;
    j.work = file.substr(0, file.size() - 4);
    // The sub-part's errors are counted from 0; the run's are kept aside.
    j.outer_flag = translator_options.write_status;
    j.outer_count = nx_writer.write_error_count;
    translator_options.write_status = 0;
    nx_writer.write_error_count = 0;
    if (nx_writer.debug)
        progress_debug("Detail %d contains %d entities \n", detail_id, d->num_ents);

    details_in_progress().insert(detail_id);
    j.result = prepare_content(j);
    if (j.result == 0)
        j.result = process_nested_dittos(j);
    if (j.result == 0) {
        if (!j.copied)
            for (int id : j.content_ids)
                if (j.block->gco_data[id].header && j.block->gco_data[id].header->entity_type != DITTO)
                    j.block->gco_data[id].header->usage = 'n';
        j.result = open_sub_part(j);
    }
    if (j.result == 0) {
        write_content(j);
        j.result = save_and_close(j);
    }
    details_in_progress().erase(detail_id);
    clean_up(j);
    return j.result;
}
