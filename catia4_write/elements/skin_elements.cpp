// Skin elements.
#include "catia4_write/elements/skin_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_write/file/record_frame.h"

#include <vector>

namespace {
// Writes a skin as a DATA record with the face orientations and an INDEX entry that points at the
// faces. cat_create_skin builds the record first for its size, then resolves the face ids to
// pointers, builds the entry and appends both. A status from an earlier step skips the later
// builders but still goes through append_cat_element with whatever buffers exist.
int build_cat_skin_data(cat_write_state *ws, int n, const int *orientations, unsigned char **rec, int *size)
{
    const cat_visu_class &skin = ws->visu_settings[4];
    const int mvs = ws->opts.mvs_model;
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_SKI, ident);
    cat_rec r;
    cat_rec_begin(&r, mvs, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    if (skin.ints[0])
        put_cat_ident_display_at(&r, ws->face_point_sum);
    cat_rec_sub(&r, 31);
    cat_rec_float(&r, 0.0);
    cat_rec_float(&r, 0.0);
    // Two zero floats come before the orientations, so faces with +1 and -1 give 0, 0, 1, -1.
    for (int i = 0; i < n; ++i)
        cat_rec_float(&r, double(orientations[i]));
    // One of these three switches is enough to write all three display groups, since they share a
    // single sub-record.
    if (skin.ints[2] || skin.ints[7] || skin.ints[10]) {
        cat_rec_sub(&r, 177);
        cat_rec_word(&r, 1);
        put_cat_display_bytes(&r, skin.ints[9], skin.ints[10], 2, skin.ints[12]);
        cat_rec_double(&r, skin.doubles[2]);
        cat_rec_double(&r, skin.doubles[3]);
        put_cat_display_bytes(&r, skin.ints[1], skin.ints[2], 2, skin.ints[3]);
        put_cat_display_bytes(&r, skin.ints[6], skin.ints[7], 2, skin.ints[8]);
    }
    if (skin.ints[5])
        put_cat_shading_body(&r, skin.doubles[0], skin.doubles[1], 65);
    return end_cat_rec_with_vis(ws, &r, true, rec, size);
}
}  // namespace

void cat_create_skin(cat_write_state *ws, int *, const int *n, const int *face_ids, const double *,
                     const int *orientations, int *skin, int *ier)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    *ier = build_cat_skin_data(ws, *n, orientations, &rec, &size);
    if (*ier == 0) {
        std::vector<int32_t> pointers;
        *ier = list_cat_element_pointers(ws, face_ids, *n, &pointers);
        cat_index_fields f = cat_element_entry_fields(ws, 13, 0, size);
        f.pointer_count = *n;
        // The entry borrows the vector's storage, so pointers must live until
        // build_cat_chained_entry has run.
        f.pointers = pointers.data();
        if (*ier == 0)
            *ier = build_cat_chained_entry(ws, &f, 1, &entry);
    }
    // Noted before the append; the caller's skin is set only once the append succeeds.
    int element = ws->next_data_addr;
    *ier = append_cat_element(ws, *ier, rec, entry);
    if (*ier == 0)
        *skin = element;
}

void cscte2(int *, int *, int *, int *) {}
