// Draw dittos (element type 90): the contents of a detail workspace read
// into the store as elements of the ditto's plane, then moved, turned and
// scaled by the ditto's 2D placement. Nested dittos are placed first by
// their own placement, then carried along by the outer one.
#include "catia4_read/drafting/draw_dittos.h"

#include "catia4_read/drafting/annotation_reader.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/draw_items.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_count.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/plane_search.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <cmath>
#include <cstdlib>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// Ceiling on the elements counted in one detail, applied per ditto and not per model; a nested
// ditto counts its own detail from 0 again.
const int kDetailLimit = 50000;

// The level is matched exactly, not as a threshold: at debug_level 25 the level 4 messages stay
// silent.
bool debug(int level)
{
    return translator_options.debug_level == level;
}

// get_cat_colour rewrites its argument in place, so it works on a copy and the caller's col is
// kept.
int packed(int model, int col)
{
    int c = col;
    get_cat_colour(&model, &c);
    return c;
}

// Declared ahead because it and explode_draw_ditto call each other, once per nesting level.
int read_draw_ditto(int model, int jent, int parent, int colour, gco_block *store, cat_id_map *ids, int plane);

// One element of the detail that is neither a ditto nor an annotation.
void read_detail_element(int model, int jent, int ptype, int stype, int lay, int colour, gco_block *store,
                         cat_id_map *ids, int plane, std::vector<double> &xmat)
{
    const char *label = cat_draw_item_label(ptype);
    // A type without a label is passed over silently: no error line and no change to read_status.
    if (!label)
        return;
    int lmat = static_cast<int>(xmat.size()), ier = 0, m = model, j = jent;
    dr_cat_data(&m, &j, &lmat, xmat.data(), &ier);
    // An ier of -1 with a larger lmat is a request for room. With 5000 doubles and lmat back as
    // 7200, xmat grows to 7200 and the read is tried once more. The caller owns xmat, so the
    // growth also serves the elements after this one.
    if (ier == -1 && lmat > static_cast<int>(xmat.size())) {
        xmat.resize(static_cast<size_t>(lmat));
        ier = 0;
        dr_cat_data(&m, &j, &lmat, xmat.data(), &ier);
    }
    if (ier != 0) {
        report_ent_error_catia(model, jent, ptype);
        translator_options.read_status = 1;
        return;
    }
    const int id = reserve_cat_entry(store);
    if (debug(25))
        progress_debug("Debug: in dr_cat_dditto dr_cat_ent passed bpln %d\n", plane);
    if (id < 0 || dr_cat_ent(model, jent, xmat.data(), lmat, ptype, stype, lay, 'n', &store->gco_data[id]) != 0 ||
        !store->gco_data[id].header) {
        report_ent_error_catia(model, jent, ptype);
        translator_options.read_status = 1;
        return;
    }
    // Taken only after the entry has been reserved and filled, because it points straight into the
    // store's array.
    gco_data *e = &store->gco_data[id];
    e->he_id = jent;
    add_colour_attribute(store->gco_data, id, 100, colour);
    e->header->realm_id = plane;
    // The realm is 'v' only for a nonzero plane that is not the drawing's own; plane 0 always
    // gives 'm'.
    e->header->realm = plane != 0 && !is_bpln_of_drawing(store->gco_data, id, plane) ? 'v' : 'm';
    set_cat_id(ids, jent, id);
    // The count is raised here only once the decode has succeeded; the failure paths above return
    // before it. The placement transform relies on it, since it runs up to num_ents.
    store->num_ents = id + 1;
    char tag[81];
    if (get_cat_tag_text(model, jent, tag) > 0)
        add_tag_attribute(store->gco_data, id, tag);
    // A failure is only logged: the entry is already counted and keeps its place in the store.
    if (dr_vis_attr(model, store->gco_data, id, id, jent, nullptr, 0, 0, 0, nullptr) != 0)
        progress_error("Error: reading visibility attributes.\n");
    print_ent_progress_catia(model, jent, lay, label, id);
}

// Walks the current workspace twice, so the detail must have been entered first. The first walk
// counts the elements and clears their ids, the second reads them, and one transform then places
// all that was added.
int explode_draw_ditto(int model, int detail, const double placement[6], int colour, gco_block *store, cat_id_map *ids,
                       int plane)
{
    // Marks where this ditto's entries begin; everything appended from here on is placed by the
    // transform at the end.
    const int first = store->num_ents;
    const int bound = cat_id_bound(ids);
    int counted = 0, jent = 0;
    for (; counted < kDetailLimit; ++counted) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const int ier = next_entity(model, &jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (ier != 0) {
            // The walk cannot go past this element: what comes after it in
            // the detail is not read, and the user is told.
            progress_error(
                "Error: draw ditto detail %d: next entity error %d after %d elements - the rest of the "
                "detail not read\n",
                detail, ier, counted);
            // The second walk makes at most counted steps. If the error came after 7 elements, it
            // reads those 7 and stops short of the failing one.
            translator_options.read_status = 1;
            break;
        }
        if (jent <= 0)
            break;
        // Forgets entries made by an earlier placement of the same detail. Without this, a second
        // ditto of that detail would find its ids at 0 or above in the read walk and skip those
        // elements.
        if (jent <= bound)
            set_cat_id(ids, jent, -1);
    }
    if (debug(4)) {
        progress_info("Debug: in dr_cat_dditto bpln = %d \n", plane);
        progress_info("Debug: in dr_cat_dditto count = %d\n", counted);
    }
    std::vector<double> xmat(5000);
    progress_error(" \n");
    jent = 0;
    for (int i = 0; i < counted; ++i) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const int ier = next_entity(model, &jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (ier != 0) {
            progress_error("Error: next entity error %d\n", ier);
            translator_options.read_status = 1;
            return -1;
        }
        if (jent <= 0)
            break;
        if (debug(4))
            progress_info("Debug: processing type %d jent %d\n", ptype, jent);
        // Colour 0 inherits the ditto's colour. As own is also handed to nested dittos, the
        // inheritance runs down through all levels.
        const int own = col != 0 ? packed(model, col) : colour;
        if (ptype == 90) {
            // The detail is passed as parent so that the nested read re-enters this workspace when
            // it finishes and the walk can go on from jent.
            const int nested = read_draw_ditto(model, jent, detail, own, store, ids, plane);
            if (nested != 0) {
                progress_error("Error: processing nested draw ditto - %d\n", nested);
                translator_options.read_status = 1;
            }
            continue;
        }
        if (cat_draw_annotation_label(ptype)) {
            int ann_plane = plane, pier = 0;
            // A type 91 element can have a plane of its own; it is then set before the read, and
            // the ditto's plane is set again afterwards for the elements that follow.
            if (ptype == 91 && set_ent_bpln_catia(model, jent, ptype, stype, &ann_plane) == 0)
                cicbpl(&model, &ann_plane, &pier);
            if (gcheck_mask_cat(ptype, stype, &lay, sho) == 1) {
                gco_data *entries = store->gco_data;
                int count = store->num_ents;
                read_ann_gco(model, jent, ptype, stype, nullptr, lmat, lay, sho, own, ann_plane, store->capacity, ids,
                             &entries, &count, -1, 1);
                // The reader gets the array and count by address, so both are written back before
                // the next element uses the store.
                store->gco_data = entries;
                store->num_ents = count;
            }
            if (ann_plane != plane)
                cicbpl(&model, &plane, &pier);
            continue;
        }
        // Skips ids beyond the map, elements that already have an entry, and those the mask
        // rejects.
        if (jent > bound || cat_id_of(ids, jent) >= 0 || gcheck_mask_cat(ptype, stype, &lay, sho) != 1)
            continue;
        if (debug(4))
            progress_info("Debug: lmat %d curlmat %d\n", lmat, static_cast<int>(xmat.size()));
        read_detail_element(model, jent, ptype, stype, lay, own, store, ids, plane, xmat);
    }
    double m[12];
    cat_draw_placement_matrix(placement, m);
    // Runs after the nested dittos have placed their own entries, which lie inside this range. An
    // entry scaled by 2 in a nested ditto and by 3 here ends up scaled by 6.
    transform_dditto(store->gco_data, first, store->num_ents, m);
    if (debug(25))
        progress_debug("Debug: in dr_dditto_cat tra=%f,%f,%f %f,%f,%f\n", placement[0], placement[1], placement[2],
                       placement[3], placement[4], placement[5]);
    return 0;
}

// The workspaces of the dittos being read, so that a detail that holds
// itself is refused rather than read without end.
std::vector<int> g_open_details;

// Reads the placement while the ditto's own workspace is still current, enters the detail, reads
// it, then returns to parent, where 0 means the main workspace. Gives 0 on success.
int read_draw_ditto(int model, int jent, int parent, int colour, gco_block *store, cat_id_map *ids, int plane)
{
    int detail = 0, ier = 0;
    double placement[6];
    get_cat_dditto_xform(0, jent, &detail, placement, &ier);
    if (debug(25)) {
        progress_debug("Debug: in RD_dditto_CATIA DRAW ditto %d workspace %d \n", jent, parent);
        progress_debug("Debug: dditto transform tra[]=%f,%f,%f,%f,%f,%f ier %d\n", placement[0], placement[1],
                       placement[2], placement[3], placement[4], placement[5], ier);
    }
    if (ier != 0)
        return ier;
    // If detail 12 places 15 and 15 places 12, the list holds 12 and 15 and the second 12 is
    // refused. Two dittos of 12 side by side are fine, as the first is popped before the second is
    // read.
    for (int open : g_open_details)
        if (open == detail) {
            progress_error("Error: draw ditto catia id %d places detail %d that holds it - not read\n", jent, detail);
            return -1;
        }
    enter_cat_wsp(0, detail, &ier);
    if (ier != 0)
        return ier;
    g_open_details.push_back(detail);
    const int result = explode_draw_ditto(model, detail, placement, colour, store, ids, plane);
    g_open_details.pop_back();
    if (result != 0)
        return -1;
    if (parent != 0)
        enter_cat_wsp(0, parent, &ier);
    else
        enter_cat_main_wsp(0, &ier);
    return ier;
}
}  // namespace

// Entry point for a ditto in the main workspace, hence parent 0. The plane found here is used for
// the whole nest, and the ditto's colour is the fallback for contents without one.
int RD_dditto_CATIA(int model, int jent, gco_block *store, cat_id_map *ids)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0, plane = 0;
    entity_info(model, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
    set_ent_bpln_catia(model, jent, 90, stype, &plane);
    return read_draw_ditto(model, jent, 0, packed(model, col), store, ids, plane);
}
