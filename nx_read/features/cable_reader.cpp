// The older NX cable (SWP104 "CABLE") as a pipe primitive: a tube of two
// radii along its guide curves, the radii halved from NX's diameters with
// their expression texts scaled to match.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/store.h"
#include "gco/transforms/expression_scaling.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/swept_frame.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int PIPE_KIND = 7;
const double PIPE_TOLERANCE = 0.01;

const swept_parameter k_diameters[2] = {
    {"outer diameter", "outer diameter", true},
    {"inner radius", "inner diameter", true},
};

std::string scaled_half(const std::string &text, double value)
{
    char *s = scale_expression_string(text.c_str(), value, 0.5);
    std::string out = s != nullptr ? s : "";
    std::free(s);
    return out;
}

}  // namespace

int RD_cable_feature_UG(feat_reader_args *a)
{
    const bool own_row = !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
    swept_suppression given_back(a);

    int result = 0;
    std::vector<int> guides;
    if (!face_feature_mode) {
        int n_profile = 0, n_guide = 0;
        tag_t *profile = nullptr, *guide = nullptr;
        if (check_uf_status("Failure from UF_MODL_ask_sweep_curves",
                            UF_MODL_ask_sweep_curves(a->tag, &n_profile, &profile, &n_guide, &guide)) != 0)
            return feature_reader_made_nothing(a);
        std::vector<tag_t> guide_tags(guide, guide + n_guide);
        UF_free(profile);
        UF_free(guide);
        // Profile curves, when NX gives any, are placed as for the other
        // sweeps; the pipe does not refer to them.
        if (n_profile > 0) {
            std::vector<int> curves;
            double pln[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            bool plane_known = true;
            std::vector<tag_t> again;
            result = read_swept_profile(a, &curves, pln, &plane_known, &again);
            if (result < -1)
                return result;
            std::vector<int> counts;
            count_profile_domains(a->store->gco_data, curves.data(), (int)curves.size(), &counts);
        }
        if (read_swept_guides(a, guide_tags, &guides) != 0)
            result = -1;
        if (guides.empty()) {
            // A pipe without its centre line cannot be made again.
            progress_error("<FEAT> - Error - no guide curve of cable %d '%s' could be read - not processed\n",
                           (int)a->tag, a->name);
            return feature_reader_made_nothing(a);
        }
    } else {
        guides.push_back(1);
    }

    double diameters[2];
    read_swept_limits(a->tag, "Cable", diameters);
    std::string texts[2];
    const int n_exps =
        swept_parameter_texts(a->tag, "Failure to ask expressions of feature", 2, k_diameters, diameters, texts);
    const double outer = diameters[0] / 2, inner = diameters[1] / 2;
    const std::string outer_text = scaled_half(texts[0], diameters[0]),
                      inner_text = scaled_half(texts[1], diameters[1]);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -     Tube outer rad = %f, Tube inner rad = %f\n", outer, inner);
        progress_debug("<FEAT> -     Tube outer rad = %s, Tube inner rad = %s\n", outer_text.c_str(),
                       inner_text.c_str());
    }
    if (n_exps >= 2)
        progress_debug("<FEAT> -  Warning - Sweep offsets not yet supported\n");
    std::vector<int32_t> ids(guides.begin(), guides.end());
    feature_info *info = create_feature_info(-1);
    ppipe *rec = info != nullptr ? create_ppipe(PSOL_FULL, info, (int32_t)ids.size(), ids.data(), outer,
                                                outer_text.c_str(), inner, inner_text.c_str(), PIPE_TOLERANCE)
                                 : nullptr;
    if (info != nullptr)
        free_feature_info(&info);
    if (rec == nullptr)
        return feature_reader_made_nothing(a);
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating pipe prim at gco id %d\n", *a->next_gco_id);
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, PIPE_KIND, rec) != 0)
        return feature_reader_made_nothing(a);
    if (own_row)
        a->feats[a->row].gco_id = id;
    return result;
}
