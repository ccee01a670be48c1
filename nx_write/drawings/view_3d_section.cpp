// A clipped VIEW_3D becomes a lightweight section view: the view just made
// gives up its name, the section view takes it, cutting every body the view
// showed, and the old view is deleted.
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "nx_read/views/view_objects.h"
#include "nx_write/drawings/view_3d_create.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {
// The name a view gives up while its section view takes the name over.
const char *const FREED_NAME = "XXX";

void log_rows(const double m[9])
{
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}
}  // namespace

int make_lightweight_section_view(tag_t *view, view_3d *v, const char *nx_name, const double plane_origin[3],
                                  const double plane_normal[3])
{
    tag_t work = NULL_TAG;
    check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    // A standard view stays as it is: the section replaces a copy of it.
    tag_t old = *view;
    std::string name = nx_name;
    if (is_standard_view_name(nx_name)) {
        tag_t copy = NULL_TAG;
        if (check_uf_status("UF_VIEW_copy_view", UF_VIEW_copy_view(*view, &copy)) != 0)
            return -1;
        char copy_name[UF_OBJ_NAME_BUFSIZE] = "";
        if (check_uf_status("UF_OBJ_ask_name of view", UF_OBJ_ask_name(copy, copy_name)) != 0)
            return -1;
        old = copy;
        name = copy_name;
        free(v->name);
        v->name = strdup(copy_name);
    }
    progress_debug("INFO : '%s' is a section view\n", name.c_str());
    char passed_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (check_uf_status("UF_OBJ_ask_name of view", UF_OBJ_ask_name(*view, passed_name)) != 0)
        return -1;
    int count = 0;
    tag_t *bodies = nullptr;
    list_vis_bodies_in_view(*view, passed_name, &count, &bodies);
    UF_VIEW_rename(old, FREED_NAME);

    nx_open::lightweight_section_builder b = nx_open::create_lightweight_section_builder(NULL_TAG);
    b.view_name = name;
    for (int c = 0; c < 3; c++)
        b.origin[c] = plane_origin[c], b.normal[c] = plane_normal[c];
    for (int i = 0; i < count; i++)
        b.objects.push_back(bodies[i]);
    free(bodies);
    b.validate();
    tag_t section = NULL_TAG;
    try {
        section = b.commit();
    } catch (...) {
        // The old view keeps the name it had, so the VIEW_3D is still
        // written (plain); the caller reports the exception.
        UF_VIEW_rename(old, name.c_str());
        b.destroy();
        throw;
    }
    progress_debug("INFO : lightweight Section Rot matrix\n");
    log_rows(b.rotation);

    tag_t part = UF_PART_ask_display_part();
    nx_open::replace_view(part, nx_open::work_view(part).tag, section, false);
    int type = 0, subtype = 0;
    check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(section, &type, &subtype));
    if (UF_VIEW_delete(old) != 0)
        progress_error("Error deleting old view (Tag %d '%s') for replacement with LightweightSectionView\n", (int)old,
                       name.c_str());
    double at[3];
    nx_open::view_origin(section, at);
    progress_debug("INFO : View name (Re-read) '%s', scale = %f, origin (%f %f %f)\n", name.c_str(),
                   nx_open::view_scale(section), at[0], at[1], at[2]);
    nx_open::set_view_origin(section, v->origin);
    if (v->autofit == 0)
        nx_open::set_view_scale(section, v->scale);
    else
        nx_open::fit_view(section);
    *view = section;
    b.destroy();

    nx_open::lightweight_section_builder found =
        nx_open::create_lightweight_section_builder(nx_open::find_lightweight_section(part, name));
    progress_debug("INFO : LightweightSection Origin = (%f %f %f)\n", found.origin[0], found.origin[1],
                   found.origin[2]);
    progress_debug("INFO : LightweightSection Normal = (%f %f %f)\n", found.normal[0], found.normal[1],
                   found.normal[2]);
    found.destroy();
    return 0;
}
