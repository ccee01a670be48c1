// The readers of NX PMI regions; see pmi_region_data.h and
// nx_read/core/drafting_region.h.
#include "nx_read/pmi/pmi_region_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/curve_to_pcurve.h"
#include "nx_read/core/drafting_region.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/core/undo_mark_scope.h"
#include "nx_read/pmi/read_builder_scope.h"
#include "nx_read/stroking/curve_entity.h"
#include "nx_read/stroking/dim2_curves.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns an NX region into store entries, choosing the form by the builder's region type and the
// pmi_pcurves option. RD_drafting_region_UG calls get_pmi_region_data, which reads the type and
// hands over to one reader; the reader opens its own builder and checks the type again. The
// readers walk boundary curves before hatch curves through each_curve and append to the store
// found from the entry array. The caller's count must equal the store's when a reader starts, and
// the reader copies the store's count back before it returns. Their bodies run inside guarded, so
// an exception ends in a log line and the result 0.
enum { REGION_CYLINDRICAL = 3, REGION_ARBITRARY = 4 };
enum { SET_CODE = 11001 };

// The region's builder, opened on the region and destroyed on every way
// out.
struct region_builder_scope : pmi_read_builder {
    explicit region_builder_scope(tag_t tag)
        : pmi_read_builder(nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, tag))
    {}
    int type() const { return builder.data.region_type; }
};

// Both makers of a pattern record, the planar reader and add_pcurve_pattern, take the sub_type
// here so that their records agree: read_pmi 1 or 3 gives 99, and a level such as 2 gives 0.
int pattern_sub_type()
{
    const int level = translator_options.read_pmi;
    return (level == 1 || level == 3) ? 99 : 0;
}

// Writes debug lines only and leaves the store alone. The count covers the whole list, while null
// tags and objects without a type get no line of their own, so fewer lines than the count can
// follow.
void list_associated_objects(tag_t tag)
{
    const std::vector<tag_t> objects = nx_open::pmi_associated_objects(tag);
    progress_debug("INFO : there are %d associated objects \n", (int)objects.size());
    for (tag_t object : objects) {
        int type = 0, subtype = 0;
        if (object != NULL_TAG && UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0)
            progress_debug("INFO : assoc obj Tag %u \n", (unsigned)object);
    }
}

// The region's boundary and hatch curves, each handed to `step` with its
// NX type and subtype (a curve NX cannot type is passed over), the counts
// written first or before each loop.
template <class Step>
void each_curve(tag_t tag, bool counts_first, Step step)
{
    // Both lists are fetched before the first step runs, so the steps work on fixed lists.
    const std::vector<tag_t> boundary = nx_open::pmi_region_boundary_curves(tag);
    const std::vector<tag_t> hatch = nx_open::pmi_region_hatch_curves(tag);
    if (counts_first) {
        progress_debug("INFO : there are %d boundary curves\n", (int)boundary.size());
        progress_debug("INFO : there are %d hatch curves\n", (int)hatch.size());
    }
    // The order of the two sets is the order of the entries the steps make: boundary curves get
    // the lower ids, hatch curves follow.
    const struct {
        const std::vector<tag_t> *curves;
        const char *count_line, *curve_line;
    } sets[2] = {
        {&boundary, "INFO : there are %d boundary curves\n", "INFO : Boundary curve %d Tag %u (type %d, stype %d)\n"},
        {&hatch, "INFO : there are %d hatch curves\n", "INFO : Hatch curve %d Tag %u (type %d, stype %d)\n"}};
    for (const auto &set : sets) {
        if (!counts_first)
            progress_debug(set.count_line, (int)set.curves->size());
        for (size_t i = 0; i < set.curves->size(); i++) {
            const tag_t curve = (*set.curves)[i];
            int type = 0, subtype = 0;
            // A nonzero status skips this one curve and the loop goes on. The index in the log
            // still counts it, so the printed numbers can have gaps.
            if (check_uf_status("UF_OBJ_ask_type_and_subtype ", UF_OBJ_ask_type_and_subtype(curve, &type, &subtype)))
                continue;
            progress_debug(set.curve_line, (int)i, (unsigned)curve, type, subtype);
            step(curve, type, subtype);
        }
    }
}

// Counts tags as NX lists them, before their types are asked. A count above zero therefore doesn't
// promise an entry, and read_pcurve_region still compares its own range afterwards.
size_t region_curve_count(tag_t tag)
{
    return nx_open::pmi_region_boundary_curves(tag).size() + nx_open::pmi_region_hatch_curves(tag).size();
}

// The region's NX layer; the layer of the entry before when NX gives none.
int region_layer(tag_t tag, const gco_block *store, int at)
{
    // The fallback looks at entry at - 1, so `at` has to be the id the new entry will get. In an
    // empty store, or when the entry before has no header, the layer is 0.
    UF_OBJ_disp_props_t props;
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props)) == 0)
        return props.layer;
    if (at > 0 && store->gco_data[at - 1].header)
        return store->gco_data[at - 1].header->layer_number;
    return 0;
}

// A new entry at the store's end holding the record (header type 37);
// -1 without memory (the record is the caller's then).
int add_record_entry(gco_block *store, tag_t tag, dimension2 *record)
{
    // The count is taken before the entry is added: region_layer needs it to find the last
    // existing entry, which after the add would be the new, still headerless one.
    const int at = store->num_ents;
    const int layer = region_layer(tag, store, at);
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    // From here the store holds the record, so a caller must not free it after an id of 0 or more.
    // The NX tag is kept as he_id.
    gco_data &e = store->gco_data[id];
    e.he_id = (int)tag;
    e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, layer, 'm', 'y', 'y', 'n');
    e.entity = record;
    return id;
}

// The value is formed once from the first id, so the entries of one region share it. With first
// 12, end 15 and kind ARBITRARY, entries 12, 13 and 14 all get SET = ARBITRARY_REGION_12. An empty
// range writes nothing.
void add_set_attributes(gco_block *store, int first, int end, const char *kind)
{
    char value[64];
    std::snprintf(value, sizeof value, "%s_REGION_%d", kind, first);
    for (int id = first; id < end; id++)
        add_text_attribute(store->gco_data, id, SET_CODE, "SET", value);
}

// The one-blank text of a pattern record in the region colour.
bool add_pattern_text(dimension2 *d, int colour)
{
    // All pieces are allocated before anything is linked, so a false return leaves the record as
    // it was. The record must not have a text yet, because d->text is overwritten at the end.
    Gco_char_block2 *t = create_dim2_text(0);
    dim2_subtext *s = create_dim2_subtext(0);
    dim2_string *str = static_cast<dim2_string *>(std::calloc(1, sizeof(dim2_string)));
    int32_t *chars = static_cast<int32_t *>(std::calloc(1, sizeof(int32_t)));
    Gco_char_block2 **texts = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    dim2_subtext **subs = static_cast<dim2_subtext **>(std::calloc(1, sizeof(dim2_subtext *)));
    if (!t || !s || !str || !chars || !texts || !subs) {
        std::free(t), std::free(s), std::free(str), std::free(chars), std::free(texts), std::free(subs);
        return false;
    }
    t->text_type = 0;
    t->nlines = 0;
    t->params.justification = 'l';
    t->params.vjustification = 'b';
    t->params.horiz_just = 'l';
    t->params.proportional = 'n';
    t->params.mirror = 'n';
    t->params.direction = 'l';
    t->params.base_angle = 0;
    // Zero origin and unit axes are the starting values. The pcurve pattern keeps them; the planar
    // reader replaces both with the region's plane.
    for (int i = 0; i < 3; i++) {
        t->origin[i] = 0;
        for (int j = 0; j < 3; j++)
            t->orient[i][j] = i == j ? 1.0 : 0.0;
    }
    t->orientation_relative_to = 2;
    t->text_orientation = 1;
    t->text_to_dim_line_dist = 0;
    // 32 is the character code of the blank.
    chars[0] = 32;
    // Exactly one string may stay with the sub-text. If it brought its own, that one is kept, its
    // character array gives way to the new one, and the spare string is released.
    if (s->string) {
        // The sub-text came with its own (empty) string.
        std::free(s->string->gco_chars);
        std::free(str);
        str = s->string;
    }
    str->nchars = 1;
    str->gco_chars = chars;
    s->nline = 1;
    s->string = str;
    s->origin_in_use = 0;
    s->params.height = 1.0;
    s->params.slant = 1.0;
    s->params.width = 1.0;
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.333;
    // The pcurve form passes the colour found on its curves, or -1 if none had one; the planar
    // reader passes -1.
    s->params.colour = colour;
    s->params.font_id = 1;
    s->params.font_name[0] = '\0';
    s->params.text_density = 1;
    subs[0] = s;
    t->stxt = subs;
    t->nstxt = 1;
    texts[0] = t;
    d->text = texts;
    d->ntext = 1;
    return true;
}

// The pattern record over the pcurve entries first .. end - 1: -1 when it
// cannot be made (the entries stay), else its GCO id.
int add_pcurve_pattern(tag_t tag, gco_block *store, int first, int end, int colour)
{
    // The record stays owned by this function until add_record_entry succeeds, so each failure
    // before that has to free it.
    dimension2 *d = create_dimension2(1);
    if (!d)
        return -1;
    d->dim_type = DIM2_KIND_PATTERN;
    d->sub_type = pattern_sub_type();
    // The text comes first and the graphics are reserved only if it worked. g is the index of the
    // first reserved item, and -1 stands for a failure of either step.
    const int g = add_pattern_text(d, colour) ? reserve_dim2_graphics(d, end - first, "pattern") : -1;
    if (g < 0) {
        free_dimension2(&d);
        return -1;
    }
    // Items and entries run in step. With g = 0, first = 20 and end = 23, graphics 0, 1 and 2
    // refer to entries 20, 21 and 22.
    for (int id = first; id < end; id++) {
        dim2_graphics *item = d->graphics[g + id - first];
        item->type = -1;
        item->sub_type = DIM2_PCURVE;
        // The item holds the entry's id, not a pointer to the pcurve, so the pcurves must keep
        // their ids for as long as the record refers to them.
        item->dim_graphics.dim_pcurve = id;
        set_dim2_style(item, colour, 1, 1, -1.0);
        if (store->gco_data[id].header)
            store->gco_data[id].header->usage = 'g';
    }
    // The record is added after its pcurves, so its entry follows the ones it refers to.
    const int at = add_record_entry(store, tag, d);
    if (at < 0) {
        free_dimension2(&d);
        return -1;
    }
    if (translator_options.rddim_diags)
        print_dimension2(d);
    return at;
}

// The curve step of the pcurve forms: the curve as an entry, its colour
// the region's while it has none, turned into a pcurve.
void add_region_pcurve(tag_t curve, gco_block *store, int *colour)
{
    // The count before the add is the id the curve will get. If the add fails or the count doesn't
    // move, there is no entry at that id to colour or convert.
    const int before = store->num_ents;
    if (add_curve_entity_to_gco(curve, store) != 0 || store->num_ents == before)
        return;
    // -1 means no colour found yet, so the first curve that has the attribute decides for the
    // region and later curves are not asked. It is the second of the two values that is kept.
    int32_t c = 0, second = 0;
    if (*colour == -1 && get_colour_attribute(store->gco_data, before, &c, &second) == 0)
        *colour = second;
    convert_gco_curve_to_pcurve(store->gco_data, before);
}

// The texts a reader prints ahead of the region's tag, one for an NX exception and one for
// anything else thrown.
struct reader_lines {
    const char *exception_text;
    const char *unknown_text;
};

// Runs a reader's body and stops exceptions there. After an exception the result is 0, the same as
// success, so the caller can tell what was added only from the entry count. The body's local
// objects, such as the builder scope, are already destroyed when the message is printed.
template <class Body>
int guarded(tag_t tag, const reader_lines &lines, Body body)
{
    try {
        return body();
    } catch (const nx_open::exception &e) {
        std::printf("%s%u Message : %s Code : %d\n", lines.exception_text, (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("%s%u", lines.unknown_text, (unsigned)tag);
    }
    return 0;
}

// The store behind the entry array, or null with an error line.
gco_block *region_store(tag_t tag, gco_data *entries, int *num_ents)
{
    // The readers append to the store while the caller counts in *num_ents. Unless the two agree
    // at the start, the ids the caller derives from its count would not match the entries made, so
    // a mismatch refuses the region.
    gco_block *store = reading_store_of(entries);
    if (!store || !num_ents || *num_ents != store->num_ents) {
        progress_error("ERROR : PMI region (tag %u) read without its store: nothing added\n", (unsigned)tag);
        return nullptr;
    }
    return store;
}

// The pcurve forms of the cylindrical, arbitrary and rectangular readers.
int read_pcurve_region(tag_t tag, gco_block *store, int *num_ents, bool counts_first, const char *kind,
                       const char *done_line)
{
    // Shared by three readers, which differ in the kind, the log text and the place of the count
    // lines. The caller must have checked the region's type and hold its builder open.
    list_associated_objects(tag);
    const int first = store->num_ents;
    int colour = -1;
    // The colour is captured by reference, so a value found on one curve carries over to the
    // following curves and then to the pattern.
    each_curve(tag, counts_first, [&](tag_t curve, int, int) { add_region_pcurve(curve, store, &colour); });
    // The end is fixed before the record is added, so the set attribute and the graphics cover the
    // pcurve entries alone.
    const int end = store->num_ents;
    *num_ents = store->num_ents;
    // No curve became an entry: no record is made, and this counts as success.
    if (end == first)
        return 0;
    // The attributes are set ahead of the pattern, so the curves stay grouped as a set even when
    // the record cannot be made and -1 is returned.
    add_set_attributes(store, first, end, kind);
    const int at = add_pcurve_pattern(tag, store, first, end, colour);
    *num_ents = store->num_ents;
    if (at < 0)
        return -1;
    progress_info(done_line, (int)tag, at);
    return 0;
}

}  // namespace

// With pmi_pcurves the region becomes a pattern record over pcurves; without it the curves are
// stored as curve entities and no record is made. The count is copied back after guarded as well,
// so entries made before an exception are still counted.
int get_cylindrical_region_data(tag_t tag, gco_data *entries, int *num_ents)
{
    gco_block *store = region_store(tag, entries, num_ents);
    if (!store)
        return -1;
    const reader_lines lines = {"ERROR : Exception thown in 'get_cylindrical_region_data' for tag ",
                                "ERROR : Unknown Exception thown for Cylindrical Region Data PMI Tag "};
    const int result = guarded(tag, lines, [&]() {
        region_builder_scope scope(tag);
        // The type is checked before anything is added, so -1 here leaves the store unchanged.
        if (scope.type() != REGION_CYLINDRICAL) {
            progress_error("ERROR: Non cyclindrical region\n");
            return -1;
        }
        if (translator_options.pmi_pcurves)
            return read_pcurve_region(
                tag, store, num_ents, false, "CYLINDRICAL",
                "INFO : PMI Cylindrical Region UG id %d processed as dim2 with pcurves- gco id %d\n");
        list_associated_objects(tag);
        const int first = store->num_ents;
        // The status of the add is not looked at: a curve that gives no entry simply doesn't widen
        // the range first to end - 1.
        each_curve(tag, false, [&](tag_t curve, int, int) { add_curve_entity_to_gco(curve, store); });
        const int end = store->num_ents;
        // An empty range has no ids to tag or report. With first 8 and end 11 the message says (8
        // - 10).
        if (end > first) {
            add_set_attributes(store, first, end, "CYLINDRICAL");
            progress_info("INFO : PMI Cylindrical Region UG id %d processed as graphic lines - gco id (%d - %d)\n",
                          (int)tag, first, end - 1);
        }
        return 0;
    });
    *num_ents = store->num_ents;
    return result;
}

// Makes one pattern record whose text carries the region's origin and plane and whose graphics are
// the curves themselves, so a region takes a single entry however many curves it has.
int get_planar_region_data(tag_t tag, gco_data *entries, int *num_ents)
{
    gco_block *store = region_store(tag, entries, num_ents);
    if (!store)
        return -1;
    // The record is created outside the guarded body so that it can still be stored or freed after
    // an exception there.
    dimension2 *d = create_dimension2(1);
    if (!d)
        return -1;
    d->dim_type = DIM2_KIND_PATTERN;
    d->sub_type = pattern_sub_type();
    const reader_lines lines = {"ERROR : Exception thrown in 'get_planar_region_data' for tag ",
                                "ERROR : Unknown Exception thrown for Planar Region PMI Tag "};
    const int result = guarded(tag, lines, [&]() {
        // Runs before the text test further down, which adds the blank pattern text only if the
        // record has none by then.
        dr_ug_dim2_origin((int)tag, d);
        region_builder_scope scope(tag);
        // Accepts whatever is neither cylindrical nor arbitrary, while the pcurve reader for
        // rectangular regions insists on types 0 to 2.
        if (scope.type() == REGION_CYLINDRICAL || scope.type() == REGION_ARBITRARY) {
            progress_error("ERROR: Non planar region\n");
            return -1;
        }
        double origin[3] = {0, 0, 0};
        // The builder's own origin point is preferred. Without one, or if NX cannot give its
        // coordinates, the annotation's origin is used.
        const tag_t point = scope.builder.data.region_origin;
        if (point == NULL_TAG || UF_CURVE_ask_point_data(point, origin) != 0)
            nx_open::pmi_origin(tag, origin);
        // The origin takes the unit of the curves, which the curve step
        // scales to the model's.
        const double f = unit_conversion_factor();
        for (int i = 0; i < 3; i++)
            origin[i] *= f;
        double xform[9];
        nx_open::pmi_annotation_plane(tag, xform);
        if (d->ntext < 1 && !add_pattern_text(d, -1))
            return -1;
        Gco_char_block2 *t = d->text[0];
        // The X axis is read from elements 3 to 5 of the plane and the Y axis from 6 to 8. Z is
        // their cross product: X (1,0,0) and Y (0,1,0) give Z (0,0,1).
        const double *X = xform + 3, *Y = xform + 6;
        const double Z[3] = {X[1] * Y[2] - X[2] * Y[1], X[2] * Y[0] - X[0] * Y[2], X[0] * Y[1] - X[1] * Y[0]};
        // The axes are stored as the columns of orient, which the origin step below relies on.
        for (int i = 0; i < 3; i++) {
            t->orient[i][0] = X[i];
            t->orient[i][1] = Y[i];
            t->orient[i][2] = Z[i];
        }
        // Projects the model point on the three axes, giving its coordinates in the plane's own
        // system, so orient must be filled first. With X (0,1,0), Y (0,0,1) and so Z (1,0,0), the
        // point (5,6,7) becomes (6,7,5).
        for (int i = 0; i < 3; i++)
            t->origin[i] = t->orient[0][i] * origin[0] + t->orient[1][i] * origin[1] + t->orient[2][i] * origin[2];
        list_associated_objects(tag);
        each_curve(tag, true, [&](tag_t curve, int type, int subtype) { add_curve_to_dim2(d, curve, type, subtype); });
        return 0;
    });
    if (translator_options.rddim_diags)
        print_dimension2(d);
    // A record without graphics is not stored. Since an exception also gives 0, the curves
    // collected before it are still stored.
    if (result == 0 && d->ngraphics > 0) {
        const int at = add_record_entry(store, tag, d);
        if (at >= 0) {
            progress_info("INFO : PMI Planar Region NX id %d processed - gco id %d\n", (int)tag, at);
            *num_ents = store->num_ents;
            return 0;
        }
    }
    // Reached when the store did not take the record, so it is freed here. A region without usable
    // curves ends this way with result 0.
    free_dimension2(&d);
    *num_ents = store->num_ents;
    return result;
}

namespace {

// Whether a spline entry of the scratch store is a line or an arc within
// tol (ten times tol on a second try for the line).
bool spline_convertible(gco_data &e, double tol)
{
    // The entity is taken as a pcurve unchecked, so the caller has to test the entry type first.
    // The line and arc are made only to see whether they exist and are freed at once.
    pcurve *pc = static_cast<pcurve *>(e.entity);
    string *line = nullptr;
    int s = simplify_string_to_line(pc, tol, &line);
    if (s != 0 && !line)
        simplify_string_to_line(pc, 10 * tol, &line);
    if (line) {
        free_string(&line);
        return true;
    }
    conic *arc = nullptr;
    convert_pcurve_to_arc(pc, tol, &arc);
    if (arc) {
        free_conic(&arc);
        return true;
    }
    return false;
}

// Ties the block's release to its scope, so the temporary curves go away on a return and on an
// exception alike.
struct scratch_block {
    gco_block b;
    scratch_block() { init_gco_block(&b, 5); }
    ~scratch_block() { free_gco_block(&b); }
};

}  // namespace

// Reads all curves into a scratch block first, because the form depends on all of them: one spline
// that is neither line nor arc rules out the record, and the curves are then stored as they are.
int get_arbitrary_region_data(tag_t tag, gco_data *entries, int *num_ents)
{
    gco_block *store = region_store(tag, entries, num_ents);
    if (!store)
        return -1;
    const reader_lines lines = {"ERROR : Exception thown in 'get_arbitrary_region_data' for tag ",
                                "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag "};
    const int result = guarded(tag, lines, [&]() {
        // The tolerance shrinks as the units factor grows: a factor of 1 gives 0.01, a factor of
        // 25.4 about 0.0004.
        const double tol = 0.01 / effective_units_factor(translator_options.units_factor);
        region_builder_scope scope(tag);
        if (scope.type() != REGION_ARBITRARY) {
            progress_error("ERROR: Non Arbitrary region\n");
            return -1;
        }
        list_associated_objects(tag);
        scratch_block scratch;
        bool all_convertible = true;
        each_curve(tag, true, [&](tag_t curve, int, int) {
            const int at = scratch.b.num_ents;
            if (add_curve_entity_to_gco(curve, &scratch.b) != 0 || scratch.b.num_ents == at)
                return;
            gco_data &e = scratch.b.gco_data[at];
            // Only pcurve entries are tried; other curve types leave the flag as it is. Once
            // false, it stays false for the region.
            if (e.header && e.header->entity_type == PCURVE && !spline_convertible(e, tol))
                all_convertible = false;
        });
        const int count = scratch.b.num_ents;
        const int first = store->num_ents;
        dimension2 *record = nullptr;
        int status = 0;
        if (count > 0 && all_convertible)
            status = orient_dim2_graphics(tag, scratch.b.gco_data, count, &record, store);
        // The plain copy is taken when splines ruled out the record and also when
        // orient_dim2_graphics made none. The store must still be at its starting count, so that
        // curves are not added beside entries already made from them.
        if (!record && count > 0 && store->num_ents == first) {
            for (int k = 0; k < count; k++) {
                const int id = add_gco_entry(store);
                if (id < 0)
                    break;
                // The scratch block is freed when the body ends, so what should last has to be
                // copied. A failed copy takes the new entry back, which keeps the range free of
                // gaps.
                if (copy_gco_data_entity(scratch.b.gco_data, k, store->gco_data, id) != 0) {
                    store->num_ents--;
                    continue;
                }
            }
            add_set_attributes(store, first, store->num_ents, "ARBITRARY");
            progress_info("INFO : PMI Planar Region UG id %d processed as graphic lines - gco id (%d - %d)\n", (int)tag,
                          first, store->num_ents - 1);
        } else {
            progress_info("INFO : PMI Arbitrary Region UG id %d processed - gco id %d\n", (int)tag, first);
        }
        // The result of orient_dim2_graphics, or 0 when it was not called.
        return status;
    });
    *num_ents = store->num_ents;
    return result;
}

// Always makes pcurves and doesn't test pmi_pcurves itself; get_pmi_region_data makes that choice.
int get_arbitrary_region_data_pcurves(tag_t tag, gco_data *entries, int *num_ents)
{
    gco_block *store = region_store(tag, entries, num_ents);
    if (!store)
        return -1;
    const reader_lines lines = {"ERROR : Exception thown in 'get_arbitrary_region_data_pcurves' for tag ",
                                "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag "};
    const int result = guarded(tag, lines, [&]() {
        region_builder_scope scope(tag);
        if (scope.type() != REGION_ARBITRARY) {
            progress_error("ERROR: Non Arbitrary region\n");
            return -1;
        }
        // Tested here because read_pcurve_region alone would return 0 for a region without curves,
        // where this reader has to give -1.
        if (region_curve_count(tag) == 0)
            return -1;
        return read_pcurve_region(tag, store, num_ents, true, "ARBITRARY",
                                  "INFO : PMI Arbitrary Region UG id %d processed as dim2 with pcurves- gco id %d\n");
    });
    *num_ents = store->num_ents;
    return result;
}

// The pcurve counterpart of the planar reader. Its record keeps the zero origin and unit axes of
// the pattern text, since the geometry is in the pcurve entries it refers to.
int get_rectangular_region_data_pcurves(tag_t tag, gco_data *entries, int *num_ents)
{
    gco_block *store = region_store(tag, entries, num_ents);
    if (!store)
        return -1;
    const reader_lines lines = {"ERROR : Exception thrown in 'get_rectangular_region_data_pcurves' for tag ",
                                "ERROR : Unknown Exception thrown for (pcurve) Rectangular Region PMI Tag "};
    const int result = guarded(tag, lines, [&]() {
        region_builder_scope scope(tag);
        if (scope.type() < 0 || scope.type() > 2) {
            progress_error("ERROR: Non Rectangular region\n");
            return -1;
        }
        if (region_curve_count(tag) == 0)
            return -1;
        return read_pcurve_region(tag, store, num_ents, true, "RECTANGULAR",
                                  "INFO : PMI Rectangular Region NX id %d processed as dim2 with pcurves- gco id %d\n");
    });
    *num_ents = store->num_ents;
    return result;
}

int get_pmi_region_data(tag_t tag, gco_data *entries, int *num_ents)
{
    try {
        if (!nx_open::pmi_is(tag, nx_open::PMI_REGION))
            return -1;
        // The mark is rolled back and deleted on every way out; the store
        // entries the reader made stay.
        undo_mark_scope mark;
        // The type is read in a block of its own, so this builder is destroyed before the chosen
        // reader opens another on the same region.
        int type = 0;
        {
            region_builder_scope scope(tag);
            type = scope.type();
        }
        const bool pcurves = translator_options.pmi_pcurves != 0;
        // No pcurve choice is made here because the cylindrical reader tests the option itself.
        if (type == REGION_CYLINDRICAL)
            return get_cylindrical_region_data(tag, entries, num_ents);
        if (type == REGION_ARBITRARY)
            return pcurves ? get_arbitrary_region_data_pcurves(tag, entries, num_ents)
                           : get_arbitrary_region_data(tag, entries, num_ents);
        // Every remaining type comes here. With pcurves a type outside 0 to 2 is then refused; the
        // planar reader takes it.
        return pcurves ? get_rectangular_region_data_pcurves(tag, entries, num_ents)
                       : get_planar_region_data(tag, entries, num_ents);
    } catch (const nx_open::exception &e) {
        // Handles what is thrown outside the readers' guarded bodies, for example while the first
        // builder is opened. The result is then 0.
        progress_info("INFO : 'Error' Exception thrown in 'get_pmi_region_data' for tag %u Message : %s Code : %d\n",
                      (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for PMI Region Tag %u\n", (unsigned)tag);
    }
    return 0;
}

// Returns 0 for subtype 0 even if the reader gave -1, so a caller learns from *num_ents whether
// anything was added.
int RD_drafting_region_UG(tag_t tag, int subtype, gco_data *entries, int *num_ents)
{
    if (subtype != 0) {
        progress_error("INFO : UF_drafting_region_subtype supported only (this type = %d) - contact Quillon\n",
                       subtype);
        return -1;
    }
    const int first = num_ents ? *num_ents : 0;
    gco_block *store = reading_store_of(entries);
    // Clears the slot the first new entry will use, so the diagnostic test at the end cannot take
    // an old pointer for a record. The slot is touched only if it lies within the capacity.
    if (store && first < store->capacity)
        store->gco_data[first].entity = nullptr;
    const int result = get_pmi_region_data(tag, entries, num_ents);
    store = store ? store : reading_store_of(entries);
    if (store && num_ents && *num_ents > first && result == 0 && translator_options.rddim_diags) {
        // Looks at the first new entry only. A planar region has its record there; in the pcurve
        // forms a pcurve comes first and nothing more is printed.
        const gco_data &e = store->gco_data[first];
        if (e.header && e.header->entity_type == DIMENSION2 && e.entity)
            print_dimension2(static_cast<const dimension2 *>(e.entity));
    }
    return 0;
}
