// The reference pass (feature_references.h).
#include "nx_read/features/feature_references.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_history.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/parent_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool has(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// A table with one of these rows is not suppressed as a whole by get_reference_body_lists.
bool is_link(const feat &r)
{
    return r.ftype == "PROMOTION" || r.ftype == "LINKED_BODY";
}

// Suppresses (`off`) or unsuppresses all the tags in one NX call and returns its status, 0 on
// success. The UF list is deleted whatever the outcome.
int state_change(const std::vector<tag_t> &tags, bool off, const char *context)
{
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t t : tags)
        UF_MODL_put_list_item(list, t);
    int status = check_uf_status(context, off ? suppress_feature_list(list) : UF_MODL_unsuppress_feature(list));
    UF_MODL_delete_list(&list);
    return status;
}

// The rows before `row` that make up a body as it stands: its features'
// primitive rows, in the body's order.
std::vector<int> body_prims(tag_t body, const feat *feats, const feat_index &index, int row, const char *initial)
{
    std::vector<int> rows;
    uf_list_p_t list = nullptr;
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &list)) != 0)
        return rows;
    int n = 0;
    if (check_uf_status("Failure to ask body feature count", UF_MODL_ask_list_count(list, &n)) == 0 && qxl_debug_set)
        progress_debug(initial, (int)body, n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &f) != 0)
            continue;
        // Features are matched to rows by name, which also finds a first instance under its
        // reversed name. A feature without a row is logged and left out.
        std::string name = ask_feat_text(UF_MODL_ask_feat_name, f, "Failure to get feat_name");
        int at = get_name_index(index, name);
        if (at < 0) {
            progress_debug("<FEAT> -    Unable to get_name_index for '%s'\n", name.c_str());
            continue;
        }
        // Rows from `row` on are later in the history and cannot be part of the body as the
        // feature at `row` finds it.
        if (at < row && feats[at].ftype_id == FEAT_PRIM) {
            if (qxl_debug_set)
                progress_debug("<FEAT> -   adding name (%s) at indx=%d, work_id = %d\n", name.c_str(), at,
                               feats[at].work_id);
            rows.push_back(at);
        }
    }
    UF_MODL_delete_list(&list);
    return rows;
}

// Asks NX about the object as it is at this moment. A tag NX cannot answer for gives false, so the
// result can change as features are suppressed and brought back.
bool is_solid_body(tag_t object)
{
    int type = 0, subtype = 0;
    return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_solid_type && subtype == 0;
}

// The boolean's tool or target body asked its primitives.
void reference_body(feat *feats, const feat_index &index, const std::vector<tag_t> &tags, int q, bool tool)
{
    feat &r = feats[q];
    int ref = tool ? r.tool_ref : r.target_ref;
    // Only a positive reference is a body tag. Zero means not set, and a negative one holds the
    // negated tag of a feature.
    if (ref <= 0)
        return;
    if (qxl_debug_set) {
        progress_debug(
            tool ? "<FEAT> -   processing tool parent ref %d\n" : "<FEAT> -   processing target parent ref %d\n", ref);
        progress_debug("<FEAT> -   ALIVE = %d\n", UF_OBJ_ask_status((tag_t)ref));
    }
    if (!is_solid_body((tag_t)ref))
        return;
    std::vector<int> rows = body_prims((tag_t)ref, feats, index, q,
                                       tool ? "<FEAT> -   Initial body feature count for %d = %d\n"
                                            : "<FEAT> -       Initial body feature count for %d = %d\n");
    // With no primitive found, the row keeps the list it already had.
    if (rows.empty())
        return;
    std::vector<int> &list = tool ? r.tool_ref_feats : r.target_ref_feats;
    list.clear();
    // The tool list takes the tags of the table rows, the target list those of `tags`, where a
    // master may stand in for its instance. possible_rows later looks both up by the rows' own
    // tags.
    for (int k : rows)
        list.push_back(tool ? (int)feats[k].ug_tag : (int)tags[k]);
    (tool ? r.num_tool_ref_feats : r.num_target_ref_feats) = (int)list.size();
    if (qxl_debug_set)
        progress_debug(tool ? "<FEAT> -   Final Tool body feature count for %d = %d\n"
                            : "<FEAT> -   Final Target body feature count for %d = %d\n",
                       ref, (int)list.size());
    // A tool body made of a single primitive is that primitive's own body, so the body tag becomes
    // its work id. With two or more primitives the owner is open and is left to the later steps.
    if (tool && rows.size() == 1 && feats[rows[0]].work_id == 0) {
        feats[rows[0]].work_id = ref;
        if (qxl_debug_set)
            progress_debug("<FEAT> - work_id (%d) assigned to feat[%d]\n", ref, rows[0]);
    }
}

// A primitive booleaned at creation without a target body: the earlier
// primitive it acts on.
void primbool_target(feat *feats, const std::vector<tag_t> &tags, int q, int count)
{
    feat &r = feats[q];
    // Three tries, from the strictest to the loosest: the one earlier primitive that fits, the
    // last operation, and finally the nearest primitive before the row. Only the last counts as a
    // guess and warns the user.
    int t = check_for_previous_prim_target(feats, q, count);
    bool guessed = false;
    if (t < 0)
        t = find_last_operation(feats, q);
    if (t < 0) {
        t = find_previous_prim(feats, q);
        guessed = t >= 0;
    }
    if (t < 0) {
        progress_error("<FEAT> - Error - target_ref = 0, and unable to determine\n");
        return;
    }
    // A work id names the target directly. Without one the negated feature tag stands for it: a
    // row with work id 0 and tag 512 gives -512.
    r.target_ref = feats[t].work_id >= 1 ? feats[t].work_id : -(int)(guessed ? feats[t].ug_tag : tags[t]);
    if (guessed) {
        screen_print(
            "<FEAT> - Warning - Unable to determine target for Primitive '%s' booleaned at create time,\n"
            "                     assuming last operation '%s'\n",
            r.fname.c_str(), feats[t].fname.c_str());
        progress_debug("<FEAT> -   Primitive '%s' target_ref = 0, assuming target '%s'\n", r.fname.c_str(),
                       feats[t].fname.c_str());
    }
}

// Possible rows for a body among the tags of a reference list: earlier
// rows still without work id.
std::vector<int> possible_rows(const std::vector<int> &refs, const feat *feats, const feat_index &index, int row,
                               bool quiet)
{
    // `quiet` changes only the wording of the debug lines, not the result.
    std::vector<int> out;
    for (int tag : refs) {
        int at = find_feature_row(index, (tag_t)tag);
        if (at < 0 || at >= row) {
            if (qxl_debug_set)
                progress_debug(quiet ? "<FEAT> -   <ERROR> - can't find feature having ug tag = %d\n"
                                     : "<FEAT> -   ERROR - CAN'T find feature having ug tag = %d\n",
                               tag);
            continue;
        }
        if (feats[at].work_id == 0) {
            if (qxl_debug_set)
                progress_debug(quiet ? "<FEAT> -   possible work_id match at feat pos %d\n"
                                     : "<FEAT> -   POSSIBLE work_id match at feat pos %d\n",
                               at);
            out.push_back(at);
        }
    }
    return out;
}

// A boolean whose target or tool reference names a feature of the body
// instead of a body: a primitive's row takes the reference as its work
// id, and a reference to an earlier boolean stands for that boolean's own
// target (the body it made). The number of references resolved so.
int adopt_feature_references(feat *feats, int count)
{
    feat_index index;
    index_feat_table(feats, count, &index);
    int adopted = 0;
    for (int i = 0; i < count; i++) {
        feat &r = feats[i];
        if (r.ftype_id != FEAT_BOOL)
            continue;
        // The loop holds pointers to the two fields, so each reference is changed in place, the
        // target before the tool.
        for (int *ref : {&r.target_ref, &r.tool_ref}) {
            // A reference may lead through a chain of booleans, one step per turn. The guard ends
            // the walk after `count` steps, and a reference that becomes zero or negative ends it
            // as well.
            for (int guard = 0; *ref > 0 && guard < count; guard++) {
                int j = find_feature_row(index, (tag_t)*ref);
                // The walk stops at a tag without a row, at a row that is not earlier than the
                // boolean, and at a real solid body, which needs no resolving.
                if (j < 0 || j >= i || is_solid_body((tag_t)*ref))
                    break;
                if (feats[j].ftype_id == FEAT_BOOL) {
                    *ref = feats[j].target_ref;
                    // The new reference is tested again. If row 4 names the boolean of row 2 and
                    // that one targets body 900, row 4 now holds 900, and the next turn stops
                    // because 900 has no row.
                    continue;
                }
                if (feats[j].ftype_id == FEAT_PRIM || feats[j].ftype_id == FEAT_PRIMBOOL) {
                    // From here on find_work_id_row finds this primitive for the boolean's
                    // reference. Only this case is counted; a reference that merely moved on
                    // through booleans adds nothing to the result.
                    feats[j].work_id = *ref;
                    adopted++;
                    if (qxl_debug_set)
                        progress_debug("<FEAT> - reference %d of feature %s names feature row %d\n", *ref,
                                       r.fname.c_str(), j);
                }
                break;
            }
        }
    }
    return adopted;
}

}  // namespace

// Finds the earlier primitive that the one at `row` acts on. A sole earlier primitive is taken at
// once; among several, the META features decide, first by count and then by comparing children.
// Each test must leave exactly one candidate, so a tie gives -1 and the caller falls back to other
// means. The table is not changed here.
int check_for_previous_prim_target(feat *feats, int row, int count)
{
    std::vector<int> prims;
    for (int i = 0; i < row; i++)
        if (feats[i].ftype_id == FEAT_PRIM)
            prims.push_back(i);
    int found = -1;
    if (prims.size() == 1) {
        found = prims[0];
    } else if (prims.size() > 1) {
        std::vector<int> free_prims;
        // A primitive stays in the running when count_meta_features gives exactly 1 for it between
        // its own row and `row`.
        for (int i : prims)
            if (count_meta_features(feats, i, row, count) == 1)
                free_prims.push_back(i);
        if (free_prims.size() == 1)
            found = free_prims[0];
    }
    if (found < 0) {
        const feat &r = feats[row];
        std::vector<tag_t> metas;
        bool failed = false;
        // The META children of the row itself are collected for the comparison below. If the type
        // of one child cannot be asked, the comparison is dropped and no primitive qualifies.
        for (tag_t c : r.child_tags) {
            char *type = nullptr;
            if (UF_MODL_ask_feat_type(c, &type) != 0) {
                failed = true;
                break;
            }
            if (type != nullptr && std::string(type) == "META")
                metas.push_back(c);
            UF_free(type);
        }
        std::vector<int> qualify;
        if (!failed)
            for (int i : prims) {
                const feat &p = feats[i];
                bool ok;
                // What a primitive must match depends on the row's own children. With none, the
                // primitive must have none either. With META children, it must have children and
                // each of them must be among those. With other children only, it must have no META
                // child.
                if (r.child_tags.empty()) {
                    ok = p.child_tags.empty();
                } else if (!metas.empty()) {
                    ok = !p.child_tags.empty();
                    for (tag_t c : p.child_tags)
                        ok = ok && std::find(metas.begin(), metas.end(), c) != metas.end();
                } else {
                    ok = true;
                    for (tag_t c : p.child_tags) {
                        char *type = nullptr;
                        // A child whose type cannot be asked ends the scan with `ok` still true,
                        // so the primitive qualifies on the children seen so far.
                        if (UF_MODL_ask_feat_type(c, &type) != 0)
                            break;
                        bool meta = type != nullptr && std::string(type) == "META";
                        UF_free(type);
                        if (meta) {
                            ok = false;
                            break;
                        }
                    }
                }
                if (ok)
                    qualify.push_back(i);
            }
        if (qualify.size() == 1)
            found = qualify[0];
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - target pos '%d' from 'check_for_previous_prim_target'\n", found);
    return found;
}

// Finds the row of the primitive that the finished body grew from, -1 when it is not clear. The
// first test looks for the one primitive that no boolean of the table has as a child; the second
// rules out primitives through the parents of the booleans. Both change work ids on the way, so
// this has to run before any work id is assigned.
int get_target_id(feat *feats, int count, int prim_ops)
{
    feat_index index;
    index_feat_table(feats, count, &index);
    int n = 0, possible = 0, target = -1;
    for (int i = 0; i < count; i++) {
        const feat &r = feats[i];
        tag_t mirrored = NULL_TAG;
        // Primitives that belong to a mirror set are neither counted nor considered as the target.
        if (r.ftype_id != FEAT_PRIM || find_mirror_set_of_feature(r.ug_tag, &mirrored) != NULL_TAG)
            continue;
        n++;
        bool boolean_child = false;
        // A child that is a boolean of this table means the primitive is used up by that boolean.
        // Children outside the table give class -1 and do not count.
        for (tag_t c : r.child_tags)
            boolean_child = boolean_child || find_feature_ftype_id(feats, index, c) == FEAT_BOOL;
        if (!boolean_child) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - possible target (%d) - feat[%d]\n", possible, i);
            possible++;
            target = i;
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - targets_found = %d\n", possible);
    // A single candidate settles it. All work ids go back to 0, meaning not yet assigned, and the
    // caller gives the returned row the id of the body.
    if (possible == 1) {
        for (int i = 0; i < count; i++)
            feats[i].work_id = 0;
        return target;
    }
    // Otherwise primitives are ruled out: one that is the parent of a boolean changes from -1 to 0
    // and leaves the count. With three primitives at -1 and two of them parents, n falls from 3 to
    // 1 and the third is the target.
    for (int i = 0; i < count; i++)
        if (feats[i].ftype_id == FEAT_BOOL)
            for (tag_t p : feats[i].parent_tags) {
                int j = find_feature_row(index, p);
                // The test for -1 keeps a primitive named by two booleans from being subtracted
                // twice.
                if (j >= 0 && feats[j].ftype_id == FEAT_PRIM && feats[j].work_id == -1) {
                    feats[j].work_id = 0;
                    n--;
                }
            }
    if (n != 1 && prim_ops != 0)
        for (int i = 0; i < count; i++)
            if (feats[i].ftype_id == FEAT_PRIMBOOL && feats[i].work_id == -1) {
                feats[i].work_id = 0;
                n--;
            }
    // Any other count leaves the target open. The work ids changed above stay changed.
    if (n != 1)
        return -1;
    for (int i = 0; i < count; i++)
        if (feats[i].ftype_id == FEAT_PRIM && feats[i].work_id == -1)
            return i;
    return -1;
}

// Gives the reference body `ref_id` to one row before `row` as its work id and returns that row,
// or -1 when no step finds a single match. `tool_target` is 2 for a target reference; other values
// use the tool lists. The steps go from the whole table so far, to the row's own reference list,
// to the lists of the rows before it.
int assign_ref_work_id(int ref_id, feat *feats, int row, int tool_target)
{
    feat_index index;
    // Only the rows before `row` are indexed, so a later feature named in a list is not found.
    index_feat_table(feats, row, &index);
    if (qxl_debug_set) {
        progress_debug("\n<FEAT> - processing ref_id (%d), tool_target = %d, current feat = %d\n", ref_id, tool_target,
                       row);
        progress_debug("<FEAT> -   (feat_name = %s)\n", feats[row].fname.c_str());
    }
    std::vector<int> unset;
    // Booleans are left out because they do not own a body here; operations and primitives without
    // a work id both stay candidates.
    for (int i = 0; i < row; i++)
        if (feats[i].ftype_id != FEAT_BOOL && feats[i].work_id == 0)
            unset.push_back(i);
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_work_ids_unset = %d\n", (int)unset.size());
    auto give = [&](int at, const char *line) {
        feats[at].work_id = ref_id;
        if (qxl_debug_set)
            progress_debug(line, ref_id, at);
        return at;
    };
    // When only one earlier row is still without a work id, it is taken without looking at the
    // reference lists.
    if (unset.size() == 1)
        return give(unset[0], "<FEAT> -   SUCCESS ref_id (%d) assigned to feature at pos %d\n");
    const std::vector<int> &refs = tool_target == 2 ? feats[row].target_ref_feats : feats[row].tool_ref_feats;
    if (qxl_debug_set)
        progress_debug("<FEAT> - num_refs = %d\n", (int)refs.size());
    std::vector<int> possible = possible_rows(refs, feats, index, row, false);
    if (possible.size() == 1)
        return give(possible[0], "<FEAT> -   SUCCESS ref_id (%d) assigned to feature at pos %d\n");
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   %d possible matches for ref_id (%d)\n", (int)possible.size(), ref_id);
        progress_debug("<FEAT> -   Processing preceding feat elements for ref_id (%d) match\n", ref_id);
    }
    // As a last step the lists of the same kind in earlier rows are tried in order, and the first
    // that leaves exactly one unassigned row decides.
    for (int j = 0; j < row; j++) {
        const std::vector<int> &other = tool_target == 2 ? feats[j].target_ref_feats : feats[j].tool_ref_feats;
        if (other.empty())
            continue;
        std::vector<int> p = possible_rows(other, feats, index, row, true);
        if (p.size() == 1)
            return give(p[0], "<FEAT> -   success ref_id (%d) assigned to feature at pos %d\n");
    }
    return -1;
}

// Finds a target for an operation on a copied body: a parent listed among the features of an
// extract body leads to the link feature that made the copy. Returns 1 with target_ref set, or 0
// with the row unchanged.
int locate_extract_body_target(feat *feats, int row)
{
    if (std::getenv("QXL_CODE_DEBUG") != nullptr)
        print_extract_body_info();
    feat &r = feats[row];
    tag_t link = NULL_TAG;
    // The parents are tried in their own order and the first one found in any extract body
    // decides.
    for (size_t k = 0; k < r.parent_tags.size() && link == NULL_TAG; k++)
        for (const extract_body &x : feature_extract_bodies)
            if (std::find(x.feat_tags.begin(), x.feat_tags.end(), r.parent_tags[k]) != x.feat_tags.end()) {
                link = x.extract_tag;
                break;
            }
    if (link == NULL_TAG)
        return 0;
    // The link feature begins the copy's history: it is an earlier row.
    for (int j = 0; j < row; j++)
        if (feats[j].ug_tag == link) {
            // The negative sign marks a feature tag, as opposed to a body tag: link 640 is stored
            // as -640.
            r.target_ref = -(int)link;
            return 1;
        }
    return 0;
}

// The last means for primitives still without a work id: a boolean whose tool body has no row
// passes that body to one of its parent primitives. Writes the number still left to the counter
// and always returns 0.
int process_unset_work_ids(feat *feats, int count, int *num_prims_with_no_work_id)
{
    std::vector<int> unset;
    for (int i = 0; i < count; i++)
        if (feats[i].ftype_id == FEAT_PRIM && feats[i].work_id == 0)
            unset.push_back(i);
    int assigned = 0;
    for (int i = 0; i < count; i++) {
        const feat &b = feats[i];
        // A tool body that some row already carries as its work id must not be given to a second
        // one.
        if (b.ftype_id != FEAT_BOOL || b.tool_ref <= 0 || find_work_id_row(feats, count, b.tool_ref) >= 0)
            continue;
        bool done = false;
        for (tag_t p : b.parent_tags) {
            // The work id is tested again because `unset` is not shortened when an earlier boolean
            // has served one of its rows.
            for (int k : unset)
                if (feats[k].ug_tag == p && feats[k].work_id == 0) {
                    feats[k].work_id = b.tool_ref;
                    assigned++;
                    done = true;
                    if (qxl_debug_set)
                        progress_debug("<FEAT> - work_id at pos '%d' set to %d\n", k, b.tool_ref);
                    break;
                }
            // One primitive per tool body is enough, so the other parents are not tried.
            if (done)
                break;
        }
    }
    int left = 0;
    for (int i = 0; i < count; i++)
        left += feats[i].ftype_id == FEAT_PRIM && feats[i].work_id == 0;
    // The count taken from the table is the one kept; the difference is only a check. With 3 on
    // entry and 2 assigned, 1 should be left, and anything else is logged.
    if (left != *num_prims_with_no_work_id - assigned)
        progress_debug("<FEAT> - Error - unset work id mismatch\n");
    *num_prims_with_no_work_id = left;
    return 0;
}

// Finds which primitives make up the tool and target body of each boolean. After the boolean has
// run those bodies no longer stand apart, so the model is rolled back by suppressing its features
// and built up again row by row, and each boolean's bodies are asked while it is still suppressed.
// This changes the live model while it runs. The returned status is that of the latest unsuppress
// call in the main loop.
int get_reference_body_lists(feat *feats, int count, int target_row)
{
    (void)target_row;
    int status = 0;
    std::vector<tag_t> tags;
    // One tag per row, the one used for suppressing. It starts as the row's own tag and may become
    // that of the master.
    for (int i = 0; i < count; i++)
        tags.push_back(feats[i].ug_tag);
    bool links = false;
    for (int i = 0; i < count; i++)
        links = links || is_link(feats[i]);
    // A single row has nothing before it to separate, and tables with a link feature are not
    // rolled back.
    if (count > 1 && !links) {
        std::vector<tag_t> off;
        for (int i = 0; i < count; i++) {
            tag_t master = NULL_TAG;
            std::vector<tag_t> refs;
            std::vector<std::string> roles;
            // A boolean's tool is a body, never an instance's master.
            if (feats[i].ftype_id != FEAT_BOOL &&
                get_tool_ref_feature_refs(feats[i].ug_tag, feats, i, &master, &refs, &roles) == 1) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - feature tag id %d is a master instance, using %d instead\n", (int)tags[i],
                                   (int)master);
                tags[i] = master;
            }
            // Features that are suppressed already are not put into the NX list, but their rows
            // are marked below like the others.
            if (ask_feat_suppressed(tags[i], "UF_MODL_ask_suppress_feature")) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - feature tag id %d already suppressed\n", (int)tags[i]);
            } else {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - suppressing feature tag id %d\n", (int)tags[i]);
                off.push_back(tags[i]);
            }
            // The mark 1 means that the row is to be brought back later. A row with any other
            // nonzero value keeps it and is passed over by the build-up.
            if (feats[i].suppressed == 0)
                feats[i].suppressed = 1;
        }
        if (!off.empty() && state_change(off, true, "Failure to suppress feature list") != 0) {
            progress_error("<FEAT> - ERROR - suppressing features in 'get_reference_body_lists'\n");
            if (qxl_debug_set)
                progress_debug("<FEAT> - feature tag id %d removed from suppress list\n", (int)off[0]);
            // After a failure the list is tried once more without its first feature. A second
            // failure is only logged, since the check below reads the true state.
            off.erase(off.begin());
            if (!off.empty() && state_change(off, true, "Failure to suppress feature list") != 0)
                progress_error("<FEAT> - ERROR - Suppressing features in 'get_reference_body_lists'\n");
        }
        // The marks are brought in line with NX: a feature that is not suppressed after all has
        // nothing to bring back.
        for (int i = 0; i < count; i++)
            if (feats[i].suppressed == 1 && !ask_feat_suppressed(tags[i], "UF_MODL_ask_suppress_feature"))
                feats[i].suppressed = 0;
    }
    feat_index index;
    index_feat_table(feats, count, &index);
    if (qxl_debug_set)
        progress_debug("<FEAT> - Processing reference_body_lists for %d features\n", count);
    for (int q = 0; q < count; q++) {
        if (count > 1) {
            std::vector<tag_t> back;
            // Brings back the rows before `q` and not `q` itself. For a boolean at row 3, rows 0
            // to 2 are active and its tool and target are still separate bodies.
            for (int j = 0; j < q; j++) {
                if (feats[j].suppressed != 1)
                    continue;
                // The mark is cleared before the call, so each row is tried once even when NX
                // refuses.
                feats[j].suppressed = 0;
                // NX is asked again because bringing back one feature can already have brought
                // back another.
                if (ask_feat_suppressed(tags[j], "UF_MODL_ask_suppress_feature")) {
                    if (qxl_debug_set)
                        progress_debug("<FEAT> - unsuppressing feature tag id %d (%s)\n", (int)tags[j],
                                       feats[j].fname.c_str());
                    back.push_back(tags[j]);
                }
            }
            if (!back.empty()) {
                status = state_change(back, false, "Failure to UNsuppress feature list");
                if (status != 0) {
                    progress_error("<FEAT> - ERROR - unsuppressing Features to feat %d\n", q);
                    progress_error("<FEAT> -         - No in unsuppress list = %d\n", (int)back.size());
                    for (size_t k = 0; k < back.size(); k++) {
                        int s = ask_feat_suppressed(back[k], "UF_MODL_ask_suppress_feature");
                        progress_error("<FEAT> - list item %d = Tag %d\n", (int)k, (int)back[k]);
                        progress_error("<FEAT> - feature (%d) suppress flag = %d\n", (int)back[k], s);
                    }
                    // Several rows can share a master's tag; the last of them before `q` supplies
                    // the parents.
                    int last = -1;
                    for (int j = 0; j < q; j++)
                        if (tags[j] == back.back())
                            last = j;
                    // If the last feature of the batch is still off, its parents are passed on so
                    // that suppressed relatives can be brought back.
                    if (last >= 0 && ask_feat_suppressed(back.back(), "UF_MODL_ask_suppress_feature"))
                        unsuppress_suppressed_relatives(back.back(), feats[last].num_parents,
                                                        feats[last].parent_tags.data());
                }
            }
        }
        feat &r = feats[q];
        // Other rows still take part in the build-up above, but they have no two bodies to ask
        // for.
        if (r.ftype_id != FEAT_BOOL && r.ftype_id != FEAT_PRIMBOOL)
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT> - <DIAGS> - processing feat %d (%s)\n", q, r.fname.c_str());
        // The tool comes first and both come before the search for a missing target, because a
        // tool body with one primitive gives that row the work id which primbool_target would use.
        reference_body(feats, index, tags, q, true);
        reference_body(feats, index, tags, q, false);
        if (r.ftype_id == FEAT_PRIMBOOL && r.target_ref <= 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - check prim_feats before pos '%d\n", q);
            primbool_target(feats, tags, q, count);
        }
    }
    if (count < 1)
        return status;
    // The loop brings back only rows before the current one, so the last feature is still
    // suppressed and needs a call of its own.
    feat &last = feats[count - 1];
    if (last.suppressed == 1 && ask_feat_suppressed(tags[count - 1], "UF_MODL_ask_suppress_feature")) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - unsuppressing feature tag id %d (%s)\n", (int)tags[count - 1], last.fname.c_str());
        if (state_change({tags[count - 1]}, false, "Failure to UNsuppress last feature ") != 0)
            progress_error("<FEAT> - ERROR - unsuppressing last features \n");
        last.suppressed = 0;
    }
    return status;
}

// Gives each primitive the body it made as its work id and each boolean or operation its target.
// Returns 1 when neither a target row nor a feature reference is found, else 0, even if some
// primitives stay unassigned.
int process_feature_references(tag_t body_tag, int solid_id, feat *feats, int count, int prim_ops)
{
    // This has to come before the references are adopted: it may set all work ids to 0 and would
    // wipe out those given by adopt_feature_references.
    int t = get_target_id(feats, count, prim_ops);
    // A solid_id of -1 means there is none, and the body's own tag is used.
    if (t >= 0)
        feats[t].work_id = solid_id == -1 ? (int)body_tag : solid_id;
    // A missing target row alone is no failure: one adopted reference is enough to go on.
    if (adopt_feature_references(feats, count) == 0 && t < 0) {
        progress_error("<FEAT> - Error from get_target_id\n");
        return 1;
    }
    // Without a target row, row 0 takes its place below, which only keeps it out of the count of
    // unprocessed rows.
    if (t < 0)
        t = 0;
    if (qxl_debug_set) {
        int unset = 0;
        for (int i = 0; i < count; i++)
            unset += feats[i].ftype_id == FEAT_PRIM && feats[i].work_id == 0;
        progress_debug("<FEAT> - target id = %d\n", t);
        progress_debug("<FEAT> - feat[%d].work_id set to %d\n", t, feats[t].work_id);
        progress_debug("<FEAT> - num_work_ids to assign = %d\n", unset);
    }
    // Must run before the loop, since assign_ref_work_id chooses rows from the lists filled here.
    get_reference_body_lists(feats, count, t);
    if (std::getenv("QXL_CODE_DEBUG") != nullptr) {
        progress_debug("\n<FEAT> - feat struc after get_reference_body_lists\n");
        print_feat_table(feats, count);
    }
    feat_index index;
    index_feat_table(feats, count, &index);
    // Running counts up to the current row: rows not yet settled, and primitives without a work
    // id. They steer the loop, while the final number is counted from the table.
    int unprocessed = 0, unset = 0;
    for (int i = 0; i < count; i++) {
        feat &r = feats[i];
        int assigned = 0;
        auto assign = [&](int ref, int kind) {
            // Nothing is done for a reference that is not a body tag or that some row already has
            // as its work id. The counts drop only when a row was really found.
            if (ref > 0 && find_work_id_row(feats, count, ref) < 0 && assign_ref_work_id(ref, feats, i, kind) >= 0) {
                unprocessed--;
                unset--;
                assigned++;
            }
        };
        if (r.ftype_id == FEAT_BOOL) {
            // The target is assigned before the tool. Once it has taken its row, the tool may be
            // left with a single free row, which assign_ref_work_id accepts at once.
            assign(r.target_ref, 2);
            assign(r.tool_ref, 1);
        } else if (r.ftype_id == FEAT_PRIMBOOL) {
            assign(r.target_ref, 2);
            // The tool reference of a first instance is not used to assign a work id.
            if (r.tool_ref > 0 && !has(r.fname, "INSTANCE[0]")) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - WARNING - tool_ref > 0 for FEAT_PRIMBOOL\n");
                assign(r.tool_ref, 1);
            }
        } else if (r.ftype_id == FEAT_PRIM) {
            if (r.work_id == 0) {
                unset++;
                // The target row is not counted as unprocessed, since it was handled before the
                // loop.
                if (i != t)
                    unprocessed++;
            }
        } else if (r.ftype_id == FEAT_OPER) {
            if (r.work_id == 0)
                unprocessed++;
            tag_t *refs = nullptr;
            char **roles = nullptr;
            int n = 0;
            tag_t me = r.ug_tag;
            // The table does not hold the target body of an operation, so NX is asked for its
            // references, and the role text tells which one is the target.
            if (UF_MODL_ask_references_of_features(&me, 1, &refs, &roles, &n) == 0) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - num_parents for feature %d = %d\n", i, n);
                bool done = false;
                for (int k = 0; k < n && !done; k++) {
                    const char *role = roles != nullptr && roles[k] != nullptr ? roles[k] : "";
                    if (qxl_debug_set)
                        progress_debug("<FEAT> - parent_names %d (%d) = %s\n", k, (int)refs[k], role);
                    if (get_feat_parent_type(role) != FEAT_PARENT_TARGET_BODY)
                        continue;
                    r.target_ref = (int)refs[k];
                    // Looks for the earlier primitive that has this operation among its children.
                    // That primitive made the target body, so it takes the body as its work id
                    // unless it already has one.
                    for (int j = 0; j < i && !done; j++) {
                        feat &p = feats[j];
                        if (p.ftype_id != FEAT_PRIM)
                            continue;
                        if (p.child_tags.empty() && qxl_debug_set) {
                            progress_debug("<FEAT> -  ???????? - num_childs = 0 for feat %d\n", j);
                            progress_debug("          feat[%d].work_id = %d\n", j, p.work_id);
                        }
                        for (tag_t c : p.child_tags) {
                            std::string name;
                            // The child is compared by the name of its row, and a child without a
                            // row is passed over.
                            if (get_feature_name_by_tag(feats, index, c, &name) == 0 && name == r.fname) {
                                if (p.work_id == 0) {
                                    p.work_id = (int)refs[k];
                                    unset--;
                                    assigned++;
                                }
                                unprocessed--;
                                // Ends the search over children, rows and references together.
                                done = true;
                                break;
                            }
                        }
                    }
                }
            }
            UF_free(refs);
            UF_free_string_array(n, roles);
            // No reference had the role of a target body, so the target is named by a feature:
            // first a parent with an earlier row, then the link of an extract body.
            if (r.target_ref == 0) {
                if (qxl_debug_set) {
                    progress_debug("<FEAT> - NUM_unprocessed_feats = %d\n", unprocessed);
                    progress_debug("<FEAT> -   No of parent tags for OPER %d = %d\n", i, r.num_parents);
                }
                bool found = false;
                for (tag_t p : r.parent_tags)
                    for (int j = 0; j < i; j++)
                        if (feats[j].ug_tag == p) {
                            // The negated tag marks a feature: parent 512 gives -512. The search
                            // does not stop here, so the last parent with an earlier row is the
                            // one kept.
                            r.target_ref = -(int)p;
                            found = true;
                        }
                if (!found && !feature_extract_bodies.empty()) {
                    found = locate_extract_body_target(feats, i) == 1;
                    if (qxl_debug_set)
                        progress_debug(found ? "<FEAT> - Success - locating EXTRACT_BODY target\n"
                                             : "<FEAT> - Error locating EXTRACT_BODY target\n");
                }
                if (found) {
                    unprocessed--;
                } else if (has(r.ftype, "_ISET") && r.tool_ref > 0) {
                    // An instance set with a tool reference counts as settled although its
                    // target_ref stays 0.
                    unprocessed--;
                    if (qxl_debug_set)
                        progress_debug("<FEAT> - Success - locating %s target\n", r.ftype.c_str());
                } else if (qxl_debug_set) {
                    progress_debug("<FEAT> - Error locating target\n");
                }
            }
        }
        if (qxl_debug_set) {
            progress_debug("<FEAT> - No of unprocessed features = %d, features read = %d\n", unprocessed, i + 1);
            progress_debug("<FEAT> - cum_work_ids_unset = %d\n", unset);
        }
        // A new work id can settle rows already passed, since it leaves fewer free rows to choose
        // from. The pass therefore starts again with fresh counts as long as primitives are unset.
        // It ends because each restart needs a row that has just gone from no work id to one, and
        // no step of the loop clears a work id.
        if (unset > 0 && assigned > 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - reprocessing work_id at i = %d\n", i);
            unprocessed = unset = 0;
            // The loop's increment makes this row 0.
            i = -1;
        }
    }
    int left = 0;
    for (int i = 0; i < count; i++)
        left += feats[i].ftype_id == FEAT_PRIM && feats[i].work_id == 0;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - final num_unprocessed_feats = %d\n", unprocessed);
        progress_debug("<FEAT> - final cum_work_ids_unset = %d\n", unset);
        progress_debug("<FEAT> - num_prims_with_no_work_id = %d\n", left);
    }
    // What the references could not settle is tried once more through the parents of the booleans.
    // Primitives still left after that are reported only in the debug log.
    if (left > 0) {
        process_unset_work_ids(feats, count, &left);
        if (qxl_debug_set)
            progress_debug("<FEAT> - num_prims_with_no_work_id (after process_unset_work_ids) = %d\n", left);
    }
    return 0;
}
