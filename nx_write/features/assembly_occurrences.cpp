// The occurrences of the top part's assembly tied back to their dittos
// through each component's DITTO_ID: the ditto's tg_id becomes the
// occurrence, the occurrence takes the ditto's colour, and the occurrence
// of a hidden ditto is blanked with its children left unvisited.
#include "nx_write/features/assembly_occurrences.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_assemblies/nx_open_components.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

// Walks the component tree of the displayed assembly and, for each part occurrence whose DITTO_ID
// is in the caller's id list, does the one action the walk was started for. The public walk
// functions fill a walk and pass it to run_walk, which finds the root and hands its children to
// visit. From there visit and visit_children call each other down the tree, and act does the work
// on a match. The walk struct carries the ids, the block, the part and the failure count through
// the recursion. Exceptions are caught per child and per child list, so one failing component does
// not end the walk.
bool tracing()
{
    return translator_options.dev_debug != 0;
}

enum walk_kind { RESET, COLOUR, BLANK };

const char *walk_name(walk_kind k)
{
    return k == RESET    ? "reset_assembly_occ_tg_ids"
           : k == COLOUR ? "cycle_and_colour_assembly_occs"
                         : "cycle_and_blank_assembly_occs";
}

// Lives for one walk and owns nothing: ids and block stay the caller's. part is set by run_walk
// from the display part before a child is visited, which is why the colour walk can start with
// NULL_TAG. block is null in a BLANK walk, so only the RESET and COLOUR cases of act may read it.
struct walk {
    walk_kind kind;
    gco_block *block;
    const int *ids;
    int count;
    tag_t part;
    int failures;
};

// A linear search, run once for each occurrence with a positive DITTO_ID. With a count of 0
// nothing matches, and the tree is still walked and logged without a change.
bool is_listed(const walk &w, int id)
{
    for (int i = 0; i < w.count; i++)
        if (w.ids[i] == id)
            return true;
    return false;
}

// An exception of the object interface: reported at the error level and
// counted; the walk goes on with the next child.
void report_exception(walk &w, const nx_open::exception &e)
{
    progress_error("ERROR : Exception thrown in '%s' - Message : %s Code : %d\n", walk_name(w.kind), e.message.c_str(),
                   e.code);
    // Two counts go up: the walk's own, which the caller gets back, and the writer-wide one, which
    // outlives the walk.
    w.failures++;
    nx_writer.extra_error_count++;
}

// The root's name: its part's file name without the folder and ".prt" (the
// root occurrence has no instance to name it).
std::string root_name(tag_t part)
{
    char name[MAX_FSPEC_BUFSIZE] = "";
    if (UF_PART_ask_part_name(part, name) != 0)
        return std::string();
    std::string s = name;
    // "/parts/wing.prt" becomes "wing.prt" here and "wing" below.
    const size_t slash = s.find_last_of('/');
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    // The size must exceed 4, so a file called just ".prt" keeps its name instead of becoming
    // empty.
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".prt") == 0)
        s.resize(s.size() - 4);
    return s;
}

// Acts on the occurrence of ditto `id`; whether it was blanked.
bool act(walk &w, tag_t occurrence, int id)
{
    switch (w.kind) {
    case RESET:
        // id indexes gco_data directly, so the listed ids must be valid entries of the block. When
        // several occurrences carry the same DITTO_ID, the last one visited is the one that stays
        // in tg_id.
        w.block->gco_data[id].tg_id = (int32_t)occurrence;
        return false;
    case COLOUR: {
        // The builder gives the component its specific colour; it is
        // committed and destroyed at once, so that none stays open.
        nx_open::general_properties_builder b =
            nx_open::create_general_properties_builder(w.part, {nx_open::object_of_tag(occurrence)});
        nx_open::set_specific_color(b, true);
        // value starts at -1, so an entry without a colour fails the test below and the builder is
        // committed with no colour set.
        int32_t kind = 0, value = -1;
        int colour = 0;
        if (get_colour_attribute(w.block->gco_data, id, &kind, &value) == 0 && value >= 0) {
            map_gco_colour_ug(kind, value, &colour);
            // Only 1 to 216 is passed to the builder; a mapped colour outside that range is left
            // out, but the commit still follows.
            if (colour >= 1 && colour <= 216)
                nx_open::set_color(b, colour);
        }
        nx_open::commit(b);
        nx_open::destroy(b);
        // Sets the colour a second time, on the occurrence object itself through UF. The status it
        // returns is not added to the walk's failures.
        set_ditto_occ_colour_ug(w.block->gco_data, id, occurrence);
        return false;
    }
    case BLANK:
        hide_assembly_occ(occurrence);
        // True even if blanking failed, because hide_assembly_occ catches and reports its own
        // exceptions; visit skips the children either way.
        return true;
    }
    return false;
}

// The RESET text takes one argument more than the other two, the gco id, so a change to these
// formats must be matched in both progress_info calls in visit.
const char *acted_text(walk_kind k)
{
    return k == RESET    ? "INFO :  [Child '%s' Tag %d Type (%d %d) tg_id reset for gco id %d]\n"
           : k == COLOUR ? "INFO :  [Child '%s' Tag %d Type (%d %d) has been coloured in the assembly]\n"
                         : "INFO :  [Child '%s' Tag %d Type (%d %d) has been BLANKED in the assembly]\n";
}

// Declared ahead because visit and visit_children call each other.
void visit_children(walk &w, tag_t occurrence, int indent);

// One child: matched to its ditto, acted on, then descended into unless it
// was blanked. top: a child of the root (info lines).
void visit(walk &w, tag_t child, int indent, bool top)
{
    // The descent is inside the try and comes after act, so an exception from this child's own
    // calls also leaves its subtree unvisited; its siblings are still reached.
    try {
        const std::string name = nx_open::component_display_name(child);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(child, &type, &subtype);
        if (top)
            progress_debug("INFO : Child '%s' Tag %d Type (%d %d)\n", name.c_str(), (int)child, type, subtype);
        else
            progress_debug("     : %*sChild '%s' Tag %d Instance (%d) Type (%d %d)\n", indent + 4, "", name.c_str(),
                           (int)child, (int)UF_ASSEM_ask_inst_of_part_occ(child), type, subtype);
        bool blanked = false;
        // Other object types are not asked for a DITTO_ID, but their children are still walked.
        if (type == UF_component_type && subtype == UF_part_occurrence_subtype) {
            const int id = get_occ_ditto_id(child);
            // id > 0 turns away both 0 (no attribute) and -1 (value unreadable) before the list is
            // searched.
            if (id > 0 && is_listed(w, id)) {
                blanked = act(w, child, id);
                if (top) {
                    if (w.kind == RESET)
                        progress_info(acted_text(w.kind), name.c_str(), (int)child, type, subtype, id);
                    else
                        progress_info(acted_text(w.kind), name.c_str(), (int)child, type, subtype);
                }
            }
        }
        // The log indent grows by 4 a level: children of a top component get 0 and print at width
        // 4, their own children get 4 and print at 8.
        if (!blanked)
            visit_children(w, child, top ? 0 : indent + 4);
    } catch (const nx_open::exception &e) {
        report_exception(w, e);
    }
}

void visit_children(walk &w, tag_t occurrence, int indent)
{
    // The list is fetched in full before any child is acted on. If fetching fails, only this
    // subtree is lost and the failure is counted once.
    std::vector<tag_t> children;
    try {
        children = nx_open::component_children(nx_open::object_of_tag(occurrence));
    } catch (const nx_open::exception &e) {
        report_exception(w, e);
        return;
    }
    for (tag_t c : children)
        visit(w, c, indent, false);
}

int run_walk(walk &w)
{
    if (tracing())
        progress_debug(w.kind == RESET    ? "DEBG : Begin reset_assembly_occ_tg_ids\n"
                       : w.kind == COLOUR ? "DEBG : Begin cycle_and_colour_assembly_occs\n"
                                          : "DEBG : Begin cycle_and_blank_assembly_occs(int)\n");
    tag_t root = NULL_TAG;
    std::vector<tag_t> children;
    try {
        w.part = nx_open::display_part();
        root = nx_open::root_component(w.part);
        // Without a root component the list stays empty, nothing is visited and the walk returns 0
        // failures.
        if (root != NULL_TAG)
            children = nx_open::component_children(root);
    } catch (const nx_open::exception &e) {
        report_exception(w, e);
        // The root may already be set when listing its children throws; clearing it makes the
        // block below be skipped.
        root = NULL_TAG;
    }
    if (root != NULL_TAG) {
        progress_debug("\n>>>>>>>>>>>>>\n");
        progress_debug(w.kind == RESET ? "INFO : Processing Assembly from Node '%s' (%d child components) \n"
                                       : "INFO : Processing Assembly from Node '%s (%d child components) \n",
                       root_name(w.part).c_str(), (int)children.size());
        for (tag_t c : children)
            visit(w, c, 0, true);
        progress_debug(">>>>>>>>>>>>>\n\n");
    }
    if (tracing() && w.kind != BLANK)
        progress_debug(w.kind == RESET ? "DEBG : End reset_assembly_occ_tg_ids [0]\n"
                                       : "DEBG : End cycle_and_colour_assembly_occs [0]\n");
    return w.failures;
}

}  // namespace

int get_occ_ditto_id(tag_t occurrence)
{
    logical has = false;
    // Presence is asked first, so an occurrence without the attribute gives a plain 0 and not a
    // read error.
    if (check_uf_status("UF_ATTR_has_user_attribute_with_title_and_type",
                        UF_ATTR_has_user_attribute_with_title_and_type(occurrence, "DITTO_ID", UF_ATTR_integer,
                                                                       UF_ATTR_NOT_ARRAY, &has)) != 0 ||
        !has)
        return 0;
    UF_ATTR_value_t value = {};
    const int status = UF_ATTR_read_value(occurrence, "DITTO_ID", UF_ATTR_integer, &value);
    if (status != 0) {
        check_uf_status("UF_ATTR_read_value", status);
        return -1;
    }
    if (value.type != UF_ATTR_integer)
        return 0;
    // A stored -57 and a stored 57 both name ditto 57.
    return std::abs(value.value.integer);
}

int set_ditto_occ_colour_ug(gco_data *entries, int id, tag_t occurrence)
{
    const gco_data &e = entries[id];
    int32_t kind = 0, value = -1;
    // The header pointer is tested before entity_type is read through it, and the colour is asked
    // for only once the entry is known to be a ditto. Each of these exits returns 0, the same as
    // success.
    if (e.he_id < 0 || !e.header || e.header->entity_type != DITTO ||
        get_colour_attribute(entries, id, &kind, &value) != 0 || value < 0)
        return 0;
    int colour = 0;
    map_gco_colour_ug(kind, value, &colour);
    char *tag = get_tag_attribute(entries, id);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(occurrence, &type, &subtype);
    const int status = check_uf_status("UF_OBJ_set_color on ditto ", UF_OBJ_set_color(occurrence, colour));
    if (status == 0)
        progress_debug("INFO : Ditto %d (tag %d) '%s' Type (%d, %d) has instance colour (%d) set OK\n", id,
                       (int)occurrence, tag ? tag : "", type, subtype, colour);
    // The tag text belongs to this function and is used only in the log line, so it is freed after
    // it; free accepts the null of an entry without a tag.
    free(tag);
    return status;
}

int hide_assembly_occ(tag_t occurrence)
{
    if (tracing())
        progress_debug("DEBG : Begin hide_assembly_occ\n");
    try {
        const tag_t part = nx_open::display_part();
        const tag_t object = nx_open::object_of_tag(occurrence);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
        progress_debug("INFO : Occ => Tag %d Type (%d %d)\n", (int)occurrence, type, subtype);
        nx_open::blank_objects({object});
        nx_open::fit_after_show_or_hide(part, 1);
    } catch (const nx_open::exception &e) {
        progress_error("ERROR : Exception thrown in 'hide_assembly_occ' for inst tag %d Message : %s Code : %d\n",
                       (int)occurrence, e.message.c_str(), e.code);
        nx_writer.extra_error_count++;
    }
    if (tracing())
        progress_debug("DEBG : End hide_assembly_occ [0]\n");
    return 0;
}

// Takes count before ids, the reverse of the other two walks.
int reset_assembly_occ_tg_ids(tag_t part, gco_block *block, int count, const int *ids)
{
    walk w{RESET, block, ids, count, part, 0};
    return run_walk(w);
}

int cycle_and_colour_assembly_occs(gco_block *block, const int *ids, int count)
{
    walk w{COLOUR, block, ids, count, NULL_TAG, 0};
    return run_walk(w);
}

int cycle_and_blank_assembly_occs(tag_t part, const int *ids, int count)
{
    // No block is needed, since blanking uses the id only to match the occurrence.
    walk w{BLANK, nullptr, ids, count, part, 0};
    return run_walk(w);
}
