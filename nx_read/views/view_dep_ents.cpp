// View by view, what a model view shows: components hidden in it, bodies
// blanked in it (with the dittos placing them), and one bit per store
// entry in the view's "VIEW ENT VIS BITMASK"; the views published for
// disclosure are marked.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/view_3d_read.h"
#include "nx_read/views/view_dep_ents.h"
#include "nx_read/views/view_objects.h"
#include "nx_read/views/view_visibility.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Works out for each model view entry which store entries it shows and records that as attributes.
// process_3d_view_dep_ents makes the view the work view, puts hidden rows on the dittos of hidden
// components and on bodies missing from the view, and then builds the bitmask. The order matters,
// because the bitmask reads those rows through rows_state. A set bit spreads downwards: from a
// ditto to the members of its detail, and from an edge to its curve. The tag lists must be sorted
// before they are searched, as the lookups are binary.
const int VIS_CODE = 20150109;
const int PFD_CODE = 20200127;
const int VIEW_PMI_CODE = 30301;
// Entries on this layer number pass the layer test of the bitmask without a look at the mask when
// use_assy_original_layer is on.
const int ORIGINAL_LAYER = 9999;
// Dittos placed inside dittos are followed this deep at most: a detail
// that places itself somewhere below stops there.
const int MAX_DITTO_DEPTH = 64;

// An empty slot simply gives false, but the index is not checked: callers must have brought it
// into the range of the store.
bool is_type(const gco_data *entries, int id, int type)
{
    return entries[id].header != nullptr && entries[id].header->entity_type == type;
}

// Layers count from 1, so layer 1 is mask[0] and layer 256 needs a mask of 256 values. Layer 0, a
// layer past the end and any layer with an empty mask count as not shown.
bool layer_shown(int layer, const int *mask, int len)
{
    return layer >= 1 && layer <= len && mask[layer - 1] == 1;
}

// The tags must be in ascending order; process_3d_view_dep_ents and blank_bodies sort their lists
// before they get here.
bool has_tag(const tag_t *tags, int n, tag_t t)
{
    return n > 0 && std::binary_search(tags, tags + n, t);
}

// The detail a ditto places, -1 when its record names none of the store.
int detail_of(const gco_data *entries, int num_ents, int id)
{
    if (!is_type(entries, id, DITTO) || entries[id].entity == nullptr)
        return -1;
    // The stored index is checked for range, type and record before use, so callers may read
    // entries[d].entity as a detail whenever the result is not negative.
    int d = ((const ditto *)entries[id].entity)->detail_id;
    if (d < 0 || d >= num_ents || !is_type(entries, d, DETAIL) || entries[d].entity == nullptr)
        return -1;
    return d;
}

// The view a "QX_GCO_OBJ_3D_VIEW_VIS" row names: its VIEW_3D entry, -1
// (logged) when the row names no view, -2 for another row.
int row_view(const gco_data *entries, int num_ents, const Gco_attribute &row)
{
    // Rows with fewer than three values are turned away here, which is what lets the callers read
    // values[1] and values[2] without a check of their own.
    if (row.code != VIS_CODE || row.type != 'i' || row.count < 3)
        return -2;
    int v = row.values[0].i;
    if (v < 0 || v >= num_ents || !is_type(entries, v, VIEW_3D)) {
        progress_debug("INFO : QX_GCO_OBJ_3D_VIEW_VIS attr gco_id = %d is not a view\n", v);
        return -1;
    }
    return v;
}

bool row_for(const gco_data *entries, const Gco_attribute &row, int v, int view_id)
{
    // Both the entry index and the view tag have to agree. A row whose index fits but whose tag
    // differs from the entry's he_id does not decide for the view.
    return v == view_id && row.values[1].i == entries[view_id].he_id;
}

// An entry's "QX_GCO_OBJ_3D_VIEW_VIS" rows for view V: 1 or 0 when a row
// for V decides, else -1. *other says whether a row for another view
// hides it there: for a detail member any row shown there, else a row of
// a top-level view it is shown only in.
int rows_state(gco_data *entries, int num_ents, int id, int view_id, bool member, bool *other)
{
    // *other has a meaning only together with a result of -1: a deciding row ends the search at
    // once, whatever the rows before it have set.
    const attributes *a = entries[id].attributes;
    *other = false;
    for (int k = 0; a != nullptr && k < a->count; k++) {
        const Gco_attribute &row = a->items[k];
        int v = row_view(entries, num_ents, row);
        if (v < 0)
            continue;
        // The first row for the view wins, and later rows for the same view are not looked at.
        if (row_for(entries, row, v, view_id))
            return row.values[2].i > 0 ? 1 : 0;
        // Example for a top-level entry: a VIEW_VIS_DEPENDENT row for view 40, whose usage is 'n',
        // sets *other when view 41 is asked, and entry_shown then leaves the entry out of view 41.
        if (member ? row.values[2].i > 0 : entries[v].header->usage == 'n' && row.values[2].i == VIEW_VIS_DEPENDENT)
            *other = true;
    }
    return -1;
}

// A detail member counts as shown unless its rows say otherwise.
int member_shown(gco_data *entries, int num_ents, int id, int view_id)
{
    bool other = false;
    int state = rows_state(entries, num_ents, id, view_id, true, &other);
    return state >= 0 ? state : other ? 0 : 1;
}

// Declared ahead because enable_one and enable_members call each other: a ditto leads to its
// members, and a member may be a ditto again.
int enable_members(gco_data *entries, int num_ents, int ditto_id, int view_id, const char *name, unsigned char *bits,
                   const int *mask, int len, int depth);

void enable_edge_curve(gco_data *entries, int num_ents, int id, const char *name, unsigned char *bits)
{
    if (!is_type(entries, id, EDGE) || entries[id].entity == nullptr)
        return;
    int curve = ((const edge *)entries[id].entity)->curvid;
    if (curve < 0 || curve >= num_ents)
        return;
    // The curve follows its edge without a test of its own layer or visible flag.
    set_view_bit(bits, curve);
    if (translator_options.rddim_diags == 271197)
        progress_debug("UG curve entity GCO id %d (for edge %d) GCO id %d enabled in view %s \n", curve, id, curve,
                       name);
}

void enable_one(gco_data *entries, int num_ents, int id, int view_id, const char *name, unsigned char *bits,
                const int *mask, int len, int depth)
{
    // The entry must have a header. Layer and visibility are not asked here, so callers have to
    // settle both first.
    int type = entries[id].header->entity_type;
    progress_debug("INFO : gco id %d (type %d) is ", id, type);
    progress_debug("visible in view (%d) '%s'\n", view_id, name);
    progress_debug("GCO id %d GCO type %d\n", id, type);
    // The bit is set before the members are followed. A ditto met again somewhere below itself is
    // then already marked, and enable_members passes over it.
    set_view_bit(bits, id);
    progress_debug("GCO id %d (type %d) enabled in view %s \n", id, type, name);
    // Each ditto on the way down adds one to the depth. Starting from enable_gco_in_view with 0,
    // the members of the top ditto are handled at depth 1 and those of a ditto inside it at depth
    // 2.
    if (type == DITTO)
        enable_members(entries, num_ents, id, view_id, name, bits, mask, len, depth + 1);
    else if (type == EDGE)
        enable_edge_curve(entries, num_ents, id, name, bits);
}

int enable_members(gco_data *entries, int num_ents, int ditto_id, int view_id, const char *name, unsigned char *bits,
                   const int *mask, int len, int depth)
{
    if (!is_type(entries, ditto_id, DITTO))
        return -1;
    // A ditto without a usable detail is no error and gives 0; -1 is kept for an entry that is not
    // a ditto.
    int d = detail_of(entries, num_ents, ditto_id);
    if (d < 0)
        return 0;
    // Depth 64 is still followed and 65 is not. The ditto refused here keeps the bit that
    // enable_one gave it; only its members stay unset.
    if (depth > MAX_DITTO_DEPTH) {
        progress_error("ERROR : Ditto gco id %d lies more than %d dittos deep - its members are not shown in view %s\n",
                       ditto_id, MAX_DITTO_DEPTH, name);
        return 0;
    }
    const detail *det = (const detail *)entries[d].entity;
    for (int k = 0; k < det->num_ents; k++) {
        int m = det->ents[k];
        if (m < 0 || m >= num_ents || entries[m].header == nullptr)
            continue;
        const entity_header *h = entries[m].header;
        // A member is passed over unless it is in realm 'm', is not itself a view and is flagged
        // visible. Its usage is not asked, unlike in create_3d_view_vis_bitmask.
        if (h->realm != 'm' || h->entity_type == VIEW_3D || h->visible != 'y')
            continue;
        if (!member_shown(entries, num_ents, m, view_id) || !layer_shown(h->layer_number, mask, len))
            continue;
        // A ditto already set had its members set with it.
        if (h->entity_type == DITTO && view_bit(bits, m))
            continue;
        enable_one(entries, num_ents, m, view_id, name, bits, mask, len, depth);
    }
    return 0;
}

// The PMI occurrence pairs by either tag: the partners of each tag.
std::unordered_multimap<tag_t, tag_t> pmi_partners()
{
    // Each pair goes in both ways round: (10, 20) is found under 10 as 20 and under 20 as 10. A
    // multimap is needed because one tag may stand in several pairs.
    std::unordered_multimap<tag_t, tag_t> partners;
    for (int k = 0; pmi_occurrence_list != nullptr && k < pmi_occurrence_count; k++) {
        partners.emplace(pmi_occurrence_list[k][0], pmi_occurrence_list[k][1]);
        partners.emplace(pmi_occurrence_list[k][1], pmi_occurrence_list[k][0]);
    }
    return partners;
}

// Whether entry i counts as shown in view V before its layer is asked.
int entry_shown(gco_data *entries, int num_ents, int i, int view_id, const tag_t *vis_tags, int n,
                const std::vector<int> &mask, bool has_mask, const std::unordered_multimap<tag_t, tag_t> &partners)
{
    // Explicit rows come first, and the visible tags are asked only when no row settles the
    // matter. An entry with a deciding row is therefore shown or hidden even if the tag list says
    // otherwise.
    bool elsewhere = false;
    int state = rows_state(entries, num_ents, i, view_id, false, &elsewhere);
    if (state >= 0)
        return state;
    if (elsewhere)
        return 0;
    const gco_data &e = entries[i];
    if (e.header->entity_type == DIMENSION2) {
        bool listed = has_tag(vis_tags, n, (tag_t)e.he_id);
        // A dimension also counts as listed when the other tag of one of its occurrence pairs is
        // visible; with the pair (10, 20), a dimension with he_id 10 is listed if only 20 is in
        // the view.
        auto range = partners.equal_range((tag_t)e.he_id);
        for (auto p = range.first; !listed && p != range.second; ++p)
            listed = has_tag(vis_tags, n, p->second);
        if (!listed)
            return 0;
        // A dimension already linked to the view is shown without another link. The caller still
        // applies its own layer test to it.
        if (find_int_attribute_value(entries, i, VIEW_PMI_CODE, view_id) != 0)
            return 1;
        // Tested before the link is made, so that a dimension on a layer the view's mask switches
        // off gets no "view_visible_pmi" rows.
        if (has_mask && !layer_shown(e.header->layer_number, mask.data(), (int)mask.size()))
            return 0;
        link_view_pmi(entries, i, view_id);
        return 1;
    }
    if (has_tag(vis_tags, n, (tag_t)e.he_id))
        return 1;
    // A ditto may carry a tag as a negative tg_id: with -5012 it is shown when 5012 is among the
    // visible tags. A tg_id of zero or above is not tried.
    return e.header->entity_type == DITTO && -e.tg_id > 0 && has_tag(vis_tags, n, (tag_t)-e.tg_id) ? 1 : 0;
}

// The ditto of a hidden part occurrence: by he_id, by tg_id, else by the
// instance of the occurrence.
int hidden_ditto(gco_data *entries, int num_ents, tag_t occ, tag_t *used)
{
    // The lookups run from the most direct to the least: tg_id is tried only when he_id finds
    // nothing, and the instance only when both fail. *used tells the caller which tag was looked
    // up last.
    int id = -1;
    *used = occ;
    if (find_gco_by_he_id(occ, entries, num_ents, DITTO, 0, &id) != 0 &&
        find_gco_by_tg_id(occ, entries, num_ents, DITTO, 0, &id) != 0) {
        // The parent is asked for the log only; the lookup below goes by the instance.
        tag_t parent = NULL_TAG;
        check_uf_status("UF_ASSEM_ask_parent_component for occ", UF_ASSEM_ask_parent_component(occ, &parent));
        progress_debug("INFO : parent occ = %d \n", (int)parent);
        tag_t inst = UF_ASSEM_ask_inst_of_part_occ(occ);
        progress_debug("INFO : inst of part occ = %d \n", (int)inst);
        *used = inst;
        find_gco_by_he_id(inst, entries, num_ents, DITTO, 0, &id);
    }
    // Index 0 is treated like an entry not found, so a ditto at the start of the store is not
    // reported.
    return id >= 1 && id < num_ents ? id : -1;
}

void hide_components(gco_data *entries, int num_ents, int view_id, tag_t view, const char *name)
{
    progress_debug("INFO : calling 'UF_ASSEM_ask_hidden_comps' for view tag %d\n", (int)view);
    tag_t *comps = nullptr;
    int n = 0;
    int status = UF_ASSEM_ask_hidden_comps(view, &comps, &n);
    if (status != 0) {
        // The failure is logged only in debug mode; otherwise the view simply gets no hidden rows
        // for components.
        if (qxl_debug_set)
            check_uf_status("UF_ASSEM_ask_hidden_comps", status);
        return;
    }
    progress_debug("INFO : There are %d hidden conmponents in view (gco id %d, tag %d '%s'\n", n, view_id, (int)view,
                   name);
    for (int k = 0; k < n; k++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(comps[k], &type, &subtype);
        progress_debug("     : comp %d  type,stype (%d %d)\n", (int)comps[k], type, subtype);
        // Other kinds of hidden object are passed over, since only part occurrences are matched to
        // dittos.
        if (type != UF_component_type || subtype != UF_part_occurrence_subtype)
            continue;
        char comp_name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(comps[k], comp_name);
        progress_debug("INFO : part_occ %d '%s'\n", (int)comps[k], comp_name);
        tag_t used = NULL_TAG;
        int id = hidden_ditto(entries, num_ents, comps[k], &used);
        if (id < 0)
            continue;
        progress_info("   - View HIDDEN entity %d (gco %d type DITTO) for view %s, gco id %d\n", (int)used, id, name,
                      view_id);
        // The row is put on the ditto and names this view, so the same ditto can still be shown in
        // other views.
        add_3d_view_vis_attribute(num_ents, entries, id, view_id, view, VIEW_VIS_HIDDEN);
    }
    UF_free(comps);
}

// Which details hold an entry, and which dittos place a detail.
struct placements {
    // Keys and values are store indexes, not tags. Together the two maps lead from a body to the
    // details holding it and from there to the dittos placing them, without a search of the store
    // for each body.
    std::unordered_multimap<int, int> details_of_member;
    std::unordered_multimap<int, int> dittos_of_detail;
};

placements collect_placements(gco_data *entries, int num_ents, const std::vector<int> &dittos)
{
    placements p;
    // The ditto map has to be complete before the loop over the details, which uses it to leave
    // out details that none of these dittos places.
    for (int id : dittos) {
        int d = detail_of(entries, num_ents, id);
        if (d >= 0)
            p.dittos_of_detail.emplace(d, id);
    }
    for (int d = 0; d < num_ents; d++) {
        if (!is_type(entries, d, DETAIL) || entries[d].entity == nullptr || p.dittos_of_detail.count(d) == 0)
            continue;
        const detail *det = (const detail *)entries[d].entity;
        for (int k = 0; k < det->num_ents; k++)
            p.details_of_member.emplace(det->ents[k], d);
    }
    return p;
}

bool tag_text_holds(gco_data *entries, int id, const char *name)
{
    // The name may stand anywhere in the text, as the test is for a substring: a view named TOP is
    // also found in a text holding TOP-1. A missing or empty text gives false.
    char text[512] = "";
    return copy_tag_attribute(entries, id, text, sizeof text) == 0 && text[0] != '\0' && std::strstr(text, name);
}

void blank_bodies(gco_data *entries, int num_ents, int view_id, tag_t view, const char *name, const placements &p)
{
    int nb = 0;
    tag_t *bodies = nullptr;
    // When the list fails or is empty, no body is blanked at all, instead of every body being
    // taken as missing from the view.
    if (list_vis_bodies_in_view(view, name, &nb, &bodies) != 0 || nb <= 0) {
        std::free(bodies);
        return;
    }
    std::sort(bodies, bodies + nb);
    for (int i = 0; i < num_ents; i++) {
        if (!is_type(entries, i, BREPSOL) || entries[i].he_id <= 0)
            continue;
        // A body whose tag attribute mentions the view name is left as it is, even if its tag is
        // not among the visible bodies.
        if (tag_text_holds(entries, i, name))
            continue;
        // Being visible is not enough to be passed over: a body that already has the hidden state
        // for this view goes on, so that the dittos placing it are hidden too.
        if (has_tag(bodies, nb, (tag_t)entries[i].he_id) &&
            get_3d_view_vis_state(num_ents, entries, i, view_id) != VIEW_VIS_HIDDEN)
            continue;
        progress_debug("INFO : blank body gco id %d (Tag %d) in view %s\n", i, (int)entries[i].he_id, name);
        add_3d_view_vis_attribute(num_ents, entries, i, view_id, view, VIEW_VIS_HIDDEN);
        // If body 12 lies in detail 30 and dittos 41 and 42 place that detail, both dittos get a
        // hidden row for this view along with the body.
        auto details = p.details_of_member.equal_range(i);
        for (auto d = details.first; d != details.second; ++d) {
            auto placed = p.dittos_of_detail.equal_range(d->second);
            for (auto t = placed.first; t != placed.second; ++t) {
                progress_debug("INFO : blank ditto gco id %d (Tag %d) (blanked body %d) in view %s\n", t->second,
                               (int)entries[t->second].he_id, i, name);
                add_3d_view_vis_attribute(num_ents, entries, t->second, view_id, view, VIEW_VIS_HIDDEN);
            }
        }
    }
    std::free(bodies);
}

}  // namespace

void link_view_pmi(gco_data *entries, int dim, int view_id)
{
    // The link is kept on both sides, each row holding the index of the other entry. Each side is
    // checked by itself, so a repeated call adds nothing and a half-made link is completed.
    if (find_int_attribute_value(entries, dim, VIEW_PMI_CODE, view_id) == 0)
        add_int_attribute_k_u(entries, dim, VIEW_PMI_CODE, "view_visible_pmi", view_id, 'k');
    if (find_int_attribute_value(entries, view_id, VIEW_PMI_CODE, dim) == 0)
        add_int_attribute_k_u(entries, view_id, VIEW_PMI_CODE, "view_visible_pmi", dim, 'k');
}

int make_work_view_for(tag_t view, const char *name, const char *caller)
{
    tag_t work = NULL_TAG;
    int status = check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    // If the work view cannot be asked, the direct change is not tried and the layout method below
    // is used at once.
    if (status == 0) {
        progress_debug("INFO : Work view Tag is %d\n", (int)work);
        if (work == view)
            return 0;
        status = uc6449(name);
        if (status == 0)
            return 0;
        progress_debug("INFO : Unable to change work view to '%s' [in %s], attempting alt method\n", name, caller);
    }
    progress_debug("INFO : make displayed view (Tag %d, Name '%s'\n", (int)view, name);
    make_displayed_view(view, name);
    status = uc6449(name);
    if (status != 0) {
        progress_error("ERROR: %d from uc6449 view [%s] will be skipped\n", status, name);
        return -1;
    }
    progress_debug("INFO : Alt method worked, work view set to '%s'\n", name);
    return 0;
}

int enable_gco_in_view(gco_data *entries, int num_ents, int id, int view_id, const char *view_name, unsigned char *bits,
                       const int *mask, int mask_len)
{
    if (id < 0 || id >= num_ents || entries[id].header == nullptr)
        return 0;
    // The entry is enabled as it stands; its layer and visible flag are for the caller to test,
    // while the members of a ditto are tested on the way down.
    enable_one(entries, num_ents, id, view_id, view_name, bits, mask, mask_len, 0);
    return 0;
}

int enable_detail_members_in_view(gco_data *entries, int num_ents, int ditto_id, int view_id, const char *view_name,
                                  unsigned char *bits, const int *mask, int mask_len)
{
    // An index outside the store gives -1, the same result as an entry that is not a ditto.
    if (ditto_id < 0 || ditto_id >= num_ents)
        return -1;
    return enable_members(entries, num_ents, ditto_id, view_id, view_name, bits, mask, mask_len, 0);
}

int create_3d_view_vis_bitmask(int num_ents, gco_data *entries, int view_id, const char *view_name, int n,
                               const tag_t *vis_tags)
{
    // With no visible tags the view gets no bitmask attribute, and this counts as success.
    if (n <= 0)
        return 0;
    bool has_mask = false;
    std::vector<int> mask;
    try {
        mask = view_layer_mask(entries, view_id, &has_mask);
    } catch (const std::bad_alloc &) {
        progress_error("ERROR : Memory allocation error - no layer mask for view '%s'\n", view_name);
        return -1;
    }
    // The size leaves room for one bit per entry and is never zero: 100 entries take 13 bytes and
    // 0 entries take 1. calloc clears them, so an entry not enabled below stays hidden.
    unsigned char *bits = (unsigned char *)std::calloc((size_t)(num_ents + 8) / 8, 1);
    if (bits == nullptr) {
        progress_error("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return -1;
    }
    progress_read_ents("\n");
    progress_read_ents(" Processing Visible Objects in View '%s' based on entity AND layer visibility\n", view_name);
    progress_debug("All objects listed below are VISIBLE in this view\n");
    progress_read_ents("\n");
    const translator_option_state *o = &translator_options;
    std::unordered_multimap<tag_t, tag_t> partners = pmi_partners();
    for (int i = 0; i < num_ents; i++) {
        const entity_header *h = entries[i].header;
        if (h == nullptr || h->realm != 'm' || h->entity_type == VIEW_3D || h->visible != 'y')
            continue;
        // Entries of usage 'g' are tested directly only as dittos, or as dimensions when assembly
        // PMI is read. Others of that usage can still get a bit as members of a detail.
        bool used = h->usage == 'n' || (h->usage == 'g' && h->entity_type == DITTO) ||
                    (h->usage == 'g' && h->entity_type == DIMENSION2 && o->read_assy_pmi);
        if (!used || !entry_shown(entries, num_ents, i, view_id, vis_tags, n, mask, has_mask, partners))
            continue;
        int layer = entries[i].header->layer_number;
        if ((layer == ORIGINAL_LAYER && o->use_assy_original_layer) ||
            layer_shown(layer, mask.data(), (int)mask.size()))
            enable_gco_in_view(entries, num_ents, i, view_id, view_name, bits, mask.data(), (int)mask.size());
    }
    // The bits are freed here only when the attribute could not be added; after a successful add
    // this function no longer touches them.
    if (add_view_mask_attribute(entries, view_id, num_ents, bits) != 0) {
        std::free(bits);
        progress_error("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return -1;
    }
    return 0;
}

int process_3d_view_dep_ents(gco_data *entries, int first, int num_ents)
{
    const translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin process_3d_view_dep_ents\n");
    // Dittos are gathered from the whole store, not just from first onwards, because a view may
    // show entries that were stored before it.
    std::vector<int> dittos;
    for (int i = 0; i < num_ents; i++)
        if (is_type(entries, i, DITTO) && entries[i].he_id > 0)
            dittos.push_back(i);
    placements p = collect_placements(entries, num_ents, dittos);
    for (int v = std::max(first, 0); v < num_ents; v++) {
        if (!is_type(entries, v, VIEW_3D) || entries[v].he_id <= 0)
            continue;
        tag_t view = (tag_t)entries[v].he_id;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        // A view whose name cannot be asked, or which cannot be made the work view, is passed over
        // without attributes and without a change to the result of the function.
        if (check_uf_status("UF_OBJ_ask_name of view", UF_OBJ_ask_name(view, name)) != 0)
            continue;
        progress_debug("INFO : cycling views (gco %d) itag %d, ViewName '%s'\n", v, (int)view, name);
        if (make_work_view_for(view, name, "process_3d_view_dep_ents") != 0)
            continue;
        hide_components(entries, num_ents, v, view, name);
        int n = 0;
        tag_t *tags = nullptr;
        if (list_vis_objects_in_view(v, view, name, &n, &tags, entries, num_ents) == 0 && n > 0) {
            std::sort(tags, tags + n);
            progress_debug("INFO : there are %d visible objects in view %d '%s'\n", n, (int)view, name);
            // Bodies and their dittos have to be blanked before the bitmask is built, or it would
            // be made without their hidden rows and could still show them.
            blank_bodies(entries, num_ents, v, view, name, p);
            create_3d_view_vis_bitmask(num_ents, entries, v, name, n, tags);
        }
        // Runs whether or not objects were listed; the pointer starts as null, which std::free
        // accepts.
        std::free(tags);
        if (o->pfd_views || o->pfd_views_filter) {
            // The row holds entry index, view tag and flag: a published view at index 57 with tag
            // 1234 gets {57, 1234, 1}. Views that are not published get a row as well, ending in
            // 0.
            const int32_t values[3] = {v, (int32_t)view, is_publish_for_disclosure(view) ? 1 : 0};
            add_int_arr_attribute_k_u(entries, v, PFD_CODE, "QX_ATTR_PUBLISH_FOR_DISCLOSURE", 3, values, 'k');
        }
    }
    if (o->dev_debug)
        progress_info("DEBG : End process_3d_view_dep_ents\n");
    return 0;
}

int print_view_ent_vis_bitmask(gco_data *entries, int view_id)
{
    const attributes *a = entries[view_id].attributes;
    const char *name = "";
    if (is_type(entries, view_id, VIEW_3D) && entries[view_id].entity != nullptr &&
        ((const view_3d *)entries[view_id].entity)->name != nullptr)
        name = ((const view_3d *)entries[view_id].entity)->name;
    else if (is_type(entries, view_id, VIEW) && entries[view_id].entity != nullptr &&
             ((const view *)entries[view_id].entity)->name != nullptr)
        name = ((const view *)entries[view_id].entity)->name;
    for (int k = 0; a != nullptr && k < a->count; k++) {
        const Gco_attribute &row = a->items[k];
        // The row needs both the bit count and a pointer to the bits; one lacking either is not
        // printed.
        if (row.code != ATTR_VIEW_VIS_BITMASK || row.count < 2 || row.values[1].p == nullptr)
            continue;
        int nbits = row.values[0].i;
        const unsigned char *bits = (const unsigned char *)row.values[1].p;
        progress_info("View ent vis bitmask (nbits = %d) for view %d '%s'\n", nbits, view_id, name);
        // One line covers 64 entries as eight groups, each with the index it starts at followed by
        // the eight digits of one byte.
        for (int line = 0; line < nbits; line += 64) {
            char text[8 * 24 + 2] = "";
            size_t at = 0;
            for (int g = line; g < line + 64 && g < nbits; g += 8) {
                // The last byte is printed whole: with 100 bits the final group starts at 96 and
                // shows eight digits, of which four lie past the count.
                unsigned b = bits[g / 8];
                at += (size_t)std::snprintf(text + at, sizeof text - at, "%5d %d%d%d%d%d%d%d%d ", g, (b >> 7) & 1,
                                            (b >> 6) & 1, (b >> 5) & 1, (b >> 4) & 1, (b >> 3) & 1, (b >> 2) & 1,
                                            (b >> 1) & 1, b & 1);
            }
            progress_info("%s\n", text);
        }
    }
    return 0;
}
