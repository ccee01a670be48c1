// Drawings as CATIA V4 drafts with their sheet views, views and layer
// filters.
#include "catia4_write/entities/draft_writer.h"

#include "catia4_read/csg/standard_lookup.h"
#include "catia4_write/elements/layer_filters.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/values_past_model.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "platform/os/math_constants.h"
#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns a drawing into a CATIA draft and its views into views of that draft. wr_draft_catia
// creates the draft, makes its sheet view current, lists the drawing's views in store order, sets
// the clip box of the sheet and then runs wr_view_catia for the listed views. Lengths are
// converted from the drawing's units to those of the run on the way. View names pass through
// pending fields of the write state, which have to be set just before a view is created and
// emptied after it. The resulting list pairs store views with CATIA views and belongs to the
// caller.
const int k_draft_name_max = 16;
const int k_filter_name_max = 70;

bool debug_views(const cat_write_state *ws)
{
    return ws->opts.debug_level == 20;
}

void flag_run_error(void)
{
    // Marks the whole run as ended with errors, apart from the code returned, so the mark stays
    // even where the caller goes on.
    translator_options.write_status = 1;
}

const drawing *drawing_of(gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    // Null for a dead entry, one without a header, one of another type, and a drawing without its
    // record, so callers need this one test.
    if (e.he_id < 0 || !e.header || e.header->entity_type != DRAWING)
        return nullptr;
    return static_cast<const drawing *>(e.entity);
}

// Lengths of the drawing and its views are in the drawing's units; the
// model is written in the run's.
double sheet_ratio(gco_data *entries, int drawing_id)
{
    const drawing *d = drawing_of(entries, drawing_id);
    // Units of 25.4 in a run of factor 1 give 25.4, and units of 1 in a run of factor 25.4 give
    // about 0.0394. A factor of 0 or less leaves the drawing's units as they are, and a missing
    // drawing counts as units of 1.
    const double factor = translator_options.units_factor;
    const double units = d ? d->units : 1.0;
    return factor > 0.0 ? units / factor : units;
}

// The clip box of the modification: x minimum, x maximum, y maximum, y
// minimum.
void clip_box(const sheet_extents &x, double ratio, double clip[4])
{
    // The maximum of y comes before its minimum: extents from (0, 0) to (420, 297) at ratio 1 give
    // 0, 420, 297, 0.
    clip[0] = x.min_extent.x * ratio;
    clip[1] = x.max_extent.x * ratio;
    clip[2] = x.max_extent.y * ratio;
    clip[3] = x.min_extent.y * ratio;
}

// A draft name of 1 to 16 characters; a drawing named by fewer than two
// characters is named by its number.
int draft_name(const drawing *d, char name[32])
{
    const char *given = d->name ? d->name : "";
    // Drawing 7 named "A" becomes "d_7". Longer names are cut after 16 characters, so two drawings
    // that differ only beyond that get the same draft name.
    if (strlen(given) >= 2) {
        snprintf(name, 32, "%.*s", k_draft_name_max, given);
    } else {
        snprintf(name, 32, "d_%d", d->number);
        name[k_draft_name_max] = '\0';
        progress_warning("Warning drawing name %s invalid < 2 characters changed to %s\n", given, name);
    }
    return int(strlen(name));
}

// "f_" and the view's name, 70 characters at most; an unnamed view's
// filter is named by its number.
int filter_name(const view *v, char name[k_filter_name_max + 16])
{
    if (v->name && v->name[0])
        snprintf(name, k_filter_name_max + 1, "f_%s", v->name);
    else
        snprintf(name, k_filter_name_max + 16, "f_%10d", v->number);
    return int(strlen(name));
}

// The views of the drawing, from the store entries in their order: each
// VIEW whose he_id the drawing lists appends one item per time it is
// listed, up to view_count of them.
void list_drawing_views(gco_data *entries, int count, const drawing *d, cat_draft_view_item *items, int *n, bool debug)
{
    // The caller's array must have room for 1 + view_count items, as item 0 is kept for the sheet.
    // A missing id list counts as no views.
    const int wanted = d->view_count > 0 && d->view_ids ? d->view_count : 0;
    int found = 0;
    for (int i = 0; i < count && found < wanted; i++) {
        const gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != VIEW || !e.entity)
            continue;
        const view *v = static_cast<const view *>(e.entity);
        // The inner loop tests found as well, because an id listed twice appends two items and
        // could otherwise run past the array. With view_ids 40, 12 and entry 12 stored first, item
        // 1 is 12 and item 2 is 40.
        for (int k = 0; k < wanted && found < wanted; k++) {
            if (d->view_ids[k] != e.he_id)
                continue;
            cat_draft_view_item &item = items[1 + found++];
            item.gco_id = i;
            // Plane and view id stay 0 until wr_view_catia has succeeded for the item.
            item.number = v->number;
            item.plane = 0;
            item.view_id = 0;
            if (debug)
                print_view(v);
        }
    }
    *n = 1 + found;
}

}  // namespace

void cat_view_plane_frame(const view *v, double frame[3][3], double *degrees)
{
    // An angle that is not finite counts as no turn, so it can't spread into the axes of the
    // plane.
    const double a = v->draw_data == 1 && std::isfinite(v->draw_angle) ? v->draw_angle : 0.0;
    const double c = std::cos(a), s = std::sin(a);
    for (int k = 0; k < 3; k++) {
        // At 90 degrees c is 0 and s is 1, so the first two rows (0, -1, 0) and (1, 0, 0) come out
        // as (1, 0, 0) and (0, 1, 0). The third row is the normal, which a turn within the plane
        // leaves alone.
        frame[0][k] = c * v->model_to_draw[0][k] + s * v->model_to_draw[1][k];
        frame[1][k] = -s * v->model_to_draw[0][k] + c * v->model_to_draw[1][k];
        frame[2][k] = v->model_to_draw[2][k];
    }
    *degrees = a * 180.0 / QX_PI;
}

int view_parms(cat_write_state *ws, int *model, int sheet_view, gco_data *entries, int drawing_id)
{
    const double ratio = sheet_ratio(entries, drawing_id);
    double scale = 0, angle = 0, translation[2] = {0, 0}, clip[4] = {0, 0, 0, 0};
    int show = 0, ier = 0;
    // The modification takes all parameters at once, so the present ones are read first and handed
    // back with just the clip box replaced. Without a drawing record the box goes back as it was
    // read.
    get_cat_view_parms(ws, model, &sheet_view, &scale, &angle, translation, clip, &show, &ier);
    const drawing *d = drawing_of(entries, drawing_id);
    if (d)
        clip_box(d->extents, ratio, clip);
    modify_cat_view(ws, model, &sheet_view, &scale, nullptr, &angle, translation, clip, &show, &ier);
    if (ier != 0)
        progress_error("ERROR ***** Clipping reset failed in view_parms\n");
    return ier;
}

int wr_view_catia(cat_write_state *ws, int *model, gco_data *entries, int view_id, int *element, int drawing_id,
                  int *plane)
{
    const double ratio = sheet_ratio(entries, drawing_id);
    gco_data &e = entries[view_id];
    const view *v = static_cast<const view *>(e.entity);
    const double origin[3] = {0, 0, 0};
    // The plane keeps the view's axes before its turn on the drawing and the
    // view takes the turn as its angle (a member view at 30 degrees stays one).
    double frame[3][3], degrees = 0.0;
    cat_view_plane_frame(v, frame, &degrees);
    const double *u = frame[0], *w = frame[1];
    int show = e.header->visible == 'y' ? 1 : 0;
    // The name reaches the creation call through the write state, and pending_view_named says that
    // one is set. Both are reset straight after the call, before ier is tested, so a failure can't
    // leave the name to the next view.
    snprintf(ws->pending_view_name, sizeof ws->pending_view_name, "%s", v->name ? v->name : "");
    ws->pending_view_named = 1;
    int view = 0, axis = 0, ier = 0;
    create_cat_view(ws, model, origin, u, w, &show, plane, &view, &axis, &ier);
    ws->pending_view_name[0] = '\0';
    ws->pending_view_named = 0;
    if (ier != 0) {
        progress_error("ERROR ***** failure to create background plane for view %i\n", v->number);
        return ier;
    }
    const bool debug = debug_views(ws);
    if (debug) {
        progress_debug("DEBUG: Created view %s\n", v->name ? v->name : "");
        progress_debug("DEBUG: at pos  %g %g %g\n", origin[0], origin[1], origin[2]);
        progress_debug("DEBUG: u vec   %g %g %g\n", u[0], u[1], u[2]);
        progress_debug("DEBUG: v vec   %g %g %g\n", w[0], w[1], w[2]);
        progress_debug("DEBUG: show %d plane %d jview %d jaxis %d\n", show, *plane, view, axis);
    }
    // The x scale stands for the whole view. Origin and extents are lengths on the drawing and
    // take the ratio, while scale and angle have no unit and don't.
    double scale = v->scale.x, angle = degrees, clip[4];
    const double translation[2] = {v->model_origin.x * ratio, v->model_origin.y * ratio};
    clip_box(v->extents, ratio, clip);
    modify_cat_view(ws, model, &view, &scale, nullptr, &angle, translation, clip, &show, &ier);
    if (ier != 0) {
        progress_error("ERROR ***** modifying description of view number %i\n", v->number);
        return ier;
    }
    if (debug) {
        progress_debug("DEBUG: scale %g angle %g\n", scale, angle);
        progress_debug("DEBUG: clip %g %g %g %g\n", clip[0], clip[1], clip[2], clip[3]);
        progress_debug("DEBUG: trans %g %g\n", translation[0], translation[1]);
    }
    *element = view;
    // The link from the store entry to its CATIA view is set after both calls have succeeded, so a
    // view whose modification failed leaves the entry and *element untouched.
    e.tg_id = map_catia_tgid(view_id, view);

    // One byte for each of the layers 0 to 254. Answers other than 1 from the visibility check
    // count as not visible.
    unsigned char visibility[255];
    for (int layer = 0; layer < 255; layer++)
        visibility[layer] = check_layer_visibility(entries, view_id, layer) == 1 ? 1 : 0;
    char name[k_filter_name_max + 16];
    const int length = filter_name(v, name);
    int filter = 0;
    create_cat_layer_filter(ws, model, &length, name, visibility, &filter, &ier);
    // The view itself is complete by now, so a missing filter is reported and still counts as
    // success. A code here would make wr_draft_catia give up the remaining views.
    if (ier != 0) {
        progress_error("ERROR %d Failed to created layer filter %s\n", ier, name);
        return 0;
    }
    const int apply = 0;
    set_cat_layer_filter(ws, model, &filter, &apply, &view, &ier);
    if (ier != 0)
        progress_error("ERROR %d Failed to apply view layer filter %s\n", ier, name);
    else if (debug)
        progress_debug("DEBUG Created layer filter %s\n", name);
    return 0;
}

int wr_draft_catia(cat_write_state *ws, int *model, int drawing_id, gco_data *entries, int count, void *, int *n_items,
                   cat_draft_view_item **items)
{
    int ier = 0;
    char standard[17];
    // The standard's name is blank-padded to 16 characters, "ISO" and 13 blanks, with one more
    // byte for the end mark.
    snprintf(standard, sizeof standard, "%-16s", "ISO");
    util_no_match(nullptr, standard, &ier);

    // The index is tested against count before the entry is read.
    const drawing *d = drawing_id >= 0 && drawing_id < count ? drawing_of(entries, drawing_id) : nullptr;
    if (!d) {
        progress_error("Error %d invalid drawing id, id was %i\n", CAT_DRAFT_BAD_DRAWING, drawing_id);
        flag_run_error();
        return CAT_DRAFT_BAD_DRAWING;
    }
    // *items is not written on this way out, so the count of 0 is what tells the caller that there
    // is no list.
    if (refuse_entry_past_model(&entries[drawing_id], drawing_id)) {
        // No draft of it; the rest of the part is written, the run ends with errors.
        flag_run_error();
        *n_items = 0;
        return 0;
    }
    const bool debug = debug_views(ws);
    progress_info("Drawing id %i %s found\n", drawing_id, d->name ? d->name : "");
    if (debug)
        print_drawing(d);

    char name[32];
    const int length = draft_name(d, name);
    int draft = 0, first_view = 0;
    create_cat_draft(ws, model, &length, name, &draft, &first_view, &ier);
    if (ier != 0) {
        progress_error("Error %d failure to create draft %s\n", ier, name);
        flag_run_error();
        return CAT_DRAFT_NOT_CREATED;
    }
    const bool validate = translator_options.validate != 0;
    // The drawing's entry is tied to the first view that came with the draft. wr_drafting_catia
    // takes it from tg_id to make that view current at its end, so the sheet view must not replace
    // it. With validation on, the draft and the sheet view are mapped too, without touching tg_id.
    entries[drawing_id].tg_id = map_catia_tgid(drawing_id, first_view);
    if (validate)
        map_catia_tgid(drawing_id, draft);

    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int show = 0;
    int sheet_plane = 0, sheet_view = 0, axis = 0;
    // Emptied so that the sheet view is created without a name.
    ws->pending_view_name[0] = '\0';
    ws->pending_view_named = 0;
    create_cat_view(ws, model, origin, u, v, &show, &sheet_plane, &sheet_view, &axis, &ier);
    if (ier != 0) {
        progress_error("Error %d failure to create draft view %i\n", ier, sheet_view);
        flag_run_error();
        return CAT_DRAFT_SHEET_VIEW;
    }
    // The sheet view has to be current before the list is handed over; a failure up to here leaves
    // the caller's items and count as they were.
    set_cat_cur_view(ws, model, &sheet_view, &ier);
    if (ier != 0) {
        progress_error("Error %d view reset to draft view failed\n", ier);
        flag_run_error();
        return CAT_DRAFT_NOT_CURRENT;
    }
    if (validate)
        map_catia_tgid(drawing_id, sheet_view);

    const int wanted = d->view_count > 0 ? d->view_count : 0;
    // Sized for the views the drawing claims, plus the sheet. Fewer may be found, and n then holds
    // the true count.
    cat_draft_view_item *list =
        static_cast<cat_draft_view_item *>(calloc(size_t(1 + wanted), sizeof(cat_draft_view_item)));
    if (!list) {
        progress_error("Error %d failure to create draft view %i\n", 1, sheet_view);
        flag_run_error();
        return CAT_DRAFT_SHEET_VIEW;
    }
    list[0] = cat_draft_view_item{drawing_id, d->number, sheet_plane, sheet_view};
    int n = 1;
    list_drawing_views(entries, count, d, list, &n, debug);
    *items = list;
    *n_items = n;

    // The list already belongs to the caller at this point, so the failures below return without
    // freeing it, and the caller has to release it after those codes too.
    int r = view_parms(ws, model, sheet_view, entries, drawing_id);
    if (r != 0) {
        progress_error("Error %d unable to reset draft view parameters\n", r);
        flag_run_error();
        return CAT_DRAFT_SHEET_CLIP;
    }
    // Stops at the first view that fails. If view 2 of 3 fails, item 1 holds its ids, items 2 and
    // 3 keep 0 for plane and view id, and n_items is still 4 with the sheet.
    for (int k = 1; k < n; k++) {
        cat_draft_view_item &item = list[k];
        int plane = 0, element = 0;
        r = wr_view_catia(ws, model, entries, item.gco_id, &element, drawing_id, &plane);
        if (r != 0) {
            progress_error("Error %d unable to create view number %i\n", r, item.number);
            flag_run_error();
            return CAT_DRAFT_VIEW_FAILED;
        }
        // Filled from locals after success, so a failed view can't leave a half-set item.
        item.plane = plane;
        item.view_id = element;
        const view *w = static_cast<const view *>(entries[item.gco_id].entity);
        progress_info("Drawing View %i gco id %d %s id is %d bpln %d\n", k, item.gco_id, w->name ? w->name : "",
                      item.number, plane);
    }
    progress_info("View create process found %i views\n", n - 1);
    return 0;
}

void free_cat_draft_views(cat_draft_views *views)
{
    // Accepts null, and a list already emptied, since free does nothing on a null pointer. The
    // struct itself belongs to the caller and is not freed.
    if (!views)
        return;
    free(views->items);
    views->items = nullptr;
    views->count = 0;
}
