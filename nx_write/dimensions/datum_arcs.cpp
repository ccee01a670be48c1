// Radius dimension objects made arcs.
#include "nx_write/dimensions/datum_arcs.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>

namespace {

// Sees to it that a radius dimension has an arc to attach to. ensure_object_is_arc leaves a conic
// datum or a circular edge in place; otherwise it takes the datum's curve, turns a pcurve into a
// conic where the tolerance allows, writes that to NX and puts the new tag into the drafting
// object. A curve of the model realm is written in model display, with a return to the drawing
// afterwards when there is one.
const int CIRCULAR_EDGE = 3002;

// Gives -1 for a negative id or an entry without header or entity, which spares callers the null
// checks. The upper end is not tested, so an id must lie within the store.
int type_of(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header && entries[id].entity ? entries[id].header->entity_type : -1;
}

void name_object(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    ask_ug_obj_name(object, name, &length);
    // An existing name is kept; only a nameless object is given one.
    if (length > 0) {
        progress_debug("<DIM_INFO> - Datum object %d is named %s\n", (int)object, name);
        return;
    }
    set_ent_name_ug(object);
    progress_debug("<DIM_INFO> - Datum object %d named ENT%d\n", (int)object, (int)object);
}

// The curve tolerance of a pcurve taken for an arc, in part units.
double arc_tolerance()
{
    double tol = 0.01;
    if (const char *value = std::getenv("QXL_SIMPLIFY_TOL")) {
        // The variable replaces the default before the unit conversion; text that is no number
        // reads as 0.
        tol = std::atof(value);
        progress_debug("<DIM_INFO> - User supplied curve to arc tol = %f\n", tol);
    }
    double factor = effective_units_factor(translator_options.units_factor);
    // With a factor of 25.4 the default 0.01 becomes about 0.0004 part units.
    return tol / factor;
}

}  // namespace

int ensure_object_is_arc(gco_data *entries, int datum_id, int drawing_id, UF_DRF_object_t *object)
{
    if (object->object_tag != NULL_TAG) {
        name_object(object->object_tag);
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(object->object_tag, &type, &subtype) == 0)
            progress_debug("<DIM_INFO> - Datum object %d is of UG type %d, %d\n", (int)object->object_tag, type,
                           subtype);
    }
    // The datum itself is the curve, unless it is an edge, which is replaced by its underlying
    // curve below.
    int curve = datum_id;
    switch (type_of(entries, datum_id)) {
    // The object is left as the caller filled it, association type included.
    case CONIC:
        return 0;
    case EDGE: {
        int edge_type = 0;
        int status = UF_MODL_ask_edge_type(object->object_tag, &edge_type);
        check_uf_status("UF_MODL_ask_edge_type", status);
        progress_debug("<DIM_INFO> - Datum edge '%d' is of UG type '%d'\n", (int)object->object_tag, edge_type);
        // The dimension can hold on to the edge itself, so no arc is made. If the query fails, the
        // edge is treated like a non-circular one and its curve is tried.
        if (status == 0 && edge_type == CIRCULAR_EDGE) {
            object->object_assoc_type = 2;
            return 0;
        }
        curve = static_cast<const edge *>(entries[datum_id].entity)->curvid;
        break;
    }
    default:
        break;
    }

    // `arc` may point into the store, which keeps ownership; only `converted` belongs to this
    // function and is freed at the end.
    conic *arc = nullptr, *converted = nullptr;
    // Only an edge's curve gets here as a conic, since a conic datum has already returned.
    if (type_of(entries, curve) == CONIC) {
        arc = static_cast<conic *>(entries[curve].entity);
    } else if (type_of(entries, curve) == PCURVE) {
        progress_debug("<DIM_INFO> - pcurve %d is realm %c, id %d\n", curve, entries[curve].header->realm,
                       (int)entries[curve].header->realm_id);
        // Failing here needs no clean-up of the display, which has not been switched yet.
        if (convert_pcurve_to_arc(static_cast<pcurve *>(entries[curve].entity), arc_tolerance(), &converted) != 0 ||
            !converted) {
            progress_debug("<DIM_INFO> - Unable to convert pcurve to arc for radial dim\n");
            return -1;
        }
        arc = converted;
    } else {
        return -1;
    }

    bool model = entries[curve].header->realm == 'm';
    int status = 0;
    if (model) {
        // The display state decides where NX puts the new arc, so the switch has to come before
        // wr_arc_ug.
        status = UF_DRAW_set_display_state(1);
        check_uf_status("UF_DRAW_set_display_state to model", status);
    }
    tag_t made = NULL_TAG;
    status = wr_arc_ug(arc, &made);
    if (status == 0 && made != NULL_TAG) {
        int blank = finish_anchor_object_ug(made);
        if (model)
            progress_debug("<DIAGS> - Arc created in model realm (tag %d), blank_status irc = %d\n", (int)made, blank);
        else
            progress_debug("<DIAGS> - Arc created (tag %d) in draw realm '%s'\n", (int)made,
                           drawing_id >= 0 && entries[drawing_id].entity
                               ? static_cast<const drawing *>(entries[drawing_id].entity)->name
                               : "");
        object->object_tag = made;
        object->object_assoc_type = 2;
        entries[curve].tg_id = (int32_t)made;
    } else if (status == 0) {
        status = -1;
    }
    // Done even when the arc failed, so that later work finds the drawing displayed. The arc's own
    // error wins over one from the return.
    if (model && drawing_id >= 0) {
        int back = return_to_drawing(entries, drawing_id, "ensure_object_is_arc");
        if (status == 0)
            status = back;
    }
    free_conic(&converted);
    return status;
}
