// Each object's display as the readers see it, NX colour numbers as packed
// RGB through the colour cache, default colours, and the layer mask built
// from the part's layer status.
#include "nx_read/core/display_setup.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The last object asked: the main loop, the completion step and the
// surface readers ask for the same object one after the other, and NX is
// asked for its display once. Tags are never reused in a session.
struct display_info {
    tag_t tag;
    int values[7];
} last_display = {NULL_TAG, {0}};

void ask_display_info(tag_t tag, int *type, int *subtype, int *layer, int *show, int *colour, int *font, int *width);

}  // namespace

// All seven pointers are written through, so none may be null. A new tag goes to ask_display_info
// and its answers are kept; a repeated tag is answered from last_display without calling NX, so
// code that changes an object's display must call forget_ug_display_info before asking again.
void get_ug_display_info(tag_t tag, int *type, int *subtype, int *layer, int *show, int *colour, int *font, int *width)
{
    int *out[7] = {type, subtype, layer, show, colour, font, width};
    // The NULL_TAG test keeps a null request from matching an emptied memory, whose values may
    // still be those of an earlier object.
    if (tag == NULL_TAG || tag != last_display.tag) {
        ask_display_info(tag, type, subtype, layer, show, colour, font, width);
        last_display.tag = tag;
        for (int i = 0; i < 7; i++)
            last_display.values[i] = *out[i];
        return;
    }
    for (int i = 0; i < 7; i++)
        *out[i] = last_display.values[i];
}

void forget_ug_display_info(void)
{
    last_display.tag = NULL_TAG;
}

namespace {

// Every output is zeroed first, so each early return leaves defined values. Type and subtype are
// asked before the displayable test and so are reported for objects without a display too.
void ask_display_info(tag_t tag, int *type, int *subtype, int *layer, int *show, int *colour, int *font, int *width)
{
    *type = *subtype = 0;
    *layer = *show = *colour = *font = *width = 0;
    UF_OBJ_ask_type_and_subtype(tag, type, subtype);
    int displayable = 0;
    if (check_uf_status("UF_OBJ_is_displayable", UF_OBJ_is_displayable(tag, &displayable)) != 0 || !displayable) {
        if (*type == 63)
            progress_info("INFO : Component %d is blanked\n", (int)tag);
        return;
    }
    UF_OBJ_disp_props_t props{};
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props)) != 0)
        return;  // an object whose display NX cannot give is not shown
    *layer = props.layer;
    // An object of type 158 marked blanked is still treated as shown, subject to the layer and
    // alive tests below. Otherwise blank 0 gives show 1 and blank 1 gives show 0.
    int blank = props.blank_status;
    if (*type == 158 && blank == 1)
        blank = 0;
    *show = 1 - blank;
    if (*show == 1) {
        if (*layer < 1 || *layer > 256) {
            *show = 0;
            progress_debug("INFO : ignoring entity %d (type %d) on invalid layer %d\n", (int)tag, *type, *layer);
        }
        int status = UF_OBJ_ask_status(tag);
        if (status != UF_OBJ_ALIVE) {
            *show = 0;
            progress_debug("INFO : entity %d is not alive (status = %d)\n", (int)tag, status);
        }
    }
    *colour = props.color;
    *font = props.font;
    *width = props.line_width;
    // For type 63 either default colour number is replaced by 0, so a caller gets a non-zero
    // colour only where it differs from both.
    if (*type == 63 && (*colour == default_obj_colour || *colour == create_obj_colour))
        *colour = 0;
}

}  // namespace

// Fractions are cut, not rounded: 0.5 x 255 = 127.5 becomes 127, so (1, 0.5, 0) packs as 255 x
// 65536 + 127 x 256 + 0 = 16744192. Values must lie in 0 to 1: nothing clamps them, and a larger
// one would run into the next channel.
int32_t pack_ug_rgb(const double rgb[3])
{
    int32_t c[3];
    for (int i = 0; i < 3; i++)
        c[i] = (int32_t)(rgb[i] * 255.0);
    return c[0] * 65536 + c[1] * 256 + c[2];
}

namespace {

// Loads NX's colour table and asks its size (0 when NX cannot give it).
int colour_table_size(void)
{
    int n = 0;
    check_uf_status("UF_DISP_load_color_table", UF_DISP_load_color_table());
    if (check_uf_status("UF_DISP_ask_colour_count", UF_DISP_ask_color_count(&n)) != 0)
        return 0;
    return n;
}

// One colour of NX's table: 0 and the packed colour, or NX's status.
int ask_colour(int number, int32_t *packed, std::string *name, double rgb[3])
{
    char *text = nullptr;
    int status = UF_DISP_ask_color(number, UF_DISP_rgb_model, &text, rgb);
    // The name is copied before UF_free releases it, whatever the status; without one the caller's
    // string stays as it was.
    if (text) {
        *name = text;
        UF_free(text);
    }
    if (status == 0)
        *packed = pack_ug_rgb(rgb);
    return status;
}

}  // namespace

int get_ug_colour_rgb(int colour)
{
    if (colour_cache && colour >= 0 && colour < colour_cache_count)
        return colour_cache[colour];
    // Called to load the table before a colour is asked; the size itself serves only the debug
    // listing.
    int n = colour_table_size();
    if (qxl_debug_set) {
        for (int i = 1; i < n; i++) {
            int32_t packed = 0;
            std::string name;
            double rgb[3] = {0, 0, 0};
            if (ask_colour(i, &packed, &name, rgb) == 0)
                progress_debug("INFO : Colour (%d) name '%s', RGB %f %f %f\n", i, name.c_str(), rgb[0], rgb[1], rgb[2]);
        }
    }
    int32_t packed = 0;
    std::string name;
    double rgb[3] = {0, 0, 0};
    int status = ask_colour(colour, &packed, &name, rgb);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        if (UF_get_fail_message(status, message) != 0 || !message[0])
            snprintf(message, sizeof message, "%s", "Unable to obtain error message");
        progress_error("Error %d Asking Colour %d - %s\n", status, colour, message);
        return -1;
    }
    progress_debug("INFO : Colour (%d) name '%s', RGB %f %f %f\n", colour, name.c_str(), rgb[0], rgb[1], rgb[2]);
    return packed;
}

// The two outputs are filled independently and each keeps the caller's value when its question
// fails, so both need a starting value. The result tells only of the creation settings.
int get_default_obj_colour_ug(int *customer_colour, int *creation_colour)
{
    char *text = nullptr;
    if (check_uf_status("UF_get_customer_default", UF_get_customer_default("UG_objectColor", 0, &text)) == 0 && text) {
        progress_info("INFO: Default object colour is '%s'\n", text);
        // Only plain digits are taken: an empty text, a sign or a space ends in the warning. Fewer
        // than 10 digits keeps the number at most 999999999, which fits an int for atoi.
        bool digits = text[0] != '\0';
        for (const char *c = text; *c; c++)
            digits = digits && isdigit((unsigned char)*c);
        if (digits && strlen(text) < 10) {
            *customer_colour = atoi(text);
            progress_info("INFO: Default customer object colour No. is %d\n", *customer_colour);
        } else {
            progress_warning("Unable to set default object color no. from customer default '%s'\n", text);
        }
        UF_free(text);
    }
    UF_OBJ_cre_settings_t settings{};
    int status = check_uf_status("UF_OBJ_ask_def_cre_settings", UF_OBJ_ask_def_cre_settings(&settings));
    if (status == 0) {
        *creation_colour = settings.color;
        progress_info("INFO: Default NX create object colour No. is %d\n", *creation_colour);
    }
    return status;
}

int load_colour_table_ug(int *count, int32_t **colours)
{
    int n = colour_table_size();
    // Here 0 is returned with *count and *colours untouched, so the caller must set them
    // beforehand to tell an empty table from a loaded one.
    if (n <= 0)
        return 0;
    // On success this block passes to the caller through *colours; being from malloc, it is
    // released with free.
    int32_t *table = (int32_t *)malloc(((size_t)n + 1) * sizeof(int32_t));
    if (!table) {
        progress_error("ERROR: Malloc error loading colour table\n");
        return -1;
    }
    // Every slot is set: a colour NX cannot give stays -1, as
    // get_ug_colour_rgb answers for it.
    for (int i = 0; i <= n; i++)
        table[i] = -1;
    // Colour 0 is fixed without asking NX. With n = 4 the loop asks for colours 1 to 3, and slot 4
    // keeps -1.
    table[0] = 0;
    for (int i = 1; i < n; i++) {
        int32_t packed = 0;
        std::string name;
        double rgb[3] = {0, 0, 0};
        int status = ask_colour(i, &packed, &name, rgb);
        if (status != 0) {
            progress_error("ERROR: %d from UF_DISP_ask_color for colour id %d\n", status, i);
            check_uf_status("UF_DISP_ask_color", status);
            continue;
        }
        table[i] = packed;
        progress_debug("INFO : Colour (%d) name '%s', RGB %f %f %f, (%d)\n", i, name.c_str(), rgb[0], rgb[1], rgb[2],
                       packed);
    }
    *count = n;
    *colours = table;
    return 0;
}

// *view is the walk's cursor: NX replaces it with the next view, so the caller starts with
// NULL_TAG and passes the same variable back unchanged. A view without a name does not end the
// walk.
bool next_part_view(tag_t part, tag_t *view, char name[UF_OBJ_NAME_BUFSIZE])
{
    // Chosen before the call below overwrites *view.
    const char *context =
        *view == NULL_TAG ? "UF_OBJ_cycle_objs_in_part (view type)" : "UF_OBJ_cycle_objs_in_part (visible )";
    name[0] = '\0';
    if (check_uf_status(context, UF_OBJ_cycle_objs_in_part(part, UF_view_type, view)) != 0 || *view == NULL_TAG)
        return false;
    if (UF_OBJ_ask_name(*view, name) != 0)
        name[0] = '\0';
    return true;
}

// Flags are set but not cleared here, so the views add up and the caller must zero the array
// first. A view that uc6446 fails on is logged and skipped; the result is 0 regardless.
int get_visible_layers_in_3d_views(tag_t part, int flags[257])
{
    progress_debug("INFO : Cycling 3D views for layer status\n");
    tag_t view = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE];
    while (next_part_view(part, &view, name)) {
        // uc6446 takes the view by name, so one without a name cannot be asked.
        if (!name[0])
            continue;
        int kind = 0, layers[256];
        int status = uc6446(name, &kind, layers);
        if (status != 0) {
            progress_info("Error %d from uc6446 (layer mask) view %s (in get_visible_layers_in_3d_views)\n", status,
                          name);
            continue;
        }
        // The view's array counts from 0 and flags from 1: layers[4] equal to 1 sets flags[5].
        if (kind == 2)
            for (int k = 0; k < 256; k++)
                if (layers[k] == 1)
                    flags[k + 1] = 1;
    }
    return 0;
}

int set_part_laymask_ug(void)
{
    translator_option_state *o = &translator_options;
    int flags[257] = {0};
    tag_t part = UF_PART_ask_display_part();
    if (o->read_views > 0)
        get_visible_layers_in_3d_views(part, flags);
    int mask[257] = {0};
    int status = 0;
    std::string line;
    for (int layer = 1; layer <= 256; layer++) {
        int layer_status = 0;
        // Overwritten on each pass, so the status returned is that of layer 256; an earlier
        // failure does not stop the loop.
        status = UF_LAYER_ask_status(layer, &layer_status);
        if (layer_status >= 1 && layer_status <= 3)
            mask[layer] = 1;
        else
            mask[layer] = flags[layer] == 1 ? 2 : 0;
        bool end = layer % 10 == 9 || layer == 256;
        line += std::to_string(layer) + "(" + std::to_string(layer_status) + ")" + (end ? "\n" : " ");
        if (end) {
            progress_debug("%s", line.c_str());
            line.clear();
        }
    }
    progress_debug("INFO : Setting laymask for part (tag = %d)\n", (int)part);
    for (int layer = 1; layer <= 256; layer++)
        o->layer_mask[layer] = mask[layer];
    return status;
}
