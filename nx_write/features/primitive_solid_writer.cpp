// One primitive-solid operand of a CSG solid into NX bodies: by its kind an
// NX feature, a kernel body made by the Parasolid interface, or the solid it
// stands for written through the solid converter (volumes and isolated
// solids). Features are listed in the operand's feature list and turned
// into their bodies; the bodies get the entry's colour.
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/solid_converter.h"
#include "parasolid/sweeps/ps_offset_primitive.h"
#include "parasolid/sweeps/ps_primitive_bodies.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cstdlib>
#include <cstring>

namespace {

const int kBodySubtype = 0;

// The kind texts of the primitive kinds 0 to 31 (null: unsupported).
const char *const kKindText[] = {nullptr,
                                 "Primitive Sphere",
                                 "Primitive Parallelepiped",
                                 "Primitive Cylinder",
                                 "Primitive Cone",
                                 "Primitive Torus",
                                 "Primitive Rotational Sweep",
                                 "Primitive Pipe",
                                 "Primitive Linear Sweep",
                                 "Primitive Pyramid",
                                 nullptr,
                                 "Primitive Closed",
                                 "Primitive Offset",
                                 "Primitive Project",
                                 "Primitive Volume",
                                 "Primitive Isolated Solid",
                                 "Primitive Hole",
                                 "Primitive Slot",
                                 "Primitive Groove",
                                 "Primitive Pocket",
                                 "Primitive Boss",
                                 "Primitive Pad",
                                 "Primitive User",
                                 "Primitive Fillet",
                                 "Primitive Draft",
                                 "Primitive Chamfer",
                                 "Primitive Shell",
                                 "Primitive Sweep along a guide",
                                 nullptr,
                                 nullptr,
                                 "Primitive Variable Fillet",
                                 "Primitive Thickness"};
enum { kKindCount = sizeof kKindText / sizeof kKindText[0] };

bool is_feature_operand(int kind)
{
    return (kind >= 16 && kind <= 26) || kind == 30 || kind == 31;
}

// A kernel body made in a new partition made current.
int in_partition(int (*make)(int, gco_data *, int *), int id, gco_data *entries, tag_t *tag)
{
    tag_t partition = NULL_TAG;
    UF_PS_create_partition(&partition);
    UF_PS_set_current_partition(partition);
    int body = -1;
    int status = make(id, entries, &body);
    *tag = status == 0 && body > 0 ? static_cast<tag_t>(body) : NULL_TAG;
    return status;
}

}  // namespace

int wr_primitive_solid_ug(gco_data *entries, int *num_ents, csg_op_state *op, int position, char *kind,
                          char *feature_name, int *n_bodies, tag_t **bodies)
{
    feature_name[0] = '\0';
    const int id = op->operand[position];
    int32_t colour_kind = 0, colour_value = 0;
    int colour = 0;
    if (get_colour_attribute(entries, id, &colour_kind, &colour_value) == 0) {
        if (colour_kind == 5)
            colour = colour_value;
        else
            map_gco_colour_ug(colour_kind, colour_value, &colour);
    }
    const psol *p = static_cast<const psol *>(entries[id].entity);
    const int type = p ? p->psol_type : 0;
    if (type > 0 && type < kKindCount && kKindText[type])
        copy_csg_name(kind, kKindText[type]);
    const bool sketch = translator_options.smart_sketch != 0;
    int status = 0;
    tag_t tag = NULL_TAG;
    bool ps_tag = false;
    int n_listed = 0;
    tag_t *listed = nullptr;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (sketch) {
            copy_csg_name(kind, type == 1 || type == 4 ? "Primitive Rotational Sweep" : "Primitive Linear Sweep");
            status = wr_sketch_primitive_ug(entries, id, type, &tag);
            if (status == 0)
                break;
            copy_csg_name(kind, kKindText[type]);
        }
        if (type == 1) {
            status = wr_sphere_ug(entries, id, &tag);
        } else if (type == 2) {
            int through_ps = 0;
            status = wr_block_ug(entries, id, &tag, &through_ps);
            ps_tag = through_ps != 0;
        } else if (type == 3) {
            status = wr_cylinder_ug(entries, id, &tag);
        } else {
            status = wr_cone_ug(entries, id, &tag);
        }
        break;
    case 5:
        status = wr_torus_ug(entries, id, &tag);
        break;
    case 6:
        status = wr_rotational_sweep_ug(entries, num_ents, id, op, position, &n_listed, &listed);
        break;
    case 7:
        status = wr_tube_ug(entries, num_ents, id, &tag);
        // What the kernel refused for its size the B-rep route would only
        // build as a body of another volume, or one its check faults.
        if (status != 0 && status != TUBE_REFUSED_FOR_SIZE) {
            status = in_partition(pipe_primitive_to_ps, id, entries, &tag);
            ps_tag = true;
        }
        break;
    case 8:
        status = wr_linear_sweep_ug(entries, num_ents, id, op, position, &n_listed, &listed);
        break;
    case 9:
        status = wr_pyramid_ug(entries, id, &tag);
        break;
    case 11:
        status = in_partition(close_primitive_to_ps, id, entries, &tag);
        ps_tag = true;
        break;
    case 12:
        status = wr_thicken_sheet_ug(entries, num_ents, id, &tag);
        if (status != 0) {
            progress_info("INFO : Retrying using Parasolid");
            status = in_partition(offset_primitive_to_ps, id, entries, &tag);
            ps_tag = true;
        }
        break;
    case 13:
        status = in_partition(project_primitive_to_ps, id, entries, &tag);
        ps_tag = true;
        break;
    case 14:
    case 15: {
        const int solid = p->prim_id;
        if (solid < 0 || solid >= *num_ents || !entries[solid].header) {
            progress_error("ERROR : primitive gco id %d names no solid entry (%d)\n", id, solid);
            status = -1;
            break;
        }
        // The solid belongs to the primitive; the converter writes it all
        // the same.
        const char usage = entries[solid].header->usage;
        entries[solid].header->usage = 'n';
        status = wr_solid_ug(entries, *num_ents, solid, &tag);
        entries[solid].header->usage = usage;
        break;
    }
    case 27:
        status = wr_guided_sweep_ug(entries, num_ents, id, op, position, &n_listed, &listed);
        break;
    default:
        if (!is_feature_operand(type)) {
            progress_error("ERROR : unsupported primitive %d\n", type);
            status = -1;
        }
        break;
    }
    if (status != 0) {
        std::free(listed);
        progress_error("ERROR : Primitive solid entity write failed\n");
        set_write_error_indicator();
        return status;
    }
    if (ps_tag && tag != NULL_TAG) {
        tag_t object = NULL_TAG;
        status = check_uf_status("Creating UG object from PS body", UF_PS_create_obj_from_ps_tag(tag, &object));
        if (status != 0) {
            // A kernel tag is no NX object: nothing can be made of it.
            progress_error("ERROR : Primitive solid entity write failed\n");
            set_write_error_indicator();
            return -1;
        }
        tag = object;
    }
    if (!listed && tag != NULL_TAG) {
        listed = static_cast<tag_t *>(std::malloc(sizeof(tag_t)));
        if (!listed)
            return -1;
        listed[0] = tag;
        n_listed = 1;
    }
    tag_t *out = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * (n_listed > 0 ? n_listed : 1)));
    if (!out) {
        std::free(listed);
        return -1;
    }
    int count = 0;
    for (int k = 0; k < n_listed; ++k) {
        int t = 0, sub = 0;
        status = UF_OBJ_ask_type_and_subtype(listed[k], &t, &sub);
        tag_t body = listed[k];
        if (status == 0 && t == UF_feature_type) {
            char *name = nullptr;
            if (check_uf_status("asking feature name", UF_MODL_ask_feat_name(listed[k], &name)) == 0 && name) {
                copy_csg_name(feature_name, name);
                UF_free(name);
            }
            if (!op->operand_features[position])
                status = check_uf_status("Failure to create feature list",
                                         UF_MODL_create_list(&op->operand_features[position]));
            status = check_uf_status("Failure to add to feature list",
                                     UF_MODL_put_list_item(op->operand_features[position], listed[k]));
            status = check_uf_status("converting feature tag to solid tag", UF_MODL_ask_feat_body(listed[k], &body));
        } else if (status != 0 || t != UF_solid_type || sub != kBodySubtype) {
            progress_error("ERROR : feature/solid tag %d is invalid\n", static_cast<int>(listed[k]));
            std::free(listed);
            std::free(out);
            return -1;
        }
        if (colour != 0) {
            if (translator_options.feat_diags)
                progress_debug("<FEAT> : Colouring solid tag %d colour code %d\n", static_cast<int>(body), colour);
            status = check_uf_status("colouring solid", UF_OBJ_set_color(body, colour));
        }
        out[count++] = body;
    }
    std::free(listed);
    *n_bodies = count;
    *bodies = out;
    return status;
}
