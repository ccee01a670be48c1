// The assembly walk: a part read as details and dittos, depth first. For
// each part the component instances to follow are selected, every distinct
// component part is recorded in the part structure list and walked before
// its parent, the part's own objects are read, one ditto is placed per
// shown instance and, below the input part, what the walk added for the
// part becomes its detail.
#include "nx_read/core/part_units.h"
#include "nx_read/views/assembly_reader.h"
#include "nx_read/views/component_dittos.h"
#include "nx_read/views/component_services.h"
#include "nx_read/views/detail_members.h"
#include "nx_read/views/part_details.h"
#include "nx_read/views/part_structure.h"
#include "nx_read/features/sketch_reader.h"
#include "nx_read/views/expression_entities.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Deeper than this, a part holds itself somewhere below: its walk stops.
const int MAX_WALK_DEPTH = 64;
// Used when QXL_SET_SIZE is absent, empty or holds any character that is not a digit, so a text
// such as "12a" or "-5" gives 500 too.
const int DEFAULT_EXTRA_SPACE = 500;
// Upper limit of a requested growth. It also keeps the cast from long to int in range: "20000000"
// comes out as 10000000.
const long MAX_EXTRA_SPACE = 10000000;
// Number of walk_part calls now running. It lives outside the calls because the recursion goes
// through process_assembly_tag; zero on entry there means the top part, anything above it a
// component.
int walk_depth = 0;

// Extra entries for the growth of the store: QXL_SET_SIZE when it is all
// digits, else 500.
int extra_space(void)
{
    const char *text = getenv("QXL_SET_SIZE");
    int extra = DEFAULT_EXTRA_SPACE;
    if (text && text[0]) {
        bool digits = true;
        for (const char *c = text; *c; c++)
            digits = digits && isdigit((unsigned char)*c);
        if (digits) {
            // strtol reports overflow through errno alone and does not clear it on success, so a
            // value left by an earlier call would otherwise be taken for an overflow and raise the
            // result to the maximum.
            errno = 0;
            long v = strtol(text, nullptr, 10);
            extra = (int)(errno != 0 || v > MAX_EXTRA_SPACE ? MAX_EXTRA_SPACE : v);
        }
    }
    // Said whenever the variable exists, also when its text was not usable; the number shown is
    // then the default.
    if (text)
        progress_info("Extra space (%d) requested if realloc attempted\n", extra);
    return extra;
}

// Decides the two ways a walk can end: the input part's entries stay loose in the store, while any
// other part's are handed to make_part_detail. With the internal option it also decides where
// walk_part takes the part tag from.
bool is_input_path(const char *path)
{
    return input_part_path == path;
}

// The ending is matched in lower case only, and a path that is nothing but ".prt" keeps it:
// "a/b.prt" gives "a/b", "a/B.PRT" stays as it is. walk_part uses the result as a second name to
// look up in the part structure list.
std::string without_prt(const char *path)
{
    std::string p = path;
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".prt") == 0)
        p.resize(p.size() - 4);
    return p;
}

// One placed component seen from both sides: inst belongs to the part being walked, part_occ is
// that instance's occurrence directly below the occurrence being walked. follow_component and
// place_component_ditto both need the pair.
struct selected_instance {
    tag_t inst;
    tag_t part_occ;
};

// Step 9: the instances to follow, each with its occurrence under occ.
bool select_instances(tag_t part, const std::vector<tag_t> &children, const std::unordered_set<tag_t> &members,
                      std::vector<selected_instance> *selected)
{
    translator_option_state *o = &translator_options;
    std::unordered_set<tag_t> child_set(children.begin(), children.end());
    try {
        for (tag_t inst = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); inst != NULL_TAG;
             inst = UF_ASSEM_cycle_inst_of_part(part, inst)) {
            // Membership filters the instances only when the reference set gave members. With an
            // empty set of members, whether the name was not found or the set holds nothing, every
            // instance goes on to the occurrence check.
            if (o->ref_set && !members.empty()) {
                if (members.count(inst) == 0) {
                    progress_debug("Instance %d not to be processed\n", (int)inst);
                    continue;
                }
                progress_debug("Instance %d in reference set - to be processed\n", (int)inst);
            } else {
                progress_debug("Instance %d to be processed\n", (int)inst);
            }
            tag_t *occs = nullptr;
            int n = UF_ASSEM_ask_part_occs_of_inst(inst, &occs);
            progress_debug("\n%d occurrences for instance %d to be checked\n", n, (int)inst);
            // An instance has one occurrence for each place where its parent part appears in the
            // assembly. The one wanted is the one that is also a child of the occurrence being
            // walked: with occurrences 21 and 35 and children 35 and 36, it is 35.
            tag_t found = NULL_TAG;
            for (int i = 0; i < n && found == NULL_TAG; i++)
                if (child_set.count(occs[i]))
                    found = occs[i];
            UF_free(occs);
            // This also drops every instance when the walk has no occurrence, since the list of
            // children is then empty.
            if (found == NULL_TAG) {
                progress_debug("Instance %d has no matching occurrence in list\n", (int)inst);
                continue;
            }
            progress_debug("Instance %d occurrence %d to be processed\n", (int)inst, (int)found);
            selected->push_back({inst, found});
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory is the one failure reported here; walk_part then gives up the
        // whole part, while an instance without a match is merely left out.
        return false;
    }
    progress_debug("There are %d instances to be processed\n", (int)selected->size());
    if (walk_trace())
        for (const selected_instance &s : *selected)
            progress_debug("   Instance %d : part occurrence %d\n", (int)s.inst, (int)s.part_occ);
    return true;
}

// Step 17, the solids test against the solids table.
bool solid_required(tag_t body)
{
    // The table may list a body by its own tag or by that of its prototype, so an occurrence is
    // looked up under both. For a body that is no occurrence, proto stays NULL_TAG and the tests
    // on it are switched off, which keeps it from matching entries whose tags are zero.
    tag_t proto = UF_ASSEM_is_occurrence(body) ? UF_ASSEM_ask_prototype_of_occ(body) : NULL_TAG;
    if (walk_trace())
        progress_debug("INFO : Checking if solid %d (body_proto %d) is reqd\n", (int)body, (int)proto);
    int n = num_solids > num_occurrences ? num_solids : num_occurrences;
    if (n > num_solids)
        n = num_solids;
    auto refers = [&](const solid_table_entry &e) {
        return (tag_t)e.tag == body || (proto != NULL_TAG && ((tag_t)e.tag == proto || (tag_t)e.sol_occ == proto)) ||
               (tag_t)e.sol_occ == body;
    };
    // The first entry that refers to the body settles the answer, so the order of the table
    // matters; later entries count only through the search among entries sharing the same sol_occ.
    for (int i = 0; i < n; i++) {
        const solid_table_entry &e = solid_table[i];
        if (!refers(e))
            continue;
        if (e.required)
            return true;
        // An entry not required itself can still be overruled by another with the same sol_occ.
        // For body 70 with entries (tag 71, sol_occ 70, not required) and (tag 72, sol_occ 70,
        // required), the first refers to the body, the inner loop finds the second, and the body
        // is read.
        if ((proto != NULL_TAG && (tag_t)e.sol_occ == proto) || (tag_t)e.sol_occ == body) {
            for (int k = 0; k < n; k++)
                if (solid_table[k].required && ((proto != NULL_TAG && (tag_t)solid_table[k].sol_occ == proto) ||
                                                (tag_t)solid_table[k].sol_occ == body)) {
                    if (walk_trace())
                        progress_warning("Warning - Some instances of solid %d are reqd\n", (int)body);
                    return true;
                }
        }
        return false;
    }
    // A body the table does not mention counts as required, so an empty table excludes nothing.
    return true;
}

// Step 17: the objects to read, moved to the front of the list.
int select_objects(tag_t *list, int m, bool refset_found, const std::unordered_set<tag_t> &members)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    // The list is compacted in place: kept never runs ahead of i, so no tag is overwritten before
    // it has been looked at. The order of the kept objects is unchanged, and entries from the
    // returned count on are leftovers.
    int kept = 0;
    for (int i = 0; i < m; i++) {
        tag_t t = list[i];
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        bool keep;
        // Under a reference set that was found, membership decides, and a promoted or linked body
        // is kept even when it is no member. Otherwise the type decides, with the solids table
        // asked only for type 70, subtype 0.
        if (refset_found) {
            keep = is_promoted_or_linked_body(t) || members.count(t) != 0;
        } else {
            if (trace)
                progress_debug("INFO : ent %d (type %d, stype %d)\n", (int)t, type, subtype);
            if (type == 63 && subtype == 1)
                keep = false;
            else if (type == 70)
                keep = subtype != 0 || solid_required(t);
            else
                keep = true;
        }
        // Comes after both rules so that it overrides them: with both PMI options on, these types
        // are read even when the reference set does not hold them.
        if (o->read_pmi && o->read_assy_pmi && (type == 151 || type == 25 || type == 26 || type == 158 || type == 251))
            keep = true;
        if (trace)
            progress_debug("INFO : member %d, type %d stype %d %s\n", (int)t, type, subtype,
                           keep ? " to be processed" : " to be excluded");
        if (keep)
            list[kept++] = t;
    }
    return kept;
}

// The arrangement each child occurrence uses, passed on when the child is
// walked: a name (none when NX gave none) and a tag per child.
struct child_arrangements {
    // The four vectors run in parallel, one index per child. follow_component passes a pointer
    // into names down to the child's walk, so names must not be changed or resized until the
    // components have all been walked.
    std::vector<tag_t> children;
    std::vector<std::string> names;
    std::vector<bool> named;
    std::vector<tag_t> tags;
};

// The state of one level of the recursion. path, refset and arrangement_name are borrowed from the
// caller, which keeps them alive for the length of the call. result starts at 0 and is only ever
// set to -1, so a failing component stays recorded while its siblings are read; nx_status carries
// an NX error code up to the closing message.
struct walk_call {
    const char *path;
    tag_t occ;
    tag_t parent_part;
    gco_block *store;
    const char *refset;
    const char *arrangement_name;
    tag_t arrangement_tag;
    child_arrangements arrangements;
    tag_t part = NULL_TAG;
    std::string p_name;
    int result = 0;
    int nx_status = 0;
};

// The arrangement the walk reads its part in: the key of its entry in the
// part structure list (NULL_TAG without read_arrangements).
tag_t walked_arrangement(const walk_call &w)
{
    return translator_options.read_arrangements ? w.arrangement_tag : NULL_TAG;
}

// The name of an arrangement: false, with nothing said, for none (a part
// without arrangements), false after a refused call.
bool arrangement_name(tag_t arrangement, std::string *name)
{
    name->clear();
    if (arrangement == NULL_TAG)
        return false;
    char *text = nullptr;
    if (check_uf_status("UF_ASSEM_ask_name_of_arrangement", UF_ASSEM_ask_name_of_arrangement(arrangement, &text)) !=
        0) {
        UF_free(text);
        return false;
    }
    *name = text ? text : "";
    // The name has been copied by now, so the text NX allocated can go back to it.
    UF_free(text);
    return true;
}

// Whether an arrangement is one of the part's own.
bool arrangement_of_part(tag_t part, tag_t arrangement)
{
    // Quiet by design of its return: a missing part and a refused call both give false, which
    // makes read_arrangements leave the child with the arrangement it has.
    int n = 0;
    tag_t *list = nullptr;
    bool found = false;
    if (part != NULL_TAG && UF_ASSEM_ask_arrangements_in_part(part, &n, &list) == 0)
        for (int i = 0; i < n && !found; i++)
            found = list[i] == arrangement;
    UF_free(list);
    return found;
}

// The arrangement a child occurrence uses, and its name.
bool used_arrangement_of(tag_t child, tag_t *used, std::string *name)
{
    *used = NULL_TAG;
    // Both outputs are cleared first and the tag again after a refused call, so a caller that
    // ignores the result, as the first pass of read_arrangements does, still sees NULL_TAG and an
    // empty name instead of the previous child's.
    name->clear();
    if (check_uf_status("UF_ASSEM_ask_used_arrangement", UF_ASSEM_ask_used_arrangement(child, used)) != 0) {
        *used = NULL_TAG;
        return false;
    }
    return arrangement_name(*used, name);
}

// With read_arrangements: the part's default and active arrangement, the one the parent
// uses made active, and the arrangement each child uses. A child is given
// the parent's arrangement only when it is one of the child part's own:
// every part has arrangements of its own, and another part's would be
// refused (or, taken, place the child by a stranger's positions).
void read_arrangements(walk_call &w, const std::vector<tag_t> &children)
{
    child_arrangements &a = w.arrangements;
    size_t n = children.size();
    a.children = children;
    a.names.assign(n, std::string());
    a.named.assign(n, false);
    a.tags.assign(n, NULL_TAG);
    std::string name;
    tag_t tag = NULL_TAG;
    if (check_uf_status("UF_ASSEM_ask_default_arrangement", UF_ASSEM_ask_default_arrangement(w.part, &tag)) == 0) {
        arrangement_name(tag, &name);
        progress_debug("INFO : Default arrangement Tag %d '%s'\n", (int)tag, name.c_str());
    }
    // Cleared so that the default arrangement's tag, left from the call above, cannot be mistaken
    // for the active one.
    tag = NULL_TAG;
    if (check_uf_status("UF_ASSEM_ask_active_arrangement", UF_ASSEM_ask_active_arrangement(w.part, &tag)) == 0) {
        arrangement_name(tag, &name);
        progress_debug("INFO : Active arrangement Tag %d '%s'\n", (int)tag, name.c_str());
        // The top part is usually walked without a name or a tag from above and then keeps its
        // active arrangement; the call is also spared when the wanted one is active already.
        if (w.arrangement_name && w.arrangement_tag != NULL_TAG && w.arrangement_tag != tag &&
            check_uf_status("UF_ASSEM_set_active_arrangement", UF_ASSEM_set_active_arrangement(w.arrangement_tag)) == 0)
            progress_debug("UF_ASSEM_set_active_arrangement [Tag %d '%s'] set on display part (tag %d)\n",
                           (int)w.arrangement_tag, w.arrangement_name, (int)UF_PART_ask_display_part());
    }
    // First pass: bring the children to the parent's arrangement where that is possible. Nothing
    // is recorded yet, because setting an arrangement changes the answer being asked for.
    for (size_t i = 0; i < n; i++) {
        tag_t used = NULL_TAG;
        used_arrangement_of(children[i], &used, &name);
        progress_debug("INFO : Child comp (%d of %d) Tag %d used arrangement Tag %d '%s'\n", (int)i, (int)n,
                       (int)children[i], (int)used, name.c_str());
        if (!w.arrangement_name || w.arrangement_tag == NULL_TAG || used == w.arrangement_tag)
            continue;
        if (!arrangement_of_part(UF_ASSEM_ask_prototype_of_occ(children[i]), w.arrangement_tag)) {
            progress_debug("INFO : Child comp %d keeps its own arrangement - '%s' is not one of its part's\n",
                           (int)children[i], w.arrangement_name);
            continue;
        }
        check_uf_status("UF_ASSEM_set_used_arrangement (to match parent arrangement)",
                        UF_ASSEM_set_used_arrangement(children[i], w.arrangement_tag));
    }
    // Second pass: ask again and record what each child uses now, whether the change was made,
    // refused or not tried. These tags become keys in the part structure list, so they must
    // describe the state the child is really walked in.
    for (size_t i = 0; i < n; i++) {
        a.named[i] = used_arrangement_of(children[i], &a.tags[i], &a.names[i]);
        progress_debug("INFO : Child comp (%d of %d) Tag %d used arrangement Tag %d '%s'\n", (int)i, (int)n,
                       (int)children[i], (int)a.tags[i], a.names[i].c_str());
    }
    if (g_run_log.progress_debug_enabled) {
        int count = 0;
        tag_t *list = nullptr;
        if (check_uf_status("UF_ASSEM_ask_arrangements_in_part",
                            UF_ASSEM_ask_arrangements_in_part(w.part, &count, &list)) == 0)
            for (int i = 0; i < count; i++) {
                arrangement_name(list[i], &name);
                progress_debug("INFO : arrangement (%d of %d) Tag %d '%s'\n", i + 1, count, (int)list[i], name.c_str());
            }
        UF_free(list);
    }
}

// The arrangements of the children are let go once they are walked.
void free_arrangements(walk_call &w)
{
    child_arrangements &a = w.arrangements;
    progress_debug("INFO : Free'ing %d arrangements\n", (int)a.children.size());
    // Assigning an empty value releases the names, and with them the text that follow_component
    // lent out as arrangement names. It must therefore come after the last component walk, not
    // between two.
    a = child_arrangements();
}

// Step 10 for one selected instance: records the component part and walks
// it when it has not been walked under this reference set.
void follow_component(walk_call &w, const selected_instance &s, tag_t display_on_entry)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    tag_t inst = s.inst, po = s.part_occ;
    // A mismatch is only traced; the walk goes on with the instance and the occurrence that
    // select_instances paired.
    tag_t of_occ = UF_ASSEM_ask_inst_of_part_occ(po);
    if (of_occ != inst) {
        progress_debug("UF_ASSEM_ask_inst_of_part_occ gives %d for part occurrence %d\n", (int)of_occ, (int)po);
        progress_debug("   which does not match set instance %d\n", (int)inst);
    }
    // Stays NULL_TAG unless the component loads, and that is how a failed load is recognised
    // further down. Such a failure sets read_status but leaves w.result alone, so the parent part
    // is still read to its end.
    tag_t parent = NULL_TAG;
    UF_PART_load_status_t ls;
    int status = UF_ASSEM_ensure_child_loaded(inst, &ls);
    if (status != 0) {
        progress_error("Error ensuring child part is loaded\n");
        for (int i = 0; i < ls.n_parts; i++) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(ls.statuses[i], message) != 0 || !message[0])
                snprintf(message, sizeof message, "%s", "Unable to obtain UF error message");
            progress_error("File name %s Status %d - %s\n", ls.file_names[i] ? ls.file_names[i] : "", ls.statuses[i],
                           message);
        }
        o->read_status = 1;
    }
    UF_PART_free_load_status(&ls);
    char part_name[MAX_FSPEC_BUFSIZE] = "", rs[MAX_ENTITY_NAME_SIZE + 1] = "", name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3], matrix[9], transform[4][4];
    if (status == 0) {
        parent = UF_ASSEM_ask_parent_of_instance(inst);
        if (trace)
            progress_debug("instance %d, parent of inst = %d, display_part = %d\n", (int)inst, (int)parent,
                           (int)UF_PART_ask_display_part());
        // Refused component data leaves nothing to decide on: the instance
        // is passed over rather than read under another instance's names.
        if (check_uf_status("UF_ASSEM_ask_component_data",
                            UF_ASSEM_ask_component_data(po, part_name, rs, name, origin, matrix, transform)) != 0)
            return;
        if (trace) {
            progress_debug("UF_ASSEM_ask_component_data for Comp %d (part_occ = %d, inst = %d):\n", (int)po, (int)po,
                           (int)inst);
            progress_debug("refset_name = %s\n", rs);
            progress_debug("part_name = %s, instance_name = %s\n", part_name, name);
            progress_debug("Origin = %f %f %f\n", origin[0], origin[1], origin[2]);
        }
    }
    // Where the instance's parent is not the part that was on display when this level's walk
    // began, that earlier part is displayed again. walk_part puts its own part back on display
    // after all components are done.
    if (parent != NULL_TAG && parent != display_on_entry)
        UF_PART_set_display_part(display_on_entry);
    // From here on the name that counts is refset, which the options may replace, and not rs as NX
    // gave it. The list entry, the comparison with earlier entries and the component's walk all
    // use the replaced name.
    std::string refset = rs;
    // The forced name leaves "Empty" and "None" alone, since they carry a meaning of their own.
    // With MODEL forced, BODY becomes MODEL while "Empty" stays and is dropped below. The
    // replacement for FACET is looked at only when the forced name did not apply.
    if (o->force_ref_set && o->force_ref_set[0] && refset != o->force_ref_set && refset != "Empty" &&
        refset != "None") {
        refset = o->force_ref_set;
        if (trace)
            progress_debug("FORCE_REF_SET: Part name %s refset_name = %s\n", part_name, refset.c_str());
    } else if (o->facet_ref_set && o->facet_ref_set[0] && refset == "FACET") {
        refset = o->facet_ref_set;
        if (trace)
            progress_debug("FACET_REF_SET: Part name %s refset_name = %s\n", part_name, refset.c_str());
    }
    if (refset == "Empty" || parent == NULL_TAG) {
        progress_debug(refset == "Empty" ? "EMPTY PART FOUND - CHECK REF SET and COMPONENT processing\n"
                                         : "Child part failed to load - no further processing down this leg\n");
        progress_debug("part_name '%s' (refset '%s') ignored as empty part ref\n", part_name, refset.c_str());
        return;
    }
    // Only the count matters, so the list goes straight back. A component without children can
    // share a detail between occurrences; one with children has to be walked, as its own child
    // occurrences differ from place to place.
    tag_t *grand = nullptr;
    bool has_children = UF_ASSEM_ask_part_occ_children(po, &grand) > 0;
    UF_free(grand);
    // NEW: no usable entry for the part. KNOWN: the part is listed, but under another reference
    // set, so it gets a further entry that takes over the known store range. DONE: an existing
    // entry serves, and done_with is its index.
    enum { NEW, KNOWN, DONE } decision = NEW;
    ipart_entry sibling;
    long done_with = -1;
    int known_start = -1, known_end = -1;
    // With arrangements read, the component is walked in the one it uses,
    // and a part met under another arrangement is walked again in it.
    const char *arrangement = nullptr;
    tag_t arrangement_tag = NULL_TAG;
    const child_arrangements &a = w.arrangements;
    for (size_t i = 0; i < a.children.size(); i++)
        if (a.children[i] == po) {
            arrangement = a.named[i] ? a.names[i].c_str() : nullptr;
            arrangement_tag = a.tags[i];
            break;
        }
    const tag_t entry_arrangement = o->read_arrangements ? arrangement_tag : NULL_TAG;
    // The search goes on after a KNOWN match because a later entry of the same part may have the
    // right reference set; only DONE ends it.
    for (size_t i : ipart_entries_named(part_name)) {
        ipart_entry &e = ipart_list[i];
        if (!ipart_in_arrangement(e, entry_arrangement))
            continue;
        // Without unique_occ, any entry of the part will do; with it, an entry belongs to one
        // occurrence, so a part placed twice gets two entries.
        if (!o->unique_occ || e.occ_tag == po) {
            decision = KNOWN;
            known_start = e.start_ngco;
            known_end = e.end_ngco;
            // With a single reference set wanted, a part met under a second one is not read again:
            // an entry made under A and met under B is renamed to the option's name and reused.
            if (o->single_ref_set && o->single_ref_set[0] && refset != e.refset_name) {
                if (trace) {
                    progress_debug("SINGLE REF SET: Part %s existing ref set %s new %s\n", part_name,
                                   e.refset_name.c_str(), refset.c_str());
                    progress_debug("SINGLE REF SET: Part %s ref set %s\n", part_name, o->single_ref_set);
                }
                e.refset_name = o->single_ref_set;
                decision = DONE;
                done_with = (long)i;
                break;
            }
            if (!o->ref_set || refset == e.refset_name) {
                decision = DONE;
                done_with = (long)i;
                break;
            }
        } else if (!has_children && e.gco_detail_id > 0 && (!o->ref_set || refset == e.refset_name)) {
            // A leaf part read for another occurrence lends its detail,
            // when it was read under the same reference set.
            sibling.gco_detail_id = e.gco_detail_id;
            sibling.body_tag = e.body_tag;
            sibling.start_ngco = e.start_ngco;
            sibling.end_ngco = e.end_ngco;
        }
    }
    std::string walk_path;
    if (decision != DONE) {
        ipart_entry e;
        e.part_name = part_name;
        e.occ_tag = o->unique_occ ? po : 0;
        e.refset_name = o->ref_set ? refset : "";
        e.gco_detail_id = sibling.gco_detail_id;
        e.body_tag = sibling.body_tag;
        e.start_ngco = decision == KNOWN ? known_start : sibling.start_ngco;
        e.end_ngco = decision == KNOWN ? known_end : sibling.end_ngco;
        e.arrangement = entry_arrangement;
        bool first = ipart_list.empty();
        // The entry is added before the component is walked, so the component stands in the list
        // ahead of the parts first met below it. When this fails there is nothing the walk could
        // attach a detail to, so the component is given up.
        if (append_ipart(e) != 0) {
            progress_error(first ? "<Error> - malloc failure while alloc first part '%s'\n"
                                 : "<Error> - malloc failure while adding part '%s'\n",
                           part_name);
            w.result = -1;
            return;
        }
        if (trace)
            progress_debug("Adding part_name '%s' occ_tag %d (%d)  (refset '%s') to part structure\n", part_name,
                           (int)e.occ_tag, (int)po, refset.c_str());
        progress_debug("<FEAT> - process_assembly_tag, instance = %d, curr_part = %d\n", (int)inst, (int)w.part);
        // A leaf that borrowed a detail needs no walk. With unique_occ on, once the entry for
        // occurrence 11 of a bolt holds detail 40, occurrence 12 gets an entry of its own with
        // detail 40 and walk_path stays empty.
        if (has_children || e.gco_detail_id < 1)
            walk_path = part_name;
    } else {
        const ipart_entry &e = ipart_list[(size_t)done_with];
        if (trace)
            progress_debug("part_name '%s' (refset '%s') already processed\n", part_name, refset.c_str());
        // Listed but still without a detail, so the part is walked after all. walk_path is a copy
        // of the name because the recursive walk can add to the list that e refers into.
        if (e.gco_detail_id == -1)
            walk_path = e.part_name;
    }
    if (!walk_path.empty()) {
        int r =
            process_assembly_tag(walk_path.c_str(), po, parent, w.store, refset.c_str(), arrangement, arrangement_tag);
        // A failing component keeps the walk's failure; the next instances
        // are still read.
        if (r != 0) {
            // For a part already listed the message is left out, but the failure counts all the
            // same.
            if (decision != DONE)
                progress_error("Error processing sub-part %s\n", walk_path.c_str());
            w.result = -1;
        }
    }
    if (trace)
        progress_debug("part_tag = %d, display part = %d, instance = %d\n", (int)w.part,
                       (int)UF_PART_ask_display_part(), (int)inst);
}

// Step 24 for the input part: every member of every detail becomes a generator.
void mark_detail_members(gco_block *store)
{
    bool trace = walk_trace();
    for (const ipart_entry &e : ipart_list) {
        if (trace) {
            progress_debug("\n");
            progress_debug("ipart->gco_detail_id = %d\n", e.gco_detail_id);
        }
        int d = e.gco_detail_id;
        // An entry may have no detail, and the id may lie outside the store or name a record of
        // another type. The type check is what makes the cast below valid.
        if (d < 0 || d >= store->num_ents || !store->gco_data[d].header ||
            store->gco_data[d].header->entity_type != DETAIL)
            continue;
        const detail *rd = (const detail *)store->gco_data[d].entity;
        for (int k = 0; rd && k < rd->num_ents; k++) {
            // Member ids are checked against the store as well, since a member may have no record
            // to mark.
            int m = rd->ents[k];
            if (m < 0 || m >= store->num_ents || !store->gco_data[m].header)
                continue;
            if (trace)
                progress_debug("  setting gco_id %d to ENTITY_USAGE_GENERATOR\n", m);
            store->gco_data[m].header->usage = 'g';
        }
    }
}

// Walks one part. The order carries the result: components first, so that their details exist and
// their entries lie before this part's; then the part's own objects; then the dittos; and last the
// detail made from what was added since start. Any early return of -1 leaves the part without a
// detail.
int walk_part(walk_call &w)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    int extra = extra_space();
    // Kept because unique_occ is changed for the length of one read_ug_gco call below.
    int unique_on_entry = o->unique_occ;

    // With the internal option the input part is not looked up by path: the caller passes its tag
    // in parent_part. Any other part must already be loaded to be found, which follow_component
    // sees to before it starts a walk.
    w.part = o->internal && is_input_path(w.path) ? w.parent_part : UF_PART_ask_part_tag(w.path);
    if (w.part == NULL_TAG) {
        progress_error("Error getting part tag for file '%s'\n", w.path);
        return -1;
    }
    w.p_name = without_prt(w.path);
    if (trace) {
        progress_debug("Entering process_assembly_tag - file = %s, part_tag = %d\n", w.path, (int)w.part);
        progress_debug("    ipart_tag (occ) = %d, ppart_tag (parent) = %d\n", (int)w.occ, (int)w.parent_part);
    }
    if (o->read_arrangements && w.arrangement_name)
        progress_debug("INFO : this arrangment tag %d '%s\n", (int)w.arrangement_tag, w.arrangement_name);
    // Taken before the display changes; follow_component uses it to restore the display when an
    // instance's parent is another part.
    tag_t display_on_entry = UF_PART_ask_display_part();
    progress_debug("Current display part %d\n", (int)display_on_entry);
    UF_PART_set_display_part(w.part);
    UF_ASSEM_set_work_part(w.part);

    // The reference set the part is read under, and its members.
    std::unordered_set<tag_t> members;
    bool refset_found = false;
    // An empty name and "None" both mean the part is read unfiltered. The same holds for a name
    // the part does not have, because refset_found then stays false.
    if (o->ref_set && w.refset[0] && strcmp(w.refset, "None") != 0) {
        tag_t rs = find_ref_set_by_name(w.refset);
        if (rs != NULL_TAG) {
            // Set before the members are asked for. A set that yields none still counts as found:
            // the instances are then not filtered, but select_objects keeps just promoted or
            // linked bodies and the PMI types.
            refset_found = true;
            int n = 0;
            tag_t *list = nullptr;
            if (check_uf_status("calling UF_ASSEM_ask_ref_set_members", UF_ASSEM_ask_ref_set_members(rs, &n, &list)) ==
                0) {
                if (trace)
                    progress_debug("INFO : No of ref set members = %d in current ref_set '%s'\n", n, w.refset);
                for (int i = 0; i < n; i++) {
                    members.insert(list[i]);
                    if (trace) {
                        int type = 0, subtype = 0;
                        char name[UF_OBJ_NAME_BUFSIZE] = "";
                        UF_OBJ_ask_type_and_subtype(list[i], &type, &subtype);
                        UF_OBJ_ask_name(list[i], name);
                        progress_debug("INFO : member %d, type %d stype %d, name '%s'\n", (int)list[i], type, subtype,
                                       name);
                    }
                }
                if (trace)
                    progress_debug("\n");
            }
            UF_free(list);
        }
    }
    // The work view and what it shows, for the DEBUG listing only.
    if (g_run_log.progress_debug_enabled) {
        tag_t view = NULL_TAG;
        if (UF_VIEW_ask_work_view(&view) == 0) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(view, name);
            progress_debug("Work view name %s\n", name);
            int n_visible = 0, n_clipped = 0;
            tag_t *visible = nullptr, *clipped = nullptr;
            if (UF_VIEW_ask_visible_objects(view, &n_visible, &visible, &n_clipped, &clipped) == 0)
                progress_debug("Number visible %d  Number clipped %d\n", n_visible, n_clipped);
            UF_free(visible);
            UF_free(clipped);
        }
    }
    int n_instances = 0;
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(w.part, NULL_TAG); i != NULL_TAG;
         i = UF_ASSEM_cycle_inst_of_part(w.part, i))
        n_instances++;
    if (trace)
        progress_debug("Assembly processing:- Part %s Tag %d contains %d instances\n", w.path, (int)w.part,
                       n_instances);
    std::vector<tag_t> children;
    // Without an occurrence there are no children, and select_instances will then match no
    // instance, so an assembly must be started with its root occurrence for its components to be
    // followed.
    if (n_instances > 0 && w.occ != NULL_TAG) {
        tag_t *list = nullptr;
        int n = UF_ASSEM_ask_part_occ_children(w.occ, &list);
        for (int i = 0; i < n; i++)
            children.push_back(list[i]);
        UF_free(list);
    }
    if (o->read_arrangements && !children.empty())
        read_arrangements(w, children);
    if (trace)
        progress_debug("Assembly component processing:- Tag %d has %d child components\n", (int)w.occ,
                       (int)children.size());
    if (g_run_log.progress_debug_enabled && !children.empty()) {
        for (tag_t c : children)
            progress_debug("%d ", (int)c);
        progress_continue("\n");
        progress_debug("\n");
    }
    std::vector<selected_instance> selected;
    if (n_instances > 0 && !select_instances(w.part, children, members, &selected))
        return -1;
    // In component mode 1 the components are neither walked here nor placed as dittos further
    // down; the part's own objects are read as usual.
    if (o->component_mode != 1)
        for (const selected_instance &s : selected) {
            follow_component(w, s, display_on_entry);
            if (trace)
                progress_debug("INFO: processing instances (%d of %d) of part tag %d, instance = %d (part_occ = %d)\n",
                               (int)(&s - selected.data()) + 1, (int)selected.size(), (int)w.part, (int)s.inst,
                               (int)s.part_occ);
        }
    // No component is walked after this point, so the borrowed arrangement names are no longer in
    // use.
    if (o->read_arrangements && !children.empty())
        free_arrangements(w);
    if (trace) {
        progress_debug("INFO : Begin Entity processing :\n");
        progress_debug("     :  Part %s\n", w.path);
        progress_debug("     :  Tag %d \n", (int)w.part);
        progress_debug("     :  ref_set %s \n", w.refset);
        progress_debug("INFO: Current displayed part = %d\n", (int)UF_PART_ask_display_part());
    }
    // Each component walk put its own part on display, so this part has to be displayed again
    // before its objects are counted. The result is then checked, since going on with another part
    // displayed would file that part's objects under this one.
    if (check_uf_status("UF_PART_set_display_part", UF_PART_set_display_part(w.part)) != 0)
        set_active_display_part(w.part, w.path);
    if (UF_PART_ask_display_part() != w.part) {
        progress_error("Error setting the displayed part\n");
        progress_error("    ==> tag = %d\n", (int)w.part);
        return -1;
    }
    UF_ASSEM_set_work_part(w.part);
    if (o->part_layer == 1)
        set_part_laymask_ug();
    int units = 1;
    UF_PART_ask_units(w.part, &units);
    // Set after the components, so that this part's own objects and dittos are read with this
    // part's factor. process_assembly_tag restores it for the caller when a component's walk
    // returns.
    component_units_factor = nx_part_units_factor(units);
    if (trace)
        progress_debug("INFO : Units of part %d = %d\n", (int)w.part, units);

    // count_ents_ug fills this list and walk_part owns it: every return from here on frees it,
    // with free and not UF_free. m is the length of the list, n the count used to size the store.
    tag_t *list = nullptr;
    int m = 0, solids = 0;
    int n = count_ents_ug(&list, &m, &solids);
    if (n < 0) {
        progress_error("Error in counting UG entities\n");
        free(list);
        return -1;
    }
    if (trace)
        progress_debug("INFO : No of entities in part = %d\n", m);
    // Only m shrinks; the room below is still worked out from n, the count before the selection.
    m = select_objects(list, m, refset_found, members);
    if (trace) {
        progress_debug("Diagnostics start >>\n");
        progress_debug("Count of NX entities for part %s = %d\n", w.path, n);
        progress_debug("Total allocated entities = %d\n", w.store->capacity);
        progress_debug("Total used      entities = %d\n", w.store->num_ents);
        progress_debug("Diagnostics end   <<\n");
    }
    // The bodies' readers grow the table for their own entries.
    const int room = entity_table_count(n, counted_body_entries, solids);
    // With 1000 entries allocated, 900 used and a need of 300, just 100 are free, so 300 plus the
    // extra 500 are asked for. The extra keeps a series of small parts from growing the store each
    // time.
    if (w.store->capacity - w.store->num_ents < room) {
        if (reserve_gco_entries(w.store, room + extra) != 0) {
            progress_error("Error realloc'ing lgco_data\n");
            free(list);
            return -1;
        }
        progress_info("lgco_data realloc'd OK\n");
        progress_info("No of entities now allocated = %d\n", w.store->capacity);
    }
    // An earlier reading of this part under this reference set.
    bool read_before = false;
    // The part may be listed with or without its ".prt", so both spellings are searched; with
    // unique_occ only the path as given is used.
    std::vector<size_t> candidates = ipart_entries_named(w.path);
    if (!o->unique_occ && w.p_name != w.path)
        for (size_t i : ipart_entries_named(w.p_name))
            candidates.push_back(i);
    for (size_t i : candidates) {
        const ipart_entry &e = ipart_list[i];
        bool match = o->unique_occ ? e.occ_tag == w.occ : (!o->ref_set || e.refset_name == w.refset);
        // An entry with detail -1 has not been read yet. That is the normal state of the entry
        // follow_component has just added for this walk, and it must not stop the reading.
        if (match && e.gco_detail_id != -1 && ipart_in_arrangement(e, walked_arrangement(w))) {
            if (trace)
                progress_debug("detail '%d' already processed\n", e.gco_detail_id);
            read_before = true;
            break;
        }
    }
    // start marks where this part's own entries begin. The components have added theirs already,
    // so what lies from here to the end of the store is this part's objects and, later, its
    // dittos. It stays -1 when the part was read before, and make_part_detail receives it like
    // that.
    int start = -1;
    if (!read_before) {
        start = w.store->num_ents;
        int kept = 0;
        for (int i = 0; i < m; i++) {
            // A solid that could be copied from an earlier reading is taken out of the list, so
            // that read_ug_gco does not read it a second time.
            if (copy_repeated_solid(w.path, w.refset, list[i], w.store)) {
                progress_debug("Entity %d already processed - copied for this part %s and refset %s\n", (int)list[i],
                               w.path, w.refset);
                continue;
            }
            list[kept++] = list[i];
        }
        m = kept;
        // Raised to 2 for the reading of a part that has instances and put back right after the
        // call, before the result is tested, so that the failing return does not leave the changed
        // option behind for other parts.
        if (n_instances > 0 && o->unique_occ)
            o->unique_occ = 2;
        if (is_input_path(w.path)) {
            tag_t again = UF_PART_ask_part_tag(w.path);
            if (again != NULL_TAG)
                UF_PART_set_display_part(again);
            progress_debug("INFO : Part '%s' isLoaded = %d\n", w.path, UF_PART_is_loaded(w.path));
        }
        int got = read_ug_gco(w.store, list, m, w.path);
        o->unique_occ = unique_on_entry;
        if (got < 0) {
            progress_error("Error in reading UG database \n");
            free(list);
            return -1;
        }
    }
    walked_part walked = {w.part, w.occ, w.parent_part, 0};
    if (o->component_mode != 1)
        for (const selected_instance &s : selected) {
            int step = place_component_ditto(s.inst, s.part_occ, &walked, w.store);
            // A failed step sets the result, and any step other than going on ends the walk here,
            // before a detail is made. The NX status is copied first, so that process_assembly_tag
            // can name the error.
            if (step == DITTO_STEP_FAILED)
                w.result = -1;
            if (step != DITTO_STEP_GO_ON) {
                w.nx_status = walked.nx_status;
                free(list);
                return w.result;
            }
        }
    int result = w.result;
    if (is_input_path(w.path)) {
        // Expressions belong to the input part's walk alone, and sketches are read only when both
        // options are on. They come after the dittos, at the end of the store.
        if (o->smart_solids) {
            RD_expression_entities_UG(w.store);
            if (o->smart_sketch) {
                int next = w.store->num_ents;
                RD_sketches_UG(w.store, &next);
            }
        }
        if (trace)
            progress_debug("Assembly processing complete - top level part\n");
        // Done last, as only now have all components been walked and their details been made.
        mark_detail_members(w.store);
    } else {
        // The call borrows the list of objects, so the list must be freed after make_part_detail
        // and not before. Dittos are already in the store by now and thus fall into the range that
        // begins at start.
        detail_call call = {w.path, w.p_name.c_str(), w.occ, w.refset, w.part, start, list, m, walked_arrangement(w)};
        if (make_part_detail(&call, w.store) != 0)
            result = -1;
    }
    free(list);
    return result;
}

}  // namespace

int process_assembly_tag(const char *path, tag_t occ, tag_t parent_part, gco_block *store, const char *refset,
                         const char *arrangement_name, tag_t arrangement_tag)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_debug("DEBG : Begin process_assembly_tag\n");
    walk_call w;
    // Null texts are replaced here so that the code below can compare and print them freely. A
    // null reference set acts like "None", which reads the part unfiltered.
    w.path = path ? path : "";
    w.occ = occ;
    w.parent_part = parent_part;
    w.store = store;
    w.refset = refset ? refset : "None";
    w.arrangement_name = arrangement_name;
    w.arrangement_tag = arrangement_tag;
    int result;
    // The depth is counted from zero: 64 nested walks are allowed and the 65th is refused. Without
    // this limit a part that contains itself would recurse until the stack ran out.
    if (walk_depth >= MAX_WALK_DEPTH) {
        progress_error("Error - part %s lies more than %d parts deep - it holds itself\n", w.path, MAX_WALK_DEPTH);
        result = -1;
    } else {
        // A component's walk reads in the component's units; the part that
        // placed it reads on in its own, not in the last component's. The
        // top part's walk leaves its own units for what is read after it.
        const double caller_units_factor = component_units_factor;
        // Must be taken before the depth is raised, or the top part would count as a component and
        // lose its units factor at the end.
        const bool component = walk_depth > 0;
        walk_depth++;
        result = walk_part(w);
        walk_depth--;
        if (component)
            component_units_factor = caller_units_factor;
    }
    // All failures meet here, so each part on the way up adds its own line and read_status is set
    // even where the failing step did not do so. The first print leaves the line open; the error
    // text or the bare newline closes it.
    if (result == -1) {
        progress_read_ents("Part %s Tag %d", w.path, (int)w.part);
        if (w.nx_status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(w.nx_status, message) != 0 || !message[0])
                snprintf(message, sizeof message, "%s", "Unable to obtain UF error message");
            progress_error(" Error code %d, %s\n", w.nx_status, message);
        } else {
            progress_read_ents("\n");
        }
        o->read_status = 1;
    }
    if (o->dev_debug)
        progress_debug("DEBG : End process_assembly_tag [%d]\n", result);
    return result;
}
