// The older NX sweep along guide curves (SWP104 "SWEEP") as a guided
// sweep primitive: its profile curves in one loop on their plane, its
// guide curves and its two contour offsets with their expression texts.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/swept_frame.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <string>
#include <vector>

namespace {

const swept_parameter k_offsets[2] = {
    {"offset 1", "offset 1", true},
    {"offset 2", "offset 2", true},
};

}  // namespace

int RD_sweep_feature_UG(feat_reader_args *a)
{
    const bool own_row = !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
    swept_suppression given_back(a);

    int result = 0;
    std::vector<int> curves, guides;
    double pln[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool plane_known = true;
    // A face feature's placeholder keeps no contour and no guide: no curve
    // of the store stands for them.
    if (!face_feature_mode) {
        std::vector<tag_t> guide_tags;
        result = read_swept_profile(a, &curves, pln, &plane_known, &guide_tags);
        if (result < -1)
            return result;
        std::vector<int> counts;
        count_profile_domains(a->store->gco_data, curves.data(), (int)curves.size(), &counts);
        if (read_swept_guides(a, guide_tags, &guides) != 0)
            result = -1;
        if (guides.empty()) {
            // A guided sweep without its guide cannot be swept again.
            progress_error("<FEAT> - Error - no guide curve of sweep %d '%s' could be read - not processed\n",
                           (int)a->tag, a->name);
            return feature_reader_made_nothing(a);
        }
    }

    double values[2];
    read_swept_limits(a->tag, "SWEEP", values);
    std::string texts[2];
    const int n_exps = swept_parameter_texts(a->tag, nullptr, 2, k_offsets, values, texts);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -     Contour offset 1 = %f, Contour offset 2 = %f\n", values[0], values[1]);
        progress_debug("<FEAT> -        char offset 1 = %s,    char offset 2 = %s\n", texts[0].c_str(),
                       texts[1].c_str());
    }
    if (n_exps >= 2)
        progress_debug("<FEAT> -  Warning - Sweep offsets not yet supported\n");

    cont_def *contour = nullptr;
    if (!curves.empty()) {
        const int32_t count = (int32_t)curves.size();
        std::vector<int32_t> ids(curves.begin(), curves.end());
        contour = build_cont_def(1, &count, ids.data(), 1, pln);
        if (contour == nullptr)
            return feature_reader_made_nothing(a);
    }
    std::vector<int32_t> guide_ids(guides.begin(), guides.end());
    feature_info *info = create_feature_info(-1);
    pswgd *rec = info != nullptr ? create_pswgd(PSOL_FULL, info, contour, values[0], texts[0].c_str(), values[1],
                                                texts[1].c_str(), 0.0, "0", (int32_t)guide_ids.size(),
                                                guide_ids.empty() ? nullptr : guide_ids.data(), -1, -1)
                                 : nullptr;
    if (info != nullptr)
        free_feature_info(&info);
    if (contour != nullptr)
        free_cont_def(&contour);
    if (rec == nullptr)
        return feature_reader_made_nothing(a);
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating sweep along a guide prim at gco id %d\n", *a->next_gco_id);
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, 27, rec) != 0)
        return feature_reader_made_nothing(a);
    if (own_row)
        a->feats[a->row].gco_id = id;
    return result;
}
