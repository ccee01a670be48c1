// Drawings and modelling views: the sheet of a DRAWING record and the
// "<NAME>_D" modelling view of a VIEW record, with their layer masks.
#include "nx_write/drawings/drawing_writer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/written_records.h"
#include "nx_write/drawings/view_pass.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

namespace {

// Writes the sheet for a drawing record and the modelling or section view for a view record, and
// applies layer visibility and display settings to them. A drawing must be written before its
// section views, as must their parent views, because those calls use the tags and names left in
// the entries. wr_view_ug tries wr_section_view_ug first for a section view and makes a plain
// modelling view when that does not succeed. The name of the view being worked on lives in
// nx_writer.view_name, which both writers overwrite and the later NX calls read. Failures that go
// through fail() also mark the whole translation in translator_options.write_status.
int fail(void)
{
    translator_options.write_status = 1;
    return -1;
}

// Changes the text in place and keeps its length. The cast to unsigned char is needed because
// toupper is undefined for negative char values.
void upper_in_place(char *s)
{
    for (; *s; s++)
        *s = static_cast<char>(toupper(static_cast<unsigned char>(*s)));
}

// The diagnostics of a mask: visible layers and shown entity types.
void list_mask(const char *heading, gco_data *entries, int index, const int mask[256])
{
    // The heading is itself a print format and must hold exactly one %s, for the view name.
    progress_debug(heading, nx_writer.view_name);
    progress_debug("<DIAGS> - visible layers are :-\n    ");
    for (int k = 0, n = 0; k < 256; k++)
        if (mask[k]) {
            progress_continue(" %d", k + 1);
            // Breaks the line after each ten layers listed.
            if (++n % 10 == 0)
                progress_continue("\n    ");
        }
    progress_continue("\n");
    const entity_header *h = entries[index].header;
    int bits = 0;
    // Any entry that is not a DRAWING is read as a view, so index must name one of these two kinds
    // with its entity present.
    if (h->entity_type == DRAWING)
        bits = static_cast<const drawing *>(entries[index].entity)->entity_mask_count;
    else
        bits = static_cast<const view *>(entries[index].entity)->entity_mask_count;
    progress_debug("<DIAGS> - visible ent types are :-\n    ");
    for (int i = 0; i < bits; i++) {
        const uint16_t *m = h->entity_type == DRAWING ? static_cast<const drawing *>(entries[index].entity)->entity_mask
                                                      : static_cast<const view *>(entries[index].entity)->entity_mask;
        // Types are stored 16 to a word, highest bit first: type 0 is the top bit of word 0, and
        // type 18 is in word 1, shifted right by 13.
        if (m && ((m[i / 16] >> (15 - i % 16)) & 1))
            progress_continue(" %d", i);
    }
    progress_continue("\n");
}

}  // namespace

// Points into the shared buffer, so the text changes when the next view or drawing is written.
// Copy it if it must last.
const char *current_view_name_ug(void)
{
    return nx_writer.view_name;
}
// Cuts a name that is too long for the buffer and turns null into an empty name. The argument must
// not point into nx_writer.view_name itself, since snprintf may not copy between overlapping
// strings.
void set_current_view_name_ug(const char *name)
{
    snprintf(nx_writer.view_name, sizeof nx_writer.view_name, "%s", name ? name : "");
}
int view_counter_ug(void)
{
    return nx_writer.view_counter;
}
void reset_view_counter_ug(void)
{
    nx_writer.view_counter = 0;
}
// Counts before returning, so the first number after a reset is 1.
int next_view_number_ug(void)
{
    return ++nx_writer.view_counter;
}

// Works in place and keeps the length, so any writable string will do. Letters, digits, blanks and
// "-_." stay, other characters become underscores, and so does a blank at the very end: "A/B #2 "
// becomes "A_B _2_". Different names can come out the same, which is why both writers try
// suffixes.
void clean_ug_name_keep_blanks(char *name)
{
    size_t n = strlen(name);
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!isalnum(c) && !strchr("-_. ", c))
            name[i] = '_';
    }
    if (n > 0 && name[n - 1] == ' ')
        name[n - 1] = '_';
}

void build_view_layer_mask_ug(gco_data *entries, int index, int mask[256])
{
    // Entry k is NX layer k + 1, which holds the store's layer k + 1 (the
    // work layer of an entity is its own layer; layer 0 goes to 256).
    for (int k = 0; k < 256; k++)
        mask[k] = check_layer_visibility(entries, index, (k + 1) % 256) == 0 ? 0 : 1;
}

// Creates the sheet, then sets the layer mask on the view "<NAME>@0" that belongs to it. The
// record is changed on the way: its extents may be fitted, and its name is cleaned in place and
// may be freed and replaced, so no pointer to the old name may be kept across this call.
int wr_drawing_ug(gco_data *entries, int count, int index, tag_t *tag)
{
    drawing *d = static_cast<drawing *>(entries[index].entity);
    if (nx_writer.debug && !translator_options.dim_diags) {
        progress_debug("layer mask count = %d\n", d->layer_mask_count);
        progress_debug("gco drawing id = %d\n", index);
    }
    if (translator_options.dim_diags || nx_writer.debug)
        print_drawing(d);
    UF_DRAW_info_t info = {};
    // Units of 1.0 and inches are the two cases NX is given; a record with units of 10, for
    // instance, is refused before anything is created.
    if (fabs(d->units - 1.0) <= 1e-6) {
        info.drawing_units = 1;
    } else if (units_are_inches(d->units, 1e-6)) {
        info.drawing_units = 2;
    } else {
        progress_error("Error - Drawing units are not handled by UG\n");
        return fail();
    }
    double height = d->extents.max_extent.y - d->extents.min_extent.y;
    double length = d->extents.max_extent.x - d->extents.min_extent.x;
    // A sheet without width or height is fitted round its contents first. Both sizes must then be
    // computed again from the new extents.
    if (height == 0 || length == 0) {
        fit_drawing_view_extents_moved(entries, count, moved_annotation_views(count), &released_view_boxes());
        if (translator_options.dim_diags)
            print_drawing(d);
        height = d->extents.max_extent.y - d->extents.min_extent.y;
        length = d->extents.max_extent.x - d->extents.min_extent.x;
    }
    // The stand-in's drawing info holds the sheet size directly, width
    // (length) first, then height: the standard sheets are given by their
    // sizes in the drawing's units.
    if (height == 0 || length == 0) {
        // The fit can still leave a zero size, for example when there is nothing to fit to, and NX
        // needs a real sheet.
        if (info.drawing_units == 2) {
            info.size[0] = 17;
            info.size[1] = 11;
        } else {
            info.size[0] = 420;
            info.size[1] = 297;
        }
    } else {
        info.size[0] = length;
        info.size[1] = height;
    }
    clean_ug_name_keep_blanks(d->name);
    upper_in_place(d->name);
    info.drawing_scale = 1.0;
    // The first non-zero setting counts, and 1 is used when neither is set.
    info.projection_angle = nx_writer.proj_angle          ? nx_writer.proj_angle
                            : nx_writer.proj_angle_second ? nx_writer.proj_angle_second
                                                          : 1;
    int status = UF_DRAW_create_drawing(d->name, &info, tag);
    // Names that clean to one already taken ("*DRAFT" and "_DRAFT" after a
    // round trip) take the first free suffix, so that no drawing is
    // refused.
    for (int k = 2; status == NX_ERR_EXISTS && k <= 99; k++) {
        // Eight extra bytes are enough for the longest suffix, "_99", and the terminating zero.
        const size_t size = strlen(d->name) + 8;
        char *renamed = static_cast<char *>(malloc(size));
        if (!renamed)
            break;
        snprintf(renamed, size, "%s_%d", d->name, k);
        // "DRAFT" is tried as "DRAFT_2", then "DRAFT_3", up to "DRAFT_99". An error other than a
        // taken name ends the loop and is reported below.
        status = UF_DRAW_create_drawing(renamed, &info, tag);
        if (status == 0) {
            progress_info("Info: drawing %s written as %s - the name is taken\n", d->name, renamed);
            // The record takes over the new string, because later steps find the drawing by this
            // name: wr_section_view_ug retrieves it, and the hatch writer builds its "@0" view
            // name from it.
            free(d->name);
            d->name = renamed;
        } else {
            free(renamed);
        }
    }
    check_uf_status("UF_DRAW_create_drawing", status);
    if (status != 0) {
        progress_error("Error - Cannot create UG drawing - return code %d\n", status);
        return fail();
    }
    if (nx_writer.debug) {
        tag_t current = NULL_TAG;
        UF_DRAW_ask_current_drawing(&current);
        progress_debug("current dwg = '%d', (created dwg = '%d')\n", static_cast<int>(current), static_cast<int>(*tag));
        UF_DRAW_info_t back = {};
        UF_DRAW_ask_drawing_info(*tag, &back);
        progress_debug("drawing_info.size.custom_size[0] = %f\n", back.size[0]);
        progress_debug("drawing_info.size.custom_size[1] = %f\n", back.size[1]);
        progress_debug("drawing_info.drawing_scale = %f\n", back.drawing_scale);
        progress_debug("drawing_info.units = %d\n", back.drawing_units);
        progress_debug("drawing_info.projection_angle = %d\n", back.projection_angle);
    }
    // Must follow the renaming loop, so that the mask goes to the view of the drawing actually
    // created.
    snprintf(nx_writer.view_name, sizeof nx_writer.view_name, "%s@0", d->name);
    int mask[256];
    build_view_layer_mask_ug(entries, index, mask);
    if (nx_writer.debug)
        list_mask("<DIAGS> - (Drawing) View name is '%s'\n", entries, index, mask);
    const char *pattern = getenv("QXL_PATTERN_LAYER");
    if (translator_options.krw_option && pattern) {
        // Text that is not a number gives 0, which the range test below turns away.
        int n = atoi(pattern);
        // A layer outside 1 to 256 names no layer of the mask.
        if (n >= 1 && n <= 256 && !mask[n - 1]) {
            mask[n - 1] = 1;
            progress_debug(
                "<INFO> - Warning - Pattern layer %d invisible in drawing has been made "
                "visible\n",
                n);
        }
    }
    if (nx_writer.debug)
        progress_debug("<INFO> - Setting Layer vis mask on view '%s'\n", nx_writer.view_name);
    status = uc6447(nx_writer.view_name, 2, mask);
    // The drawing already exists and its tag stays valid. The status is returned and the
    // translation marked, but the sheet is not removed.
    if (status != 0) {
        progress_error("Error %d in setting Layer visibility Mask for view %s \n", status, nx_writer.view_name);
        translator_options.write_status = 1;
    }
    return status;
}

// Makes the view under a working name, turns and fits it, saves it again and then sets its layer
// mask. Each step works on the view named in nx_writer.view_name, so that name has to be final
// before the axes are set. On success the new view is left as the work view.
int wr_view_ug(gco_data *entries, int count, int index, tag_t *tag)
{
    view *v = static_cast<view *>(entries[index].entity);
    if (nx_writer.debug && !translator_options.dim_diags) {
        progress_debug("layer mask count = %d\n", v->layer_mask_count);
        progress_debug("gco view id = %d\n", index);
    }
    if (translator_options.dim_diags)
        print_view(v);
    // When the section view cannot be made the record is changed to type 0, so that code reading
    // it later also sees a plain view. write_status may already be set by then, even if the plain
    // view succeeds.
    if (v->view_type == 1) {
        if (wr_section_view_ug(entries, count, index, tag) == 0)
            return 0;
        v->view_type = 0;
    }
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    int status = uc6466(layout, work);
    if (status != 0) {
        progress_error("Error in reading layout and work view names- %d\n", status);
        return fail();
    }
    progress_write_ents("Current work view name is %s\n", work);
    // Modelling views are made in the modelling state, which this call leaves switched on.
    status = UF_DRAW_set_display_state(1);
    if (status != 0) {
        progress_error("Error in setting modelling mode- %d\n", status);
        return fail();
    }
    snprintf(nx_writer.view_name, sizeof nx_writer.view_name, "%s_D", v->name ? v->name : "");
    progress_debug("DEBUG : converting view '%s'\n", nx_writer.view_name);
    clean_ug_name_keep_blanks(nx_writer.view_name);
    upper_in_place(nx_writer.view_name);
    progress_debug("DEBUG : converted view '%s'\n", nx_writer.view_name);
    size_t n = strlen(nx_writer.view_name);
    // Keeps the first 13 and the last 13 characters, 26 in all. For 30 characters, bytes 17 to 30
    // move to 13 to 26; the 14th byte moved is the terminating zero. The two ranges overlap, so
    // memcpy would not do.
    if (n > 27) {
        progress_info("INFO : view name '%s' too long\n", nx_writer.view_name);
        memmove(nx_writer.view_name + 13, nx_writer.view_name + n - 13, 14);
        progress_info("INFO : view name shortened to '%s'\n", nx_writer.view_name);
    }
    status = uc6450("", nx_writer.view_name, 0, 0);
    // Names that clean to one already taken ("*VU2" and a written-back
    // "_VU2") take the first free suffix before the "_D", so that no view
    // is lost (uc6450 answers 4 for a name in use).
    if (status == 4 && strlen(nx_writer.view_name) > 2) {
        char stem[UF_OBJ_NAME_BUFSIZE];
        // Takes off the "_D" so that the number can go in front of it: "VU2_D" has the stem "VU2"
        // and is tried next as "VU2_2_D".
        snprintf(stem, sizeof stem, "%.*s", int(strlen(nx_writer.view_name) - 2), nx_writer.view_name);
        for (int k = 2; status == 4 && k <= 99; k++) {
            char renamed[UF_OBJ_NAME_BUFSIZE + 8];
            // The stem is cut to 20 characters, so the longest result, with a two-digit number,
            // has 25 and stays within the limit of 27 applied above.
            snprintf(renamed, sizeof renamed, "%.20s_%d_D", stem, k);
            status = uc6450("", renamed, 0, 0);
            if (status == 0) {
                progress_info("Info: view %s written as %s - the name is taken\n", nx_writer.view_name, renamed);
                // The shared name must follow the rename, since the calls below find the view by
                // it.
                snprintf(nx_writer.view_name, sizeof nx_writer.view_name, "%s", renamed);
            }
        }
    }
    if (status != 0) {
        progress_error("Error in renaming drawing view - %d\n", status);
        return fail();
    }
    // The modelling view takes the axes before the view's turn on its
    // drawing; the member view is turned by the angle once it is placed.
    const double turn = view_turn_ug(v), c = std::cos(turn), s = std::sin(turn);
    double axes[6];
    for (int k = 0; k < 3; k++) {
        axes[k] = c * v->model_to_draw[0][k] + s * v->model_to_draw[1][k];
        axes[3 + k] = -s * v->model_to_draw[0][k] + c * v->model_to_draw[1][k];
    }
    if ((status = uc6434(nx_writer.view_name, 4, NULL_TAG, axes)) != 0) {
        progress_error("Error in defining drawing view - %d\n", status);
        return fail();
    }
    double centre[3] = {0, 0, 0}, scale = 1;
    if ((status = uc6430(nx_writer.view_name, centre, &scale)) != 0) {
        progress_error("Error in reading drawing view scale and centre - %d\n", status);
        return fail();
    }
    if ((status = uc6431(nx_writer.view_name, centre, scale)) != 0) {
        progress_error("Error in setting drawing view scale - %d\n", status);
        return fail();
    }
    // The result is not checked: a view with the wrong display settings is still usable, and the
    // function has logged the failure.
    set_view_display_settings_ug(nx_writer.view_name);
    // The fit comes after the axes are set, because the extents to be fitted depend on the
    // direction of view.
    if ((status = uc6432(nx_writer.view_name, 1)) != 0) {
        progress_error("Error %d in auto max/min view - %s\n", status, nx_writer.view_name);
        return fail();
    }
    // The first save was made before the axes, settings and fit, so the view is saved again to
    // hold them.
    if ((status = uc6450(nx_writer.view_name, "", 0, 0)) != 0) {
        progress_error("Error in re-saving drawing view - %d\n", status);
        return fail();
    }
    // A null tag counts as a failure even when the status is 0, since callers use the tag to place
    // the view on its drawing.
    if (UF_VIEW_ask_tag_of_view_name(nx_writer.view_name, tag) != 0 || *tag == NULL_TAG) {
        progress_error("Error in getting view tag for view %s\n", nx_writer.view_name);
        return fail();
    }
    if ((status = uc6449(nx_writer.view_name)) != 0) {
        progress_error("Error %d in setting work view %d \n", status, index);
        return fail();
    }
    int mask[256];
    build_view_layer_mask_ug(entries, index, mask);
    if (nx_writer.debug) {
        list_mask("<DIAGS> - View name is '%s'\n", entries, index, mask);
        progress_debug("<INFO> - Setting Layer vis Mask on view '%s'\n", nx_writer.view_name);
    }
    if ((status = uc6447(nx_writer.view_name, 2, mask)) != 0) {
        progress_error("Error %d in setting Layer visibility Mask for view %d \n", status, index);
        return fail();
    }
    return 0;
}

// The turn in radians. It counts when draw_data is 1 and the angle is finite; otherwise, and for a
// null view, it is 0, so callers need no test of their own before taking its sine and cosine.
double view_turn_ug(const view *v)
{
    return v && v->draw_data == 1 && std::isfinite(v->draw_angle) ? v->draw_angle : 0.0;
}

namespace {

// The first entry of the type whose he_id is the id; -1 when none.
int entry_of(gco_data *entries, int count, int type, int he_id)
{
    for (int i = 0; i < count; i++)
        if (entries[i].he_id == he_id && entries[i].header && entries[i].header->entity_type == type &&
            entries[i].entity)
            return i;
    return -1;
}

void uf_failure_text(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        progress_error("Error code %d, %s\n", status, message);
    else
        progress_error("Unable to obtain UF error message\n");
}

// The line of format with the status, then NX's message for it when it has
// one.
void nx_failure(const char *format, int status)
{
    // The format must take exactly one %d.
    progress_error(format, status);
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        progress_error("%s\n", message);
}

}  // namespace

// Finds the drawing, parent view and section line the record names, reads the cutting geometry
// from the line's graphics, and has NX create the view. A non-zero return makes wr_view_ug write a
// plain view instead. Once the view is created and placed, later failures are logged and the
// result is still 0, so that no second view is made for the same record.
int wr_section_view_ug(gco_data *entries, int count, int index, tag_t *tag)
{
    view *v = static_cast<view *>(entries[index].entity);
    int d = entry_of(entries, count, DRAWING, v->drawing_id);
    if (d < 0) {
        progress_error("Error in finding drawing for view - %d\n", index);
        return fail();
    }
    int pv = entry_of(entries, count, VIEW, v->parent_view);
    if (pv < 0) {
        progress_error("Error in finding parent view for section view - %d\n", index);
        return fail();
    }
    int sl = -1;
    // The entry_of lookup will not do here, because the entry must be a dimension of the section
    // line kind as well as carry the right id.
    for (int i = 0; i < count && sl < 0; i++)
        if (entries[i].he_id == v->section_line && entries[i].header && entries[i].header->entity_type == DIMENSION2 &&
            entries[i].entity && static_cast<const dimension2 *>(entries[i].entity)->dim_type == DIM2_KIND_SECTION_LINE)
            sl = i;
    if (sl < 0) {
        progress_error("Error in finding section line for section view - %d\n", index);
        return fail();
    }
    dimension2 *line = static_cast<dimension2 *>(entries[sl].entity);
    // An unsupported kind of section is answered with a plain -1, without fail(): it gives a
    // warning and does not mark the translation as failed.
    if (line->sub_type != 1) {
        progress_warning("Warning - Only SIMPLE section views currently supported\n");
        progress_warning("VIEW will be created as a NORMAL view\n");
        return -1;
    }
    // Arrows from the terminator symbols, the step and cutting position from
    // a graphic without them; the last of each kind counts.
    double arrow[3] = {0, 0, 0}, step[3] = {0, 0, 0}, at[2] = {0, 0};
    bool have_arrow = false, have_step = false;
    for (int g = 0; g < line->ngraphics; g++) {
        const dim2_graphics *gr = line->graphics ? line->graphics[g] : nullptr;
        if (!gr)
            continue;
        if (gr->nsymbols != 0) {
            // A graphic lists its terminators as indices into the line's own symbol table. The
            // first one is used, and an index outside the table or an empty slot skips the
            // graphic.
            int k = gr->term_symbols ? gr->term_symbols[0] : -1;
            if (k < 0 || k >= line->nsymbols || !line->term_symbols || !line->term_symbols[k])
                continue;
            // The symbol's angle is in degrees and is turned round by 180 to give the arrow
            // direction: 270 becomes 90, which is the vector (0, 1).
            double a = (line->term_symbols[k]->angle - 180.0) * QX_PI / 180.0;
            arrow[0] = cos(a), arrow[1] = sin(a), arrow[2] = 0;
            have_arrow = true;
        } else {
            const dim2_line &l = gr->dim_graphics.dim_line;
            double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y, n = sqrt(dx * dx + dy * dy);
            // Reduced to unit length: a line from (10, 20) to (40, 60) has length 50 and gives
            // (0.6, 0.8). A line of no length gives a zero vector rather than a division by zero.
            step[0] = n > 0 ? dx / n : 0, step[1] = n > 0 ? dy / n : 0, step[2] = 0;
            at[0] = l.start.x, at[1] = l.start.y;
            have_step = true;
        }
    }
    // NX needs both directions, and the zero vectors set at the start do not stand for any.
    if (!have_arrow || !have_step) {
        progress_error("Error in finding vectors for section view - %d\n", index);
        return fail();
    }
    UF_DRF_object_t object;
    UF_DRF_init_object_structure(&object);
    object.object_assoc_type = 5;
    object.object_assoc_modifier = 0;
    object.assoc_dwg_pos[0] = at[0], object.assoc_dwg_pos[1] = at[1];
    const drawing *dr = static_cast<const drawing *>(entries[d].entity);
    // The view's origin measured from the lower-left corner of the sheet: an origin of x = 150 on
    // a sheet starting at x = 100 gives 50.
    double ref[2] = {v->model_origin.x - dr->extents.min_extent.x, v->model_origin.y - dr->extents.min_extent.y};
    // The drawing is made current before the section view is added to it. It is found by the name
    // left in the record by wr_drawing_ug, including any suffix added there.
    int status = uc6494(dr->name);
    if (status != 0) {
        progress_error("Error %d in retrieving drawing %s\n", status, dr->name);
        return fail();
    }
    status =
        UF_DRAW_create_simple_sxview(entries[d].tg_id, v->scale.x, step, arrow, entries[pv].tg_id, &object, ref, tag);
    if (status != 0) {
        progress_error("Error creating simple section view %s\n", v->name ? v->name : "");
        uf_failure_text(status);
        return fail();
    }
    // NX chooses the name of a section view, so it is read back. It becomes the current view name,
    // which the calls below work with.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if ((status = UF_OBJ_ask_name(*tag, name)) != 0) {
        progress_error("Error asking simple section view %s name\n", v->name ? v->name : "");
        uf_failure_text(status);
        return fail();
    }
    set_current_view_name_ug(name);
    double centre[3] = {0, 0, 0}, scale = 1;
    if ((status = uc6430(nx_writer.view_name, centre, &scale)) != 0) {
        progress_error("Error %d trying to obtain centre and scale for view %s\n", status, nx_writer.view_name);
        return status;
    }
    // The centre in the drawing's units, through the view's own axes.
    const bool part_inch = units_are_inches(translator_options.units_factor, 1e-6);
    const bool drawing_inch = units_are_inches(dr->units, 1e-6);
    // Converts the part's length unit to the drawing's: 25.4 for an inch part on a metric drawing,
    // the inverse for the opposite, and 1 when they agree.
    const double f = part_inch == drawing_inch ? 1.0 : part_inch ? 25.4 : 1.0 / 25.4;
    for (int i = 0; i < 2; i++) {
        double c = 0;
        for (int j = 0; j < 3; j++)
            c += v->model_to_draw[i][j] * f * centre[j];
        // Moves the reference point by the view centre, seen along the view's axes and scaled to
        // the sheet. A centre of (2, 0, 0) in inches on a metric drawing, with first row (1, 0, 0)
        // and scale 0.5, gives c = 50.8 and moves x by 25.4.
        ref[i] += c * v->scale.x;
    }
    if ((status = uc6484("", nx_writer.view_name, ref)) != 0) {
        progress_error("Error setting simple section view %s ref pt\n", nx_writer.view_name);
        uf_failure_text(status);
        return fail();
    }
    set_view_hidden_line_ug(nx_writer.view_name, v->parms);
    UF_DRAW_sxview_prfs_t prefs = {};
    // Read first so that the two fields set below are the ones that change. If the read fails
    // nothing is set, as the structure would hold zeros.
    if ((status = UF_DRAW_ask_sxview_display(*tag, &prefs)) != 0) {
        nx_failure("Error in reading Section view settings- %d\n", status);
    } else {
        prefs.background = v->parms && v->parms->section_background != 0 ? 1 : 0;
        prefs.crosshatch = v->parms && v->parms->section_xhatch != 0 ? 1 : 0;
        if ((status = UF_DRAW_set_sxview_display(*tag, &prefs)) != 0) {
            nx_failure("Error in setting Section view settings- %d\n", status);
        }
    }
    // The section line is drawn with its view: no later pass writes it.
    entries[sl].he_id = -1;
    const double turn = view_turn_ug(v);
    if (turn != 0.0) {
        // NX takes degrees here, while view_turn_ug gives radians: pi / 2 becomes 90.
        double degrees = turn * 180.0 / QX_PI;
        if (translator_options.dim_diags)
            progress_info("INFO : View Name %s : Angle = %f\n", nx_writer.view_name, degrees);
        if ((status = UF_DRAW_set_view_angle(*tag, degrees)) != 0) {
            nx_failure("Error in setting Section view angle- %d\n", status);
        }
    }
    return 0;
}

// Applies the site's settings from the environment to a view and returns 0 or the failing status.
// With neither variable set, or with values equal to the present ones, the view is not written to.
int set_view_display_settings_ug(const char *view_name)
{
    int s[6] = {0};
    int status = uc6444(view_name, s);
    if (status != 0) {
        progress_error("Error in reading work view settings- %d\n", status);
        return status;
    }
    // The highest value allowed at each of the six positions; the lowest is 1.
    static const int high[6] = {6, 2, 2, 2, 2, 3};
    bool changed = false;
    // One digit stands for each setting, in order. In "3x2" the first becomes 3, the "x" is out of
    // range and leaves the second as it was, and the third becomes 2. A shorter text leaves the
    // rest alone.
    if (const char *text = getenv("QXC_UG_VIEW_SETTINGS"))
        for (int i = 0; i < 6 && text[i]; i++) {
            int d = text[i] - '0';
            if (d >= 1 && d <= high[i] && d != s[i]) {
                s[i] = d;
                changed = true;
            }
        }
    // Comes after the digits and so overrides whatever the text gave for the fifth setting.
    if (getenv("QXC_UG_SILHOUETTE_OFF")) {
        s[4] = 2;
        changed = true;
    }
    if (!changed)
        return 0;
    if ((status = uc6445(view_name, s)) != 0) {
        progress_error("Error in setting work view settings- %d\n", status);
        return status;
    }
    // Reads the settings back to see that the view can still be read; the values are dropped and
    // the status is what the caller gets.
    if ((status = uc6444(view_name, s)) != 0)
        progress_error("Error in reading new work view settings- %d\n", status);
    return status;
}

namespace {

// The line width matters for density 0 alone: 0.1 gives 2, 0.3 gives 0, and 0.5 or more gives 1.
// Densities 2 and 3 give 1 and 2 whatever the width, and any other density gives 0.
int nx_width(int density, double width)
{
    switch (density) {
    case 0:
        return width < 0.2 ? 2 : width < 0.5 ? 0 : 1;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

}  // namespace

// Carries the record's hidden line, smooth edge and silhouette parameters over to an existing
// drawing view. Without parameters the view keeps what NX gave it and the result is 0. The view is
// found by name, so it must already be on its drawing.
int set_view_hidden_line_ug(const char *view_name, const view_parameters *parms)
{
    if (!parms)
        return 0;
    bool no_hlr = translator_options.krw_option && getenv("QXL_NO_SET_VIEW_HLR");
    tag_t t = NULL_TAG;
    int status = UF_VIEW_ask_tag_of_view_name(view_name, &t);
    if (status != 0) {
        nx_failure("Error in getting Draw view tag- %d\n", status);
        return status;
    }
    UF_DRAW_view_prfs_t p = {};
    // The settings are read in full because the whole structure is handed back at the end; fields
    // not assigned here keep their present values.
    if ((status = UF_DRAW_ask_view_display(t, &p)) != 0) {
        nx_failure("Error in reading Draw view settings- %d\n", status);
        return status;
    }
    // These two widths are not in the record and would go back as they were read. A value outside
    // 5 to 13 is replaced by -1 first.
    for (int *w : {&p.virtual_intersection_width, &p.trace_line_width})
        if (*w < 5 || *w > 13)
            *w = -1;
    // The values 0 and 1 are taken as they are. Any other value means 1, unless both the option
    // and the environment variable ask for no hidden line removal, which makes it 0.
    p.hidden_line = parms->hidden_line == 0 ? 0 : parms->hidden_line == 1 ? 1 : no_hlr ? 0 : 1;
    // A colour of 0 or less means none was given, and the colour read from the view stays.
    if (parms->hidden_line_colour > 0)
        map_gco_colour_ug(100, parms->hidden_line_colour, &p.hidden_line_color);
    p.hidden_line_font = parms->hidden_line_font >= 0 && parms->hidden_line_font <= 7 ? parms->hidden_line_font : 1;
    p.hidden_line_width = nx_width(parms->hidden_line_density, parms->hidden_line_width);
    p.smooth = parms->smooth_edges != 0 ? 1 : 0;
    if (parms->smooth_edge_colour > 0)
        map_gco_colour_ug(100, parms->smooth_edge_colour, &p.smooth_edge_color);
    int f = parms->smooth_edge_font;
    // Not the same rule as for the hidden line font above: -1 becomes 0, 2 to 7 are kept, and
    // everything else, including 0, becomes 1.
    p.smooth_edge_font = f == -1 ? 0 : (f >= 2 && f <= 7) ? f : 1;
    p.smooth_edge_width = nx_width(parms->smooth_edge_density, parms->smooth_edge_width);
    p.silhouettes = parms->silhouettes != 0 ? 1 : 0;
    if ((status = UF_DRAW_set_view_display(t, &p)) != 0)
        nx_failure("Error in Setting Draw view settings- %d\n", status);
    return status;
}
