// Skins and skin definitions: every face of a skin is read by the face
// reader for the skin's open solid, the faces are sewn by shared curves,
// and the open solid carries the skin's name, colour and sewing tolerance.
#include "catia4_read/solids/skin_reader.h"

#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/face_entity.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/face_sewing.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/solids/surface_check_points.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// MAX_REFS caps the reference walk of an SKD, so a chain that never reports its end still stops.
// NO_REFS is the walk's own code that becomes SKD_NO_HISTORY when it comes before any reference
// was seen. FATAL is the one result of RD_skin_CATIA that makes read_skin_gco stop the whole pass
// instead of counting a failed skin.
enum { MAX_REFS = 50000, NO_REFS = 1997, FATAL = -5000 };

bool debug4(void)
{
    return translator_options.debug_level == 4;
}

// Adds the colour, and when the add answers -2 sets it on the attribute instead. A later call can
// so replace the colour a face was given while the skin was being read.
void give_colour(gco_data *entries, int id, int colour)
{
    if (add_colour_attribute(entries, id, 100, colour) == -2)
        set_colour_attribute(entries, id, 100, colour);
}

// Header and entity are tested before the type because an entry may have been reserved or left
// without them; the type is read through the header.
bool entry_of(const gco_data *entries, int id, int type)
{
    return entries[id].header && entries[id].entity && entries[id].header->entity_type == type;
}

// The three lists of a skin, freed when it is done.
struct skin_lists {
    // 0 means no list was made. A skin read from a single face never fills these, and the
    // destructor then frees nothing.
    int faces = 0, orientations = 0, offsets = 0;
    ~skin_lists()
    {
        int ier = 0;
        for (int list : {faces, orientations, offsets})
            if (list > 0)
                cat_list_free(list, &ier);
    }
};

// Drops the skin's entries from first on and forgets what they read.
void give_up_skin(gco_block *store, int first, int skin, cat_id_map *gco_ids)
{
    // The end is taken before num_ents is cut back, and the map is cleared before the entries are
    // freed, since the map is reached through the elements the entries belong to. Setting num_ents
    // and item_start to first lets the next item reuse the same places. With skin 0 the skin's own
    // map entry stays as it was.
    const int end = store->num_ents;
    forget_item_ids(store->gco_data, first, end, gco_ids);
    free_item_entries(store->gco_data, first, end);
    store->num_ents = first;
    item_start = first;
    if (skin > 0 && skin < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, skin, 0);
}

double sewing_tolerance(void)
{
    return translator_options.ident_curve_tol > 0 ? translator_options.ident_curve_tol : 0.1;
}

// Colours the skin's whole item: the open solid, its faces with their
// surfaces and its edges with their curves.
void colour_skin(int model, gco_data *entries, int first, int end, int colour, int inherited, const char *name)
{
    // An inherited colour 1 is passed on as 0; colour 1 set on the skin itself goes through
    // unchanged.
    const int c = solid_packed_colour(model, inherited && colour == 1 ? 0 : colour);
    // False only when face colours are wanted and the skin's colour is inherited. Then only the
    // open solid is coloured here, and the faces keep the colour they got in RD_skin_CATIA.
    const bool members = !(translator_options.face_colours && inherited);
    for (int id = first; id < end; ++id) {
        if (id == first) {
            if (add_colour_attribute(entries, id, 100, c) == -1)
                progress_error("Error: setting colour for skin %s gco entity %d\n", name, id);
        } else if (entry_of(entries, id, FACE)) {
            if (translator_options.surf_check)
                check_face_surface_facets(model, entries, id);
            if (members) {
                give_colour(entries, id, c);
                // The surface number is used only when it lies below end and its entry has a
                // header, so a face without a surface is coloured alone.
                const int surface = static_cast<const face *>(entries[id].entity)->surfid;
                if (surface > 0 && surface < end && entries[surface].header)
                    give_colour(entries, surface, c);
            }
        } else if (entry_of(entries, id, EDGE) && members) {
            give_colour(entries, id, c);
            const edge *e = static_cast<const edge *>(entries[id].entity);
            if (e->ent_type == EDGE && e->curvid > 0 && e->curvid < end && entries[e->curvid].header)
                give_colour(entries, e->curvid, c);
        }
    }
}

}  // namespace

int RD_skin_CATIA(int model, int skin, int skip_non_faces, int colour, int inherited, int reader_type,
                  cat_id_map *gco_ids, gco_block *store, double accum[5])
{
    // The open solid's entry is reserved before any face is read, so it comes first in the item
    // and its number can be handed to the face reader. Its entity and header are made only after
    // the faces are sewn; until then both pointers are null.
    const int first = reserve_cat_entry(store);
    if (first < 0)
        return FATAL;
    store->gco_data[first] = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    store->num_ents = first + 1;
    item_start = first;
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA()\n");
    // The presence of the variable alone turns sewing off, even when its value is empty.
    const bool sew = getenv("QX_DONT_CHECK_CATIA_SKINS") == nullptr;
    const int bound = cat_id_bound(gco_ids);

    skin_lists lists;
    int count = 0, ier = 0;
    if (reader_type == 13) {
        get_cat_skin_faces(model, skin, &lists.faces, &lists.orientations, &lists.offsets, &ier);
        if (ier == 0) {
            int noffsets = 0;
            const float *offsets = static_cast<const float *>(cat_list_items(lists.offsets, &noffsets));
            cat_list_items(lists.faces, &count);
            // One offset is enough to leave out the whole skin, and its sign does not matter:
            // offsets 0, 0, -0.5 give SKIN_OFFSET, while 0.000001 passes as zero.
            for (int i = 0; i < noffsets && offsets; ++i)
                if (std::fabs(double(offsets[i])) > 1e-5)
                    ier = SKIN_OFFSET;
        }
    } else {
        // Any other reader type has no lists: the element itself is the one face, with orientation
        // 1.
        count = 1;
    }
    if (ier != 0 || count == 0) {
        // Only the reserved entry exists at this point and it owns nothing, so stepping num_ents
        // back is enough.
        store->num_ents = first;
        item_start = first;
        if (ier != 0 && ier != SKIN_OFFSET && count >= 1)
            return -1;
        if (ier == SKIN_OFFSET) {
            progress_warning("\n");
            progress_continue("Warning: Limit 2 Offset Skin %d not processed\n\n", skin);
        } else {
            progress_warning("\n");
            progress_continue("Warning: SKD %d sub-entity found with no faces\n\n", skin);
        }
        // 0 in the map marks the element as dealt with but without an entry.
        // next_solid_pass_element takes only elements whose map value is negative, so this skin is
        // not offered again.
        if (skin < bound)
            set_cat_id(gco_ids, skin, 0);
        // A skipped skin also gives 0. read_skin_gco tells it from a skin that was read by
        // num_ents not having grown.
        return 0;
    }

    int nmembers = 0, norient = 0;
    const int32_t *members =
        reader_type == 13 ? static_cast<const int32_t *>(cat_list_items(lists.faces, &nmembers)) : nullptr;
    const int32_t *orientations =
        reader_type == 13 ? static_cast<const int32_t *>(cat_list_items(lists.orientations, &norient)) : nullptr;
    // Only faces read go into the list: a member skipped leaves no hole.
    std::vector<int32_t> faces;
    for (int i = 0; i < count; ++i) {
        const int member = reader_type == 13 ? members[i] : skin;
        const int orientation = orientations && i < norient ? orientations[i] : 1;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, face_inherited = 0;
        if (entity_info(model, member, &ptype, &stype, &lmat, &lay, &sho, &col, &face_inherited) != 0) {
            progress_error("Error Skin %d face %d processing failed\n", skin, member);
            give_up_skin(store, first, 0, gco_ids);
            return -19;
        }
        if (ptype != 6) {
            // RD_skd_CATIA asks for such members to be passed over, while read_skin_gco passes 0
            // and so loses the whole skin on the first one.
            if (skip_non_faces)
                continue;
            progress_error("Error: skin %d face %d is not face\n", skin, member);
            give_up_skin(store, first, 0, gco_ids);
            return -20;
        }
        // The same accum goes to each face, so the sums build up over the skin, and over all skins
        // of an SKD.
        const int r = RD_face_CATIA(model, member, lmat, lay, first, gco_ids, store, accum);
        if (r < 0) {
            progress_error("Error: whilst reading face %d for skin %d\n", member, skin);
            // The map entries of what the skin read go through each entry's
            // own element, so that a failed skin costs its own size only.
            const int end = store->num_ents;
            forget_item_ids(store->gco_data, item_start, end, gco_ids);
            for (int id = item_start; id < end; ++id)
                if (store->gco_data[id].header || store->gco_data[id].entity)
                    delete_gco_entity(store->gco_data, id);
            store->num_ents = first;
            item_start = first;
            if (skin < bound)
                set_cat_id(gco_ids, skin, 0);
            // The shift keeps face failures apart from this function's own codes: a face result of
            // -1 comes back as -101, not as the -1 of a failed sewing.
            return r - 100;
        }
        // The face is found again through the map, where the face reader leaves its entry number.
        // A face that gave no FACE entry is passed over without failing the skin.
        const int face_id = member < bound ? cat_id_of(gco_ids, member) : -1;
        if (face_id <= 0 || !entry_of(store->gco_data, face_id, FACE))
            continue;
        // A skin colour that is not inherited goes to all its faces. Otherwise a face takes it
        // only when its own colour is inherited too and face colours are not asked for; with skin
        // colour 5 and a face's own colour 3, that face gets 3 here.
        const bool take_skin = inherited == 0 || (face_inherited && !translator_options.face_colours);
        const int face_colour = take_skin ? colour : col;
        static_cast<face *>(store->gco_data[face_id].entity)->dirn = orientation;
        if (add_colour_attribute(store->gco_data, face_id, 100, solid_packed_colour(model, face_colour)) == -1)
            progress_error("Error: setting colour for face %d for skin %d", member, first);
        faces.push_back(face_id);
    }
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA() after loop thro faces\n");
    // Taken only after the loop: reading faces adds entries and the store may be reallocated, so a
    // pointer held across the loop could go stale.
    gco_data *entries = store->gco_data;
    int ngco = store->num_ents;
    // Faces that cannot be sewn cost the whole skin, while a failure of the closed surface check
    // after it is only reported and the skin is kept.
    if (sew && util_skin_sort(int(faces.size()), faces.data(), entries, ngco) != 0) {
        give_up_skin(store, first, skin, gco_ids);
        return -1;
    }
    if (align_shared_closed_surfaces(int(faces.size()), faces.data(), entries, ngco) != 0)
        progress_error("Error: in closed face checks, data may be incorrect\n");
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA() after util_skin_sort()\n");
    // One shell holds all the faces, so the array of face counts has a single element, for
    // instance {12} for twelve faces.
    const int32_t nfaces[1] = {int32_t(faces.size())};
    entries[first].entity = create_bsolid(2400, 1, 1, nfaces, faces.data());
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA() after create_bsolid()\n");
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
    entity_info(model, skin, &ptype, &stype, &lmat, &lay, &sho, &col, &adj);
    entries[first].header = create_entity_header(HEADER_FIELDS, OPENSOL, lay, 'm', 'y', 'y', 'n');
    // When only one of the two could be made, it already hangs on the entry and is released with
    // the rest of the item.
    if (!entries[first].entity || !entries[first].header) {
        give_up_skin(store, first, skin, gco_ids);
        return FATAL;
    }
    // For a single face read as a skin, element and member are the same number, so this replaces
    // the face's entry number in the map by the open solid's. It must come after the loop that
    // looks the face up.
    if (skin < bound)
        set_cat_id(gco_ids, skin, first);
    entries[first].he_id = skin;
    set_sewing_tolerance_attr(entries, first, sewing_tolerance());
    char name[CAT_IDENT_SIZE];
    if (get_cat_tag_text(model, skin, name) > 0)
        set_tag_attribute(entries, first, name);
    // Marks only a true skin that ended with one face; a lone face read as a skin is not marked.
    if (reader_type == 13 && faces.size() == 1)
        add_single_face_skin_attr(entries, first);
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA() after util_vol_io()\n");
    // The end passed is the count taken after the last face. The first entry is the open solid,
    // the only one coloured whatever the options are.
    colour_skin(model, entries, first, ngco, colour, inherited, name);
    item_start = store->num_ents;
    return 0;
}

// Follows the references one by one, each call starting from the last one found, and keeps those
// that are skins of the right visibility.
void get_skd_skins_catia(int model, int kind, int take_hidden, int skd, int *list, int *ier)
{
    (void)model;
    *ier = 0;
    int after = 0, seen = 0, taken = 0;
    for (int step = 0; step < MAX_REFS; ++step) {
        int next = 0, end = 0, rier = 0;
        get_cat_next_ref(0, skd, after, &next, &end, &rier);
        // The missing-reference code means an empty history only on the first step; after a
        // reference has been seen it is returned as it is, like other errors.
        if (rier != 0) {
            *ier = rier == NO_REFS && seen == 0 ? SKD_NO_HISTORY : rier;
            return;
        }
        if (end || next <= 0)
            break;
        // Counted and stepped over before the filters, so that a rejected reference still moves
        // the walk on. References of other types count as seen: three references with no skin
        // among them give SKD_ALL_HIDDEN, not SKD_NO_HISTORY.
        ++seen;
        after = next;
        int ptype = 0, stype = 0, spare = 0, tier = 0;
        cirtps(&model, &next, &ptype, &stype, &spare, &tier);
        if (tier != 0 || ptype != 13 || kind != 3)
            continue;
        int show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, line = 0, vier = 0;
        cirvis(0, next, &show, &pick, &colour, &blank, &thickness, &line, &vier);
        if (!take_hidden && show != 1)
            continue;
        cat_list_add(4, list, &next);
        ++taken;
    }
    if (seen == 0)
        *ier = SKD_NO_HISTORY;
    else if (taken == 0)
        *ier = SKD_ALL_HIDDEN;
}

int RD_skd_CATIA(int model, int skd, int colour, int inherited, cat_id_map *gco_ids, gco_block *store, double accum[5])
{
    // Stays 1 while the skins are read and has to go back to 0 on each way out, including the
    // early return in the loop.
    cat_skin_reading = 1;
    if (debug4())
        progress_debug("Debug: in RD_skin_CATIA()\n");
    int list = 0, ier = 0;
    get_skd_skins_catia(model, 3, 0, skd, &list, &ier);
    int code = ier, read = 0;
    if (ier == 0) {
        int count = 0;
        const int32_t *items = static_cast<const int32_t *>(cat_list_items(list, &count));
        // Copied because RD_skin_CATIA makes and frees lists of its own while this loop runs.
        std::vector<int32_t> skins(items, items + count);
        for (int32_t skin : skins) {
            int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, skin_inherited = 0;
            if (entity_info(model, skin, &ptype, &stype, &lmat, &lay, &sho, &col, &skin_inherited) != 0) {
                progress_error("Error: Skd %d %d processing failed\n", skd, skin);
                cat_list_free(list, &ier);
                cat_skin_reading = 0;
                return -19;
            }
            // A skin without a colour takes the SKD's, together with whether that one was
            // inherited.
            if (col == 0) {
                col = colour;
                skin_inherited = inherited;
            }
            // The first result other than 0 ends the loop, and the skins after it are not tried. A
            // skin left out with a warning gives 0 and counts as read.
            code = RD_skin_CATIA(model, skin, 1, col, skin_inherited, ptype, gco_ids, store, accum);
            if (code != 0)
                break;
            ++read;
        }
    }
    int result = -1;
    if (read > 0) {
        // One skin read is enough for 0: when the third of four fails, the first two stay in the
        // store and the SKD still counts as read.
        result = 0;
    } else if (code == SKD_NO_HISTORY || code == 0) {
        progress_warning("Warning: SKD found with no history\n");
        result = code;
    } else if (code == SKD_ALL_HIDDEN) {
        progress_warning("Warning: SKD found with all subordinate entities in NOSHOW\n");
        result = SKD_ALL_HIDDEN;
    }
    if (list > 0)
        cat_list_free(list, &ier);
    cat_skin_reading = 0;
    return result;
}

int read_skin_gco(int model, int workspace, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids)
{
    (void)workspace;
    const int rounds = cat_element_walk_rounds();
    const int types[2] = {13, 35};
    solid_pass_element el{};
    int failures = 0, round = 0;
    // The search keeps its place in el.jent, which turns negative at the end of the walk; the
    // round limit stops a walk that never gets there.
    for (; round < rounds && el.jent >= 0; ++round) {
        const int taken = next_solid_pass_element(model, ids, store, draft_count, draft_ids, types, 2, &el);
        if (taken < 0)
            return -2;
        if (taken == 0)
            continue;
        const int jent = el.jent, ptype = el.ptype, col = el.col, inherited = el.inherited;
        double accum[5] = {0, -1, 0, 0, 0};
        // The entry that the name, display attributes and mass properties go on after the read.
        // For an SKD it belongs to the first skin read.
        const int first = store->num_ents;
        const int result = ptype == 13 ? RD_skin_CATIA(model, jent, 0, col, inherited, 13, ids, store, accum)
                                       : RD_skd_CATIA(model, jent, col, inherited, ids, store, accum);
        if (result == FATAL)
            return -1;
        keep_cat_show_state(store, first, el.sho, 0);
        if (result < 0) {
            ++failures;
            continue;
        }
        // A positive result is an SKD that only gave a warning, and an unchanged count is a skin
        // left out; neither has an entry to name.
        if (result > 0 || store->num_ents <= first)
            continue;
        char name[CAT_IDENT_SIZE];
        if (get_cat_tag_text(model, jent, name) > 0)
            set_tag_attribute(store->gco_data, first, name);
        dr_vis_attr(model, store->gco_data, first, first, jent, nullptr, 0, 0, 0, nullptr);
        // The coordinates are sums weighted by area, so a positive area is needed before dividing:
        // area 200 and an x sum of 1000 give a centre at x = 5.
        if (translator_options.mprops && accum[1] > 0) {
            const double a = accum[1];
            const double values[5] = {accum[0], a, accum[2] / a, accum[3] / a, accum[4] / a};
            add_double_arr_attribute(store->gco_data, first, ATTR_MPROPS, "MPROPS", 5, values);
            progress_read_ents("Validation props for skin %s catia id %d\n", name, jent);
            progress_read_ents("    Surface Area %g\n", a);
            progress_read_ents("    X c.o.g.     %g\n", values[2]);
            progress_read_ents("    Y c.o.g.     %g\n", values[3]);
            progress_read_ents("    Z c.o.g.     %g\n", values[4]);
        }
        progress_read_ents("Catia skin %s catia id", name);
        progress_continue(" %d gco entid %d\n", jent, first);
    }
    // The rounds ran out before the walk reached its end, so elements may remain unread.
    if (el.jent >= 0)
        cat_walk_unfinished("the skins pass", round);
    // Failed skins show only in the read status; the pass itself still returns 0.
    if (failures > 0)
        translator_options.read_status = 1;
    return 0;
}
