// Dittos as NX components: each ditto adds the sub-part of its detail,
// scale and mirror sense to the part being written, placed by its
// transform made exactly orthonormal, and ties the instance and its
// occurrence back to the ditto (DITTO_ID, attributes, colour, blanking).
#include "nx_write/features/detail_parts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/valprops.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_undo.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Longest instance name, in characters, that wr_ditto_ug hands to NX.
enum { INSTANCE_NAME_KEPT = 384 };

// Matrices here are twelve doubles in rows of three, so element (r, c) is m[3 * r + c]. Elements 9
// to 11 hold the translation, which neither this nor set_column touches.
void column(const double m[12], int c, double out[3])
{
    out[0] = m[c];
    out[1] = m[3 + c];
    out[2] = m[6 + c];
}

void set_column(double m[12], int c, const double v[3])
{
    m[c] = v[0];
    m[3 + c] = v[1];
    m[6 + c] = v[2];
}

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The unit vector of a x b pointing the way of `like`; false when a and b
// are parallel.
bool unit_axis(const double a[3], const double b[3], const double like[3], double out[3])
{
    if (util_unit_cross_product(a, b, out, 1e-6) != 0)
        return false;
    // The sign of a cross product depends on the order of its arguments, so the result is turned
    // to the side of `like`. With a = (1,0,0), b = (0,1,0) and like = (0,0,-1), the product
    // (0,0,1) gives a dot product of -1 and comes out as (0,0,-1). This is what keeps a
    // left-handed matrix left-handed.
    if (dot3(out, like) <= 0.0)
        for (int k = 0; k < 3; k++)
            out[k] = -out[k];
    return true;
}

void release_load_status(UF_PART_load_status_t *load)
{
    UF_PART_free_load_status(load);
}

// Looks at the detail's direct members only and stops at the first ditto. A negative id or an
// entry without a record counts as not nested.
bool detail_is_nested(gco_data *entries, int detail_id)
{
    if (detail_id < 0 || !entries[detail_id].entity)
        return false;
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    for (int k = 0; k < d->num_ents; k++) {
        // A negative member id would index before the start of entries.
        if (d->ents[k] < 0)
            continue;
        const gco_data &m = entries[d->ents[k]];
        if (m.header && m.header->entity_type == DITTO)
            return true;
    }
    return false;
}

// The instance's and then the occurrence's DITTO_ID (+n, then -n) with the
// ditto's other attributes.
void write_ditto_identity(gco_data *entries, int index, tag_t object, int value)
{
    // The number goes onto the ditto's entry first and the entry's attributes are then written to
    // the object, so the two steps cannot be swapped. Ditto 57 gives its instance 57 and its
    // occurrence -57.
    int irc = add_int_attribute_k_u(entries, index, 0, "DITTO_ID", value, 'u');
    progress_debug(value > 0 ? "INFO : irc=%d, from adding inst (%d) attr DITTO_ID=%d\n"
                             : "INFO : irc=%d, from adding part_occ (%d) attr DITTO_ID=%d * (-1)\n",
                   irc, (int)object, index);
    if (entries[index].attributes)
        wr_entity_attributes_ug(entries, index, object);
}

// Colour, validation properties and blanking of the new occurrence.
void finish_occurrence(gco_data *entries, int index, tag_t instance, tag_t occurrence, const char *file)
{
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, index, &kind, &value) == 0) {
        int colour = value;
        if (value >= 0)
            map_gco_colour_ug(kind, value, &colour);
        UF_OBJ_set_color(occurrence, colour);
    }
    if (translator_options.mprops) {
        UF_PART_load_status_t load = {};
        // The child is asked to load before the validation properties are applied to its
        // occurrence. The load status is only released here, because NX allocates the lists inside
        // it.
        UF_ASSEM_ensure_child_loaded(instance, &load);
        release_load_status(&load);
        apply_ditto_valprops(occurrence, entries, index);
    }
    // Blanking acts on this occurrence alone, so other dittos placed from the same part file stay
    // visible.
    if (entries[index].header->visible == 'n' &&
        check_uf_status("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(occurrence, UF_OBJ_BLANKED)) == 0)
        progress_info("INFO : ditto '%s' occ tag %d has been hidden in the assembly\n", file, (int)occurrence);
}

// A part that is not loaded, or has no tag, is left alone. Otherwise it is closed together with
// its subcomponents.
void close_component_part(const char *file)
{
    const bool debug = nx_writer.debug != 0;
    if (UF_PART_is_loaded(file) == 0) {
        if (debug)
            progress_debug("<ASSY_INFO> - detail '%s' is NOT loaded\n", file);
        return;
    }
    if (debug)
        progress_debug("<ASSY_INFO> - detail '%s' is loaded\n", file);
    tag_t part = UF_PART_ask_part_tag(file);
    if (part == NULL_TAG)
        return;
    if (check_uf_status("UF_PART_close", UF_PART_close(part, 1, 1)) == 0)
        progress_info("<ASSY_INFO> - detail '%s' and any subcomponents closed OK\n", file);
    if (debug)
        progress_debug("<ASSY_INFO> - UF_PART_is_loaded returns %d\n", UF_PART_is_loaded(file));
    // This drops every undo mark of the session, so a caller cannot roll back to a mark it set
    // before writing the ditto.
    check_uf_status("UF_UNDO_delete_all_marks", UF_UNDO_delete_all_marks());
    if (debug)
        progress_debug("<ASSY_INFO> - UF_PART_is_loaded (after UNDO) returns %d\n", UF_PART_is_loaded(file));
}
}  // namespace

// Works on the columns of the 3 x 3 part: scale is removed, a mirror is kept and the translation
// is copied unchanged. Columns (2,0,0), (0,2,0), (0,0,-2) become (1,0,0), (0,1,0), (0,0,-1). On -1
// the result holds just the copy of source and must not be used.
int orthonormalise_transform(const double source[12], double result[12])
{
    memcpy(result, source, 12 * sizeof(double));
    double axis[3][3];
    for (int c = 0; c < 3; c++)
        column(source, c, axis[c]);
    // Each pair of axes is tested on its own, on unit axes: opposite shears
    // of two pairs must not cancel, and the scale must not hide a shear.
    double unit[3][3];
    for (int c = 0; c < 3; c++) {
        const double length = std::sqrt(dot3(axis[c], axis[c]));
        // Written as a negated comparison so that a NaN length is rejected along with a zero one.
        if (!(length > 1e-12)) {
            progress_error("Error in transformation definition\n");
            return -1;
        }
        for (int k = 0; k < 3; k++)
            unit[c][k] = axis[c][k] / length;
    }
    // The pairs are 0-1, 1-2 and 2-0. The dot product of unit axes is the cosine of their angle,
    // so the tolerance allows about 0.00006 degrees off square; NaN fails here too.
    for (int c = 0; c < 3; c++)
        if (!(std::fabs(dot3(unit[c], unit[(c + 1) % 3])) <= 1e-6)) {
            progress_error("Error in transformation - not-orthogonal\n");
            return -1;
        }
    double z[3], x[3], y[3];
    // z is made square to the given x and y, x is then rebuilt from y and z, and y from the new z
    // and x. The order matters: each later axis is square to those already fixed, which removes
    // the small error the test above lets through.
    if (!unit_axis(axis[0], axis[1], axis[2], z)) {
        progress_error("Error in transformation definition\n");
        return -1;
    }
    if (!unit_axis(axis[1], z, axis[0], x) || !unit_axis(z, x, axis[1], y)) {
        progress_error("Error in transformation definitio\n");
        return -1;
    }
    set_column(result, 0, x);
    set_column(result, 1, y);
    set_column(result, 2, z);
    return 0;
}

// Returns 0 with *tag set to the occurrence, or to the instance when there is no occurrence. On
// failure *tag stays NULL_TAG and the result is -1, or the NX code when adding the part failed.
// The entry at index must hold a ditto record, as it is cast without a check.
int wr_ditto_ug(const char *name, gco_data *entries, int index, double scale, const double block[12], tag_t *tag)
{
    *tag = NULL_TAG;
    const translator_option_state &o = translator_options;
    if (nx_writer.debug)
        progress_write_ents("ug2file = %s\n", name);
    // The part being written lives under a temporary name until it is
    // saved: when NX knows no part of that name it is the work part.
    tag_t part = UF_PART_ask_part_tag(name);
    if (part == NULL_TAG)
        part = UF_ASSEM_ask_work_part();
    if (part == NULL_TAG) {
        progress_error("ERROR : Error getting part tag for part %s\n", name);
        nx_writer.write_error_count++;
        return -1;
    }
    if (UF_PART_set_display_part(part) != 0)
        progress_error("ERROR : Error setting the displayed part\n");
    const ditto *d = static_cast<const ditto *>(entries[index].entity);
    double placed[12];
    if (orthonormalise_transform(&d->matrix[0][0], placed) != 0) {
        nx_writer.write_error_count++;
        return -1;
    }
    double block_det = 0.0, own_det = 0.0;
    util_matrix3_determinant(block, &block_det);
    util_matrix3_determinant(&d->matrix[0][0], &own_det);
    // Two mirrors cancel: with both determinants negative, sign is 1 and the unmirrored sub-part
    // is looked up.
    const int s1 = block_det < 0.0 ? -1 : 1, s2 = own_det < 0.0 ? -1 : 1;
    const int sign = s1 * s2;
    // Negating all nine elements of a 3 x 3 matrix reverses its determinant, so a mirrored
    // placement becomes a pure rotation: diag(1,1,-1) turns into diag(-1,-1,1). The mirror itself
    // is carried by the sub-part chosen with sign.
    if (s2 < 0)
        for (int k = 0; k < 9; k++)
            placed[k] = -placed[k];
    // The determinant enters with its value, so a mirrored block reverses the translation:
    // (10,0,5) at scale 2 with determinant -1 gives (-20,0,-10).
    double origin[3];
    for (int k = 0; k < 3; k++)
        origin[k] = d->matrix[3][k] * scale * block_det;
    if (nx_writer.debug) {
        progress_write_ents("Ditto %d is an instance of detail %d at scale %g\n", index, d->detail_id,
                            d->scale * scale * sign);
        progress_write_ents("Translation vector = %f %f %f\n", origin[0], origin[1], origin[2]);
        progress_write_ents("ditto_scale = %f, det = %f\n", scale, block_det);
    }
    const bool nested = detail_is_nested(entries, d->detail_id);
    int slot = 0;
    // The sub-part must already be registered for this ditto with the same scale product and sign.
    // slot picks this ditto's own name among the instances of that sub-part.
    const sub_part *record = find_ditto_sub_part(index, d->scale * scale, sign, &slot);
    if (!record) {
        progress_error("ERROR : Error - Ditto id %d not found in parts list\n", index);
        return -1;
    }
    const char *file = record->part_path;
    std::string instance = record->instance_names[slot];
    // The tail of a long name is kept: 400 characters lose their first 16.
    if (instance.size() > INSTANCE_NAME_KEPT)
        instance = instance.substr(instance.size() - INSTANCE_NAME_KEPT);
    if (nx_writer.debug) {
        progress_debug("   <DIAGS> - calling UF_ASSEM_add_part_to_assembly\n");
        progress_debug("             translate[] = %f %f %f\n", origin[0], origin[1], origin[2]);
        progress_debug("             tra[] = \n");
        for (int r = 0; r < 4; r++) {
            for (int c = 0; c < 3; c++)
                progress_continue(" %f ", placed[3 * r + c]);
            progress_continue("\n");
        }
        if (o.assy_close)
            progress_debug(UF_PART_is_loaded(file) ? "<ASSY_INFO> - Adding detail '%s' (loaded)\n"
                                                   : "<ASSY_INFO> - Adding detail '%s' (NOT loaded)\n",
                           file);
    }
    // A null reference set brings in the entire part. That is the case when the option is empty or
    // the detail itself holds dittos.
    const char *ref_set = o.assy_ref_set[0] && !nested ? o.assy_ref_set : nullptr;
    // NX takes the X and Y directions, here the first two rows, and derives Z as their
    // right-handed product. A mirror left in placed would therefore be lost without notice.
    double axes[6];
    memcpy(axes, placed, sizeof axes);
    tag_t inst = NULL_TAG;
    UF_PART_load_status_t load = {};
    int status = UF_ASSEM_add_part_to_assembly(part, file, ref_set, instance.c_str(), origin, axes, 0, &inst, &load);
    // A failure with a reference set is tried once more with the entire part. The first load
    // status is released and cleared before it is reused, and ref_set is nulled so that the
    // closing message names what was really used.
    if (status != 0 && ref_set) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        progress_info("<ASSY_INFO> - Failed to add '%s' to assembly using ref set '%s' \n", file, ref_set);
        progress_info("<ASSY_INFO> : Code %d Message :- %s\n", status, message);
        release_load_status(&load);
        load = {};
        ref_set = nullptr;
        inst = NULL_TAG;
        status = UF_ASSEM_add_part_to_assembly(part, file, nullptr, instance.c_str(), origin, axes, 0, &inst, &load);
    }
    release_load_status(&load);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        progress_error("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n", file, instance.c_str(), name);
        progress_error("ERROR : Error code %d Message :- %s\n", status, message);
        nx_writer.write_error_count++;
        // Without an instance there is nothing to tie the ditto to.
        return status;
    }
    progress_write_ents("INFO : Added part '%s', nodename (%s) to assembly '%s' using ref set '%s'\n", file,
                        instance.c_str(), name, ref_set ? ref_set : "Entire Part");
    *tag = inst;
    if (o.write_attrs != 0)
        write_ditto_identity(entries, index, inst, index);
    const tag_t occurrence = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst);
    if (occurrence != NULL_TAG) {
        *tag = occurrence;
        if (o.write_attrs != 0)
            write_ditto_identity(entries, index, occurrence, -index);
        finish_occurrence(entries, index, inst, occurrence, file);
    }
    // Closing comes last, because the attributes, colour and validation properties above still
    // work on the instance and its loaded child.
    if (o.assy_close)
        close_component_part(file);
    return status;
}

// The layer has to be set before the call, since wr_ditto_ug passes layer 0 to NX, which means the
// work layer.
int put_ditto_ug(const char *name, gco_data *entries, int index, double scale, const double placement[12], tag_t *tag)
{
    // The component goes on the work layer: the ditto's own, as every
    // other writer of the model pass sets it.
    if (entries[index].header)
        set_work_layer_ug(entries[index].header->layer_number);
    return wr_ditto_ug(name, entries, index, scale, placement, tag);
}
