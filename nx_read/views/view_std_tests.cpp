// Whether a model view is one of NX's standard views, and whether it is a
// section view by its information listing.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/info_listing.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <strings.h>
#include <cstring>

namespace {

// "Trimetric" alone is compared with its case.
bool std_view_name(const char *name)
{
    static const char *const any_case[] = {"Back", "Bottom", "Front", "Left", "Right", "Top", "Isometric"};
    for (const char *n : any_case)
        if (strcasecmp(name, n) == 0)
            return true;
    return std::strcmp(name, "Trimetric") == 0;
}

// True when the view's list `kind` holds a drafting aid or a dimension.
bool lists_annotation(tag_t view, int kind, const char *first_context, const char *context)
{
    tag_t object = NULL_TAG;
    const char *ctx = first_context;
    while (check_uf_status(ctx, UF_VIEW_cycle_objects(view, kind, &object)) == 0 && object != NULL_TAG) {
        ctx = context;
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 &&
            (type == UF_drafting_entity_type || type == UF_dimension_type))
            return true;
    }
    return false;
}

}  // namespace

int is_a_std_view(tag_t view, const char *name, int drafting_test)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin is_a_std_view\n");
    int result = name != nullptr && std_view_name(name) ? 1 : 0;
    if (result && drafting_test && view != NULL_TAG) {
        make_displayed_view(view, name);
        if (lists_annotation(view, 1, "UF_VIEW_cycle_objects (Visible)", "UF_VIEW_cycle_objects (Visible)") ||
            lists_annotation(view, 2, "UF_VIEW_cycle_objects (Dependent)", "UF_VIEW_cycle_objects (dependent)"))
            result = 0;
    }
    if (o->dev_debug)
        progress_info("DEBG : End is_a_std_view [%d]\n", result);
    return result;
}

int is_a_section_view(tag_t view)
{
    int result = 0;
    try {
        nx_open::set_undo_mark(0, "Start");
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(view, name);
        make_displayed_view(view, name);
        char value[INFO_LISTING_LINE] = "";
        if (get_info_listing_value(view, "Lightweight Section View", value) ||
            get_info_listing_value(view, "SECTION VIEW INPUT", value))
            result = 1;
        nx_open::undo_last_visible_marks(1);
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'is_a_section_view' for tag %d Message : %s Code : %d\n", (int)view,
               e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for View (is a section) Tag %d", (int)view);
    }
    return result;
}
