// The shared frame of the older revolved and guided sweep readers.
#include "nx_read/features/swept_frame.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <cmath>
#include <cstdio>

swept_suppression::swept_suppression(feat_reader_args *args) : a(args)
{
    if (!face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count) {
        suppress_feature_for_refs(a->feats, a->row, &suppressed);
        held = true;
    }
}

swept_suppression::~swept_suppression()
{
    if (held)
        unsuppress_previous_feats(a->feats, a->row, suppressed);
}

void trace_swept_tags(const char *what, int n, const tag_t *tags)
{
    if (!qxl_debug_set)
        return;
    progress_debug("<FEAT> - %s = %d, Tags = ", what, n);
    for (int i = 0; i < n && tags != nullptr; i++)
        progress_debug("%d ", (int)tags[i]);
    progress_debug("\n");
}

int read_swept_profile(feat_reader_args *a, std::vector<int> *curves, double plane[9], bool *plane_known,
                       std::vector<tag_t> *guide_tags)
{
    int n_profile = 0, n_guide = 0;
    tag_t *profile = nullptr, *guide = nullptr;
    if (check_uf_status("Failure from UF_MODL_ask_sweep_curves",
                        UF_MODL_ask_sweep_curves(a->tag, &n_profile, &profile, &n_guide, &guide)) != 0) {
        UF_free(profile);
        UF_free(guide);
        return -2;
    }
    std::vector<tag_t> profile_tags(profile, profile + n_profile);
    guide_tags->assign(guide, guide + n_guide);
    UF_free(profile);
    UF_free(guide);
    trace_swept_tags("n_profile_curves", n_profile, profile_tags.data());
    int result = 0;
    if (!profile_tags.empty()) {
        int missed =
            read_profile_curves_ug(a->store, a->next_gco_id, (int)profile_tags.size(), profile_tags.data(), curves);
        if (missed != 0) {
            progress_debug("<FEAT> - Errors reading %d profile curves\n", -missed);
            result = -1;
        }
    }
    if (curves->empty()) {
        // Nothing to sweep, whether NX lists no profile or none of its
        // curves could be placed.
        progress_debug("\n");
        progress_debug("<FEAT> - Error - unable to get any profile curve details for sweep\n");
        progress_debug("\n");
        progress_debug("<FEAT> - Error - Sweep will NOT be processed\n\n");
        return feature_reader_made_nothing(a);
    }
    *plane_known = find_profile_plane(a->store->gco_data, curves->data(), (int)curves->size(), plane) == 0;
    if (!*plane_known)
        progress_warning("<WARNING> - Possible problem determining contour plane, check results\n");
    return result;
}

int read_swept_guides(feat_reader_args *a, const std::vector<tag_t> &tags, std::vector<int> *ids)
{
    trace_swept_tags("n_guide_curves", (int)tags.size(), tags.data());
    if (tags.empty())
        return 0;
    std::vector<tag_t> copy = tags;
    const int missed = read_profile_curves_ug(a->store, a->next_gco_id, (int)copy.size(), copy.data(), ids);
    if (missed != 0)
        progress_debug("<FEAT> - Errors reading %d guide curves\n", -missed);
    return missed;
}

int swept_parameter_texts(tag_t feature, const char *context, int n, const swept_parameter *params,
                          const double *values, std::string *texts)
{
    int n_exps = 0;
    tag_t *exps = nullptr;
    const int status = UF_MODL_ask_exps_of_feature(feature, &n_exps, &exps);
    if (context != nullptr)
        check_uf_status(context, status);
    if (status != 0)
        n_exps = 0;
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", n_exps);
    for (int k = 0; k < n; k++) {
        const swept_parameter &p = params[k];
        char *s = nullptr;
        char what[64];
        std::snprintf(what, sizeof what, "Failure to ask expression %d string", k);
        if (k < n_exps && check_uf_status(what, UF_MODL_ask_exp_tag_string(exps[k], &s)) == 0 && s != nullptr) {
            double v = 0.0;
            std::snprintf(what, sizeof what, "Failure to ask expression %d value", k);
            check_uf_status(what, UF_MODL_ask_exp_tag_value(exps[k], &v));
            if (std::fabs(v - values[k]) > 1e-5)
                progress_error("<ERROR> -     exp[%d] (%s) string = %s value = %f != %f \n", k, p.what, s, v,
                               values[k]);
            else if (qxl_debug_set)
                progress_debug("<FEAT> -     exp[%d] (%s) string = %s value = %f\n", k, p.what, s, values[k]);
            texts[k] = s;
            UF_free(s);
            continue;
        }
        UF_free(s);
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", values[k]);
        texts[k] = value;
        if (!qxl_debug_set)
            continue;
        if (p.value_shown)
            progress_debug("<FEAT> -     NO exp[%d] (%s) ASSUME string = %s value = %f\n", k, p.missing, value,
                           values[k]);
        else
            progress_debug("<FEAT> -     NO exp[%d] (%s) ASSUME string = %s value = 0\n", k, p.missing, value);
    }
    UF_free(exps);
    return n_exps;
}

void read_swept_limits(tag_t feature, const char *word, double values[2])
{
    char *taper = nullptr, *limit1 = nullptr, *limit2 = nullptr;
    if (check_uf_status("Failure from UF_MODL_ask_sweep_parms",
                        UF_MODL_ask_sweep_parms(feature, 1, &taper, &limit1, &limit2)) == 0 &&
        qxl_debug_set) {
        progress_debug("<FEAT> -   %s taper_angle = %s\n", word, taper != nullptr ? taper : "");
        for (const char *limit : {limit1, limit2})
            if (limit != nullptr)
                progress_debug("<FEAT> -   %s limits %s\n", word, limit);
    }
    const tag_t part = feature_owner_part(feature);
    values[0] = limit1 != nullptr ? eval_feature_parameter_expression(limit1, part) : 0.0;
    values[1] = limit2 != nullptr ? eval_feature_parameter_expression(limit2, part) : 0.0;
    for (char *s : {taper, limit1, limit2})
        UF_free(s);
}
