// Draw symbols (instances, element type 95, of a symbol definition, type
// 94): each sub-item of the definition read into the store as an element
// of the instance's plane, named by the definition ("DSYM"), and moved by
// the instance's placement; the sub-items the instance suppresses are left
// out.
#include "catia4_read/drafting/draw_symbols.h"

#include "catia4_read/drafting/annotation_reader.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/draw_items.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/plane_search.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// The test is for equality, so a run at level 25 shows the level 25 traces and none of those at 4
// or 20.
bool debug(int level)
{
    return translator_options.debug_level == level;
}

// The instance's placement and its definition; the definition's name is
// written at info level (the middle of the "Exploding symbol" line).
void get_cat_dsymbol_xform(int model, int instance, int *definition, double t[6], char name[81], int *ier)
{
    *ier = 0;
    name[0] = '\0';
    const int entry = cat_entry_of_element(instance);
    int length = 0;
    unsigned char *data = entry < 0 ? nullptr : read_cat_sub_record(cat_record_of(instance), 2, 1, &length, ier);
    // The four doubles read below fill 32 bytes, so a shorter record counts as a failure. The
    // reader's own code is kept when it set one, otherwise -1 is returned.
    if (!data || length < 32) {
        free(data);
        *ier = *ier != 0 ? *ier : -1;
        return;
    }
    const double x = util_read_model_double(data), y = util_read_model_double(data + 8);
    const double a = util_read_model_double(data + 16), d = util_read_model_double(data + 24);
    free(data);
    // The sign of d enters the first row only, while the second uses its absolute value, so a
    // negative d mirrors instead of turning the symbol by half a turn. With d = -2 and a = 0 the
    // rows are (-2, 0) and (0, 2), the determinant is -4, and cat_draw_placement_matrix makes z =
    // -2 of it.
    t[0] = d * std::cos(a);
    t[1] = d * std::sin(a);
    t[2] = -std::fabs(d) * std::sin(a);
    t[3] = std::fabs(d) * std::cos(a);
    t[4] = x;
    t[5] = y;
    const int ref = find_cat_tagged_ptr(entry, 0, 1);
    if (ref < 0) {
        *ier = -1;
        return;
    }
    // The pointer names the definition's INDEX entry; the definition is
    // known by its element number (DATA address / 8 + 1).
    *definition = cat_element_of_entry(ref);
    if (*definition <= 0) {
        *ier = -1;
        return;
    }
    // A definition without a readable name is no error: the name stays empty, and name_entry then
    // adds no "DSYM" attribute.
    if (get_cat_tag_text(model, *definition, name) <= 0)
        name[0] = '\0';
    // The identifier is blank-padded; the name is what it holds.
    for (int n = static_cast<int>(strlen(name)); n > 0 && name[n - 1] == ' '; --n)
        name[n - 1] = '\0';
    progress_continue("%s", name);
}

// The sub-item numbers the instance suppresses (ascending), from its
// sub-record 42: none when it has none; a count beyond the record is cut.
std::vector<int> get_cat_dsymbol_skip_list(int instance)
{
    std::vector<int> list;
    int length = 0, ier = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(instance), 42, 1, &length, &ier);
    // An instance whose record cannot be read is treated like one that suppresses nothing, so this
    // lookup never stops the symbol from being read.
    if (!data || length < 8) {
        free(data);
        return list;
    }
    long count = util_get_be_int(data);
    // The numbers start after 8 bytes and take 2 bytes each. A record of 14 bytes has room for 3,
    // so a stored count of 5 is cut to 3; a negative count gives an empty list because the loop
    // does not run.
    const long room = (length - 8) / 2;
    if (count > room)
        count = room;
    for (long i = 0; i < count; ++i)
        list.push_back(util_get_be_short(data + 8 + 2 * i));
    free(data);
    return list;
}

// What stays the same for every sub-item of one instance. It owns nothing: store and ids belong to
// the caller, and name points into a local array of RD_dsymbol_CATIA, so the struct must not
// outlive that call.
struct symbol_read {
    int model, instance, definition, layer, show, colour, plane;
    gco_block *store;
    cat_id_map *ids;
    const char *name;
};

void name_entry(const symbol_read &r, int id)
{
    // The entry carries the definition's element number, not the instance's, so entries from
    // several instances of one symbol share the same he_id.
    r.store->gco_data[id].he_id = r.definition;
    if (r.name[0])
        add_text_attribute(r.store->gco_data, id, 11001, "DSYM", r.name);
}

// One sub-item through the element builder; false when it could not be made.
bool build_sub_item(const symbol_read &r, const unsigned char *words, int lmat, int type, int stype, int colour)
{
    const int id = reserve_cat_entry(r.store);
    // The order of the tests matters: a failed reservation must be caught before id is used as an
    // index, and the header is looked at only after the builder has returned 0. A builder that
    // returns 0 but leaves no header still counts as a failure.
    if (id < 0 ||
        dr_cat_ent(r.model, r.definition, const_cast<unsigned char *>(words), lmat, type, stype, r.layer, 'n',
                   &r.store->gco_data[id]) != 0 ||
        !r.store->gco_data[id].header)
        return false;
    entity_header *h = r.store->gco_data[id].header;
    h->realm_id = r.plane;
    // Plane 0 gives realm 'm'; otherwise the realm is 'd' for a plane of a drawing and 'v' for any
    // other. Passing id as the count limits the plane test to the entries before this one.
    h->realm = r.plane == 0 ? 'm' : is_bpln_of_drawing(r.store->gco_data, id, r.plane) ? 'd' : 'v';
    // The count goes up only here, after the build has succeeded, so a failed sub-item is not
    // counted and the caller's transform loop does not reach it.
    r.store->num_ents = id + 1;
    name_entry(r, id);
    print_ent_progress_catia(r.model, r.definition, r.layer, cat_draw_item_label(type), id);
    add_colour_attribute(r.store->gco_data, id, 100, colour);
    return true;
}

bool read_annotation_item(const symbol_read &r, const unsigned char *words, int lmat, int type, int stype, int number)
{
    int ier = 0, plane = r.plane, model = r.model;
    // Makes the instance's plane the current one before the annotation is read. Copies are passed
    // because the call takes addresses and r is const.
    cicbpl(&model, &plane, &ier);
    if (ier != 0 && debug(4))
        progress_info("Debug: cicbpl bpln %d ier %d\n", plane, ier);
    gco_data *entries = r.store->gco_data;
    int count = r.store->num_ents;
    const int first = count;
    const int result =
        read_ann_gco(r.model, r.instance, type, stype, reinterpret_cast<double *>(const_cast<unsigned char *>(words)),
                     lmat, r.layer, r.show, r.colour, r.plane, r.store->capacity, r.ids, &entries, &count, -1, number);
    // The reader gets both the array pointer and the count by address, so both are written back
    // before the result is tested. Returning first on a failure would leave the store with the old
    // values.
    r.store->gco_data = entries;
    r.store->num_ents = count;
    if (result != 0)
        return false;
    // The reader can succeed without adding an entry; count - 1 would then name one that belongs
    // to an earlier element.
    if (count > first) {
        name_entry(r, count - 1);
        print_ent_progress_catia(r.model, r.definition, r.layer, cat_draw_annotation_label(type), count - 1);
    }
    return true;
}

// Walks the definition's data one sub-item at a time: checks its length, filters it by
// suppression, mask and type, reads it with one of the two readers and then moves what was added.
// A definition that cannot be read or has a bad length ends the walk, while a sub-item that cannot
// be made is reported and the walk goes on.
int dr_cat_dsymbol(symbol_read &r, const double placement[6])
{
    int lmat = 5000, ier = 0, model = r.model, definition = r.definition;
    std::vector<double> xmat(static_cast<size_t>(lmat));
    dr_cat_data(&model, &definition, &lmat, xmat.data(), &ier);
    // The first buffer holds 5000 double words. If the call answers -1 with a larger lmat, say
    // 7200, that is taken as the size needed, and the call is made once more with a buffer of
    // 7200. Any other error, or a second failure, is reported below.
    if (ier == -1 && lmat > static_cast<int>(xmat.size())) {
        xmat.resize(static_cast<size_t>(lmat));
        ier = 0;
        dr_cat_data(&model, &definition, &lmat, xmat.data(), &ier);
    }
    if (ier != 0) {
        report_ent_error_catia(r.model, r.definition, 94);
        translator_options.read_status = 1;
        return ier;
    }
    const unsigned char *data = reinterpret_cast<const unsigned char *>(xmat.data());
    const std::vector<int> skip = get_cat_dsymbol_skip_list(r.instance);
    double m[12];
    cat_draw_placement_matrix(placement, m);
    if (debug(25)) {
        progress_debug("Debug: in dr_cat_dsymbol bpln = %d \n", r.plane);
        progress_debug("Debug: in dr_dsymbol_cat tra=%f, %f, %f, %f, %f, %f\n", placement[0], placement[1],
                       placement[2], placement[3], placement[4], placement[5]);
    }
    size_t next_skip = 0;
    // number counts every sub-item from 0, including those left out, because the skip list refers
    // to positions in the definition. It is stepped in the loop header so that each continue still
    // advances it.
    int last = 0, number = 0;
    for (int at = 0; at < lmat; ++number) {
        const unsigned char *item = data + 8L * at;
        // The length is in double words and includes the 8-byte head that holds type, subtype and
        // colour. A length of 5 means 4 data words from item + 8, with the next sub-item 5 words
        // on.
        const int length = util_get_be_short(item);
        // A length that does not step on, or that runs past the data,
        // would read without end or beyond the definition.
        if (length < 1 || at + length > lmat) {
            progress_error(
                "Error: symbol definition catia id %d has a sub-item %d of length %d in %d double words "
                "- the rest not read\n",
                r.definition, number + 1, length, lmat - at);
            report_ent_error_catia(r.model, r.definition, 94);
            translator_options.read_status = 1;
            return -1;
        }
        // The step is taken before any continue below; otherwise a sub-item that is left out would
        // be met again without end.
        at += length;
        const int type = static_cast<signed char>(item[2]), stype = static_cast<signed char>(item[3]);
        // A byte of 128 or less is a sub-item without a colour of its own:
        // 128 is what the writer puts for one, and it takes the instance's.
        int colour = item[5] - 127;
        // Byte 129 gives 2 and is looked up; byte 128 gives 1 and takes r.colour, which
        // RD_dsymbol_CATIA has already put through the same lookup.
        if (colour > 1)
            get_cat_colour(&r.model, &colour);
        else
            colour = r.colour;
        // One cursor moves through the skip list alongside the sub-items, which works only because
        // both ascend. With a list of 2 and 5, sub-item 3 moves the cursor past 2 and leaves it at
        // 5; repeated numbers are stepped over in the same way.
        while (next_skip < skip.size() && skip[next_skip] < number + 1)
            ++next_skip;
        if (next_skip < skip.size() && skip[next_skip] == number + 1)
            continue;
        // The mask check takes the layer by address, so it gets a fresh copy for each sub-item and
        // r.layer stays as it was.
        int lay = r.layer;
        const int mask = gcheck_mask_cat(type, stype, &lay, r.show);
        if (debug(4))
            progress_info("ent %d i %d type %d stype %d lay %d sho %d ichk %d\n", r.definition, number + 1, type, stype,
                          r.layer, r.show, mask);
        if (mask != 1)
            continue;
        const bool builder = cat_draw_item_label(type) != nullptr;
        if (!builder && !cat_draw_annotation_label(type))
            continue;
        // Remembered because an annotation may add no entry or several; the loop below then moves
        // exactly those this sub-item added.
        const int first = r.store->num_ents;
        const bool made = builder ? build_sub_item(r, item + 8, length - 1, type, stype, colour)
                                  : read_annotation_item(r, item + 8, length - 1, type, stype, number + 1);
        if (!made) {
            report_ent_error_catia(r.model, r.definition, type);
            translator_options.read_status = 1;
            // The result follows the last sub-item that was tried: a later success sets it back to
            // 0, while read_status stays at 1 to record that something failed.
            last = -1;
            continue;
        }
        for (int id = first; id < r.store->num_ents; ++id) {
            if (debug(20)) {
                progress_debug("Debug: Before instance translation\n");
                print_gco_data(&r.store->gco_data[id]);
            }
            // The readers leave the geometry in the definition's own coordinates, so each new
            // entry is moved exactly once, here.
            transform_entity(&r.store->gco_data[id], m);
            if (debug(20)) {
                progress_debug("Debug: After instance translation\n");
                print_gco_data(&r.store->gco_data[id]);
            }
        }
        last = 0;
    }
    return last;
}
}  // namespace

// Gathers what the instance gives to its sub-items (layer, show, colour, plane, placement and
// name) and hands it to dr_cat_dsymbol. The progress line is written in three parts, with the name
// added by get_cat_dsymbol_xform, so other output between these calls would split it.
int RD_dsymbol_CATIA(int model, int jent, gco_block *store, cat_id_map *ids)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0, plane = 0;
    entity_info(model, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
    set_ent_bpln_catia(model, jent, 95, stype, &plane);
    int colour = col;
    get_cat_colour(&model, &colour);
    progress_info("Info: Exploding symbol ");
    int definition = 0, ier = 0;
    double placement[6];
    char name[81];
    get_cat_dsymbol_xform(model, jent, &definition, placement, name, &ier);
    progress_continue(" on bpln %d\n", plane);
    if (debug(4)) {
        progress_info("Debug: in RD_dsymbol_CATIA DRAW symbol %d %d \n", jent, definition);
        progress_info("Debug: dsymbol transform tra[]=%f,%f,%f,%f,%f,%f ier %d\n", placement[0], placement[1],
                      placement[2], placement[3], placement[4], placement[5], ier);
    }
    // The check comes after the progress line has been ended, so a failure does not leave that
    // line open.
    if (ier != 0)
        return ier;
    symbol_read r{model, jent, definition, lay, sho, colour, plane, store, ids, name};
    return dr_cat_dsymbol(r, placement);
}
