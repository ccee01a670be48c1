// Point and string writers, and the line style of written curves.
#include "catia4_write/entities/point_writers.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/points_lines.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Writes a store point or string on its entity's layer and then hides the element if the entity is
// marked invisible. Both writers set the layer before creating anything and go on to the hiding
// step only after a successful write, so a refused no-show becomes their status. Line style is a
// separate step for an element that already exists, taken from the entity's visual attribute rows.
int hide_entity_element_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element, const char *warning)
{
    if (entry->header->visible != 'n')
        return 0;
    // 0 is the value that asks for no-show.
    int hidden = 0, ier = 0;
    set_cat_show(ws, model, element, &hidden, &ier);
    if (ier != 0)
        progress_warning("%s", warning);
    return ier;
}

// The tests run upwards, so each catches what the one before let through: 3 gives 3, 7 gives 5, 9
// gives 6. Zero and negative widths give 2.
int cat_width_thickness(int width)
{
    if (width == 1)
        return 1;
    if (width <= 2)
        return 2;
    if (width <= 4)
        return 3;
    if (width <= 6)
        return 4;
    if (width <= 8)
        return 5;
    return 6;
}

int wr_point_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    point *p = static_cast<point *>(entry->entity);
    double x = p->x, y = p->y, z = p->z;
    int status = 0;
    cat_create_point(ws, model, &x, &y, &z, element, &status);
    if (status == 0)
        status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow point\n");
    return status;
}

int wr_string_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    bool debug = ws->opts.debug_level == 4;
    set_cat_layer(ws, model, &layer, &ier);
    if (debug)
        progress_debug("DEBUG string layer %d\n", layer);
    int status = wr_str_catia(ws, model, static_cast<const string *>(entry->entity), element);
    if (debug)
        progress_debug("DEBUG string show %d\n", entry->header->visible == 'n' ? 0 : 1);
    // A string without sections succeeds with element -3, and there is then nothing to hide.
    if (status == 0 && *element > 0)
        status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow string\n");
    if (debug)
        progress_debug("DEBUG string entity %d\n", *element);
    return status;
}

int set_line_style_catia(cat_write_state *ws, int *model, int *element, gco_data *entries, int, int id)
{
    int error = 0, pos = -1, font = 0, width = 0;
    bool taken = false;
    // Goes through the rows of code 2 until one has at least seven values, -1 in the first and a
    // nonzero font. A row that cannot be read sets error 1 but does not end the search.
    while (!taken && find_entity_attribute(entries, id, 2, &pos) == 0) {
        int32_t values[8] = {0};
        int n = 8;
        if (get_int_arr_attribute(entries, id, pos, &n, values) != 0) {
            progress_error("Error retrieving ENT_VIS_ATTR for gco entity %d\n", id);
            error = 1;
        } else if (n >= 7 && values[0] == -1 && values[5] != 0) {
            font = values[5];
            width = values[6];
            taken = true;
        }
    }
    // Without a fitting row the element keeps the style it was created with.
    if (!taken)
        return error;
    int type = map_font_catia(font), ier = 0;
    set_cat_linetype(ws, model, element, &type, &ier);
    if (ier != 0) {
        progress_error("ERROR failure to modify line style\n");
        error = ier;
    }
    int thickness = cat_width_thickness(width);
    // Thickness is tried even after the line type was refused; if both fail, the thickness code is
    // the one returned.
    ier = 0;
    set_cat_thickness(ws, model, element, &thickness, &ier);
    if (ier != 0) {
        progress_error("ERROR failure to modify line thickness\n");
        error = ier;
    }
    return error;
}
