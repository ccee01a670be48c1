// Objects by name and type, and the bodies a model view shows, through
// NX's object interface; its exceptions go to the progress file.
#include "nx_read/views/view_objects.h"
#include "nx_read/views/view_vis_types.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int BODY_LIST_STEP = 200;

// The body a visible body stands for: an occurrence's prototype, mapped
// down when it is a promotion; 0 for an object that is no body.
tag_t body_of_visible(tag_t object)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || !is_view_vis_type_ug(type, subtype) ||
        type != UF_solid_type || subtype != 0)
        return NULL_TAG;
    if (!UF_ASSEM_is_occurrence(object)) {
        progress_debug("INFO : Body  tag %d Type (%d, %d)\n", (int)object, type, subtype);
        return object;
    }
    tag_t prototype = UF_ASSEM_ask_prototype_of_occ(object);
    progress_debug("INFO : Body occ  tag %d (%d) Type (%d, %d)\n", (int)object, (int)prototype, type, subtype);
    if (prototype != NULL_TAG && UF_OBJ_is_object_a_promotion(prototype)) {
        tag_t mapped = NULL_TAG;
        check_uf_status("UF_MODL_prom_map_object_down", UF_MODL_prom_map_object_down(prototype, &mapped));
        progress_debug("INFO : Body occ tag %d is a promotion (tag %d)\n", (int)object, (int)mapped);
        if (mapped != NULL_TAG)
            return mapped;
    }
    return prototype != NULL_TAG ? prototype : object;
}

}  // namespace

tag_t find_object_by_name_and_type(tag_t part, const char *name, int type, tag_t start)
{
    tag_t object = start;
    if (UF_OBJ_cycle_by_name_and_type(part, name, type, true, &object) != 0)
        return NULL_TAG;
    return object;
}

int list_vis_bodies_in_view(tag_t view, const char *view_name, int *count, tag_t **bodies)
{
    *count = 0;
    *bodies = nullptr;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin list_vis_bodies_in_view\n");
    std::vector<tag_t> found;
    // The view must be the work view to be asked what it shows.
    if (make_displayed_view(view, view_name) != 0) {
        progress_error("ERROR : View '%s' (tag %d) cannot be made the work view to list its bodies\n", view_name,
                       (int)view);
        return -1;
    }
    try {
        nx_open::view work = nx_open::work_view(nx_open::display_part());
        nx_open::fit_view(work.tag);
        std::vector<tag_t> visible = nx_open::view_visible_objects(work.tag);
        progress_debug("INFO : Processing visible bodies in view '%s'\n", view_name);
        for (tag_t object : visible) {
            tag_t body = body_of_visible(object);
            if (body == NULL_TAG)
                continue;
            if (found.size() + 3 >= found.capacity())
                found.reserve(found.capacity() + BODY_LIST_STEP);
            found.push_back(body);
        }
    } catch (const nx_open::exception &e) {
        progress_error("ERROR : Exception thrown in 'list_vis_bodies_in_view' for view tag %d Message : %s Code : %d\n",
                       (int)view, e.message.c_str(), e.code);
        return -1;
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown for View Tag %d in 'list_vis_bodies_in_view'\n", (int)view);
        return -1;
    }
    if (!found.empty()) {
        *bodies = (tag_t *)std::malloc(found.size() * sizeof(tag_t));
        if (*bodies == nullptr) {
            progress_error("ERROR : Error in allocation of the visible bodies of view '%s'\n", view_name);
            return -1;
        }
        std::memcpy(*bodies, found.data(), found.size() * sizeof(tag_t));
        *count = (int)found.size();
    }
    progress_info("INFO : there are %d visible bodies in view '%s'\n", *count, view_name);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End list_vis_bodies_in_view\n");
    return 0;
}
