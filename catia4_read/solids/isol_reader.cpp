// Isolated (facetted) solids: each body of the element's polyhedral data
// becomes one FCETSOL through the element reader, named, coloured and,
// for a single body, given its mass properties.
#include "catia4_read/solids/isol_reader.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/fsol_transformers.h"

#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// INVALID_DATA is the one error code that gets a message of its own; PSOL_ISOL is the kind given
// to the primitive record.
enum { INVALID_DATA = 1889, PSOL_ISOL = 15 };

// A null map or an element outside its bounds is passed over without an error.
void set_map(cat_id_map *gco_ids, int element, int id)
{
    if (gco_ids && element > 0 && element < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, element, id);
}

// Builds the FCETSOL of one body's data into the next entry; its id, or -1.
int build_fsol(int model, int jent, std::vector<double> &data, int lmat, int ptype, int stype, int lay, int usage,
               gco_block *store)
{
    const int id = reserve_cat_entry(store);
    if (id < 0)
        return -1;
    // The address is taken after the reservation, so it holds even if reserving moves the array.
    gco_data *entry = &store->gco_data[id];
    *entry = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    if (dr_cat_ent(model, jent, data.data(), lmat, ptype, stype, lay, usage, entry) != 0) {
        // A failed entry is marked free again, and num_ents is not raised to take it in.
        entry->he_id = GCO_ID_FREE;
        return -1;
    }
    // Every body of an element gets the same he_id, so it is the returned id that tells them
    // apart.
    entry->he_id = jent;
    entry->tg_id = 0;
    store->num_ents = id + 1;
    return id;
}

// The data of body n (from 1) of a multi-body solid; 0 or the error.
int body_data(int jent, int n, std::vector<double> &data, int *lmat)
{
    int size = 0, ier = 0;
    get_isol_body_size_catia(jent, n, &size, &ier);
    if (ier != 0)
        return -1;
    // One double more than the size, so that data.data() points at real storage even for a size of
    // 0.
    data.assign(size_t(size) + 1, 0.0);
    read_isol_body_catia(jent, n, &size, data.data(), &ier);
    *lmat = size;
    // The code is passed on unchanged, so that body_data_error can tell 1889 from the rest; a
    // failed size lookup gives -1 and the general message.
    return ier;
}

void body_data_error(int ier)
{
    if (ier == INVALID_DATA)
        progress_error("Error: multi-body isolated solid data is invalid\n");
    else
        progress_error("Error: processing multi-body isolated solid data\n");
}
}  // namespace

// The size is zeroed before the lookup, so a failure that writes nothing leaves 0 and not an old
// value.
void get_isol_body_size_catia(int solid, int body, int *size, int *ier)
{
    *size = 0;
    *ier = cat_polyhedral_body_size(solid, body, size);
}

// The buffer needs room for *size double words, which body_data learns from
// get_isol_body_size_catia first. *size is read and not changed.
void read_isol_body_catia(int solid, int body, int *size, double *buffer, int *ier)
{
    *ier = cat_polyhedral_body_desc(solid, body, reinterpret_cast<unsigned char *>(buffer), *size);
}

// A single body is read from the element's own data, several are read body by body; both ways go
// through build_fsol, after which the new entry gets its map entry, name and colour.
int RD_isol_CATIA(int model, int jent, cat_id_map *gco_ids, gco_block *store)
{
    if (translator_options.debug_level == 4)
        progress_debug("Debug: in RD_isol_CATIA \n");
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, inherited = 0;
    const int info = entity_info(model, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &inherited);
    if (info != 0) {
        progress_error("Error: in isolated solid processing read %d\n", jent);
        return info;
    }
    char name[CAT_IDENT_SIZE];
    const bool named = get_cat_tag_text(model, jent, name) > 0;
    const int colour = solid_packed_colour(model, col);
    int nbodies = 0, cier = 0;
    count_isol_bodies_catia(model, jent, &nbodies, &cier);
    // A failed count is not an error: the element is then read as one body, as with a count of 0
    // or 1.
    if (cier != 0 || nbodies < 2) {
        if (translator_options.debug_level == 4)
            progress_debug("Debug: in RD_isol_CATIA single body solid\n");
        std::vector<double> data(size_t(lmat > 0 ? lmat : 1) + 1, 0.0);
        // Copies, because dr_cat_data takes addresses; the size it leaves is the one build_fsol
        // decodes.
        int size = lmat, ier = 0, element = jent;
        dr_cat_data(&model, &element, &size, data.data(), &ier);
        if (ier != 0) {
            progress_error(ier == INVALID_DATA ? "Error: isolated solid data is invalid\n"
                                               : "Error: processing isolated solid data\n");
            release_cat_facet_colours();
            return -1;
        }
        const int id = build_fsol(model, jent, data, size, ptype, stype, lay, 'n', store);
        // Released before the id is tested, so that a failed build gives the facet colours back
        // too.
        release_cat_facet_colours();
        if (id < 0) {
            report_ent_error_catia(model, jent, ptype);
            translator_options.read_status = 1;
            return -1;
        }
        set_map(gco_ids, jent, id);
        print_ent_progress_catia(model, jent, lay, "solid", id);
        gco_data *entries = store->gco_data;
        add_colour_attribute(entries, id, 100, colour);
        if (named)
            add_tag_attribute(entries, id, name);
        if (translator_options.mprops) {
            double values[5];
            // Missing mass properties only bring a warning; the solid stays and the result is
            // still 0.
            if (add_element_mprops(model, jent, entries, id, values) != 0) {
                progress_warning("Warning: No mass props available for facetted solid ");
                progress_continue("%s\ncatia id %d\n", name, jent);
            } else {
                print_solid_mprops("Mass props for solid", name, jent, values, true);
            }
        }
        return 0;
    }
    for (int n = 1; n <= nbodies; ++n) {
        std::vector<double> data;
        int size = 0;
        int sier = 0;
        // Asked here for a message of its own; body_data asks again when it sizes the buffer.
        get_isol_body_size_catia(jent, n, &size, &sier);
        if (sier != 0) {
            progress_error("Error: multi body isolated solid data error\n");
            return -1;
        }
        const int ier = body_data(jent, n, data, &size);
        if (ier != 0) {
            body_data_error(ier);
            return -1;
        }
        const int id = build_fsol(model, jent, data, size, ptype, stype, lay, 'n', store);
        if (id < 0) {
            progress_error("Error: isolated solid data read - catia id %d type %d\n", jent, ptype);
            return -1;
        }
        // Each body overwrites the map entry of the one before: bodies stored as 7, 8 and 9 leave
        // the element mapped to 9.
        set_map(gco_ids, jent, id);
        print_ent_progress_catia(model, jent, lay, "multi-body solid", id);
        gco_data *entries = store->gco_data;
        if (named)
            add_tag_attribute(entries, id, name);
        if (translator_options.mprops) {
            progress_warning("Warning: Unable to read mass props for facetted solid %s", name);
            progress_continue("catia id %d as consists of more than 1 Body\n", jent);
        }
        add_colour_attribute(entries, id, 100, colour);
    }
    return 0;
}

// For each body the facetted solid is built and moved, and then a primitive under the csg element
// is made to name it. The first error ends the run, and nothing here removes the entries made
// before it.
void RD_isol_prim_CATIA(int model, int csg, int isol, int nbodies, const double a[12], const double b[12],
                        cat_id_map *gco_ids, gco_block *store, int *ier)
{
    *ier = 0;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, inherited = 0;
    const int info = entity_info(model, isol, &ptype, &stype, &lmat, &lay, &sho, &col, &inherited);
    if (info != 0) {
        progress_error("Error: in isolated solid processing read %d\n", isol);
        *ier = info;
        return;
    }
    char name[CAT_IDENT_SIZE];
    const bool named = get_cat_tag_text(model, isol, name) > 0;
    const int colour = solid_packed_colour(model, col);
    for (int n = 1; n <= nbodies; ++n) {
        std::vector<double> data;
        int size = 0, sier = 0;
        get_isol_body_size_catia(isol, n, &size, &sier);
        if (sier != 0) {
            progress_error("Error: multi body isolated solid data error\n");
            *ier = -1;
            return;
        }
        const int rier = body_data(isol, n, data, &size);
        if (rier != 0) {
            body_data_error(rier);
            *ier = -1;
            return;
        }
        const int id = build_fsol(model, isol, data, size, ptype, stype, lay, 'g', store);
        if (id < 0) {
            progress_error("Error: in isolated solid data read - catia id %d type %d\n", csg, ptype);
            *ier = -1;
            return;
        }
        set_map(gco_ids, isol, id);
        gco_data *entries = store->gco_data;
        if (named)
            add_tag_attribute(entries, id, name);
        add_colour_attribute(entries, id, 100, colour);
        fsol *rd = static_cast<fsol *>(entries[id].entity);
        const int layout = get_fsol_data_format(&entries[id]);
        // The order matters, b before a, and || skips a when b fails. The transforms get the
        // address of rd and may replace the record, so the entry takes rd back on both paths.
        if (transform_fsol(layout, b, &rd) != 0 || transform_fsol(layout, a, &rd) != 0) {
            entries[id].entity = rd;
            progress_error("Error: in transformation of facetted solid\n");
            *ier = -1;
            return;
        }
        entries[id].entity = rd;
        psol *prim = create_psol(PSOL_FULL, int(PSOL_ISOL));
        if (!prim) {
            *ier = -1;
            return;
        }
        // The primitive refers to its facetted solid by gco id, so the solid has to be in the
        // store first.
        prim->prim_id = id;
        const int pid = append_cat_record(store, PRIMSOL, lay, 'y', 'n', prim, csg);
        if (pid < 0) {
            // The store has not taken the record over, so it is still ours to free.
            free_psol(&prim);
            *ier = -1;
            return;
        }
        // Reported for all bodies but the last: with 3 bodies, for 1 and 2.
        if (n < nbodies)
            progress_info("catia csol id %d - gco id %d - isolate primitive processed\n", csg, pid);
    }
}
