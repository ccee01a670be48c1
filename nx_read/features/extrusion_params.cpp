// The parameters of older NX extrusions, checked against the feature's own
// expressions, and the datum axis of a profile.
#include "nx_read/features/extrusion_params.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/reader_entries.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Compared with the object type alone; the subtype is logged but plays no part in the choice.
const int DATUM_AXIS_TYPE = 196;

// This order is the index shared by `values`, `texts`, `given` and `named`, so index 1 is limit 1
// in all of them. Changing it in one place would pair a value with another parameter's text or
// label.
const char *const kWhat[5] = {"taper angle", "limit 1", "limit 2", "offset 1", "offset 2"};

// A heap copy in NX memory (for UF_free); null without memory.
char *nx_copy(const std::string &text)
{
    int error = 0;
    char *out = static_cast<char *>(UF_allocate_memory((unsigned)text.size() + 1, &error));
    // The extra byte carries the terminator. `error` is not read: a null pointer is the sign of
    // failure, and it is handed on to the caller.
    if (out != nullptr)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

// Each parameter string from NX is evaluated in the feature's owning part, then given a text in
// three tries: the expression with the same string, the free expression at the same position, or
// the number itself printed. Returns 0, or -2 when the extrusion can't be asked, with the texts
// and `*trim` null and the values 0. After 0 the caller owns the texts and `*trim`, which
// free_extrusion_params releases.
int ask_extrusion_params_ug(tag_t feature, double values[5], char *texts[5], UF_MODL_SWEEP_TRIM_object_p_t *trim,
                            double region_point[3], logical *region_flag, double direction[3])
{
    // Set before NX is asked, so the early return leaves no output array undefined.
    for (int k = 0; k < 5; k++) {
        texts[k] = nullptr;
        values[k] = 0.0;
    }
    *trim = nullptr;
    *region_flag = false;
    int n_objects = 0;
    tag_t *objects = nullptr;
    char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
    logical solid = false;
    if (check_uf_status("Failure from UF_MODL_ask_extrusion",
                        UF_MODL_ask_extrusion(feature, &n_objects, &objects, trim, &taper, limits, offsets,
                                              region_point, region_flag, &solid, direction)) != 0) {
        UF_free(objects);
        *trim = nullptr;
        return -2;
    }
    const char *given[5] = {taper, limits[0], limits[1], offsets[0], offsets[1]};
    if (qxl_debug_set) {
        progress_debug("<FEAT> -  'UF_MODL_ask_extrusion' gives \n");
        progress_debug("<FEAT> -    taper_angle = '%s'\n", taper ? taper : "");
        progress_debug("<FEAT> -    limits[0] = '%s', limits[1] = '%s'\n", given[1] ? given[1] : "",
                       given[2] ? given[2] : "");
        progress_debug("<FEAT> -    offsets[0] = '%s', offsets[1] = '%s'\n", given[3] ? given[3] : "",
                       given[4] ? given[4] : "");
        for (int i = 0; i < n_objects; i++)
            progress_debug("<FEAT> - object %d tag %d\n", i, (int)objects[i]);
    }
    // The profile objects serve only the debug listing above, so they can go here; the parameter
    // strings are still needed for the matching.
    UF_free(objects);
    const tag_t part = feature_owner_part(feature);
    for (int k = 0; k < 5; k++)
        values[k] = eval_feature_parameter_expression(given[k], part);
    // The feature's expressions: their strings and values.
    int n = 0;
    tag_t *exps = nullptr;
    // With no expressions the matching loops find nothing, and all five texts are printed from
    // their values.
    if (check_uf_status("Failure to ask expressions of feature", UF_MODL_ask_exps_of_feature(feature, &n, &exps)) != 0)
        n = 0;
    // Copies, so that each NX string can be freed within its own pass. An entry with no string
    // stays empty.
    std::vector<std::string> strings((size_t)n);
    std::vector<double> exp_values((size_t)n, 0.0);
    for (int i = 0; i < n; i++) {
        char context[64], *text = nullptr;
        std::snprintf(context, sizeof context, "Failure to ask expression %d string", i);
        if (check_uf_status(context, UF_MODL_ask_exp_tag_string(exps[i], &text)) == 0 && text != nullptr)
            strings[(size_t)i] = text;
        UF_free(text);
        std::snprintf(context, sizeof context, "Failure to ask expression %d value", i);
        check_uf_status(context, UF_MODL_ask_exp_tag_value(exps[i], &exp_values[(size_t)i]));
    }
    UF_free(exps);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", n);
    // The expression NX names for a parameter is that parameter's; only the
    // others are matched by position, and one expression never stands for
    // two parameters (a taper of 0 beside a start limit of 0 would take the
    // limit's expression, and the feature could not be made again).
    std::vector<bool> taken((size_t)n, false);
    // Filled for all five parameters before any is matched by position. With taper "0", limit 1
    // "p5" and expression 0 being "p5", named[1] becomes 0; the taper then finds expression 0
    // taken and gets the text "0".
    int named[5] = {-1, -1, -1, -1, -1};
    for (int k = 0; k < 5; k++)
        for (int i = 0; given[k] != nullptr && i < n && named[k] < 0; i++)
            if (!taken[(size_t)i] && strings[(size_t)i] == given[k]) {
                named[k] = i;
                taken[(size_t)i] = true;
            }
    for (int k = 0; k < 5; k++) {
        // Else expression k stands for parameter k when its value agrees;
        // only else is the mismatch an error.
        const bool free_k = k < n && !taken[(size_t)k];
        // The tolerance is absolute: 25.000004 agrees with 25, 25.0001 does not. The result only
        // picks the message, since a free expression at position k is used either way.
        const bool agrees = named[k] < 0 && free_k && std::fabs(exp_values[(size_t)k] - values[k]) <= 1e-5;
        const int use = named[k] >= 0 ? named[k] : free_k ? k : -1;
        if (use >= 0) {
            taken[(size_t)use] = true;
            if (!agrees && named[k] < 0)
                progress_error("<ERROR> -     exp[%d] (%s) string = %s value = %f != %f \n", k, kWhat[k],
                               strings[(size_t)use].c_str(), exp_values[(size_t)use], values[k]);
            else if (qxl_debug_set)
                progress_debug("<FEAT> -     exp[%d] (%s) string = %s value = %f\n", k, kWhat[k],
                               strings[(size_t)use].c_str(), exp_values[(size_t)use]);
            // The text comes from the expression, while values[k] keeps the number evaluated from
            // NX's own string.
            texts[k] = nx_copy(strings[(size_t)use]);
            continue;
        }
        char value[64];
        // Seventeen significant digits let the text read back as the same double; 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(value, sizeof value, "%.17g", values[k]);
        texts[k] = nx_copy(value);
        if (qxl_debug_set) {
            if (k < 3)
                progress_debug("<FEAT> -     NO exp[%d] (%s) ASSUME string = %s value = %f\n", k, kWhat[k], value,
                               values[k]);
            else
                progress_debug("<FEAT> -     NO exp[%d] (%s) ASSUME string = %s value = 0\n", k, kWhat[k], value);
        }
    }
    // `given` points at these same strings, so they must outlive the matching above.
    for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
        UF_free(t);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -    Extrusion taper_angle = %f, lim1 = %f, lim2 = %f\n", values[0], values[1],
                       values[2]);
        progress_debug("<FEAT> -    Offset 1 = %f, offset 2 = %f\n", values[3], values[4]);
    }
    return 0;
}

// `trim` itself must not be null, but `*trim` may be, as it is after a failed ask.
void free_extrusion_params(char *texts[5], UF_MODL_SWEEP_TRIM_object_p_t *trim)
{
    for (int k = 0; k < 5; k++) {
        UF_free(texts[k]);
        texts[k] = nullptr;
    }
    if (*trim != nullptr) {
        // The two arrays are reached through the structure, so they are freed before it.
        UF_free((*trim)->trim_objects);
        UF_free((*trim)->thru_bodies);
        UF_free(*trim);
        *trim = nullptr;
    }
}

// Gives the index in `objects`, not the tag, of the first datum axis; later ones are not looked
// at. The result is -1 when there is none or `n` is 0.
int find_datum_axis_in_profile(int n, const tag_t *objects)
{
    for (int i = 0; i < n; i++) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - %d ", (int)objects[i]);
        // Reset for each object, so the type of the one before can't carry over into this test.
        int type = 0, subtype = 0;
        check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                        UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype));
        if (qxl_debug_set)
            progress_debug("<FEAT> -    Profile curve %d is of type %d, subtype %d\n", (int)objects[i], type, subtype);
        if (type == DATUM_AXIS_TYPE)
            return i;
    }
    return -1;
}
