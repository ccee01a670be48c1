// The display state the reader sets up before it reads views and PMI: one
// displayed part, the modelling application, the work view ("Top" in place
// of a drawing view), the customer's view fitting and the section views.
// NX Open exceptions are caught here and reported on standard output.
#include "nx_read/core/display_setup.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/session_open.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstring>

// Returns 0 even when NX refuses; the refusal is only printed and the read goes on.
int set_display_part_opt(void)
{
    try {
        nx_open::set_allow_multiple_displayed_parts(false);
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'set_display_part_opt' : Message : %s Code : %d\n", e.message.c_str(),
               e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for set_display_part_opt \n");
    }
    return 0;
}

// The name buffer must hold UF_OBJ_NAME_BUFSIZE characters. Name and tag are written together or
// not at all, so what the caller put there stays when no view is found.
int get_work_view_ug(char *name, tag_t *tag)
{
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(view_name);
    tag_t view = NULL_TAG;
    int status = check_uf_status("UF_VIEW_ask_tag_of_view_name", UF_VIEW_ask_tag_of_view_name(view_name, &view));
    // The tag decides, not the status: a name that leads to no view gives NULL_TAG.
    if (view != NULL_TAG) {
        snprintf(name, UF_OBJ_NAME_BUFSIZE, "%s", view_name);
        *tag = view;
    }
    return status;
}

// A failure is printed and 0 is returned all the same, so the caller goes on to choose its view.
// When either part call throws, the undo mark is not set.
int set_modeling_application(void)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin set_modeling_application\n");
    try {
        nx_open::work_part();
        nx_open::display_part();
        nx_open::set_undo_mark(0, "Enter Modeling");
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'set_modeling_application'  Message : %s Code : %d\n", e.message.c_str(),
               e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown setting Modeling Application \n");
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End set_modeling_application [0]\n");
    return 0;
}

// The tag only decides whether a change is needed; the view to show is looked up by name among the
// modelling views. A NULL_TAG therefore still leads to a search. Any exception gives -1.
int make_displayed_view(tag_t view, const char *name)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin make_displayed_view\n");
    try {
        tag_t part = nx_open::display_part();
        nx_open::view current = nx_open::work_view(part);
        tag_t uf_work = NULL_TAG;
        check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&uf_work));
        progress_debug("INFO : Current work view (Tag %d) is '%s'\n", (int)view, current.name.c_str());
        // When the view is already the work view the layout is left alone.
        if (view != current.tag) {
            nx_open::layout layout = nx_open::current_layout(part);
            progress_debug("INFO : Current View Layout '%s'\n", layout.name.c_str());
            progress_debug("INFO : No of views in Layout '%s' = %d\n", layout.name.c_str(), (int)layout.views.size());
            // For the log only; the replacement does not depend on what the layout lists.
            for (size_t i = 0; i < layout.views.size(); i++)
                progress_debug("INFO : View %d, Tag %d, Name '%s'\n", (int)i, (int)layout.views[i].tag,
                               layout.views[i].name.c_str());
            nx_open::view wanted = nx_open::find_modeling_view(part, name ? name : "");
            // Puts the wanted view in the place of the current work view.
            nx_open::replace_view(part, current.tag, wanted.tag, false);
            nx_open::view now = nx_open::work_view(part);
            progress_debug("INFO : New work view (Tag %d) is '%s'\n", (int)now.tag, now.name.c_str());
        }
    } catch (const nx_open::exception &e) {
        // The full message needs progress debugging; the -1 is what tells the caller.
        if (g_run_log.progress_debug_enabled)
            printf("ERROR : Exception thrown in 'make_displayed_view' for tag %d Message : %s Code : %d\n", (int)view,
                   e.message.c_str(), e.code);
        progress_debug("ERROR : Activiating view tag %d\n", (int)view);
        if (o->dev_debug)
            progress_info("DEBG : End make_displayed_view [-1]\n");
        return -1;
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for (make displayed) View Tag %d\n", (int)view);
        if (o->dev_debug)
            progress_info("DEBG : End make_displayed_view [-1]\n");
        return -1;
    }
    if (o->dev_debug)
        progress_info("DEBG : End make_displayed_view [0]\n");
    return 0;
}

// *option is written only when NX gives the value, so a caller's -1 stays in place after an
// exception. 0 is logged as 'Fit', 1 as 'Current' and any other value as 'Saved'.
int get_view_fitting_option_ug(int *option)
{
    try {
        nx_open::display_part();
        // Opens a span that undo_last_visible_marks(1) closes below, so that asking the option
        // leaves no mark in the part.
        nx_open::set_undo_mark(0, "Start");
        int value = nx_open::options_int_value("UG_viewFittingOption");
        const char *meaning = value == 0 ? " 'Fit'\n" : value == 1 ? " 'Current'\n" : " 'Saved'\n";
        progress_info("INFO : Customer Default View Scale = %d %s", value, meaning);
        *option = value;
        char *text = nullptr;
        // Asked a second time through the UF call just for the log; *option is not affected. The
        // text is NX's allocation and goes back through UF_free.
        if (check_uf_status("UF_get_customer_default", UF_get_customer_default("UG_viewFittingOption", 0, &text)) ==
                0 &&
            text) {
            progress_info("INFO : Default view fitting option = %s\n", text);
            UF_free(text);
        }
        nx_open::undo_last_visible_marks(1);
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'get_view_fitting_option'  Message : %s Code : %d\n", e.message.c_str(),
               e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for View  \n");
    }
    return 0;
}

// Lists nothing: it counts the section views among the part's own model views. The driver uses the
// count to decide on model extents and cutting-plane symbols. Returns 0 even when no view
// qualifies.
int list_3d_views_ug(const char *part_name, int *count)
{
    translator_option_state *o = &translator_options;
    *count = 0;
    progress_debug("2 - NX_inproc = %d\n", o->internal);
    tag_t part = ask_read_part_tag(part_name);
    progress_debug("INFO : Cycling 3D views\n");
    tag_t view = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE];
    // The tag is both the position and the result: NULL_TAG starts the cycle and each call moves
    // it on.
    while (next_part_view(part, &view, name)) {
        int type = -1, subtype = 0;
        // A view whose type cannot be had is passed over, and the cycle goes on from its tag.
        if (check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) != 0)
            continue;
        // Unnamed views and the standard ones do not count, and only the answer 1 marks a section
        // view.
        if (type == UF_VIEW_MODEL_TYPE && name[0] && !is_a_std_view(view, name, 0) && is_a_section_view(view) == 1)
            (*count)++;
    }
    return 0;
}
