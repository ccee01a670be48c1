// NX bodies read through the kernel body reader. The reader leaves kernel
// tags in the he_id of faces and edges; they are turned into NX tags here
// so that names, attributes and colours can be found again.
#include "nx_read/core/ps_solid.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"
#include "nx_read/core/brep_validate.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/face_features.h"
#include "nx_read/core/reader_state.h"
#include "parasolid/read/ps_body_reader.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_tag.h"

#include <cstdlib>

namespace {

// Reads NX bodies into the store through Parasolid and ties the new entries back to NX objects.
// RD_ps_solid_UG chooses the body to read, has RD_body append its entries, sets their layer, moves
// an occurrence where needed and last calls restore_nx_tags on the appended range. Until that step
// he_id holds kernel tags; the step swaps them for NX tags where NX knows the object and attaches
// names, attributes and colours. RD_solid_faces_UG and RD_face_surfaces_UG go face by face,
// sending each face as a sheet through the same function.
bool is_type(const gco_data &e, int a, int b = -1)
{
    return e.header && (e.header->entity_type == a || e.header->entity_type == b);
}

// The occurrence's 4x4 transform as the store's 4x3 matrix.
int occurrence_matrix(tag_t occurrence, double m[12])
{
    // NX's matrix multiplies column vectors and the store's multiplies row vectors, so the
    // rotation is transposed: t[0][1] lands in m[3]. The translation, NX's last column, becomes
    // m[9..11]. On failure m is not written.
    double t[4][4];
    if (UF_ASSEM_ask_transform_of_occ(occurrence, t) != 0)
        return -1;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i * 3 + j] = t[j][i];
    for (int j = 0; j < 3; j++)
        m[9 + j] = t[j][3];
    return 0;
}

// An entry that already has a colour gets it replaced, so no second colour attribute is added.
void put_face_colour(gco_data *entries, int k, int rgb)
{
    int32_t c, s;
    if (get_colour_attribute(entries, k, &c, &s) == 0) {
        if (qxl_debug_set)
            progress_debug("INFO : entity (%d) already has colour attr\n", k);
        set_colour_attribute_k_u(entries, k, 100, rgb, ATTR_KNOWN);
    } else {
        add_colour_attribute_k_u(entries, k, 100, rgb, ATTR_KNOWN);
    }
    if (qxl_debug_set)
        progress_debug("adding colour attribute (%d) to gco item %d\n", rgb, k);
}

// A face or edge entry: its NX tag, name, attributes and face features.
void restore_nx_object(gco_data *entries, int k, const char *kind, int layer, int colour, int *status_word,
                       gco_block *store)
{
    (void)layer, (void)colour, (void)status_word, (void)store;
    translator_option_state *o = &translator_options;
    // he_id still holds the kernel tag here; it is copied out before the NX tag overwrites it.
    tag_t ps = (tag_t)entries[k].he_id;
    tag_t nx = NULL_TAG;
    int rc = UF_PS_ask_object_of_ps_tag(ps, &nx);
    if (rc == 0 && nx != NULL_TAG) {
        entries[k].he_id = (int32_t)nx;
        if (qxl_debug_set) {
            char *handle = nullptr;
            UF_TAG_ask_handle_of_tag(nx, &handle);
            progress_debug("gco id (%d) - %s ps tag (%d) replaced with NX tag (%d) persis '%s'\n", k, kind, (int)ps,
                           (int)nx, handle ? handle : "");
            UF_free(handle);
        }
        if (o->read_names) {
            char name[UF_OBJ_NAME_BUFSIZE];
            int length = 0;
            get_ug_obj_name(&nx, &length, name);
            // An unnamed object gets no tag attribute.
            if (length > 0) {
                if (qxl_debug_set)
                    progress_debug("Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n", name, length,
                                   k);
                if (add_tag_attribute(entries, k, name) != 0)
                    progress_error("Error - Adding name '%s' as tag attr to gco ent %d\n", name, k);
            }
        }
        if (o->read_attrs) {
            int added = 0;
            get_ug_attr(entries, k, nx, &added);
        }
        return;
    }
    // A kernel tag left here could be taken for an NX tag, so he_id becomes 0. restore_nx_tags
    // then sees that there is no NX face to ask and falls back on the override or the body's
    // colour. When the query itself fails, tags of 1 or less bring no message.
    entries[k].he_id = 0;
    if (rc == 0)
        progress_info("Information - NULL NX tag returned for %s ps tag %d\n", kind, (int)ps);
    else if ((int)ps > 1)
        progress_error("Information - unable to get NX tag for %s ps tag %d, gco_id (%d)\n", kind, (int)ps, k);
}

// NX tags, names, attributes and colours of the entries the read added.
void restore_nx_tags(gco_block *store, int first, tag_t body, int ps_body, int layer, int colour, int body_rgb,
                     int override_rgb, int *status_word)
{
    // Only the body's own entries: a face's features may add primitives
    // behind them.
    const int end = store->num_ents;
    for (int k = first; k < end; k++) {
        // Fetched anew on each pass, since entries added for a face's features may have moved the
        // array.
        gco_data *entries = store->gco_data;
        gco_data &e = entries[k];
        // Entries with a negative he_id keep it and are passed over whole.
        if (!e.header || e.he_id < 0)
            continue;
        switch (e.header->entity_type) {
        case FACE:
        case EDGE: {
            bool face = e.header->entity_type == FACE;
            restore_nx_object(entries, k, face ? "face" : "edge", layer, colour, status_word, store);
            // Edges are done here; colours and features are for faces only.
            if (!face)
                break;
            entries = store->gco_data;
            int32_t nx = entries[k].he_id;
            // The first source with a valid colour wins: the override, the face's own, then the
            // body's. With an override of -1, a face colour that gives -1 and a body_rgb of 255,
            // the face gets 255.
            if (override_rgb >= 0) {
                put_face_colour(entries, k, override_rgb);
            } else if (nx > 1) {
                int type, subtype, lay, show, col, font, width;
                get_ug_display_info((tag_t)nx, &type, &subtype, &lay, &show, &col, &font, &width);
                if (qxl_debug_set)
                    progress_debug("entity (%d) has col (%d), ptype (%d), stype (%d)\n", (int)nx, col, type, subtype);
                int rgb = get_ug_colour_rgb(col);
                if (rgb >= 0)
                    put_face_colour(entries, k, rgb);
                else if (body_rgb >= 0)
                    put_face_colour(entries, k, body_rgb);
            } else if (body_rgb >= 0) {
                put_face_colour(entries, k, body_rgb);
            }
            // Features need the NX face, so a face whose tag was not found gets none. The call can
            // add entries to the store, so neither entries nor e is used after it.
            if (nx > 1 && translator_options.face_feat_attr)
                RD_face_features_UG(k, (tag_t)nx, layer, store, colour, status_word);
            break;
        }
        case BREPSOL:
        case OPENSOL: {
            if (qxl_debug_set) {
                tag_t nx = NULL_TAG;
                if (UF_PS_ask_object_of_ps_tag((tag_t)ps_body, &nx) == 0 && nx != NULL_TAG)
                    progress_debug("gco id (%d) - ps tag (%d) replaced with NX tag (%d)\n", k, ps_body, (int)nx);
                else
                    progress_debug("gco id (%d) - ps tag (%d) has no NX counterpart\n", k, ps_body);
            }
            // The caller's tag is stored, not that of the prototype or rebuilt body that was
            // actually read. apply_mprops_ug finds a measured solid's entry by comparing this
            // value.
            e.he_id = (int32_t)body;
            if (e.header->usage == 'n' && body_rgb >= 0) {
                int32_t c, s;
                // A colour already present is kept here, whereas put_face_colour replaces that of
                // a face.
                if (get_colour_attribute(entries, k, &c, &s) != 0)
                    add_colour_attribute_k_u(entries, k, 100, body_rgb, ATTR_KNOWN);
            }
            break;
        }
        case TCYLINDER:
        case SREVOLUTION:
        case VERTEX:
        case CYLINDER:
        case CONE:
        case SPHERE:
        case TORUS:
            // No NX counterpart is looked up for these entries, so a positive tag left by the
            // reader is cleared.
            if (e.he_id > 0)
                e.he_id = 0;
            else if (qxl_debug_set)
                progress_debug("gco id (%d), type %d has he_id = %d\n", k, (int)e.header->entity_type, (int)e.he_id);
            break;
        default:
            break;
        }
    }
}

}  // namespace

// Appends one body to the store: 0, or nonzero after a failure. A colour_override of 0 means none;
// the body's own colour then applies, and layer 0 stands for the body's layer. With an override
// the layer is used as passed, 0 included.
int RD_ps_solid_UG(tag_t body, int layer, gco_block *store, int *status_word, int colour_override)
{
    translator_option_state *o = &translator_options;
    // Entries from this index on are the ones this read added; the layer, transform and tag steps
    // below all start from it.
    int first = store->num_ents;
    int colour = colour_override, body_rgb;
    int override_rgb = -1;
    if (colour_override == 0) {
        int type, subtype, lay, show, font, width;
        get_ug_display_info(body, &type, &subtype, &lay, &show, &colour, &font, &width);
        if (qxl_debug_set)
            progress_debug("body id (%d) has colour (%d), ptype (%d), stype (%d)\n", (int)body, colour, type, subtype);
        body_rgb = get_ug_colour_rgb(colour);
        if (layer == 0)
            layer = lay;
    } else {
        body_rgb = get_ug_colour_rgb(colour_override);
        override_rgb = body_rgb;
    }
    // Parasolid lengths are in metres, so this is the number of part units in a metre: an
    // effective factor of 25.4 gives about 39.37.
    o->scale_factor = 1000.0 / effective_units_factor(o->units_factor);
    bool occurrence = UF_ASSEM_is_occurrence(body);
    // An occurrence takes its geometry from its prototype, so the prototype is read. body itself
    // stays in use for display data, the transform and he_id.
    tag_t read = occurrence ? UF_ASSEM_ask_prototype_of_occ(body) : body;
    int type = 0, subtype = 0;
    check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(read, &type, &subtype));
    if (o->regen_brep && type == 70 && subtype == 0) {
        tag_t rebuilt = NULL_TAG;
        // If no rebuilt body comes back, the read goes on with the one at hand.
        if (validate_brep_topology_ug(read, &rebuilt) == 0 && rebuilt != NULL_TAG)
            read = rebuilt;
    }
    if (o->heal_nx_read)
        heal_brep_body_ug(read);
    tag_t ps = NULL_TAG;
    int rc = UF_PS_ask_ps_tag_of_object(read, &ps);
    if (rc != 0) {
        progress_error("Error asking PS tag of UG body, code is %d\n", rc);
        o->read_status = 1;
    }
    // Gives RD_body a status word to write to when the caller passes null.
    int merge = 0;
    // ps starts as NULL_TAG, so a failed query that leaves it alone ends here without a call to
    // RD_body.
    if ((int)ps <= 0 || RD_body((int)ps, store, status_word ? status_word : &merge) != 0) {
        if ((int)ps > 0)
            progress_error("Error reading geometry objects from ParaSolids body\n");
        o->read_status = 1;
        return -1;
    }
    for (int k = first; k < store->num_ents; k++)
        if (store->gco_data[k].header)
            store->gco_data[k].header->layer_number = layer;
    // The geometry came in the prototype's coordinates, so under these options each new solid or
    // sheet body is moved to the occurrence's place.
    if (!o->read_dittos && o->ref_set == 1 && occurrence) {
        double m[12];
        if (occurrence_matrix(body, m) != 0) {
            progress_error("Error obtaining occurrence transform following PS read\n");
            o->read_status = 1;
            return -1;
        }
        for (int k = first; k < store->num_ents; k++) {
            if (!is_type(store->gco_data[k], BREPSOL, OPENSOL))
                continue;
            int moved = transform_brep_solid(store->gco_data, store->num_ents - 1, m, k);
            if (moved != 0) {
                progress_error("Error transforming solid following PS read\n");
                o->read_status = 1;
                return moved;
            }
        }
    }
    restore_nx_tags(store, first, body, (int)ps, layer, colour, body_rgb, override_rgb, status_word);
    return 0;
}

int RD_face_surfaces_UG(tag_t body, int layer, gco_block *store, int *status_word)
{
    uf_list_p_t list = nullptr;
    int rc = UF_MODL_ask_body_faces(body, &list);
    if (rc != 0) {
        progress_error("Error %d getting faces for UG body (tag %d)\n", rc, (int)body);
        return -1;
    }
    int nfaces = 0;
    UF_MODL_ask_list_count(list, &nfaces);
    // This value remains when the body has no faces at all.
    int result = -99;
    for (int i = 0; i < nfaces; i++) {
        tag_t face = NULL_TAG;
        result = UF_MODL_ask_list_item(list, i, &face);
        // One face that fails does not end the loop; the remaining faces are still read.
        if (result != 0) {
            progress_error("Error %d processing face list entities for UG body (tag %d)\n", result, (int)body);
            translator_options.read_status = 1;
            result = -1;
            continue;
        }
        tag_t sheet = NULL_TAG;
        // RD_ps_solid_UG reads bodies, not single faces, so the face is first extracted as a
        // temporary sheet.
        int extracted = UF_MODL_extract_face(face, 0, &sheet);
        int type, subtype, lay, show, colour, font, width;
        // The display data come from the original face, and its colour goes on as the override. A
        // colour of 0 means no override there, so the sheet's own colour is then looked up.
        get_ug_display_info(face, &type, &subtype, &lay, &show, &colour, &font, &width);
        if (qxl_debug_set)
            progress_read_ents("face body_tag (%d), col = %d, ptype = %d, stype = %d\n", (int)face, colour, type,
                               subtype);
        if (extracted != 0 || sheet == NULL_TAG) {
            progress_error("Error in creating solid surface for face %d\n", i);
            translator_options.read_status = 1;
            result = -1;
            continue;
        }
        progress_read_ents("Solid %d face %d surface id %d\n", (int)body, i, (int)sheet);
        int read = RD_ps_solid_UG(sheet, layer, store, status_word, colour);
        // The sheet served the read only: the part is left as it was.
        UF_OBJ_delete_object(sheet);
        if (read != 0) {
            progress_error("Error %d reading Solid %d face %d surface id %d\n", read, (int)body, i, (int)sheet);
            translator_options.read_status = 1;
            result = -1;
        }
    }
    UF_MODL_delete_list(&list);
    return result;
}

int RD_solid_faces_UG(tag_t body, int layer, gco_block *store, int *status_word)
{
    int failed = 1, is_body = 0, option = 1;
    uf6542(&body, &option, &failed, &is_body);
    // Stops before any face is extracted unless the query succeeds and reports a body. The result
    // is the same -99 that RD_face_surfaces_UG gives for a body without faces.
    if (failed != 0 || is_body != 1)
        return -99;
    return RD_face_surfaces_UG(body, layer, store, status_word);
}

int add_tag_to_list(tag_t tag, tag_t **list, int *count, int *capacity)
{
    // Growth starts one slot early, so a spare slot remains after each append: a capacity of 100
    // becomes 200 when count is 99. A null list with capacity 0 also works, as realloc then
    // allocates. If memory fails, list, count and capacity stay as they were.
    if (*count >= *capacity - 1) {
        int grown = *capacity + 100;
        tag_t *bigger = static_cast<tag_t *>(realloc(*list, sizeof(tag_t) * (size_t)grown));
        if (!bigger)
            return -1;
        *list = bigger;
        *capacity = grown;
    }
    (*list)[(*count)++] = tag;
    return 0;
}
