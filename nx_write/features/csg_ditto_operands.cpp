// Dittos and transform steps as operands of CSG solids: the sub-part of the
// ditto's detail is added to the part being written as a component (once,
// or once per copy of a rotation or translation pattern) and its solids
// come in as WAVE-linked bodies; a scale or a mirror imports the sub-part
// and scales or mirrors the imported bodies. The bodies that stand for the
// operand are united where NX can unite them.
#include "nx_write/features/csg_writer.h"
#include "nx_write/features/detail_parts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/csys_writers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_wave.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Turns a ditto or a transform step into solid bodies of the part being written and hands their
// tags to the caller. Both entry points set the WAVE load options, make the target part the
// displayed one, split the matrix into a proper rotation and a sign, and look up the sub-part by
// ditto, scale and sign. Placed operands then pass through add_component, component_solids,
// link_body and hide_component in that order, because a link needs the transform made with its
// component. Scale and mirror work on imported bodies instead. The transform path also saves the
// work coordinate system and restores it on each later exit.
enum { XF_ROTATION = 1, XF_TRANSLATION = 2, XF_SCALE = 3, XF_MIRROR = 4 };

const char *transform_type_name(int type)
{
    // Indexed by the transform type, so the order must follow the enum; index 0 also serves values
    // outside the range, such as 5.
    static const char *names[] = {"UNKNOWN", "ROTATION", "TRANSLATION", "SCALE", "MIRROR"};
    return type >= 0 && type <= 4 ? names[type] : names[0];
}

bool diags()
{
    return translator_options.feat_diags != 0;
}

bool is_solid_body(tag_t object)
{
    // The tests run from general to specific, so the body type is asked only of an object already
    // known to be a body. Sheet bodies fail the last test and never become operands.
    int type = 0, subtype = 0, body_type = 0;
    return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_solid_type && subtype == 0 &&
           UF_MODL_ask_body_type(object, &body_type) == 0 && body_type == UF_MODL_SOLID_BODY;
}

// WAVE links need the components loaded fully with their WAVE data.
int set_wave_options()
{
    // The current options are read first and only four fields are changed, so the session's other
    // assembly options stay as they were.
    UF_ASSEM_options_t o = {};
    int status = check_uf_status("Failure to ask assembly options for WAVE", UF_ASSEM_ask_assem_options(&o));
    if (status != 0)
        return status;
    if (o.load_components == 1 && o.load_fully == 1 && o.load_wave_data == 1 && o.load_wave_parents == 2)
        return 0;
    o.load_components = 1;
    o.load_fully = 1;
    o.load_wave_data = 1;
    o.load_wave_parents = 2;
    return check_uf_status("Failure to set assembly options for WAVE", UF_ASSEM_set_assem_options(&o));
}

// The part being written, made the displayed part. It lives under a
// temporary name until it is saved: when NX knows no part of that name it
// is the work part.
tag_t open_target_part(const char *part_name)
{
    tag_t part = UF_PART_ask_part_tag(part_name);
    if (part == NULL_TAG)
        part = UF_ASSEM_ask_work_part();
    if (part == NULL_TAG) {
        progress_error("ERROR : getting part tag for part %s\n", part_name);
        return NULL_TAG;
    }
    // A part that cannot be displayed gives NULL_TAG just like a part that is not found, so the
    // callers need a single test.
    if (check_uf_status("Failure to set the displayed part", UF_PART_set_display_part(part)) != 0)
        return NULL_TAG;
    return part;
}

const sub_part *find_operand_part(int ditto_id, double scale, int sign, const char *part_name, int *slot)
{
    // The sign belongs to the key because a component can only be placed by a proper rotation: a
    // reversed ditto needs a sub-part that is itself reversed. The slot picks the instance name
    // within the record.
    const sub_part *record = find_ditto_sub_part(ditto_id, scale, sign, slot);
    if (!record) {
        progress_error("ERROR : Ditto id %d not found in parts list\n", ditto_id);
        return nullptr;
    }
    progress_write_ents("INFO : Adding part %s to part %s\n", record->part_path, part_name);
    return record;
}

void debug_rows(const char *lead, const double *m, int rows)
{
    // The matrix is read row by row with three values each; four rows of a twelve-value transform
    // show the translation as the last line.
    for (int r = 0; r < rows; r++) {
        progress_debug("%s", lead);
        for (int c = 0; c < 3; c++)
            progress_continue(" %f ", m[3 * r + c]);
        progress_continue("\n");
    }
}

void debug_ditto(int id, const ditto *d, int sign, const double translation[3], double det)
{
    if (!diags())
        return;
    progress_debug("<FEAT> : Ditto %d is an instance of detail %d at scale %g\n", id, d->detail_id, d->scale * sign);
    progress_debug("<FEAT> : Translation vector = %f %f %f\n", translation[0], translation[1], translation[2]);
    progress_debug("<FEAT> : ditto_scale = %f, det = %f\n", d->scale, det);
}

// A component of the sub-part at origin with the axes (X then Y), its part
// occurrence and the assembly-context transform the links place by.
struct placed_copy {
    // The tags start as NULL_TAG so that a copy that was never added can be told apart:
    // wr_csg_macro_link_ug tests the instance and hide_component the occurrence.
    tag_t instance = NULL_TAG;
    tag_t occurrence = NULL_TAG;
    tag_t xform = NULL_TAG;
};

int add_component(tag_t part, const char *part_name, const sub_part *record, const char *instance_name,
                  const double origin[3], const double axes[6], placed_copy *copy)
{
    double at[3] = {origin[0], origin[1], origin[2]};
    double matrix[6];
    memcpy(matrix, axes, sizeof matrix);
    UF_PART_load_status_t load = {};
    int status = check_uf_status("Failure to add part",
                                 UF_ASSEM_add_part_to_assembly(part, record->part_path, nullptr, instance_name, at,
                                                               matrix, 0, &copy->instance, &load));
    // Released before the status is looked at, so that a refused part does not leak its load
    // status.
    UF_PART_free_load_status(&load);
    if (status != 0) {
        progress_error("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n", record->part_path,
                       instance_name, part_name);
        return status;
    }
    // The transform is built from this occurrence, so the component must be in the assembly before
    // the transform can be created.
    copy->occurrence = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, copy->instance);
    return check_uf_status("Failure to create xform entity",
                           UF_SO_create_xform_assy_ctxt(part, copy->occurrence, NULL_TAG, &copy->xform));
}

// The solid bodies of the component's part. The stand-in answers no body
// occurrences in the assembly, so the bodies are taken from the part the
// component brings in: no walk of the growing assembly per operand.
std::vector<tag_t> component_solids(const placed_copy &copy)
{
    std::vector<tag_t> out;
    // A component without a child part gives an empty list, which the callers turn into an error
    // when no solid is found at all.
    const tag_t child = UF_ASSEM_ask_child_of_instance(copy.instance);
    if (child == NULL_TAG)
        return out;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(child, UF_solid_type, &body) == 0 && body != NULL_TAG)
        if (is_solid_body(body))
            out.push_back(UF_ASSEM_ask_prototype_of_occ(body));
    return out;
}

// One linked copy of a sub-part body placed by the copy's transform; its
// body is appended to out. A link NX refuses is reported and passed over;
// 0, or the status of a linked feature without a body.
int link_body(tag_t part, tag_t prototype, const placed_copy &copy, std::vector<tag_t> *out)
{
    if (diags())
        progress_debug("<FEAT> : Creating linked body : solid occurrence %d solid prototype %d assy_ctxt_xform %d\n",
                       (int)prototype, (int)prototype, (int)copy.xform);
    tag_t feature = NULL_TAG;
    // A failed link is always reported: the operand loses that body.
    if (check_uf_status("Failure to create linked body",
                        UF_WAVE_create_linked_body(prototype, copy.xform, part, true, &feature)) != 0 ||
        feature == NULL_TAG)
        return 0;
    tag_t body = NULL_TAG;
    int status = check_uf_status("Failure to ask linked solid", UF_MODL_ask_feat_body(feature, &body));
    if (status != 0)
        return status;
    if (diags())
        progress_debug("<FEAT> : Linked body created tag %d feature %d solid occurrence %d\n", (int)body, (int)feature,
                       (int)prototype);
    // Bodies are appended in the order of the calls, and it is the body that is kept, not the
    // feature, since the later unite works on bodies.
    out->push_back(body);
    return 0;
}

// The component stays in the assembly for the links; hidden, so that only
// the linked copies show.
void hide_component(const placed_copy &copy)
{
    // A component that cannot be hidden is only reported; the linked bodies are valid without it,
    // so the result of the operand does not change.
    if (copy.occurrence != NULL_TAG)
        check_uf_status("Failure to blank solid occurence", UF_OBJ_set_blank_status(copy.occurrence, UF_OBJ_BLANKED));
}

// Each body united into the first earlier body NX unites it with; the
// bodies left, in order.
std::vector<tag_t> unite_where_possible(const std::vector<tag_t> &bodies)
{
    std::vector<char> merged(bodies.size(), 0);
    for (size_t i = 0; i < bodies.size(); i++) {
        if (merged[i])
            continue;
        // The earlier body keeps its tag and absorbs the later one, and each pair is tried at most
        // once. With bodies 0, 1 and 2, where 2 unites with 0 but 1 does not, body 2 is marked in
        // the first round and skipped in the second, which leaves 0 and 1.
        for (size_t j = i + 1; j < bodies.size(); j++)
            if (!merged[j] && UF_MODL_unite_bodies(bodies[i], bodies[j]) == 0)
                merged[j] = 1;
    }
    std::vector<tag_t> out;
    for (size_t i = 0; i < bodies.size(); i++)
        if (!merged[i])
            out.push_back(bodies[i]);
    if (out.size() != bodies.size() && diags())
        progress_debug("<FEAT> : Transform implicit union leaves %d bodies from %d bodies\n", (int)out.size(),
                       (int)bodies.size());
    return out;
}

void transpose3(const double m[9], double out[9])
{
    // The two arrays must be different ones: done in place, a value would be overwritten before it
    // is read.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            out[3 * c + r] = m[3 * r + c];
}

// The columns X and Y of a 3x3 matrix as a component's axes.
void axes_of_columns(const double m[9], double axes[6])
{
    // The matrix is stored by rows, so an axis is picked out with a stride of three. For the
    // quarter turn about Z with rows (0,-1,0), (1,0,0), (0,0,1) the axes become 0, 1, 0 for X and
    // -1, 0, 0 for Y.
    for (int c = 0; c < 2; c++)
        for (int k = 0; k < 3; k++)
            axes[3 * c + k] = m[3 * k + c];
}

const ptransf *transform_record(gco_data *entries, int num_ents, int index)
{
    // Ids index the entries directly, so the range is tested before anything is read. A null
    // answer covers a bad id, an empty entry and an entry of another type alike.
    if (index < 0 || index >= num_ents || !entries[index].entity)
        return nullptr;
    if (!entries[index].header || entries[index].header->entity_type != PRIMSOL)
        return nullptr;
    // Only kind 29 holds a transform record; other kinds hold other records
    // or a gco id in its place.
    const psol *p = static_cast<const psol *>(entries[index].entity);
    return p->psol_type == 29 && p->prim ? static_cast<const ptransf *>(p->prim) : nullptr;
}

const ditto *ditto_record(gco_data *entries, int num_ents, int index)
{
    // The header type has to be confirmed before the cast, because the entity pointer itself
    // carries no type.
    if (index < 0 || index >= num_ents || !entries[index].entity || !entries[index].header ||
        entries[index].header->entity_type != DITTO)
        return nullptr;
    return static_cast<const ditto *>(entries[index].entity);
}

// The imported bodies of the group UF_PART_import made.
std::vector<tag_t> group_solids(tag_t group)
{
    std::vector<tag_t> out;
    tag_t *members = nullptr;
    int count = 0;
    // Members that are not solid bodies are left out, and a missing or unreadable group gives an
    // empty list, which the caller reports as no solids added.
    if (group != NULL_TAG && UF_GROUP_ask_group_data(group, &members, &count) == 0)
        for (int k = 0; k < count; k++)
            if (is_solid_body(members[k]))
                out.push_back(members[k]);
    UF_free(members);
    return out;
}
}  // namespace

int wr_csg_macro_link_ug(const char *part_name, gco_data *entries, int num_ents, int id, int *n_bodies, tag_t **bodies)
{
    *n_bodies = 0;
    *bodies = nullptr;
    if (diags())
        progress_debug("<FEAT> : Current part = %s\n", part_name);
    // Both outputs are already empty here, so each failure below leaves the caller with no bodies.
    // On success the linked bodies are handed out one by one, without the unite step of
    // wr_csg_transform_ug.
    const ditto *d = ditto_record(entries, num_ents, id);
    if (!d) {
        progress_error("ERROR : Ditto id %d not found in parts list\n", id);
        return -1;
    }
    int status = set_wave_options();
    const tag_t part = open_target_part(part_name);
    if (part == NULL_TAG)
        return -1;
    // Nine rotation values stored by rows, followed by the translation at index 9 to 11.
    double placed[12];
    if (orthonormalise_transform(&d->matrix[0][0], placed) != 0)
        return -1;
    double det = 0.0;
    util_matrix3_determinant(placed, &det);
    const int sign = det < 0.0 ? -1 : 1;
    // Negating all nine values flips the sign of a 3x3 determinant, which turns a reflection into
    // a rotation. The diagonal 1, 1, -1 becomes -1, -1, 1, a half turn about Z, and the reversal
    // is left to the sub-part chosen by sign.
    if (sign < 0)
        for (int k = 0; k < 9; k++)
            placed[k] = -placed[k];
    debug_ditto(id, d, sign, placed + 9, det);
    int slot = 0;
    const sub_part *record = find_operand_part(id, d->scale, sign, part_name, &slot);
    if (!record)
        return -1;
    if (diags()) {
        progress_debug("<FEAT> : Calling UF_ASSEM_add_part_to_assembly\n");
        progress_debug("<FEAT> : Translate[] = %f %f %f\n", placed[9], placed[10], placed[11]);
        debug_rows("<FEAT> : tra[] = ", placed, 4);
    }
    placed_copy copy;
    // The first six values of the matrix are its first two rows, which here are already the X and
    // Y axes. The pattern copies below keep their axes in columns and need axes_of_columns.
    status = add_component(part, part_name, record, record->instance_names[slot], placed + 9, placed, &copy);
    if (copy.instance == NULL_TAG)
        return status;
    const std::vector<tag_t> sources = component_solids(copy);
    if (sources.empty()) {
        progress_error("ERROR : No solids added from part %s \n", record->part_path);
        return -1;
    }
    if (diags())
        progress_debug("<FEAT> : %d bodies added\n", (int)sources.size());
    std::vector<tag_t> linked;
    // All bodies of the sub-part share the one transform of the component. A refused link does not
    // end the loop; the operand fails on that account only if no linked body is left at the end.
    for (tag_t source : sources) {
        status = link_body(part, source, copy, &linked);
        if (status != 0)
            return status;
    }
    hide_component(copy);
    if (diags())
        progress_debug("<FEAT> : %d bodies remain after linking\n", (int)linked.size());
    if (linked.empty()) {
        progress_error("ERROR : No solids linked from part %s \n", record->part_path);
        return -1;
    }
    hand_out_tags(linked, n_bodies, bodies);
    return 0;
}

int wr_csg_transform_ug(const char *part_name, gco_data *entries, int num_ents, int ditto_id, int transform_id,
                        int *n_bodies, tag_t **bodies)
{
    *n_bodies = 0;
    *bodies = nullptr;
    // Both records are checked before any option, part or component is touched, so a bad id
    // changes nothing in NX.
    const ptransf *t = transform_record(entries, num_ents, transform_id);
    const ditto *d = ditto_record(entries, num_ents, ditto_id);
    if (!t || !d) {
        progress_error("ERROR : Transform %d has no transform record or ditto %d\n", transform_id, ditto_id);
        return -1;
    }
    const int type = t->transform_type;
    if (diags())
        progress_debug("<FEAT> : Transform primitive type = %s\n", transform_type_name(type));
    // The later branches rely on this range: what is neither rotation, translation nor scale is
    // taken to be a mirror.
    if (type < XF_ROTATION || type > XF_MIRROR) {
        progress_error("ERROR : Transform %d is of the unknown type %d\n", transform_id, type);
        return -1;
    }
    set_wave_options();
    const tag_t part = open_target_part(part_name);
    if (part == NULL_TAG)
        return -1;
    // R, the sign and T: a mirror's matrix holds its plane, not a rotation.
    double R[9], T[3], det = 1.0;
    int sign = 1;
    // The values are copied unchanged and the sign stays 1, because orthonormalising a point and
    // two directions as if they were a rotation would spoil them.
    if (type == XF_MIRROR) {
        memcpy(R, t->matrix, sizeof R);
        memcpy(T, t->matrix + 9, sizeof T);
    } else {
        double m[12];
        if (orthonormalise_transform(t->matrix, m) != 0)
            return -1;
        util_matrix3_determinant(m, &det);
        // After orthonormalising, the determinant is 1 or -1, so the rotation and the translation
        // are reversed together. The diagonal 1, 1, -1 with translation (0, 0, 5) becomes -1, -1,
        // 1 with (0, 0, -5).
        sign = det < 0.0 ? -1 : 1;
        for (int k = 0; k < 9; k++)
            R[k] = sign * m[k];
        for (int k = 0; k < 3; k++)
            T[k] = m[9 + k] * det;
    }
    debug_ditto(ditto_id, d, sign, T, det);
    int slot = 0;
    const sub_part *record = find_operand_part(ditto_id, d->scale, sign, part_name, &slot);
    if (!record)
        return -1;
    const char *instance_name = record->instance_names[slot];
    const bool imports = type == XF_SCALE || type == XF_MIRROR;
    // The count is of the copies besides the original, and its sign only turns the stepping
    // direction further down: -3 gives n = 3 and four components in all. An import brings the
    // sub-part in once, so n is 0.
    const int n = imports ? 0 : std::abs(t->int_param);
    tag_t plane = NULL_TAG;
    if (type == XF_MIRROR) {
        // For a mirror the first three values are a point of the plane and the next six are two
        // directions in it, so the normal is their cross product.
        double normal[3];
        util_cross_vectors(t->matrix + 3, t->matrix + 6, normal);
        util_normalise_vector(normal);
        double point[3] = {t->matrix[0], t->matrix[1], t->matrix[2]};
        check_uf_status("Failure to create mirror datum plane", UF_MODL_create_fixed_dplane(point, normal, &plane));
    }
    tag_t saved_wcs = NULL_TAG;
    check_uf_status("Failure to ask current csys", UF_CSYS_ask_wcs(&saved_wcs));
    // The frame the pattern steps in: the primitive's own axes, Z reversed
    // for a negative count.
    double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, O[3] = {0, 0, 0};
    const feature_info *info = t->info;
    // Without a feature record, or with a direction of zero length, the lengths fail the test
    // below and the pattern steps in the absolute frame about the origin.
    double lx = 0.0, ly = 0.0;
    if (info) {
        util_vector_length(info->x_direction, &lx);
        util_vector_length(info->y_direction, &ly);
    }
    if (lx > 0.0 && ly > 0.0) {
        double z[3];
        util_cross_vectors(info->x_direction, info->y_direction, z);
        // With X and Y along the absolute axes and a count of -2, Z becomes (0, 0, -1), so a step
        // of (0, 0, 10) puts the copies at -10 and -20.
        if (t->int_param < 0)
            for (double &v : z)
                v = -v;
        // The axes go into the columns, so M takes frame coordinates to model coordinates. The
        // transpose is used as its inverse below, which holds only for directions of unit length
        // at right angles to each other.
        for (int k = 0; k < 3; k++) {
            M[3 * k] = info->x_direction[k];
            M[3 * k + 1] = info->y_direction[k];
            M[3 * k + 2] = z[k];
            O[k] = info->location[k];
        }
    }
    // Each return from here on has to call this first, or the user is left with another work
    // coordinate system. If the current one could not be asked, there is nothing to put back.
    auto restore_wcs = [&]() {
        if (saved_wcs != NULL_TAG)
            check_uf_status("Failure to change to original csys", UF_CSYS_set_wcs(saved_wcs));
    };
    // Index 0 is the unmoved original and 1 to n are the pattern copies. For an import the single
    // element stays empty, but it keeps the count per copy below uniform.
    std::vector<placed_copy> copies(size_t(n) + 1);
    std::vector<tag_t> made;  // the new solids in order: per copy, or imported
    const double identity_axes[6] = {1, 0, 0, 0, 1, 0}, zero[3] = {0, 0, 0};
    if (imports) {
        // The identity axes, the zero point and the scale 1.0 keep the sub-part's own coordinates,
        // so the scale or the mirror alone moves the bodies.
        UF_import_part_modes_t modes = {};
        modes.layer_mode = 1;
        double dest_axes[6], dest_point[3] = {0, 0, 0};
        memcpy(dest_axes, identity_axes, sizeof dest_axes);
        tag_t group = NULL_TAG;
        if (check_uf_status("Failure to import part",
                            UF_PART_import(record->part_path, &modes, dest_axes, dest_point, 1.0, &group)) != 0) {
            progress_error("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n", record->part_path,
                           instance_name, part_name);
            restore_wcs();
            return -1;
        }
        made = group_solids(group);
    } else {
        // The original belongs to the pattern: it is placed at the origin without rotation, and
        // the copies are added to it.
        if (add_component(part, part_name, record, instance_name, zero, identity_axes, &copies[0]) != 0) {
            restore_wcs();
            return -1;
        }
        if (diags()) {
            debug_rows("<FEAT> : Trasfc Rotation ", M, 3);
            debug_rows("<FEAT> : Transform Rotation ", R, 3);
            progress_debug("<FEAT> : Trasfc translation %f, %f, %f\n", O[0], O[1], O[2]);
            progress_debug("<FEAT> : Transform vector %f, %f, %f\n", T[0], T[1], T[2]);
        }
        // Copy k is the transform applied k times in the frame M about O.
        double Mt[9], C[9], w[3], MtO[3];
        // A point x is first taken into the frame as Mt(x - O) and then moved by R and T. C and w
        // hold the rotation and the translation of that combined step, starting with one
        // application: C = R Mt and w = T - R Mt O.
        transpose3(M, Mt);
        util_multiply_matrix3(R, Mt, C);
        util_matrix3_times_vector(Mt, O, MtO);
        for (double &v : MtO)
            v = -v;
        util_matrix3_times_vector(R, MtO, w);
        for (int k = 0; k < 3; k++)
            w[k] += T[k];
        for (int k = 1; k <= n; k++) {
            if (diags()) {
                progress_debug("<FEAT> : Instance %d Stage 2 Rotation\n", k);
                debug_rows("<FEAT> : ", C, 3);
                progress_debug("<FEAT> : Instance %d Stage 2 Translation %f, %f, %f\n", k, w[0], w[1], w[2]);
            }
            double P[9], p[3], axes[6];
            // Brings the step back to model coordinates: P = M C and p = M w + O. For a quarter
            // turn about Z with M the identity, T zero and O = (5, 0, 0), w is (0, -5, 0) and p is
            // (5, -5, 0), so the point (6, 0, 0) lands on (5, 1, 0), a quarter turn about O.
            util_multiply_matrix3(M, C, P);
            util_matrix3_times_vector(M, w, p);
            for (int c = 0; c < 3; c++)
                p[c] += O[c];
            axes_of_columns(P, axes);
            if (diags()) {
                progress_debug("<FEAT> : Adding instance %d Translate[] = %f %f %f\n", k, p[0], p[1], p[2]);
                // Transposed for the log only, so that each printed line is one axis of the copy.
                double rows[9];
                transpose3(P, rows);
                debug_rows("<FEAT> : CSYS[] = ", rows, 3);
                tag_t marker = NULL_TAG;
                create_csys_ug(p, P, &marker);
            }
            if (add_component(part, part_name, record, instance_name, p, axes, &copies[size_t(k)]) != 0) {
                restore_wcs();
                return -1;
            }
            // One more application of R and T for the next copy. Separate results are needed
            // because C and w are still being read while the products are formed. In the quarter
            // turn above, w goes from (0, -5, 0) to (5, 0, 0), and the second copy's origin is
            // (10, 0, 0).
            double next_C[9], next_w[3];
            util_multiply_matrix3(R, C, next_C);
            util_matrix3_times_vector(R, w, next_w);
            memcpy(C, next_C, sizeof C);
            for (int c = 0; c < 3; c++)
                w[c] = next_w[c] + T[c];
        }
        // The bodies are listed copy by copy, the original's first; the division by per_copy that
        // finds a body's copy further down depends on this order.
        for (const placed_copy &copy : copies) {
            const std::vector<tag_t> solids = component_solids(copy);
            made.insert(made.end(), solids.begin(), solids.end());
        }
    }
    if (made.empty()) {
        progress_error("ERROR : No solids added from part %s \n", record->part_path);
        restore_wcs();
        return -1;
    }
    if (diags())
        for (tag_t body : made)
            progress_debug("<FEAT> : Solid found %d \n", (int)body);
    // Every copy brings the same bodies; anything else cannot be told
    // apart by copy.
    const int per_copy = int(made.size()) / (n + 1);
    // Eight bodies from four copies give two per copy; seven leave a remainder and are refused.
    // Three bodies from four copies give zero, which must not reach the division below. An import
    // has one copy, so each number of bodies passes.
    if (per_copy <= 0 || int(made.size()) % (n + 1) != 0) {
        progress_error("ERROR : %d bodies added from %d instances of part %s - not the same number per instance\n",
                       (int)made.size(), n + 1, record->part_path);
        restore_wcs();
        return -1;
    }
    if (diags())
        progress_debug("<FEAT> : %d bodies added from %d instances - %d bodies per instance\n", (int)made.size(), n + 1,
                       per_copy);
    std::vector<tag_t> out;
    int status = 0;
    tag_t frame = NULL_TAG;  // the scale's centre, as the work coordinate system
    if (type == XF_ROTATION || type == XF_TRANSLATION) {
        // With two bodies per copy, body 5 belongs to copy 2. The same sub-part bodies come up
        // again for each copy, and only the copy's transform sets their links apart.
        for (size_t j = 0; j < made.size() && status == 0; j++)
            status = link_body(part, made[j], copies[j / size_t(per_copy)], &out);
        for (const placed_copy &copy : copies)
            hide_component(copy);
    } else if (type == XF_SCALE) {
        const double factor = t->factor;
        out = made;
        // This case must be taken out first, since the centre below divides by 1 - factor.
        if (std::fabs(1.0 - factor) < 1e-12) {
            // Every point is fixed: the bodies stay as imported.
            progress_info("INFO : Transform %d scales by 1 - the bodies are kept as imported\n", transform_id);
        } else {
            // The centre is the point the scaling leaves in place: c = factor * c + T gives c = T
            // / (1 - factor) in the frame, which M and O bring to model coordinates. With factor 2
            // and T = (-10, 0, 0) in the absolute frame the centre is (10, 0, 0), and 2 * 10 - 10
            // is 10 again.
            double MT[3], centre[3];
            util_matrix3_times_vector(M, T, MT);
            for (int k = 0; k < 3; k++)
                centre[k] = O[k] + MT[k] / (1.0 - factor);
            create_csys_ug(centre, M, &frame);
            // The scale features below are given the work coordinate system as their reference, so
            // the frame must be current before the first is created.
            status = check_uf_status("Failure to change to new csys", UF_CSYS_set_wcs(frame));
            // One string serves all the bodies and is owned here; it is released after the loop,
            // also when a scale has failed.
            char *expression = status == 0 ? feature_exp_string_ug(t->factor_exp, factor) : nullptr;
            if (status == 0 && !expression) {
                progress_error("ERROR : Transform %d - no expression for the scale factor %g\n", transform_id, factor);
                status = -1;
            }
            // Each tag is replaced by the body that its scale feature reports, and the first
            // failure stops the loop.
            for (size_t j = 0; j < out.size() && status == 0; j++) {
                tag_t feature = NULL_TAG;
                status =
                    check_uf_status("Failure to create uniform scale",
                                    UF_MODL_create_uniform_scale(out[j], UF_CSYS_WORK_COORDS, expression, &feature));
                if (status == 0)
                    status = check_uf_status("Failure to ask body for scale feature",
                                             UF_MODL_ask_feat_body(feature, &out[j]));
                if (status == 0 && diags())
                    progress_debug("<FEAT> : Scaled body created tag %d feature %d\n", (int)out[j], (int)feature);
            }
            std::free(expression);
        }
    } else {
        out = made;
        // The originals stay in the first half and the mirrored bodies fill the second: with two
        // bodies, the images of 0 and 1 go to 2 and 3. Slots left at NULL_TAG by a failure are not
        // handed out, because the status ends the function first.
        out.resize(made.size() * 2, NULL_TAG);
        for (size_t j = 0; j < made.size() && status == 0; j++) {
            tag_t feature = NULL_TAG;
            status =
                check_uf_status("Failure to create mirror body", UF_MODL_create_mirror_body(made[j], plane, &feature));
            if (status == 0)
                status = check_uf_status("Failure to ask body for mirror feature",
                                         UF_MODL_ask_feat_body(feature, &out[made.size() + j]));
            if (status == 0 && diags())
                progress_debug("<FEAT> : Mirrored body created tag %d feature %d\n", (int)out[made.size() + j],
                               (int)feature);
        }
    }
    // This comes before the frame is deleted, because after a scale the frame is still the current
    // work coordinate system. Both steps also run after a failure, ahead of the status test.
    restore_wcs();
    // The scale's axis system only placed the scaling: it is no object of
    // the model, and the way back would write it as an axis system.
    if (frame != NULL_TAG)
        check_uf_status("Failure to delete CSYS of scale", UF_OBJ_delete_object(frame));
    if (status != 0)
        return status;
    if (diags())
        progress_debug("<FEAT> : %d bodies remain after linking\n", (int)out.size());
    // Works on what the branches above left: linked copies, scaled bodies, or originals with their
    // mirror images. Bodies that NX does not unite remain separate results.
    out = unite_where_possible(out);
    hand_out_tags(out, n_bodies, bodies);
    // An empty result is a failure even with a good status, as when NX has refused each link of a
    // pattern.
    return *n_bodies > 0 ? 0 : -1;
}
