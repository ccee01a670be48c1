// Display of a written object from its entry: colour, line width and line
// font.
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/line_styles.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {
// Width rows share one code and are told apart by attribute name further down; the font is taken
// from its code alone.
const int attr_line_width = 11112;
const int attr_line_font = 11111;

bool is_curve(const gco_data &e)
{
    // An entry without a header gets type -1, so it is treated as no curve and the width and font
    // setters leave its object alone.
    int type = e.header ? e.header->entity_type : -1;
    return type == CONIC || type == STRING || type == PCURVE;
}
}  // namespace

int nx_width_of_mm(double mm)
{
    // The first bound above mm wins, so the rows must stay in ascending order. Bounds are
    // exclusive: 0.25 passes 0.249 and stops at 0.349, giving 7, and 0.249 itself also gives 7.
    static const struct {
        double below;
        int code;
    } widths[] = {{0.13, 10}, {0.179, 5},  {0.249, 6},  {0.349, 7}, {0.499, 8},
                  {0.699, 9}, {0.999, 10}, {1.399, 11}, {1.999, 12}};
    for (const auto &w : widths)
        if (mm < w.below)
            return w.code;
    // Reached from 1.999 mm upwards.
    return 13;
}

int nx_width_of_code(int value)
{
    switch (value) {
    case 1:
        return UF_OBJ_WIDTH_THIN;
    case 3:
        return UF_OBJ_WIDTH_THICK;
    default:
        // Takes 2 and also every value with no case of its own, such as 0 or 7.
        return UF_OBJ_WIDTH_NORMAL;
    }
}

int set_entity_colour_ug(gco_data *entries, int index, tag_t tag)
{
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, index, &kind, &value) != 0) {
        const char *def = getenv("QX_DEF_NO_COLOUR");
        if (!def)
            return -1;
        // atoi turns a text that does not start with a number into 0, and that 0 is then set as
        // the colour.
        int colour = atoi(def);
        if (check_uf_status("no colour - UF_OBJ_set_color", UF_OBJ_set_color(tag, colour)) != 0)
            return -1;
        if (getenv("QXL_DEBUG"))
            progress_debug("<INFO> - Entity %d with no colour, has had its colour set to %d\n", (int)tag, colour);
        return colour;
    }
    UF_OBJ_disp_props_t props = {};
    check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props));
    // A negative value is no usable colour: the object keeps the one it has and the caller is told
    // that none was set.
    if (value < 0)
        return -1;
    int colour = 0;
    map_gco_colour_ug(kind, value, &colour);
    return check_uf_status("UF_OBJ_set_color", UF_OBJ_set_color(tag, colour)) == 0 ? colour : -1;
}

void set_curve_width_from_attrs_ug(gco_data *entries, int index, tag_t tag)
{
    const gco_data &e = entries[index];
    if (!is_curve(e) || !e.attributes)
        return;
    // The first usable row of each name is kept and later duplicates are ignored. Both are
    // collected before choosing, so the order of the rows in the entry does not matter.
    const Gco_attribute *mm = nullptr, *code = nullptr;
    for (int r = 0; r < e.attributes->count; r++) {
        const Gco_attribute &a = e.attributes->items[r];
        // Checking count and values here is what allows values[0] to be read below without another
        // test.
        if (a.code != attr_line_width || a.count < 1 || !a.values)
            continue;
        if (!mm && strcmp(a.name, "LINE_WIDTH_MM") == 0 && a.type == 'd')
            mm = &a;
        else if (!code && strcmp(a.name, "LINE_WIDTH") == 0 && a.type == 'i')
            code = &a;
    }
    // Millimetres win over the code when both are present. The range test limits only the message:
    // a width of 2.5 is still set, as code 13, but not logged.
    if (mm) {
        double w = mm->values[0].d;
        if (w >= 0.13 && w <= 2.0)
            progress_debug("INFO : line width = %f (mm)\n", w);
        check_uf_status("UF_OBJ_set_line_width (mm)", UF_OBJ_set_line_width(tag, nx_width_of_mm(w)));
    } else if (code && code->values[0].i > -1) {
        check_uf_status("UF_OBJ_set_line_width", UF_OBJ_set_line_width(tag, nx_width_of_code(code->values[0].i)));
    }
}

void set_curve_font_from_attrs_ug(gco_data *entries, int index, tag_t tag)
{
    if (!is_curve(entries[index]))
        return;
    int row = 0;
    if (get_attribute_index(entries, index, attr_line_font, &row) != 0)
        return;
    const Gco_attribute &a = entries[index].attributes->items[row];
    // The font must be exactly one integer; a list or another type is ignored, not cut to its
    // first value.
    if (a.type != 'i' || a.count != 1 || !a.values)
        return;
    int font = a.values[0].i;
    // Fonts outside 0..7 are passed over without a message and the object keeps its font.
    if (font >= 0 && font <= 7)
        check_uf_status("UF_OBJ_set_font for line", UF_OBJ_set_font(tag, font));
}
