// The profiles of sweep primitives in the NX part: contour curves written
// on their contour plane, gathered into a new sketch on that plane, and the
// store's own sketches that name a primitive written with their dimensions
// and constraints. Every path leaves the user's work coordinate system
// current and deletes the temporary coordinate system it made.
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/expressions_sketches.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/sketch_constraints.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Model units below which a curve has no extent.
const double kDegenerate = 1e-9;

// The run's sketch name counter: SKETCH_1, SKETCH_2 ...
int sketch_counter = 0;

// The store's sketches by the primitives that name them, built once for a
// store and looked up per primitive.
struct sketch_index {
    const gco_data *entries = nullptr;
    int num_ents = -1;
    std::vector<int> first;  // per primitive id: where its sketches start in ids, n + 1 values
    std::vector<int> ids;
};
sketch_index primitive_sketches;

void fail_message(int status, char message[UF_UI_MAX_STRING_BUFSIZE])
{
    if (UF_get_fail_message(status, message) != 0)
        std::snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "Unable to obtain UF error message");
}

// "Error <code> <what> - <NX's text> \n", and the writer's error flag.
int wcs_error(const char *what, int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    fail_message(status, message);
    progress_error("Error %d %s - %s \n", status, what, message);
    set_write_error_indicator();
    return -1;
}

// A temporary coordinate system on the plane (origin, x, y), made with the
// plane's matrix (its rows the x, y and z directions, for the sketch).
int plane_csys(const double plane[9], double matrix[9], tag_t *csys)
{
    *csys = NULL_TAG;
    if (UF_MTX3_initialize(plane + 3, plane + 6, matrix) != 0)
        return -1;
    // The coordinate system takes its axes as columns.
    const double columns[9] = {matrix[0], matrix[3], matrix[6], matrix[1], matrix[4],
                               matrix[7], matrix[2], matrix[5], matrix[8]};
    return create_csys_ug(plane, columns, csys) == 0 && *csys != NULL_TAG ? 0 : -1;
}

bool degenerate_curve(const gco_data &entry)
{
    if (!entry.header || !entry.entity)
        return false;
    if (entry.header->entity_type == CONIC)
        return !(static_cast<const conic *>(entry.entity)->hmajor >= kDegenerate);
    if (entry.header->entity_type != STRING)
        return false;
    const string *s = static_cast<const string *>(entry.entity);
    const double *first = nullptr;
    for (int k = 0; k < s->nsections; ++k)
        for (int p = 0; p < s->sections[k].npoints; ++p) {
            const double *q = s->sections[k].points + 3 * p;
            if (!first)
                first = q;
            else if (std::fabs(q[0] - first[0]) > kDegenerate || std::fabs(q[1] - first[1]) > kDegenerate ||
                     std::fabs(q[2] - first[2]) > kDegenerate)
                return false;
        }
    return true;
}

// Whether the sketch names the primitive among its first n primitives.
bool names_primitive(const sketch *s, int n, int primitive)
{
    for (int k = 0; s && k < n; ++k)
        if (s->prim_ids[k] == primitive)
            return true;
    return false;
}

const sketch *sketch_record(const gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    return e.header && e.header->entity_type == SKETCH ? static_cast<const sketch *>(e.entity) : nullptr;
}

// The index of the store's sketches by primitive: one walk of the store.
void build_sketch_index(const gco_data *entries, int num_ents)
{
    sketch_index &x = primitive_sketches;
    x.entries = entries;
    x.num_ents = num_ents;
    std::vector<int> count(static_cast<size_t>(num_ents) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            x.first.assign(static_cast<size_t>(num_ents) + 1, 0);
            for (int i = 0; i < num_ents; ++i)
                x.first[static_cast<size_t>(i) + 1] = x.first[static_cast<size_t>(i)] + count[static_cast<size_t>(i)];
            x.ids.assign(static_cast<size_t>(x.first[static_cast<size_t>(num_ents)]), 0);
            count.assign(count.size(), 0);
        }
        for (int id = 0; id < num_ents; ++id) {
            const sketch *s = sketch_record(entries, id);
            for (int k = 0; s && k < s->no_of_prims; ++k) {
                const int p = s->prim_ids[k];
                if (p < 0 || p >= num_ents || names_primitive(s, k, p))
                    continue;
                if (pass == 1)
                    x.ids[static_cast<size_t>(x.first[static_cast<size_t>(p)] + count[static_cast<size_t>(p)])] = id;
                ++count[static_cast<size_t>(p)];
            }
        }
    }
}

}  // namespace

int wr_contour_curve_ug(gco_data entry, tag_t *tag)
{
    *tag = NULL_TAG;
    // A curve without extent cannot be made in NX; the contour goes on
    // without it.
    if (degenerate_curve(entry))
        return CONTOUR_CURVE_SKIPPED;
    return wr_curve_ug(&entry, tag);
}

int create_contour_curves_ug(int n_curves, const int32_t *curve_ids, gco_data *entries, const double plane[9],
                             int *n_created, tag_t *tags)
{
    *n_created = 0;
    double matrix[9];
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    if (plane_csys(plane, matrix, &csys) != 0)
        return -1;
    int status = UF_CSYS_ask_wcs(&saved);
    if (status != 0) {
        UF_OBJ_delete_object(csys);
        return wcs_error("asking WCS", status);
    }
    status = UF_CSYS_set_wcs(csys);
    if (status != 0) {
        UF_OBJ_delete_object(csys);
        return wcs_error("setting WCS", status);
    }
    int result = 0;
    for (int k = 0; k < n_curves; ++k) {
        tag_t curve = NULL_TAG;
        const int code = wr_contour_curve_ug(entries[curve_ids[k]], &curve);
        if (code == 0) {
            tags[(*n_created)++] = curve;
        } else if (code == CONTOUR_CURVE_SKIPPED) {
            progress_warning("Warning Contour curve %d being ignored\n", k);
        } else {
            progress_error("Error in creation of curve id %d for contour\n", static_cast<int>(curve_ids[k]));
            result = -1;
            break;
        }
    }
    // The user's work coordinate system comes back, also after a failed
    // curve.
    status = UF_CSYS_set_wcs(saved);
    if (status != 0) {
        UF_OBJ_delete_object(csys);
        return wcs_error("setting WCS", status);
    }
    status = UF_OBJ_delete_object(csys);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        fail_message(status, message);
        progress_error("Error %d deleting coordinate system UG tag %d \n", status, static_cast<int>(csys));
        set_write_error_indicator();
        return -1;
    }
    return result;
}

int create_sketch_from_curves_ug(const tag_t *curves, int n_curves, const double plane[9], tag_t *sketch)
{
    *sketch = NULL_TAG;
    const bool diags = translator_options.feat_diags != 0;
    double matrix[9];
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    if (plane_csys(plane, matrix, &csys) != 0)
        return -1;
    if (check_uf_status("UF_CSYS_ask_wcs", UF_CSYS_ask_wcs(&saved)) != 0 ||
        check_uf_status("UF_CSYS_set_wcs", UF_CSYS_set_wcs(csys)) != 0) {
        UF_OBJ_delete_object(csys);
        set_write_error_indicator();
        return -1;
    }
    char name[UF_OBJ_NAME_BUFSIZE];
    std::snprintf(name, sizeof name, "SKETCH_%d", ++sketch_counter);
    tag_t made = NULL_TAG;
    bool open = false;
    int result = -1;
    if (check_uf_status("calling UF_SKET_initialize_sket", UF_SKET_initialize_sketch(name, &made)) == 0) {
        open = true;
        // The plane by its unit x and y directions and its origin.
        const double definition[9] = {matrix[0], matrix[1], matrix[2], matrix[3], matrix[4],
                                      matrix[5], plane[0],  plane[1],  plane[2]};
        if (diags)
            for (int k = 0; k < 3; ++k)
                progress_debug("<FEAT> : Sketch matrix : %f %f %f\n", definition[3 * k], definition[3 * k + 1],
                               definition[3 * k + 2]);
        const tag_t objects[2] = {NULL_TAG, NULL_TAG};
        const int references[2] = {0, 0};
        if (check_uf_status("calling UF_SKET_create_sketch",
                            UF_SKET_create_sketch(name, 2, definition, objects, references, 1, &made)) != 0) {
            set_write_error_indicator();
        } else {
            if (diags)
                progress_debug("<FEAT> : sketch '%s' created OK, tag %d\n", name, static_cast<int>(made));
            if (check_uf_status("calling UF_SKET_add_objects", UF_SKET_add_objects(made, n_curves, curves)) != 0) {
                set_write_error_indicator();
            } else {
                if (diags)
                    progress_debug("<FEAT> : %d objects added to sketch\n", n_curves);
                int state = 0, needed = 0;
                if (check_uf_status("calling UF_SKET_ask_sketch_status",
                                    UF_SKET_ask_sketch_status(made, &state, &needed)) == 0 &&
                    diags)
                    progress_debug("<FEAT> : sketch_status = %d, dof_needed = %d\n", state, needed);
                result = 0;
            }
        }
    }
    // The sketch is closed and the user's work coordinate system current on
    // every path.
    if (open)
        check_uf_status("terminating sketch", UF_SKET_terminate_sketch());
    check_uf_status("resetting WCSYS 'UF_CSYS_set_wcs'", UF_CSYS_set_wcs(saved));
    if (check_uf_status("deleting temporary coordinate system", UF_OBJ_delete_object(csys)) != 0) {
        set_write_error_indicator();
        return -1;
    }
    if (result == 0)
        *sketch = made;
    return result;
}

int wr_primitive_sketch_ug(gco_data *entries, int num_ents, int sketch_id, int n_bodies, const tag_t *bodies,
                           tag_t *sketch)
{
    *sketch = NULL_TAG;
    tag_t saved = NULL_TAG;
    int status = check_uf_status("Failure to ask current CSYS", UF_CSYS_ask_wcs(&saved));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (copy_tag_attribute(entries, sketch_id, name, sizeof name) == 0)
        clean_ug_obj_name(name);
    if (name[0] == '\0' || name[0] == ' ')
        std::snprintf(name, sizeof name, "SKETCH_%d", sketch_id);
    tag_t made = NULL_TAG;
    status = check_uf_status("Failure to initialise sketch", UF_SKET_initialize_sketch(name, &made));
    bool reported = false;
    if (status == 0 && made == NULL_TAG) {
        // No sketch of the name is in the part yet: it is made on its plane
        // with its geometry, then opened again for its constraints.
        UF_SKET_terminate_sketch();
        status = wr_sketch_ug(entries, num_ents, sketch_id);
        reported = status == 0;
        if (status == 0)
            status = check_uf_status("Failure to initialise sketch", UF_SKET_initialize_sketch(name, &made));
        if (status == 0 && made == NULL_TAG) {
            UF_SKET_terminate_sketch();
            status = -1;
        }
    }
    if (status == 0) {
        reorder_sketch_feature_ug(made);
        const double size = sketch_char_size_ug(entries, num_ents, sketch_id);
        tag_t *list = nullptr;
        wr_sketch_dimensions_ug(entries, num_ents, sketch_id, made, n_bodies, bodies, size, &list);
        std::free(list);
        list = nullptr;
        wr_sketch_constraints_ug(entries, num_ents, sketch_id, made, n_bodies, bodies, &list);
        std::free(list);
        status = check_uf_status("Failure to update sketch", UF_SKET_update_sketch(made));
        if (status == 0) {
            int state = 0, needed = 0;
            status = check_uf_status("Failure to ask sketch status", UF_SKET_ask_sketch_status(made, &state, &needed));
            static const char *const kStatusText[] = {"Not evaluated", "Under constrained", "Well constrained",
                                                      "Over constrained", "Inconsistently constrained"};
            progress_info("SKETCH %s STATUS (2) : %s - %d constraints required\n", name,
                          state >= 1 && state <= 5 ? kStatusText[state - 1] : "Unknown", needed);
            if (!reported)
                print_entity_written_ug(sketch_id, made, 0, "Sketch");
            status = check_uf_status("Failure to terminate sketch", UF_SKET_terminate_sketch());
        } else {
            // A sketch that does not update is closed all the same, so that
            // the next sketch can be opened.
            UF_SKET_terminate_sketch();
        }
    }
    const int reset = check_uf_status("Failure to reset CSYS", UF_CSYS_set_wcs(saved));
    if (status == 0)
        status = reset;
    entries[sketch_id].tg_id = static_cast<int32_t>(made);
    *sketch = made;
    return status;
}

void reset_profile_sketches(void)
{
    sketch_counter = 0;
    primitive_sketches = sketch_index();
}

int wr_primitive_sketches_ug(gco_data *entries, int num_ents, int primitive, int n_bodies, const tag_t *bodies)
{
    sketch_index &x = primitive_sketches;
    if (x.entries != entries || x.num_ents != num_ents)
        build_sketch_index(entries, num_ents);
    if (primitive < 0 || primitive >= num_ents)
        return 0;
    const int from = x.first[static_cast<size_t>(primitive)], to = x.first[static_cast<size_t>(primitive) + 1];
    for (int k = from; k < to; ++k) {
        const int id = x.ids[static_cast<size_t>(k)];
        // The index is checked against the entry, so that an entry changed
        // since it was built is never written in error.
        const sketch *s = sketch_record(entries, id);
        if (!s || entries[id].tg_id >= 1 || !names_primitive(s, s->no_of_prims, primitive))
            continue;
        tag_t made = NULL_TAG;
        wr_primitive_sketch_ug(entries, num_ents, id, n_bodies, bodies, &made);
    }
    return 0;
}
