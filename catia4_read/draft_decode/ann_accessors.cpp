// The annotation accessors that read one field or follow the chain
// pointers: link flag, link kind, chain kind and position, standard,
// position, angle, the flags of sub-record 163, the dual flag and the
// sub-text kinds.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

#include "catia4_read/file/element_access.h"

#include <cstdlib>

namespace {
// The result is held in r so that the fetched span is released whether or not the read works. A
// missing sub-record 160 gives -2; other codes come from span_real8.
int read_real_of_160(int offset, int at, double *out)
{
    draft_span s;
    if (fetch_draft_span(offset, 160, &s) != 0)
        return -2;
    const int r = span_real8(&s, at, out);
    free_draft_span(&s);
    return r;
}

// Chain position of a member at an INDEX offset: 3 when its second chain
// pointer leads to the annotation element, 1 when its first one does, else
// 2; -3 for a pointer that cannot be followed.
int member_position(int index_offset, int *position)
{
    // The second pointer is tested first, so a member whose two pointers both lead to the
    // annotation element, a chain of one, counts as the last (3) and not the first (1).
    const int second = find_cat_tagged_ptr(index_offset, ANN_CHAIN_TAG, 2);
    if (second < 0)
        return -3;
    if (get_cat_ent_type_at(second) == ANN_ELEMENT) {
        *position = 3;
        return 0;
    }
    const int first = find_cat_tagged_ptr(index_offset, ANN_CHAIN_TAG, 1);
    if (first < 0)
        return -3;
    *position = get_cat_ent_type_at(first) == ANN_ELEMENT ? 1 : 2;
    return 0;
}

// Maps an item kind of sub-record 165 to its place in the slots array, for example kind 14 to slot
// 5. The results 0 to 11 fit ANN_SUBTEXT_SLOTS; a kind without a slot, such as 9, gives -1, which
// the caller must test before indexing.
int slot_of_kind(int kind)
{
    switch (kind) {
    case 3:
        return 0;
    case 4:
        return 1;
    case 6:
        return 2;
    case 2:
        return 3;
    case 5:
        return 4;
    case 14:
        return 5;
    case 15:
        return 6;
    case 17:
        return 7;
    case 13:
        return 8;
    case 16:
        return 9;
    case 10:
        return 10;
    case 11:
        return 11;
    default:
        return -1;
    }
}
}  // namespace

// Only the value 2 in byte 19 of sub-record 160 means linked. The flag is cleared first, so it
// reads 0 after a failure too.
int get_ann_link_flag_catia(int offset, int *flag)
{
    *flag = 0;
    int b = 0;
    const int r = fetch_draft_byte(offset, 160, 19, &b, -2);
    if (r == 0)
        *flag = b == 2 ? 1 : 0;
    return r;
}

int get_ann_link_kind_catia(int offset, int *kind)
{
    *kind = 0;
    int flag = 0;
    const int r = get_ann_link_flag_catia(offset, &flag);
    // The shift by 10 keeps a nested failure apart from this function's own codes: a nested -2
    // arrives as -12, while a plain -2 means the INDEX lookup failed.
    if (r != 0)
        return r - 10;
    if (!flag)
        return 0;
    // INDEX offset 0 is the model's first entry: only a negative one failed.
    const int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return -2;
    const int type = get_cat_ent_type_at(entry);
    if (type == ANN_ELEMENT) {
        *kind = 4;
        return 0;
    }
    // Once the link flag is set, the element must be an annotation element or a chain member;
    // anything else is an error here, whereas the chain position and chain kind readers answer 0
    // for it.
    if (type != ANN_MEMBER)
        return -4;
    // The position codes 1 to 3 serve directly as link kinds, which is why the annotation element
    // itself takes 4.
    return member_position(entry, kind);
}

int get_ann_chain_pos_catia(int offset, int *position)
{
    *position = 0;
    const int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return -2;
    if (get_cat_ent_type_at(entry) != ANN_MEMBER)
        return 0;
    return member_position(entry, position);
}

int get_ann_chain_kind_catia(int offset, int *kind)
{
    *kind = 0;
    int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return -2;
    if (get_cat_ent_type_at(entry) != ANN_MEMBER)
        return 0;
    // The result is a data offset, not an INDEX offset like entry, so it can go straight to the
    // sub-record fetch below. Its codes -3 to -5 pass through unchanged, and the fetch is given -6
    // to stay distinct from them.
    const int owner = ann_chain_owner_of(entry);
    if (owner < 0)
        return owner;
    return fetch_draft_byte(owner, 167, 4, kind, -6);
}

// Follows the second chain pointer from member to member until it meets something else. An entry
// that is already the annotation element skips the loop and yields its own data offset.
int ann_chain_owner_of(int entry)
{
    // A ring of members that no annotation element owns would be walked
    // for ever: no chain is longer than the model has elements.
    const int bound = cat_walk_bound();
    int steps = 0;
    while (get_cat_ent_type_at(entry) == ANN_MEMBER) {
        // The step is counted before the pointer is followed: with a bound of 5, reaching a sixth
        // member gives -4.
        if (++steps > bound)
            return -4;
        entry = find_cat_tagged_ptr(entry, ANN_CHAIN_TAG, 2);
        if (entry < 0)
            return -3;
    }
    if (get_cat_ent_type_at(entry) != ANN_ELEMENT)
        return -4;
    const int owner = get_cat_data_ptr(entry);
    return owner < 1 ? -5 : owner;
}

// Type, subtype and dual flag are inputs of the description walk, so they are read in this order.
// Nested codes are replaced, not added to, and *type may already be written when a later step
// fails.
int get_ann_walk_flags_catia(int offset, int *type, int *category_flag, int *category, int *frame_flag)
{
    int subtype = 0, dual = 0, frame_code = 0;
    if (get_ann_type_catia(offset, type, &subtype) != 0)
        return -2;
    if (get_ann_dual_flag_catia(offset, &dual) != 0)
        return -3;
    if (get_ann_desc_flags_catia(offset, *type, subtype, dual, category_flag, category, frame_flag, &frame_code) != 0)
        return -10;
    return 0;
}

int get_ann_value_count_catia(int offset, int *count)
{
    draft_span s164;
    if (fetch_draft_span(offset, 164, &s164) != 0)
        return -2;
    const int r = span_half(&s164, 2, count);
    free_draft_span(&s164);
    return r != 0 ? -2 : 0;
}

int get_ann_std_catia(int offset, int *standard)
{
    int code = 0;
    const int r = fetch_draft_byte(offset, 160, 1, &code, -2);
    if (r != 0)
        return r;
    // The override comes after the byte has been read, so an annotation whose sub-record 160
    // cannot be read still fails with the variable set.
    if (const char *env = getenv("QX_CATIA4_DIM_STD"))
        code = int(strtol(env, nullptr, 10));
    *standard = code;
    return 0;
}

int get_ann_position_catia(int offset, double position[2])
{
    const int r = read_real_of_160(offset, 32, &position[0]);
    return r != 0 ? r : read_real_of_160(offset, 40, &position[1]);
}

int get_ann_angle_catia(int offset, double *radians)
{
    return read_real_of_160(offset, 24, radians);
}

// Unlike the link flag reader, this leaves *flag untouched on failure, so callers set it
// beforehand.
int is_ann_plot_type4_catia(int offset, int *flag)
{
    int b = 0;
    const int r = fetch_draft_byte(offset, 163, 2, &b, -2);
    if (r == 0)
        *flag = b == 4 ? 1 : 0;
    return r;
}

int get_ann_ext_line_mode_catia(int offset, int *mode)
{
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -2;
    int type = 0, subtype = 0, group = 0, plot4 = 0, code = 0;
    int r = get_ann_type_catia(offset, &type, &subtype);
    if (r != 0)
        r -= 10;
    else if (span_byte(&s, 4, &group) != 0)
        r = SPAN_SHORT;
    else if (type == ANN_RADIUS && is_ann_plot_type4_catia(offset, &plot4) != 0)
        r = -20;
    if (r == 0) {
        // The position is counted in half-words and doubled to a byte offset, so position 10 means
        // byte 20. It depends on the type, on a second group (byte 4 equal to 2) and, for a
        // radius, on the plot type; other types pass plot4 as 0.
        const int p1 = ann_ext_code_position(type, group == 2, plot4);
        if (span_half(&s, 2 * p1, &code) != 0)
            r = SPAN_SHORT;
        else
            *mode = code == 1 ? 1 : 0;
    }
    free_draft_span(&s);
    return r;
}

int get_ann_dual_flag_catia(int offset, int *dual)
{
    draft_span s;
    const int missing = fetch_draft_span_code(offset, 164, &s);
    if (missing != 0)
        return missing - 1;
    int type = 0, subtype = 0, values = 0;
    int r = get_ann_type_catia(offset, &type, &subtype);
    if (r == 0 && span_half(&s, 2, &values) != 0)
        r = SPAN_SHORT;
    // Outside chamfers, exactly two values make the annotation dual.
    if (r == 0 && type != ANN_CHAMFER) {
        *dual = values == 2 ? 1 : 0;
    } else if (r == 0) {
        // For a chamfer, one value is never dual and four always are. Two are ambiguous, so their
        // format codes decide: if either is angular the result is 0, otherwise differing codes
        // give 1 and equal codes 0. Other counts give -4.
        int f0 = 0, f1 = 0;
        if (values == 1) {
            *dual = 0;
        } else if (values == 4) {
            *dual = 1;
        } else if (values != 2) {
            r = -4;
        } else if (span_half(&s, ann_value_block_at(&s, 0) + 20, &f0) != 0 ||
                   span_half(&s, ann_value_block_at(&s, 1) + 20, &f1) != 0) {
            r = SPAN_SHORT;
        } else {
            *dual = is_ann_angular_format(f0) || is_ann_angular_format(f1) ? 0 : f0 != f1 ? 1 : 0;
        }
    }
    free_draft_span(&s);
    return r;
}

int get_ann_subtext_kinds_catia(int offset, int slots[ANN_SUBTEXT_SLOTS])
{
    // Slots are filled before the fetch, so they all read absent even when -2 is returned.
    for (int k = 0; k < ANN_SUBTEXT_SLOTS; ++k)
        slots[k] = 1;
    draft_span s;
    if (fetch_draft_span(offset, 165, &s) != 0)
        return -2;
    ann_text_walk w;
    ann_text_item item;
    // The walk ends quietly where the sub-record does.
    if (start_ann_text_walk(&s, &w) == 0)
        while (next_ann_text_item(&s, &w, &item) == 1) {
            const int slot = slot_of_kind(item.kind);
            // Repeated kinds just set the same slot again, and kinds without a slot are passed
            // over.
            if (slot >= 0)
                slots[slot] = 2;
        }
    free_draft_span(&s);
    return 0;
}

int get_ann_desc_subkind_catia(int offset, int *subkind)
{
    return fetch_draft_byte(offset, 166, 13, subkind, -4);
}
