// The CSG solids pass over one workspace: each solid the masks let through
// read by its history and its CSGSOL given MPROPS, TAG and COLOUR; the
// solids the mask leaves out counted, those dropped reported.
#include "catia4_read/csg/csg_pass.h"

#include "catia4_read/csg/history_walk.h"
#include "catia4_read/csg/primitive_dispatch.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

namespace {
enum { ENT_MASK_CSG = 9 };
const int k_types[3] = {17, 117, 317};

// Whether an exact solid's history is its one import: the import brings in
// the very volume the exact-solid pass reads as the solid's body, so such a
// solid is left to that pass (also under smart, where this pass runs first)
// rather than read twice or refused for an import it cannot link.
bool lone_import(int model, int solid, int steps)
{
    if (steps != 1)
        return false;
    int t[7] = {0, 0, 0, 0, 0, 0, 0}, status = 0;
    const int pair[2] = {solid, solid};
    get_cat_csg_list(model, pair, 1, t, &status);
    if (status != 0 || t[0] != 0 || t[1] <= 0)
        return false;
    int kind = -1, colour = 0;
    unsigned char desc[96], place[96];
    get_cat_prim_desc(model, solid, t[1], &kind, &colour, desc, place, &status);
    return kind == CSG_KIND_IMPORT;
}

// One int of the reader's state set for a scope: whichever way the scope is
// left, the value it had is put back.
struct scoped_setting {
    int *at;
    int saved;
    scoped_setting(int *where, int value) : at(where), saved(*where) { *where = value; }
    ~scoped_setting() { *at = saved; }
    scoped_setting(const scoped_setting &) = delete;
    scoped_setting &operator=(const scoped_setting &) = delete;
};

bool debug4(void)
{
    return translator_options.debug_level == 4;
}

// MPROPS, TAG and COLOUR of the CSGSOL at id made for solid.
void decorate(int model, int solid, int colour, gco_block *store, int id)
{
    char name[81] = "";
    get_cat_tag_text(model, solid, name);
    if (!translator_options.mprops_off) {
        double values[5];
        if (add_element_mprops(model, solid, store->gco_data, id, values) != 0)
            progress_warning("Warning: No mass props available for solid %s catia id %d\n", name, solid);
        else
            print_solid_mprops("Mass props for solid", name, solid, values, true);
    }
    if (get_cat_tag_text(model, solid, name) > 0)
        add_tag_attribute(store->gco_data, id, name);
    add_colour_attribute(store->gco_data, id, 100, solid_packed_colour(model, colour));
}

// Reads the selected solid; its CSGSOL, when one was made, decorated.
void read_solid(int model, int jent, int layer, int colour, int detail, const int *entmask_copy, cat_id_map *ids,
                gco_block *store)
{
    const int c = store->num_ents;
    int n = c;
    if (translator_options.csg_entity == 0)
        read_csg_history_catia(model, jent, layer, detail, entmask_copy, ids, store, &n);
    else
        read_csg_history_dittos_catia(model, jent, layer, detail, entmask_copy, ids, store, &n);
    store->num_ents = n;
    if (n > c && store->gco_data[c].header && store->gco_data[c].header->entity_type == CSGSOL)
        decorate(model, jent, colour, store, c);
}

// The CSG solids of a workspace the CSG mask leaves out, counted under the
// mask line that would read them.
void count_left_out(int model, const cat_id_map *ids)
{
    const int map_bound = ids ? cat_id_bound(ids) : 0;
    const int rounds = cat_element_walk_rounds();
    int jent = 0;
    for (int round = 0; round < rounds && jent >= 0; ++round) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const int previous = jent;
        const int ier =
            next_entity_of_types(model, &jent, k_types, 3, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (ier != 0 && (jent <= 0 || jent == previous))
            return;
        int steps = 0, cier = 0;
        if (ier == 0 && jent > 0 && jent <= map_bound && cat_id_of(ids, jent) < 0)
            get_cat_csg_count(model, jent, &steps, &cier);
        if (steps > 0)
            note_kind_left_out_cat(ENT_MASK_CSG, lay, sho);
    }
}

// The solids dropped in this pass.
void report_dropped(void)
{
    const int dropped = take_csg_solids_dropped();
    if (dropped > 0)
        progress_error("Error: %d CSG solids not read\n", dropped);
}
}  // namespace

int read_csg_gco(int model, int bound, int detail, const int *entmask_copy, cat_id_map *ids, gco_block *store,
                 int *count)
{
    if (debug4())
        progress_debug("Debug: in read_csg_gco()\n");
    translator_option_state *o = &translator_options;
    if (ent_type_mask[ENT_MASK_CSG] == 0 && !o->smart_solids && o->csg_entity != -1) {
        count_left_out(model, ids);
        return 0;
    }
    // The solids' histories are read without their drafting.
    const scoped_setting no_drafts(&o->draft_mode, 0);
    // The solids an outer pass dropped so far are its own to report.
    const int outer_dropped = take_csg_solids_dropped();
    store->num_ents = *count;
    const int map_bound = ids ? cat_id_bound(ids) : 0;
    const int rounds = bound > 0 ? cat_element_walk_rounds() : 0;
    int jent = 0, round = 0;
    for (; round < rounds && jent >= 0; ++round) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const int previous = jent;
        const int ier =
            next_entity_of_types(model, &jent, k_types, 3, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (ier != 0) {
            // An element that cannot be read is lost alone (the element loop
            // names it); a walk that cannot go on ends the pass.
            if (jent > 0 && jent != previous)
                continue;
            progress_error("Error: CSG solids processsing - locating next entity - %d\n", ier);
            add_csg_solids_dropped(outer_dropped);
            *count = store->num_ents;
            return -1;
        }
        // An element already in the store (an isolated solid the element
        // loop read, an exact solid the exact-solid pass took) is not read
        // again.
        if (jent <= 0 || jent > map_bound || cat_id_of(ids, jent) >= 0)
            continue;
        if (ptype == 317 || ptype == 117 || ptype == 17) {
            // A solid without history is an isolated (mock-up) solid, which
            // the element loop reads as the masks ask; an exact solid no
            // pass took is read by its history.
            int steps = 0, cier = 0;
            get_cat_csg_count(model, jent, &steps, &cier);
            if (steps < 1)
                continue;
            if (ptype == 317 && lone_import(model, jent, steps))
                continue;
            if (ptype == 317)
                ptype = 117;
        }
        if (ptype != 17 && ptype != 117) {
            if (debug4())
                progress_debug("Debug: in read_csg_gco() type %d not reqd\n", ptype);
            continue;
        }
        // A pass nested in a solid's walk (a macro's workspace) leaves the
        // state as the walk had it.
        const scoped_setting reading(&cat_csg_reading, 1);
        bool selected = false;
        {
            // The solid mask is open while the solid's own masks are asked.
            const scoped_setting solids(&ent_type_mask[ENT_MASK_SOLID], 1);
            selected = gcheck_mask_cat(ptype, stype, &lay, sho) != 0 && check_set_mask_cat(model, jent) != 0 &&
                       check_tag_mask_cat(model, jent) != 0;
        }
        if (selected) {
            if (debug4())
                progress_debug("Debug: in read_csg_gco() ichk==1\n");
            if (o->csg_entity == 0 || o->csg_entity == -1)
                read_solid(model, jent, lay, col, detail, entmask_copy, ids, store);
        }
    }
    if (jent >= 0 && rounds > 0)
        cat_walk_unfinished("the CSG solids pass", round);
    report_dropped();
    add_csg_solids_dropped(outer_dropped);
    *count = store->num_ents;
    return 0;
}
