// PMI tree names. Every dimension2 entry of the read (one with a live
// he_id and a dimension2 header) is found through one map from the NX tag
// it was read from to its entries, built once, so that a part of many PMI
// objects is named without a walk of the entries per instance.
#include "nx_read/pmi/pmi_tree_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/pmi_instance_names.h"
#include "nx_read/core/undo_mark_scope.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_tables.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_tabnot.h"

namespace {

typedef std::unordered_map<int, std::vector<int>> tree_name_map;

bool is_dimension2(const gco_data &e)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == DIMENSION2;
}

std::string numbered(const char *kind, int sequence)
{
    return std::string(kind) + " (" + std::to_string(sequence) + ")";
}

struct dimension_kind {
    int cls;
    const char *name;
};

// First match wins: the derived classes before the bases they share.
const dimension_kind dimension_kinds[] = {
    {nx_open::PMI_BASE_HORIZONTAL_DIMENSION, "Horizontal Dimension"},
    {nx_open::PMI_BASE_ANGULAR_DIMENSION, nullptr},
    {nx_open::PMI_HOLE_DIMENSION, "Hole Dimension"},
    {nx_open::PMI_PERPENDICULAR_DIMENSION, "Perpendicular Dimension"},
    {nx_open::PMI_PARALLEL_DIMENSION, "Parallel Dimension"},
    {nx_open::PMI_LINEAR_DIMENSION, "Linear Dimension"},
    {nx_open::PMI_ARC_LENGTH_DIMENSION, "Arc Length Dimension"},
    {nx_open::PMI_RADIUS_DIMENSION, "Radius Dimension"},
    {nx_open::PMI_DIAMETER_DIMENSION, "Diameter Dimension"},
    {nx_open::PMI_VERTICAL_DIMENSION, "Vertical Dimension"},
    {nx_open::PMI_CONCENTRIC_CIRCLE_DIMENSION, "Concentric Circle Dimension"},
    {nx_open::PMI_FOLDED_RADIUS_DIMENSION, "Folded Radius Dimension"},
    {nx_open::PMI_BASE_HOLE_DIMENSION, "Hole Dimension"},
    {nx_open::PMI_BASE_PERPENDICULAR_DIMENSION, "Perpendicular Dimension"},
    {nx_open::PMI_BASE_PARALLEL_DIMENSION, "Parallel Dimension"},
    {nx_open::PMI_BASE_ARC_LENGTH_DIMENSION, "Arc Length Dimension"},
    {nx_open::PMI_BASE_RADIUS_DIMENSION, "Radius Dimension"},
    {nx_open::PMI_BASE_DIAMETER_DIMENSION, "Diameter Dimension"},
    {nx_open::PMI_BASE_VERTICAL_DIMENSION, "Vertical Dimension"},
    {nx_open::PMI_BASE_CONCENTRIC_CIRCLE_DIMENSION, "Concentric Circle Dimension"},
    {nx_open::PMI_BASE_FOLDED_RADIUS_DIMENSION, "Folded Radius Dimension"},
};

std::string dimension_name(tag_t tag, int sequence)
{
    progress_debug("This tag (%d) is a dimension (%d)\n", (int)tag, sequence);
    for (const dimension_kind &k : dimension_kinds) {
        if (!nx_open::pmi_is(tag, k.cls))
            continue;
        if (k.name)
            return numbered(k.name, sequence);
        progress_debug(" angular dim\n");
        const char *prefix = nullptr;
        if (nx_open::pmi_is(tag, nx_open::PMI_MINOR_ANGULAR_DIMENSION))
            prefix = "Minor ";
        else if (nx_open::pmi_is(tag, nx_open::PMI_MAJOR_ANGULAR_DIMENSION))
            prefix = "Major ";
        // Both prefixes end in a blank: NX's names have two before "Angular".
        return prefix ? std::string(prefix) + " " + numbered("Angular Dimension", sequence)
                      : numbered("Angular Dimension", sequence);
    }
    progress_debug("Unknown dim type\n");
    return numbered("Dimension", sequence);
}

struct other_kind {
    int cls;
    const char *what;  // of the debug line
    const char *name;
};

const other_kind other_kinds[] = {
    {nx_open::PMI_SURFACE_FINISH, "a SurfaceFinish", "Surface Finish"},
    {nx_open::PMI_LINE_WELD, "a Weld", "Weld"},
    {nx_open::PMI_FCF, "a FCF", "Feature Control Frame"},
    {nx_open::PMI_LABEL, "a Label", "Label"},
    {nx_open::PMI_NOTE, "a Note", "Note"},
    {nx_open::PMI_BALLOON_NOTE, "a Balloon Note", "Balloon Note"},
    {nx_open::PMI_SPECIFIC_NOTE, "a Specific Note", "Specific Note"},
    {nx_open::PMI_URL_NOTE, "a Url Note", "Url Note"},
    {nx_open::PMI_STRING, "a User Defined", "User Defined"},
    {nx_open::PMI_INTEGER, "a User Defined", "User Defined"},
    {nx_open::PMI_NUMBER, "a User Defined", "User Defined"},
    {nx_open::PMI_CUSTOM_SYMBOL, "a Custom Symbol", "Custom Symbol"},
    {nx_open::PMI_COMPANY_PROPRIETARY_INFORMATION, "Company Proprietary Information",
     "Company Proprietary Information"},
    {nx_open::PMI_GOVERNMENT_SECURITY_INFORMATION, "Government Security Information",
     "Government Security Information"},
    {nx_open::PMI_EXPORT_CONTROL, "Export Control", "Export Control"},
    {nx_open::PMI_CENTER_MARK, "a Center Mark Symbol", "Center Mark"},
    {nx_open::PMI_CENTERLINE_3D, "a CenterLine", "CenterLine"},
    {nx_open::PMI_COORDINATE_NOTE, "a CoordinateNote Symbol", "Coordinate Note"},
    {nx_open::PMI_CUTTING_PLANE_SYMBOL, "a PMI Cutting Plane Symbol", "Cutting Plane Symbol"},
};

std::string datum_name(tag_t tag, int sequence)
{
    progress_debug("This tag (%d) is a Datum Feature (%d)\n", (int)tag, sequence);
    const std::string label = nx_open::pmi_annotation(tag).label;
    progress_debug("This tag (%d) is a Datum Feature (%d) label '%s'\n", (int)tag, sequence, label.c_str());
    if (label.empty())
        return numbered("Datum Feature Symbol", sequence);
    return numbered(("Datum Feature Symbol " + label).c_str(), sequence);
}

// A builder opened on the annotation only to read it, destroyed however
// the reading ends.
struct reading_builder {
    nx_open::pmi_builder b;
    reading_builder(int cls, tag_t tag) : b(nx_open::create_pmi_builder(nx_open::display_part(), cls, tag)) {}
    ~reading_builder()
    {
        if (b.destroyed)
            return;
        try {
            nx_open::destroy(b);
        } catch (...) {
        }
    }
    reading_builder(const reading_builder &) = delete;
    reading_builder &operator=(const reading_builder &) = delete;
};

std::string datum_target_name(tag_t tag, int sequence)
{
    progress_debug("This tag (%d) is a DatumTarget (%d)\n", (int)tag, sequence);
    const std::string label = nx_open::pmi_annotation(tag).label;
    if (label.empty())
        return numbered("Datum Target", sequence);
    int index = 0;
    {
        reading_builder rb(nx_open::PMI_DATUM_TARGET, tag);
        index = rb.b.data.index;
        nx_open::destroy(rb.b);
    }
    return numbered(("Datum Target " + label + std::to_string(index)).c_str(), sequence);
}

std::string region_name(tag_t tag, int sequence)
{
    progress_debug("This tag (%d) is a Region Symbol (%d)\n", (int)tag, sequence);
    static const char *const kinds[] = {"Rectangular Region", "Circular Region", "Annular Region", "Cylindrical Region",
                                        "Arbitrary Region"};
    int type = -1;
    {
        reading_builder rb(nx_open::PMI_REGION, tag);
        type = rb.b.data.region_type;
        nx_open::destroy(rb.b);
    }
    return numbered(type >= 0 && type < 5 ? kinds[type] : "Region", sequence);
}

std::string named(tag_t tag, const std::string &name)
{
    (void)tag;
    progress_debug(" => '%s'\n", name.c_str());
    return name;
}

// Gives every dimension2 entry of the tag the name: as its TAG, or, when
// it has one, "name 'TAG'".
void write_name(gco_data *entries, const tree_name_map &map, tag_t tag, const std::string &name)
{
    const auto it = map.find((int)tag);
    if (it == map.end())
        return;
    for (int id : it->second) {
        if (!is_dimension2(entries[id]) || entries[id].he_id != (int)tag)
            continue;
        char *old = get_tag_attribute(entries, id);
        if (!old) {
            add_tag_attribute(entries, id, name.c_str());
            continue;
        }
        const std::string text = name + " '" + old + "'";
        std::free(old);
        int row = -1;
        if (get_attribute_index(entries, id, ATTR_TAG, &row) == 0 && row >= 0) {
            const char *texts[1] = {text.c_str()};
            set_attribute_text_values(entries, id, row, 1, texts);
        }
    }
}

}  // namespace

int is_tag_in_sorted_list(int tag, const int *list, int count)
{
    for (int i = 0; i < count; i++) {
        if ((unsigned)list[i] == (unsigned)tag)
            return 1;
        if ((unsigned)list[i] > (unsigned)tag)
            return 0;
    }
    return 0;
}

std::string blank_pmi_number(const std::string &name)
{
    const size_t open = name.find('(');
    const size_t close = name.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return name;
    return name.substr(0, open) + name.substr(close + 1);
}

std::string pmi_tree_name(tag_t tag, int sequence)
{
    using namespace nx_open;
    if (pmi_is(tag, PMI_DIMENSION))
        return named(tag, dimension_name(tag, sequence));
    if (pmi_is(tag, PMI_DATUM))
        return named(tag, datum_name(tag, sequence));
    if (pmi_is(tag, PMI_DATUM_TARGET))
        return named(tag, datum_target_name(tag, sequence));
    for (const other_kind &k : other_kinds) {
        if (pmi_is(tag, k.cls)) {
            progress_debug("This tag (%d) is %s (%d)\n", (int)tag, k.what, sequence);
            return named(tag, numbered(k.name, sequence));
        }
    }
    if (pmi_is(tag, PMI_REGION))
        return named(tag, region_name(tag, sequence));
    if (pmi_is(tag, PMI_BOLT_CIRCLE_CENTERLINE))
        return numbered("Bolt Circle Centerline", sequence);
    progress_debug("Unknown tag (%d) seq (%d)\n", (int)tag, sequence);
    return named(tag, numbered("PMI Annotation", sequence));
}

int set_pmi_tree_names(gco_data *entries, int count, const int *skipped, int n_skipped)
{
    tree_name_map map;
    for (int i = 0; i < count; i++)
        if (is_dimension2(entries[i]))
            map[entries[i].he_id].push_back(i);
    if (map.empty()) {
        progress_debug("INFO : No PMI tree names read, no PMI \n");
        return 0;
    }
    const bool blank = translator_options.blank_pmi_numbers != 0;
    tag_t tag = NULL_TAG;
    try {
        const tag_t part = nx_open::display_part();
        // The walk only reads, but builders are made and destroyed on the
        // way: the part is rolled back to the mark however the walk ends.
        undo_mark_scope mark("Start");
        for (tag_t pmi : nx_open::pmi_pmis(part)) {
            const int sequence = nx_open::pmi_sequence_number(pmi);
            for (tag_t instance : nx_open::pmi_display_instances(pmi)) {
                tag = instance;
                if (is_tag_in_sorted_list((int)tag, skipped, n_skipped))
                    continue;
                if (map.find((int)tag) == map.end())
                    continue;
                const std::string name = pmi_tree_name(tag, sequence);
                if (!name.empty())
                    write_name(entries, map, tag, blank ? blank_pmi_number(name) : name);
            }
        }
        tag_t section = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, &section) == 0 && section != NULL_TAG) {
            tag = section;
            if (is_tag_in_sorted_list((int)tag, skipped, n_skipped) || !nx_open::is_table_section(tag))
                continue;
            progress_debug("This tag (%d) is a Tabular Note\n", (int)tag);
            write_name(entries, map, tag, named(tag, "Tabular Note"));
        }
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in PMI Tag (tree name) for tag %d Message : %s Code : %d\n", (int)tag,
                    e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for (tree name) PMI Tag %d\n", (int)tag);
    }
    return 0;
}

int get_pmi_instance_names(gco_data *entries, int count, const int *skipped, int n_skipped)
{
    return set_pmi_tree_names(entries, count, skipped, n_skipped);
}
