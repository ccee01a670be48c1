// A modelling view placed on its drawing as a member view: reference point,
// scale, manual boundary, hidden lines, layers, clipping and perspective.
#include "nx_write/drawings/drawing_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_drafting/nx_open_drafting.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

namespace {

// Reports a failed placement step and returns -1, so a caller can return its result directly.
// Status 0 is for failures with no NX status to explain, such as a null tag or an empty name: the
// message lookup is skipped, but write_status is still set.
int placement_failure(int status)
{
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        if (UF_get_fail_message(status, message) == 0)
            progress_error("Error code %d, %s\n", status, message);
        else
            progress_error("Error code %d, %s\n", status, "Unable to obtain UF error message");
    }
    translator_options.write_status = 1;
    return -1;
}

// Part lengths to drawing lengths: 1 when both are millimetres or both
// inches, else the factor between them.
double part_to_drawing_units(double units_factor, double drawing_units)
{
    const bool part_inch = units_are_inches(units_factor, 1e-6), drawing_inch = units_are_inches(drawing_units, 1e-6);
    if (part_inch == drawing_inch)
        return 1.0;
    // A part in inches on a millimetre drawing gives 25.4, so a length of 2 becomes 50.8. Whatever
    // does not test as inches counts as millimetres, on either side.
    return part_inch ? 25.4 : 1.0 / 25.4;
}

// The id is matched against he_id, not against the position in the store, and the position is what
// comes back. The type check keeps out an entity of another kind with the same id; the first match
// wins, and -1 means none.
int find_drawing(gco_data *entries, int count, int drawing_id)
{
    for (int i = 0; i < count; i++)
        if (entries[i].he_id == drawing_id && entries[i].header && entries[i].header->entity_type == DRAWING)
            return i;
    return -1;
}

// The state array decides what NX does; `automatic` just picks the wording of the messages. A
// failure is reported and not returned, so placing the view goes on without the clipping.
void set_clipping(const char *name, const int state[2], const double distance[2], bool automatic)
{
    int status = uc6437(name, state, distance);
    check_uf_status(automatic ? "Failure to set auto view clipping planes" : "Failure to set view clipping planes",
                    status);
    if (status == 0 && automatic) {
        progress_info("<INFO> - view clipping planes set to automatic on view %s\n", name);
    } else if (status == 0) {
        progress_info("<INFO> - view clipping planes set on view %s\n", name);
        progress_info("<INFO> -   front = %f, back = %f\n", distance[0], distance[1]);
    }
}

// The member view's clipping from the view's depth: NX's automatic planes
// narrowed to a finite depth, planes that are off set to the depth (or to
// automatic for an unbounded one).
void set_view_clipping(const char *name, const view *v)
{
    // As used here, state 1 is a plane that is off, 2 a plane at a given distance and 3 an
    // automatic plane. Index 0 is the front and 1 the back. Pairs other than 3/3 and 1/1 are left
    // as NX has them.
    int state[2] = {0, 0};
    double distance[2] = {0, 0};
    int status = uc6436(name, state, distance);
    check_uf_status("Failure to read clipping plane settings on view", status);
    if (status != 0)
        return;
    if (nx_writer.debug) {
        progress_debug("Front clip status = %d, Back = %d\n", state[0], state[1]);
        if (state[0] > 1)
            progress_debug("Front clip distance settings = %f\n", distance[0]);
        if (state[1] > 1)
            progress_debug(" Back clip distance settings = %f\n", distance[1]);
        print_view(v);
    }
    if (state[0] == 3 && state[1] == 3) {
        // The planes are moved only when the view's depth lies strictly inside the automatic one.
        // With automatic planes at 50 and -50, a depth of 20 to -10 is set, while one of 60 to -10
        // leaves both planes automatic, since it would widen the front.
        if (v->zmin > distance[1] && distance[0] > v->zmax) {
            const int given[2] = {2, 2};
            const double depth[2] = {v->zmax, v->zmin};
            set_clipping(name, given, depth, false);
        }
    } else if (state[0] == 1 && state[1] == 1) {
        // Both sides must pass a million to count as unbounded. A view from 2000000 down to -5
        // still gets its own two distances below.
        if (v->zmax > 1000000 && v->zmin < -1000000) {
            const int automatic[2] = {3, 3};
            set_clipping(name, automatic, distance, true);
        } else {
            const int given[2] = {2, 2};
            double depth[2] = {v->zmax, v->zmin};
            // Called directly rather than through set_clipping, because status 31 has to be caught
            // before it is reported as a failure. A zmax of -5 with a zmin of 10 is refused with
            // 31 and tried once more as front 10, back -5; the retry reports its own outcome.
            int s = uc6437(name, given, depth);
            if (s == 31) {
                progress_info("<INFO> - front plane behind back plane - swapping & retrying\n");
                depth[0] = v->zmin;
                depth[1] = v->zmax;
                set_clipping(name, given, depth, false);
            } else {
                check_uf_status("Failure to set view clipping planes", s);
                if (s == 0) {
                    progress_info("<INFO> - view clipping planes set on view %s\n", name);
                    progress_info("<INFO> -   front = %f, back = %f\n", depth[0], depth[1]);
                }
            }
        }
    }
}

}  // namespace

// Imports the current modelling view onto its drawing, then sets up the resulting member view. The
// modelling view must already be current, as its name is taken from current_view_name_ug, and the
// entry must hold a view record. Returns 0 or -1, with write_status set on each failure.
int add_view_to_drawing_ug(gco_data *entries, int count, int index)
{
    view *v = static_cast<view *>(entries[index].entity);
    int status = UF_DRAW_set_display_state(2);
    if (status != 0) {
        check_uf_status("calling UF_DRAW_set_display_state", status);
        translator_options.write_status = 1;
        return -1;
    }
    int d = find_drawing(entries, count, v->drawing_id);
    if (d < 0) {
        progress_error("Error in finding drawing for view - %d\n", index);
        translator_options.write_status = 1;
        return -1;
    }
    const drawing *dr = static_cast<const drawing *>(entries[d].entity);
    std::string name = current_view_name_ug();
    double ref[2] = {0, 0}, scale = 1;
    if ((status = uc6442(name.c_str(), ref, &scale)) != 0) {
        progress_error("Error %d in getting view %d (%s) drawing parameters\n", status, index, name.c_str());
        return placement_failure(status);
    }
    // The reference point just read is handed back unchanged, so this call changes the scale
    // alone. The scale that was read is not used.
    if ((status = uc6443(name.c_str(), ref, v->scale.x)) != 0) {
        progress_error("Error %d in scaling view %d (%s)\n", status, index, name.c_str());
        return placement_failure(status);
    }
    // This has to come before the import: the target drawing is found below by asking NX for the
    // current one, not by name.
    if ((status = uc6494(dr->name)) != 0) {
        progress_error("Error %d in retrieving drawing %s\n", status, dr->name);
        return placement_failure(status);
    }
    // Sheet positions are taken relative to the drawing's lower left corner. With the corner at x
    // = 100, a model origin at 150 lands at 50; the boundary further down is shifted the same way,
    // so the two stay aligned.
    const double dx = dr->extents.min_extent.x, dy = dr->extents.min_extent.y;
    double ref_pt[2] = {v->model_origin.x - dx, v->model_origin.y - dy};
    // NX puts the view's centre at the reference point; the store view puts
    // the model's origin at model_origin. The fitted view's centre lies
    // where the store view draws it (as a section view's does), else the
    // whole view would stand off its own annotations by that centre.
    double centre[3] = {0, 0, 0}, centre_scale = 1;
    // If the centre cannot be read, the reference point stays at the model origin and the import
    // still goes ahead.
    if (uc6430(name.c_str(), centre, &centre_scale) == 0) {
        const double f = part_to_drawing_units(translator_options.units_factor, dr->units);
        for (int r = 0; r < 2; r++) {
            double c = 0;
            for (int k = 0; k < 3; k++)
                c += v->model_to_draw[r][k] * f * centre[k];
            // The first two rows of model_to_draw give the centre's sheet x and y. For an inch
            // part on a millimetre drawing, a centre 10 along the sheet's x at scale 0.5 adds 10 *
            // 25.4 * 0.5 = 127.
            ref_pt[r] += c * v->scale.x;
        }
    }
    UF_DRAW_view_info_t info;
    UF_DRAW_initialize_view_info(&info);
    info.view_status = 1;
    info.anchor_point = NULL_TAG;
    info.view_scale = v->scale.x;
    info.use_ref_pt = true;
    info.clean_up = true;
    // The inherited boundary is provisional: the manual rectangle set after the import replaces
    // it.
    info.inherit_boundary = true;
    tag_t drawing_tag = NULL_TAG, model_view = NULL_TAG, member = NULL_TAG;
    if ((status = UF_DRAW_ask_current_drawing(&drawing_tag)) != 0 || drawing_tag == NULL_TAG) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        progress_error("Error %d- Cannot get tag of UG drawing - %s\n", status, message);
        translator_options.write_status = 1;
        return -1;
    }
    if (UF_VIEW_ask_tag_of_view_name(name.c_str(), &model_view) != 0 || model_view == NULL_TAG) {
        progress_error("Error in getting view tag for view %s\n", name.c_str());
        return placement_failure(0);
    }
    status = UF_DRAW_import_view_nocheck(drawing_tag, model_view, ref_pt, &info, &member);
    if (status != 0 || member == NULL_TAG) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        progress_error("Error %d in adding view %s to drawing %s - %s\n", status, name.c_str(), dr->name, message);
        translator_options.write_status = 1;
        return -1;
    }
    if (nx_writer.debug)
        progress_debug("<DEBUG> - View '%s' ref_pt = (%f %f)\n", name.c_str(), ref_pt[0], ref_pt[1]);
    // The member view's name is NX's: other member views of the part (a
    // seed part's, a section view's) shift any number guessed here.
    next_view_number_ug();
    char member_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(member, member_name) != 0 || !member_name[0]) {
        progress_error("Error in getting view tag for view %s@%d\n", name.c_str(), view_counter_ug());
        return placement_failure(0);
    }
    // From here on the current view is the member view. `name` is a separate copy and still holds
    // the modelling view's name, so the calls below must use member_name.
    set_current_view_name_ug(member_name);
    int length = static_cast<int>(strlen(member_name));
    if (length > 30)
        progress_warning("<Warning> - Viewname %s is longer (%d) than max permitted (30)\n", member_name, length);
    // Lower left corner first, then upper right, both less the drawing's corner: extents of 120 to
    // 220 in x with the corner at 100 become 20 to 120.
    const double bounds[4] = {v->extents.min_extent.x - dx, v->extents.min_extent.y - dy, v->extents.max_extent.x - dx,
                              v->extents.max_extent.y - dy};
    if ((status = UF_DRAW_define_view_manual_rect(member, bounds)) != 0) {
        progress_error("Error setting view %s, view_tag %d\n", member_name, static_cast<int>(member));
        placement_failure(status);
        if (nx_writer.debug)
            progress_debug("<INFO> - View extents (%f, %f) (%f, %f)\n", bounds[0], bounds[1], bounds[2], bounds[3]);
        return -1;
    }
    // The tag is recorded once the boundary holds. process_view_ent_visibility reads the view's
    // name back through it and skips views whose tg_id is not positive. A failure in the layer
    // mask below returns -1 with the tag already kept.
    entries[index].tg_id = static_cast<int32_t>(member);
    set_view_hidden_line_ug(member_name, v->parms);
    // One element for each of NX's 256 layers.
    int mask[256];
    build_view_layer_mask_ug(entries, index, mask);
    if ((status = uc6447(member_name, 2, mask)) != 0) {
        progress_error("Error %d in setting Layer visibility Mask for view %d \n", status, index);
        translator_options.write_status = 1;
        return -1;
    }
    // Neither this step nor the perspective one can fail the placement: the first returns nothing
    // and the second's result is always 0.
    set_view_clipping(member_name, v);
    reinstate_view_perspective(member_name, member);
    // The view's turn on the drawing, about its reference point: the
    // modelling view holds the axes before it.
    const double turn = view_turn_ug(v);
    if (turn != 0.0) {
        // The turn is in radians and NX takes degrees, so a quarter turn of pi/2 is passed as 90.
        // A turn of exactly 0 makes no call.
        const double degrees = turn * 180.0 / QX_PI;
        if (translator_options.dim_diags)
            progress_info("INFO : View Name %s : Angle = %f\n", member_name, degrees);
        // Unlike the steps before, a failed turn does not end the placement. The view stays on the
        // drawing unturned and the function still returns 0, so write_status is the sign of it;
        // the same goes for the display state below.
        if ((status = UF_DRAW_set_view_angle(member, degrees)) != 0) {
            progress_error("Error in setting view angle- %d\n", status);
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(status, message) == 0)
                progress_error("%s\n", message);
            translator_options.write_status = 1;
        }
    }
    status = UF_DRAW_set_display_state(1);
    if (status != 0) {
        check_uf_status("calling UF_DRAW_set_display_state", status);
        translator_options.write_status = 1;
    }
    return 0;
}

// Works through the NX Open settings builder, which finds the view by name; the tag is not used.
// Exceptions are caught here and printed, so none reaches the caller, and 0 comes back even then.
int reinstate_view_perspective(const char *view_name, tag_t view_tag)
{
    (void)view_tag;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin reinstate_view_perspective\n");
    try {
        tag_t part = nx_open::work_part();
        nx_open::drafting_view dv = nx_open::find_drafting_view(part, view_name);
        nx_open::edit_view_settings_builder b = nx_open::create_drawing_edit_view_settings_builder(part, {dv});
        nx_open::process_for_multiple_objects_settings({&b});
        // Perspective is re-applied where the view had it; a view without
        // it stays orthographic.
        if (nx_open::perspective(b)) {
            // Setting true alone would repeat the value the builder already holds; going through
            // false makes it a change.
            nx_open::set_perspective(b, false);
            nx_open::set_perspective(b, true);
        }
        // The commit also runs for an orthographic view, whose perspective setting was not
        // touched.
        nx_open::commit(b);
        nx_open::destroy(b);
    } catch (const nx_open::exception &e) {
        printf(
            "ERROR : Exception thown in 'reinstate_view_perspective' for view %s: Message : %s "
            "Code : %d\n",
            view_name, e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thown in reinstate_view_perspective \n");
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End reinstate_view_perspective [0]\n");
    return 0;
}
