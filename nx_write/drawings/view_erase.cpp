// Erasing in a view what the CATIA view did not show: the view's entity
// type mask and bitmask, the entity's whole-curve blanking attributes, and
// for an open solid any of its faces or their surfaces. Bodies, features
// and the edges and faces of an already erased body are handled apart.
#include "nx_write/drawings/view_erase.h"

#include <cmath>
#include <cstdint>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "nx_read/views/view_vis_types.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// Decides from the stored records whether an entity is hidden in a view, and if so erases the NX
// object its tag names. erase_ent_in_view_ug drives this: it tries the type mask, then the view's
// bitmask and the blanking attributes, then the faces of an open solid, and stops at the first
// hit. It then picks the erasure by NX type: body, component occurrence or single object. The
// records come from the VIEW entry, but the erasure goes to the view named by
// current_view_name_ug, so the caller must have made that the matching view. Failures are logged,
// and those returned as a status also set write_status.
bool live(const gco_data *entries, int count, int id)
{
    return entries && id >= 0 && id < count && entries[id].he_id >= 0 && entries[id].header && entries[id].entity;
}

// 1 when one of the entity type's mask bits is hidden in the view.
bool hidden_by_type_mask(const view *v, int entity_type)
{
    // Mask bits that stand for each entity type. Types not listed have none and are never hidden
    // by the mask.
    static const int point_bits[] = {2}, conic_bits[] = {5, 6}, string_bits[] = {3, 70}, pcurve_bits[] = {7, 8, 12};
    const int *bits = nullptr;
    int n = 0;
    switch (entity_type) {
    case POINT:
        bits = point_bits, n = 1;
        break;
    case CONIC:
        bits = conic_bits, n = 2;
        break;
    case STRING:
        bits = string_bits, n = 2;
        break;
    case PCURVE:
        bits = pcurve_bits, n = 3;
        break;
    default:
        return false;
    }
    for (int k = 0; k < n; k++) {
        int b = bits[k];
        // The mask is an array of 16-bit words with the highest bit first, and a cleared bit means
        // hidden. Bit 70 is in word 4 (70 / 16) at shift 9 (15 - 6). A missing mask, or a bit at
        // or beyond entity_mask_count, counts as shown; the range test must come before the array
        // is read.
        if (v->entity_mask && b < v->entity_mask_count && !((v->entity_mask[b / 16] >> (15 - b % 16)) & 1))
            return true;
    }
    return false;
}

// Rules 2 and 3 for one entity: the view's bitmask, then its blanking
// attributes.
bool erased_by_records(gco_data *entries, int count, int id, int view_index)
{
    // The cast relies on view_index being a live VIEW entry, which erase_ent_in_view_ug checks
    // before it calls here.
    const view *v = static_cast<const view *>(entries[view_index].entity);
    return is_ent_erased_in_view(entries[view_index].attributes, id) ||
           is_ent_blanked_in_view(NULL_TAG, entries, count, id, v->number);
}

// 1 when the loaded part of a part occurrence holds an object that a view
// draws and that an erasure of the component would reach (not its solid
// bodies, which are erased as bodies, nor its WCS, which only the display
// part shows).
bool occurrence_part_shows_objects(tag_t occurrence)
{
    // The objects belong to the prototype part, not to the occurrence, so the search runs over the
    // prototype. With no prototype, or one equal to the occurrence itself, there is nothing to
    // search.
    tag_t part = UF_ASSEM_ask_prototype_of_occ(occurrence);
    if (part == NULL_TAG || part == occurrence)
        return false;
    for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
        int type = 0, subtype = 0;
        // An object whose type cannot be read is passed over, and the first one that qualifies
        // ends the search.
        if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && is_view_vis_type_ug(type, subtype) &&
            !(type == UF_solid_type && subtype == 0) &&
            !(type == UF_coordinate_system_type && subtype == UF_csys_wcs_subtype))
            return true;
    }
    return false;
}

}  // namespace

int read_ent_vis_attr(const Gco_attribute *item, ent_vis_attr *out)
{
    // An item with another code, fewer than eight cells or no values is refused before out is
    // touched, so on -1 the caller's structure holds nothing usable.
    if (!item || item->code != ENT_VIS_ATTR_CODE || item->count < 8 || !item->values)
        return -1;
    const gco_attr_cell *c = item->values;
    out->view_number = c[0].i;
    out->start_segment = c[1].i;
    out->start_parameter = c[2].d;
    out->end_segment = c[3].i;
    out->end_parameter = c[4].d;
    out->line_font = c[5].i;
    out->line_thickness = c[6].i;
    out->line_colour = c[7].i;
    return 0;
}

int is_ent_blanked_in_view(tag_t, gco_data *entries, int count, int id, int view_number)
{
    // An id outside the store or an entry without header or entity counts as not blanked, so
    // callers may pass unchecked references.
    if (!live(entries, count, id))
        return 0;
    const attributes *list = entries[id].attributes;
    for (int k = 0; list && k < list->count; k++) {
        ent_vis_attr a;
        if (list->items[k].code != ENT_VIS_ATTR_CODE || read_ent_vis_attr(&list->items[k], &a) != 0)
            continue;
        if (nx_writer.debug)
            progress_debug("INFO : gco id %d (type %d), font %d, params (%f %f) in view num %d (%d)\n", id,
                           entries[id].header->entity_type, a.line_font, a.start_parameter, a.end_parameter,
                           a.view_number, view_number);
        // The font must be 0 and the stretch must run from 0 to 1 within segment 0, each end
        // within 0.0001. A stretch from 0.00005 to 0.99995 blanks the entity; one from 0 to 0.5
        // hides only a part and does not count here.
        if (a.view_number == view_number && a.line_font == 0 && a.start_segment == 0 && a.end_segment == 0 &&
            fabs(a.start_parameter) < 0.0001 && fabs(a.end_parameter - 1.0) < 0.0001) {
            if (nx_writer.debug)
                progress_debug("INFO : gco id %d is totally blanked in view number %d\n", id, view_number);
            return 1;
        }
    }
    if (entries[id].header->entity_type == EDGE) {
        const edge *e = static_cast<const edge *>(entries[id].entity);
        if (nx_writer.debug)
            progress_debug("INFO : checking vis attrs of edge curve %d\n", e->curvid);
        // An edge without a blanking attribute of its own takes the answer of its curve. The curve
        // must be another entry and not an EDGE itself, so the recursion goes one level deep and
        // cannot loop.
        if (e->curvid != id && live(entries, count, e->curvid) && entries[e->curvid].header->entity_type != EDGE)
            return is_ent_blanked_in_view(NULL_TAG, entries, count, e->curvid, view_number);
    }
    return 0;
}

int is_parent_body_erased(gco_data *entries, int id, tag_t object, const char *view_name)
{
    // Tag 0 and tag -1 are turned away before any NX query. The caller treats this -1 like an
    // erased body and leaves the object alone.
    if (object == 0 || object == static_cast<tag_t>(-1)) {
        if (nx_writer.debug)
            progress_warning("Warning - Object tag passed to 'is_parent_body_erased' is invalid (%d)\n",
                             static_cast<int>(object));
        return -1;
    }
    tag_t view_tag = NULL_TAG, body = NULL_TAG;
    if (check_uf_status("UF_VIEW_ask_tag_of_view_name", UF_VIEW_ask_tag_of_view_name(view_name, &view_tag)) != 0)
        return 0;
    // The stored type selects the query: EDGE asks for the edge's body, while anything else is
    // treated as a face. The id is not range-checked here, so it must be a valid index whenever
    // entries is given.
    int type = entries && entries[id].header ? entries[id].header->entity_type : 0;
    int status = type == EDGE ? UF_MODL_ask_edge_body(object, &body) : UF_MODL_ask_face_body(object, &body);
    if (check_uf_status(type == EDGE ? "UF_MODL_ask_edge_body" : "UF_MODL_ask_face_body", status) != 0 ||
        body == NULL_TAG)
        return 0;
    int n = 0;
    UF_VIEW_vde_data_p_t edits = nullptr;
    if (UF_VIEW_ask_vde_data(body, &n, &edits) != 0)
        return 0;
    if (nx_writer.debug)
        progress_debug("INFO : %d view dep edits of body %d\n", n, static_cast<int>(body));
    int erased = 0;
    // An edit counts only if it belongs to this view and has font 0; the same body may carry edits
    // for other views, or edits that merely restyle it.
    for (int k = 0; k < n && !erased; k++)
        erased = edits[k].view_tag == view_tag && edits[k].font == 0;
    // UF allocated the edit list, so UF_free releases it, after the last read of edits.
    UF_free(edits);
    if (erased && nx_writer.debug)
        progress_debug("INFO : Body is erased in view '%s'\n", view_name);
    return erased;
}

int erase_body_in_view_ug(tag_t body, const char *view_name)
{
    if (nx_writer.debug)
        progress_debug("<INFO> - Body '%d' erased in view '%s'\n", static_cast<int>(body), view_name);
    // A failed uc6400 is logged here and goes no further: the caller gets 0 and does not set
    // write_status for it.
    int status = uc6400(view_name, body);
    if (status != 0)
        progress_error("Error %d erasing UG body (tag %d) from view %s\n", status, static_cast<int>(body), view_name);
    return 0;
}

int erase_component_in_view_ug(tag_t occurrence, const char *view_name)
{
    if (occurrence == NULL_TAG)
        return 0;
    // result keeps the last failure even if later objects succeed, so one bad object does not stop
    // the rest from being erased.
    int result = 0, listed = 0;
    for (tag_t object = UF_ASSEM_cycle_ents_in_part_occ(occurrence, NULL_TAG); object != NULL_TAG;
         object = UF_ASSEM_cycle_ents_in_part_occ(occurrence, object)) {
        // Counted before solid bodies are skipped: an occurrence that lists only solids has been
        // listed, and must not be reported as COMPONENT_NOT_LISTED below.
        listed++;
        int type = 0, subtype = 0;
        int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
        if (status == 0 && type == UF_solid_type && subtype == 0)
            continue;
        if (status == 0)
            status = uc6400(view_name, object);
        if (status != 0)
            result = status;
    }
    // An occurrence that lists nothing while its part holds objects the
    // view shows would otherwise stay drawn without a word.
    if (listed == 0 && occurrence_part_shows_objects(occurrence)) {
        progress_error(
            "Error - the objects of component occurrence %d cannot be listed, so they are not erased in "
            "view %s\n",
            static_cast<int>(occurrence), view_name);
        result = COMPONENT_NOT_LISTED;
    }
    return result;
}

int erase_ent_in_view_ug(gco_data *entries, int count, int id, int view_index)
{
    // Dead entries and a view_index that is not a VIEW are ignored with 0, so the casts below
    // hold.
    if (!live(entries, count, id) || !live(entries, count, view_index) ||
        entries[view_index].header->entity_type != VIEW)
        return 0;
    const view *v = static_cast<const view *>(entries[view_index].entity);
    const int type = entries[id].header->entity_type;
    const int layer = entries[id].header->layer_number;
    bool erased = false;
    // The type mask is consulted only when source_system is 0; the other records apply for every
    // source.
    if (nx_writer.source_system == 0 && hidden_by_type_mask(v, type)) {
        erased = true;
        if (nx_writer.debug)
            progress_debug("INFO : gco entity %d (type %d) is erased in view '%s'\n", id, type, v->name ? v->name : "");
    }
    if (!erased)
        erased = erased_by_records(entries, count, id, view_index);
    if (!erased && type == OPENSOL) {
        const brep *b = static_cast<const brep *>(entries[id].entity);
        int total = 0;
        // faceid is one flat list over all shells, so its length is the sum of the shell counts:
        // shells of 6 and 4 faces give 10 entries. A missing nfaces leaves the total at 0 and the
        // face loop does not run.
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces ? b->nfaces[s] : 0;
        for (int f = 0; f < total && !erased && b->faceid; f++) {
            int face_id = b->faceid[f];
            if (!live(entries, count, face_id))
                continue;
            // hit is the entry that caused the erasure, either the face or its surface, and -1 if
            // neither is hidden. One hit is enough to erase the whole open solid.
            int hit = face_id;
            if (!erased_by_records(entries, count, face_id, view_index)) {
                hit = -1;
                if (entries[face_id].header->entity_type == FACE) {
                    int surface = static_cast<const face *>(entries[face_id].entity)->surfid;
                    if (live(entries, count, surface) && erased_by_records(entries, count, surface, view_index))
                        hit = surface;
                }
            }
            if (hit >= 0) {
                erased = true;
                if (nx_writer.debug)
                    progress_debug(
                        "<DIAGS> - opensol, gco id '%d', has face/surfid (gco %d, tg_id %d) erased in view\n", id, hit,
                        entries[hit].tg_id);
            }
        }
    }
    if (!erased) {
        if (nx_writer.debug)
            progress_debug("<DIAGS> gco_id (%d layer %d) NOT erased in view\n", id, layer);
        return 0;
    }
    const char *view_name = current_view_name_ug();
    if (nx_writer.debug)
        progress_debug("<DIAGS> gco_id (%d, layer %d, type %d) erased in view %s\n", id, layer, type, view_name);
    tag_t object = static_cast<tag_t>(entries[id].tg_id);
    int nx_type = 0, nx_subtype = 0;
    // The NX type decides how to erase. If it cannot be read, the branches below are skipped and
    // the failing status falls through to the final report and return.
    int status = UF_OBJ_ask_type_and_subtype(object, &nx_type, &nx_subtype);
    if (status != 0) {
        progress_error("Error %d getting object type for gco entity %d, UG tag %d (status %d)\n", status, id,
                       entries[id].tg_id, UF_OBJ_ask_status(object));
        check_uf_status("UF_OBJ_ask_type_and_subtype", status);
        translator_options.write_status = 1;
    } else if (nx_writer.debug) {
        progress_debug("<DIAGS> gco_id %d of type %d, subtype %d\n", id, nx_type, nx_subtype);
    }
    if (status == 0 && nx_type == UF_solid_type && nx_subtype == 0) {
        status = erase_body_in_view_ug(object, view_name);
    } else if (status == 0 && nx_type == UF_component_type && nx_subtype == 1) {
        status = erase_component_in_view_ug(object, view_name);
    } else if (status == 0) {
        // An edge or face of a body already erased in this view needs no edit of its own. The test
        // is for non-zero, so an invalid tag (-1) also ends here, with 0.
        if ((type == EDGE || type == FACE) && is_parent_body_erased(entries, id, object, view_name) != 0)
            return 0;
        // The name serves the trace alone. An object without one is given a name by
        // set_ent_name_ug, but this buffer is not read again.
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (nx_writer.debug && UF_OBJ_ask_name(object, name) != 0)
            set_ent_name_ug(object);
        status = uc6400(view_name, object);
        // Status 3 on a feature leads to a second attempt through the body it belongs to. If that
        // body is found and is a solid, the result of its erasure replaces the 3; otherwise the 3
        // stays and is reported below.
        if (status == 3 && nx_type == UF_feature_type) {
            tag_t body = NULL_TAG;
            if (check_uf_status("calling UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(object, &body)) == 0) {
                int bt = 0, bs = 0;
                UF_OBJ_ask_type_and_subtype(body, &bt, &bs);
                if (nx_writer.debug)
                    progress_debug("<DIAGS> body tag %d for feature %d - type %d, stype %d\n", static_cast<int>(body),
                                   static_cast<int>(object), bt, bs);
                if (bt == UF_solid_type && bs == 0)
                    status = erase_body_in_view_ug(body, view_name);
            }
        } else if (status == 0 && nx_writer.debug) {
            progress_debug("<DIAGS> gco_id %d (name '%s') successfully erased from  view %s\n", id, name, view_name);
        }
        if (status != 0)
            progress_error("Error %d calling uc6400 for UG ent %d (type %d, stype %d)\n", status, entries[id].tg_id,
                           nx_type, nx_subtype);
    }
    if (status != 0) {
        progress_error("Error %d erasing gco entity %d, (type %d, stype %d), UG tag %d from view %d\n", status, id,
                       nx_type, nx_subtype, entries[id].tg_id, view_index);
        translator_options.write_status = 1;
    }
    return status;
}
