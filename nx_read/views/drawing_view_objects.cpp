// Per member view of a drawing (and for its sheet): the objects only the
// view holds read into its realm, erased and restyled objects, and the bit
// string of the entries the view shows.
#include "nx_read/views/drawing_view_objects.h"
#include "nx_read/views/drawing_read.h"
#include "nx_read/views/kanji_notes.h"
#include "nx_read/views/member_view_gdt.h"
#include "nx_read/views/pattern_parts.h"
#include "nx_read/views/section_lines.h"
#include "nx_read/views/view_dep_ents.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/tabular_notes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const int DIAGS = 271197;
const int ENT_VIS_ATTR = 2;
const int SOLID_BODY = 70;
const int SECTION_LINE = 202;
const int TABULAR_NOTE = 165;

bool diags()
{
    return translator_options.rddim_diags == DIAGS;
}

bool entry_type(const gco_data *entries, int id, int type)
{
    return entries[id].header != nullptr && entries[id].header->entity_type == type;
}

// The objects of one kind in the view, in NX's order: 0, or the failing
// status (the list then holds what came before).
int cycle_view(const char *name, int kind, std::vector<tag_t> *out)
{
    tag_t t = NULL_TAG;
    for (;;) {
        int irc = uc6457(name, kind, &t);
        if (irc != 0) {
            progress_error("Error trying to obtain object for view %s\n", name);
            return irc;
        }
        if (t == NULL_TAG)
            return 0;
        out->push_back(t);
    }
}

bool ask_type(tag_t t, int *type, int *subtype)
{
    if (UF_OBJ_ask_type_and_subtype(t, type, subtype) == 0)
        return true;
    progress_error("error getting object type for UG entity %d\n", (int)t);
    return false;
}

// The entries with a header and a tag (he_id above 0), by tag, each tag's
// entries in store order. It is kept from view to view: each view's read
// appends entries, and rebuilding the whole index for every view made a
// drawing of many views cost views times entries. Each use first compares
// every entry's tag with the one it was indexed under (one integer an
// entry) and moves only the entries that changed, so the index is always
// the one a fresh build would give.
struct entry_tag_index {
    std::vector<int32_t> keys;  // the tag each entry is indexed under, 0: none
    std::unordered_map<int32_t, std::vector<int>> by_tag;
};

int32_t index_key(const gco_data &e)
{
    return e.header != nullptr && e.he_id > 0 ? e.he_id : 0;
}

const entry_tag_index &entries_by_tag(const gco_data *entries, int num_ents)
{
    static entry_tag_index index;
    const size_t n = num_ents > 0 ? (size_t)num_ents : 0;
    if (index.keys.size() > n) {
        index.keys.clear();
        index.by_tag.clear();
    }
    for (size_t i = 0; i < index.keys.size(); i++) {
        const int32_t key = index_key(entries[i]);
        if (key == index.keys[i])
            continue;
        if (index.keys[i] != 0) {
            std::vector<int> &was = index.by_tag[index.keys[i]];
            was.erase(std::find(was.begin(), was.end(), (int)i));
        }
        if (key != 0) {
            std::vector<int> &now = index.by_tag[key];
            now.insert(std::lower_bound(now.begin(), now.end(), (int)i), (int)i);
        }
        index.keys[i] = key;
    }
    for (size_t i = index.keys.size(); i < n; i++) {
        const int32_t key = index_key(entries[i]);
        index.keys.push_back(key);
        if (key != 0)
            index.by_tag[key].push_back((int)i);
    }
    return index;
}

// The entries of the tag, in store order (none: null).
const std::vector<int> *entries_of(const entry_tag_index &index, tag_t t)
{
    auto found = index.by_tag.find((int32_t)t);
    return found == index.by_tag.end() || found->second.empty() ? nullptr : &found->second;
}

int first_of(const entry_tag_index &index, tag_t t)
{
    const std::vector<int> *ids = entries_of(index, t);
    return ids ? ids->front() : -1;
}

// Whether some member of the NX list (faces or edges of a body) is shown.
bool any_listed(uf_list_p_t list, const std::unordered_set<tag_t> &shown)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    for (int k = 0; k < n; k++) {
        tag_t item = NULL_TAG;
        if (UF_MODL_ask_list_item(list, k, &item) == 0 && shown.count(item))
            return true;
    }
    return false;
}

bool body_shown(tag_t body, const std::unordered_set<tag_t> &shown)
{
    uf_list_p_t faces = nullptr;
    bool yes = false;
    if (check_uf_status("Error getting faces for UG body in create_view_vis_attr",
                        UF_MODL_ask_body_faces(body, &faces)) == 0)
        yes = any_listed(faces, shown);
    if (faces)
        UF_MODL_delete_list(&faces);
    if (yes)
        return true;
    uf_list_p_t edges = nullptr;
    if (check_uf_status("Error getting edges for UG body in create_view_vis_attr",
                        UF_MODL_ask_body_edges(body, &edges)) == 0)
        yes = any_listed(edges, shown);
    if (edges)
        UF_MODL_delete_list(&edges);
    return yes;
}

// Whether a drafting aid is a note of Kanji codes (NX gives its codes).
bool is_kanji_note(tag_t t)
{
    int codes[UF_DRF_KANJI_CODES_MAX];
    int density = 0, size_factor = 0, unused = 0;
    double angle = 0, origin[3], height = 0, width = 0, spacing = 0;
    return uf5506(t, codes, &density, &size_factor, &angle, origin, &unused, &height, &width, &spacing) == 0;
}

// The entry made at num_ents by the reader of the object's NX type:
// 0 with its type and kind text; -1 when nothing is read.
int read_record(tag_t t, int type, int subtype, int colour, gco_block *store, int *gco_type, const char **label,
                int *curve_count, tag_t **curves)
{
    gco_data *e = &store->gco_data[store->num_ents];
    switch (type) {
    case 2:
        *label = "point", *gco_type = POINT;
        return RD_point_UG(t, e);
    case 3:
        *label = "line", *gco_type = STRING;
        return RD_line_UG(t, e);
    case 5:
        *label = "circle", *gco_type = CONIC;
        return RD_arc_UG(t, e);
    case 6:
        *label = "conic", *gco_type = CONIC;
        return RD_conic_UG(t, e);
    case 9:
        *label = "b-curve", *gco_type = PCURVE;
        return RD_spline_UG(t, e);
    case 10:
        return -1;  // recorded by the caller, read once the drawings are read
    case 13:
        *label = "kanji note", *gco_type = DIMENSION2;
        return RD_kanji_note_UG(t, get_ug_colour_rgb(colour), e);
    case 25:
        if (is_kanji_note(t)) {
            *label = "kanji note", *gco_type = DIMENSION2;
            return RD_kanji_note_UG(t, get_ug_colour_rgb(colour), e);
        }
        *label = "drafting aid2", *gco_type = DIMENSION2;
        return RD_drafting_aid2_UG(t, subtype, store->gco_data, &store->num_ents);
    case 26:
        *label = "dimension2", *gco_type = DIMENSION2;
        return RD_dimension2_UG(t, store->gco_data, &store->num_ents);
    case TABULAR_NOTE:
        // Tables are read stroked, as in the model, however the drafting
        // annotations are read: a table has no other form (left out at the
        // other levels, it vanished from the sheet without a line).
        if (subtype == 1) {
            *label = "drafting aid2", *gco_type = DIMENSION2;
            int id = store->num_ents;
            return RD_tabular_note_stroke_UG(t, subtype, store->gco_data, &id);
        }
        if (diags())
            progress_error("Entity %d not processed into GCO data\n", (int)t);
        return -1;
    case SECTION_LINE:
        *label = "section_line", *gco_type = DIMENSION2;
        if (curve_count == nullptr || curves == nullptr) {
            // No one erases these curves: a list of the call's own.
            int n = 0;
            tag_t *own = nullptr;
            int irc = RD_section_line_UG(t, store->gco_data, store->num_ents, &n, &own);
            std::free(own);
            return irc;
        }
        return RD_section_line_UG(t, store->gco_data, store->num_ents, curve_count, curves);
    default:
        if (diags())
            progress_error("Entity %d not processed into GCO data\n", (int)t);
        return -1;
    }
}

// The section lines of the view draw their segments themselves: the
// entries this view read from the segments' curves are erased (`he_id`
// -1, left in place). Model entries of such curves stay. The number erased.
int erase_section_line_curves(gco_block *store, int view_tag, tag_t drawing, const tag_t *curves, int count)
{
    if (count <= 0 || curves == nullptr)
        return 0;
    const std::unordered_set<tag_t> drawn(curves, curves + count);
    const char realm = view_tag == -1 ? 'd' : 'v';
    const int32_t realm_id = view_tag == -1 ? (int32_t)drawing : view_tag;
    int erased = 0;
    for (int i = 0; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        if (e.header == nullptr || e.he_id <= 0 || e.header->realm != realm || e.header->realm_id != realm_id ||
            !drawn.count((tag_t)e.he_id))
            continue;
        if (diags())
            progress_debug("GCO entity %d nullified as it is part of a section line\n", i);
        e.he_id = -1;
        erased++;
    }
    return erased;
}

}  // namespace

bool gco_type_matches_ug_type(tag_t object, const gco_data *entries, int id, int nx_type)
{
    if (entries[id].header == nullptr)
        return false;
    int want = -1;
    switch (nx_type) {
    case 2:
        want = POINT;
        break;
    case 3:
        want = STRING;
        break;
    case 5:
    case 6:
        want = CONIC;
        break;
    case 9:
        want = PCURVE;
        break;
    case 13:
    case 25:
    case 26:
    case TABULAR_NOTE:
    case SECTION_LINE:
        want = DIMENSION2;
        break;
    case 10:
        return false;
    default:
        if (diags())
            progress_debug("Entity %d (UG type %d) has no matching GCO type\n", (int)object, nx_type);
        return false;
    }
    const int type = entries[id].header->entity_type;
    if (type == want && diags())
        progress_debug("Entity %d (type %d) matches gco id %d (type %d)\n", (int)object, nx_type, id, type);
    return type == want;
}

int add_ent_vis_attr_ug(gco_data *entries, int id, int view_tag, double start, double end, int font, int width,
                        int colour)
{
    const int32_t row[8] = {view_tag,
                            0,
                            0,
                            0,
                            0,
                            font >= 0 && font <= 7 ? font : -1,
                            width == 2   ? 1
                            : width == 1 ? 4
                                         : 2,
                            colour == -1 ? -1 : get_ug_colour_rgb(colour)};
    attributes **list = &entries[id].attributes;
    if (append_attribute(list, ENT_VIS_ATTR, ATTR_KNOWN, "ENT VIS ATTR", 'i', 8, row) != 0) {
        progress_error("Error in malloc/realloc for visiblity attributes\n");
        return -1;
    }
    // The range's parameters are doubles in their 8-byte cells.
    gco_attr_cell *cells = (*list)->items[(*list)->count - 1].values;
    cells[2].d = start;
    cells[4].d = end;
    progress_debug("INFO : ENT VIS ATTR of gco id %d: view %d, range %g to %g, font %d, width code %d, colour %d\n", id,
                   row[0], start, end, row[5], row[6], row[7]);
    return 0;
}

int create_view_vis_attr(int n, gco_data *entries, int num_ents, int view_id, const char *view_name,
                         const tag_t *visible, int count)
{
    unsigned char *bits = (unsigned char *)std::calloc((size_t)(n + 8) / 8, 1);
    if (bits == nullptr) {
        progress_error("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return -1;
    }
    if (entries[view_id].attributes != nullptr)
        free_attributes(&entries[view_id].attributes);
    if (add_view_mask_attribute(entries, view_id, n, bits) != 0) {
        std::free(bits);
        progress_error("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return -1;
    }
    progress_read_ents("\n");
    progress_read_ents(" Processing Visible Objects in View %s\n", view_name);
    progress_read_ents("\n");
    const std::unordered_set<tag_t> shown(visible, visible + count);
    const entry_tag_index &by_tag = entries_by_tag(entries, num_ents);
    for (int k = 0; k < count; k++) {
        int type = 0, subtype = 0;
        if (!ask_type(visible[k], &type, &subtype))
            continue;
        if (type == SOLID_BODY && subtype == 0 && !body_shown(visible[k], shown))
            continue;
        const std::vector<int> *ids = entries_of(by_tag, visible[k]);
        if (ids == nullptr) {
            progress_debug("UG entity %d not enabled in view %s \n", (int)visible[k], view_name);
            continue;
        }
        for (const int i : *ids) {
            set_view_bit(bits, i);
            progress_debug("UG entity %d GCO id %d enabled in view %s \n", (int)visible[k], i, view_name);
            if (entry_type(entries, i, EDGE) && entries[i].entity != nullptr) {
                int curve = ((const edge *)entries[i].entity)->curvid;
                if (curve >= 0 && curve < num_ents) {
                    set_view_bit(bits, curve);
                    progress_debug("UG curve entity GCO id %d (for edge %d) GCO id %d enabled in view %s \n", curve, i,
                                   curve, view_name);
                }
            }
        }
    }
    return 0;
}

int RD_view_dep_entity_UG(tag_t t, gco_block *store, int view_tag, const char *view_name, tag_t drawing, int unit_code,
                          int *curve_count, tag_t **curves)
{
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 1, width = 0;
    get_ug_display_info(t, &type, &subtype, &layer, &show, &colour, &font, &width);
    if (diags())
        progress_debug("UG tag %d Type %d Subtype %d View Dependent in View %s\n", (int)t, type, subtype, view_name);
    if (filter_ug_entity(t, &type, &layer, &show) != 1)
        return 0;
    if (type == 10) {
        // A pattern: its part is read into this view after the drawings.
        RD_pattern_UG(t, view_name, view_tag == -1 ? NULL_TAG : (tag_t)view_tag, drawing, unit_code);
        return 0;
    }
    if (reserve_gco_entries(store, 1) != 0) {
        progress_error("ERROR : No room in the store for object %d of view %s\n", (int)t, view_name);
        return 0;
    }
    int gco_type = 0;
    const char *label = "";
    const int before = store->num_ents;
    if (read_record(t, type, subtype, colour, store, &gco_type, &label, curve_count, curves) != 0 ||
        store->num_ents != before)
        return 0;
    const int id = store->num_ents;
    gco_data &e = store->gco_data[id];
    const bool sheet = view_tag == -1;
    e.header = create_entity_header(HEADER_FIELDS, gco_type, layer, sheet ? 'd' : 'v', 'y', show ? 'y' : 'n', 'n');
    if (e.header == nullptr) {
        progress_error("ERROR : No memory for object %d of view %s\n", (int)t, view_name);
        return 0;
    }
    e.header->realm_id = sheet ? (int32_t)drawing : view_tag;
    e.he_id = (int32_t)t;
    e.tg_id = 0;
    e.relations = nullptr;
    e.attributes = nullptr;
    store->num_ents++;
    const int rgb = colour != 0 ? get_ug_colour_rgb(colour) : -1;
    if (colour != 0 && rgb >= 0)
        add_colour_attribute(store->gco_data, id, 100, rgb);
    if (font != 1 || width != 0)
        add_ent_vis_attr_ug(store->gco_data, id, view_tag, 0.0, 1.0, font, width, -1);
    print_processed_ent_ug(t, layer, label, id, colour);
    // Named as model objects are: the NX writer names the objects it makes
    // after their CATIA identifiers.
    if (translator_options.read_names)
        add_ug_name_attribute(t, store->gco_data, id);
    return 0;
}

int process_drawing_view_objects_UG(gco_block *store, tag_t view, const char *name, tag_t drawing, int unit_code)
{
    const int view_tag = view == NULL_TAG ? -1 : (int)view;
    if (diags()) {
        progress_debug("\n ");
        progress_debug("<DIAGS> - Processing View Dependent Objects in View %s\n\n", name);
    }
    // Section lines of the view, then what it shows: section lines first.
    std::vector<tag_t> dependent, visible;
    int irc = cycle_view(name, UC6457_DEPENDENT, &dependent);
    if (irc != 0)
        return irc;
    for (tag_t t : dependent) {
        int type = 0, subtype = 0;
        if (check_uf_status("calling UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) ==
                0 &&
            type == SECTION_LINE)
            visible.push_back(t);
    }
    if (diags())
        progress_debug("<DIAGS> - No of section lines = %d\n", (int)visible.size());
    progress_read_ents("\n ");
    progress_read_ents("Processing Visible Objects in View %s\n\n", name);
    std::vector<tag_t> shown;
    if ((irc = cycle_view(name, UC6457_VISIBLE, &shown)) != 0)
        return irc;
    progress_read_ents("No of visible objects in view %s = %d\n", name, (int)shown.size());
    // A section line NX also lists as visible is read once.
    const std::unordered_set<tag_t> lines(visible.begin(), visible.end());
    for (tag_t t : shown)
        if (!lines.count(t))
            visible.push_back(t);

    const entry_tag_index *by_tag = &entries_by_tag(store->gco_data, store->num_ents);
    progress_read_ents("\n ");
    progress_read_ents("Processing Erased Objects in View %s\n\n", name);
    std::vector<tag_t> erased;
    if ((irc = cycle_view(name, UC6457_ERASED, &erased)) != 0)
        return irc;
    for (tag_t t : erased) {
        int type = 0, subtype = 0;
        if (diags())
            progress_debug("Object %d is erased\n", (int)t);
        if (!ask_type(t, &type, &subtype) || type != SOLID_BODY)
            continue;
        int id = first_of(*by_tag, t);
        if (id < 0)
            continue;
        if (diags())
            progress_debug("Erase object '%d' (gco id %d) from view %d\n", (int)t, id, view_tag);
        add_ent_vis_attr_ug(store->gco_data, id, view_tag, 0.0, 1.0, 0, 0, -1);
    }
    progress_read_ents("No of erased objects in view %s = %d\n", name, (int)erased.size());

    progress_read_ents("\n ");
    progress_read_ents("Processing Modified Objects in View %s\n\n", name);
    std::vector<tag_t> modified;
    if ((irc = cycle_view(name, UC6457_MODIFIED, &modified)) != 0)
        return irc;
    for (tag_t t : modified) {
        if (diags())
            progress_debug("Object %d is modified\n", (int)t);
        int n = 0;
        UF_VIEW_vde_data_p_t edits = nullptr;
        if (UF_VIEW_ask_vde_data(t, &n, &edits) != 0)
            continue;
        const std::vector<int> *ids = entries_of(*by_tag, t);
        for (int k = 0; k < n; k++) {
            const UF_VIEW_vde_data_t &d = edits[k];
            if (diags()) {
                progress_debug("index %d, view_tag = %d\n", k, (int)d.view_tag);
                progress_debug("Param range %f to %f\n", d.start_parameter, d.end_parameter);
                progress_debug("color = %d, font = %d, width = %d\n", d.color, d.font, d.width);
            }
            // An edit made in another view is that view's, not this one's.
            if ((int)d.view_tag != view_tag)
                continue;
            for (size_t j = 0; ids != nullptr && j < ids->size(); j++)
                add_ent_vis_attr_ug(store->gco_data, (*ids)[j], view_tag, d.start_parameter, d.end_parameter, d.font,
                                    d.width, d.color);
        }
        UF_free(edits);
    }
    progress_read_ents("No of modified objects in view %s = %d\n", name, (int)modified.size());

    progress_read_ents("\n ");
    progress_read_ents("Processing VISIBLE Objects in View %s\n\n", name);
    int read = 0, ncurves = 0;
    tag_t *curves = nullptr;
    const int first_read = store->num_ents;
    for (tag_t t : visible) {
        if (diags())
            progress_debug("Processing object id = %d\n", (int)t);
        int type = 0, subtype = 0;
        if (!ask_type(t, &type, &subtype) || type == SOLID_BODY)
            continue;
        int id = first_of(*by_tag, t);
        if (id >= 0 && store->gco_data[id].header->realm == 'm' &&
            gco_type_matches_ug_type(t, store->gco_data, id, type)) {
            if (diags())
                progress_debug("object %d, type %d, (gco id %d) already processed as model entity\n", (int)t, type, id);
            continue;
        }
        const int before = store->num_ents;
        RD_view_dep_entity_UG(t, store, view_tag, name, drawing, unit_code, &ncurves, &curves);
        read += store->num_ents - before;
    }
    read -= erase_section_line_curves(store, view_tag, drawing, curves, ncurves);
    std::free(curves);
    // GD&T of a member view that NX draws on the sheet stands where the
    // view shows it, not at its model coordinates.
    if (view == NULL_TAG)
        place_member_view_gdt_on_sheet(store, first_read, drawing, unit_code);
    if (diags())
        progress_debug("Total number of View Dependent objects in view %s = %d\n", name, read);

    if (view == NULL_TAG)
        return 0;  // the sheet has no mask
    // The view's entry: the first of its tag that is a VIEW.
    int view_id = -1;
    const std::vector<int> *ids = entries_of(entries_by_tag(store->gco_data, store->num_ents), view);
    for (size_t j = 0; ids != nullptr && j < ids->size() && view_id < 0; j++)
        if (store->gco_data[(*ids)[j]].header->entity_type == VIEW)
            view_id = (*ids)[j];
    if (view_id < 0) {
        progress_error("Error - unable to create view visibility mask for view `%s`\n", name);
        return 1;
    }
    irc = create_view_vis_attr(store->num_ents + 1, store->gco_data, store->num_ents, view_id, name, visible.data(),
                               (int)visible.size());
    if (irc != 0)
        progress_error("Error %d trying to create visibility attribute for view %s\n", irc, name);
    else if (g_run_log.progress_debug_enabled)
        print_view_ent_vis_bitmask(store->gco_data, view_id);
    return irc;
}
