// One operation of a CSG solid's history on the NX bodies of its operands:
// booleans (with NX's interference check deciding which pairs meet), splits
// by planes and surfaces (NX trim), sews (NX patch) and the hand-over of
// feature operations to their writer. Each operation is announced and its
// outcome reported on the progress file.
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"

#include "brep/primitives/csg_untils.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Paired with UF_solid_type, this subtype is what boolean_solid and split_tool accept as a whole
// body. Faces and edges are also solid-type objects in NX but carry other subtypes, so a type test
// alone would let them through.
const int kBodySubtype = 0;

// The names of the operation codes 0 to 107.
const char *const kNamed[][2] = {{"0", "NULL"},
                                 {"1", "UNION"},
                                 {"2", "INTERSECT"},
                                 {"3", "SUBTRACT"},
                                 {"4", "SPLIT+VE"},
                                 {"5", "SPLIT-VE"},
                                 {"11", "FILLET"},
                                 {"12", "DRAFT"},
                                 {"13", "CHAMFER"},
                                 {"14", "SHELL"},
                                 {"18", "SEW+VE"},
                                 {"19", "SEW-VE"},
                                 {"20", "UNTIL"},
                                 {"28", "THICK"},
                                 {"30", "TRANSFORM"},
                                 {"100", "HOLE FEATURE"},
                                 {"101", "SLOT FEATURE"},
                                 {"102", "GROOVE FEATURE"},
                                 {"103", "POCKET_FEATURE"},
                                 {"104", "BOSS FEATURE"},
                                 {"105", "PAD FEATURE"},
                                 {"106", "USER DEFINED FEATURE"},
                                 {"107", "INSTANCE"}};
// One past the highest code in the table. csg_feature_op_name uses it as its upper bound, so a new
// row with a higher code also needs this raised or its name is never found.
enum { kNameCount = 108 };

// A body array of the walk: append keeps each tag once.
struct tag_array {
    // Kept in the order of first insertion, which is also the order in which the tags are handed
    // to the caller.
    std::vector<tag_t> tags;
    void add_once(tag_t t)
    {
        for (tag_t u : tags)
            if (u == t)
                return;
        tags.push_back(t);
    }
    // Linear search like add_once. The union and subtract clean-up relies on it to avoid treating
    // a result body as a leftover tool.
    bool has(tag_t t) const
    {
        for (tag_t u : tags)
            if (u == t)
                return true;
        return false;
    }
};

// A boolean can consume one of its bodies, so a tag held in an array may name something that no
// longer exists. The boolean walk asks this before it uses, keeps or deletes a body.
bool alive(tag_t t)
{
    return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE;
}

// A copy of the body, or the body itself when NX cannot copy it.
tag_t copy_body(tag_t body)
{
    tag_t copy = NULL_TAG;
    int fail = 0;
    uf6511(&body, &copy, &fail);
    // Both conditions must hold for the copy to be used: a zero fail code alone does not count
    // when no tag came back.
    return fail == 0 && copy != NULL_TAG ? copy : body;
}

// The tags of an operand's body list; 0 or the failing NX status.
int operand_tags(uf_list_p_t list, int which, std::vector<tag_t> *tags)
{
    // Cleared before the null test, so an operand without a body list ends as an empty vector and
    // status 0, not as an error.
    tags->clear();
    if (!list)
        return 0;
    int n = 0;
    int status =
        check_uf_status(which == 0 ? "Failure to ask operand 1 body count" : "Failure to ask operand 2 body count",
                        UF_MODL_ask_list_count(list, &n));
    // List items are asked by zero-based position. The loop stops at the first failing item,
    // leaving the tags read before it in the vector.
    for (int k = 0; status == 0 && k < n; ++k) {
        tag_t t = NULL_TAG;
        status = check_uf_status(
            which == 0 ? "Failure to ask operand 1 body list item" : "Failure to ask operand 2 body list item",
            UF_MODL_ask_list_item(list, k, &t));
        if (status == 0)
            tags->push_back(t);
    }
    return status;
}

// The label of an operand on the operation's line; false after the history
// error (an operand naming this or a later operation).
bool operand_label(int i, int op_code, int which, int value, const std::vector<tag_t> &tags, char *label, size_t size)
{
    label[0] = '\0';
    // A negative value refers back to an earlier operation, counted from 1, while i counts from 0.
    // In the third operation (i = 2) the value -2 gives n = 2, and 1 >= 2 is false, so it is
    // accepted; -3 gives n = 3, and 2 >= 2 refuses it as a reference to itself.
    if (value < 0) {
        // Taken wide: a damaged history may hold the most negative value.
        const long long n = -static_cast<long long>(value);
        if (n - 1 >= i) {
            progress_error("ERROR : in history processing for operation %d\n", i);
            return false;
        }
        std::snprintf(label, size, "Result of operation %lld", n);
    } else if (value == 0) {
        // Zero stands for an absent operand and is valid here; whether the operation can do
        // without it is settled later, by the operation's own case.
        std::snprintf(label, size, "Nothing");
    } else if (which == 1 && op_code >= 11 && op_code != CSG_SEW_POS && op_code != CSG_SEW_NEG) {
        // This test comes before the tag tests, so for these codes the second operand is shown by
        // its store id even when it also has bodies. The sew codes are left out because their
        // second operand is a list of bodies.
        std::snprintf(label, size, "Feature gco id %d", value);
    } else if (tags.size() == 1) {
        std::snprintf(label, size, "UG Tag %d ", static_cast<int>(tags[0]));
    } else if (tags.size() > 1) {
        // Only the first of several tags is printed, which keeps the label short enough for the
        // caller's fixed 64-character buffer.
        std::snprintf(label, size, "UG Tags %d ...", static_cast<int>(tags[0]));
    } else if (op_code == CSG_TRANSFORM) {
        // Reached only for the first operand: a positive second operand of a transform or instance
        // has already been labelled as a feature above.
        std::snprintf(label, size, "Macro gco id %d ", value);
    } else if (op_code == CSG_INSTANCE) {
        std::snprintf(label, size, "gco id %d ", value);
    }
    return true;
}

// A feature becomes its body; a body stays; anything else is refused.
// which: 1 target, 2 tool (for the texts).
int boolean_solid(tag_t in, int which, tag_t *out)
{
    int type = 0, subtype = 0;
    int status =
        check_uf_status(which == 1 ? "Failure to ask boolean solid 1 type" : "Failure to ask boolean solid 2 type",
                        UF_OBJ_ask_type_and_subtype(in, &type, &subtype));
    if (status != 0)
        return status;
    // Bodies reach the walk either directly or through the feature that made them, and the NX
    // boolean calls take bodies, so a feature is resolved first.
    if (type == UF_feature_type)
        return check_uf_status(
            which == 1 ? "Failure to find body 1 tag from feature" : "Failure to find body 2 tag from feature",
            UF_MODL_ask_feat_body(in, out));
    if (type == UF_solid_type && subtype == kBodySubtype) {
        *out = in;
        return 0;
    }
    // Sheets of other kinds, curves, planes and the like end here with -1, which stops the boolean
    // before NX is called with them.
    progress_error(which == 1 ? "ERROR : solid 1 tag %d is invalid for boolean\n"
                              : "ERROR : solid 2 tag %d is invalid for boolean\n",
                   static_cast<int>(in));
    return -1;
}

// The announcement of a boolean: union and intersect name the targets
// first, subtract the tools.
void announce_boolean(int op_code, int n_targets, const tag_t *targets, int n_tools, const tag_t *tools)
{
    // Union is the default wording; wr_csg_boolean_ug has already turned every code other than
    // intersect and subtract into union.
    const char *verb = "Union", *word = "and";
    if (op_code == CSG_INTERSECT) {
        verb = "Intersect";
        word = "with";
    } else if (op_code == CSG_SUBTRACT) {
        verb = "Subtract";
        word = "from";
    }
    int first_n = n_targets, second_n = n_tools;
    const tag_t *first = targets, *second = tools;
    if (op_code == CSG_SUBTRACT) {
        first_n = n_tools;
        second_n = n_targets;
        first = tools;
        second = targets;
    }
    // A side with exactly one body is shown by its tag, otherwise by its count. Subtracting three
    // tools from the single target 57 reads "Subtract 3 bodies from 57", with first_n = 3 and
    // second_n = 1 after the swap.
    const int a = first_n == 1 ? static_cast<int>(first[0]) : first_n;
    const int b = second_n == 1 ? static_cast<int>(second[0]) : second_n;
    if (first_n == 1 && second_n == 1)
        progress_write_ents("INFO : %s %d %s %d\n", verb, a, word, b);
    else if (first_n == 1)
        progress_write_ents("INFO : %s %d %s %d bodies\n", verb, a, word, b);
    else if (second_n == 1)
        progress_write_ents("INFO : %s %d bodies %s %d\n", verb, a, word, b);
    else
        progress_write_ents("INFO : %s %d bodies %s %d bodies\n", verb, a, word, b);
}

// The object a split or sew cuts with: a feature's body, a body, or a
// plane or datum plane itself. 0 or the failing status.
int split_tool(tag_t in, bool split, tag_t *out)
{
    int type = 0, subtype = 0;
    int status = check_uf_status(split ? "Failure to ask type of split object" : "Failure to ask type of sew object",
                                 UF_OBJ_ask_type_and_subtype(in, &type, &subtype));
    if (status != 0)
        return status;
    if (type == UF_feature_type)
        return check_uf_status(
            split ? "Failure to find body tag from split feature" : "Failure to find body tag from sew feature",
            UF_MODL_ask_feat_body(in, out));
    // Unlike boolean_solid, planes and datum planes pass as they are, since a trim or patch can
    // work with an unbounded cutter that has no body.
    if ((type == UF_solid_type && subtype == kBodySubtype) || type == UF_plane_type || type == UF_datum_plane_type) {
        *out = in;
        return 0;
    }
    progress_error(split ? "ERROR : object tag %d type %d is invalid for split\n"
                         : "ERROR : object tag %d type %d is invalid for sew\n",
                   static_cast<int>(in), type);
    return -1;
}

// Trims (split) or patches (sew) every body with the tool.
int split_or_sew(bool split, int op_code, tag_t tool, int n, const tag_t *bodies, char *feature_name, int *out_count,
                 tag_t **out_tags)
{
    // The guard turns a negative count into an empty range; without it the end pointer would lie
    // before the start.
    std::vector<tag_t> copy(bodies, bodies + (n > 0 ? n : 0));
    // The outputs are filled before anything can fail, so the caller receives the input bodies
    // again on every path, including an invalid tool or a failed trim. The tags handed out are
    // those that came in, not the features made.
    hand_out_tags(copy, out_count, out_tags);
    feature_name[0] = '\0';
    tag_t object = NULL_TAG;
    int status = split_tool(tool, split, &object);
    if (status != 0)
        return status;
    int type = 0, subtype = 0;
    // Asked again for the resolved object: when the tool was a feature, its own type says nothing
    // about the body that replaced it.
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    // Applies to splits only; a sew passes the body itself to the patch call.
    if (split && type == UF_solid_type) {
        // A body cuts with the last of its faces.
        uf_list_p_t faces = nullptr;
        status = check_uf_status("Getting faces for UG body", UF_MODL_ask_body_faces(object, &faces));
        int count = 0;
        if (status == 0)
            status = check_uf_status("Getting no of faces for UG body", UF_MODL_ask_list_count(faces, &count));
        tag_t face = NULL_TAG;
        // Each pass overwrites face, so after count passes it holds the item at position count -
        // 1.
        for (int k = 0; status == 0 && k < count; ++k)
            status = check_uf_status("Getting no of faces for UG body", UF_MODL_ask_list_item(faces, k, &face));
        // Released before the status test, so the list is also freed when counting or reading its
        // items failed.
        if (faces)
            UF_MODL_delete_list(&faces);
        if (status != 0)
            return status;
        object = face;
    }
    int result = 0;
    tag_t feature = NULL_TAG;
    // Every body is tried even after one fails. The status returned is that of the last failure,
    // so a later success does not hide an earlier error.
    for (tag_t body : copy) {
        tag_t made = NULL_TAG;
        // The direction flag is mapped in opposite ways: the positive split passes 1 and the
        // negative 0, while the negative sew passes 1 and the positive 0. Swapping either one
        // would keep the other side of the cut.
        int s = split ? UF_MODL_trim_body(body, object, op_code == CSG_SPLIT_POS ? 1 : 0, &made)
                      : UF_MODL_patch_body(body, object, op_code == CSG_SEW_NEG ? 1 : 0, &made);
        // A tool that misses the body is not a failure: the body remains in the result unchanged
        // and the status stays as it was.
        if (s == NX_ERR_TOOL_OUTSIDE_TARGET) {
            progress_warning(split ? "WARNING : Tool body completely outside target body for split\n"
                                   : "WARNING : Tool body completely outside target body for sew\n");
            progress_info("INFO : Continuing with target body\n");
        } else if (s != 0) {
            result = s;
            check_uf_status(split ? "Failure to trim body" : "Failure to patch body", s);
        } else if (made != NULL_TAG) {
            feature = made;
        }
    }
    // With several bodies, only the feature made last gives its name to the report. The name is
    // allocated by NX, so it is copied and then released with UF_free.
    if (feature != NULL_TAG) {
        char *name = nullptr;
        if (check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name)) == 0 && name) {
            copy_csg_name(feature_name, name);
            UF_free(name);
        }
    }
    // Hides the object that was passed in, not the face or body derived from it, and does so even
    // when some trims failed. The early returns above leave it visible.
    UF_OBJ_set_blank_status(tool, UF_OBJ_BLANKED);
    return result;
}

}  // namespace

// A heap copy of the array for the caller (null when empty).
void hand_out_tags(const std::vector<tag_t> &tags, int *count, tag_t **out)
{
    *count = 0;
    *out = nullptr;
    // An empty array leaves a zero count and a null pointer, so callers can loop over the count
    // and call std::free without a separate test.
    if (tags.empty())
        return;
    *out = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * tags.size()));
    // If the allocation fails the count stays 0, never a count without an array behind it.
    if (!*out)
        return;
    std::memcpy(*out, tags.data(), sizeof(tag_t) * tags.size());
    *count = static_cast<int>(tags.size());
}

// The buffer must hold CSG_NAME_SIZE characters. Longer text is cut to fit with its terminator,
// and a null text becomes an empty name.
void copy_csg_name(char *buffer, const char *text)
{
    std::snprintf(buffer, CSG_NAME_SIZE, "%s", text ? text : "");
}

// Codes in a gap of the table, such as 6, pass the range test but match no row, and so give the
// same UNKNOWN as codes outside the range. The result is a literal and must not be freed.
const char *csg_feature_op_name(int op_code)
{
    if (op_code < 0 || op_code >= kNameCount)
        return "UNKNOWN";
    for (const auto &row : kNamed)
        if (std::atoi(row[0]) == op_code)
            return row[1];
    return "UNKNOWN";
}

// Runs the tools against one target in turn and stops at the first failure, handing out what was
// gathered until then. The array in out_tags comes from malloc, so the caller releases it with
// std::free.
int boolean_bodies_ug(int op_code, tag_t target_in, int n_tools, const tag_t *tools, int *out_count, tag_t **out_tags)
{
    tag_array result;
    tag_t target = NULL_TAG;
    int status = boolean_solid(target_in, 1, &target);
    for (int k = 0; status == 0 && k < n_tools; ++k) {
        tag_t tool = NULL_TAG;
        status = boolean_solid(tools[k], 2, &tool);
        if (status != 0)
            break;
        // Reset for each tool. The unite call fills neither of them, so for a union they stay 0
        // and null and the result is taken from target instead.
        int n = 0;
        tag_t *made = nullptr;
        if (op_code == CSG_INTERSECT)
            status = UF_MODL_intersect_bodies(target, tool, &n, &made);
        else if (op_code == CSG_SUBTRACT)
            status = UF_MODL_subtract_bodies(target, tool, &n, &made);
        else {
            status = UF_MODL_unite_bodies(target, tool);
            // NX may refuse a unite in one order and accept it in the other. When the swapped call
            // works the tool is the surviving body, so target moves to it and later tools are
            // united with that body.
            if (status == NX_ERR_UNITE_REFUSED) {
                status = UF_MODL_unite_bodies(tool, target);
                if (status == 0)
                    target = tool;
            }
        }
        // Turned from an NX error into an outcome of its own. Status goes back to 0, and only a
        // failing delete of the tool can make it non-zero again.
        if (status == NX_ERR_TOOL_OUTSIDE_TARGET) {
            progress_warning("WARNING : Tool body completely outside target body\n");
            status = 0;
            if (op_code == CSG_INTERSECT || op_code == CSG_SUBTRACT) {
                status =
                    check_uf_status("Failure to delete tool body after boolean operation", UF_OBJ_delete_object(tool));
                result.add_once(target);
            } else {
                // Bodies that do not meet cannot become one, so a union ends with two separate
                // result bodies here.
                progress_info("INFO : Continuing with both bodies\n");
                result.add_once(target);
                result.add_once(tool);
            }
        } else if (status != 0) {
            check_uf_status("Failure to perform boolean operation", status);
        } else if (op_code == CSG_INTERSECT || op_code == CSG_SUBTRACT) {
            for (int m = 0; m < n; ++m)
                result.add_once(made[m]);
        } else {
            result.add_once(target);
        }
        // This array belongs to NX and needs UF_free, unlike the arrays from hand_out_tags, which
        // need std::free. It is released before the break so that a failure does not leak it.
        if (made)
            UF_free(made);
        if (status != 0)
            break;
    }
    hand_out_tags(result.tags, out_count, out_tags);
    return status;
}

// Works in three stages: a clash table of every target against every tool, a boolean for each pair
// that meets, then a clean-up that decides which bodies remain. The union rewrites entries of both
// input arrays, so the caller must not expect its lists unchanged afterwards.
int wr_csg_boolean_ug(int op_code, int n_targets, tag_t *targets, int n_tools, tag_t *tools, int *out_count,
                      tag_t **out_tags)
{
    // From here on only three codes are possible, so the tests below can treat "not intersect and
    // not subtract" as union.
    if (op_code != CSG_INTERSECT && op_code != CSG_SUBTRACT)
        op_code = CSG_UNION;
    announce_boolean(op_code, n_targets, targets, n_tools, tools);
    tag_array result;
    // Which target meets which tool: 1 interfering, 2 apart, 3 touching.
    std::vector<int> clash(static_cast<size_t>(n_targets) * (n_tools > 0 ? n_tools : 1), 2);
    // One call fills a whole row of the table, at index t * n_tools + u. With three tools, target
    // 1 against tool 2 is entry 5. With no tools the loop is skipped and the table is never read.
    for (int t = 0; t < n_targets && n_tools > 0; ++t) {
        int ifail = 0;
        uf6544(&targets[t], tools, &n_tools, &clash[static_cast<size_t>(t) * n_tools], &ifail);
        if (ifail != 0) {
            progress_error("ERROR : %d checking multiple body clashes\n", ifail);
            set_write_error_indicator();
            // The row call failed as a whole, so each pair is asked alone. A pair that fails again
            // is taken as interfering: the boolean is then tried, and NX's answer that the tool
            // lies outside is still handled, whereas marking it apart would silently drop the
            // operation.
            for (int u = 0; u < n_tools; ++u) {
                int one = 1, code = 1, f = 0;
                uf6544(&targets[t], &tools[u], &one, &code, &f);
                clash[static_cast<size_t>(t) * n_tools + u] = f != 0 ? 1 : code;
            }
        }
    }
    auto code = [&](int t, int u) { return clash[static_cast<size_t>(t) * n_tools + u]; };
    int status = 0;
    for (int t = 0; t < n_targets && status == 0; ++t) {
        for (int u = 0; u < n_tools && status == 0; ++u) {
            // After a union both slots can name the same body, and a body must not be united with
            // itself.
            if (targets[t] == tools[u])
                continue;
            const int c = code(t, u);
            // Touching bodies can be joined but share no volume to cut or intersect, so code 3
            // counts for a union only. The alive tests skip bodies consumed by an earlier pair.
            if (!(c == 1 || (op_code == CSG_UNION && c == 3)) || !alive(targets[t]) || !alive(tools[u]))
                continue;
            // A body a later pair still needs as it is now takes part
            // through a copy: the target when a later tool of its row
            // meets it (intersect), the tool when a later target meets it
            // (subtract and intersect).
            bool later_tool = false, later_target = false;
            for (int v = u + 1; v < n_tools; ++v)
                later_tool = later_tool || code(t, v) == 1;
            for (int s = t + 1; s < n_targets; ++s)
                later_target = later_target || code(s, u) == 1;
            // With one target meeting tools A and B in an intersection, the first pair works on a
            // copy of the target and the second on the target itself, giving a piece for each
            // tool. Without the copy, B would only meet what A had left.
            const tag_t target = op_code == CSG_INTERSECT && later_tool ? copy_body(targets[t]) : targets[t];
            const tag_t tool = op_code != CSG_UNION && later_target ? copy_body(tools[u]) : tools[u];
            int n = 0;
            tag_t *made = nullptr;
            status = boolean_bodies_ug(op_code, target, 1, &tool, &n, &made);
            for (int m = 0; m < n; ++m)
                result.add_once(made[m]);
            std::free(made);
            if (status != 0)
                break;
            // For targets T1 and T2 that both meet tool A, T1 takes in A and the tool slot becomes
            // T1, so T2 is then united with T1 rather than with the vanished A. The alive test
            // finds the survivor, which may be the tool after a swapped unite.
            if (op_code == CSG_UNION) {
                // Both slots name the united body from now on.
                if (alive(targets[t]))
                    tools[u] = targets[t];
                else
                    targets[t] = tools[u];
            }
        }
    }
    if (status == 0 && op_code == CSG_INTERSECT) {
        // An intersection keeps only what lies inside a tool: a target
        // that met none (apart or only touching) leaves nothing.
        for (int t = 0; t < n_targets; ++t) {
            bool met = false;
            for (int u = 0; u < n_tools; ++u)
                met = met || (targets[t] != tools[u] && code(t, u) == 1);
            // The table is read by slot and still describes the bodies as they were before the
            // booleans, which is what "met" has to mean here.
            if (met || !alive(targets[t]) || result.has(targets[t]))
                continue;
            progress_write_ents("INFO : Body %d meets no tool of the intersection - nothing of it is left\n",
                                static_cast<int>(targets[t]));
            check_uf_status("Failure to delete target body after boolean operation", UF_OBJ_delete_object(targets[t]));
        }
    }
    if (status == 0) {
        tag_array kept;
        // A body returned by one pair may have been consumed by a later one, so only tags that
        // still exist are carried over.
        for (tag_t r : result.tags)
            if (alive(r))
                kept.add_once(r);
        // Adds targets that took part in no boolean. A target lying apart from every tool of a
        // subtract is thus kept whole.
        for (int t = 0; t < n_targets; ++t)
            if (alive(targets[t]))
                kept.add_once(targets[t]);
        for (int u = 0; u < n_tools; ++u) {
            // The second test protects a tool that is also a result, which would otherwise be
            // deleted in a subtract or intersect.
            if (!alive(tools[u]) || kept.has(tools[u]))
                continue;
            // A union keeps tools that met nothing as separate bodies. For the other operations
            // tools are only cutters, and one that met nothing is still there and has to be
            // removed.
            if (op_code == CSG_UNION)
                kept.add_once(tools[u]);
            else
                check_uf_status("Failure to delete tool body after boolean operation", UF_OBJ_delete_object(tools[u]));
        }
        result = kept;
    }
    hand_out_tags(result.tags, out_count, out_tags);
    return status;
}

// The tool comes before the bodies, matching the stored operand order for splits and sews.
int wr_csg_split_ug(int op_code, tag_t tool, int n, const tag_t *bodies, char *feature_name, int *out_count,
                    tag_t **out_tags)
{
    return split_or_sew(true, op_code, tool, n, bodies, feature_name, out_count, out_tags);
}

int wr_csg_sew_ug(int op_code, tag_t tool, int n, const tag_t *bodies, char *feature_name, int *out_count,
                  tag_t **out_tags)
{
    return split_or_sew(false, op_code, tool, n, bodies, feature_name, out_count, out_tags);
}

// Reads both operands into tag vectors, labels them for the progress line, then dispatches on the
// code. The role of an operand depends on the code: booleans take targets first and tools second,
// splits and sews take the cutter first and the bodies second, and features take bodies first and
// a store index second. A non-zero status can still come with result bodies, so the caller should
// look at both.
int wr_csg_operation_ug(int i, csg_op_state *op, gco_data *entries, int num_ents, csg_solid_summary_node *node,
                        int *result_count, tag_t **result_tags)
{
    *result_count = 0;
    *result_tags = nullptr;
    const int code = op->op_code;
    const char *name = csg_feature_op_name(code);
    std::vector<tag_t> one, two;
    int status = operand_tags(op->operand_bodies[0], 0, &one);
    if (status != 0)
        return status;
    char label1[64], label2[64];
    if (!operand_label(i, code, 0, op->operand[0], one, label1, sizeof label1))
        status = -1;
    status = status == 0 ? operand_tags(op->operand_bodies[1], 1, &two) : status;
    if (status == 0 && !operand_label(i, code, 1, op->operand[1], two, label2, sizeof label2))
        status = -1;
    // Catches a refused history reference in either operand before any modelling is done. The
    // labels are printed only after this point, when both have been filled.
    if (status == -1) {
        progress_error("ERROR : solid processing - %s failure\n", name);
        set_write_error_indicator();
        return -1;
    }
    if (status != 0)
        return status;
    if (translator_options.feat_diags) {
        progress_debug("<FEAT> : Operation start time : \n");
        print_current_time();
    }
    // Printed from 1, so the number agrees with the "Result of operation" labels of later
    // operations.
    progress_write_ents("INFO : Operation %d : %s : Operand 1 %s : Operand 2 %s\n", i + 1, name, label1, label2);
    char feature_name[CSG_NAME_SIZE] = "";
    switch (code) {
    // No modelling: the result is the bodies of both operands, with a body named by both listed
    // once.
    case CSG_NULL: {
        tag_array all;
        for (tag_t t : one)
            all.add_once(t);
        for (tag_t t : two)
            all.add_once(t);
        hand_out_tags(all.tags, result_count, result_tags);
        break;
    }
    case CSG_UNION:
    case CSG_INTERSECT:
    case CSG_SUBTRACT:
        status = wr_csg_boolean_ug(code, static_cast<int>(one.size()), one.data(), static_cast<int>(two.size()),
                                   two.data(), result_count, result_tags);
        break;
    case CSG_SPLIT_POS:
    case CSG_SPLIT_NEG:
    case CSG_SEW_POS:
    case CSG_SEW_NEG: {
        const bool split = code == CSG_SPLIT_POS || code == CSG_SPLIT_NEG;
        // Needed before one[0] is read below. Further tags of the first operand are not used: a
        // split or sew has a single cutter.
        if (one.empty()) {
            // Nothing to cut or patch with: the bodies stay as they are.
            progress_error("ERROR : %s operation %d has no %s object\n", name, i + 1, split ? "split" : "sew");
            hand_out_tags(two, result_count, result_tags);
            status = -1;
            break;
        }
        status = split ? wr_csg_split_ug(code, one[0], static_cast<int>(two.size()), two.data(), feature_name,
                                         result_count, result_tags)
                       : wr_csg_sew_ug(code, one[0], static_cast<int>(two.size()), two.data(), feature_name,
                                       result_count, result_tags);
        break;
    }
    case CSG_FILLET:
    case CSG_DRAFT:
    case CSG_CHAMFER:
    case CSG_SHELL:
    case CSG_UNTIL:
    case CSG_THICK:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
        status = wr_csg_feature_ug(code, entries, num_ents, op->operand[1], one.data(), static_cast<int>(one.size()),
                                   node, feature_name, &op->operand_features[1], result_count, result_tags);
        // The writer's own status is replaced by one of two codes, with draft, shell and thick
        // getting the back-up variant. Both codes are exempt from the general failure report
        // further down, since this case has already reported.
        if (status != 0) {
            progress_error("ERROR : %s Operation has failed\n", name);
            progress_error("ERROR : Continuing to process CSG without feature\n");
            status = (code == CSG_DRAFT || code == CSG_SHELL || code == CSG_THICK) ? CSG_FEATURE_FAILED_BACKUP
                                                                                   : CSG_FEATURE_FAILED;
            set_write_error_indicator();
        }
        break;
    case CSG_TRANSFORM:
    case CSG_INSTANCE: {
        int n = 0;
        tag_t *t = nullptr;
        status = wr_csg_feature_ug(code, entries, num_ents, op->operand[1], two.data(), static_cast<int>(two.size()),
                                   node, feature_name, &op->operand_features[1], &n, &t);
        // The array returned by the writer is dropped; the operation's result is the second
        // operand's bodies, whatever the status.
        std::free(t);
        hand_out_tags(two, result_count, result_tags);
        break;
    }
    case CSG_ASSEMBLE:
        progress_error("ERROR : solid processing - unsupported assemble operation\n");
        status = -1;
        break;
    default:
        progress_error("ERROR : solid processing - unsupported operation %d\n", code);
        status = -1;
        break;
    }
    // Also catches the case where every boolean call succeeded: a single target apart from all
    // tools is deleted by wr_csg_boolean_ug, which returns 0 with a count of 0.
    if (status == 0 && code == CSG_INTERSECT && *result_count == 0) {
        // An intersection with nothing is empty: the solid has no body.
        progress_error("ERROR : %s Operation leaves no body\n", name);
        status = -1;
    }
    if (status != 0 && status != CSG_FEATURE_FAILED && status != CSG_FEATURE_FAILED_BACKUP) {
        progress_error("ERROR : solid processing - %s failure\n", name);
        set_write_error_indicator();
    } else if (status == 0) {
        progress_write_ents("INFO : %s Operation successful - %d bodies %s%s\n", name, *result_count,
                            feature_name[0] ? " - Feature Name " : "", feature_name);
    }
    // The early returns all come before the start time is printed, so each start line gets its
    // matching finish line, after failures too.
    if (translator_options.feat_diags) {
        progress_debug("<FEAT> : Operation finish time : \n");
        print_current_time();
    }
    return status;
}
