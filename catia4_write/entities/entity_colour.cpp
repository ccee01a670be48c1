/*
 * Puts the colour from an entity's colour attribute on its written element, with colour 0 standing
 * in when the attribute is absent or not of kind 1; a failing set call is logged and becomes -1.
 */
#include "catia4_write/entities/entity_colour.h"

#include "catia4_write/elements/display_settings.h"
#include "frame/log/run_log.h"
#include "gco/store/attributes_numbered.h"

#include <cstdint>

int attach_cat_colour(cat_write_state *ws, gco_data *entries, int id, int *model, int *element)
{
    int32_t kind = 0, value = 0;
    int colour = 0;
    if (get_colour_attribute(entries, id, &kind, &value) == 0 && kind == 1)
        colour = value;
    int ier = 0;
    set_cat_colour(ws, model, element, &colour, &ier);
    if (ier != 0) {
        progress_error("Error in attachment of colour %d to entity %d\n", colour, *element);
        return -1;
    }
    if (ws->opts.debug_level == 1)
        progress_info("Colour %d attached to entity %d\n", colour, *element);
    return 0;
}
