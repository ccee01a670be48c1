// Volume elements and volume companion elements.
#include "catia4_write/elements/volume_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>

// Builds the volume element of a solid and, in the solide modes, its companions, all from one
// shared shell and face table. cat_create_volume gathers identifier, senses and table into a
// volume_parts and calls write_volume_element once per element; that picks the data builder,
// resolves the face pointers, builds the index entry and appends both. Box, colours and senses
// come from ws->solid_ctx, which must be filled beforehand, and the display sub-records follow the
// class 7 settings. The first failing step's code is carried through and stops the elements that
// would follow.
std::vector<unsigned char> make_cat_vol_table(int a, const int *nfaces, const int32_t *senses)
{
    int d = 0;
    for (int s = 0; s < a; ++s)
        d += nfaces[s];
    // The counts take 2 + 2a bytes: 1 or 2 shells put the senses at byte 8, while 3 shells fill 8
    // bytes exactly and put them at 16, so zero bytes always separate the two.
    const size_t from = size_t((a + 1) / 4) * 8 + 8;
    // One shell of 6 faces needs 8 + 6 = 14 bytes and gets 16.
    std::vector<unsigned char> t((from + size_t(d) + 7) / 8 * 8, 0);
    put_cat_half(t.data(), a);
    for (int s = 0; s < a; ++s)
        put_cat_half(t.data() + 2 + 2 * s, nfaces[s]);
    // The senses run on through the shells in order, with no gap between one shell and the next.
    for (int f = 0; f < d; ++f)
        t[from + size_t(f)] = static_cast<unsigned char>((senses[f] + 1) / 2);
    return t;
}

namespace {
// What the volume and its companions have in common. The pointers are borrowed from
// cat_create_volume and its caller; d must equal the sum of the a entries of nfaces.
struct volume_parts {
    int ident_length;
    const char *ident;
    const std::vector<unsigned char> *table;
    int a, d;
    const int *nfaces;
};

int build_cat_vol_data(cat_write_state *ws, const volume_parts &p, unsigned char **rec, int *size)
{
    const cat_visu_class &vol = ws->visu_settings[7];
    const cat_solid_ctx &ctx = ws->solid_ctx;
    const double u = effective_units_factor(ws->units);
    // The edge, isoparametric and shading sub-records are left out in a solide mode.
    const bool plain = ws->opts.solide_mode <= 0;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, p.ident, p.ident_length);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, p.table->data(), int(p.table->size()));
    if (vol.ints[0]) {
        cat_rec_sub(&r, 4);
        for (int h : {1, 5, 26368, 560})
            cat_rec_half(&r, h);
        // The extents hold one corner in 0 to 2 and the opposite one in 3 to 5, so this is the
        // middle of the box: 10 and 30 give 20.
        for (int k = 0; k < 3; ++k)
            cat_rec_double(&r, (ctx.sol_extents[k] + ctx.sol_extents[k + 3]) / 2.0);
        cat_rec_zeros(&r, 8);
    }
    // Either switch, edges shown or isoparametrics shown, brings the whole sub-record, which
    // carries the bytes of both.
    if (plain && (vol.ints[7] || vol.ints[10])) {
        cat_rec_sub(&r, 177);
        cat_rec_word(&r, 1);
        put_cat_display_bytes(&r, vol.ints[9], vol.ints[10], 2, vol.ints[12]);
        cat_rec_double(&r, 30.0);
        cat_rec_double(&r, 1000.0);
        cat_rec_word(&r, 0);
        put_cat_display_bytes(&r, vol.ints[6], vol.ints[7], 2, vol.ints[8]);
    }
    if (plain && vol.ints[5])
        put_cat_shading_body(&r, 0.2 / u, 100000.0 / u, 65);
    return end_cat_rec_with_vis(ws, &r, plain, rec, size);
}

// The companion: the box and one face record per face (kind 2), the shell
// table (kind 59); its floats are IEEE singles in every model form.
int build_cat_vol_comp_data(cat_write_state *ws, const volume_parts &p, unsigned char **rec, int *size)
{
    const cat_solid_ctx &ctx = ws->solid_ctx;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 2);
    cat_rec_word(&r, p.d);
    cat_rec_word(&r, p.a);
    cat_rec_word(&r, 0);
    cat_rec_half(&r, 91);
    cat_rec_half(&r, 0);
    // Both ends of one axis are written before the next axis, so the extents go out in the order
    // 0, 3, 1, 4, 2, 5.
    for (int axis = 0; axis < 3; ++axis)
        for (int end = 0; end < 2; ++end) {
            unsigned char f[4];
            put_cat_float(f, ctx.sol_extents[axis + 3 * end], 0);
            cat_rec_bytes(&r, f, 4);
        }
    // k runs on across the shells and is not reset. With shells of 2 and 3 faces, the first face
    // of the second shell has l = 1 and k = 2, giving shell number 2, the half 5 and the word 3.
    int k = 0;
    for (int l = 0; l < p.a; ++l)
        for (int m = 0; m < p.nfaces[l]; ++m, ++k) {
            const int colour = ctx.sol_face_colour ? ctx.sol_face_colour[k] : 0;
            cat_rec_half(&r, 3);
            cat_rec_half(&r, 1);
            // Colour 5 is stored as 0x80 and 4; no colour is stored as 0 and 0xFF.
            cat_rec_byte(&r, colour ? 0x80 : 0);
            cat_rec_byte(&r, (colour - 1) & 0xFF);
            for (int h : {65, l + 1, k + 3, 1, 1})
                cat_rec_half(&r, h);
            cat_rec_word(&r, k + 1);
            cat_rec_word(&r, 0);
        }
    cat_rec_sub(&r, 59);
    cat_rec_bytes(&r, p.table->data(), int(p.table->size()));
    return end_cat_rec_with_vis(ws, &r, false, rec, size);
}

int write_volume_element(cat_write_state *ws, const volume_parts &p, const int *face_ids, bool companion, int *id)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = companion ? build_cat_vol_comp_data(ws, p, &rec, &size) : build_cat_vol_data(ws, p, &rec, &size);
    std::vector<int32_t> faces, pointers;
    // For a companion the caller passes the second half of the id list, so these pointers lead to
    // the face companions.
    if (r == 0)
        r = list_cat_element_pointers(ws, face_ids, p.d, &faces);
    if (r == 0) {
        cat_index_fields f = cat_element_entry_fields(ws, companion ? 254 : 7, 0, size);
        if (companion) {
            f.flags = cat_display_byte(ws->cur_pick, ws->cur_show);
            f.colour_byte = 127;
            // A companion's list begins with two ring pointers holding its own address; the faces
            // follow them.
            pointers.assign(2, cat_tagged(CAT_TAG_RING, f.own_addr));
        } else if (ws->opts.solide_mode > 0) {
            // The volume of a solide is written not shown.
            f.flags &= ~0x44;
        }
        pointers.insert(pointers.end(), faces.begin(), faces.begin() + p.d);
        f.pointer_count = int(pointers.size());
        // Taken after the last insert, which may move the vector's storage.
        f.pointers = pointers.data();
        r = build_cat_chained_entry(ws, &f, companion ? 4 : 1, &entry);
        if (r == 0 && companion)
            put_cat_half(entry + 34, 1);
    }
    // Set before the append, so a failed append still leaves an id here; the returned status
    // decides whether it counts.
    if (r == 0)
        *id = ws->next_data_addr;
    // Called on failure too, with the status passed in; rec or entry may then still be null.
    return append_cat_element(ws, r, rec, entry);
}
}  // namespace

void cat_create_volume(cat_write_state *ws, int *, const int *a, const int *nfaces, const int *face_ids, int ids[3],
                       int *ier)
{
    *ier = 0;
    int d = 0;
    for (int s = 0; s < *a; ++s)
        d += nfaces[s];
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_VOL, ident);
    cat_solid_ctx &ctx = ws->solid_ctx;
    // Faces count as sense +1 when the context has no sense list; one slot is kept even for no
    // faces.
    std::vector<int32_t> senses(size_t(d > 0 ? d : 1), 1);
    for (int f = 0; f < d && ctx.sol_face_sense; ++f)
        senses[size_t(f)] = ctx.sol_face_sense[f];
    std::vector<unsigned char> table = make_cat_vol_table(*a, nfaces, senses.data());
    volume_parts p{length, ident, &table, *a, d, nfaces};
    // Mode 0 or less writes the volume alone, 1 and 2 the volume and one companion, and 3 two
    // companions without the volume.
    const int mode = ws->opts.solide_mode;
    if (mode != 3)
        *ier = write_volume_element(ws, p, face_ids, false, &ids[0]);
    if (*ier != 0 || mode <= 0)
        return;
    ctx.sol_face_total = d;
    ctx.sol_shell_count = *a;
    // The context owns this list, so the one from an earlier volume is released before it is
    // replaced.
    free(ctx.sol_shell_faces);
    // At least one entry is asked for, because malloc may answer null for zero bytes and that
    // would read as a failure.
    ctx.sol_shell_faces = static_cast<int32_t *>(malloc(size_t(*a > 0 ? *a : 1) * sizeof(int32_t)));
    if (!ctx.sol_shell_faces) {
        *ier = 1;
        return;
    }
    for (int s = 0; s < *a; ++s)
        ctx.sol_shell_faces[s] = nfaces[s];
    *ier = write_volume_element(ws, p, face_ids + d, true, &ids[1]);
    if (*ier == 0 && mode == 3)
        *ier = write_volume_element(ws, p, face_ids + d, true, &ids[2]);
}
