// The volume pass: volume elements that no exact solid claimed, each read
// by the volume reader into one B-rep solid; a volume the reader rejects is
// read again face by face when faces are wanted.
#include "catia4_read/solids/solid_passes.h"

#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/face_entity.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

namespace {
// Walks the volume elements of a model and appends one solid per volume to the store, falling back
// to single faces when the volume reader returns a negative result and the face mask is on. The
// entity count taken before each read serves as the id of the new solid, and name, mass
// properties, colour, visibility and healing all hang on it. The id map ties CATIA elements to
// stored entities and keeps a face from being read twice. Rejected and open volumes show up in the
// shared read_status, not in the return value.
enum { MASK_FACE = 7, MAX_REFS = 50000 };

bool debug4(void)
{
    return translator_options.debug_level == 4;
}
}  // namespace

// Follows the volume's chain of references, each looked up from the one before. A broken chain
// (-1), an unreadable element (-19) or one that is not a face (-20) stops the walk; faces stored
// up to then stay.
int RD_volume_faces_CATIA(int model, int jvol, cat_id_map *gco_ids, gco_block *store)
{
    if (debug4())
        progress_debug("Debug: in RD_volume_faces_CATIA()\n");
    // Set to the entity count here and again at the end. The error paths leave the loop by break,
    // not return, so that the second setting is always reached.
    item_start = store->num_ents;
    const int bound = cat_id_bound(gco_ids);
    int result = 0, after = 0;
    // The bound also ends a chain of references that runs in a circle.
    for (int step = 0; step < MAX_REFS; ++step) {
        int face = 0, end = 0, ier = 0;
        get_cat_next_ref(0, jvol, after, &face, &end, &ier);
        if (ier != 0) {
            progress_error("Error: whilst processing volume faces %d, error %d\n", jvol, ier);
            result = -1;
            break;
        }
        if (end || face <= 0)
            break;
        // Advanced before any continue, or a skipped face would be fetched again and again.
        after = face;
        // Only -1 means the face has no map entry yet; any other value means it was dealt with
        // before, for instance through a neighbouring volume.
        if (face >= bound || cat_id_of(gco_ids, face) != -1)
            continue;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, inherited = 0;
        if (entity_info(model, face, &ptype, &stype, &lmat, &lay, &sho, &col, &inherited) != 0) {
            progress_error("Error: Volume %d face %d processing failed \n", jvol, face);
            result = -19;
            break;
        }
        if (ptype != 6) {
            progress_error("Error: volume %d face %d is not face\n", jvol, face);
            result = -20;
            break;
        }
        if (RD_face_entity_CATIA(model, face, lmat, lay, gco_ids, store) < 0) {
            progress_error("Error: whilst reading face %d of volume %d\n", face, jvol);
            // One unreadable face does not stop the others, and the return value does not show it.
            continue;
        }
        // The map is asked again because the reader enters the new id there; without a positive id
        // there is no entity to name or colour.
        const int id = cat_id_of(gco_ids, face);
        if (id <= 0)
            continue;
        char name[CAT_IDENT_SIZE];
        if (get_cat_tag_text(model, face, name) > 0)
            add_tag_attribute(store->gco_data, id, name);
        add_colour_attribute(store->gco_data, id, 100, solid_packed_colour(model, col));
    }
    item_start = store->num_ents;
    return result;
}

// Returns -2 only when the walk itself fails, and 0 otherwise, even if volumes were rejected.
int read_vol_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids)
{
    const int rounds = cat_element_walk_rounds();
    const int types[1] = {7};
    solid_pass_element el{};
    int failures = 0, round = 0;
    // el is both the result and the cursor of the walk, so it must live across rounds; a negative
    // jent ends it.
    for (; round < rounds && el.jent >= 0; ++round) {
        const int taken = next_solid_pass_element(model, ids, store, draft_count, draft_ids, types, 1, &el);
        if (taken < 0)
            return -2;
        if (taken == 0)
            continue;
        const int jent = el.jent, col = el.col;
        // Must be taken before the read, since the reader appends at the end of the store.
        const int first = store->num_ents;
        const int result = RD_volume_CATIA(model, jent, ids, col, store);
        char name[CAT_IDENT_SIZE];
        get_cat_tag_text(model, jent, name);
        if (result >= 0) {
            // A result of 1 or more is still a stored body, but an open one: it is kept and named,
            // and only the status tells.
            if (result >= 1) {
                progress_error("Error: processing body %d transfering as open solid\n", jent);
                translator_options.read_status = 1;
            }
            set_tag_attribute(store->gco_data, first, name);
            if (translator_options.mprops) {
                double values[5];
                if (add_element_mprops(model, jent, store->gco_data, first, values) != 0)
                    progress_warning("Warning: No mass props available for volume %s catia id %d\n", name, jent);
                else
                    print_solid_mprops("Mass props for volume", name, jent, values, false);
            }
            progress_read_ents("Catia volume %s catia id %d gco entid %d\n", name, jent, first);
        } else {
            progress_error("Error: processing body %d\n", jent);
            if (ent_type_mask[MASK_FACE] >= 1) {
                progress_error("Re read body %d as separate faces\n", jent);
                RD_volume_faces_CATIA(model, jent, ids, store);
            }
            // Counted even when the faces are then read one by one, so the status still becomes 1.
            ++failures;
        }
        keep_cat_show_state(store, first, el.sho, 0);
        // If nothing was appended, first is one past the last entity and must not be given
        // attributes.
        if (store->num_ents > first) {
            add_colour_attribute(store->gco_data, first, 100, solid_packed_colour(model, col));
            dr_vis_attr(model, store->gco_data, first, first, jent, nullptr, 0, 0, 0, nullptr);
            heal_solid_degenerate_surfaces(store, first);
        }
    }
    // A jent that is still not negative means the rounds ran out before the walk reached its end.
    if (el.jent >= 0)
        cat_walk_unfinished("the volumes pass", round);
    if (failures > 0)
        translator_options.read_status = 1;
    return 0;
}
