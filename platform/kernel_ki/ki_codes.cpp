// Texts of the kernel stand-in's codes: the kernel's token names, and the
// stand-in's own codes in words.
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/kernel_testing.h"

#include <cstdio>

namespace {

// Turns a numeric code into a constant text by a linear search of one read-only table, from its
// first row to its last. The lookup function at the end returns the text of the matching row, and
// formats the number into a static buffer when no row matches. A code added to the enums therefore
// needs a row here too, or callers see only its number.
struct CodeText {
    int code;
    // Points to a string literal, so it stays valid for the whole run and the caller must not free
    // it.
    const char *text;
};

// The # operator takes the argument as spelled, so number and text come from one token and cannot
// drift apart: CODE(KI_bad_angle) becomes {1, "KI_bad_angle"}. A token missing from the enums
// stops the compilation.
#define CODE(name)  \
    {               \
        name, #name \
    }

// The rows need no numeric order, because the search compares each in turn; if two rows had the
// same code, the earlier would win. Rows written out in full carry wording beyond the bare token.
const CodeText code_texts[] = {
    {0, "no error"},
    CODE(KI_bad_angle),
    CODE(KI_radii_both_0),
    CODE(KI_cone_too_sharp),
    CODE(KI_no_geometry),
    CODE(KI_missing_geom),
    CODE(KI_corrupt_body),
    CODE(KI_bad_geom_topol),
    CODE(KI_negative_body),
    CODE(KI_bad_parameter),
    CODE(KI_discontinuous_surface),
    CODE(KI_discontinuous_curve),
    CODE(KI_order_lt_2),
    CODE(KI_su_self_intersect),
    CODE(KI_cant_do_intersect),
    CODE(KI_closed_faces),
    CODE(KI_at_singularity),
    CODE(KI_invalid_bodies),
    CODE(KI_non_manifold),
    CODE(KI_bad_position),
    CODE(KI_not_on_surface),
    CODE(KI_radius_eq_0),
    CODE(KI_radius_too_large),
    CODE(KI_distance_too_large),
    CODE(KI_bad_precision),
    CODE(KI_bad_end_points),
    CODE(KI_crossing_edge),
    CODE(KI_crossing_vertex),
    CODE(KI_bad_vertex),
    CODE(KI_coplanar),
    CODE(KI_non_orth_matrix),
    CODE(KI_all_faces_in_body),
    CODE(KI_bad_knots),
    CODE(KI_bad_derivative),
    CODE(KI_wrong_number_knots),
    CODE(KI_wrong_number_derivs),
    CODE(KI_repeated_knots),
    CODE(KI_insufficient_curves),
    CODE(KI_bad_curves),
    CODE(KI_bad_order),
    CODE(KI_insufficient_points),
    CODE(KI_incompatible_curves),
    CODE(KI_cant_make_bspline),
    CODE(KI_face_not_planar),
    CODE(KI_invalid_geometry),
    CODE(KI_too_many_control_pts),
    CODE(KI_bad_degen_vertices),
    CODE(KI_not_on_edge),
    CODE(KI_topol_not_from_body),
    CODE(KI_solid_body),
    CODE(KI_wrong_number_edges),
    CODE(KI_edges_intersect),
    CODE(KI_not_in_same_body),
    CODE(KI_cu_self_intersect),
    CODE(KI_bodies_dont_knit),
    CODE(KI_bad_tolerance),
    CODE(KI_cant_extract_geom),
    CODE(KI_curve_already_trimmed),
    CODE(KI_curve_too_short),
    CODE(KI_duplicate_item),
    CODE(KI_failed_to_trim),
    CODE(KI_unsuitable_loop),
    CODE(KI_failed_to_create_sp),
    CODE(KI_tolerances_too_tight),
    CODE(KI_general_body),
    CODE(KI_bad_thickness),
    CODE(KI_non_smooth_edge),
    CODE(KI_degenerate_vertex),
    CODE(KI_crossing_face),
    CODE(KI_empty_body),
    {KI_dead_tag, "KI_dead_tag: the tag names no live entity"},
    {KI_null_rotation, "KI_null_rotation: no rotation was needed"},
    {KI_nothing_merged, "KI_nothing_merged: there was nothing to merge"},
    {KI_invalid_surface, "KI_invalid_surface: no face can be bounded on the surface"},
    {KI_not_implemented_in_standin, "not implemented in the kernel stand-in"},
    {KI_standin_failure, "the kernel stand-in's modelling library failed"},
    {KI_transmit_file_missing, "transmit file missing or unreadable"},
    {KI_transmit_file_foreign, "not a transmit file of the kernel stand-in"},
    {KI_transmit_file_newer, "transmit file written by a newer version"},
    {KI_transmit_file_damaged, "transmit file truncated or damaged"},
    {KI_transmit_file_unwritable, "transmit file could not be written"},
    {KI_roll_marks_off, "roll-back marks of the KI routines are not available"},
    {KI_no_roll_mark, "no live roll-back mark"},
    {KI_projection_failed, "a projection onto a curve or surface found no foot"},
    {KI_tool_outside_target, "the tool meets nothing of the target body"},
    {KI_aborted, "the call was aborted (KABORT)"},
    {KI_blend_failed, "the edges could not be blended or chamfered"},
    {KI_taper_failed, "the faces could not be tapered"},
    {KI_offset_failed, "the body could not be hollowed or its faces offset"},
};

#undef CODE

}  // namespace

// C linkage matches the declaration in the header, so C callers can link to it.
extern "C" const char *kernel_error_text(int code)
{
    for (const CodeText &c : code_texts)
        if (c.code == code)
            return c.text;
    // Static so that the pointer outlives the return. The next unknown code overwrites it, so a
    // caller that keeps the text must copy it; table texts are unaffected.
    static char unknown[48];
    // The longest result fits: 20 characters of wording, up to 11 for a 32-bit int such as
    // -2147483648, and the terminator make 32 of the 48 bytes.
    std::snprintf(unknown, sizeof unknown, "unknown kernel code %d", code);
    return unknown;
}
