// Size tolerances of true GD&T (nx_write/drawings/gdt_sizes.h).
#include "nx_write/drawings/gdt_sizes.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_ugopen/uf_gdt.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool is_face(const gco_data *entries, int num_ents, int id)
{
    return id >= 0 && id < num_ents && entries[id].header != nullptr && entries[id].header->entity_type == FACE;
}

}  // namespace

int write_size_tolerance_ug(gco_data *entries, int num_ents, const int32_t *gdt_list, int pos)
{
    const int id = gdt_list[pos];
    const int code = get_gdt_characteristic(entries, id, 1);
    double value = 0, upper = 0, lower = 0;
    if (get_gdt_size_values(entries, id, &value, &upper, &lower) != 0)
        value = upper = lower = 0;

    // The options' first list holds 5; its count stays as made.
    int option_five[1] = {5};
    UF_GDT_size_tolerance_t size;
    UF_GDT_init(UF_GDT_SIZE_RECORD, &size);
    switch (code) {
    case GDT_SIZE_DIAMETER:
        size.size_type = 3;
        break;
    case GDT_SIZE_DIRECTED:
        size.size_type = 1;
        break;
    case GDT_SIZE_RADIUS:
        size.size_type = 2;
        break;
    case GDT_SIZE_OTHER:
        size.size_type = 5;
        break;
    default:
        break;
    }
    size.nominal = value;
    size.upper = upper;
    size.lower = -lower;
    size.options.first = option_five;

    int32_t *assoc = nullptr, *links = nullptr;
    int nassoc = 0, nlinks = 0, marked = 0;
    get_dim2_associated_geometry(entries, num_ents, id, &assoc, &nassoc, &marked);
    get_size_tolerance_links(entries, id, &links, &nlinks);
    // The direction copies the size as it stands before a radius is made.
    std::vector<tag_t> along;
    UF_GDT_directed_t directed;
    UF_GDT_init(UF_GDT_DIRECTED_RECORD, &directed);
    if (nlinks > 0) {
        for (int k = 0; k < nlinks; k++)
            if (links[k] >= 0 && links[k] < num_ents)
                along.push_back((tag_t)entries[links[k]].tg_id);
        directed.kind = code == GDT_SIZE_DIRECTED ? 0 : 1;
        directed.size = size;
        directed.num_objects = (int)along.size();
        directed.objects = along.data();
    }
    const bool wants_direction = nlinks > 0 && (code == GDT_SIZE_DIRECTED || code == GDT_SIZE_OTHER);

    std::vector<tag_t> faces;
    int reference = -1;
    for (int k = 0; k < nassoc; k++)
        if (is_face(entries, num_ents, assoc[k])) {
            faces.push_back((tag_t)entries[assoc[k]].tg_id);
            if (reference < 0)
                reference = assoc[k];
        }
    for (int k = 0; k < nlinks; k++)
        if (is_face(entries, num_ents, links[k]))
            faces.push_back((tag_t)entries[links[k]].tg_id);
    if (faces.size() > 1 && code == GDT_SIZE_DIAMETER) {
        // Over several faces (halves of a cylinder) the size is a radius.
        size.size_type = 2;
        size.nominal = value / 2;
        size.upper = upper / 2;
        size.lower = lower / 2;
    }

    tag_t size_tag = NULL_TAG;
    bool added = false;
    int status = 0;
    tag_t feature = find_tol_feature_ug(entries, nassoc, assoc);
    if (feature != NULL_TAG) {
        progress_info("Add size tolerance feat_tag %d\n", (int)feature);
        tag_t made = NULL_TAG;
        status = UF_GDT_add_size_tolerance(feature, &size, &made);
        progress_info("Add size tolerance returns %d\n", status);
        progress_info("  toltype %d\n", code);
        added = status == 0;
        if (added && wants_direction)
            status = UF_GDT_set_directed_dimension(feature, &directed);
    } else {
        UF_GDT_feature_parms_t parms;
        UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
        char name[32] = "";
        if (reference >= 0)
            std::snprintf(name, sizeof name, "#%d", entries[reference].he_id);
        char blank[] = " ";
        parms.num_faces = (int)faces.size();
        parms.faces = faces.data();
        parms.name.name = name;
        parms.name.description = blank;
        int zone = 0, type = 0;
        if (reference >= 0 && get_tol_feature_type_ug(entries, reference, &zone, &type) == 0)
            parms.feature_type = type;
        if (marked)
            parms.form = 3;
        parms.options.first = option_five;
        UF_GDT_face_group_t group = {1, faces.data()};
        parms.num_face_groups = 1;
        parms.face_groups = &group;
        progress_info("Create size tolerance for gco id %d\n", id);
        if (!faces.empty()) {
            status = UF_GDT_create_size_tolerance(&parms, &size, &size_tag);
            progress_info("Create size tolerance returns %d, tag %d\n", status, (int)size_tag);
            progress_info("  toltype %d\n", code);
            if (status == 0 && wants_direction)
                status = UF_GDT_set_directed_dimension(size_tag, &directed);
        }
    }
    if (size_tag == NULL_TAG && !added)
        add_face_datums_from_relations(entries, id);
    if (status != 0)
        check_uf_status("calling UF_GDT_create/add_size_tolerance", status);
    std::free(assoc);
    std::free(links);
    return 0;
}
