// Unsuppression of what a feature needs before it is read, and the mirror
// set table's records (feature_rollback.h).
#include "nx_read/features/feature_rollback.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <string>
#include <vector>

namespace {

// Both conditions must hold: debugging is on and the level is exactly the text "2". The per-row
// traces hang on this, while the shorter messages need only `qxl_debug_set`.
bool level2()
{
    return qxl_debug_set && qxl_debug_value == "2";
}

std::string name_of(tag_t f)
{
    return ask_feat_text(UF_MODL_ask_feat_name, f, "Failure to ask feature name");
}
std::string type_of(tag_t f)
{
    return ask_feat_text(UF_MODL_ask_feat_type, f, "Failure to ask feature type");
}

// A list of the tags, unsuppressed in one call. The call's status.
int unsuppress_tags(const std::vector<tag_t> &tags, const char *context)
{
    // The NX list is only a carrier for this one call. It is created and deleted here, so callers
    // keep ownership of their vector and have nothing to free.
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t t : tags)
        UF_MODL_put_list_item(list, t);
    // One status covers the whole batch, so a failure does not tell which tag caused it. Callers
    // that need to know ask the state of the features again.
    int status = check_uf_status(context, UF_MODL_unsuppress_feature(list));
    UF_MODL_delete_list(&list);
    return status;
}

// The row's state as the table keeps it while nothing was suppressed
// since it was asked and it was found unsuppressed; else asked again.
int row_state(feat &r)
{
    // Only an unsuppressed state is reused. A row last seen suppressed is asked again at every
    // call, because an unsuppression does not move the `feature_suppressions` counter. The stamp
    // is the counter plus one, which leaves 0 free to mean that no valid answer is held: with the
    // counter at 4, a stamp of 5 is current and one of 4 is stale.
    if (r.nx_state == 0 && r.nx_state_at == feature_suppressions + 1)
        return 0;
    r.nx_state = ask_feat_suppressed(r.ug_tag, "Failure to ask body feature suppressed");
    r.nx_state_at = feature_suppressions + 1;
    return r.nx_state;
}

// Prints the states held in the table without asking NX, so it shows what the code believes at
// that moment. The row numbered `row` itself is left out.
void trace_rows(const feat *feats, int row, const char *when)
{
    for (int i = 0; i < row; i++)
        progress_debug("<FEAT> - feat %d '%s' is %s (%s)\n", i, feats[i].fname.c_str(),
                       feats[i].nx_state != 0 ? "suppressed" : "unsuppressed", when);
}

tag_t body_of(tag_t feature)
{
    // Starting from NULL_TAG lets a failed enquiry look like a feature without a body. The callers
    // test for NULL_TAG before they use the result.
    tag_t body = NULL_TAG;
    check_uf_status("UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(feature, &body));
    return body;
}

// The suppressed features of another body, unsuppressed together. 1 when
// that call succeeded.
int unsuppress_body(tag_t body)
{
    uf_list_p_t feats = nullptr;
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &feats)) != 0)
        return 0;
    int n = 0;
    UF_MODL_ask_list_count(feats, &n);
    std::vector<tag_t> off;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        int suppressed = 0;
        // A feature whose state cannot be asked is passed over here, unlike in
        // `ask_feat_suppressed`, where a failed enquiry counts as suppressed.
        if (UF_MODL_ask_list_item(feats, i, &f) != 0 ||
            check_uf_status("Failure to ask suppress", UF_MODL_ask_suppress_feature(f, &suppressed)) != 0 ||
            !suppressed)
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT> - unsuppressing feature tag %d ('%s')\n", (int)f, name_of(f).c_str());
        off.push_back(f);
    }
    UF_MODL_delete_list(&feats);
    // A body with nothing suppressed gives 0, not success, because the caller adds the result to
    // its tally of changes and uses that to decide whether a retry is worthwhile.
    return !off.empty() && unsuppress_tags(off, "Failure to unsuppress feature list") == 0;
}

// The children of a suppressed parent that was just unsuppressed: those
// before the feature come back, and of later instance sets the set with
// its suppressed children other than instances. The number unsuppressed.
int unsuppress_children_of(tag_t parent, int num_parents, const tag_t *parents, int seq)
{
    int np = 0, nc = 0, count = 0;
    tag_t *pp = nullptr, *children = nullptr;
    if (check_uf_status("asking children of feature", UF_MODL_ask_feat_relatives(parent, &np, &pp, &nc, &children)) !=
        0)
        return 0;
    for (int j = 0; j < nc; j++) {
        tag_t c = children[j];
        bool is_parent = false;
        // A child that is itself a parent of the feature is left to the caller, whose loop goes
        // through every parent in turn.
        for (int k = 0; k < num_parents && !is_parent; k++)
            is_parent = parents[k] == c;
        if (is_parent)
            continue;
        std::string cname = name_of(c), ctype = type_of(c);
        // The sequence number is read from the bracketed part of the feature's name. A name
        // without a bracket gives -1, which is logged, and the child still goes through the tests
        // below.
        int cseq = cname.find('(') != std::string::npos ? get_feat_sequence_number(cname.c_str()) : -1;
        if (cseq < 0)
            progress_error("<FEAT> - Error processing suppressed child relatives\n");
        if (qxl_debug_set)
            progress_debug("<FEAT> - child feature tag %d name '%s' type '%s' seq_no = %d\n", (int)c, cname.c_str(),
                           ctype.c_str(), cseq);
        int suppressed = ask_feat_suppressed(c, "UF_MODL_ask_suppress_feature");
        // Position in the history decides. With `seq` 7, a suppressed child numbered 4 is
        // unsuppressed whatever its type, while one numbered 9 is touched only if its type
        // contains "_ISET".
        if (cseq < seq) {
            if (qxl_debug_set)
                progress_debug(suppressed ? "is suppressed\n" : "is NOT suppressed\n");
            if (suppressed && unsuppress_tags({c}, "Failure to unsuppress feature list") == 0) {
                count++;
                if (qxl_debug_set)
                    progress_debug("<FEAT> - child tag %d successfully unsuppressed\n", (int)c);
            }
        } else if (ctype.find("_ISET") != std::string::npos && suppressed) {
            if (qxl_debug_set)
                progress_debug("is suppressed\n");
            // The set goes first into the batch and its dependents follow, so that all of them
            // come back in one call. If the relatives cannot be asked, the batch holds the set
            // alone.
            std::vector<tag_t> set = {c};
            int gp = 0, gc = 0;
            tag_t *gparents = nullptr, *grand = nullptr;
            if (check_uf_status("asking children of ISET feature",
                                UF_MODL_ask_feat_relatives(c, &gp, &gparents, &gc, &grand)) == 0)
                for (int g = 0; g < gc; g++)
                    if (type_of(grand[g]) != "INSTANCE" &&
                        ask_feat_suppressed(grand[g], "UF_MODL_ask_suppress_feature"))
                        set.push_back(grand[g]);
            UF_free(gparents);
            UF_free(grand);
            // The set and its dependents add one to the count together, however many features were
            // in the batch. The caller only tests the total against zero.
            if (unsuppress_tags(set, "Failure to unsuppress feature list") == 0) {
                count++;
                if (qxl_debug_set)
                    progress_debug("<FEAT> - ISET child tag %d and dependents successfully unsuppressed\n", (int)c);
            }
        }
    }
    // NX allocates the arrays of relatives, and the caller has to release them with `UF_free`.
    UF_free(pp);
    UF_free(children);
    return count;
}

}  // namespace

int ask_feat_suppressed(tag_t feature, const char *context)
{
    int suppressed = 0;
    if (check_uf_status(context, UF_MODL_ask_suppress_feature(feature, &suppressed)) != 0)
        return 1;
    // Reduces whatever nonzero value NX gives to 1, so the result can be stored as a row's state
    // and compared with 0.
    return suppressed != 0;
}

int unsuppress_previous_feats(feat *feats, int row, uf_list_p_t list)
{
    int status = 0;
    std::vector<int> before;
    // Works from the start of the history up to the row, then on the row's parents and last on the
    // row itself. With `row` 3 and rows 0 and 2 suppressed, `before` becomes {0, 2} and both tags
    // go to NX in one call.
    for (int i = 0; i < row; i++) {
        int s = row_state(feats[i]);
        if (s)
            before.push_back(i);
        if (level2())
            progress_debug("<FEAT> - feat %d '%s' is %s (before)\n", i, feats[i].fname.c_str(),
                           s ? "suppressed" : "unsuppressed");
    }
    if (!before.empty()) {
        std::vector<tag_t> tags;
        for (int i : before)
            tags.push_back(feats[i].ug_tag);
        status = unsuppress_tags(tags, "Failure to Unsuppress Previous feat(s)");
        // The rows are asked again whatever the call's status was, so the table holds what NX
        // reports and not what the call was meant to achieve.
        for (int i : before) {
            feats[i].nx_state_at = 0;
            if (row_state(feats[i]) && qxl_debug_set)
                progress_debug("<FEAT> - feat %d '%s' is still suppressed (before)\n", i, feats[i].fname.c_str());
        }
    }
    feat &r = feats[row];
    // The smaller of the two counts is used so that the loop over the parents cannot run past the
    // tags held in the table, should `num_parents` be larger than the vector.
    status =
        unsuppress_parent_feats(r.ug_tag, std::min(r.num_parents, (int)r.parent_tags.size()), r.parent_tags.data());
    // Asked only now, since the steps above may already have changed the state of this feature.
    r.suppressed = ask_feat_suppressed(r.ug_tag, "Failure to ask body feature suppressed");
    if (r.suppressed) {
        if (qxl_debug_set)
            progress_debug("\n\n<FEAT> -  Unsuppressing previously suppressed feature (%d)\n", (int)r.ug_tag);
        int listed = 0;
        if (list != nullptr)
            UF_MODL_ask_list_count(list, &listed);
        // A list that came in empty gets the row's feature. A list that already has entries is
        // passed to NX as it stands.
        if (list != nullptr && listed == 0)
            UF_MODL_put_list_item(list, r.ug_tag);
        status = list != nullptr ? check_uf_status("Failure to unsuppress feat", UF_MODL_unsuppress_feature(list))
                                 : unsuppress_tags({r.ug_tag}, "Failure to unsuppress feat");
        // The state is asked anew instead of relying on the call's status. If the feature is still
        // suppressed, the mirror sets it belongs to are brought back and the state is asked one
        // last time, which settles `suppressed`.
        if (ask_feat_suppressed(r.ug_tag, "Failure to ask body feature suppressed")) {
            progress_error("<FEAT> - ERROR - unsuppressing feature %d\n", (int)r.ug_tag);
            status = unsuppress_mirror_set_parents(r.ug_tag);
            r.suppressed = ask_feat_suppressed(r.ug_tag, "Failure to ask body feature suppressed");
        } else {
            r.suppressed = 0;
        }
    }
    // The final state is stored with a current stamp, so a later call for a higher row can reuse
    // it through `row_state` without asking NX, provided it is 0 and nothing has been suppressed
    // in between.
    r.nx_state = r.suppressed;
    r.nx_state_at = feature_suppressions + 1;
    // The list is released on every path that gets here, including when it was not needed. Only
    // the local pointer is passed, so the caller's own copy must not be used afterwards.
    if (list != nullptr)
        UF_MODL_delete_list(&list);
    if (level2())
        trace_rows(feats, row, "after");
    return status;
}

int unsuppress_parent_feats(tag_t feature, int num_parents, const tag_t *parents)
{
    (void)feature;
    // The suppressed parents are gathered first and then unsuppressed together. The `feature`
    // argument has no influence on the result.
    std::vector<tag_t> off;
    int status = 0;
    for (int i = 0; i < num_parents; i++) {
        int suppressed = 0;
        status = check_uf_status("UF_MODL_ask_suppress_feature", UF_MODL_ask_suppress_feature(parents[i], &suppressed));
        if (qxl_debug_set)
            progress_raw("<FEAT> - parent feature %d (%s) \n%s", (int)parents[i], name_of(parents[i]).c_str(),
                         suppressed ? "is suppressed\n" : "is NOT suppressed\n");
        // A parent is added only when its state was really obtained; a failed enquiry leaves it
        // out of the batch.
        if (status == 0 && suppressed) {
            off.push_back(parents[i]);
            if (qxl_debug_set)
                progress_raw("<FEAT> - parent tag %d added to list\n", (int)parents[i]);
        }
    }
    if (!off.empty()) {
        status = unsuppress_tags(off, "Failure to unsuppress feature list");
        if (status == 0 && qxl_debug_set)
            progress_raw("<FEAT> - parent tag(s) successfully unsuppressed\n");
    }
    return status;
}

int unsuppress_suppressed_relatives(tag_t feature, int num_parents, const tag_t *parents)
{
    // The result starts as 1 and becomes 0 only after the final retry has been confirmed.
    // `unsuppressed` adds up successes from three sources: other bodies, the parents and the
    // parents' children.
    int result = 1, unsuppressed = 0;
    tag_t body = body_of(feature);
    if (qxl_debug_set)
        progress_debug("<FEAT> -  feature %d belongs to body %d\n", (int)feature, (int)body);
    std::string name = name_of(feature);
    // Stays -1 when the name has no bracket. No child with a number of 0 or more then counts as
    // earlier, so only the instance set branch can act on it.
    int seq = -1;
    if (name.find('(') == std::string::npos)
        progress_error("<FEAT> - Error processing suppressed relatives\n");
    else
        seq = get_feat_sequence_number(name.c_str());
    if (qxl_debug_set)
        progress_debug("<FEAT> - feature name '%s' seq_no = %d\n", name.c_str(), seq);
    for (int i = 0; i < num_parents; i++) {
        tag_t p = parents[i];
        std::string pname = name_of(p);
        tag_t pbody = body_of(p);
        int type = 0, subtype = 0;
        if (pbody != NULL_TAG)
            UF_OBJ_ask_type_and_subtype(pbody, &type, &subtype);
        if (qxl_debug_set) {
            progress_debug("<FEAT> - parent feature (tag %d) name '%s' ", (int)p, pname.c_str());
            progress_continue("<FEAT> -  belongs to body %d (type %d, stype %d)\n", (int)pbody, type, subtype);
        }
        // A parent without a body, or in the feature's own body, is not widened to a whole body;
        // only parents that lie elsewhere bring that body's suppressed features back.
        if (pbody != NULL_TAG && pbody != body) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - checking feature status in other body\n");
            unsuppressed += unsuppress_body(pbody);
        }
        // Asked after the other body was handled, because the parent is one of that body's
        // features and may have come back with it. Its children are then left alone too.
        if (!ask_feat_suppressed(p, "UF_MODL_ask_suppress_feature")) {
            if (qxl_debug_set)
                progress_debug("is NOT suppressed\n");
            continue;
        }
        if (qxl_debug_set)
            progress_debug("is suppressed\n");
        if (unsuppress_tags({p}, "Failure to unsuppress feature list") == 0) {
            unsuppressed++;
            if (qxl_debug_set)
                progress_debug("<FEAT> - parent tag %d successfully unsuppressed\n", (int)p);
        }
        unsuppressed += unsuppress_children_of(p, num_parents, parents, seq);
    }
    // Without a single successful unsuppression nothing has changed for the feature, so the retry
    // is left out and it is reported as still suppressed.
    if (unsuppressed == 0)
        return 1;
    // Both tests are needed for a result of 0: the call has to succeed and NX has to report the
    // feature unsuppressed afterwards.
    if (unsuppress_tags({feature}, "Failure re-trying to unsuppress feature after parent unsuppression") == 0 &&
        !ask_feat_suppressed(feature, "UF_MODL_ask_suppress_feature")) {
        result = 0;
        if (qxl_debug_set)
            progress_debug("<FEAT> - feature tag %d successfully unsuppressed\n", (int)feature);
    }
    return result;
}

int unsuppress_mirror_set_parents(tag_t feature)
{
    std::vector<tag_t> sets;
    int status = ask_mirror_sets_of_member(feature, &sets);
    if (status != 0)
        return status;
    // Only -1, the code for a mismatch with the mirror set table, ends the loop early. An NX error
    // from one set does not keep the next set from being tried. A feature in no set leaves the
    // loop unentered and returns 0.
    for (size_t i = 0; i < sets.size() && status != -1; i++) {
        // The mirrored features come back before their set: a set cannot
        // be unsuppressed while what it mirrors stays suppressed.
        const mirror_set *m = find_mirror_set(sets[i]);
        // Position of the feature among the set's members, or -1 when the set has no record or
        // does not list it. The loop is bounded by the stored count as well as by the vector's
        // size.
        int k = -1;
        for (int j = 0; m != nullptr && j < m->num_members && j < (int)m->member_tags.size() && k < 0; j++)
            if (m->member_tags[j] == feature)
                k = j;
        if (k >= 0) {
            std::vector<tag_t> off;
            // Members and mirrored features are matched by their position in the two lists, so the
            // order of both matters. For a member at position 2, the mirrored features 0, 1 and 2
            // are checked and the suppressed ones are unsuppressed together.
            for (int j = 0; j <= k && j < m->num_feats && j < (int)m->feat_tags.size(); j++)
                if (ask_feat_suppressed(m->feat_tags[j], "UF_MODL_ask_suppress_feature")) {
                    if (qxl_debug_set)
                        progress_debug("<FEAT> -  Unsuppressing parent MIRROR_SET member feature (%d)\n",
                                       (int)m->feat_tags[j]);
                    off.push_back(m->feat_tags[j]);
                }
            if (!off.empty()) {
                status = unsuppress_tags(off, "Failure to unsuppress MIRROR_SET parent feat(s)");
                if (status != 0)
                    progress_error("<FEAT> - ERROR - unsuppressing MIRROR_SET parent feature(s) %d\n", (int)off.back());
            }
        }
        if (ask_feat_suppressed(sets[i], "UF_MODL_ask_suppress_feature")) {
            if (qxl_debug_set)
                progress_debug("<FEAT> -  Unsuppressing MIRROR_SET feature (%d)\n", (int)sets[i]);
            status = unsuppress_tags({sets[i]}, "Failure to unsuppress MIRROR_SET feat");
            if (qxl_debug_set)
                progress_debug("<FEAT> - suppress status of feat Tag %d = '%d'\n", (int)sets[i],
                               ask_feat_suppressed(sets[i], "UF_MODL_ask_suppress_feature"));
        }
        // Reported only after the set itself has been handled: a set without a record is still
        // unsuppressed if it needs it, and the -1 then stops the work on further sets.
        if (m == nullptr) {
            progress_error("<FEAT> - Error - MIRROR_SET tag (%d) is not in mirror set structure\n", (int)sets[i]);
            status = -1;
        } else if (k < 0) {
            progress_warning("<FEAT> - Warning - feature tag (%d) is not a mirror set child\n", (int)feature);
            status = -1;
        } else if (status == 0 && qxl_debug_set) {
            progress_debug("<FEAT> - suppress status of feat Tag %d = '%d'\n", (int)feature,
                           ask_feat_suppressed(feature, "UF_MODL_ask_suppress_feature"));
        }
    }
    return status;
}

// One list of a mirror set's record with the sequence numbers of its
// features, as `ask` gives it. The enquiry's status.
static int fill_set_list(int (*ask)(tag_t, tag_t **, int *), tag_t set, const char *context, const char *what,
                         int *count, std::vector<tag_t> *tags, std::vector<int> *seq_nos)
{
    tag_t *got = nullptr;
    int n = 0;
    int status = check_uf_status(context, ask(set, &got, &n));
    // On failure neither the count nor the lists are touched, so the three stay consistent with
    // each other.
    if (status == 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - %d %s in MIRROR_SET %d\n", n, what, (int)set);
        for (int i = 0; i < n; i++) {
            std::string name = name_of(got[i]);
            // Tag and sequence number are appended as a pair, so one index serves both vectors.
            // Code that reorders one has to reorder the other in the same way.
            tags->push_back(got[i]);
            seq_nos->push_back(get_feat_sequence_number(name.c_str()));
            if (qxl_debug_set)
                progress_debug("<FEAT> - mirror feat %d = %d, name = '%s', seq_no = %d\n", i, (int)got[i], name.c_str(),
                               seq_nos->back());
        }
        *count = n;
    }
    UF_free(got);
    return status;
}

int add_mirror_set(tag_t feature)
{
    // Features of other types and sets already recorded return 0 at once, so this can be called
    // for any feature and repeated without creating a second record.
    if (type_of(feature) != UF_FEAT_TYPE_MIRROR_SET || find_mirror_set(feature) != nullptr)
        return 0;
    if (qxl_debug_set)
        progress_debug("<FEAT> - Adding MIRROR_SET (tag %d) to structure\n", (int)feature);
    mirror_set_table.emplace_back();
    mirror_set &m = mirror_set_table.back();
    m.set_tag = feature;
    fill_set_list(UF_MODL_ask_features_of_mirror_set, feature, "Failure from UF_MODL_ask_features_of_mirror_set",
                  "features", &m.num_feats, &m.feat_tags, &m.feat_seq_nos);
    int status = fill_set_list(UF_MODL_ask_all_members_of_set, feature, "Failure from UF_MODL_ask_all_members_of_set",
                               "child features", &m.num_members, &m.member_tags, &m.member_seq_nos);
    // Sorting has to wait until both lists are filled, since it works on the sequence numbers
    // gathered above. `unsuppress_mirror_set_parents` relies on the resulting order when it
    // matches positions.
    sort_feature_id_lists((int)mirror_set_table.size(), mirror_set_table);
    return status;
}
