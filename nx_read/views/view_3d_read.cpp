// The model view cycle of a part and one view's VIEW_3D entry.
#include "nx_read/views/view_3d_read.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/model_view_steps.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>

namespace {

// Cycles the views of a part and turns the named model views into store entries with orientation,
// scale, clipping, perspective and layer mask. read_3d_views filters the views, reserves room and
// calls RD_view_3d_UG, which applies the disclosure filter and hands on to Read_view_3d_UG. That
// function makes the view the work view, gathers the values, fills the entry at num_ents and moves
// the count on only after the fitting step, which expects the entry at that index. The cycle then
// makes the view the work view again if reading has left another one in its place.
const int LAYMASK_CODE = 20141222;
const int VIEW_NAME_TEXT = 400;

void dev_trace(const char *line)
{
    if (translator_options.dev_debug)
        progress_info("%s\n", line);
}

int read_failed(void)
{
    dev_trace("DEBG : End Read_view_3d_UG [-1]");
    return -1;
}

// The view made the work view by name when it is not: the status of the
// query or the change; `changed` says whether a change was asked.
int name_work_view(tag_t view, const char *name, bool *changed)
{
    tag_t work = NULL_TAG;
    int status = check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    *changed = status == 0 && work != view;
    // A status of 0 with *changed false means the view was the work view already; a non-zero
    // status with *changed false means the query failed, so callers can tell that from a failed
    // change.
    return *changed ? uc6449(name) : status;
}

// Makes the view the work view, by name and, when that fails, through the
// layout: false when neither worked.
bool make_work_view(tag_t view, const char *name)
{
    bool changed = false;
    int status = name_work_view(view, name, &changed);
    if (changed && status != 0)
        progress_debug("INFO : Unable to change work view to '%s', attempting alt method\n", name);
    else if (changed)
        progress_debug("INFO : work view set to '%s'\n", name);
    if (status == 0)
        return true;
    // Reached after a failed query as well as after a failed change. The result of
    // make_displayed_view is not looked at; the second uc6449 call decides whether the view can be
    // read.
    make_displayed_view(view, name);
    status = uc6449(name);
    if (status != 0) {
        progress_error(
            "ERROR: %d from uc6449 (changing work view after 'make_displayed_view') view [%s] will be "
            "skipped\n",
            status, name);
        return false;
    }
    progress_debug("INFO : Alt method worked, work view set to '%s'\n", name);
    return true;
}

// The values asked only for the debug listing.
void list_view_frame(tag_t view)
{
    double centre[3] = {0, 0, 0}, rotation[9] = {0};
    if (check_uf_status("UF_VIEW_ask_center", UF_VIEW_ask_center(view, centre)) == 0)
        progress_debug("  View Center = %f %f %f\n", centre[0], centre[1], centre[2]);
    if (check_uf_status("UF_VIEW_ask_rotation", UF_VIEW_ask_rotation(view, rotation)) == 0) {
        progress_debug("  View rotation matrix\n");
        progress_debug("  X-vec = %f %f %f\n", rotation[0], rotation[1], rotation[2]);
        progress_debug("  Y-vec = %f %f %f\n", rotation[3], rotation[4], rotation[5]);
        progress_debug("  Z-vec = %f %f %f\n", rotation[6], rotation[7], rotation[8]);
    }
    logical sx = FALSE;
    if (check_uf_status("UF_DRAW_is_sxview", UF_DRAW_is_sxview(view, &sx)) == 0)
        progress_debug("Is SX : %d\n", sx ? 1 : 0);
    UF_VIEW_type_t type = 0;
    UF_VIEW_subtype_t subtype = 0;
    if (check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) == 0)
        progress_debug("View type : %d : %d\n", type, subtype);
}

// Z clipping by name and by tag: clipped when either call finds neither
// side switched off (status 1); the distances are the last reported.
bool ask_z_clip(tag_t view, const char *name, double distance[2])
{
    bool clipped = false;
    int status[2] = {0, 0};
    int irc = uc6436(name, status, distance);
    if (irc != 0) {
        progress_error("Error %d from uc6436 ( view zclip)\n", irc);
    } else {
        progress_debug("  Z-clip status = %d %d\n", status[0], status[1]);
        if (status[0] != 1 && status[1] != 1) {
            clipped = true;
            progress_debug("  Z-clip = %f, %f\n", distance[0], distance[1]);
        }
    }
    if (check_uf_status("UF_VIEW_ask_Z_clip", UF_VIEW_ask_Z_clip(view, status, distance)) == 0) {
        progress_debug("  Z-clip status = %d %d\n", status[0], status[1]);
        // Either call is enough: {1, 0} from the call by name and {0, 0} from this one give a
        // clipped view with the distances of this call.
        if (status[0] != 1 && status[1] != 1) {
            clipped = true;
            progress_debug("  Z-clip = %f, %f\n", distance[0], distance[1]);
        }
    }
    return clipped;
}

void add_layer_mask(tag_t view, const char *name, gco_data *entries, int id)
{
    int kind = 0;
    int layers[256] = {0};
    int irc = uc6446(name, &kind, layers);
    if (irc != 0) {
        progress_info("Error %d from uc6446 (layer mask) view %s\n", irc, name);
        return;
    }
    (void)view;
    // Another kind leaves the entry without the attribute, so a missing mask is a normal result
    // and is not logged as an error.
    if (kind != 2)
        return;
    add_view_3d_layer_mask(entries, id, 256, layers);
    if (!g_run_log.progress_debug_enabled)
        return;
    progress_debug("INFO : Layer mask added for view %d '%s'\n", id, name);
    for (int i = 0; i < 256; i++)
        progress_debug("%d%c", layers[i], (i % 10 == 9 || i == 255) ? '\n' : ' ');
}

}  // namespace

int add_view_3d_layer_mask(gco_data *entries, int id, int n, const int *values)
{
    gco_data &e = entries[id];
    if (e.header == nullptr || e.header->entity_type != VIEW_3D)
        return -1;
    // A second mask for the same entry is refused, and the one already stored stays as it is.
    if (find_attribute_item(entries, id, LAYMASK_CODE, 0, 0) != nullptr)
        return 1;
    return add_int_arr_attribute(entries, id, LAYMASK_CODE, "QX_GCO_VIEW_3D_LAYMASK", n, (const int32_t *)values);
}

int Read_view_3d_UG(tag_t view, const char *name, gco_block *store)
{
    gco_data *entries = store->gco_data;
    int *count = &store->num_ents;
    dev_trace("DEBG : Begin Read_view_3d_UG");
    if (!make_work_view(view, name))
        return read_failed();
    double origin[3] = {0, 0, 0}, scale = 1, matrix[9] = {0};
    // A failure here needs no clean-up: neither the record nor the header exists yet, and the
    // store entry has not been touched.
    if (uc6430(name, origin, &scale) != 0 || uc6433(name, matrix) != 0)
        return read_failed();
    // Bounds NX cannot give stay zero: the record says nothing it did not.
    double bounds[4] = {0, 0, 0, 0};
    int irc = UF_VIEW_ask_xy_clip(view, bounds);
    if (irc != 0) {
        std::memset(bounds, 0, sizeof bounds);
        progress_debug("XY CLIP %s irc %d\n", name, irc);
    } else {
        progress_debug("XY CLIP view %s : X %f:%f : Y %f %f : scale %f\n", name, bounds[0], bounds[1], bounds[2],
                       bounds[3], scale);
    }
    progress_debug("     origin %f, %f, %f, xvec %f, %f, %f, yvec %f, %f, %f\n", origin[0], origin[1], origin[2],
                   matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    list_view_frame(view);

    int ptype = 0;
    double pdist = 0;
    if (check_uf_status("UF_VIEW_ask_perspective", UF_VIEW_ask_perspective(view, &ptype, &pdist)) == 0) {
        progress_debug("  View persepctive type = %d\n", ptype);
        if (ptype == 2)
            progress_debug("  View persepctive dist = %f\n", pdist);
    }
    // Only type 2 keeps its distance: a type of 1 reported with a distance of 500 is stored as
    // perspective 0 and distance 0.
    const int perspective = ptype == 2 ? 1 : 0;
    if (!perspective)
        pdist = 0;
    double clip[2] = {0, 0};
    const int zclip = ask_z_clip(view, name, clip) ? 1 : 0;

    // The matrix holds its axes row by row: x in elements 0 to 2, y in 3 to 5. The z row is not
    // passed to the record.
    const double *xvec = matrix, *yvec = matrix + 3;
    view_3d *rd = create_view_3d(3403, name, origin, xvec, yvec, 0, scale, zclip, zclip ? clip[0] : 0.0,
                                 zclip ? clip[1] : 0.0, perspective, pdist, bounds[0], bounds[1], bounds[2], bounds[3]);
    if (rd == nullptr)
        return read_failed();
    // The index is taken now because the section readers may move *count before the function
    // returns.
    const int id = *count;
    entity_header *h = create_entity_header(HEADER_FIELDS, VIEW_3D, 0, 'm', 'y', 'y', 'n');
    // The record belongs to no entry yet, so it has to be freed here; once e.entity is set, the
    // store entry holds it.
    if (h == nullptr) {
        free_view_3d(&rd);
        return read_failed();
    }
    gco_data &e = entries[id];
    e.header = h;
    e.he_id = (int32_t)view;
    e.tg_id = 0;
    e.relations = nullptr;
    e.attributes = nullptr;
    e.entity = rd;
    // *count must still equal id at this call, since get_pmi_model_view_data finds the view's
    // entry through store->num_ents. Raising the count earlier would point it at the next slot,
    // which is not filled.
    get_pmi_model_view_data(view, store);
    // The section readers may have grown the store.
    entries = store->gco_data;
    if (g_run_log.progress_debug_enabled)
        print_view_3d((const view_3d *)entries[id].entity);
    add_layer_mask(view, name, entries, id);
    // Past the view's own entry, unless the section readers appended after
    // it (the count is then one past their last entry).
    if (*count == id && entries[id].header != nullptr)
        (*count)++;
    // With id 120, a count still at 120 has become 121 by now, while a count that the section
    // readers moved to 125 is left alone.
    return id;
}

int RD_view_3d_UG(tag_t view, const char *name, gco_block *store)
{
    dev_trace("DEBG : Begin RD_view_3d_UG");
    // The filter is asked before anything is changed, so a view it leaves out causes no change of
    // work view here and takes no store entry. 0 is also a possible entry index, so failure has to
    // be tested as -1.
    if (translator_options.pfd_views_filter && !is_publish_for_disclosure(view)) {
        dev_trace("DEBG : End RD_view_3d_UG [0]");
        return 0;
    }
    return Read_view_3d_UG(view, name, store);
}

int is_publish_for_disclosure(tag_t view)
{
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    std::strncpy(iter.title, "NX_Disclosure", sizeof iter.title - 1);
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    int status = UF_ATTR_get_user_attribute(view, &iter, &info, &has);
    // An attribute that cannot be read publishes nothing.
    int published = status == 0 && has && info.type == UF_ATTR_bool && info.bool_value ? 1 : 0;
    if (status != 0)
        check_uf_status("UF_ATTR_get_user_attribute (NX_Disclosure)", status);
    // Frees the strings the info may hold, on both outcomes of the query and only after the flag
    // has been worked out from it.
    UF_ATTR_free_user_attribute_info_strings(&info);
    return published;
}

// Applies the same tests as read_3d_views for name, standard view and type, but not the disclosure
// filter, so the count can be higher than the number of entries read.
int count_3d_views(tag_t part)
{
    const translator_option_state *o = &translator_options;
    int count = 0;
    tag_t view = NULL_TAG;
    // The cycle continues from the view it gave last and ends with NULL_TAG, so the loop body must
    // leave the variable as it is.
    while (UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view) == 0 && view != NULL_TAG) {
        char name[VIEW_NAME_TEXT] = "";
        if (UF_OBJ_ask_name(view, name) != 0 || !name[0])
            continue;
        if (o->ignore_std_views && is_a_std_view(view, name, o->read_pmi != 0 ? 1 : 0) != 0)
            continue;
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        if (UF_VIEW_ask_type(view, &type, &subtype) == 0 && type == UF_VIEW_MODEL_TYPE)
            count++;
    }
    return count;
}

int read_3d_views(tag_t part, gco_block *store)
{
    translator_option_state *o = &translator_options;
    dev_trace("DEBG : Begin read_3d_views");
    progress_debug("INFO : Cycling 3D views\n");
    tag_t view = NULL_TAG;
    int status =
        check_uf_status("UF_OBJ_cycle_objs_in_part (view type)", UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view));
    while (status == 0 && view != NULL_TAG) {
        char name[VIEW_NAME_TEXT] = "";
        bool named = check_uf_status("UF_OBJ_ask_name (for view)", UF_OBJ_ask_name(view, name)) == 0 && name[0];
        // Unwanted views are flagged instead of left with continue, because the step to the next
        // view stands at the end of the loop and would be missed.
        bool skip = !named;
        if (!skip && o->ignore_std_views)
            skip = is_a_std_view(view, name, o->read_pmi != 0 ? 1 : 0) != 0;
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        if (!skip && check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) == 0) {
            if (type != UF_VIEW_MODEL_TYPE) {
                progress_info("INFO : View %d name %s is not model type (type %d)\n", (int)view, name, type);
            } else if (reserve_gco_entries(store, VIEW_3D_ROOM + 1) != 0) {
                progress_error("ERROR : No room in the store for view '%s'\n", name);
                // Marks the run but does not end the cycle; the views that follow are still tried.
                o->read_status = 1;
            } else {
                progress_info("INFO : 3D View %d name %s, subtype %d\n", (int)view, name, subtype);
                if (RD_view_3d_UG(view, name, store) != -1) {
                    // Entered for a filtered view too, since RD_view_3d_UG then gives 0. When
                    // either the query or the change fails, irc is non-zero and the view is
                    // brought up through the layout instead.
                    bool changed = false;
                    int irc = name_work_view(view, name, &changed);
                    if (changed && irc != 0)
                        progress_debug("Error %d from uc6449 (changing work view [read_3d_views])\n", irc);
                    if (irc != 0)
                        make_displayed_view(view, name);
                }
            }
        }
        status = check_uf_status("UF_OBJ_cycle_objs_in_part (visible )",
                                 UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view));
    }
    dev_trace("DEBG : End read_3d_views");
    // Views that could not be read do not change this result; they show in the log and, when room
    // was lacking, in read_status.
    return 0;
}
