// Holes, bosses, slots, pockets, pads and grooves of a CSG history as NX
// form features: every parameter an NX expression string, placed on the
// planar face at the feature's origin (or a datum plane there when the
// body has none), a groove on its cylindrical or conical face.
#include "nx_write/features/face_features.h"

#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Creates one NX form feature for each call from the CSG record of that feature, choosing the NX
// routine by the record's subtype. The creators share one path: fetch the record and check its
// kind, find the face to stand on, turn the parameters into expression strings, then make the
// call. Placement falls back to a datum plane except for the groove, which needs a real face. The
// strings belong to a local exp_strings and live until the creator returns. A hole of subtype 4
// takes two NX features, the second placed at the floor of the first.
enum { KIND_HOLE = 16, KIND_SLOT = 17, KIND_GROOVE = 18, KIND_POCKET = 19, KIND_BOSS = 20, KIND_PAD = 21 };

// Used as a divisor for the depth of a through hole that found no face to run to, so the effective
// factor must not be zero.
double units()
{
    return effective_units_factor(translator_options.units_factor);
}

// The parameter strings of one feature call, released together; a
// parameter NX could give no text for fails the call.
struct exp_strings {
    // Owns the strings, which the destructor frees. Instances stay local and are not copied, since
    // a copy would free the same strings twice.
    std::vector<char *> texts;
    bool missing = false;
    char *add(const char *text, double value)
    {
        // The record's text and its number both go to the helper, and a null answer is remembered
        // in missing. Callers add all their parameters first and test once, instead of checking
        // every pointer.
        char *s = feature_exp_string_ug(text, value);
        if (!s)
            missing = true;
        // Nulls are stored too, which is harmless because free accepts null. The vector may move
        // its pointers as it grows, but the strings stay put, so pointers returned earlier remain
        // valid.
        texts.push_back(s);
        return s;
    }
    ~exp_strings()
    {
        for (char *s : texts)
            std::free(s);
    }
};

// The face the feature stands on: the planar face at its origin, or a new
// datum plane there (after the warning) when there is none. 0, or the
// failing search's status after the error line.
int place_feature(gco_data *entries, int num_ents, int feature_id, tag_t body, const feature_info *info,
                  const char *word, tag_t *face, bool *datum)
{
    *face = NULL_TAG;
    *datum = false;
    // Three outcomes: a face was found, none could be obtained (answered with a datum plane), or
    // the search itself failed, which ends the feature.
    int status = find_placement_face_ug(entries, num_ents, feature_id, body, face);
    if (status == FACE_NOT_OBTAINED) {
        progress_warning("WARNING : Face for %s feature %d not obtained - ", word, feature_id);
        if (std::string(word) == "pad")
            progress_warning("Creating datum plane instead\n");
        else
            progress_continue("Creating datum plane instead\n");
        // Names the feature kind in the error text, for instance "Failure to create slot datum
        // plane".
        char label[64];
        std::snprintf(label, sizeof label, "Failure to create %s datum plane", word);
        tag_t plane = NULL_TAG;
        // A datum plane that cannot be made is reported; the feature call
        // still runs and answers for itself.
        if (check_uf_status(label, UF_MODL_create_fixed_dplane(info->location, info->x_direction, &plane)) == 0)
            *face = plane;
        *datum = true;
        // Falling back counts as success, also when the plane could not be made; *face is then
        // NULL_TAG while *datum is true.
        status = 0;
    } else if (status != 0) {
        progress_error("ERROR : Face for %s feature %d not obtained\n", word, feature_id);
        return status;
    }
    if (translator_options.feat_diags) {
        if (std::string(word) != "hole")
            progress_debug("<FEAT> : Placement face/datum plane tag = %d\n", static_cast<int>(*face));
        else if (*datum)
            progress_debug("<FEAT> : Placement datum plane tag = %d\n", static_cast<int>(*face));
        else
            progress_debug("<FEAT> : Placement face tag = %d\n", static_cast<int>(*face));
    }
    return 0;
}

// The record of the kind with its feature information, or null after the
// error line.
void *record_of(gco_data *entries, int num_ents, int feature_id, int kind, const char *word)
{
    void *record = feature_record_of_kind(entries, num_ents, feature_id, kind);
    // Reads the start of the record as a feature_info pointer without knowing its type. This holds
    // only while info is the first member of every record struct used here, so no field may be put
    // in front of it.
    if (!record || !*static_cast<feature_info **>(record)) {
        progress_error("ERROR : feature %d is no %s\n", feature_id, word);
        return nullptr;
    }
    return record;
}

// The record of the kind with its placement face; null when the record
// is not there or its placement failed, *status then the answer.
template <typename T>
const T *placed_record(gco_data *entries, int num_ents, int feature_id, tag_t body, int kind, const char *word,
                       tag_t *face, int *status)
{
    *face = NULL_TAG;
    // The cast trusts the caller to pair T with the right kind, as in phole with KIND_HOLE;
    // nothing here compares the two.
    const T *r = static_cast<const T *>(record_of(entries, num_ents, feature_id, kind, word));
    if (!r) {
        *status = -1;
        return nullptr;
    }
    bool datum = false;
    *status = place_feature(entries, num_ents, feature_id, body, r->info, word, face, &datum);
    // Null always comes with a nonzero *status, so callers can return that status without a
    // further test.
    return *status == 0 ? r : nullptr;
}

// Returns -1 so that a creator can report and leave in one statement.
int no_expression(const char *word, int feature_id)
{
    progress_error("ERROR : in %s definition - no expression for a parameter of feature %d\n", word, feature_id);
    return -1;
}

// The name of an expression text: up to its first "=", the whole text
// without one.
std::string expression_name(const char *text)
{
    const std::string s = text ? text : "";
    // "p5=12.5" gives "p5", "p5" is returned unchanged, and null gives an empty string.
    const size_t at = s.find('=');
    return at == std::string::npos ? s : s.substr(0, at);
}

}  // namespace

// Fetches its record and builds its strings before the placement, unlike the creators that use
// placed_record.
int create_boss_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    const pboss *r = static_cast<const pboss *>(record_of(entries, num_ents, feature_id, KIND_BOSS, "boss"));
    if (!r)
        return -1;
    feature_info *info = r->info;
    exp_strings e;
    char *diameter = e.add(r->diameter_exp, r->diameter);
    char *height = e.add(r->height_exp, r->height);
    char *angle = e.add(r->taper_angle_exp, r->taper_angle);
    tag_t face = NULL_TAG;
    bool datum = false;
    int status = place_feature(entries, num_ents, feature_id, body, info, "boss", &face, &datum);
    if (status != 0)
        return status;
    // Tested after the placement, so when both go wrong the placement's status is the one
    // returned.
    if (e.missing)
        return no_expression("boss", feature_id);
    return check_uf_status(
        "Failure to add boss to body",
        UF_MODL_create_boss(info->location, info->x_direction, diameter, height, angle, face, feature_tag));
}

// Settles the through face or the depth first, because the depth string depends on it, and then
// calls the NX routine for the subtype. Subtype 4 continues with a second hole.
int create_hole_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    tag_t face = NULL_TAG;
    int status = 0;
    const phole *r = placed_record<phole>(entries, num_ents, feature_id, body, KIND_HOLE, "hole", &face, &status);
    if (!r)
        return status;
    feature_info *info = r->info;
    const bool diags = translator_options.feat_diags != 0;
    double depth = r->depth;
    // The text is copied because a through hole may replace it. The flag beside it keeps a missing
    // text apart from an empty one, which the string alone could not show.
    std::string depth_text = r->depth_exp ? r->depth_exp : "";
    bool depth_has_text = r->depth_exp != nullptr;
    tag_t through = NULL_TAG;
    if (r->through_flag == 1) {
        int mismatch = 0, count = 0;
        uf_list_p_t faces = nullptr;
        status = find_reference_faces_ug(entries, num_ents, feature_id, body, &mismatch, &faces);
        if (status == 0 && faces)
            status = check_uf_status("Failure to ask body face count", UF_MODL_ask_list_count(faces, &count));
        // No list despite a zero status is also a failure, answered with -1. A list that did
        // arrive is deleted before leaving.
        if (status != 0 || !faces) {
            if (faces)
                UF_MODL_delete_list(&faces);
            return status != 0 ? status : -1;
        }
        if (diags)
            progress_debug("<FEAT> : No. of faces in body = %d\n", count);
        // Takes the first face in list order that is not the placement face and stops there, or at
        // the first failing query.
        for (int k = 0; k < count && status == 0 && through == NULL_TAG; ++k) {
            tag_t f = NULL_TAG;
            status = check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(faces, k, &f));
            if (status == 0 && f != face)
                through = f;
        }
        UF_MODL_delete_list(&faces);
        if (status != 0)
            return status;
        if (through != NULL_TAG) {
            if (diags)
                progress_debug("<FEAT> : Through face found tag = %d\n", static_cast<int>(through));
        } else {
            // No face to run to: deep enough to leave any part.
            depth = 5000.0 / units();
            // The replacement depth needs a text as well, or the record's old expression would
            // still be used. A factor of 25.4 gives a depth of about 196.85 and the text
            // "196.850394".
            char text[64];
            std::snprintf(text, sizeof text, "%f", depth);
            depth_text = text;
            depth_has_text = true;
        }
    }
    // Every parameter is built whatever the subtype, so a missing text fails the hole even when
    // its NX call would not take that parameter.
    exp_strings e;
    char *diameter = e.add(r->diameter_exp, r->diameter);
    char *depth_s = e.add(depth_has_text ? depth_text.c_str() : nullptr, depth);
    char *tip = e.add(r->tip_angle_exp, r->tip_angle);
    char *cs_diameter = e.add(r->csink_diameter_exp, r->csink_diameter);
    char *cb_diameter = e.add(r->cbore_diameter_exp, r->cbore_diameter);
    char *cb_depth = e.add(r->cbore_depth_exp, r->cbore_depth);
    char *cs_angle = e.add(r->csink_angle_exp, r->csink_angle);
    if (e.missing)
        return no_expression("hole", feature_id);
    double *at = info->location, *axis = info->x_direction;
    // 2 is countersunk, 3 and 4 are counterbored, anything else is a simple hole. The raw status
    // is kept here and checked once after the switch.
    switch (r->subtype) {
    case 2:
        status = UF_MODL_create_c_sunk_hole(at, axis, diameter, depth_s, cs_diameter, cs_angle, tip, face, through,
                                            feature_tag);
        break;
    case 3:
    case 4:
        status = UF_MODL_create_c_bore_hole(at, axis, diameter, depth_s, cb_diameter, cb_depth, tip, face, through,
                                            feature_tag);
        break;
    default:
        status = UF_MODL_create_simple_hole(at, axis, diameter, depth_s, tip, face, through, feature_tag);
        break;
    }
    if (r->subtype != 4)
        return check_uf_status("Failure to add hole to body", status);
    // The countersunk part stands on a datum plane at the counterbore's
    // floor and runs the rest of the depth; the result is that part's.
    check_uf_status("Failure to add hole to body", status);
    // The counterbore depth is measured along the axis, which has to be of unit length for this:
    // location (0, 0, 20), axis (0, 0, -1) and depth 5 give the floor (0, 0, 15).
    double floor[3];
    for (int k = 0; k < 3; ++k)
        floor[k] = at[k] + r->cbore_depth * axis[k];
    tag_t plane = NULL_TAG;
    if (check_uf_status("Failure to create hole datum plane", UF_MODL_create_fixed_dplane(floor, axis, &plane)) == 0 &&
        diags)
        progress_debug("<FEAT> : Counter_bore_sink placement datum plane tag = %d\n", static_cast<int>(plane));
    // What is left below the counterbore: a depth of 30 with a counterbore depth of 5 leaves 25.
    const double rest = depth - r->cbore_depth;
    // Refers to the two expressions by name, so the remaining depth follows them: "p3=30" and
    // "p7=5" give "(p3)-(p7)". The brackets keep an operand such as "a+b" whole. A replaced depth
    // has no "=" and goes in as its number.
    const std::string rest_text = "(" + expression_name(depth_has_text ? depth_text.c_str() : nullptr) + ")-(" +
                                  expression_name(r->cbore_depth_exp) + ")";
    exp_strings again;
    // With either text absent the difference cannot be written as an expression, so null is passed
    // and the computed number stands in.
    char *rest_s = again.add(depth_has_text && r->cbore_depth_exp ? rest_text.c_str() : nullptr, rest);
    char *diameter2 = again.add(r->diameter_exp, r->diameter);
    char *tip2 = again.add(r->tip_angle_exp, r->tip_angle);
    if (again.missing)
        return no_expression("hole", feature_id);
    tag_t sunk = NULL_TAG;
    // The countersink strings still come from the first set, so e has to outlive this call; the
    // diameter, depth and tip angle come from the second.
    status = check_uf_status(
        "Failure to add hole to body",
        UF_MODL_create_c_sunk_hole(floor, axis, diameter2, rest_s, cs_diameter, cs_angle, tip2, plane, through, &sunk));
    // The caller's tag changes to the countersunk part only once that part exists.
    if (status == 0)
        *feature_tag = sunk;
    return status;
}

int create_slot_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    tag_t face = NULL_TAG;
    int status = 0;
    const pslot *r = placed_record<pslot>(entries, num_ents, feature_id, body, KIND_SLOT, "slot", &face, &status);
    if (!r)
        return status;
    feature_info *info = r->info;
    tag_t t1 = NULL_TAG, t2 = NULL_TAG;
    // A failed search for the through faces does not stop the slot. Both tags are cleared
    // together, so NX never gets one face of an incomplete pair.
    if (r->through_flag == 1 && find_slot_through_faces_ug(entries, num_ents, feature_id, body, &t1, &t2) != 0)
        t1 = t2 = NULL_TAG;
    // All seven strings are required even though no subtype uses them all.
    exp_strings e;
    char *width = e.add(r->width_exp, r->width);
    char *depth = e.add(r->depth_exp, r->depth);
    char *distance = e.add(r->distance_exp, r->distance);
    char *radius = e.add(r->corner_radius_exp, r->corner_radius);
    char *b_width = e.add(r->bottom_width_exp, r->bottom_width);
    char *b_depth = e.add(r->bottom_depth_exp, r->bottom_depth);
    char *angle = e.add(r->angle_exp, r->angle);
    if (e.missing)
        return no_expression("slot", feature_id);
    double *at = info->location, *axis = info->x_direction, *along = info->y_direction;
    // 2 is a ball slot, 3 a U slot, 4 a T slot and 5 a dovetail; other values give a rectangular
    // slot. The through faces, null when there are none, go to every variant along with the
    // distance.
    switch (r->subtype) {
    case 2:
        status = UF_MODL_create_ball_slot(at, axis, along, width, depth, distance, face, t1, t2, feature_tag);
        break;
    case 3:
        status = UF_MODL_create_u_slot(at, axis, along, width, depth, radius, distance, face, t1, t2, feature_tag);
        break;
    case 4:
        status =
            UF_MODL_create_t_slot(at, axis, along, width, depth, b_width, b_depth, distance, face, t1, t2, feature_tag);
        break;
    case 5:
        status =
            UF_MODL_create_dove_tail_slot(at, axis, along, width, depth, angle, distance, face, t1, t2, feature_tag);
        break;
    default:
        status = UF_MODL_create_rect_slot(at, axis, along, width, depth, distance, face, t1, t2, feature_tag);
        break;
    }
    return check_uf_status("Failure to add slot to body", status);
}

// The placement comes before the strings, so a datum plane may already have been made when a
// missing expression ends the call.
int create_pocket_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    tag_t face = NULL_TAG;
    int status = 0;
    const ppock *r = placed_record<ppock>(entries, num_ents, feature_id, body, KIND_POCKET, "pocket", &face, &status);
    if (!r)
        return status;
    feature_info *info = r->info;
    exp_strings e;
    char *diameter = e.add(r->diameter_exp, r->diameter);
    char *length = e.add(r->length_exp, r->length);
    char *width = e.add(r->width_exp, r->width);
    char *depth = e.add(r->depth_exp, r->depth);
    char *floor = e.add(r->floor_radius_exp, r->floor_radius);
    char *corner = e.add(r->corner_radius_exp, r->corner_radius);
    char *taper = e.add(r->taper_angle_exp, r->taper_angle);
    if (e.missing)
        return no_expression("pocket", feature_id);
    double *at = info->location, *axis = info->x_direction;
    // Only subtype 2 is cylindrical; every other value makes a rectangular pocket, which also
    // needs the Y direction to orient its length.
    if (r->subtype == 2) {
        // NX takes the diameter before the depth.
        status = UF_MODL_create_cyl_pocket(at, axis, diameter, depth, floor, taper, face, feature_tag);
    } else {
        // The order is fixed by the NX call: length, width, then depth. The array only borrows the
        // strings, which e still owns.
        char *size[3] = {length, width, depth};
        status = UF_MODL_create_rect_pocket(at, axis, info->y_direction, size, corner, floor, taper, face, feature_tag);
    }
    return check_uf_status("Failure to add pocket to body", status);
}

int create_pad_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    tag_t face = NULL_TAG;
    int status = 0;
    const ppad *r = placed_record<ppad>(entries, num_ents, feature_id, body, KIND_PAD, "pad", &face, &status);
    if (!r)
        return status;
    feature_info *info = r->info;
    exp_strings e;
    // A braced list is evaluated from left to right, so the strings are made in the order length,
    // width, height, matching their places in the array.
    char *size[3] = {e.add(r->length_exp, r->length), e.add(r->width_exp, r->width), e.add(r->height_exp, r->height)};
    char *corner = e.add(r->corner_radius_exp, r->corner_radius);
    char *taper = e.add(r->taper_angle_exp, r->taper_angle);
    if (e.missing)
        return no_expression("pad", feature_id);
    return check_uf_status("Failure to add pad to body",
                           UF_MODL_create_rect_pad(info->location, info->x_direction, info->y_direction, size, corner,
                                                   taper, face, feature_tag));
}

// Skips placed_record because a groove sits on a cylindrical or conical face, for which a datum
// plane could not stand in.
int create_groove_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag)
{
    *feature_tag = NULL_TAG;
    const pgrve *r = static_cast<const pgrve *>(record_of(entries, num_ents, feature_id, KIND_GROOVE, "groove"));
    if (!r)
        return -1;
    feature_info *info = r->info;
    tag_t face = NULL_TAG;
    int status = find_groove_face_ug(entries, num_ents, feature_id, body, &face);
    // A search that succeeds without giving a face is treated as a failure too, and returns -1
    // instead of its zero status.
    if (status != 0 || face == NULL_TAG) {
        progress_error("Error - face for groove feature %d not obtained\n", feature_id);
        return status != 0 ? status : -1;
    }
    exp_strings e;
    char *diameter = e.add(r->diameter_exp, r->diameter);
    char *width = e.add(r->width_exp, r->width);
    // Only the U groove takes a radius, so for the other subtypes a missing radius text cannot
    // fail the feature.
    char *radius = r->subtype == 3 ? e.add(r->corner_radius_exp, r->corner_radius) : nullptr;
    if (e.missing)
        return no_expression("groove", feature_id);
    double *at = info->location, *axis = info->x_direction;
    // 2 is a ball groove and 3 a U groove; every other value gives a rectangular one.
    switch (r->subtype) {
    case 2:
        status = UF_MODL_create_ball_groove(at, axis, diameter, width, face, feature_tag);
        break;
    case 3:
        status = UF_MODL_create_u_groove(at, axis, diameter, width, radius, face, feature_tag);
        break;
    default:
        status = UF_MODL_create_rect_groove(at, axis, diameter, width, face, feature_tag);
        break;
    }
    return check_uf_status("Failure to add groove to body", status);
}
