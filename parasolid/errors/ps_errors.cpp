// The kernel's error names, the run's issue list and the report-and-fail
// helpers.
#include "parasolid/errors/ps_errors.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One row of the table below. ki_error_name searches it from the top, so rows need no order, but
// if a code appeared twice the first row would win.
struct ErrorName {
    int code;
    const char *name;
};

// The kernel's published codes, and three it gives besides.
const ErrorName error_names[] = {
    {1, "KI_bad_angle"},
    {3, "KI_radii_both_0"},
    {4, "KI_cone_too_sharp"},
    {61, "KI_no_geometry"},
    {96, "KI_missing_geom"},
    {103, "KI_corrupt_body"},
    {105, "KI_bad_geom_topol"},
    {106, "KI_negative_body"},
    {120, "KI_bad_parameter"},
    {129, "KI_discontinuous_surface"},
    {131, "KI_discontinuous_curve"},
    {132, "KI_order_lt_2"},
    {141, "KI_su_self_intersect"},
    {157, "KI_cant_do_intersect"},
    {531, "KI_closed_faces"},
    {532, "KI_at_singularity"},
    {546, "KI_invalid_bodies"},
    {547, "KI_non_manifold"},
    {911, "KI_bad_position"},
    {915, "KI_not_on_surface"},
    {925, "KI_radius_eq_0"},
    {926, "KI_radius_too_large"},
    {927, "KI_distance_too_large"},
    {930, "KI_bad_precision"},
    {941, "KI_bad_end_points"},
    {942, "KI_crossing_edge"},
    {943, "KI_crossing_vertex"},
    {944, "KI_bad_vertex"},
    {952, "KI_coplanar"},
    {962, "KI_non_orth_matrix"},
    {969, "KI_all_faces_in_body"},
    {978, "KI_bad_knots"},
    {979, "KI_bad_derivative"},
    {980, "KI_wrong_number_knots"},
    {981, "KI_wrong_number_derivs"},
    {983, "KI_repeated_knots"},
    {985, "KI_insufficient_curves"},
    {986, "KI_bad_curves"},
    {987, "KI_bad_order"},
    {988, "KI_insufficient_points"},
    {992, "KI_incompatible_curves"},
    {993, "KI_cant_make_bspline"},
    {996, "KI_face_not_planar"},
    {999, "KI_invalid_geometry"},
    {1001, "KI_too_many_control_pts"},
    {1012, "KI_bad_degen_vertices"},
    {1013, "KI_not_on_edge"},
    {1019, "KI_topol_not_from_body"},
    {1026, "KI_solid_body"},
    {1028, "KI_wrong_number_edges"},
    {1031, "KI_edges_intersect"},
    {1032, "KI_not_in_same_body"},
    {1034, "KI_cu_self_intersect"},
    {1041, "KI_bodies_dont_knit"},
    {1043, "KI_bad_tolerance"},
    {1044, "KI_cant_extract_geom"},
    {1056, "KI_curve_already_trimmed"},
    {1057, "KI_curve_too_short"},
    {1059, "KI_duplicate_item"},
    {1060, "KI_failed_to_trim"},
    {1061, "KI_unsuitable_loop"},
    {1063, "KI_failed_to_create_sp"},
    {1064, "KI_tolerances_too_tight"},
    {1071, "KI_general_body"},
    {1072, "KI_bad_thickness"},
    {1073, "KI_non_smooth_edge"},
    {1074, "KI_degenerate_vertex"},
    {1076, "KI_crossing_face"},
    {1078, "KI_empty_body"},
    {22, "KI_dead_tag"},
    {32, "KI_null_rotation"},
    {48, "KI_nothing_merged"},
};

// Long enough for the fallback text, which takes at most 46 characters with an 11-character
// number. Longer names would be cut by snprintf.
char name_buffer[64];

// Each filled slot owns heap memory from malloc or strdup, which clear_ps_issues gives back with
// free.
char *issues[PS_ISSUE_SLOTS];
// Counts reported issues, not filled slots, so it can pass PS_ISSUE_SLOTS and must not be used as
// an index without a check.
int issue_count = 0;

}  // namespace

const char *ki_error_name(int code)
{
    for (const ErrorName &e : error_names)
        if (e.code == code) {
            std::snprintf(name_buffer, sizeof name_buffer, "%s", e.name);
            return name_buffer;
        }
    std::snprintf(name_buffer, sizeof name_buffer, "PS code %d - needs mapping to string!", code);
    return name_buffer;
}

void report_ps_issue(const char *message, int gco_id, int ps_tag, int code)
{
    // The name is copied because the shared buffer is overwritten by the next lookup. This runs
    // before the option is tested, so a pointer obtained earlier from ki_error_name changes its
    // text even when the list is off.
    std::string name = ki_error_name(code);
    if (!translator_options.report_issues || message == nullptr)
        return;
    // Slots 0 to 254 take messages. The 256th issue puts the closing line in slot 255, and later
    // ones only raise the count.
    if (issue_count < PS_ISSUE_SLOTS - 1) {
        // The 160 spare characters cover the name, both labels and two ids, which need fewer than
        // 90 together.
        size_t size = std::strlen(message) + 160;
        char *text = static_cast<char *>(std::malloc(size));
        if (text != nullptr) {
            if (gco_id >= 0 && ps_tag >= 0)
                std::snprintf(text, size, "%s [%s] GCO ID %d PS TAG %d", message, name.c_str(), gco_id, ps_tag);
            else if (gco_id >= 0)
                std::snprintf(text, size, "%s [%s] GCO ID %d", message, name.c_str(), gco_id);
            else if (ps_tag >= 0)
                std::snprintf(text, size, "%s [%s] PS TAG %d", message, name.c_str(), ps_tag);
            else
                std::snprintf(text, size, "%s [%s]", message, name.c_str());
        }
        // When memory ran out the slot stays null but is still counted, so a reader must expect
        // null below the count as well.
        issues[issue_count] = text;
    } else if (issue_count == PS_ISSUE_SLOTS - 1) {
        issues[issue_count] = strdup("Max PS Issues Found !");
    }
    issue_count++;
}

int ps_issue_count(void)
{
    return issue_count;
}

const char *ps_issue_text(int i)
{
    // Both limits are needed: after 300 issues the count is 300 but slot 299 does not exist. The
    // text belongs to the list and is gone after clear_ps_issues.
    if (i < 0 || i >= PS_ISSUE_SLOTS || i >= issue_count)
        return nullptr;
    return issues[i];
}

void clear_ps_issues(void)
{
    // Goes over all slots, not up to the count, which may be larger than the array. Freeing an
    // empty slot does nothing.
    for (int i = 0; i < PS_ISSUE_SLOTS; i++) {
        std::free(issues[i]);
        issues[i] = nullptr;
    }
    issue_count = 0;
}

int ps_solid_error_flag = 0;

// The format must take exactly one int. The fixed -1 lets a caller report and fail in a single
// return statement, but the value itself is not passed on.
int progress_error_ret_value(const char *format, int value)
{
    progress_error(format, value);
    return -1;
}

// The values fill the format in the order given, so it must take two ints.
int progress_error_ret_values(const char *format, int value1, int value2)
{
    progress_error(format, value1, value2);
    return -1;
}
