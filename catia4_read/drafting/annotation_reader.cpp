// One CATIA V4 drafting annotation element into store entries: the element
// reader by type (older dimension, V4 annotation, text, draw arrow, hatched
// area), the realm of what it made, the move into the drawing under
// dim_draw_realm, the progress line and the colour.
#include "catia4_read/drafting/annotation_reader.h"
#include "catia4_read/draft_decode/ann_texts.h"
#include "catia4_read/drafting/arrows_areas.h"
#include "catia4_read/drafting/dim_v4.h"
#include "catia4_read/drafting/dim_views.h"
#include "catia4_read/drafting/older_annotations.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "gco/transforms/transform_entity.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// The level must match exactly: level 4 does not bring the output of level 2 with it.
bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// Reports the element and marks the whole read as faulty through the shared read_status; the
// caller still passes its own status on.
void failed(int model, int jent, int ptype)
{
    report_ent_error_catia(model, jent, ptype);
    translator_options.read_status = 1;
}

// Scale and angle (degrees) of the view on the plane: 1 and 0 without one.
void view_of(const gco_data *entries, int count, int plane, double *scale, double *angle)
{
    *scale = 1.0;
    *angle = 0.0;
    const int vi = cat_view_of_plane(entries, count, plane);
    if (vi < 0)
        return;
    // The stored draw angle is in radians, so a quarter turn becomes 90. A view without draw data
    // keeps its scale but counts as unturned.
    const view *v = static_cast<const view *>(entries[vi].entity);
    *scale = v->scale.x;
    *angle = v->draw_data ? v->draw_angle * 180.0 / QX_PI : 0.0;
}

// The realm of an entry the reader made: a drawing's own plane keeps its
// entries on the drawing.
void set_realm(gco_data *entries, int count, int index, int plane)
{
    // Only the letter depends on the lookup; realm_id is the plane in both cases. The header must
    // already be in the entry.
    entity_header *h = entries[index].header;
    h->realm = cat_drawing_of_plane(entries, count, plane) >= 0 ? 'd' : 'v';
    h->realm_id = plane;
}

// Works on the last entry of the store, so it may run only after a reader has succeeded and raised
// count.
int dimension_outcome(int model, int jent, int ptype, int layer, int colour, int plane, gco_data *entries, int count,
                      int realm_mode, int quiet, const char *label)
{
    const int last = count - 1;
    if (realm_mode == 1) {
        // A failed move is only logged: the dimension stays in the store, still gets its colour,
        // and the element counts as read.
        if (move_dim_to_draw(model, entries, last, plane) != 0)
            progress_error("Error: moving dimension to DRAW realm\n");
    } else {
        set_realm(entries, count, last, plane);
    }
    if (!quiet)
        print_ent_progress_catia(model, jent, layer, label, last);
    add_colour_attribute(entries, last, 100, colour);
    if (debug_at(2))
        print_dimension2(static_cast<const dimension2 *>(entries[last].entity));
    (void)ptype;
    return 0;
}

// One text element can make several entries, so the steps here run over the range from start up to
// count. The result is 0 even when the entries are dropped; the caller learns of that through the
// lowered count.
int text_outcome(int model, int jent, int ptype, int layer, int colour, int plane, gco_data *entries, int start,
                 int *count, int realm_mode, int quiet)
{
    // In the other modes the realm stays as the text reader left it.
    if (realm_mode == 1) {
        if (cat_drawing_of_plane(entries, *count, plane) >= 0) {
            for (int i = start; i < *count; ++i) {
                entries[i].header->realm = 'd';
                entries[i].header->realm_id = plane;
            }
        } else {
            double m[12];
            // The matrix is fetched before any entry is changed, so a failure never leaves the
            // element half transformed.
            if (get_bpln_transform(model, plane, m) != 0) {
                report_ent_error_catia(model, jent, ptype);
                // The records made for the element go with it.
                for (int i = start; i < *count; ++i) {
                    // With start 10 and count 13, slots 10 to 12 are emptied and count returns to
                    // 10, so the next element reuses them. Entity and header are released
                    // separately, and the entity goes first.
                    free_gco_entity(entries, i);
                    free_entity_header(&entries[i].header);
                    entries[i].he_id = -1;
                }
                *count = start;
                return 0;
            }
            if (debug_at(4))
                progress_debug("Debug: in VIEW mode\n");
            for (int i = start; i < *count; ++i) {
                // Entries of type TEXT are not put through the matrix; they only receive the realm
                // and plane below.
                if (entries[i].header->entity_type != TEXT)
                    transform_entity(&entries[i], m);
                entries[i].header->realm = 'v';
                entries[i].header->realm_id = plane;
            }
        }
    }
    if (!quiet)
        print_ent_progress_catia(model, jent, layer, "draw text", start);
    for (int i = start; i < *count; ++i)
        add_colour_attribute(entries, i, 100, colour);
    // The count test matters when the element made nothing: the last entry would then belong to an
    // earlier element, or not exist at all.
    if (debug_at(2) && *count > start && entries[*count - 1].header->entity_type == DIMENSION2)
        print_dimension2(static_cast<const dimension2 *>(entries[*count - 1].entity));
    return 0;
}

// A draw arrow (DIMENSION2) or a hatched area (X_HATCH) from its data words.
int arrow_or_area(int model, int jent, int ptype, int stype, const double *data, int lmat, int layer, int colour,
                  int plane, double scale, double angle, gco_data *entries, int *count, int realm_mode, int quiet)
{
    // Holds the words when the caller passed none. The data pointer refers into it, so it has to
    // live until the readers below are done.
    std::vector<double> own;
    int status = 0;
    if (!data) {
        // A capacity of 0 or less would not be checked by the read.
        int length = lmat > 0 ? lmat : 1, ier = 0, m = model, j = jent;
        own.resize(static_cast<size_t>(length));
        dr_cat_data(&m, &j, &length, own.data(), &ier);
        // The length goes in as the capacity and comes back as the element's own. With lmat 10 and
        // an element of 25, the first call gives -1 and 25, the buffer grows to 25, and one second
        // call fills it.
        if (ier == -1 && length > static_cast<int>(own.size())) {
            own.resize(static_cast<size_t>(length));
            lmat = length;
            ier = 0;
            dr_cat_data(&m, &j, &length, own.data(), &ier);
        }
        status = ier != 0 ? ier : 0;
        // Taken over only when it fits the buffer, so the readers are never given more words than
        // were allocated.
        if (status == 0 && length > 0 && length <= static_cast<int>(own.size()))
            lmat = length;  // the element's own length bounds its readers
        data = own.data();
    }
    const unsigned char *words = reinterpret_cast<const unsigned char *>(data);
    // The caller lets just 100 and 102 through to here, so whatever is not an arrow is an area.
    const int type = ptype == 100 ? DIMENSION2 : X_HATCH;
    void *record = nullptr;
    if (status == 0) {
        if (ptype == 100) {
            dimension2 *d = nullptr;
            status = dr_cat_arrow(model, stype, plane, scale, angle, words, lmat, colour, &d);
            record = d;
            // The warning adds the subtype to the log; the status still leads to the common
            // failure path below.
            if (status == -1)
                progress_warning("Warning: unknown draw arrow type %d\n", stype);
        } else {
            xhatch *x = nullptr;
            status = dr_cat_area(model, stype, plane, scale, angle, words, lmat, colour, &x);
            record = x;
        }
    }
    if (status == 0) {
        // Made only once the record exists, so a failed decode leaves no header to release.
        entity_header *h = create_entity_header(HEADER_FIELDS, type, layer, 'v', 'y', 'y', 'n');
        if (!h) {
            status = -2;
            // The record is not in the store yet, so it has to be freed here, by the routine of
            // its own type.
            if (ptype == 100) {
                dimension2 *d = static_cast<dimension2 *>(record);
                free_dimension2(&d);
            } else {
                xhatch *x = static_cast<xhatch *>(record);
                free_xhatch(&x);
            }
        } else {
            // The caller has checked that this one slot is free. The count is raised only after
            // success, so a failed element leaves it unchanged.
            gco_data &slot = entries[*count];
            slot.header = h;
            slot.entity = record;
            slot.he_id = jent;
            slot.relations = nullptr;
            slot.attributes = nullptr;
            // The new entry is not counted yet, hence one more than count for the range to search.
            set_realm(entries, *count + 1, *count, plane);
        }
    }
    if (status != 0) {
        failed(model, jent, ptype);
        return status;
    }
    const int id = (*count)++;
    // An entry that set_realm put on a drawing already has its final realm; only those in a view
    // are moved.
    if (realm_mode == 1 && entries[id].header->realm == 'v') {
        // An area is no dimension: it moves with the cross-hatching move.
        const int r =
            ptype == 100 ? move_dim_to_draw(model, entries, id, plane) : move_x_hatch_to_drawing(entries, *count, id);
        if (r != 0)
            progress_error("Error: moving dimension to DRAW realm\n");
    }
    if (!quiet)
        print_ent_progress_catia(model, jent, layer, "draw arrow", id);
    if (ptype == 100) {
        add_colour_attribute(entries, id, 100, colour);
        if (debug_at(2))
            print_dimension2(static_cast<const dimension2 *>(entries[id].entity));
    } else {
        if (debug_at(2))
            print_xhatch(static_cast<const xhatch *>(entries[id].entity));
        add_colour_attribute(entries, id, 100, colour);
    }
    return 0;
}
}  // namespace

// Picks the reader by ptype, then lets the matching outcome step set realm, colour and log line.
// Other types return 0 with the store and num_ents untouched. Count is a local copy that the
// readers advance, written back at the end.
int read_ann_gco(int model, int jent, int ptype, int stype, double *data, int lmat, int lay, int, int colour, int bpln,
                 int capacity, cat_id_map *, gco_data **entries, int *num_ents, int realm_mode, int quiet)
{
    if (ptype != 91 && ptype != 98 && ptype != 99 && ptype != 100 && ptype != 102)
        return 0;
    int count = *num_ents;
    // Tested before the current buffer is set, so this early return leaves nothing to undo.
    if (count >= capacity) {
        progress_error("Error: no room in the store for annotation catia id %d\n", jent);
        report_ent_error_catia(model, jent, ptype);
        translator_options.read_status = 1;
        return -1;
    }
    double scale = 1.0, angle = 0.0;
    // Mode -1 does no view lookup and works with scale 1 and angle 0.
    if (realm_mode != -1)
        view_of(*entries, count, bpln, &scale, &angle);
    // In this mode the caller's data is registered as the current element for the readers. It is
    // shared state, cleared again near the end, so no return may be placed in between.
    if (realm_mode == -1)
        set_cat_cur_buffer(ptype, stype, lmat, data);
    // Kept because the readers advance count; the text step needs the first new index to treat or
    // drop all its entries.
    const int start = count;
    int status = 0;
    if (ptype == 91 || ptype == 98) {
        if (debug_at(4)) {
            progress_debug("\n");
            progress_continue("Debug: draw dim catia id %d, start gco %d, view back plane %d\n", jent, count, bpln);
        }
        // The scale reaches the dimension readers as shared state instead of an argument, so it
        // has to be set before the call.
        set_ann_view_scale(scale);
        status = ptype == 91 ? dr_cat_dim_v3(model, jent, lay, 'n', bpln, colour, &count, entries)
                             : dr_cat_dim_v4(model, jent, stype, lay, 'n', bpln, colour, &count, entries);
        // Reset ahead of the status test, so that a failed dimension does not pass its scale on to
        // the next annotation either.
        set_ann_view_scale(1.0);
        if (status != 0)
            failed(model, jent, ptype);
        else
            dimension_outcome(model, jent, ptype, lay, colour, bpln, *entries, count, realm_mode, quiet,
                              ptype == 91 ? "dimension" : "dimension2");
    } else if (ptype == 99) {
        if (debug_at(4)) {
            progress_debug("\n");
            progress_continue("Debug: draw text catia id %d, start gco %d, view back plane %d\n", jent, count, bpln);
        }
        status = dr_cat_text_v3(model, jent, lay, 'n', angle, scale, colour, &count, entries, bpln);
        if (status != 0) {
            if (debug_at(4))
                progress_debug("Debug: in read_ann_gco text read error %d\n", status);
            failed(model, jent, ptype);
        } else {
            // May lower count again when the plane has no transform, while status stays 0.
            text_outcome(model, jent, ptype, lay, colour, bpln, *entries, start, &count, realm_mode, quiet);
        }
    } else {
        if (debug_at(4)) {
            progress_debug("\n");
            progress_continue("Debug: draw arrow catia id %d, gco %d, view back plane %d\n", jent, count, bpln);
        }
        status = arrow_or_area(model, jent, ptype, stype, data, lmat, lay, colour, bpln, scale, angle, *entries, &count,
                               realm_mode, quiet);
    }
    if (realm_mode == -1)
        clear_cat_cur_buffer();
    *num_ents = count;
    // Runs after failures too, so num_ents follows whatever count the reader left.
    return status;
}

// Returns 1 only when a warning was written, so a caller can count the skipped elements. Subtypes
// 1 to 3, other types and ids below 1 give 0.
int note_unknown_annotation_subtype(int model, int jent, int ptype, int stype, int lay, int sho)
{
    if (ptype != 98 || (stype >= 1 && stype <= 3) || jent <= 0)
        return 0;
    // An element that the masks leave out would not have been read anyway, so it gets no warning.
    if (!check_set_mask_cat(model, jent) || gcheck_kind_mask_cat(-1, &lay, sho) <= 0)
        return 0;
    char name[CAT_IDENT_SIZE] = {0};
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, name, &ier);
    // A name that cannot be read is no reason to drop the warning; length 0 leads to "(no name)".
    if (ier != 0 || length < 0)
        length = 0;
    // Leaves room for the terminator written next, even when the reported length is larger than
    // the buffer.
    if (length > CAT_IDENT_SIZE - 1)
        length = CAT_IDENT_SIZE - 1;
    name[length] = 0;
    // Trailing blanks and zero bytes are stripped: "DIM1" padded to 8 characters ends at length 4,
    // and a name of blanks alone ends at 0.
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0))
        name[--length] = 0;
    progress_warning(
        "Warning: annotation %s catia id %d layer %d of index subtype %d not read - only subtypes 1 to 3 "
        "(dimensions and texts) are known\n",
        length > 0 ? name : "(no name)", jent, lay, stype);
    return 1;
}
