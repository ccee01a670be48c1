// The skin writer.
#include "catia4_write/entities/skin_writer.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/elements/skin_elements.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/face_writer.h"
#include "catia4_write/solids/writer_utilities.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <vector>

namespace {
// Writes the faces of an open solid shell by shell and, where skins are wanted, follows each shell
// with a skin element listing the face elements just made. put_skin_catia keeps ids and
// orientations in step with the shell's face order, while write_skin_face runs one face under its
// own identifier. The display settings, the tag and face_point_sum are shared through the write
// state, so they are lent per face and put back, and a shell's faces must be written before its
// skin. A failed face does not stop the run: failures are counted and turned into -1 at the end.
bool is_face(gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].header && store->gco_data[id].entity &&
           store->gco_data[id].header->entity_type == FACE;
}

// One face of a shell through the face writer, with its own TAG: 0 and
// its element, or the failure.
int write_skin_face(cat_write_state *ws, int *model, gco_block *store, int f, int skinning, int *face_id)
{
    gco_data *entries = store->gco_data;
    char *saved = save_tag_ident(ws);
    // f must already be in range here, because the tag is set from its entry before is_face looks
    // at it; the caller's range test sees to that.
    if (ws->opts.use_tag)
        set_tag_ident_catia(ws, entries, f);
    int companion = 0;
    // An entry that is not a face gives -1 and leaves face_id at the caller's 0, which later marks
    // it as not made. The saved tag is put back on this path too.
    int status = is_face(store, f) ? put_face_catia(ws, model, store, f, skinning, face_id, &companion) : -1;
    restore_tag_ident(ws, saved);
    return status;
}
}  // namespace

int put_skin_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *element)
{
    gco_data *entries = store->gco_data;
    if (id < 0 || id >= store->num_ents || !entries[id].entity || !entries[id].header)
        return -1;
    const translator_option_state &o = translator_options;
    const brep *b = static_cast<const brep *>(entries[id].entity);
    cat_visu_class &face_class = ws->visu_settings[1];
    const int hide_skin_faces = ws->visu_settings[4].ints[13];
    // k runs on across shells because faceid is one flat list: with nfaces 4 and 2, the second
    // shell reads faceid[4] and faceid[5].
    int errors = 0, last = 0, k = 0;
    for (int s = 0; s < b->nshells; ++s) {
        const int n = b->nfaces[s];
        // Settled in a pass of its own, since hiding the first face already depends on whether the
        // last one is usable. It tests range and he_id only; an entry of another type is caught
        // later through all_written.
        bool valid = true;
        for (int m = 0; m < n; ++m) {
            int f = b->faceid[k + m];
            valid = valid && f >= 0 && f < store->num_ents && entries[f].he_id >= 0;
        }
        ws->face_point_sum[0] = ws->face_point_sum[1] = ws->face_point_sum[2] = 0.0;
        // At least one slot is kept so that data() is usable for an empty shell. The zeros in
        // face_ids stand for faces without an element.
        std::vector<int> face_ids(size_t(n > 0 ? n : 1), 0), orientations(size_t(n > 0 ? n : 1), 1);
        std::vector<double> spare(size_t(n > 0 ? n : 1), 0.0);
        // An empty shell never counts as skinning, which also keeps the division by n below away
        // from zero.
        const bool skinning = o.create_skins && (n > 1 || (n == 1 && is_single_face_skin(entries, id)));
        bool all_written = true;
        for (int m = 0; m < n; ++m, ++k) {
            const int f = b->faceid[k];
            // Saved in the order 5, 2, 10 and restored in that same order after the face, so the
            // settings do not leak into faces outside a skin.
            int saved[3] = {face_class.ints[5], face_class.ints[2], face_class.ints[10]};
            if (skinning) {
                face_class.ints[5] = 0;
                face_class.ints[2] = face_class.ints[10] = hide_skin_faces ? 0 : 1;
            }
            if (f >= 0 && f < store->num_ents && entries[f].he_id >= 0) {
                int face_id = 0;
                int status = write_skin_face(ws, model, store, f, skinning ? 1 : 0, &face_id);
                face_ids[size_t(m)] = face_id;
                if (face_id > 0)
                    last = face_id;
                int dirn = is_face(store, f) ? static_cast<const face *>(entries[f].entity)->dirn : 1;
                orientations[size_t(m)] = ws->opts.debug_level == 101 ? 1 : dirn;
                report_cat_write(ws, model, f, entries[f].he_id, face_id, status, "face");
                if (status == 0 && face_id > 0) {
                    // With face_colours on, the colour comes from the face's own entry, otherwise
                    // from the solid's.
                    int colour_from = o.face_colours ? f : id;
                    if (attach_cat_colour(ws, entries, colour_from, model, &face_id) != 0)
                        errors++;
                    if (valid && skinning && hide_skin_faces) {
                        int off = 0, ier = 0;
                        set_cat_show(ws, model, &face_id, &off, &ier);
                        if (ier != 0)
                            progress_warning("Warning failed to noshow skin face\n");
                    }
                } else {
                    errors++;
                    all_written = false;
                }
            }
            if (skinning) {
                face_class.ints[5] = saved[0];
                face_class.ints[2] = saved[1];
                face_class.ints[10] = saved[2];
            }
        }
        if (valid && skinning && !all_written) {
            // A skin cannot list a face that was not made.
            progress_error("Error: skin not generated - %d face(s) of the shell could not be written\n",
                           int(std::count(face_ids.begin(), face_ids.begin() + n, 0)));
            errors++;
        } else if (valid && skinning) {
            int layer = entries[id].header->layer_number, ier = 0;
            set_cat_layer(ws, model, &layer, &ier);
            // Turns the sum into a mean in place: three faces with a sum of (30, 0, 6) leave (10,
            // 0, 2). It reaches cat_create_skin through ws, not as an argument.
            for (double &x : ws->face_point_sum)
                x /= n;
            int skin = 0;
            cat_create_skin(ws, model, &n, face_ids.data(), spare.data(), orientations.data(), &skin, &ier);
            if (ier != 0) {
                cat_wr_noop(&ier);
                progress_error("Error %d creating skin\n", ier);
                errors++;
            } else {
                report_cat_write(ws, model, id, entries[id].he_id, skin, 0, "skin");
                if (attach_cat_colour(ws, entries, id, model, &skin) != 0)
                    errors++;
                if (entries[id].header->visible == 'n') {
                    int off = 0, hide = 0;
                    set_cat_show(ws, model, &skin, &off, &hide);
                    if (hide != 0)
                        progress_warning("Warning failed to noshow skin entity\n");
                }
                last = skin;
            }
        } else if (skinning) {
            progress_error("Error: failed to generate skin invalid face found\n");
        }
    }
    // One failure in any shell makes the whole call -1, though elements already written are not
    // removed here.
    if (errors > 0)
        return -1;
    *element = last;
    return 0;
}
