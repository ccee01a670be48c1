// A model view's fitting and camera taken into its VIEW_3D entry; every
// change to the part is rolled back to the undo mark set first.
#include "nx_read/views/view_3d_read.h"
#include "nx_read/views/info_listing.h"
#include "nx_read/views/lw_section_view.h"
#include "nx_read/views/view_objects.h"
#include "nx_read/views/section_bodies.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/part_data.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <string>

namespace {

const int CAMERA_CODE = 444445;
const int LIGHTWEIGHT_SECTION_SUBTYPE = 17;

// Run-wide: the fitting default (-2 until read), whether it was logged and
// whether a fitting warning was written.
int fitting_default = -2;
bool fitting_logged = false;
bool fitting_warned = false;

// Holds the "Start" mark: whatever way the reading leaves, the part goes
// back to it and the mark goes.
struct start_mark {
    int id = -1;
    start_mark() { id = nx_open::set_undo_mark(0, "Start"); }
    ~start_mark()
    {
        try {
            nx_open::undo_to_mark(id);
            return;
        } catch (...) {
        }
        // Nothing could be undone: at least the mark does not stay behind.
        try {
            nx_open::delete_undo_mark(id);
        } catch (...) {
        }
    }
};

void warn_fitting(const char *second, const char *third)
{
    if (fitting_warned)
        return;
    fitting_warned = true;
    progress_info("       ******************W A R N I N G***********************\n");
    progress_info("%s\n", second);
    progress_info("%s\n", third);
    progress_info("       *******************************************************\n");
}

// Whether the view is to be fitted, with the lines the options ask for.
bool fit_wanted(const char *name)
{
    const int def = model_view_fitting_default();
    const int fit = translator_options.view_fitting;
    if (def == -1) {
        if (fit == 1)
            warn_fitting("       View Fitting is ON, no Customer Setting read",
                         "        - use arg 'fit_view_as_saved' to avoid View Fitting");
        return fit == 1;
    }
    if (fit == 1) {
        if (def == 2)
            warn_fitting("       View Fitting is ON, but Customer Setting is 'As Saved'",
                         "        - use arg 'fit_view_as_saved' to use Customer Setting");
        progress_debug("INFO : Fitting view '%s' (1)\n", name);
        return true;
    }
    if (fit == 2) {
        if (def == 0) {
            progress_debug("INFO : Fitting view '%s' (2)\n", name);
            return true;
        }
        progress_debug("INFO : No View Fitting done \n");
        return false;
    }
    progress_debug("INFO :  View Fitting swithed OFF \n");
    return false;
}

void log_rows(const double m[9])
{
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}

// The camera named in the view's listing as attributes of its entry.
void add_camera_data(tag_t part, tag_t view, const char *name, const double origin[3], const double zdir[3],
                     gco_data *entries, int id)
{
    char camera_name[INFO_LISTING_LINE] = "";
    if (!get_info_listing_value(view, "Camera", camera_name)) {
        progress_info("INFO : Unable to get Camera infor for view '%s'\n", name);
        return;
    }
    tag_t camera = find_object_by_name_and_type(part, camera_name, UF_camera_type, NULL_TAG);
    progress_debug("The current Camera is %s (tag_t = %d)\n\n", camera_name, (int)camera);
    nx_open::camera_builder builder = nx_open::create_camera_builder(camera, camera_name);
    const nx_open::camera_data &c = builder.values;
    // The stand-in's camera has one orientation: camera and target matrix.
    progress_debug("INFO : Camera Matrix\n");
    log_rows(c.matrix);
    progress_debug("INFO : Camera Target Matrix\n");
    log_rows(c.matrix);
    double d = 0;
    for (int i = 0; i < 3; i++)
        d += (c.position[i] - c.target[i]) * (c.position[i] - c.target[i]);
    d = std::sqrt(d);
    progress_debug(
        "INFO : CameraPos (%f %f %f), CameraTarget (%f %f %f), Camera Dist = %f, Magnification = %f, "
        "FieldOfView Angle (%f)\n",
        c.position[0], c.position[1], c.position[2], c.target[0], c.target[1], c.target[2], d, c.magnification,
        c.field_of_view);
    double target[3], position[3], eye[3];
    for (int i = 0; i < 3; i++) {
        target[i] = position[i] = 0;
        for (int j = 0; j < 3; j++) {
            target[i] += c.matrix[3 * j + i] * c.target[j];
            position[i] += c.matrix[3 * j + i] * c.position[j];
        }
        eye[i] = origin[i] + zdir[i] * d;
    }
    builder.destroy();
    progress_debug("INFO : Re-oriented CameraPos (%f %f %f), CameraTarget (%f %f %f)\n", position[0], position[1],
                   position[2], target[0], target[1], target[2]);
    progress_debug("INFO : Evaluated CameraPos (%f %f %f) from view zVec + cameraDist\n", eye[0], eye[1], eye[2]);
    // The eye goes as CAMERA_TARGET and the target as CAMERA_POSITION: the
    // NX writer of views reads them so.
    add_text_attribute(entries, id, 30312, "VIEW_TYPE", "View");
    add_double_arr_attribute(entries, id, CAMERA_CODE, "CAMERA_TARGET", 3, eye);
    add_double_arr_attribute(entries, id, CAMERA_CODE, "CAMERA_POSITION", 3, target);
    if (work_view_tag != NULL_TAG && work_view_tag == view)
        add_def_view_attributes(name, view, entries, id);
    add_double_attribute(entries, id, 30306, "CAPTURES_ZOOM", c.magnification);
    add_double_attribute(entries, id, 30307, "CAPTURES_ANGLE", c.field_of_view);
}

// Lightweight section views and views built as sections go to their own
// readers.
void hand_on_sections(tag_t part, tag_t view, const std::string &name, gco_block *store)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(view, &type, &subtype);
    progress_debug("INFO : View type is %d %d\n", type, subtype);
    if (type == UF_view_type && subtype == LIGHTWEIGHT_SECTION_SUBTYPE) {
        tag_t section = NULL_TAG;
        try {
            section = nx_open::find_lightweight_section(part, name);
        } catch (const nx_open::exception &) {
            section = NULL_TAG;
        }
        if (section != NULL_TAG)
            read_lightweight_section_view(section, view, store);
        return;
    }
    char value[INFO_LISTING_LINE] = "";
    if (get_info_listing_value(view, "SECTION VIEW INPUT", value))
        get_section_view_data(view, store);
}

}  // namespace

int model_view_fitting_default(void)
{
    if (fitting_default == -2) {
        int value = -1;
        get_view_fitting_option_ug(&value);
        fitting_default = value;
    }
    return fitting_default;
}

void reset_model_view_state(void)
{
    fitting_default = -2;
    fitting_logged = false;
    fitting_warned = false;
}

int get_pmi_model_view_data(tag_t view, gco_block *store)
{
    const int id = store->num_ents;
    gco_data *entries = store->gco_data;
    view_3d *rd = (view_3d *)entries[id].entity;
    try {
        tag_t part = nx_open::display_part();
        if (part != NULL_TAG && g_run_log.progress_debug_enabled) {
            char part_name[MAX_FSPEC_BUFSIZE] = "";
            UF_PART_ask_part_name(part, part_name);
            progress_debug("INFO :  Current part tag = %d '%s'\n", (int)part, part_name);
            progress_debug("INFO :  Current Work tag = %d\n", (int)nx_open::work_part());
            progress_debug("INFO :  ASSEM work part = %d\n", (int)UF_ASSEM_ask_work_part());
        }
        const int def = model_view_fitting_default();
        start_mark mark;
        if (!fitting_logged) {
            fitting_logged = true;
            progress_info("INFO : NX_viewFittingOption = %d\n", def);
        }
        const std::string name = rd->name != nullptr ? rd->name : "";
        if (nx_open::work_view(part).tag != view)
            make_displayed_view(view, name.c_str());
        const bool fitted = fit_wanted(name.c_str());
        if (fitted)
            nx_open::fit_view(view);
        double origin[3], absolute[3];
        nx_open::view_origin(view, origin);
        // The stand-in's views have one origin, in absolute coordinates.
        nx_open::view_origin(view, absolute);
        progress_debug("INFO : View Origin (%f %f %f)\n", origin[0], origin[1], origin[2]);
        progress_debug("INFO : View Origin (%f %f %f)\n", absolute[0], absolute[1], absolute[2]);
        const double scale = nx_open::view_scale(view);
        if (fitted) {
            for (int i = 0; i < 3; i++)
                rd->origin[i] = absolute[i];
            rd->scale = scale;
        }
        double matrix[9];
        nx_open::view_matrix(view, matrix);
        double centre[3] = {0, 0, 0};
        check_uf_status("UF_VIEW_ask_center", UF_VIEW_ask_center(view, centre));
        progress_debug("INFO : View name '%s', scale = %f, origin (%f %f %f)\n", name.c_str(), scale, centre[0],
                       centre[1], centre[2]);
        progress_debug("INFO : View Matrix\n");
        log_rows(matrix);
        add_camera_data(part, view, name.c_str(), absolute, matrix + 6, entries, id);
        hand_on_sections(part, view, name, store);
    } catch (const nx_open::exception &e) {
        progress_error("ERROR : Exception thrown in 'get_pmi_model_view_data' for tag %d Message : %s Code : %d\n",
                       (int)view, e.message.c_str(), e.code);
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown for Model View Tag %d\n", (int)view);
    }
    return 0;
}
