// One V4 annotation, or the chain it heads, into one DIMENSION2 entry.
#include "catia4_read/drafting/ann_parameters.h"
#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/dim_v4.h"
#include "catia4_read/drafting/dim_views.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/wire/element_count.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>

namespace {
// V4 annotations read without values or parents since the last report.
int g_without_values = 0;

// An exact match, not a threshold: messages asked for at level 10 appear when the debug level is
// 10 and stay silent at 9 or 11.
bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

const char *type_name(int t)
{
    switch (t) {
    case 1:
        return "distance";
    case 2:
        return "length";
    case 3:
        return "angular";
    case 4:
        return "radius";
    case 5:
        return "diameter";
    case 6:
        return "chamfer";
    case 9:
        return "simple text";
    case 15:
        return "text with leader";
    default:
        return "";
    }
}

// k counts from 1. A type without sub-kinds gives an empty string, so the result can go straight
// into a message. Types 2 and 3 have no "undefined" answer: a k other than 1 takes the second
// name.
const char *subkind_name(int t, int k)
{
    // One table serves radius and diameter. The radius branch stops at k = 5, so "on a cone" is
    // reached by diameters alone.
    static const char *round[6] = {"linear extension line on circle",
                                   "circular extension line on circle",
                                   "on a circle seen edge on",
                                   "on a cylinder",
                                   "on a curve",
                                   "on a cone"};
    if (t == 2)
        return k == 1 ? "linear dimension line" : "curvilinear dimension line";
    if (t == 3)
        return k == 1 ? "to a line" : "to a circle";
    if (t == 4)
        return k >= 1 && k <= 5 ? round[k - 1] : "undefined";
    if (t == 5)
        return k >= 1 && k <= 6 ? round[k - 1] : "undefined";
    return "";
}

// The result feeds dim_v4_kind, where 0, the starting value here, gives the same sub_type as
// measure 1.
int chamfer_measure(int model, int jent)
{
    int measure = 0;
    dim_int_parameter(model, jent, "SMECHA  ", 1, 0, "chamfer measure type", &measure);
    if (debug_at(10)) {
        static const char *names[5] = {"", "C1 distance", "2x4 distance / distance", "2x45 distance / angle",
                                       "45x2 angle / distance"};
        progress_debug("Debug: chamfer %s\n", measure >= 1 && measure <= 4 ? names[measure] : "unknown");
    }
    return measure;
}

// A count read from the element is a number of components it holds: a
// negative one is damage, refused with the element and the count named.
int checked_counts(int jent, const dim_counts &n)
{
    // The first negative count in this order is the one reported. A count of zero passes, as an
    // annotation may lack any of these pieces.
    const struct {
        const char *what;
        int count;
    } counts[] = {
        {"texts", n.texts},     {"frames", n.frames}, {"extension lines", n.extensions},   {"dimension lines", n.lines},
        {"symbols", n.symbols}, {"masks", n.masks},   {"geometric components", n.geometry}};
    for (const auto &c : counts)
        if (c.count < 0) {
            progress_error("Error: annotation catia id %d: a count of %d %s\n", jent, c.count, c.what);
            return 1;
        }
    return 0;
}

// Reads one element's pieces into the record.
int read_pieces(int model, int e, int element_subtype, int back_plane, int count, gco_data *entries, int ann_type,
                int ann_subkind, int colour, dimension2 *record)
{
    dim_counts n = {};
    if (cat_dim_decode()->counts(e, ann_type, &n) != 0) {
        progress_error("Error: for annotation type %s %s\n", type_name(ann_type), subkind_name(ann_type, ann_subkind));
        return 1;
    }
    // Has to stand before the piece readers, which are handed these counts as they are.
    if (checked_counts(e, n) != 0)
        return 1;
    if (debug_at(10)) {
        progress_debug("Debug: number of associated texts %d\n", n.texts);
        progress_debug("Debug: number of extension or leader lines components %d\n", n.extensions);
        progress_debug("Debug: number of dimension line components %d\n", n.lines);
        progress_debug("Debug: number of symbols %d\n", n.symbols);
        progress_debug("Debug: number of frames %d\n", n.frames);
        progress_debug("Debug: number of geometric components %d\n", n.geometry);
        progress_debug("Debug: number of masks %d\n", n.masks);
    }
    // The same two sub-types for which dr_cat_dim_v4 creates the record in mode -2. The two tests
    // must stay in step.
    const bool with_data = element_subtype == 2 || element_subtype == 3;
    if (with_data)
        dr_cat_dim_appearance_v4(model, e, record);
    dr_cat_dim_texts_v4(model, e, n.texts, n.frames, record, colour);
    dr_cat_dim_lines_v4(model, e, n.lines, n.extensions, n.symbols, n.masks, record, colour, ann_type);
    // Must follow the line reader, which stores the symbols sitting on its components. Graphics -1
    // then stores those left over and ends the symbol state, so the next member of a chain starts
    // afresh.
    dr_cat_dim_symbols_v4(model, e, 0, n.symbols, 0, -1, record, colour);
    dr_cat_dim_geometry_v4(model, e, n.geometry, record, colour);
    // The answer is dropped on purpose: 1 means no parents were found, and the record stays
    // usable.
    if (with_data)
        dr_cat_dim_par_v4(model, e, back_plane, count, entries, record);
    return 0;
}
}  // namespace

void count_dim_without_values_cat(void)
{
    g_without_values++;
}

// Prints nothing when the count is zero. The reset keeps a second model's report from including
// the first one's annotations.
void report_dims_without_values_cat(void)
{
    if (g_without_values > 0)
        progress_info(
            "Info: %d V4 annotations read with their texts and graphics only - their values and parent "
            "elements are not decoded\n",
            g_without_values);
    g_without_values = 0;
}

// Both outputs are set before the switch, so each case changes only what differs and an unlisted
// type leaves as linear with an undefined sub-type. k matters for types 2, 4 and 5, measure for
// type 6.
void dim_v4_kind(int ann_type, int k, int measure, int *dim_type, int *sub_type)
{
    *dim_type = DIM2_KIND_LINEAR;
    *sub_type = DIM2_UNDEFINED_SUB_TYPE;
    switch (ann_type) {
    case 1:
        *sub_type = 5;
        break;
    case 2:
        *dim_type = k == 1 ? 0 : 3;
        *sub_type = 4;
        break;
    case 3:
        *dim_type = DIM2_KIND_ANGULAR;
        break;
    case 4: {
        // Indexed by k itself, with slot 0 as filler: k = 2 gives 11, while k = 3 and k = 5 both
        // give 14. A k of 0 or 6 gives -1.
        static const int radius[6] = {-1, 13, 11, 14, 12, 14};
        *dim_type = DIM2_KIND_RADIUS;
        *sub_type = k >= 1 && k <= 5 ? radius[k] : -1;
        break;
    }
    case 5: {
        // One sub-kind more than for a radius: k = 6 gives 8 here. k = 3 and k = 5 share 9.
        static const int diameter[7] = {-1, 7, 5, 9, 6, 9, 8};
        *dim_type = DIM2_KIND_RADIUS;
        *sub_type = k >= 1 && k <= 6 ? diameter[k] : -1;
        break;
    }
    // Measures 1 to 4 become 0 to 3, so 3 gives 2. Measure 0 also gives 0, and anything else, such
    // as 5, gives -1.
    case 6:
        *dim_type = DIM2_KIND_CHAMFER;
        *sub_type = measure >= 1 && measure <= 4 ? measure - 1 : measure == 0 ? 0 : -1;
        break;
    case 9:
    case 15:
        *dim_type = DIM2_KIND_TEXT;
        break;
    default:
        break;
    }
}

int dr_cat_dim_par_v4(int, int, int, int, gco_data *, dimension2 *)
{
    // The numeric description holds no parents: the record stays
    // non-associative without datums.
    return 1;
}

namespace {
// The record being built, freed when a piece's reader throws (no memory, a
// container's length error): the guard that catches it above the read pass
// never sees the record.
struct record_guard {
    // Points at the caller's variable, not at the record, so the guard sees a record created after
    // it and is disarmed when the variable is set to null.
    dimension2 **record;
    ~record_guard()
    {
        if (*record)
            free_dimension2(record);
    }
};
}  // namespace

// A single element makes one round of the loop with e = jent. A chain asks ops->next for member
// after member and gathers their pieces into one record, which becomes one entry under jent.
int dr_cat_dim_v4(int model, int jent, int element_subtype, int layer, int usage, int back_plane, int colour,
                  int *count, gco_data **entries)
{
    const dim_decode_ops *ops = cat_dim_decode();
    dimension2 *record = nullptr;
    // Declared after record, so it is destroyed first, while the variable it points at still
    // exists.
    record_guard guard{&record};
    int previous = 0, end = 0, status = 0, ann_type = 0, ann_subkind = 0;
    // A chain holds each element of the model once at most, and no walk of
    // the model passes more elements than CAT_COUNT_ROUNDS: a walk that has
    // not come back to its head by then never will.
    const int bound = CAT_COUNT_ROUNDS;
    int steps = 0;
    while (end == 0 && status == 0) {
        int e = jent;
        if (element_subtype == 3) {
            if (++steps > bound) {
                progress_error("Error: annotation chain catia id %d does not come back to its head\n", jent);
                status = CAT_ELEMENT_UNREADABLE;
                break;
            }
            // previous is 0 on the first call and then the member last read. The call may set end
            // and still return a member, which is read below before the loop ends.
            status = ops->next(jent, previous, &e, &end);
            if (status != 0)
                e = 0;
        } else {
            end = 1;
        }
        // Runs for the first member only. Its type and sub-kind then hold for the whole chain.
        if (status == 0 && !record && e > 0) {
            if ((status = ops->type(e, &ann_type, &ann_subkind)) != 0) {
                if (debug_at(10))
                    progress_debug("Debug: dr_cat_dim_v4 error %i from gyratp\n", status);
                break;
            }
            record = create_dimension2(element_subtype == 2 || element_subtype == 3 ? -2 : -1);
            if (!record) {
                status = CAT_ELEMENT_NO_MEMORY;
                break;
            }
            record->picture_number = back_plane;
            const int measure = ann_type == 6 ? chamfer_measure(model, e) : 0;
            dim_v4_kind(ann_type, ann_subkind, measure, &record->dim_type, &record->sub_type);
            if (debug_at(10)) {
                progress_debug("Debug: dimension type is %s\n", type_name(ann_type));
                progress_debug("             sub-type is %s\n", subkind_name(ann_type, ann_subkind));
            }
        }
        if (status == 0 && record && e > 0) {
            // *count does not include this annotation yet; it grows when the entry is added after
            // the loop.
            status = read_pieces(model, e, element_subtype, back_plane, *count, *entries, ann_type, ann_subkind, colour,
                                 record);
            previous = e;
        }
    }
    // A failure in one member discards the whole chain, including pieces already read. The null
    // test catches a walk that ended without giving an element.
    if (status != 0 || !record) {
        free_dimension2(&record);
        return -1;
    }
    // A record with nothing to draw makes no entry, and no error line is written here.
    if (record->ntext <= 0 && record->ngraphics <= 0 && record->nsymbols <= 0) {
        free_dimension2(&record);
        return -1;
    }
    // The entry owns the record from here, freed with the entry when it
    // could not be made.
    dimension2 *made = record;
    // Cleared before the call, so the guard finds nothing to free whether the call succeeds or
    // fails.
    record = nullptr;
    if (cat_add_dim_entry(*entries, count, jent, layer, usage, back_plane, made) != 0)
        return -1;
    // Reached only once the entry exists, so a chain counts as one annotation and a refused one is
    // not counted.
    count_dim_without_values_cat();
    if (debug_at(10))
        print_dimension2(made);
    return 0;
}
