// Link features and the parents they copy (link_features.h).
#include "nx_read/views/link_features.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/parent_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_wave.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Resolves link features to the bodies they copy and records which of the parent's features each
// link stands for. The shared list feature_extract_bodies ties the steps together:
// get_next_extract_body adds and fills its records, while find_extract_body_info and
// trim_body_feature_list only read them. The last two therefore find nothing for a parent until
// the link that copies it has been resolved. Trimming then puts the link in the parent's feature
// list in place of the features it copied.
bool is_link_type(const std::string &type)
{
    return type == "EXTRACT_BODY" || type == "PROMOTION" || type == "LINKED_BODY";
}

// Returns the list's own element, not a copy, so what the caller writes through the pointer stays
// in the shared list.
extract_body *record_of(tag_t link)
{
    for (extract_body &x : feature_extract_bodies)
        if (x.extract_tag == link)
            return &x;
    return nullptr;
}

// The features of the parent that a link of operation number `op_number`
// copied: those from the first while their number is below it.
int copied_count(int count, uf_list_p_t parent_features, int op_number, std::vector<tag_t> *tags,
                 std::vector<std::string> *names)
{
    // This is a cut, not a filter: with op_number 7 and features numbered 2, 5, 7, 3, it takes 2
    // and 5 and stops at 7, never reaching 3. An op_number of -1 takes the whole list.
    for (int i = 0; i < count; i++) {
        tag_t f = NULL_TAG;
        if (check_uf_status("calling UF_MODL_ask_list_item", UF_MODL_ask_list_item(parent_features, i, &f)) != 0)
            break;
        std::string name = ask_feat_text(UF_MODL_ask_feat_name, f, "calling UF_MODL_ask_feat_name");
        if (name.empty())
            break;
        int seq = get_feat_sequence_number(name.c_str());
        // A name without a usable number fails the whole collection, whereas an unreadable item or
        // an empty name above merely ends it with what was gathered.
        if (seq < 0)
            return -1;
        if (op_number != -1 && seq >= op_number)
            break;
        if (qxl_debug_set)
            progress_debug("<FEAT> - feat %d : tag (%d) name (%s)\n", i, (int)f, name.c_str());
        tags->push_back(f);
        names->push_back(name);
    }
    return (int)tags->size();
}

}  // namespace

// The three link types are all counted, but only EXTRACT_BODY features are put in the list, so the
// result can exceed the list's length. A null extract_list asks for the count alone.
int count_link_feats_ug(uf_list_p_t features, int n, uf_list_p_t *extract_list)
{
    int links = 0;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(features, i, &f) != 0)
            continue;
        std::string type = ask_feat_text(UF_MODL_ask_feat_type, f, "UF_MODL_ask_feat_type");
        if (qxl_debug_set)
            progress_debug("<FEAT> - %d - tag '%d' type '%s'\n", i, (int)f, type.c_str());
        if (!is_link_type(type))
            continue;
        links++;
        if (type == "EXTRACT_BODY" && extract_list != nullptr) {
            // The list is created at the first feature that needs it, so it stays null when there
            // is none. If creation fails, the link has still been counted.
            if (*extract_list == nullptr && UF_MODL_create_list(extract_list) != 0)
                continue;
            UF_MODL_put_list_item(*extract_list, f);
        }
    }
    return links;
}

int collect_parent_body_feats(int count, uf_list_p_t parent_features, extract_body *record, int op_number,
                              uf_list_p_t *list)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> - No of feats in 'parent_body_feat_list' = %d\n", count);
    std::vector<tag_t> tags;
    std::vector<std::string> names;
    // Tags and names are gathered in local vectors first, so a failure here or an empty result
    // leaves the record's earlier lists untouched.
    if (copied_count(count, parent_features, op_number, &tags, &names) < 0)
        return -1;
    if (tags.empty()) {
        progress_info("No features in '%s'\n", record->extract_name.c_str());
        return -1;
    }
    record->feat_tags.clear();
    record->feat_names.clear();
    for (size_t i = 0; i < tags.size(); i++) {
        int status = check_uf_status("calling extract UF_MODL_put_list_item", UF_MODL_put_list_item(*list, tags[i]));
        if (status != 0)
            return status;
        if (qxl_debug_set)
            progress_debug("<FEAT> - adding feature '%s' tag (%d) to list\n", names[i].c_str(), (int)tags[i]);
        // Tag and name are added together, which keeps the two lists parallel, and only after NX
        // has accepted the item.
        record->feat_tags.push_back(tags[i]);
        record->feat_names.push_back(names[i]);
    }
    return 0;
}

// Handles at most one link per call and is meant to be called repeatedly with the same start
// variable. A null *link with status 0 means that no link is left. On an error *start is not
// moved, and *link may already name the feature that failed.
int get_next_extract_body(tag_t body, tag_t *parent, int n, tag_t *link, uf_list_p_t parent_features, int *start,
                          uf_list_p_t features)
{
    *link = NULL_TAG;
    *parent = NULL_TAG;
    // Position of the link found: one at 3 makes the next search start at 4, and -1 makes it start
    // at n, the end.
    int at = -1;
    for (int i = *start; i < n; i++) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(features, i, &f) != 0)
            continue;
        char *type_text = nullptr;
        int status = check_uf_status("calling UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(f, &type_text));
        if (status != 0)
            return status;
        std::string type = type_text != nullptr ? type_text : "";
        UF_free(type_text);
        if (!is_link_type(type))
            continue;
        *link = f;
        at = i;
        // A parent_body_id of -1 marks a record whose parent is still unknown. A link resolved
        // earlier is reported through *link alone, with *parent left null.
        extract_body *record = record_of(f);
        if (record != nullptr && record->parent_body_id >= 0)
            break;  // resolved before
        if (record == nullptr) {
            extract_body fresh;
            fresh.extract_tag = f;
            fresh.parent_body_id = -1;
            fresh.body_id = body;
            // The record joins the list before its parent is known. If no parent is found, it
            // stays at -1, and a later call takes it up again instead of adding a second one.
            feature_extract_bodies.push_back(fresh);
            record = &feature_extract_bodies.back();
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - EXTRACT_BODY (tag %d) found in body %d at feat pos %d\n", (int)f, (int)body, i);
        std::string name = ask_feat_text(UF_MODL_ask_feat_name, f, "calling UF_MODL_ask_feat_name");
        int op_number = -1;
        // Only an extract is cut off at its own operation number; the other link types keep -1 and
        // so take the parent's features without a limit.
        if (type == "EXTRACT_BODY") {
            op_number = get_feat_sequence_number(name.c_str());
            if (op_number < 0)
                return -1;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - feature '%s' - operation number = %d\n", name.c_str(), op_number);
        int nref = 0;
        tag_t *refs = nullptr;
        char **roles = nullptr;
        status = check_uf_status("Failure to ask references_of_features",
                                 UF_MODL_ask_references_of_features(&f, 1, &refs, &roles, &nref));
        if (status != 0)
            return status;
        if (qxl_debug_set)
            progress_debug("<FEAT> -   num_ref_parents = %d\n", nref);
        tag_t tool = NULL_TAG;
        // The first reference with parent type 1 wins, and later ones are not looked at.
        for (int k = 0; k < nref && tool == NULL_TAG; k++)
            if (get_feat_parent_type(roles[k]) == 1)
                tool = refs[k];
        UF_free_string_array(nref, roles);
        UF_free(refs);
        // A WAVE link names its source itself, not as a reference.
        if (tool == NULL_TAG && type == "LINKED_BODY")
            check_uf_status("UF_WAVE_ask_link_source", UF_WAVE_ask_link_source(f, true, &tool));
        if (tool == NULL_TAG)
            return -1;
        if (qxl_debug_set)
            progress_debug("<FEAT> -  Parent body tag = %d\n", (int)tool);
        uf_list_p_t own = nullptr;
        status = check_uf_status("calling UF_MODL_ask_body_feats", UF_MODL_ask_body_feats(tool, &own));
        if (status != 0)
            return status;
        int count = 0;
        status = check_uf_status("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(own, &count));
        // The name is set before the collection because collect_parent_body_feats prints it when
        // the parent yields no features.
        record->extract_name = name;
        record->parent_body_id = (int)tool;
        if (status == 0)
            status = collect_parent_body_feats(count, own, record, op_number, &parent_features);
        UF_MODL_delete_list(&own);
        if (status != 0)
            return status;
        *parent = tool;
        if (qxl_debug_set)
            print_extract_body_info(record);
        break;
    }
    *start = at >= 0 ? at + 1 : n;
    return 0;
}

// Leaves *found as the caller set it when no record has this body as its parent, so the caller
// must initialise it. Only the first matching record is judged.
int find_extract_body_info(tag_t body, uf_list_p_t features, tag_t *found)
{
    for (const extract_body &x : feature_extract_bodies) {
        if (x.parent_body_id != (int)body)
            continue;
        *found = body;
        int n = 0;
        UF_MODL_ask_list_count(features, &n);
        if (qxl_debug_set) {
            progress_debug("<FEAT> - Body %d is a referenced EXTRACT_BODY\n", (int)body);
            progress_debug("<FEAT> -    nfeats in body %d = %d, nfeats in EXTRACT_BODY = %d\n", (int)body, n,
                           (int)x.feat_tags.size());
        }
        // Equal counts mean the link took as many features as the body has. With 6 in the body and
        // 4 copied, *found becomes -1 to tell of a partial copy.
        if (n != (int)x.feat_tags.size())
            *found = (tag_t)-1;
        break;
    }
    return 0;
}

int trim_body_feature_list(tag_t body, int n, uf_list_p_t *features)
{
    const extract_body *record = nullptr;
    // Records without features are skipped, which makes the front() call below valid.
    for (const extract_body &x : feature_extract_bodies)
        if (x.parent_body_id == (int)body && !x.feat_tags.empty()) {
            record = &x;
            break;
        }
    if (record == nullptr)
        return -1;
    if (qxl_debug_set)
        progress_debug("<FEAT> - Body %d has EXTRACT_BODY tag %d\n", (int)body, (int)record->extract_tag);
    int listed = 0;
    UF_MODL_ask_list_count(*features, &listed);
    if (qxl_debug_set)
        progress_debug("<FEAT> - No in body_feature_list (check) = %d\n", listed);
    if (listed != n) {
        progress_error("<FEAT> - Error - mismatch in no of features %d %d\n", listed, n);
        return -1;
    }
    std::vector<tag_t> copy(n, NULL_TAG);
    int first = -1;
    // Remembers the old order and where the copied run begins. If its first feature is not in the
    // list, first stays -1 and no link is inserted.
    for (int i = 0; i < n; i++) {
        UF_MODL_ask_list_item(*features, i, &copy[i]);
        if (copy[i] == record->feat_tags.front() && first < 0)
            first = i;
    }
    // The list never empties: all but the last go, the copy comes back with
    // the link in place of what it copied, and the old last goes after the
    // first is put back.
    for (int i = 0; i < n - 1; i++)
        UF_MODL_delete_list_item(features, copy[i]);
    bool old_last_gone = false;
    for (int i = 0; i < n; i++) {
        if (i == first) {
            UF_MODL_put_list_item(*features, record->extract_tag);
            // Steps over the rest of the copied run, which is taken to be contiguous. For A B C D
            // E with A B C copied by link X, i goes from 0 to 2, the loop moves on to D, and the
            // list ends as X D E.
            i += (int)record->feat_tags.size() - 1;
        } else {
            UF_MODL_put_list_item(*features, copy[i]);
        }
        // Must run once only, straight after the first insertion: later, the same delete could hit
        // the last feature after it has been put back in its proper place.
        if (!old_last_gone) {
            // The first item put back: the old last item leaves the front.
            UF_MODL_delete_list_item(features, copy[n - 1]);
            old_last_gone = true;
        }
    }
    if (qxl_debug_set) {
        int now = 0;
        UF_MODL_ask_list_count(*features, &now);
        progress_debug("<FEAT> - No of feats in new body_feature_list = %d\n", now);
        for (int i = 0; i < now; i++) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(*features, i, &t);
            progress_continue(" %d", (int)t);
        }
        progress_continue("\n");
    }
    return 0;
}
