// The mirror set table and the suppression of a set's mirrored features
// (mirror_sets.h).
#include "nx_read/core/mirror_sets.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sets.h"

#include <string>
#include <utility>

// Holds the mirror sets of the part and suppresses the mirrored features that stand at or after a
// given member. RD_mirror_set_UG asks NX for the feature's sets, looks each up in the table, finds
// the member's position and passes it to suppress_from. That position is used as an index into the
// mirrored features, so both lists of a record must have been sorted by sort_feature_id_lists
// first. Suppressions go through suppress_feature_list, which keeps the shared counter.
std::vector<mirror_set> mirror_set_table;
unsigned feature_suppressions = 0;

namespace {

// Takes the NX enquiry as a function pointer, so names and types share one place that copies the
// string and frees it. A failed enquiry or a null string gives an empty text.
std::string feature_text(int (*ask)(tag_t, char **), tag_t feature)
{
    char *text = nullptr;
    std::string out;
    if (ask(feature, &text) == 0 && text != nullptr)
        out = text;
    UF_free(text);
    return out;
}

// Selection sort of one pair of lists by the numbers.
void sort_pair(int n, std::vector<int> &numbers, std::vector<tag_t> &tags)
{
    // The counts are kept apart from the vectors, so the smallest of the three bounds the sort.
    // Numbers 30, 10, 20 become 10, 30, 20 and then 10, 20, 30, with each tag swapped alongside
    // its number.
    n = std::min(n, std::min((int)numbers.size(), (int)tags.size()));
    for (int i = 0; i + 1 < n; i++) {
        int low = i;
        for (int j = i + 1; j < n; j++)
            if (numbers[j] < numbers[low])
                low = j;
        if (low != i) {
            std::swap(numbers[i], numbers[low]);
            std::swap(tags[i], tags[low]);
        }
    }
}

// The suppression of the mirrored features from member position c on.
int suppress_from(const mirror_set &set, int c)
{
    uf_list_p_t list = nullptr;
    int status = 0;
    tag_t last = NULL_TAG;
    // With c = 2 and five mirrored features, positions 2, 3 and 4 are looked at and the first two
    // stay as they are.
    for (int i = c; i < set.num_feats && i < (int)set.feat_tags.size(); i++) {
        int suppressed = 0;
        last = set.feat_tags[i];
        status = UF_MODL_ask_suppress_feature(last, &suppressed);
        if (status != 0 || suppressed)
            continue;
        // The list is made only for the first feature that needs suppressing, so a null list after
        // the loop means there is nothing to do and the status of the last enquiry is returned.
        if (list == nullptr)
            UF_MODL_create_list(&list);
        UF_MODL_put_list_item(list, last);
        if (qxl_debug_set)
            progress_debug("<FEAT> -  Suppressing parent MIRROR_SET member feature (%d)\n", (int)last);
    }
    if (list == nullptr)
        return status;
    status = check_uf_status("Failure to suppress MIRROR_SET parent feats", suppress_feature_list(list));
    if (status != 0) {
        progress_error("<FEAT> - ERROR - suppressing MIRROR_SET parent features %d\n", (int)last);
    } else if (qxl_debug_set) {
        // Runs under the debug setting only. It asks the members, not the mirrored features, and
        // the status returned is then that of its last enquiry.
        for (int i = c; i < set.num_feats && i < (int)set.member_tags.size(); i++) {
            int suppressed = 0;
            status = UF_MODL_ask_suppress_feature(set.member_tags[i], &suppressed);
            progress_debug("<FEAT> - suppress status of feat Tag %d = '%d'\n", (int)set.member_tags[i], suppressed);
        }
    }
    UF_MODL_delete_list(&list);
    return status;
}

}  // namespace

void clear_mirror_set_table(void)
{
    mirror_set_table.clear();
    mirror_set_table.shrink_to_fit();
}

mirror_set *find_mirror_set(tag_t set)
{
    // The pointer returned points into the vector, so it must not be kept across anything that
    // adds records or clears the table.
    for (mirror_set &m : mirror_set_table)
        if (m.set_tag == set)
            return &m;
    return nullptr;
}

int sort_feature_id_lists(int record, std::vector<mirror_set> &table)
{
    if (record < 1 || record > (int)table.size())
        return 0;
    mirror_set &m = table[record - 1];
    sort_pair(m.num_feats, m.feat_seq_nos, m.feat_tags);
    sort_pair(m.num_members, m.member_seq_nos, m.member_tags);
    return 0;
}

int suppress_feature_list(uf_list_p_t list)
{
    // Counted before the call, so an attempt that NX refuses also moves the counter.
    feature_suppressions++;
    return UF_MODL_suppress_feature(list);
}

int ask_mirror_sets_of_member(tag_t feature, std::vector<tag_t> *mirror_sets)
{
    tag_t *sets = nullptr;
    int n = 0;
    int status = check_uf_status("UF_MODL_ask_sets_of_member", UF_MODL_ask_sets_of_member(feature, &sets, &n));
    if (status != 0)
        return status;
    if (qxl_debug_set)
        progress_debug("<FEAT> - Feature %d is a member of %d sets\n", (int)feature, n);
    for (int i = 0; i < n; i++) {
        if (qxl_debug_set)
            progress_debug("<FEAT> -   set %d = %d ('%s')\n", i, (int)sets[i],
                           feature_text(UF_MODL_ask_feat_name, sets[i]).c_str());
        // Matches are appended; what the caller's vector already held stays in it.
        if (feature_text(UF_MODL_ask_feat_type, sets[i]) == UF_FEAT_TYPE_MIRROR_SET)
            mirror_sets->push_back(sets[i]);
    }
    UF_free(sets);
    return 0;
}

int RD_mirror_set_UG(tag_t feature)
{
    std::vector<tag_t> sets;
    int status = ask_mirror_sets_of_member(feature, &sets);
    if (status != 0)
        return status;
    // A feature in no mirror set skips the loop and returns 0. With several sets, the status
    // returned is the one from the last set handled.
    for (tag_t s : sets) {
        const mirror_set *set = find_mirror_set(s);
        if (set == nullptr) {
            progress_error("<FEAT> - Error - MIRROR_SET tag (%d) is not in mirror set structure\n", (int)s);
            return -1;
        }
        int c = -1;
        for (int k = 0; k < set->num_members && k < (int)set->member_tags.size() && c < 0; k++)
            if (set->member_tags[k] == feature)
                c = k;
        if (c < 0) {
            progress_warning("<FEAT> - Warning - feature tag (%d) is not a mirror set child\n", (int)feature);
            return -1;
        }
        status = suppress_from(*set, c);
    }
    return status;
}
