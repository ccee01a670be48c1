// Annotation chain walk, general data (gyratp) and the basic counts.
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"

namespace {
// Item kind of the main text of sub-record 165.
const int k_main_text_kind = 9;

// Ids start at 1 and entries are 8 bytes apart: id 1 lies at offset 0, id 5 at 32.
int offset_of_id(int id)
{
    return (id - 1) * 8;
}
}  // namespace

// Keeps no state between calls: the caller starts with previous 0, then passes each returned id
// back as previous until last becomes 1 or error is set.
void get_next_ann_catia(const int *, const int *start, const int *previous, int *next, int *last, int *error)
{
    *next = -1;
    *last = 0;
    *error = 0;
    const int from = *previous != 0 ? *previous : *start;
    // An id below 1 is refused before it can become a negative offset. The -1 then passes through
    // the following lookups, so the one test on data covers a failure at any step.
    const int entry = from > 0 ? get_cat_index_ptr(offset_of_id(from)) : -1;
    const int target = entry >= 0 ? find_cat_tagged_ptr(entry, ANN_CHAIN_TAG, 2) : -1;
    const int data = target >= 0 ? get_cat_data_ptr(target) : -1;
    if (data < 0) {
        *next = 0;
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Inverse of offset_of_id: data offset 32 gives id 5. Coming back to start closes the ring and
    // is reported as the end, not as another element.
    const int id = data / 8 + 1;
    if (id == *start) {
        *next = 0;
        *last = 1;
    } else {
        *next = id;
    }
}

// Every output gets its default first. Element, link and type lookups all run before the error is
// tested, so an early failure can leave some outputs filled and others at their defaults.
void gyratp(const int *, const int *jent, int *kind, int *subtype, int *constant, int *ann_type, int *ann_subtype,
            int *arrangement, int *plot, int *error)
{
    const int o = offset_of_id(*jent);
    *kind = 0;
    *subtype = 0;
    *constant = 1;
    *ann_type = 0;
    *ann_subtype = 0;
    *arrangement = 1;
    *plot = 1;
    *error = 0;
    const int entry = *jent > 0 ? get_cat_index_ptr(o) : -1;
    const int reader_type = entry >= 0 ? get_cat_ent_type_at(entry) : 0;
    if (reader_type == ANN_ELEMENT) {
        *kind = ANN_ELEMENT;
        *subtype = get_cat_ent_subtype_at(entry);
    } else if (reader_type != ANN_OTHER_KIND && reader_type != ANN_MEMBER) {
        *error = CAT_ELEMENT_UNREADABLE;
    }
    int link = 0;
    if (get_ann_link_flag_catia(o, &link) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
    else if (link)
        *arrangement = 3;
    if (get_ann_type_catia(o, ann_type, ann_subtype) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
    if (*error != 0)
        return;
    if (*ann_type == 0)
        *kind = 0;
    // A simple text stops here, before anything is read from sub-record 163, and keeps plot code 1
    // and arrangement 1 or 3.
    if (*ann_type == ANN_SIMPLE_TEXT)
        return;
    int mode = 0;
    // This runs after the link test, so an extension line mode of 1 replaces arrangement 3 with 2.
    if (get_ann_ext_line_mode_catia(o, &mode) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
    else if (mode == 1)
        *arrangement = 2;
    if (*ann_type == ANN_RADIUS) {
        int plot4 = 0;
        if (is_ann_plot_type4_catia(o, &plot4) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        else if (plot4)
            *plot = 2;
    }
    // The plot code falls as the symbol count rises: 0 symbols give 3, 1 gives 2 and 2 give 1. A
    // count outside that range gives 0.
    if (*ann_type == ANN_CHAMFER && *error == 0) {
        int s = 0;
        if (count_ann_symbols_catia(o, &s) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        else
            *plot = s >= 0 && s <= 2 ? 3 - s : 0;
    }
}

// A text with leader gets its count by walking its leader groups; other types read it from one
// half-word of sub-record 163.
int count_ann_symbols_catia(int offset, int *count)
{
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -2;
    int type = 0, subtype = 0, r = get_ann_type_catia(offset, &type, &subtype);
    if (r != 0) {
        r -= 10;
    } else if (type == ANN_TEXT_LEADER) {
        int last = 0;
        r = walk_ann_leader_groups(&s, count, &last);
    } else {
        int mode = 0, group = 0, plot4 = 0;
        r = get_ann_ext_line_mode_catia(offset, &mode);
        // Offsets show where a failure arose: type codes are lowered by 10, mode codes by 20, so a
        // nested -2 ends as -12 or -22.
        if (r != 0)
            r -= 20;
        else if (span_byte(&s, 4, &group) != 0)
            r = SPAN_SHORT;
        else if (type == ANN_RADIUS && is_ann_plot_type4_catia(offset, &plot4) != 0)
            r = -20;
        if (r == 0) {
            // The half-word's place moves with type, subtype, second group, plot type and
            // extension line mode, so all must be known first. It is doubled to a byte offset.
            const int p2 = ann_symbols_position(type, subtype, group == 2, plot4, mode);
            r = span_half(&s, 2 * p2, count);
        }
    }
    free_draft_span(&s);
    return r;
}

int count_ann_dim_line_components_catia(int offset, int *count)
{
    draft_span s163, s160;
    if (fetch_draft_span(offset, 163, &s163) != 0)
        return -2;
    if (fetch_draft_span(offset, 160, &s160) != 0) {
        // The first span is already held here and must be released before leaving.
        free_draft_span(&s163);
        return -4;
    }
    int t = 0, st = 0, shift = 0, r = 0;
    if (span_byte(&s160, 4, &t) != 0 || span_byte(&s160, 5, &st) != 0)
        r = SPAN_SHORT;
    // A linked distance or angular dimension counts one component less when its leader position is
    // 2 or 3 and its shift flag is 1. The shift is only noted here, because the count is not yet
    // known.
    if (r == 0 && (t == ANN_DISTANCE || t == ANN_ANGULAR)) {
        int link = 0;
        r = get_ann_link_kind_catia(offset, &link);
        if (r != 0) {
            r -= 10;
        } else if (link != 0) {
            // A leader arrangement that cannot be read shifts nothing.
            int position = 0, extension = 0, flag = 0, text = 0;
            if (get_ann_leader_arrangement_catia(offset, &position, &extension, &flag, &text) == 0 &&
                (position == 2 || position == 3) && flag == 1)
                shift = 1;
        }
    }
    int b4 = 0, b5 = 0;
    if (r == 0 && t != ANN_TEXT_LEADER && (span_byte(&s163, 4, &b4) != 0 || span_byte(&s163, 5, &b5) != 0))
        r = SPAN_SHORT;
    if (r == 0 && t == ANN_CHAMFER) {
        int from_leader = 0;
        // A chamfer takes its count from byte 5 when byte 69 is 2, and otherwise has one
        // component.
        if (span_byte(&s163, 69, &from_leader) != 0)
            r = SPAN_SHORT;
        else
            *count = from_leader == 2 ? b5 : 1;
    } else if (r == 0 && t != ANN_TEXT_LEADER) {
        // The main component, the secondary ones and the second group.
        int size = 0;
        // Only a byte 4 of 2 announces a second group; otherwise size stays 0. With two secondary
        // components and a second group of three, the count is 1 + 2 + 3 = 6, or 5 after a shift.
        if (b4 == 2 && span_byte(&s163, ann_second_group_at(t, st), &size) != 0)
            r = SPAN_SHORT;
        else if (t >= ANN_DISTANCE && t <= ANN_DIAMETER)
            *count = 1 + ann_secondary_count(b5) + size;
        else
            *count = 0;  // a simple text or a type not handled has no dimension line
    } else if (r == 0) {
        // A text with leader has no dimension-line component, whatever the
        // code of its last leader group; the groups must still be readable.
        int points = 0, last = 0;
        *count = 0;
        r = walk_ann_leader_groups(&s163, &points, &last);
    }
    if (r == 0 && t != ANN_TEXT_LEADER)
        *count -= shift;
    free_draft_span(&s163);
    free_draft_span(&s160);
    return r;
}

int count_ann_text_items_catia(int offset, int *count)
{
    draft_span s;
    if (fetch_draft_span(offset, 165, &s) != 0)
        return -2;
    *count = 0;
    ann_text_walk w;
    ann_text_item item;
    // Unlike the sub-text kinds reader, a start failure or negative step is returned to the
    // caller. A step of 0 is the normal end and leaves r at 0.
    int r = start_ann_text_walk(&s, &w);
    while (r == 0) {
        const int step = next_ann_text_item(&s, &w, &item);
        if (step < 0)
            r = step;
        if (step != 1)
            break;
        *count += item.kind == k_main_text_kind ? 1 : 0;
    }
    free_draft_span(&s);
    return r;
}

// The standard comes through get_ann_std_catia, so QX_CATIA4_DIM_STD also changes the number of
// masks.
int count_ann_masks_catia(int offset, int *count)
{
    int standard = 0;
    const int r = get_ann_std_catia(offset, &standard);
    if (r != 0)
        return r;
    *count = standard == ANN_STD_ANSI ? 1 : 0;
    return 0;
}
