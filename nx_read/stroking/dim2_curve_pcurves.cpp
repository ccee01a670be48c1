// Centre lines, sketches and custom-symbol curves as PCURVE entries and
// DIMENSION2 items; see dim2_curve_pcurves.h.
#include "nx_read/stroking/dim2_curve_pcurves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "nx_read/core/curve_to_pcurve.h"
#include "nx_read/core/two_point_string.h"
#include "nx_read/features/sketch_reader.h"
#include "nx_read/stroking/curve_entity.h"
#include "nx_read/stroking/dim2_curves.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <vector>

namespace {

// Item types: a curve of the drawing referred to as a pcurve entry, a
// leader, and a line of the drawing.
const int kCurveItem = -1;
const int kLeaderItem = 2;
const int kDimensionItem = 0;

// Makes entry `slot` exist (the store grown by free entries up to it).
bool reach_entry(gco_block *store, int slot)
{
    // For slot 5 in a store of three entries this adds 3, 4 and 5; an existing slot needs nothing.
    // Entries added before a failure remain in the store.
    while (store->num_ents <= slot)
        if (add_gco_entry(store) < 0)
            return false;
    return true;
}

// Releases every entry of a scratch store and the store.
struct scratch_store {
    gco_block b;
    // Tied to the object's lifetime, so that each return of the functions below releases what was
    // read. Whatever must outlive the call has to be copied out first.
    scratch_store() { init_gco_block(&b, 5); }
    ~scratch_store() { free_gco_block(&b); }
};

// The sketch's geometry read into a scratch store: its ids (-1 for a
// geometry not read). NX's status.
int read_sketch(tag_t sketch, scratch_store *s, std::vector<int> *ids)
{
    // The tags are needed only for the call; callers work with the ids, which index the scratch
    // store.
    std::vector<tag_t> tags;
    int next = 0;
    return RD_sketch_geometry_UG(&s->b, &next, sketch, &tags, ids);
}

}  // namespace

// Joins consecutive points, given as triples, so three points (nine doubles) make two segments:
// offsets 0 to 3 and 3 to 6. A segment that fails is taken back and skipped while the rest go on.
// The result is 0 in all cases, also for null arguments or fewer than two points.
int add_centerline_strings_to_dim2(gco_block *store, dimension2 *record, const double *points, int npoints)
{
    if (!store || !record || !points || npoints < 2)
        return 0;
    // Taken once, before items are added: from the first graphic, else from the first piece of the
    // first text, else 0.
    int colour = 0;
    if (record->ngraphics > 0 && record->graphics && record->graphics[0])
        colour = record->graphics[0]->colour;
    else if (dim2_has_frame(record) && record->text[0]->nstxt > 0 && record->text[0]->stxt && record->text[0]->stxt[0])
        colour = record->text[0]->stxt[0]->params.colour;
    // The segments are the part's own lines for the writers: on the work
    // layer, as a line NX made for them would be.
    int layer = 1;
    // Set again on failure, as the call may have changed the variable.
    if (UF_LAYER_ask_work_layer(&layer) != 0)
        layer = 1;
    for (int i = 0; i + 1 < npoints; i++) {
        string *s = nullptr;
        if (create_two_point_string(points + 3 * i, points + 3 * i + 3, &s) != 0)
            continue;
        const int id = add_gco_entry(store);
        // No header is made without an entry, so the one test below covers both failures. Until it
        // is stored in the entry the string belongs to this loop and is released by hand.
        entity_header *header = id >= 0 ? create_entity_header(HEADER_FIELDS, 3, layer, 'm', 'y', 'y', 'g') : nullptr;
        if (!header) {
            free_string(&s);
            // The entry was just added at the end, so setting the count back to its index takes it
            // out again.
            if (id >= 0)
                store->num_ents = id;
            continue;
        }
        gco_data &e = store->gco_data[id];
        // From here the entry holds both header and string, and a later failure is undone through
        // delete_gco_entity instead of free_string.
        e.he_id = 0;
        e.header = header;
        e.entity = s;
        // The conversion has to come first, because the item refers to the entry as a pcurve; if
        // it does not return 1, no item is appended.
        if (convert_gco_curve_to_pcurve(store->gco_data, id) != 1 ||
            append_dim2_pcurve_item(record, kCurveItem, id, colour) != 0) {
            delete_gco_entity(store->gco_data, id);
            // The count drops only if the entry is still the last one, as a lower count would also
            // cut off entries behind it.
            if (store->num_ents == id + 1)
                store->num_ents = id;
        }
    }
    return 0;
}

int add_sketch_to_dim2(tag_t sketch, dimension2 *record)
{
    // Tested before anything is read, because the line ends below are brought into the record's
    // frame.
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add sketch to dim2 - no text (orient)\n");
        return -1;
    }
    scratch_store scratch;
    std::vector<int> ids;
    const int status = read_sketch(sketch, &scratch, &ids);
    if (status != 0)
        return status;
    // The colour is kept from one geometry to the next, so one without a colour attribute takes
    // that of the geometry before it, or 0 if none had any yet.
    int result = 0, colour = 0;
    for (size_t i = 0; i < ids.size(); i++) {
        const int id = ids[i];
        if (id < 0)
            continue;
        int32_t code = 0, rgb = 0;
        result = get_colour_attribute(scratch.b.gco_data, id, &code, &rgb) == 0 ? 0 : -1;
        if (result == 0)
            colour = rgb;
        const gco_data &e = scratch.b.gco_data[id];
        if (!e.header || !e.entity)
            continue;
        // The header's entity type decides what the untyped entity pointer is cast to, so the two
        // must agree: 2 for a conic, 3 for a string.
        if (e.header->entity_type == 2) {
            const conic *c = static_cast<const conic *>(e.entity);
            if (c->type == 'a')
                add_conic_arc_to_dim2(record, c, colour);
            else
                progress_debug("INFO : Sketch ent %d is CONIC type '%c' only type 'a' (ARC) supported\n", (int)i,
                               c->type);
        } else if (e.header->entity_type == 3) {
            const string *s = static_cast<const string *>(e.entity);
            // A string of several sections is refused as a whole when its first section does not
            // have two points. A single section passes on to the same test in the loop.
            if (s->nsections > 1 && s->sections[0].npoints != 2) {
                progress_error("ERROR: Sketch ent %d (string) not supported\n", (int)i);
                progress_error("     :   numsegs = %d, num_locs = %d\n", s->nsections, s->sections[0].npoints);
                continue;
            }
            progress_debug("INFO : Sketch ent %d is STRING, num_segs = %d\n", (int)i, s->nsections);
            for (int k = 0; k < s->nsections; k++) {
                if (s->sections[k].npoints != 2) {
                    progress_error("ERROR: sketch string has %d locations - not supported\n", s->sections[k].npoints);
                    continue;
                }
                double a[3], b[3];
                // A section holds its points as consecutive triples, so the second starts at
                // offset 3. Only the first two coordinates of the results are used for the line.
                dim2_frame_point(record, s->sections[k].points, a);
                dim2_frame_point(record, s->sections[k].points + 3, b);
                // The graphic must be reserved before it is filled. If that fails, the remaining
                // sections of this string are left out and the walk goes on with the next
                // geometry.
                const int g = reserve_dim2_graphics(record, 1, "sketch");
                if (g < 0)
                    break;
                set_dim2_line(record->graphics[g], kDimensionItem, a[0], a[1], b[0], b[1]);
                set_dim2_style(record->graphics[g], colour, 1, 1, -1.0);
            }
        } else {
            progress_error("ERROR: smashed custom symbol (gco type %d) currently not supported\n",
                           e.header->entity_type);
        }
    }
    return result;
}

// Here the curves themselves go into the caller's store and the record's items refer to them by
// entry number. `last` is the entry used last, read and moved on by each copied curve.
int add_sketch_geoms_to_dim2(tag_t sketch, dimension2 *record, gco_block *store, int *last)
{
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add sketch to dim2 - no text (orient)\n");
        return -1;
    }
    scratch_store scratch;
    std::vector<int> ids;
    const int status = read_sketch(sketch, &scratch, &ids);
    if (status != 0)
        return status;
    int result = 0, colour = 0;
    for (int id : ids) {
        if (id < 0)
            continue;
        int32_t code = 0, rgb = 0;
        if (get_colour_attribute(scratch.b.gco_data, id, &code, &rgb) == 0)
            colour = rgb;
        const int converted = convert_gco_curve_to_pcurve(scratch.b.gco_data, id);
        // The entity type is tested besides the status, since the copy and the item below are
        // meant for pcurves alone; other results are skipped.
        const bool is_pcurve =
            scratch.b.gco_data[id].header && scratch.b.gco_data[id].header->entity_type == 6 && converted >= 0;
        result = converted;
        if (!is_pcurve)
            continue;
        // Set before the copy, so that the copied entry carries it.
        scratch.b.gco_data[id].header->usage = 'g';
        const int before = *last;
        // Normally the entry after the last one: 5 when *last is 4. Entry 4 itself is taken if it
        // is free and its he_id is negative. The range test comes first, so that -1 or a number
        // past the end never indexes the store.
        int slot = *last + 1;
        if (*last >= 0 && *last < store->num_ents && store->gco_data[*last].he_id < 0 &&
            gco_entry_is_free(store->gco_data, *last))
            slot = *last;
        // The slot has to exist before it is copied into. After a failure *last is unchanged and
        // the next geometry starts from the same place.
        if (!reach_entry(store, slot) || copy_gco_data_entity(scratch.b.gco_data, id, store->gco_data, slot) != 0) {
            *last = before;
            result = -1;
            continue;
        }
        *last = slot;
        result = append_dim2_pcurve_item(record, kLeaderItem, slot, colour);
    }
    return result;
}

// Returns 0 when the curve was stored and listed, -2 when it could not be read, and -1 for null
// arguments or a later failure.
int add_curve_pcurves_data_to_dim2(tag_t curve, dimension2 *record, gco_block *store, int *last)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin add_curve_pcurves_data_to_dim2\n");
    int result = -1;
    if (curve != NULL_TAG && record && store) {
        int type = 0, subtype = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype ", UF_OBJ_ask_type_and_subtype(curve, &type, &subtype));
        progress_debug("INFO : Custom curve Tag %d (type %d, stype %d)\n", (int)curve, type, subtype);
        scratch_store scratch;
        // The scratch store is new, so the curve is looked for at entry 0 from here on.
        if (add_curve_entity_to_gco(curve, &scratch.b) != 0) {
            result = -2;
        } else {
            int32_t code = 0, colour = -1;
            // Set again on failure, as the call may have changed it; -1 is then passed on as the
            // item's colour.
            if (get_colour_attribute(scratch.b.gco_data, 0, &code, &colour) != 0)
                colour = -1;
            // A spline is read as a PCURVE already: it is kept as it is.
            const int converted = convert_gco_curve_to_pcurve(scratch.b.gco_data, 0);
            const bool is_pcurve = scratch.b.gco_data[0].header && scratch.b.gco_data[0].header->entity_type == 6;
            const int slot = *last + 1;
            if (converted >= 0 && is_pcurve) {
                scratch.b.gco_data[0].header->usage = 'g';
                // Each step needs the one before it: the slot exists, the curve is copied, the
                // item refers to it. *last moves only when all three succeed, so after a failure
                // the next call uses the same slot.
                if (reach_entry(store, slot) &&
                    copy_gco_data_entity(scratch.b.gco_data, 0, store->gco_data, slot) == 0 &&
                    append_dim2_pcurve_item(record, kLeaderItem, slot, colour) == 0) {
                    progress_debug("DEEBG : igra = %d igco = %d\n", record->ngraphics - 1, slot);
                    *last = slot;
                    result = 0;
                }
            }
        }
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End add_curve_pcurves_data_to_dim2 [%d]\n", result);
    return result;
}
