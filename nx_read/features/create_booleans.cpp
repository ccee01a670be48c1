// Primitives that NX combined with their target body as it made them, and
// the parent an extracted body stands for.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool holds(const std::vector<tag_t> &tags, tag_t t)
{
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// A FEAT_PRIM row before `row` that names the boolean as a child (after
// the boolean's own parents when it has some), -1 when none.
int earlier_user(const feat *feats, const feat_index &index, int row, const feat &boolean)
{
    if (!boolean.parent_tags.empty()) {
        for (tag_t q : boolean.parent_tags) {
            const int r = find_feature_row(index, q);
            if (r >= 0 && r < row && feats[r].ftype_id == FEAT_PRIM)
                return r;
        }
        return -1;
    }
    for (int r = 0; r < row; r++)
        if (feats[r].ftype_id == FEAT_PRIM && holds(feats[r].child_tags, boolean.ug_tag))
            return r;
    return -1;
}

// Whether a boolean child of the row joins it to its body after it was made
// (a boolean already booked to a parent or an earlier primitive does not).
bool has_own_boolean(const feat *feats, const feat_index &index, int row, int count)
{
    const feat &r = feats[row];
    std::vector<tag_t> parent_booleans;
    for (tag_t p : r.parent_tags) {
        const int pr = find_feature_row(index, p);
        if (pr >= 0 && feats[pr].ftype_id == FEAT_PRIM)
            for (tag_t c : feats[pr].child_tags)
                if (find_feature_ftype_id(feats, index, c) == FEAT_BOOL)
                    parent_booleans.push_back(c);
    }
    for (tag_t c : r.child_tags) {
        for (int s = row; s < count; s++) {
            if (feats[s].ug_tag != c || feats[s].ftype_id != FEAT_BOOL)
                continue;
            if (holds(parent_booleans, c)) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - Boolean child tag %d is also a child of a parent - ignored\n", (int)c);
                break;
            }
            const int user = earlier_user(feats, index, row, feats[s]);
            if (user >= 0) {
                if (qxl_debug_set)
                    progress_debug(
                        "<FEAT> - '%s' - Boolean child tag %d (%s) has already been used by '%s' - ignored\n",
                        r.fname.c_str(), (int)c, feats[s].fname.c_str(), feats[user].fname.c_str());
                break;
            }
            if (qxl_debug_set)
                progress_debug(
                    "<FEAT> - feat %d '%s' has child META (feat %d) - assumed NOT booleaned at create time\n", row,
                    r.fname.c_str(), s);
            return true;
        }
    }
    return false;
}

// An "INSTANCE[0]" row one of whose children is an array row that takes
// part in a boolean (ug_boolean not 4) and has parents.
bool first_instance_of_array(const feat *feats, const feat_index &index, const feat &r)
{
    if (r.fname.find("INSTANCE[0]") == std::string::npos)
        return false;
    for (tag_t c : r.child_tags) {
        std::string name;
        const int s = find_feature_row(index, c);
        if (get_feature_name_by_tag(feats, index, c, &name) == 0 && name.find("ARRAY") != std::string::npos && s >= 0 &&
            feats[s].ug_boolean != 4 && !feats[s].parent_tags.empty())
            return true;
    }
    return false;
}

}  // namespace

int check_feature_booleaned_at_create(feat *feats, int row, int count, int *processed_prim_ops)
{
    if (feats == nullptr || row < 0 || row >= count)
        return 0;
    feat &r = feats[row];
    if (r.ftype == "OFFSET" || r.ftype == "SEW")
        return 0;
    feat_index index;
    index_feat_table(feats, count, &index);
    if (!r.parent_tags.empty() && has_own_boolean(feats, index, row, count))
        return 0;
    const char *why = nullptr;
    if (r.target_ref > 0)
        why = "<FEAT> - feat %d '%s' assumed booleaned at create time (target_ref > 0)\n";
    else if (!r.parent_tags.empty())
        why = "<FEAT> - feat %d '%s' assumed booleaned at create time (num_parents > 0)\n";
    else if (first_instance_of_array(feats, index, r))
        why = "<FEAT> - INSTANCE feat %d '%s' assumed booleaned at create time (num_parents > 0)\n";
    if (why == nullptr) {
        if (qxl_debug_set && r.fname.find("INSTANCE[0]") == std::string::npos)
            progress_debug("<FEAT> - feat %d '%s' - assumed NOT booleaned at create time\n", row, r.fname.c_str());
        return 0;
    }
    r.ftype_id = FEAT_PRIMBOOL;
    if (processed_prim_ops != nullptr)
        (*processed_prim_ops)++;
    if (qxl_debug_set)
        progress_debug(why, row, r.fname.c_str());
    return 0;
}

tag_t get_extract_body_parent_ug(tag_t feature)
{
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    if (check_uf_status("calling UF_MODL_ask_feat_relatives",
                        UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children)) != 0)
        return NULL_TAG;
    if (qxl_debug_set) {
        progress_debug("<FEAT> -  No.of parents= %d - Tags are\n", np);
        for (int i = 0; i < np; i++)
            progress_continue("  %d", (int)parents[i]);
        if (np > 0)
            progress_continue("\n");
        progress_debug("<FEAT> -  No.of children= %d - Tags are\n", nc);
        for (int i = 0; i < nc; i++)
            progress_continue("  %d", (int)children[i]);
        if (nc > 0)
            progress_continue("\n");
    }
    const tag_t up = np > 0 && parents != nullptr ? parents[0] : NULL_TAG;
    UF_free(parents);
    UF_free(children);
    return up;
}
