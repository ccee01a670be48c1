// A VIEW_3D becomes a named NX model view: the work view is shaped as the
// record says, saved under the view's name and made the work view; the
// scratch view "Dummy" is the work view between two views.
#include "nx_write/drawings/view_3d_create.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/views/info_listing.h"
#include "nx_read/views/view_objects.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

// Turns a VIEW_3D record into a saved NX model view by editing the work view and saving it under
// the record's cleaned name. create_3d_view_ug drives this: it switches to "Dummy", sets centre,
// axes, scale and clipping, saves, makes the result the work view, sets its layers and saves
// again. set_pmi_model_view_data then adds section, zoom and camera, and hands the work view back
// to "Dummy". The record's tg_id and name hold the result, so a second call finds the view instead
// of making it. delete_dummy_view_ug belongs after the last view, since it clears the flag that
// the other functions share.
bool dummy_view_made_ug = false;

namespace {
const int QX_GCO_VIEW_3D_LAYMASK = 20141222;
const int VIEW_NAME_MAX = 384;
const int CAMERA_TYPE = 59;
// The extent a reader leaves unset.
const double UNSET_EXTENT = -1000.0;

// Stops at one character, so a name made only of blanks keeps a single blank, while "Front  "
// becomes "Front".
void cut_trailing_blanks(char *name)
{
    size_t n = strlen(name);
    while (n > 1 && name[n - 1] == ' ')
        name[--n] = '\0';
}

// The record owns its name as a malloc string. The old one is freed here, so a pointer taken from
// v->name earlier is dead after this call.
void set_record_name(view_3d *v, const std::string &name)
{
    free(v->name);
    v->name = strdup(name.c_str());
}

// A failed lookup and a missing view both come back as NULL_TAG; callers cannot tell them apart.
tag_t view_of_name(const char *name)
{
    tag_t t = NULL_TAG;
    return UF_VIEW_ask_tag_of_view_name(name, &t) == 0 ? t : NULL_TAG;
}

// The work view the run had before "Dummy" took its place; it is the work
// view again when "Dummy" is deleted (NX deletes no work view).
std::string work_view_before_dummy;

// Reads the name of the current work view before "Dummy" can replace it. If that query fails, the
// name remembered earlier stays. The flag is set only when the save succeeds.
int save_dummy_view()
{
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    tag_t t = NULL_TAG;
    if (UF_VIEW_ask_work_view(&t) == 0 && UF_OBJ_ask_name(t, work) == 0)
        work_view_before_dummy = work;
    int s = uc6450("", "Dummy", 1, 1);
    if (s != 0)
        progress_error("Error %d creating dummy view\n", s);
    else
        dummy_view_made_ug = true;
    return s;
}

// The scratch view becomes the work view; only a "Dummy" this run made is
// used, never one the part brought.
void use_dummy_view(char name[400])
{
    // When the part already holds a "Dummy", nothing is saved and the flag stays false, so the
    // next test returns and the current work view is used as it is.
    if (!dummy_view_made_ug && view_of_name("Dummy") == NULL_TAG)
        save_dummy_view();
    if (!dummy_view_made_ug)
        return;
    // Status 1 withdraws the flag. The view is saved again only if the lookup by name finds none
    // either, and save_dummy_view then sets the flag back.
    if (uc6449("Dummy") == 1) {
        dummy_view_made_ug = false;
        if (view_of_name("Dummy") == NULL_TAG)
            save_dummy_view();
    }
    snprintf(name, 400, "%s", "Dummy");
}

// The camera and clip values a VIEW_3D carries. Every attribute is read
// before any is used, so their order in the list changes nothing.
struct view_3d_extras {
    // The flags tell a value that was given from a default, because 0,0,0 is a valid point.
    bool target = false, position = false, zoom = false, angle = false;
    bool clip_origin = false, clip_normal = false;
    double camera_target[3] = {0, 0, 0}, camera_position[3] = {0, 0, 0};
    double clip_org[3] = {0, 0, 0}, clip_norm[3] = {0, 0, 0};
    double magnification = 1, field_of_view = 0;
};

// Collects the values in one pass; if an attribute occurs twice, the later one wins. The four
// camera and clip vectors share one code and are told apart by name.
view_3d_extras read_extras(const gco_data &e)
{
    view_3d_extras x;
    const attributes *list = e.attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        // The values are read through .d below, so entries of another type or without values must
        // be dropped first.
        if (!a.values || a.type != 'd' || a.count < 1)
            continue;
        if (a.code == ATTR_CAPTURE_ZOOM) {
            x.zoom = true;
            x.magnification = a.values[0].d;
        } else if (a.code == ATTR_CAPTURE_ANGLE) {
            x.angle = true;
            x.field_of_view = a.values[0].d;
        } else if (a.code == ATTR_DIM_EXTENTS && a.count == 3) {
            double *to = nullptr;
            if (strcmp(a.name, "CAMERA_TARGET") == 0)
                x.target = true, to = x.camera_target;
            else if (strcmp(a.name, "CAMERA_POSITION") == 0)
                x.position = true, to = x.camera_position;
            else if (strcmp(a.name, "CLIP_PLANE_ORG") == 0)
                x.clip_origin = true, to = x.clip_org;
            else if (strcmp(a.name, "CLIP_PLANE_NORM") == 0)
                x.clip_normal = true, to = x.clip_norm;
            // An extents attribute with some other name leaves `to` null, and nothing is copied.
            for (int j = 0; to && j < 3; j++)
                to[j] = a.values[j].d;
        }
    }
    return x;
}

// The view's camera, pointed as the record says: placed at the target
// point and aimed at the position point (or the view's origin when the
// record gives no position).
void point_camera(tag_t view, const view_3d *v, const view_3d_extras &x)
{
    char camera_name[INFO_LISTING_LINE] = "";
    // The camera is known only by the name in the view's info listing. Without that name, or
    // without an object of that name and type, the view keeps its camera untouched.
    if (get_info_listing_value(view, "Camera", camera_name) != 1 || !camera_name[0])
        return;
    tag_t camera = find_object_by_name_and_type(UF_PART_ask_display_part(), camera_name, CAMERA_TYPE, NULL_TAG);
    if (camera == NULL_TAG)
        return;
    progress_debug("The current Camera is %s (tag_t = %d)\n\n", camera_name, (int)camera);
    nx_open::camera_builder b = nx_open::create_camera_builder(camera, "");
    if (b.validate())
        b.commit();
    // Zoom and angle take effect only together with a target; a record that gives just those two
    // changes nothing here.
    if (x.target) {
        if (x.zoom)
            b.values.magnification = x.magnification;
        if (x.angle)
            b.values.field_of_view = x.field_of_view;
        const double *aim = x.position ? x.camera_position : v->origin;
        for (int j = 0; j < 3; j++) {
            b.values.position[j] = x.camera_target[j];
            b.values.target[j] = aim[j];
        }
        if (b.validate())
            b.commit();
    }
    b.destroy();
    // The camera goes to the current work view, not to `view`. The new view must therefore still
    // be the work view, which is why "Dummy" is brought back only after this function has run.
    tag_t work = NULL_TAG;
    UF_VIEW_ask_work_view(&work);
    nx_open::apply_camera_to_view(camera, work);
}
}  // namespace

// Compares the whole name: "FRONT" matches, "imp-Front" does not. The name must not be null.
bool is_standard_view_name(const char *name)
{
    static const char *const names[] = {"Back", "Bottom", "Front", "Left", "Right", "Top", "Isometric", "Trimetric"};
    for (const char *n : names)
        if (strcasecmp(n, name) == 0)
            return true;
    return false;
}

// Works in place and never lengthens the text, so a length limit applied before the call still
// holds. "  A*B:1 " becomes "A_B_1".
int clean_view_name_ug(char *name)
{
    size_t lead = strspn(name, " ");
    // Source and target overlap, hence memmove; the extra 1 carries the terminator along.
    memmove(name, name + lead, strlen(name + lead) + 1);
    cut_trailing_blanks(name);
    static const char keep[] = "-_.,#/'~[]{}() ";
    // Works on bytes: one with the high bit set is replaced whatever isalnum says in the current
    // locale, so a two-byte UTF-8 letter becomes "__".
    for (char *c = name; *c; c++)
        if (!isalnum(static_cast<unsigned char>(*c)) || (*c & 0x80))
            if (!strchr(keep, *c))
                *c = '_';
    return (int)strlen(name);
}

// Finishes a view that is already saved and is the work view. The caller must have checked that
// the entity is a VIEW_3D. *view may be replaced on the way, so the caller has to read it back. NX
// exceptions end here as -1.
int set_pmi_model_view_data(tag_t *view, gco_block *block, int id)
{
    const gco_data &e = block->gco_data[id];
    view_3d *v = static_cast<view_3d *>(e.entity);
    try {
        char nx_name[UF_OBJ_NAME_BUFSIZE] = "";
        if (check_uf_status("UF_OBJ_ask_name of view", UF_OBJ_ask_name(*view, nx_name)) != 0)
            return -1;
        view_3d_extras x = read_extras(e);
        progress_debug("INFO : View Org (%f %f %f)\n", v->origin[0], v->origin[1], v->origin[2]);
        // The zoom the view should end with; a fitted view aims at 1.0.
        const double scale = v->autofit == 0 ? v->scale : 1.0;
        // A section needs its plane whole: an origin without a normal (or
        // the other way round) leaves a plain view.
        if (x.clip_origin != x.clip_normal)
            progress_warning("WARNING : view '%s' has a clipping plane without its %s: written as a plain view\n",
                             nx_name, x.clip_origin ? "normal" : "origin");
        if (x.clip_origin && x.clip_normal) {
            // This puts another tag into *view, and the zoom, camera and synchronize steps below
            // then act on the section view.
            if (make_lightweight_section_view(view, v, nx_name, x.clip_org, x.clip_norm) != 0)
                return -1;
        } else if (!is_standard_view_name(nx_name)) {
            // Standard views skip this branch and keep their origin and scale, but still get the
            // zoom and camera below.
            nx_open::set_view_origin(*view, v->origin);
            if (v->autofit == 0)
                nx_open::set_view_scale(*view, v->scale);
            else
                nx_open::fit_view(*view);
        }
        // Zooming is relative, so the factor is the wanted scale over the current one: at 0.5 with
        // 2.0 wanted, 4 is passed. The tests on z and scale keep out a division by zero and a
        // factor that is not positive.
        double z = 1.0;
        if (UF_VIEW_ask_zoom_scale(*view, &z) == 0 && z > 0 && scale > 0) {
            UF_VIEW_zoom_view(*view, scale / z);
            UF_VIEW_update_view(*view);
        }
        point_camera(*view, v, x);
        if (!nx_open::view_synchronize(*view)) {
            nx_open::set_view_synchronize(*view, true);
            progress_debug("\n");
        }
        if (dummy_view_made_ug && view_of_name("Dummy") != NULL_TAG)
            uc6449("Dummy");
    } catch (const nx_open::exception &ex) {
        progress_error(
            "ERROR : Exception thrown in 'set_pmi_model_view_data' for view tag %d Message : %s Code : "
            "%d\n",
            (int)*view, ex.message.c_str(), ex.code);
        return -1;
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown for View Tag %d\n", (int)*view);
        return -1;
    }
    return 0;
}

// Steps that fail before the view is saved and selected return -1 and leave tg_id unset. Once
// tg_id is set, a failure in the finishing step does not undo the view.
tag_t create_3d_view_ug(gco_block *block, int id, int *made, char name[400])
{
    if (!block || id < 0 || id >= block->num_ents)
        return -1;
    gco_data &e = block->gco_data[id];
    if (!e.header || e.header->entity_type != VIEW_3D || !e.entity)
        return -1;
    view_3d *v = static_cast<view_3d *>(e.entity);
    if (!v->name)
        v->name = strdup("");
    // A positive tg_id marks a view written before. *made = 0 tells create_pmi_3d_views_ug that
    // earlier dimensions need no erasing from it.
    if (e.tg_id > 0) {
        *made = 0;
        progress_debug("INFO : view (gco id %d) '%s' already exists\n", id, v->name);
        return e.tg_id;
    }
    use_dummy_view(name);
    progress_debug("INFO : Processing view (gco id %d) '%s'\n", id, v->name);
    // Blanks go first, so that "Front " is recognised as a standard name below.
    cut_trailing_blanks(v->name);
    if (is_standard_view_name(v->name)) {
        // NX's own views are not overwritten: "Front" is written as "imp-Front". If that view
        // exists already it is adopted, and only the finishing step runs on it.
        set_record_name(v, std::string("imp-") + v->name);
        tag_t existing = view_of_name(v->name);
        if (existing != NULL_TAG) {
            e.tg_id = (int32_t)existing;
            *made = 1;
            tag_t t = existing;
            set_pmi_model_view_data(&t, block, id);
            e.tg_id = (int32_t)t;
            return t;
        }
    }
    int32_t *mask = nullptr;
    int n_mask = get_int_attribute_by_code(block->gco_data, id, QX_GCO_VIEW_3D_LAYMASK, &mask);
    // Frees the mask on every return below, including the error returns.
    std::unique_ptr<int32_t, decltype(&free)> mask_owner(mask, &free);
    int s;
    if ((s = uc6431("", v->origin, 1.0)) != 0)
        return progress_error("Error %d modifying view centre definition\n", s), -1;
    // Two directions in one array: the view's x axis, then its y axis.
    const double axes[6] = {v->xvec[0], v->xvec[1], v->xvec[2], v->yvec[0], v->yvec[1], v->yvec[2]};
    if ((s = uc6434("", 4, NULL_TAG, axes)) != 0)
        return progress_error("Error %d modifying view matrix definition\n", s), -1;
    if (v->autofit == 1) {
        if ((s = uc6432("", 1)) != 0)
            return progress_error("Error %d modifying view to autofit\n", s), -1;
        progress_debug("INFO : View autofit set OK\n");
    } else {
        if ((s = uc6431("", v->origin, v->scale)) != 0)
            return progress_error("Error %d modifying view origin + scale\n", s), -1;
        progress_debug("INFO : View scale (%f) set OK\n", v->scale);
    }
    if (v->zclip == 1) {
        const int on[2] = {2, 2};
        // The order counts: zmax goes first and zmin second, each paired with its entry in `on`.
        const double d[2] = {v->zmax, v->zmin};
        if ((s = uc6437("", on, d)) != 0) {
            progress_error("Error %d modifying view z clipping planes\n", s);
            check_uf_status("uc6437", s);
            return -1;
        }
        progress_debug("INFO : Z- clip set OK (%f %f)\n", v->zmax, v->zmin);
    }
    tag_t work = NULL_TAG;
    if ((s = UF_VIEW_ask_work_view(&work)) != 0) {
        progress_error("Error retrieving work view tag %d\n", s);
        check_uf_status("UF_VIEW_ask_work_view", s);
        return -1;
    }
    char work_name[UF_OBJ_NAME_BUFSIZE] = "";
    if ((s = UF_OBJ_ask_name(work, work_name)) != 0)
        return progress_error("Error retrieving work view name %d\n", s), -1;
    // `name` is from here on the source view of the uc6450 saves below.
    snprintf(name, 400, "%s", work_name);
    progress_debug("Current work view tag %d '%s'\n", (int)work, name);
    std::string wanted(v->name);
    if (wanted.size() > (size_t)VIEW_NAME_MAX)
        wanted.resize(VIEW_NAME_MAX);
    std::vector<char> buffer(wanted.begin(), wanted.end());
    buffer.push_back('\0');
    clean_view_name_ug(buffer.data());
    std::string new_name(buffer.data());
    progress_info("Saving modified work view as '%s'\n", new_name.c_str());
    // Status 4 means the name is taken and starts the loop below; any other failure skips it and
    // is reported after it.
    s = uc6450(name, new_name.c_str(), 1, 1);
    // A name taken once cleaned (two store names that differ only in the
    // characters cleaning replaces): the view gets the next free "_#n".
    for (int n = 1; s == 4 && n < 1000; n++) {
        // Room for the suffix: 376 characters plus at most "_#999" gives 381, within the limit of
        // 384.
        std::string base = new_name.substr(0, VIEW_NAME_MAX - 8);
        std::string unique = base + "_#" + std::to_string(n);
        s = uc6450(name, unique.c_str(), 1, 1);
        if (s == 0) {
            progress_warning("WARNING : view name '%s' is taken: view (gco id %d) written as '%s'\n", new_name.c_str(),
                             id, unique.c_str());
            new_name = unique;
        }
    }
    // The record takes the final name, because erase_dimension later addresses the view by it.
    set_record_name(v, new_name);
    if (s != 0)
        return progress_error("Error %d saving new view '%s' (work view '%s')\n", s, new_name.c_str(), name), -1;
    if ((s = uc6449(new_name.c_str())) != 0)
        return progress_error("Error %d resetting work view to new view %s\n", s, new_name.c_str()), -1;
    // The save returned no tag. The new view has just become the work view, so asking for the work
    // view gives its tag.
    if ((s = UF_VIEW_ask_work_view(&work)) != 0)
        return progress_error("Error retrieving modified work view tag %d\n", s), -1;
    int layers[256];
    if (n_mask > 0) {
        // A short mask is filled up with 0: {1, 0, 5} turns on layers 1 and 3 and turns off the
        // other 254. A failure here is only reported, and the view is still finished.
        for (int i = 0; i < 256; i++)
            layers[i] = i < n_mask ? (mask[i] != 0) : 0;
        if ((s = uc6447(new_name.c_str(), 2, layers)) != 0)
            progress_error("Error %d setting view layer mask (uc6447)\n", s);
    } else {
        for (int &l : layers)
            l = 1;
        if ((s = uc6447(new_name.c_str(), 1, layers)) != 0)
            progress_error("Error %d setting global view '%s' layer mask (uc6447)\n", s, new_name.c_str());
        else
            progress_debug("GLOBAL view layer mask (uc6447) set OK on view '%s'\n", new_name.c_str());
    }
    // One set minimum is enough: xmin -1000 with ymin -50 counts as set. The extents only decide
    // whether the view is fitted and recentred; they are not passed on. The record's scale comes
    // back in set_pmi_model_view_data.
    bool extents_set = fabs(v->xmin - UNSET_EXTENT) > 0.1 || fabs(v->ymin - UNSET_EXTENT) > 0.1;
    if (extents_set && v->xmax > v->xmin && v->ymax > v->ymin && v->autofit != 1) {
        uc6432("", 1);
        uc6431("", v->origin, 1.0);
    }
    // The second save keeps what changed in the work view since the first one.
    if ((s = uc6450("", new_name.c_str(), 1, 1)) != 0)
        return progress_error("Error %d saving new view %s\n", s, new_name.c_str()), -1;
    progress_info("Id of view %s [%d] eid %d\n", new_name.c_str(), id, (int)work);
    e.tg_id = (int32_t)work;
    *made = 1;
    tag_t t = work;
    // The section step may have replaced the view, and tg_id must then follow to the new tag.
    if (set_pmi_model_view_data(&t, block, id) == 0 && t != work) {
        progress_debug("INFO : view tag recreated as lightweight section view\n");
        e.tg_id = (int32_t)t;
    }
    return t;
}

void delete_dummy_view_ug()
{
    if (!dummy_view_made_ug)
        return;
    tag_t work = NULL_TAG, dummy = view_of_name("Dummy");
    // "Dummy" cannot be deleted while it is the work view. The remembered view takes over, or
    // "Isometric" when there is none or it cannot be selected.
    if (dummy != NULL_TAG && UF_VIEW_ask_work_view(&work) == 0 && work == dummy) {
        if (work_view_before_dummy.empty() || uc6449(work_view_before_dummy.c_str()) != 0)
            uc6449("Isometric");
    }
    int s = uc6454("Dummy");
    if (s != 0)
        progress_error("Error %d deleting the view 'Dummy'\n", s);
    // Cleared even when the deletion failed, so a second call does nothing.
    dummy_view_made_ug = false;
}
