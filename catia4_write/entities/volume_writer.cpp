// The volume writer.
#include "catia4_write/entities/volume_writer.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/solids/volume_shells.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/skin_elements.h"
#include "catia4_write/elements/volume_elements.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/face_writer.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/record_boxes.h"

#include <cstdlib>
#include <vector>

namespace {
// The face display settings of the faces of a solid (no shading, no
// boundary, no isoparametric lines of their own), put back on every way
// out.
struct face_display_guard {
    cat_visu_class *face;
    // The three slots hold ints[5], ints[2] and ints[10] in that order, and the destructor relies
    // on the same pairing.
    int saved[3];
    explicit face_display_guard(cat_write_state *ws) : face(&ws->visu_settings[1])
    {
        saved[0] = face->ints[5];
        saved[1] = face->ints[2];
        saved[2] = face->ints[10];
        face->ints[5] = face->ints[2] = face->ints[10] = 0;
    }
    ~face_display_guard()
    {
        face->ints[5] = saved[0];
        face->ints[2] = saved[1];
        face->ints[10] = saved[2];
    }
};

// The second value counts as a colour only when the lookup succeeds and the first value is 1. In
// all other cases the result is 0, which is also what the colour table holds before it is filled.
int face_colour_of(gco_data *entries, int f)
{
    int32_t colour = 0, second = 0;
    return get_colour_attribute(entries, f, &colour, &second) == 0 && colour == 1 ? second : 0;
}

void log_face_written(cat_write_state *ws, int *model, gco_block *store, int f, int element)
{
    char ident[80] = "";
    int length = 0, ier = 0;
    get_ident_wr(ws, model, &element, &length, ident, int(sizeof ident), &ier);
    // The length is used as the precision of %.*s below. C treats a negative precision as none
    // given, so a failed lookup is turned into an empty ident.
    if (ier != 0 || length < 0)
        length = 0;
    // Converted in place before printing, because the ident of an MVS model is EBCDIC text.
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(ident, length, EBCDIC_TO_ASCII);
    progress_write_ents("gco id %d %s %d catia id %d ident %.*s ent type face\n", f, source_id_label,
                        store->gco_data[f].he_id, element, length, ident);
    if (ws->opts.debug_level == 4)
        progress_info("Face %d created\n", f);
}
}  // namespace

// Writes the faces first, then hands their ids to cat_create_volume in one call. One failed face
// is enough to drop the volume and fall back to a skin. The id must be a brep entry of the store
// with a header, since neither is checked here.
int wr_volume_catia(cat_write_state *ws, int *model, gco_block *store, int id, int vol_ids[3])
{
    gco_data *entries = store->gco_data;
    const brep *b = static_cast<const brep *>(entries[id].entity);
    // Only the presence of the variable counts, so setting it to an empty value also turns the
    // regrouping on.
    const bool sort_shells = getenv("KOV_QX_SORT_VOLUME") != nullptr;
    cat_solid_ctx &ctx = ws->solid_ctx;
    // An inverted box: the first three values start at 1000000 and the last three at -1000000, so
    // that the first real extents merged into it replace both ends.
    for (int k = 0; k < 3; ++k) {
        ctx.sol_extents[k] = 1000000.0;
        ctx.sol_extents[k + 3] = -1000000.0;
    }
    calc_brep_extents_in(entries, store->num_ents, id, ctx.sol_extents);
    face_display_guard display(ws);
    // Cleared for each solid, because the skin branch divides this sum by the number of faces
    // written to get a mean point.
    ws->face_point_sum[0] = ws->face_point_sum[1] = ws->face_point_sum[2] = 0.0;
    if (ws->opts.debug_level == 4)
        progress_debug("DEBUG in WR_solide_CATIA solid id %d\n", id);
    // Kept in a local because the same layer is set once more after the faces.
    int layer = entries[id].header->layer_number, ier = 0;
    set_cat_layer(ws, model, &layer, &ier);
    int total = 0;
    for (int s = 0; s < b->nshells; ++s)
        total += b->nfaces[s];
    if (total <= 0 || !b->faceid) {
        progress_error("Error: no faces in the solid - gco id %d not written\n", id);
        return -1;
    }
    // The solid's own grouping, or (asked for) faces regrouped into
    // connected shells; the record keeps its own.
    std::vector<int> counts(b->nfaces, b->nfaces + b->nshells);
    if (sort_shells) {
        int nshells = 0;
        int32_t *grouped = nullptr;
        // If the regrouping fails or gives no array, counts keeps the solid's own shells and the
        // writing goes on.
        if (split_volume_shells(total, b->faceid, entries, store->num_ents, &nshells, &grouped) == 0 && grouped)
            counts.assign(grouped, grouped + nshells);
        free(grouped);
    }
    // Must come before the two allocations, which overwrite the table pointers in the context.
    free_cat_solid_tables(ws);
    ctx.sol_face_sense = static_cast<int32_t *>(calloc(size_t(total > 0 ? total : 1), sizeof(int32_t)));
    ctx.sol_face_colour = static_cast<int32_t *>(calloc(size_t(total > 0 ? total : 1), sizeof(int32_t)));
    std::vector<int> element_ids;
    if (!ctx.sol_face_sense || !ctx.sol_face_colour) {
        progress_error("Error allocating memory space for Solide generation\n");
        progress_error("     solid %s %d\n", source_id_label, entries[id].he_id);
        return -1;
    }
    // One array with two halves: faces from 0 and companions from total. With 6 faces, the third
    // one written has its face id at 2 and its companion at 8.
    element_ids.assign(size_t(2 * total), 0);
    int written = 0, failed = 0;
    for (int k = 0; k < total; ++k) {
        const int f = b->faceid[k];
        // Each face may set its own tag ident. The saved one is restored straight after the face
        // call, also when that failed, so no tag carries over to the next face.
        char *saved = save_tag_ident(ws);
        if (ws->opts.use_tag && f >= 0 && f < store->num_ents)
            set_tag_ident_catia(ws, entries, f);
        int face_id = 0, companion = 0;
        // An index outside the store is never looked up. It gets status -1 and is counted as a
        // failed face.
        int status = f >= 0 && f < store->num_ents ? put_face_catia(ws, model, store, f, 1, &face_id, &companion) : -1;
        restore_tag_ident(ws, saved);
        // Status 0 with neither id also counts as a failure, while a face that yields just one of
        // the two is kept.
        if (status != 0 || (face_id <= 0 && companion <= 0)) {
            progress_error("Error creating subordinate face %s %d\n", source_id_label,
                           f >= 0 && f < store->num_ents ? entries[f].he_id : -1);
            failed++;
            continue;
        }
        // Indexed by written, not k, so a failed face leaves no gap and the ids, senses and
        // colours stay in step.
        element_ids[size_t(written)] = face_id;
        element_ids[size_t(total + written)] = companion;
        ctx.sol_face_sense[written] = static_cast<const face *>(entries[f].entity)->dirn;
        ctx.sol_face_colour[written] = face_colour_of(entries, f);
        if (face_id > 0)
            log_face_written(ws, model, store, f, face_id);
        written++;
    }
    // Makes the solid's layer current again for the skin or volume, whatever the faces set.
    set_cat_layer(ws, model, &layer, &ier);
    const bool split = translator_options.split_brep != 0;
    if (failed > 0 || split) {
        if (failed > 0)
            progress_error("Error creating volume due to earlier problems with %d subordinate faces\n", failed);
        // No volume will gather these faces, so each one is made visible as an element in its own
        // right.
        int on = 1;
        for (int k = 0; k < written; ++k)
            set_cat_show(ws, model, &element_ids[size_t(k)], &on, &ier);
        // With split_brep the visible faces are the wanted result, so no skin or volume follows
        // and vol_ids is left as the caller set it.
        if (split)
            return 0;
        // A skin of the faces that were written; none, and no reference
        // point, when none was.
        if (written > 0) {
            for (double &x : ws->face_point_sum)
                x /= written;
            std::vector<double> spare(size_t(written), 0.0);
            int skin = 0;
            cat_create_skin(ws, model, &written, element_ids.data(), spare.data(), ctx.sol_face_sense, &skin, &ier);
            if (ier == 0)
                progress_info("      Created as skin instead\n");
        }
        return -5;
    }
    if (ws->opts.debug_level == 4) {
        progress_debug("DEBUG in WR_solide_CATIA nbdom %d nbfac [", int(counts.size()));
        for (int c : counts)
            progress_continue("%d,", c);
        progress_continue("]\n                         jfac [");
        for (int k = 0; k < written; ++k)
            progress_continue("%d,", element_ids[size_t(k)]);
        progress_continue("]\n");
    }
    // The companions follow the faces directly.
    if (written < total)
        element_ids.erase(element_ids.begin() + written, element_ids.begin() + total);
    int nshells = int(counts.size());
    // The counts cut the list of faces into shells: counts of 4 and 2 give the first four ids to
    // one shell and the next two to another.
    cat_create_volume(ws, model, &nshells, counts.data(), element_ids.data(), vol_ids, &ier);
    if (ier != 0) {
        progress_error("Error %d creating volume from faces\n", ier);
        return -99;
    }
    int result = 0;
    // Only the first of the three ids is hidden. If that fails the volume still exists, and the
    // ier becomes the return value.
    if (entries[id].header->visible == 'n') {
        int off = 0;
        set_cat_show(ws, model, &vol_ids[0], &off, &ier);
        if (ier != 0) {
            progress_warning("Warning failed to noshow volumn\n");
            result = ier;
        }
    }
    return result;
}
