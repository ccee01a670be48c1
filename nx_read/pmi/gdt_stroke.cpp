// Steps of the GD&T stroke reader.
#include "nx_read/pmi/gdt_stroke.h"

#include "nx_read/core/gdt_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/services/pmi_polyline_measure.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/matrix_tolerance.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/gdt_reader.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"

// Turns one GD&T object into store entries: the types NX reports for it choose display instance
// subtypes, each wanted subtype is rendered once at the end of the store, and at PMI read level 1
// the new records are merged into the first when they share a plane. RD_GDT_stroke_info_UG drives
// this and keeps the count it started from as s, since the entries from s on are the object's own.
// Merging runs before store_gdt_conics, so the conics land behind the compacted entries. Rendering
// and conic storing can move the entry array, so its address is taken afresh from the registered
// store.
int util_matrix3_differ(const double a[9], const double b[9])
{
    return util_matrix3_equal_tol(a, b, 1e-5) ? 0 : 1;
}

// Only the pointers change hands: with 2 graphics in the target and 3 in the source, the source's
// go to slots 2 to 4 and the target's count becomes 5. An empty source counts as success.
int move_dim2_graphics(dimension2 *target, dimension2 *source)
{
    if (!source || !target || source->ngraphics <= 0 || !source->graphics)
        return 0;
    const int n = target->ngraphics > 0 ? target->ngraphics : 0;
    // realloc leaves the old block valid when it fails, and the result is kept in a local until it
    // is known to be good, so the target still has its list on the -1 return.
    void *grown = std::realloc(target->graphics, sizeof(dim2_graphics *) * (size_t)(n + source->ngraphics));
    if (!grown)
        return -1;
    target->graphics = static_cast<dim2_graphics **>(grown);
    for (int i = 0; i < source->ngraphics; i++)
        target->graphics[n + i] = source->graphics[i];
    target->ngraphics = n + source->ngraphics;
    // Just the pointer array is freed, as the graphics now belong to the target. Clearing the
    // pointer and the count keeps a later free of the source record from reaching them.
    std::free(source->graphics);
    source->graphics = nullptr;
    source->ngraphics = 0;
    return 0;
}

// The text blocks of source appended to target's, in order; source keeps
// none. 0, or -1 when memory ran out (both records unchanged).
int move_dim2_texts(dimension2 *target, dimension2 *source)
{
    if (!source || !target || source->ntext <= 0 || !source->text)
        return 0;
    // A negative count is taken as an empty list, so the copy below starts at slot 0.
    const int n = target->ntext > 0 ? target->ntext : 0;
    void *grown = std::realloc(target->text, sizeof(Gco_char_block2 *) * (size_t)(n + source->ntext));
    if (!grown)
        return -1;
    target->text = static_cast<Gco_char_block2 **>(grown);
    for (int i = 0; i < source->ntext; i++)
        target->text[n + i] = source->text[i];
    target->ntext = n + source->ntext;
    // As with the graphics, the blocks themselves live on in the target and only the source's
    // array goes.
    std::free(source->text);
    source->text = nullptr;
    source->ntext = 0;
    return 0;
}

// Works in two passes because the requests depend on the whole list, not on the types before the
// current one. {size} gives {0}; {size, frame} gives {-1, 0}, since the frame withdraws the size
// request; {circular target, point target} gives {6, 6}, since the area request covers both.
std::vector<int> gdt_stroke_subtypes(const int *types, int n, bool symbol_rendered)
{
    // 0 is no request yet, 1 a request and -1 a request ruled out by a frame. Size and directed
    // types set it only from 0, so a frame wins whether it comes before or after them.
    int size_req = 0;
    bool directed = false, area_req = false;
    for (int i = 0; i < n; i++) {
        if (types[i] == UF_GDT_TOL_SIZE && size_req == 0)
            size_req = 1;
        else if (types[i] == UF_GDT_TOL_DIRECTED && !directed) {
            directed = true;
            if (size_req == 0)
                size_req = 1;
        } else if (types[i] == UF_GDT_TOL_FCF)
            size_req = -1;
        if (types[i] == UF_GDT_TOL_TARGET_DIA)
            area_req = true;
    }
    // One slot for each type, in the same order, so that the caller can pair them by index; a
    // negative n gives an empty list.
    std::vector<int> subtypes((size_t)(n > 0 ? n : 0), -1);
    for (int i = 0; i < n; i++) {
        const int t = types[i];
        int s = -1;
        // The datum test stands first, so a datum keeps its own subtype even when a size request
        // is active. The size test in turn stands before the target tests: a rectangular target
        // beside a size type gets 0, not 5.
        if (t == UF_GDT_TOL_DATUM)
            s = symbol_rendered ? -1 : 1;
        else if (t == UF_GDT_TOL_FCF || size_req == 1)
            s = 0;
        else if (t == 11 || t == 12)  // wall thickness, depth
            s = 0;
        else if (t == UF_GDT_TOL_TARGET_DIA || area_req)
            s = 6;
        else if (t == UF_GDT_TOL_TARGET_RECT)
            s = 5;
        else if (t == UF_GDT_TOL_TARGET_CYL)
            s = 7;
        else if (t == UF_GDT_TOL_TARGET_LINE)
            s = 3;
        else if (t == UF_GDT_TOL_TARGET_POINT)
            s = 2;
        else
            progress_debug("INFO : Tolerance Feature (%d) type %d, datum_target_area_req = %d, size_dim_req = %d\n", i,
                           t, area_req ? 1 : 0, size_req);
        subtypes[(size_t)i] = s;
    }
    return subtypes;
}

namespace {

// The dim_type of a rendered text or symbol (a datum feature symbol drawn).

dimension2 *dim2_at(gco_data *entries, int i)
{
    // Null for an empty entry and for one of another type, such as a pcurve. The loops over the
    // object's entries use this to tell records from the entries that go with them.
    const gco_data &e = entries[i];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity)
        return nullptr;
    return static_cast<dimension2 *>(e.entity);
}

const Gco_char_block2 *first_block(const dimension2 *d)
{
    return d->ntext > 0 && d->text && d->text[0] ? d->text[0] : nullptr;
}

// 1 when the records of the entries after s lie in s's plane (their first
// text blocks' frames equal, origins in z within 1e-4), else the line
// saying why and 0. A record without a text block has no plane to show:
// it is not merged.
int gdt_coplanar(gco_data *entries, int s, int end)
{
    // The caller has checked that entry s holds a dimension2, which first_block needs. A missing
    // block matters only once a second record turns up to compare with it.
    const Gco_char_block2 *base = first_block(dim2_at(entries, s));
    for (int i = s + 1; i < end; i++) {
        const dimension2 *d = dim2_at(entries, i);
        if (!d)
            continue;
        const Gco_char_block2 *b = first_block(d);
        if (!base || !b) {
            progress_info("INFO : GDT instance without a text block - no merging of instances done\n");
            return 0;
        }
        // Orientation is tested before depth, because the z values of two origins say something
        // about parallel planes only when the frames agree.
        if (util_matrix3_differ(&base->orient[0][0], &b->orient[0][0])) {
            progress_info("INFO : GDT multiple instances on different planes - no merging of instances done\n");
            return 0;
        }
        // Only z is compared: blocks at (0, 0, 5) and (40, 12, 5) with equal frames share a plane,
        // while z values of 5 and 5.001 do not.
        if (std::fabs(base->origin[2] - b->origin[2]) > 1e-4) {
            progress_info(
                "INFO : GDT multiple instances on different (parallel) planes - no merging of instances done\n");
            return 0;
        }
    }
    return 1;
}

// `to` is indexed by old entry number less s and holds the new number. Only pcurve and conic
// graphics carry an entry number, so other sub-types are left alone.
void renumber_graphics(dimension2 *d, const std::vector<int> &to, int s)
{
    for (int g = 0; g < d->ngraphics; g++) {
        dim2_graphics *x = d->graphics[g];
        if (!x)
            continue;
        int32_t *ref = x->sub_type == DIM2_PCURVE  ? &x->dim_graphics.dim_pcurve
                       : x->sub_type == DIM2_CONIC ? &x->dim_graphics.dim_conic
                                                   : nullptr;
        // References to s or below, or past the mapped range, point at entries that did not move
        // and stay as they are.
        if (ref && *ref > s && *ref - s < (int)to.size())
            *ref = to[(size_t)(*ref - s)];
    }
}

// The dimension2 records after s merged into s's; the other entries the
// rendering made (pcurves) moved down after s, in order, and the graphics
// that name them renumbered. The new count.
int gdt_merge(gco_data *entries, int s, int end)
{
    dimension2 *target = dim2_at(entries, s);
    // Maps old places to new ones, with -1 for an entry merged away. For s = 10 and end = 14 with
    // a pcurve at 11, a record at 12 and a pcurve at 13, it becomes {10, 11, -1, 12} and the new
    // count is 13.
    std::vector<int> to((size_t)(end - s), -1);
    to[0] = s;
    int next = s + 1;
    for (int i = s + 1; i < end; i++) {
        dimension2 *d = dim2_at(entries, i);
        if (!d) {
            to[(size_t)(i - s)] = next++;
            continue;
        }
        // Each row keeps its text block: a frame of three rows is written
        // as three texts, not its first row's alone.
        if (move_dim2_graphics(target, d) != 0 || move_dim2_texts(target, d) != 0) {
            progress_error("Error - no memory to merge GD&T instance %d into %d\n", i, s);
            to[(size_t)(i - s)] = next++;
            continue;
        }
        // The source's text has to be fetched while its entry still exists. Texts "A" and "B" end
        // up as "A\xB" on entry s, and the attributes are written again from the joined text.
        if (translator_options.pmi_attr) {
            char *text = nullptr;
            if (get_pmi_polyline_unicode_attr(entries, i, &text) == 0 && text) {
                append_pmi_polyline_unicode_attr(entries, s, "\\x");
                progress_info("INFO : Merging dim (%d) unicode attr str '%s' to dim (%d)\n", i, text, s);
                append_pmi_polyline_unicode_attr(entries, s, text);
                put_pmi_polyline_attrs(entries, s);
            }
            std::free(text);
        }
        // Deleted only after its graphics, texts and attribute text have been taken over; its slot
        // is then free for a later entry to slide into.
        delete_gco_entity(entries, i);
    }
    // Compacted: every kept entry slides down to its new index.
    for (int i = s + 1; i < end; i++) {
        // New numbers rise with the old ones and never exceed them, so going upwards the slot at j
        // has already been vacated when entry i is copied there.
        const int j = to[(size_t)(i - s)];
        if (j < 0 || j == i)
            continue;
        entries[j] = entries[i];
        // The copy was shallow, so the old slot is emptied to leave a single owner of the header
        // and entity.
        entries[i] = gco_data();
        entries[i].he_id = -1;
        entries[i].tg_id = -1;
    }
    // Done after the merge loop, when the target holds the moved graphics and the map is complete.
    renumber_graphics(target, to, s);
    return next;
}

}  // namespace

// A lone entry needs no merging, and without a dimension2 at s there is no record to merge into;
// the count comes back unchanged in both cases.
int merge_gdt_entries(gco_data *entries, int s, int count)
{
    if (s + 1 >= count || !dim2_at(entries, s) || !gdt_coplanar(entries, s, count))
        return count;
    return gdt_merge(entries, s, count);
}

void store_gdt_conics(gco_data *entries, int s, int *count, tag_t tag)
{
    // The registered store is used only if `count` is its own counter. Otherwise its number of
    // entries and the caller's could drift apart, so the caller's array is used as it stands,
    // without growing.
    gco_block *store = reading_store_of(entries);
    if (store && count != &store->num_ents)
        store = nullptr;
    gco_data *E = entries;
    // Entries made here are not visited.
    const int end = *count;
    for (int k = s; k < end; k++) {
        dimension2 *d = dim2_at(E, k);
        for (int g = 0; d && g < d->ngraphics; g++) {
            dim2_graphics *x = d->graphics[g];
            if (!x || x->type != 11 || x->sub_type != DIM2_CONIC || !x->term_symbols)
                continue;
            // The slot is typed for symbols but holds a conic here. It is cleared before anything
            // can fail, so the conic is never reached as a symbol list and its ownership lies with
            // this loop until an entry takes it.
            conic *c = reinterpret_cast<conic *>(x->term_symbols);
            x->term_symbols = nullptr;
            x->nsymbols = 0;
            const int id = store ? add_gco_entry(store) : (*count)++;
            // Adding an entry may have moved the array. d and x stay usable, as the entries hold
            // only pointers to the records.
            E = store ? store->gco_data : entries;
            entity_header *h = id >= 0 ? create_entity_header(HEADER_FIELDS, CONIC, 0, 'm', 'y', 'y', 'g') : nullptr;
            if (!h) {
                // No entry took the conic over, so it is freed here, and the count falls back to
                // the number just handed out.
                free_conic(&c);
                if (id >= 0)
                    *count = id;
                progress_error("Error - no entry for the conic of GD&T object %d\n", (int)tag);
                continue;
            }
            E[id].header = h;
            E[id].entity = c;
            E[id].he_id = (int)tag;
            x->dim_graphics.dim_conic = id;
        }
    }
}

int RD_GDT_stroke_info_UG(tag_t tag, int, gco_data *entries, int *count)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin RD_GDT_stroke_info_UG\n");
    gco_block *store = reading_store_of(entries);
    if (store && count != &store->num_ents)
        store = nullptr;
    // The first entry this object can fill; merging and conic storing below start from it.
    const int s = *count;
    progress_info("\nINFO : Processing GDT tag %d\n", (int)tag);
    if (g_run_log.progress_debug_enabled) {
        int type = 0, sub = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(tag, &type, &sub));
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        progress_debug("INFO : Tag %d, type %d, stype %d ", (int)tag, type, sub);
        if (UF_OBJ_ask_name(tag, name) == 0 && name[0])
            progress_debug("Name '%s'", name);
        progress_debug("\n");
    }
    int n = 0, *types = nullptr;
    tag_t *instances = nullptr;
    std::vector<int> list;
    int status = UF_GDT_ask_tolerance_types(tag, &n, &types);
    if (status == 0) {
        progress_debug("UF_GDT_ask_tolerance_types returns %d types\n", n);
        list.assign(types, types + (n > 0 ? n : 0));
    } else {
        int type = 0, sub = 0;
        if (UF_OBJ_ask_type_and_subtype(tag, &type, &sub) == 0) {
            progress_debug("INFO : Tag %d, type %d, stype %d\n", (int)tag, type, sub);
            const int fail = UF_GDT_ask_tol_feat_instance(tag, &n, &instances);
            if (fail == 0) {
                progress_debug("UF_GDT_ask_tol_feat_instance returns %d instances\n", n);
                list.assign(instances, instances + (n > 0 ? n : 0));
            } else if (g_run_log.progress_debug_enabled) {
                check_uf_status("UF_GDT_ask_tolerance_types", status);
                check_uf_status("UF_GDT_ask_tol_feat_instance", fail);
            }
        } else if (g_run_log.progress_debug_enabled) {
            check_uf_status("UF_GDT_ask_tolerance_types", status);
            check_uf_status("UF_OBJ_ask_type_and_subtype", -1);
        }
    }
    // The list has its own copy of the values, so NX's arrays can be given back here whichever
    // query succeeded.
    UF_free(types);
    UF_free(instances);
    for (size_t i = 0; i < list.size(); i++)
        progress_debug("INFO : type %d = %d\n", (int)i, list[i]);
    // The datum symbol already rendered (an entry above 0 of this object).
    bool rendered = false;
    {
        // Looks through the entries made before this object's own, starting at 1. A match makes
        // the datum type ask for no subtype, so its symbol is not drawn twice.
        gco_data *E = store ? store->gco_data : entries;
        for (int i = 1; i < *count && !rendered; i++) {
            const dimension2 *d = dim2_at(E, i);
            rendered = d && E[i].he_id == (int)tag && d->dim_type == DIM2_KIND_RENDERED_TEXT;
        }
    }
    const std::vector<int> subtypes = gdt_stroke_subtypes(list.data(), (int)list.size(), rendered);
    // Each display instance subtype is asked for once: the frames of a
    // feature all ask subtype 0, and one request renders every instance.
    std::vector<int> asked;
    for (int sub : subtypes) {
        if (sub < 0 || std::find(asked.begin(), asked.end(), sub) != asked.end())
            continue;
        asked.push_back(sub);
        // Linked reading (level 3) renders nothing and makes no entry: the
        // record read instead is not kept.
        dimension2 *record = read_gdt_display_instances(tag, sub, store ? store->gco_data : entries, count);
        free_dimension2(&record);
    }
    // Only level 1 leaves rendered records to work on. The array address is read again because the
    // rendering above may have grown the store.
    if (o->read_pmi == 1) {
        gco_data *E = store ? store->gco_data : entries;
        *count = merge_gdt_entries(E, s, *count);
        store_gdt_conics(store ? store->gco_data : entries, s, count, tag);
    }
    if (o->dev_debug)
        progress_info("DEBG : End RD_GDT_stroke_info_UG [0]\n");
    // Failed NX queries only reach the debug log; the caller gets 0 and sees from the count
    // whether entries were added.
    return 0;
}
