// The sketch reader. A sketch is read whole or not at all: when one of its
// own enquiries fails every entry made for it is given back. Its
// dimensions and constraints are judged one by one: one that cannot be
// read is reported and left out, the sketch keeps the others.
#include "nx_read/features/sketch_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/sketch_objects.h"
#include "nx_read/features/sketch_dimensions.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *sketch_status_name(int status)
{
    switch (status) {
    case 1:
        return "Not evaluated";
    case 2:
        return "Under constrained";
    case 3:
        return "Well constrained";
    case 4:
        return "Over constrained";
    case 5:
        return "Inconsistently constrained";
    default:
        return "Unknown";
    }
}

// Gives back the entries from `from` up to `to`: their records, headers
// and attributes are released and they are fresh again, so that no later
// scan finds them; the store's count comes back when they were its last.
void give_back_entries(gco_block *store, int from, int to)
{
    if (store == nullptr || from < 0)
        return;
    if (to > store->num_ents)
        to = store->num_ents;
    for (int i = from; i < to; i++) {
        delete_gco_entity(store->gco_data, i);
        store->gco_data[i].he_id = GCO_ID_FREE;
        store->gco_data[i].tg_id = GCO_ID_FREE;
    }
    if (to == store->num_ents && from < to)
        store->num_ents = from;
}

// A header of a sketch's own entry.
void put_header(gco_data *e, int type, int layer, tag_t tag)
{
    e->header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'g');
    e->relations = nullptr;
    e->attributes = nullptr;
    e->he_id = (int32_t)tag;
    e->tg_id = 0;
}

// A tag list of NX's, released when done.
struct nx_tags {
    int n = 0;
    tag_t *t = nullptr;
    ~nx_tags() { UF_free(t); }
};

// Drops the NX colour 0 (no colour of its own) and colours NX cannot
// convert.
void put_colour(gco_block *store, int id, int colour)
{
    const int rgb = get_ug_colour_rgb(colour);
    if (rgb >= 0)
        add_colour_attribute(store->gco_data, id, 100, rgb);
}

}  // namespace

int RD_curve_by_type_UG(tag_t curve, gco_data *entry, int *gco_type)
{
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    get_ug_display_info(curve, &type, &subtype, &layer, &show, &colour, &font, &width);
    switch (type) {
    case UF_line_type:
        *gco_type = STRING;
        return RD_line_UG(curve, entry);
    case UF_circle_type:
        *gco_type = CONIC;
        return RD_arc_UG(curve, entry);
    case UF_conic_type:
        *gco_type = CONIC;
        return RD_conic_UG(curve, entry);
    case UF_spline_type:
        *gco_type = PCURVE;
        return RD_spline_UG(curve, entry);
    default:
        progress_error("Error - unsupported curve type %d\n", type);
        return -1;
    }
}

int RD_sketch_features_UG(gco_block *store, int next_gco_id, tag_t sketch, std::vector<int> *ids)
{
    ids->clear();
    nx_tags features;
    int status = check_uf_status("Failure to ask sketch features",
                                 UF_SKET_ask_sketch_features(sketch, &features.n, &features.t));
    if (status != 0)
        return status;
    for (int i = 0; i < features.n; i++) {
        const tag_t f = features.t[i];
        char *name = nullptr, *type = nullptr;
        status = check_uf_status("Failure to ask sketch feature name", UF_MODL_ask_feat_name(f, &name));
        if (status == 0)
            status = check_uf_status("Failure to ask sketch feature type", UF_MODL_ask_feat_type(f, &type));
        if (status != 0) {
            UF_free(name);
            UF_free(type);
            break;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> SKETCH FEAT : Tag = %d Name = %s Type = %s GCO id ", (int)f, name, type);
        for (int k = 0; k < next_gco_id && k < store->num_ents; k++) {
            const gco_data &e = store->gco_data[k];
            if (e.header == nullptr || e.he_id != (int32_t)f || e.header->entity_type != PRIMSOL || e.entity == nullptr)
                continue;
            const int kind = static_cast<const psol *>(e.entity)->psol_type;
            if (kind == 6 || kind == 8 || kind == 27) {
                ids->push_back(k);
                if (qxl_debug_set)
                    progress_continue("%d", k);
                break;
            }
        }
        if (qxl_debug_set)
            progress_continue("\n");
        UF_free(name);
        UF_free(type);
    }
    return status;
}

int RD_sketch_geometry_UG(gco_block *store, int *next_gco_id, tag_t sketch, std::vector<tag_t> *tags,
                          std::vector<int> *ids)
{
    tags->clear();
    ids->clear();
    nx_tags geoms;
    int status =
        check_uf_status("Failure to ask sketch geometry", UF_SKET_ask_geoms_of_sketch(sketch, &geoms.n, &geoms.t));
    if (status != 0)
        return status;
    for (int i = 0; i < geoms.n; i++) {
        const tag_t g = geoms.t[i];
        int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(g, &type, &subtype, &layer, &show, &colour, &font, &width);
        const int gco_type = map_ug_geom_type_to_gco(type, subtype);
        int id = -1;
        for (int k = 0; gco_type != 0 && k < *next_gco_id && k < store->num_ents; k++) {
            const gco_data &e = store->gco_data[k];
            if (e.header != nullptr && e.he_id == (int32_t)g && e.header->entity_type == gco_type) {
                id = k;
                break;
            }
        }
        if (id < 0) {
            int (*reader)(tag_t, gco_data *) = nullptr;
            const char *kind = "";
            switch (type) {
            case UF_line_type:
                reader = RD_line_UG;
                kind = "line";
                break;
            case UF_circle_type:
                reader = RD_arc_UG;
                kind = "circle";
                break;
            case UF_conic_type:
                reader = RD_conic_UG;
                kind = "conic";
                break;
            case UF_spline_type:
                reader = RD_spline_UG;
                kind = "b-curve";
                break;
            case UF_point_type:
                reader = RD_point_UG;
                kind = "point";
                break;
            case UF_solid_type:
                // A solid's edge or face is carried with its body; one not
                // in the store has no reader here.
                progress_warning("WARNING : Sketch object is solid type (%d, %d) - cannot process \n", type, subtype);
                break;
            default:
                progress_warning("WARNING : Sketch object is of type %d - cannot process \n", type);
                break;
            }
            gco_data *e = reader != nullptr ? sketch_entry_at(store, *next_gco_id) : nullptr;
            if (e != nullptr) {
                const int k = *next_gco_id;
                if (reader(g, e) == 0 && e->entity != nullptr) {
                    put_header(e, gco_type, layer, (tag_t)std::abs((int)g));
                    put_colour(store, k, colour);
                    id = k;
                    *next_gco_id = k + 1;
                    print_processed_ent_ug(g, layer, kind, k, colour);
                } else {
                    progress_warning("WARNING : Sketch %s %d cannot be read\n", kind, (int)g);
                    give_back_entries(store, k, k + 1);
                }
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> SKETCH GEOM : gco id %d tag %d : type %d : sub_type %d (%s)\n", id, (int)g, type,
                           subtype, gco_type_name(gco_type));
        tags->push_back(g);
        ids->push_back(id);
    }
    return 0;
}

int RD_sketch_dimensions_UG(gco_block *store, int *next_gco_id, tag_t sketch, const std::vector<tag_t> &geom_tags,
                            const std::vector<int> &geom_ids, std::vector<int> *ids, std::vector<tag_t> *expressions)
{
    ids->clear();
    expressions->clear();
    nx_tags dims;
    int status =
        check_uf_status("Failure to ask sketch dimensions", UF_SKET_ask_dimensions_of_sketch(sketch, &dims.n, &dims.t));
    if (status != 0)
        return status;
    for (int i = 0; i < dims.n; i++) {
        const tag_t d = dims.t[i];
        int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(d, &type, &subtype, &layer, &show, &colour, &font, &width);
        tag_t exp = NULL_TAG;
        status = RD_sketch_dimension_UG(sketch, d, (int)geom_tags.size(), geom_tags.data(), geom_ids.data(), store,
                                        next_gco_id, &exp);
        if (status != 0) {
            // The objects read for it stay: the sketch's geometry may use them.
            progress_warning("WARNING : Sketch dimension %d not read\n", (int)d);
            continue;
        }
        const int k = *next_gco_id;
        gco_data *e = &store->gco_data[k];
        put_header(e, DIMENSION2, layer, d);
        if (colour != 0)
            put_colour(store, k, colour);
        print_processed_ent_ug(d, layer, "sketch dimension", k, colour);
        ids->push_back(k);
        expressions->push_back(exp);
        *next_gco_id = k + 1;
    }
    return status;
}

int RD_sketch_expressions_UG(gco_block *store, int next_gco_id, const std::vector<tag_t> &expressions,
                             std::vector<int> *ids)
{
    ids->clear();
    for (tag_t exp : expressions) {
        int id = -1;
        for (int k = 0; exp != NULL_TAG && k < next_gco_id && k < store->num_ents; k++) {
            const gco_data &e = store->gco_data[k];
            if (e.header != nullptr && e.he_id == (int32_t)exp && e.header->entity_type == EXPRESSION) {
                id = k;
                break;
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> SKETCH expression tag = %d GCO id = %d\n", (int)exp, id);
        ids->push_back(id);
    }
    return 0;
}

int RD_sketch_constraints_UG(gco_block *store, int *next_gco_id, tag_t sketch, const std::vector<tag_t> &geom_tags,
                             const std::vector<int> &geom_ids, std::vector<int> *ids)
{
    ids->clear();
    nx_tags cons;
    int status =
        check_uf_status("Failure to ask sketch constraints", UF_SKET_ask_geo_cons_of_sketch(sketch, &cons.n, &cons.t));
    if (status != 0)
        return status;
    for (int i = 0; i < cons.n; i++) {
        const tag_t c = cons.t[i];
        int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(c, &type, &subtype, &layer, &show, &colour, &font, &width);
        status = RD_sketch_constraint_UG(sketch, c, (int)geom_tags.size(), geom_tags.data(), geom_ids.data(), store,
                                         next_gco_id);
        if (status != 0) {
            progress_warning("WARNING : Sketch constraint %d not read\n", (int)c);
            continue;
        }
        const int k = *next_gco_id;
        gco_data *e = &store->gco_data[k];
        put_header(e, CONSTRAINT, layer, c);
        if (colour != 0)
            put_colour(store, k, colour);
        print_processed_ent_ug(c, layer, "sketch constraint", k, colour);
        ids->push_back(k);
        *next_gco_id = k + 1;
    }
    return status;
}

int RD_sketch_UG(gco_block *store, int *next_gco_id, tag_t sketch, char *name)
{
    if (store == nullptr || next_gco_id == nullptr || name == nullptr)
        return -1;
    const int s = *next_gco_id;
    if (sketch_entry_at(store, s) == nullptr)
        return -1;
    *next_gco_id = s + 1;
    name[0] = '\0';
    int type = 0, subtype = 0;
    int status = check_uf_status("Failure to ask sketch type", UF_OBJ_ask_type_and_subtype(sketch, &type, &subtype));
    if (status == 0)
        status = check_uf_status("Failure to ask sketch name", UF_OBJ_ask_name(sketch, name));
    if (status == 0 && (type != UF_sketch_type || subtype != UF_SKET_v13_subtype)) {
        if (type == UF_sketch_type && subtype == UF_SKET_pre_v13_subtype)
            progress_debug("<FEAT> SKETCH INFO : name %s : Pre-V13 Sketch REJECTED\n", name);
        else if (type == UF_sketch_type && subtype == UF_SKET_extracted_subtype)
            progress_debug("<FEAT> SKETCH INFO : name %s : Extracted Sketch REJECTED\n", name);
        status = -1;
    }
    if (status != 0) {
        give_back_entries(store, s, *next_gco_id);
        *next_gco_id = s;
        return status;
    }
    tag_t open = NULL_TAG;
    status = check_uf_status("Failure to initialize sketch", UF_SKET_initialize_sketch(name, &open));
    if (status != 0 || open == NULL_TAG) {
        if (status == 0) {
            UF_SKET_terminate_sketch();
            status = -1;
        }
        give_back_entries(store, s, *next_gco_id);
        *next_gco_id = s;
        return status;
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> SKETCH : (Type %d,%d) Tag = %d Name = %s\n", type, subtype, (int)open, name);
    UF_SKET_info_t info;
    status = check_uf_status("Failure to ask sketch info", UF_SKET_ask_sketch_info(open, &info));
    int sketch_state = 0, dof = 0;
    if (status == 0) {
        if (qxl_debug_set) {
            progress_debug("<FEAT> SKETCH INFO : sub_type %d : name %s : csys_tag %d\n", info.subtype, info.name,
                           (int)info.csys_tag);
            for (int r = 0; r < 4; r++)
                progress_debug("<FEAT> SKETCH INFO : csys : %f : %f : %f\n", info.csys[3 * r], info.csys[3 * r + 1],
                               info.csys[3 * r + 2]);
        }
        status = check_uf_status("Failure to ask sketch status", UF_SKET_ask_sketch_status(open, &sketch_state, &dof));
    }
    std::vector<int> prims, geom_ids, dim_ids, exp_ids, con_ids;
    std::vector<tag_t> geom_tags, exps;
    if (status == 0) {
        progress_info("SKETCH %s STATUS : %s - %d constraints required\n", name, sketch_status_name(sketch_state), dof);
        RD_sketch_features_UG(store, *next_gco_id, open, &prims);
        status = RD_sketch_geometry_UG(store, next_gco_id, open, &geom_tags, &geom_ids);
    }
    if (status == 0) {
        RD_sketch_dimensions_UG(store, next_gco_id, open, geom_tags, geom_ids, &dim_ids, &exps);
        RD_sketch_expressions_UG(store, *next_gco_id, exps, &exp_ids);
        RD_sketch_constraints_UG(store, next_gco_id, open, geom_tags, geom_ids, &con_ids);
        double cpln[9];
        for (int i = 0; i < 3; i++) {
            cpln[i] = info.csys[9 + i];
            cpln[3 + i] = info.csys[i];
            cpln[6 + i] = info.csys[3 + i];
        }
        struct sketch *rd =
            create_sketch(SKETCH_FULL, cpln, (int)prims.size(), prims.data(), (int)geom_ids.size(), geom_ids.data(),
                          (int)dim_ids.size(), dim_ids.data(), exp_ids.data(), (int)con_ids.size(), con_ids.data());
        if (rd == nullptr) {
            status = -1;
        } else {
            store->gco_data[s].entity = rd;
            if (qxl_debug_set)
                print_sketch(rd);
        }
    }
    check_uf_status("Failure to terminate sketch", UF_SKET_terminate_sketch());
    if (status != 0) {
        give_back_entries(store, s, *next_gco_id);
        *next_gco_id = s;
    }
    return status;
}

int RD_sketches_UG(gco_block *store, int *next_gco_id)
{
    const tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG || store == nullptr || next_gco_id == nullptr)
        return 0;
    int status = 0;
    for (tag_t k = NULL_TAG;;) {
        status = check_uf_status("Failure to cycle sketches", UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &k));
        if (status != 0 || k == NULL_TAG)
            break;
        if (UF_ASSEM_is_occurrence(k) && !translator_options.offditto)
            continue;
        const int s = *next_gco_id;
        char name[UF_OBJ_NAME_BUFSIZE];
        if (RD_sketch_UG(store, next_gco_id, k, name) != 0)
            continue;
        gco_data *e = &store->gco_data[s];
        e->header = create_entity_header(HEADER_FIELDS, SKETCH, 0, 'm', 'y', 'y', 'n');
        e->relations = nullptr;
        e->attributes = nullptr;
        e->he_id = (int32_t)k;
        e->tg_id = 0;
        add_tag_attribute(store->gco_data, s, name);
        print_processed_ent_ug(k, 0, "sketch", s, 0);
    }
    return status;
}
