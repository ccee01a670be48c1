// A body's feature history into a CSG solid of the store (body_csg.h).
#include "nx_read/features/body_csg.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_csol.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_history.h"
#include "nx_read/features/feature_listing.h"
#include "nx_read/features/feature_references.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The signs NX gives in ug_boolean, not the OPER_ codes of the history. adjust_primbool_booleans
// has to change both together, so the two numberings must not be mixed.
const int NX_SUBTRACT = 7;  // UF_MODL_ask_feature_boolean: subtract
const int NX_UNITE = 6;

// Only these two types stop roll_back. EXTRACT_BODY is not among them, although is_link_type in
// body_features.cpp counts it when it marks a body's node.
bool is_link(const feat &r)
{
    return r.ftype == "PROMOTION" || r.ftype == "LINKED_BODY";
}

bool code_debug()
{
    return std::getenv("QXL_CODE_DEBUG") != nullptr;
}

// A suppression state asked of NX: 1, 0, or -1 when NX cannot tell.
int ask_state(tag_t feature, const char *context)
{
    // Callers must tell three answers apart. A plain truth test would take -1 for suppressed, so
    // they compare with 1 or 0, or test for a negative value.
    int suppressed = 0;
    if (check_uf_status(context, UF_MODL_ask_suppress_feature(feature, &suppressed)) != 0)
        return -1;
    return suppressed != 0 ? 1 : 0;
}

// The relatives of a feature (heap arrays released here); false when NX
// cannot give them.
bool ask_children(tag_t feature, std::vector<tag_t> *children)
{
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *kids = nullptr;
    if (check_uf_status("UF_MODL_ask_feat_relatives", UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &kids)) !=
        0)
        return false;
    // The tags are copied before UF_free releases the arrays NX allocated. A null array gives an
    // empty list whatever the count says, and the parents are asked for only because the call
    // returns both.
    children->assign(kids, kids + (kids != nullptr ? nc : 0));
    UF_free(parents);
    UF_free(kids);
    return true;
}

// The unsupported features judged again: one that another feature uses
// ends the build (true).
bool unsupported_feature_is_used(const feat *feats, int n)
{
    for (int i = 0; i < n; i++) {
        // Only unsupported features are of interest. One that nothing depends on can be left out
        // of the solid, while one with children would leave them without their input.
        if (get_feat_type_id(feats[i].ug_tag, feats[i].ftype.c_str(), feats[i].fname.c_str()) != FEAT_UNSUPPORTED)
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT>  - feat_type = '%s', feat_name = '%s' not supported\n", feats[i].ftype.c_str(),
                           feats[i].fname.c_str());
        std::vector<tag_t> children;
        // A feature whose relatives NX cannot give is passed over like one without children, so it
        // does not end the build.
        if (ask_children(feats[i].ug_tag, &children) && !children.empty()) {
            progress_error("        - and is referenced by other features\n");
            progress_error("<FATAL ERROR> - aborting\n");
            screen_print("        - and is referenced by other features\n");
            screen_print("<FATAL ERROR> - aborting\n");
            return true;
        }
    }
    return false;
}

// The body as its first feature left it: every later feature suppressed,
// in one call, else one by one from the last, each with its children when
// it will not go alone.
void roll_back(feat *feats, int n)
{
    // With a single feature there is nothing after the first to suppress.
    if (n < 2)
        return;
    // One link feature anywhere in the table leaves the whole body as it is. The marks are then
    // still those of ask_feat_booleans, and mark_states has to bring them up to date.
    for (int i = 0; i < n; i++)
        if (is_link(feats[i]))
            return;
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    // Walks from the last row down to row 1, so that a feature comes before the earlier ones it
    // may depend on. Row 0 is never listed, as it is the state the replay starts from. With 4 rows
    // the order is 3, 2, 1.
    for (int i = n - 1; i >= 1; i--)
        if (!feats[i].suppressed) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - suppressing feature tag id %d (%s)\n", (int)feats[i].ug_tag,
                               feats[i].fname.c_str());
            UF_MODL_put_list_item(list, feats[i].ug_tag);
            // The mark is set before NX has been asked to do anything. The loop at the end of the
            // method clears it again where the suppression did not take.
            feats[i].suppressed = 1;
        }
    int status = check_uf_status("Failure to suppress feature list", suppress_feature_list(list));
    UF_MODL_delete_list(&list);
    if (status != 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - ERROR suppressing features\n");
        // The single call failed, so each row gets a list of its own and one stubborn feature no
        // longer holds back the others. Rows that went through already are simply tried again.
        for (int i = n - 1; i >= 1; i--) {
            UF_MODL_create_list(&list);
            UF_MODL_put_list_item(list, feats[i].ug_tag);
            progress_debug("<FEAT> - Individual suppressing feature tag %d (%s) ", (int)feats[i].ug_tag,
                           feats[i].fname.c_str());
            // The line ends with its outcome; NX's message follows it.
            int one = suppress_feature_list(list);
            progress_continue(one == 0 ? "OK\n" : "failed\n");
            check_uf_status("Failure to suppress feature list", one);
            // One retry, and only when children were really listed for suppression. With 0 (no
            // active child) or -1 (relatives not given) a second try would meet the same state.
            if (one != 0 && suppress_unsuppressed_children(feats, i) > 0) {
                progress_debug("<FEAT> - Retry - Individual suppressing feature tag %d ", (int)feats[i].ug_tag);
                one = suppress_feature_list(list);
                progress_continue(one == 0 ? "OK\n" : "failed\n");
                check_uf_status("Failure to suppress feature list", one);
            }
            UF_MODL_delete_list(&list);
        }
    }
    // Corrects the marks in one direction only: a row marked suppressed that NX reports as active
    // loses its mark. The opposite case is left to mark_states.
    for (int i = n - 1; i >= 0; i--) {
        int now = ask_feat_suppressed(feats[i].ug_tag, "Failure enquiring if feature suppressed");
        if (qxl_debug_set)
            progress_debug("<FEAT> - feat[%d] tag %d suppress flag = %d, suppress = %d\n", i, (int)feats[i].ug_tag,
                           feats[i].suppressed, now);
        if (feats[i].suppressed && !now)
            feats[i].suppressed = 0;
    }
}

// Each row's mark from NX's state; a state NX cannot give keeps the mark.
void mark_states(feat *feats, int n)
{
    for (int i = 0; i < n; i++) {
        int now = ask_state(feats[i].ug_tag, "Failure enquiring if feature suppressed");
        if (now < 0)
            continue;
        // Overwrites the mark in both directions, so a row that NX suppressed along with another
        // is marked as well.
        feats[i].suppressed = now;
        if (qxl_debug_set) {
            progress_debug(
                now ? "<FEAT> feature %d (Tag %d) is suppressed\n" : "<FEAT> feature %d (Tag %d) is *not* suppressed\n",
                i, (int)feats[i].ug_tag);
            progress_debug("<FEAT> feat[%d].suppressed = %d\n", i, feats[i].suppressed);
        }
    }
}

// The rows still marked suppressed asked again: false when the last
// enquiry failed (the build ends there).
bool count_still_suppressed(feat *feats, int n)
{
    int count = 0;
    bool last_ok = true;
    for (int i = 0; i < n; i++) {
        if (feats[i].suppressed != 1)
            continue;
        // Only rows still marked 1 are asked about. When NX gives no answer the mark stays 1 and
        // the row is not counted.
        int now = ask_state(feats[i].ug_tag, "Failure enquiring if feature suppressed");
        last_ok = now >= 0;
        if (now == 1) {
            count++;
            if (qxl_debug_set)
                progress_debug("<FEAT> - feat[%d] tag %d is suppressed\n", i, (int)feats[i].ug_tag);
        } else if (now == 0) {
            feats[i].suppressed = 0;
            if (qxl_debug_set)
                progress_debug("<FEAT> - feat[%d] tag %d is NOT suppressed\n", i, (int)feats[i].ug_tag);
        }
    }
    // The count is only reported. Features left suppressed do not end the build by themselves; the
    // return value speaks of the enquiry alone.
    if (count > 0)
        progress_debug("<FEAT> - ERROR - no of suppressed features = %d\n", count);
    return last_ok;
}

// The CSGSOL entry at id, zeroed record and he_id -1 until the history is
// stored, with the body's colour. False when there is no room.
bool make_csg_entry(gco_block *store, int id, int layer, int colour)
{
    csol *c = create_csol(-1);
    entity_header *h = create_entity_header(HEADER_FIELDS, CSGSOL, layer, 'm', 'y', 'y', 'n');
    // An id below num_ents reuses an existing entry, an id equal to num_ents appends one, and
    // anything beyond would leave a gap and is refused. Room is reserved only for the append.
    bool room = id >= 0 && id <= store->num_ents && (id < store->num_ents || reserve_gco_entries(store, 1) == 0);
    // The append comes last in the condition, so no entry is added unless both record and header
    // exist. It must also return id itself, since the caller numbers the primitives from id + 1.
    if (c == nullptr || h == nullptr || !room || (id == store->num_ents && add_gco_entry(store) != id)) {
        if (h != nullptr)
            free_entity_header(&h);
        if (c != nullptr)
            free_csol(&c);
        return false;
    }
    // Taken only after the append, because before it id may not yet be an index of the array.
    gco_data &e = store->gco_data[id];
    e.header = h;
    e.entity = c;
    // Marks the solid as unfinished. process_features_into_csg puts in the body's tag once the
    // history is stored, and sets -1 again when the build fails.
    e.he_id = -1;
    int rgb = get_ug_colour_rgb(colour);
    if (qxl_debug_set)
        progress_debug("adding colour attribute (%d) to CSG solid\n", rgb);
    add_colour_attribute(store->gco_data, id, 100, rgb);
    return true;
}

// The history lines into the entry's record: at least one operation, room
// for one more, and one zero flag per line.
bool store_history(gco_block *store, int id, int lines, const hist &h)
{
    // A body of one primitive has no operation and so 0 lines, but the record still gets one
    // zeroed operation.
    int n = lines > 0 ? lines : 1;
    // Three integers make one history line. With 4 lines there are 12 integers and 5 flags; with 0
    // lines there are 3 integers and 2 flags.
    std::vector<int32_t> ops((size_t)3 * n, 0), flags((size_t)n + 1, 0);
    // Bounded by both sizes: a history shorter than the line count is filled up with zeros, and a
    // longer one is cut.
    for (size_t k = 0; k < ops.size() && k < h.size(); k++)
        ops[k] = h[k];
    csol *c = create_csol(CSOL_FULL, n, ops.data(), flags.data(), 0, nullptr);
    if (c == nullptr)
        return false;
    // The empty record from make_csg_entry is freed only now that its successor exists, so a
    // failed creation leaves the entry with a valid record.
    csol *old = static_cast<csol *>(store->gco_data[id].entity);
    free_csol(&old);
    store->gco_data[id].entity = c;
    return true;
}

Feature_process_list *find_node(Feature_process_list *head, tag_t body)
{
    // The pre-pass negates the tag of a node whose body holds a link feature, hence the comparison
    // by absolute value. The result is null when the body has no node.
    for (Feature_process_list *n = head; n != nullptr; n = n->next)
        if (std::abs(n->tag) == (int)body)
            return n;
    return nullptr;
}

// Some body of the part holds a link feature (its node's tag negated).
bool part_has_link_bodies(const Feature_process_list *head)
{
    for (const Feature_process_list *n = head; n != nullptr; n = n->next)
        if (n->tag < 0)
            return true;
    return false;
}

}  // namespace

// NX is asked for the signs while the suppressed features are active, then those of list 0 are
// suppressed again. The call must come before roll_back, which suppresses all rows but the first.
// It also resets every mark to 0, whatever NX's state is afterwards.
int ask_feat_booleans(feat *feats, int n, bool link_bodies)
{
    uf_list_p_t lists[2] = {nullptr, nullptr};
    int counts[2] = {0, 0};
    UF_MODL_create_list(&lists[0]);
    UF_MODL_create_list(&lists[1]);
    for (int i = 0; i < n; i++) {
        feats[i].suppressed = 0;
        if (ask_state(feats[i].ug_tag, "Failure enquiring if feature suppressed") != 1)
            continue;
        // List 0 is put back after the enquiry and list 1 is not. link_bodies is the same for all
        // rows, so one of the two lists stays empty in each call.
        int k = link_bodies ? 1 : 0;
        if (link_bodies && qxl_debug_set) {
            progress_debug("<FEAT> - feature %d is suppressed at read time\n", i);
            progress_debug("         but EXTRACT_BODY dependence\n");
        }
        UF_MODL_put_list_item(lists[k], feats[i].ug_tag);
        counts[k]++;
    }
    for (int k = 0; k < 2; k++) {
        if (counts[k] == 0)
            continue;
        // A failure here is only logged, item by item, and the signs are still asked for below.
        if (check_uf_status("Failure to unsuppress feature list", UF_MODL_unsuppress_feature(lists[k])) != 0) {
            progress_debug("<FEAT> - ERROR - unsuppressing features To feat %d\n", n);
            progress_debug("               - No in unsuppress list = %d\n", counts[k]);
            for (int j = 0; j < counts[k]; j++) {
                tag_t item = NULL_TAG;
                if (check_uf_status("Error calling UF_MODL_ask_list_item", UF_MODL_ask_list_item(lists[k], j, &item)) !=
                    0)
                    continue;
                int state = ask_state(item, "Error calling UF_MODL_ask_suppress_feature");
                if (qxl_debug_set)
                    progress_debug("<FEAT> - feature (%d) suppress flag = %d\n", (int)item, state);
            }
        } else if (qxl_debug_set) {
            progress_debug("<FEAT> - features unsuppressed OK\n");
        }
    }
    for (int i = 0; i < n; i++) {
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        std::string context = "Failure enquiring boolean status of feat " + std::to_string((int)feats[i].ug_tag);
        // When the enquiry fails the row keeps the ug_boolean it had, instead of taking the null
        // sign.
        if (check_uf_status(context.c_str(), UF_MODL_ask_feature_boolean(feats[i].ug_tag, &sign)) == 0)
            feats[i].ug_boolean = (int)sign;
    }
    // Only list 0 goes back. Features of list 1 stay active because another body of the part may
    // depend on them.
    if (counts[0] > 0) {
        check_uf_status("Failure to resuppress feature list", suppress_feature_list(lists[0]));
        if (qxl_debug_set)
            progress_debug("<FEAT> - %d features suppressed initially\n", counts[0]);
    }
    UF_MODL_delete_list(&lists[0]);
    UF_MODL_delete_list(&lists[1]);
    return 0;
}

int suppress_unsuppressed_children(feat *feats, int i)
{
    std::vector<tag_t> children;
    // The relatives are asked of NX here, while unsuppress_suppressed_children works from the
    // child tags stored in the table.
    if (!ask_children(feats[i].ug_tag, &children))
        return -1;
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    int listed = 0;
    for (tag_t child : children) {
        int state = ask_state(child, "UF_MODL_ask_suppress_feature");
        // An unanswered enquiry ends the search, but the children listed so far are still
        // suppressed below.
        if (state < 0)
            break;
        if (state == 1)
            continue;
        if (qxl_debug_set) {
            char *name = nullptr;
            UF_MODL_ask_feat_name(child, &name);
            progress_debug("<FEAT> - Child '%s' is not suppressed\n", name != nullptr ? name : "");
            UF_free(name);
        }
        UF_MODL_put_list_item(list, child);
        listed++;
    }
    if (listed > 0)
        check_uf_status("UF_MODL_suppress_feature", suppress_feature_list(list));
    UF_MODL_delete_list(&list);
    // Counts the children handed to NX, even if the call failed. roll_back takes any positive
    // number as a reason to retry.
    return listed;
}

int resolve_primbool_mismatch(feat *feats, int n, int prim_ops, int *processed)
{
    if (qxl_debug_set)
        print_feat_table(feats, n);
    std::unordered_map<tag_t, int> row_of;
    // Maps a feature tag to its row, so that children can be looked up by class. emplace keeps the
    // first row if a tag occurs twice.
    for (int i = 0; i < n; i++)
        row_of.emplace(feats[i].ug_tag, i);
    int np = 0;
    for (int i = 0; i < n; i++)
        if (feats[i].ftype_id == FEAT_PRIMBOOL)
            np++;
    // A primitive boolean with a separate boolean feature as child has its operation done by that
    // child, so it counts as a plain primitive. With prim_ops 2 and three primitive booleans, one
    // of them with such a child, np goes from 3 to 2 and the method returns 0.
    for (int i = 0; i < n; i++) {
        if (feats[i].ftype_id != FEAT_PRIMBOOL)
            continue;
        for (tag_t child : feats[i].child_tags) {
            auto it = row_of.find(child);
            // Children that belong to another body have no row here and are passed over.
            if (it != row_of.end() && feats[it->second].ftype_id == FEAT_BOOL) {
                feats[i].ftype_id = FEAT_PRIM;
                np--;
                // One boolean child is enough. Without the break a second one would lower np twice
                // for the same row.
                break;
            }
        }
    }
    // Compared only after all rows were judged, so the conversions are not halted at prim_ops. On
    // a mismatch the changed classes stay in the table and *processed is left alone.
    if (np == prim_ops) {
        *processed = np;
        return 0;
    }
    progress_debug("<FEAT> - Unable to resolve primitive boolean mis-match\n");
    progress_debug("<FEAT> - prim_ops = %d, np = %d\n", prim_ops, np);
    return 1;
}

int check_feat_class_consistency(const feat *feats, int n, int lines)
{
    int nops = 0, nprims = 0, nbools = 0, nfeatbools = 0;
    for (int i = 0; i < n; i++) {
        int c = feats[i].ftype_id;
        // A class outside the known range is logged and left out of the sums; it does not fail the
        // check directly.
        if (c < -3 || c > 3) {
            progress_debug("<FEAT> - ERROR - unrecognised ftype_id (%d)\n", c);
            continue;
        }
        nops += c == FEAT_OPER;
        nprims += c == FEAT_PRIM;
        nbools += c == FEAT_BOOL;
        nfeatbools += c == FEAT_PRIMBOOL;
    }
    // Each boolean joins two bodies into one, so a single solid needs one primitive more than it
    // has booleans. With 3 primitives, 2 booleans, 1 primitive boolean and 1 operation, 3 - 2 is 1
    // and the history must have 2 + 1 + 1 = 4 lines.
    if (nprims - nbools == 1) {
        if (lines == nbools + nfeatbools + nops)
            return 0;
        progress_debug("<FEAT> - ERROR - nbools = %d, nfeatbools = %d, nops = %d\n", nbools, nfeatbools, nops);
        return 2;
    }
    progress_debug("<FEAT> - ERROR - nprims = %d, nbools = %d\n", nprims, nbools);
    if (code_debug())
        print_feat_table(feats, n);
    return 1;
}

int adjust_primbool_booleans(feat *feats, int n, int prim_ops, int *oper_codes)
{
    (void)prim_ops;
    int untargeted = 0;
    for (int i = 0; i < n; i++) {
        if (feats[i].ftype_id != FEAT_PRIMBOOL)
            continue;
        // A target_ref of 0 means that no target is recorded. The row keeps its sign and is only
        // counted.
        if (feats[i].target_ref == 0) {
            untargeted++;
            continue;
        }
        // Searches only the rows before i, as a feature can act only on something made earlier.
        // The rows are taken in order, so a sign changed at row j is already the new one when row
        // i is compared with it.
        for (int j = 0; j < i; j++) {
            if (feats[j].work_id != feats[i].target_ref || feats[j].ug_boolean != NX_SUBTRACT)
                continue;
            // Material cut from a volume that is itself subtracted returns to the body, and
            // material added to it is taken away. If row 1 is a subtraction and row 2 subtracts
            // from it, row 2 becomes a union. The operation code is changed with the sign so that
            // the history agrees with the table.
            if (feats[i].ug_boolean == NX_SUBTRACT) {
                feats[i].ug_boolean = NX_UNITE;
                oper_codes[i] = OPER_UNION;
            } else if (feats[i].ug_boolean == NX_UNITE) {
                feats[i].ug_boolean = NX_SUBTRACT;
                oper_codes[i] = OPER_SUBTRACT;
            } else {
                // Signs other than these two, such as an intersection, have no opposite here and
                // stay as they are.
                continue;
            }
            if (qxl_debug_set)
                progress_debug("<FEAT> - primbool %s boolean adjusted\n", feats[i].fname.c_str());
        }
    }
    return untargeted;
}

int restore_feat_suppression(feat *feats, int n)
{
    uf_list_p_t list = nullptr;
    if (check_uf_status("Failure to unsuppress feature list", UF_MODL_create_list(&list)) != 0)
        return 1;
    int listed = 0;
    // Asks NX and ignores the marks, since these can differ from the real state when the build
    // stopped half way.
    for (int i = 0; i < n; i++)
        if (ask_state(feats[i].ug_tag, "UF_MODL_ask_suppress_feature") == 1) {
            if (qxl_debug_set)
                progress_error("Feat %d is suppressed\n", (int)feats[i].ug_tag);
            UF_MODL_put_list_item(list, feats[i].ug_tag);
            feats[i].suppressed = 0;
            listed++;
        }
    // All features go into one call. The marks are already 0 by then and are not set back if it
    // fails.
    if (listed > 0)
        check_uf_status("Failure trying to reset feature suppress status", UF_MODL_unsuppress_feature(list));
    UF_MODL_delete_list(&list);
    return 0;
}

int unsuppress_suppressed_children(feat *feats, int n)
{
    int total = 0;
    for (int i = 0; i < n; i++) {
        // Rows without children need no list.
        if (feats[i].child_tags.empty())
            continue;
        uf_list_p_t list = nullptr;
        if (check_uf_status("UF_MODL_create_list", UF_MODL_create_list(&list)) != 0)
            continue;
        int listed = 0;
        for (tag_t child : feats[i].child_tags) {
            int state = ask_state(child, "UF_MODL_ask_suppress_feature");
            // Ends the search for this row only; children already listed are still brought back,
            // and the next row is tried.
            if (state < 0)
                break;
            if (state == 0)
                continue;
            if (qxl_debug_set) {
                char *name = nullptr;
                UF_MODL_ask_feat_name(child, &name);
                progress_debug("<FEAT> - Child '%s' is suppressed\n", name != nullptr ? name : "");
                UF_free(name);
            }
            check_uf_status("UF_MODL_put_list_item", UF_MODL_put_list_item(list, child));
            listed++;
        }
        // Counted only when NX accepted the whole list. A child shared by two rows is counted
        // once, because it is found active the second time.
        if (listed > 0 && check_uf_status("UF_MODL_unsuppress_feature", UF_MODL_unsuppress_feature(list)) == 0)
            total += listed;
        UF_MODL_delete_list(&list);
    }
    return total;
}

// Up to the roll back a failure returns at once, since NX's features are still untouched. From
// then on every path runs down to the two restoring calls. *ngco is advanced only on success, and
// *csg_id is written only once the history is stored.
int process_features_into_csg(tag_t body_tag, tag_t body_tag2, gco_block *store, int *ngco, int layer, int colour,
                              int nfeat, uf_list_p_t features, Feature_process_list *head, int *csg_id)
{
    // A negative count becomes an empty table, which is refused below.
    const int n = nfeat > 0 ? nfeat : 0;
    std::vector<feat> table((size_t)n);
    feat *feats = table.data();
    init_feat_table(feats, n);
    int prim_ops = 0;
    int lhis = load_feat_table(n, feats, features, &prim_ops);
    // Leaves before the entry is made, so nothing in the store has to be undone.
    if (lhis < 0 || n == 0)
        return -99;
    if (unsupported_feature_is_used(feats, n))
        return -99;

    // The history is grown as lines are written; the line flags are sized
    // when the history is stored, from the lines it then has.
    hist lines;
    std::vector<int> oper_codes((size_t)n, 0);
    const int id = *ngco;
    if (qxl_debug_set)
        progress_debug("<FEAT> - creating CSG structure at gco id %d\n", id);
    if (!make_csg_entry(store, id, layer, colour)) {
        progress_error("<FEAT> - malloc error - aborting\n");
        return -99;
    }
    // The solid takes id, and the reader pass numbers what it makes from id + 1 through this local
    // counter.
    int next = id + 1;
    Feature_process_list *node = find_node(head, body_tag);
    // The order of these three calls matters: the signs need active features, the roll back then
    // suppresses them, and the marks are read last. The reader pass therefore starts from marks
    // that match NX.
    ask_feat_booleans(feats, n, part_has_link_bodies(head));
    roll_back(feats, n);
    mark_states(feats, n);

    int processed = 0, ps_status = 0;
    int status = RD_feature_list_UG(body_tag, features, n, feats, colour, layer, &lhis, &ps_status, node, prim_ops,
                                    &processed, oper_codes.data(), store, &next);
    bool listed = false;
    if (status != -99) {
        int recount_ops = 0;
        // Counted afresh from the table the reader pass has worked on. The new numbers replace
        // those from the load, and the checks below use them.
        int recount = count_history_lines(n, feats, &recount_ops);
        if (recount != lhis) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - lhis change from %d to %d\n", lhis, recount);
            lhis = recount;
        }
        prim_ops = recount_ops;
        if (prim_ops != 0 && processed != prim_ops) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - prim_ops inconsistency (calc = %d, processed = %d)\n", prim_ops, processed);
            // The result is not tested here, because a table that could not be put right is judged
            // by the class check that follows.
            resolve_primbool_mismatch(feats, n, prim_ops, &processed);
        }
        // Must pass before references and history are worked out, as both rely on the rows forming
        // exactly one solid.
        if (check_feat_class_consistency(feats, n, lhis) != 0) {
            progress_debug("<FEAT> - ERROR - feature body processing inconsistent\n");
            progress_debug("                 Solid processing aborted\n\n");
            screen_print("<FEAT - ERROR> - feature body processing inconsistent\n");
            screen_print("                 Solid processing aborted\n\n");
            status = -99;
        } else if (!count_still_suppressed(feats, n)) {
            status = -99;
        } else {
            // Errors in the references are logged and the build goes on, unlike errors in the
            // history.
            int refs = process_feature_references(body_tag, body_tag2 > 0 ? (int)body_tag2 : -1, feats, n, prim_ops);
            if (refs != 0)
                progress_debug("<FEAT> - ERROR %d processing references\n", refs);
            if (code_debug()) {
                progress_debug("<FEAT> - before process_history\n");
                print_feat_table(feats, n);
            }
            // Has to come before process_history, which turns the operation codes into lines.
            if (prim_ops != 0)
                adjust_primbool_booleans(feats, n, prim_ops, oper_codes.data());
            if (feature_table_listing() != nullptr) {
                list_feature_table(feature_table_listing(), body_tag, feats, n, status, lhis, oper_codes.data(),
                                   prim_ops);
                // Keeps the table from being listed a second time below, where builds that stopped
                // before this point are listed.
                listed = true;
            }
            int h = process_history(feats, n, &lhis, &lines, oper_codes.data(), prim_ops);
            if (h != 0) {
                progress_debug("<FEAT> - ERROR %d processing history\n", h);
                status = -99;
            } else if (!store_history(store, id, lhis, lines)) {
                progress_error("<FEAT> - malloc error - aborting\n");
                status = -99;
            } else {
                // From here on the entry counts as a finished solid. body_tag2 takes the place of
                // the body when it is above 0.
                store->gco_data[id].he_id = (int32_t)(body_tag2 > 0 ? body_tag2 : body_tag);
                *csg_id = id;
                if (code_debug())
                    print_feat_table(feats, n);
            }
        }
    }
    if (!listed && feature_table_listing() != nullptr)
        list_feature_table(feature_table_listing(), body_tag, feats, n, status, lhis, oper_codes.data(), prim_ops);
    // Reached after success and failure alike. Rows come first, then their children, which may be
    // features without a row in this table.
    restore_feat_suppression(feats, n);
    unsuppress_suppressed_children(feats, n);
    if (status == -99) {
        // Takes back the mark of a finished solid, so that no later search by body tag finds this
        // entry.
        store->gco_data[id].he_id = -1;
        return -99;
    }
    *ngco = next;
    // Any reader status other than -99 is passed on as it is, with the solid kept.
    return status;
}
