// Per-view display of model elements in the drafts' views: the curve
// records of a view's plane (hidden, restyled or shown over stretches) and
// the hidden flag of other elements, recorded in the views' bitmasks and as
// "ENT VIS ATTR" attributes of the entries.
#include "catia4_read/drafting/view_visibility.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/plane_search.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

namespace {

// Byte lengths of one record, used as the step through the sub-record. A shorter remainder at its
// end is not read.
const int CURVE_RECORD = 32, POINT_RECORD = 16;
const int VIS_SUB_RECORD = 44;
const int ENT_VIS_ATTR = 2;

// The records of one element, read once and kept for all its views.
struct vis_records {
    int element = 0;
    std::vector<unsigned char> bytes;
    int current = -1;  // byte offset of the record found last
};
// State shared by the three curve readers: next_cat_vis_record loads the element and sets current,
// and the range and display readers take their values from that record.
vis_records g_curve;

// Two bytes, high byte first, read as a signed number: FF FE is -2.
int half(const unsigned char *b)
{
    return static_cast<int16_t>(static_cast<uint16_t>((b[0] << 8) | b[1]));
}

// Sub-record 44 of the element whose DATA record is at data_offset: 0 and
// the bytes; CAT_EA_NOT_FOUND when it has none; another status.
int read_vis_sub_record(int data_offset, std::vector<unsigned char> *out)
{
    out->clear();
    int length = 0, status = 0;
    unsigned char *data = read_cat_sub_record(data_offset, VIS_SUB_RECORD, 1, &length, &status);
    if (!data)
        return status != 0 ? status : CAT_EA_NOT_FOUND;
    // A negative length is treated as an empty record. The bytes are copied, so the reader's
    // buffer can be freed at once.
    out->assign(data, data + (length > 0 ? length : 0));
    free(data);
    return 0;
}

// The curve records live on the element named by the curve's first INDEX
// pointer.
int load_curve_records(int element)
{
    // An element found to have no records is remembered too: the next call returns 0 with no
    // bytes, and the caller's loop then finds nothing. The key is the element number alone,
    // without the model.
    if (g_curve.element == element)
        return 0;
    g_curve = vis_records();
    g_curve.element = element;
    // Goes from the element to its entry, from there to the first pointer's target and on to that
    // one's data. A break at any step counts as having no records.
    int entry = cat_entry_of_element(element);
    int target = entry >= 0 ? get_cat_index_ptr_n(entry, 1) : 0;
    int data = target > 0 ? get_cat_data_ptr(target) : 0;
    if (data <= 0)
        return CAT_EA_NOT_FOUND;
    return read_vis_sub_record(data, &g_curve.bytes);
}

// The plane is a setting of the reader, changed through cicbpl, so what the record readers find
// depends on the last plane set.
int current_plane()
{
    int plane = 0;
    get_cat_cur_bpln(&plane);
    return plane;
}

// The header's type is checked before the cast; an entry of another type, or without a header,
// gives null.
const pcurve *pcurve_of(gco_data *entries, int index)
{
    const gco_data &e = entries[index];
    return e.header && e.header->entity_type == PCURVE ? static_cast<const pcurve *>(e.entity) : nullptr;
}

const conic *conic_of(gco_data *entries, int index)
{
    const gco_data &e = entries[index];
    return e.header && e.header->entity_type == CONIC ? static_cast<const conic *>(e.entity) : nullptr;
}

// Types whose display can change over stretches, read through the curve records.
bool is_curve_type(int t)
{
    return t == 2 || t == 3 || (t >= 20 && t <= 24) || t == 103;
}

// Types beyond the curves have just a hidden flag for the whole element, read by
// get_cat_point_vis.
bool has_view_display(int t)
{
    return is_curve_type(t) || t == 1 || t == 5 || t == 6 || t == 7 || t == 13 || t == 17 || t == 117 || t == 317;
}

// The VIEW entries by he_id below the bound, made once per store.
struct view_lookup {
    const gco_data *entries = nullptr;
    // Entries below this index have been listed already.
    int bound = -1;
    std::unordered_map<int, int> by_he_id;
};
view_lookup g_views;

// Returns the index of the VIEW entry with this he_id, or -1. The lookup is extended as the store
// grows and is built again when the store's address changes or the bound shrinks.
int find_view(gco_data *entries, int bound, int he_id)
{
    bool fresh = false;
    if (g_views.entries != entries || bound < g_views.bound) {
        g_views = view_lookup();
        g_views.entries = entries;
        g_views.bound = 0;
        fresh = true;
    }
    // Scans only what was added since the last call, so looking up many views does not go over the
    // whole store each time.
    for (int i = g_views.bound; i < bound; i++) {
        const gco_data &e = entries[i];
        // emplace keeps the first entry when two share an he_id.
        if (e.he_id >= 0 && e.header && e.header->entity_type == VIEW && e.entity)
            g_views.by_he_id.emplace(e.he_id, i);
    }
    g_views.bound = bound;
    auto f = g_views.by_he_id.find(he_id);
    if (f != g_views.by_he_id.end()) {
        // The entry is checked again, since it may have changed after it was listed.
        const gco_data &e = entries[f->second];
        if (e.he_id == he_id && e.header && e.header->entity_type == VIEW)
            return f->second;
    }
    // A lookup just built in full is final. This also ends the recursion below, which starts from
    // an empty lookup and so comes back fresh.
    if (fresh)
        return -1;
    // The lookup was made of another store that stood at the same address
    // (a store freed and the next one given its memory): a view it never
    // listed, or one that is not there any more, is looked for again.
    g_views = view_lookup();
    return find_view(entries, bound, he_id);
}

void trace_subpart(int k, const subpart_struct &s)
{
    progress_debug("Debug: *subparts_struct[%d]\n", k);
    progress_debug("\t .bpln %d\n", s.bpln);
    progress_debug("\t .number %d\n", s.number);
    progress_debug("\t .start_arc %d\n", s.start_arc);
    progress_debug("\t .start_parameter %f\n", s.start_parameter);
    progress_debug("\t .end_arc %d\n", s.end_arc);
    progress_debug("\t .end_parameter %f\n", s.end_parameter);
    progress_debug("\t .isho %d\n", s.isho);
    progress_debug("\t .icol %d\n", s.icol);
    progress_debug("\t .ithk %d\n", s.ithk);
    progress_debug("\t .ilnt %d\n", s.ilnt);
}

// Adds a copy of s at the end. The array must be null or come from malloc, and the caller frees
// it.
bool append(int *count, subpart_struct **subparts, const subpart_struct &s)
{
    // The result goes to a separate pointer, so when memory runs out the old array and its count
    // stay valid.
    subpart_struct *grown =
        static_cast<subpart_struct *>(realloc(*subparts, sizeof(subpart_struct) * static_cast<size_t>(*count + 1)));
    if (!grown) {
        progress_error("Error: in malloc subpart_struct\n");
        progress_error("      insufficient memory available.\n");
        return false;
    }
    grown[*count] = s;
    *subparts = grown;
    (*count)++;
    return true;
}

}  // namespace

// Line types 1 to 6 become the store's fonts, for example 2 gives 5 and 4 gives 7. Others come
// back negated: 9 gives -9.
int map_cat_line_type(int line_type)
{
    static const int fonts[6] = {1, 5, 2, 7, 3, 8};
    return line_type >= 1 && line_type <= 6 ? fonts[line_type - 1] : -line_type;
}

// Types of 7 and above become 1; values below 1 pass unchanged, so the caller has to deal with
// them.
int clamp_cat_line_type(int line_type, int *result)
{
    *result = line_type < 7 ? line_type : 1;
    return 0;
}

// Marks entry gco_id as not shown in the view that owns the list. Each mask attribute in the list
// is treated, and one that cannot be changed is reported and passed over.
void clear_view_vis_bit(attributes *list, int gco_id, int view_number)
{
    for (int k = 0; list && k < list->count; k++) {
        Gco_attribute &item = list->items[k];
        if (item.code != ATTR_VIEW_VIS_BITMASK || item.count < 2 || !item.values)
            continue;
        // The first value is the highest entry number the mask covers.
        int n = item.values[0].i;
        // The mask holds bits 0 to n (n + 8) / 8 bytes.
        if (n < gco_id) {
            progress_warning("Warning: View %d VIEW ENT VIS BITMASK is too small\n", view_number);
            continue;
        }
        // A view that showed every entry gets its block with its first erased one.
        unsigned char *mask = view_mask_to_change(&item);
        if (!mask) {
            progress_error("Error: no memory for the VIEW ENT VIS BITMASK of view %d\n", view_number);
            continue;
        }
        // Bits run from the high end of each byte: entry 10 is in byte 1 under 128 >> 2, so the
        // bit of value 32 is cleared.
        mask[gco_id / 8] &= static_cast<unsigned char>(~(128 >> (gco_id % 8)));
    }
}

// The caches are keyed by element number and store address, which another model can repeat, so
// they have to be emptied between models.
void release_cat_vis_records(void)
{
    g_curve = vis_records();
    g_views = view_lookup();
}

// Steps through the element's records for the current plane. The caller passes 0 and then the
// number it got last; *end stays 1 when there is no further record, which is not an error.
void next_cat_vis_record(int, int *element, int *previous, int *number, int *end, int *ier)
{
    *ier = 0;
    *end = 1;
    int status = load_curve_records(*element);
    if (status == CAT_EA_NOT_FOUND)
        return;
    if (status != 0) {
        *ier = status;
        return;
    }
    const int plane = current_plane();
    int seen = 0;
    const std::vector<unsigned char> &b = g_curve.bytes;
    // The search starts at the first record on each call and counts those of the plane until it
    // passes *previous. With *previous 1, the plane's second record is returned as number 2.
    for (size_t at = 0; at + CURVE_RECORD <= b.size(); at += CURVE_RECORD) {
        if (half(&b[at]) != plane) {
            if (seen > 0)
                return;  // the plane's records follow each other
            continue;
        }
        if (++seen == *previous + 1) {
            // Remembered for get_cat_vis_range and get_cat_vis_display, which have to be called
            // before the next step.
            g_curve.current = static_cast<int>(at);
            *number = seen;
            *end = 0;
            return;
        }
    }
}

// Gives the stretch of the record found last, as a segment and a parameter for each end.
void get_cat_vis_range(int, int *element, int *start_segment, double *start_parameter, int *end_segment,
                       double *end_parameter)
{
    *start_segment = *end_segment = 0;
    *start_parameter = *end_parameter = 0.0;
    // Without a record found for this same element the zeros set above stand.
    if (g_curve.element != *element || g_curve.current < 0)
        return;
    const unsigned char *r = &g_curve.bytes[static_cast<size_t>(g_curve.current)];
    *start_segment = half(r + 8);
    *end_segment = half(r + 10);
    *start_parameter = util_read_model_double(r + 16);
    *end_parameter = util_read_model_double(r + 24);
}

// Display values of the record found last; -1 means that the record does not give one.
void get_cat_vis_display(int, int *element, int *isho, int *icol, int *ithk, int *ilnt, int *ier)
{
    *ier = 0;
    *isho = *icol = *ithk = *ilnt = -1;
    if (g_curve.element != *element || g_curve.current < 0)
        return;
    const unsigned char *r = &g_curve.bytes[static_cast<size_t>(g_curve.current)];
    // A zero here means the record carries no display values, so all four stay -1.
    if (r[2] == 0)
        return;
    // Bits tell which bytes count: 8 hides, 32 gives the colour and 1 the line type, while the
    // thickness has its bit in the byte before. The line type is the upper half of its byte plus
    // 1, so hex 30 gives 4.
    const int flags = r[7];
    *isho = (flags & 8) ? 0 : 1;
    *ithk = (r[6] & 4) ? r[14] : -1;
    *icol = (flags & 32) ? r[13] : -1;
    *ilnt = (flags & 1) ? r[15] / 16 + 1 : -1;
}

// Reads the element's own sub-record on each call, without the cache the curves use.
void get_cat_point_vis(int, int *element, int *isho, int *second, int *ier)
{
    *ier = 0;
    *isho = *second = -1;
    std::vector<unsigned char> b;
    int status = read_vis_sub_record(cat_record_of(*element), &b);
    if (status == CAT_EA_NOT_FOUND)
        return;
    if (status != 0) {
        *ier = status;
        return;
    }
    const int plane = current_plane();
    for (size_t at = 0; at + POINT_RECORD <= b.size(); at += POINT_RECORD) {
        // The first record of the plane decides; any later one is not looked at.
        if (half(&b[at]) != plane)
            continue;
        if (b[at + 2] != 0) {
            *isho = (b[at + 7] & 8) ? 0 : 1;
            *second = (b[at + 7] & 4) ? 0 : 1;
        }
        return;
    }
}

// Turns a segment and parameter of the model into the arc and parameter of the stored entity.
// Segment -1 asks for the entity's own start or end; types not treated here keep t and arc 0.
int convert_vis_param(gco_data *entries, int index, const void *data_words, int length, int element_type, int segment,
                      double t, int is_start, int *arc, double *result)
{
    *arc = 0;
    *result = t;
    if (element_type == 2) {
        double d0 = 0.0, d1 = 1.0;
        // The line's own parameters come from its data when two values are there, otherwise 0 to 1
        // is taken.
        if (data_words && length >= 2) {
            d0 = util_read_model_double(data_words);
            d1 = util_read_model_double(static_cast<const unsigned char *>(data_words) + 8);
        }
        // A line of no length has no inner stretch: its ends stand.
        double f = fabs(d1 - d0) > 0.0 ? (t - d0) / (d1 - d0) : (is_start ? 0.0 : 1.0);
        // The result is a fraction of the line held within 0 to 1: with ends 10 and 30, parameter
        // 15 gives 0.25 and 35 gives 1.
        if (f < 0.0 || (segment == -1 && is_start))
            f = 0.0;
        if (f > 1.0 || (segment == -1 && !is_start))
            f = 1.0;
        *result = f;
        return 0;
    }
    if ((element_type >= 20 && element_type <= 23) || element_type == 103) {
        const conic *c = conic_of(entries, index);
        // Degrees become radians: 90 gives about 1.5708. For the whole element the conic's stored
        // angles are used instead.
        if (segment != -1)
            *result = t * (QX_PI / 4) / 45.0;
        else if (c)
            *result = is_start ? c->start_angle : c->end_angle;
        return 0;
    }
    if (element_type == 3) {
        const pcurve *c = pcurve_of(entries, index);
        if (!c || !c->knots || c->npoints < 1 || c->degree < 1)
            return 0;
        // Index of the last knot: 4 points of degree 3 give 5, so six knots are expected.
        const int last = c->npoints + c->degree - 2;
        // For a trimmed curve the whole element runs between the trim values and not the outer
        // knots.
        const double lo = c->trim == 1 ? c->trim_start : c->knots[0];
        const double hi = c->trim == 1 ? c->trim_end : c->knots[last];
        double value;
        if (segment == -1) {
            value = is_start ? lo : hi;
        } else {
            // Segment s runs between knots degree (s - 1) and degree s; a
            // segment past the knots is taken as the last.
            auto knot = [&](long k) { return c->knots[k < 0 ? 0 : k > last ? last : k]; };
            double g = knot(static_cast<long>(c->degree) * (segment - 1));
            // Here t is a fraction of the segment. In degree 3, segment 2 lies between knots 3 and
            // 6; if these are 1 and 2, t = 0.5 gives 1.5, which is then split into arc 1 and
            // parameter 0.5.
            value = t * (knot(static_cast<long>(c->degree) * segment) - g) + g;
        }
        *arc = static_cast<int>(value);
        *result = value - *arc;
        return 0;
    }
    return 0;
}

// Collects the element's display records for the views of the listed drawings and clears its bit
// in views that hide it. Returns 0, -1 for a missing view or lack of memory, or a reader's status.
// What was appended before a failure stays in *subparts for the caller to free.
int get_view_subparts_cat(int model, gco_data *entries, int bound, int index, int element, const void *data_words,
                          int length, int element_type, int drawing_count, const int *drawing_list, int *count,
                          subpart_struct **subparts)
{
    if (translator_options.draft_mode <= 0 || !entries || !entries[index].header ||
        entries[index].header->realm != 'm' || drawing_count <= 0 || !drawing_list || !has_view_display(element_type))
        return 0;
    const bool d4 = translator_options.debug_level == 4;
    const bool curve = is_curve_type(element_type);
    // A curve read as a conic keeps its stretches as angles.
    if (element_type == 3 && conic_of(entries, index))
        element_type = 103;
    // The views' planes are made current in turn; the reader's own plane
    // is current again afterwards, whatever happens.
    int saved_plane = current_plane();
    // Done in a destructor because the loops below return from many places.
    struct restore_plane {
        int model, plane;
        ~restore_plane()
        {
            int ier = 0;
            cicbpl(&model, &plane, &ier);
        }
    } restore{model, saved_plane};
    for (int d = 0; d < drawing_count; d++) {
        int di = drawing_list[d];
        if (di < 0 || di >= bound || !entries[di].header || entries[di].header->entity_type != DRAWING)
            continue;
        const drawing *dr = static_cast<const drawing *>(entries[di].entity);
        for (int v = 0; dr && v < dr->view_count; v++) {
            int vi = find_view(entries, bound, dr->view_ids[v]);
            if (vi < 0)
                return -1;
            const view *vr = static_cast<const view *>(entries[vi].entity);
            // The view's number is the plane its records are filed under, and it must be current
            // before they are read.
            int plane = vr->number, ier = 0;
            cicbpl(&model, &plane, &ier);
            if (ier != 0)
                return ier;
            if (d4)
                progress_debug("Debug: VISIBILITY in bpln %d\n", plane);
            if (!curve) {
                int isho = -1, second = -1, el = element;
                get_cat_point_vis(model, &el, &isho, &second, &ier);
                if (ier != 0)
                    return ier;
                // Elements other than curves need a subpart only when hidden; shown ones, and
                // those without a record, are left as they are.
                if (isho != 0)
                    continue;
                // Covers the whole element: number 0, from arc 0 to arc 1, hidden, with no other
                // display values.
                if (!append(count, subparts, subpart_struct{plane, 0, 0, 0.0, 1, 0.0, 0, -1, -1, -1}))
                    return -1;
                clear_view_vis_bit(entries[vi].attributes, index, plane);
                if (d4) {
                    progress_debug("Debug: subparts_struct[%d]\n", *count - 1);
                    progress_debug("\t .bpln %d\n", plane);
                    progress_debug("\t .number %d\n", 0);
                    progress_debug("\t .isho %d\n", 0);
                }
                continue;
            }
            int previous = 0;
            for (;;) {
                int number = 0, end = 1, el = element;
                next_cat_vis_record(model, &el, &previous, &number, &end, &ier);
                if (ier != 0)
                    return ier;
                if (end)
                    break;
                // The next call continues after this record.
                previous = number;
                subpart_struct s{plane, number, 0, 0.0, 0, 0.0, -1, -1, -1, -1};
                int s0 = 0, s1 = 0;
                double p0 = 0.0, p1 = 0.0;
                get_cat_vis_range(model, &el, &s0, &p0, &s1, &p1);
                if (element_type == 103) {
                    // The angles of such a curve are in radians here, and convert_vis_param
                    // expects degrees.
                    p0 *= QX_DEGREES_PER_RADIAN;
                    p1 *= QX_DEGREES_PER_RADIAN;
                }
                // A range of zeros stands for the whole element, which convert_vis_param knows as
                // segment -1.
                if (s0 == 0 && s1 == 0 && fabs(p0) < 1e-6 && fabs(p1) < 1e-6)
                    s0 = s1 = -1;  // the whole element
                convert_vis_param(entries, index, data_words, length, element_type, s0, p0, 1, &s.start_arc,
                                  &s.start_parameter);
                convert_vis_param(entries, index, data_words, length, element_type, s1, p1, 0, &s.end_arc,
                                  &s.end_parameter);
                int isho, icol, ithk, ilnt;
                get_cat_vis_display(model, &el, &isho, &icol, &ithk, &ilnt, &ier);
                if (ier != 0)
                    return ier;
                // One hidden stretch is enough to clear the element's bit for this view; the
                // subpart still tells which stretch it is.
                if (isho == 0)
                    clear_view_vis_bit(entries[vi].attributes, index, plane);
                s.isho = isho;
                s.icol = icol;
                s.ithk = ithk;
                // Stored as the store's line font, as the element's own.
                int clamped = 1;
                clamp_cat_line_type(ilnt, &clamped);
                // A type not given stays -1. Type 4 becomes font 7, and type 9 is first clamped to
                // 1 and so becomes font 1.
                s.ilnt = ilnt < 1 ? -1 : map_cat_line_type(clamped);
                if (!append(count, subparts, s))
                    return -1;
                if (d4)
                    trace_subpart(*count - 1, s);
            }
        }
    }
    return 0;
}

// Writes one attribute per subpart that changes the display. If memory runs out, those already
// added stay on the entry.
int add_ent_vis_attrs(gco_data *entries, int index, int count, const subpart_struct *subparts)
{
    const bool d4 = translator_options.debug_level == 4;
    if (!entries || index < 0)
        return 0;  // nothing to attach to
    for (int k = 0; k < count; k++) {
        const subpart_struct &s = subparts[k];
        // A subpart is kept if it is hidden, has colour 0, a thickness of 1 or more, or a font
        // above 1. Another colour alone adds no attribute.
        if (s.isho != 0 && s.icol != 0 && s.ithk <= 0 && s.ilnt <= 1)
            continue;  // drawn plainly
        // Font 0 marks a hidden stretch, and -1 says that no font is given.
        const int font = s.isho == 0 ? 0 : s.ilnt >= 1 ? s.ilnt : -1;
        const int thickness = s.ithk >= 1 ? s.ithk : -1;
        // Cells 2 and 4 hold places for the parameters, which an integer row cannot carry. The
        // last cell, the colour, is -1 in each row.
        const int32_t row[8] = {s.bpln, s.start_arc, 0, s.end_arc, 0, font, thickness, -1};
        attributes **list = &entries[index].attributes;
        if (append_attribute(list, ENT_VIS_ATTR, ATTR_KNOWN, "ENT VIS ATTR", 'i', 8, row) != 0) {
            progress_error("Error: in malloc/realloc for visiblity attributes\n");
            return -1;
        }
        // The parameters are doubles in their 8-byte cells.
        gco_attr_cell *cells = (*list)->items[(*list)->count - 1].values;
        cells[2].d = s.start_parameter;
        cells[4].d = s.end_parameter;
        if (d4) {
            progress_debug("Debug: ENT_VIS_ATTR added : \n");
            progress_debug("Debug: view number = %d\n", s.bpln);
            progress_debug("Debug: start seg   = %d\n", s.start_arc);
            progress_debug("Debug: start param = %f\n", s.start_parameter);
            progress_debug("Debug: end   seg   = %d\n", s.end_arc);
            progress_debug("Debug: end   param = %f\n", s.end_parameter);
            progress_debug("Debug: line font   = %d\n", font);
            progress_debug("Debug: line thick  = %d\n", thickness);
            progress_debug("Debug: line colour = %d\n", -1);
        }
    }
    return 0;
}
