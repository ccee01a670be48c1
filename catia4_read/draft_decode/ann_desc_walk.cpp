// The description walk of sub-record 166 with its one-entry cache, the
// layout flags that size the variable parts of sub-record 161, and the
// leader arrangement bytes of a linked distance or angular annotation.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

#include "catia4_read/file/cat_state.h"

namespace {
// The last successful walk. It is trusted only for the same element,
// arguments and model data: the access serial changes with every other
// model and every held description.
struct desc_cache_entry {
    // Zero initialisation leaves this false, so the first request can't match an empty entry whose
    // key happens to be all zeros.
    bool valid;
    int serial;
    int offset, type, subtype, dual;
    // category holds the translated code 1 to 3, not the nibble recorded in the sub-record, so a
    // hit needs no second translation.
    int category_flag, category, frame_flag, frame_code;
} g_desc_cache = {};

bool is_text_type(int type)
{
    return type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER;
}

// The two families use separate nibbles: 2 counts for a simple text but is passed over for a
// distance, where 10 counts instead.
bool takes_category(int type, int category)
{
    return is_text_type(type) ? category == 1 || category == 2 || category == 4
                              : category == 9 || category == 10 || category == 12;
}

// A text nibble and the one eight above it share a code: 1 and 9 give 3, 2 and 10 give 2, 4 and 12
// give 1. The default is sound because takes_category has already dropped other nibbles.
int category_code(int recorded)
{
    switch (recorded) {
    case 1:
    case 9:
        return 3;
    case 2:
    case 10:
        return 2;
    default:
        return 1;  // 4 or 12
    }
}

// Steps 2 to 4 of the walk: reads the sub-records and walks the
// descriptions. recorded is the category found (0 none).
int walk_descriptions(int offset, int type, int subtype, int dual, int *category_flag, int *recorded, int *frame_flag,
                      int *frame_code)
{
    draft_span s164, s166;
    const int missing164 = fetch_draft_span(offset, 164, &s164);
    const int missing166 = fetch_draft_span(offset, 166, &s166);
    // Both fetches have run before either result is tested, so each later failure just sets r and
    // falls through to the two frees at the end.
    int r = missing164 != 0 || missing166 != 0 ? -2 : 0;
    ann_desc_context c = {type, subtype, 0, dual, 0, 0};
    int standard = 0, count = 0;
    if (r == 0 && get_ann_std_catia(offset, &standard) != 0)
        r = -5;
    c.ansi = standard == ANN_STD_ANSI ? 1 : 0;
    if (r == 0 && type == ANN_CHAMFER && span_half(&s164, 2, &c.values) != 0)
        r = SPAN_SHORT;
    if (r == 0 && (span_byte(&s166, 3, &count) != 0 || span_half(&s166, 6, &c.masks) != 0))
        r = SPAN_SHORT;
    // Only the low twelve bits go to the size calculation: 0xF123 becomes 0x123.
    c.masks &= 0xFFF;
    // p counts half-words while span_byte takes bytes, hence the 2 * p below. The first
    // description starts at byte 10.
    int p = 5;
    for (int k = 0; r == 0 && k < count && !(*category_flag && *frame_flag && *frame_code); ++k) {
        int cls = 0, low = 0;
        if (span_byte(&s166, 2 * p, &cls) != 0 || span_byte(&s166, 2 * p + 1, &low) != 0) {
            r = SPAN_SHORT;
            break;
        }
        // The low byte holds two nibbles: 0x89 gives frame nibble 8 and category 9. Only frame
        // nibble 8 sets the frame flag, but any nonzero one leads to a frame code being read
        // further down.
        const int f = low >> 4, category = low & 0xF;
        if (f == 8)
            *frame_flag = 1;
        if (takes_category(type, category)) {
            *category_flag = 1;
            *recorded = category;
        }
        // This description may have supplied the last item wanted. Leaving here avoids sizing it,
        // so a damaged tail can't fail a walk that already has its answer.
        if (*category_flag && *frame_flag && *frame_code)
            break;
        int w = 0, size = 0;
        if (span_byte(&s166, 2 * (p + 1) + 1, &w) != 0) {
            r = SPAN_SHORT;
            break;
        }
        // Class 40 (a group of the text layout) has the layout's own size.
        if (cls == 40) {
            int bytes = 0;
            r = ann_text_desc_bytes(&s166, 2 * p, &bytes);
            size = bytes / 2;
        } else {
            r = ann_desc_size(&c, cls, w, f, &size);
        }
        if (r != 0)
            break;
        // p now stands on the next description, which is why the frame code is addressed
        // backwards. A description at 5 of size 8 moves p to 13, and its frame code is in
        // half-word 10, byte 21. The first nonzero code found is kept.
        p += size;
        // The frame code sits in the low byte three half-words before the
        // end of a description that has a frame nibble.
        if (f != 0 && *frame_code == 0 && span_byte(&s166, 2 * (p - 3) + 1, frame_code) != 0)
            r = SPAN_SHORT;
    }
    free_draft_span(&s164);
    free_draft_span(&s166);
    return r;
}
}  // namespace

void forget_ann_desc_cache(void)
{
    g_desc_cache = desc_cache_entry{};
}

// Returns the walk's code. After a failure the flags found so far are still handed over, but
// nothing is cached, and an older entry stays valid for its own key.
int get_ann_desc_flags_catia(int offset, int type, int subtype, int dual, int *category_flag, int *category,
                             int *frame_flag, int *frame_code)
{
    const desc_cache_entry &e = g_desc_cache;
    if (e.valid && e.serial == cat_access_serial() && e.offset == offset && e.type == type && e.subtype == subtype &&
        e.dual == dual) {
        *category_flag = e.category_flag;
        *category = e.category;
        *frame_flag = e.frame_flag;
        *frame_code = e.frame_code;
        return 0;
    }
    // The walk tests these values as it goes, to stop early and to keep the first frame code, so
    // they must start at 0 whatever the caller's variables hold.
    int cflag = 0, recorded = 0, fflag = 0, fcode = 0;
    const int r = walk_descriptions(offset, type, subtype, dual, &cflag, &recorded, &fflag, &fcode);
    *category_flag = cflag;
    *frame_flag = fflag;
    *frame_code = fcode;
    // Without a recorded category the caller's value is left as it was, so set it to 0 before the
    // call, as get_ann_layout_flags_catia does.
    if (recorded != 0)
        *category = category_code(recorded);
    if (r == 0)
        g_desc_cache = {true, cat_access_serial(), offset, type, subtype, dual, cflag, *category, fflag, fcode};
    return r;
}

int get_ann_layout_flags_catia(int offset, ann_layout_flags *flags)
{
    *flags = ann_layout_flags{};
    // The dual flag comes first because the description walk takes it as an argument. Codes of the
    // nested readers are shifted by 10, 20, 30 or 40 to show which step failed.
    int r = get_ann_dual_flag_catia(offset, &flags->dual);
    if (r != 0)
        return r - 10;
    draft_span s163;
    if (fetch_draft_span(offset, 163, &s163) != 0)
        return -2;
    int type = 0, subtype = 0, group = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0)
        r = -4;
    else if (!(type >= 0 && type <= ANN_CHAMFER) && type != ANN_TEXT_LEADER)
        r = -5;
    else if (span_byte(&s163, type == ANN_CHAMFER ? 70 : 4, &group) != 0)
        r = SPAN_SHORT;
    free_draft_span(&s163);
    if (r != 0)
        return r;
    flags->second_group = group == 2 ? 1 : 0;
    int category = 0, frame_code = 0;
    r = get_ann_desc_flags_catia(offset, type, subtype, flags->dual, &flags->category, &category, &flags->frame,
                                 &frame_code);
    if (r != 0)
        return r - 30;
    int slots[ANN_SUBTEXT_SLOTS];
    r = get_ann_subtext_kinds_catia(offset, slots);
    if (r != 0)
        return r - 20;
    // Slots 0 to 4 belong to the first group and 5 to 9 to the second; kind 2 is counted. Kinds 2
    // 0 2 0 0 and 0 2 0 0 0 give 2 and 1.
    for (int k = 0; k < 5; ++k) {
        flags->first_subtexts += slots[k] == 2 ? 1 : 0;
        flags->second_subtexts += slots[k + 5] == 2 ? 1 : 0;
    }
    flags->curvilinear_length = type == ANN_LENGTH && subtype == 2 ? 1 : 0;
    // Other types keep link at 0, which get_ann_leader_arrangement_catia turns into -3.
    if (type == ANN_DISTANCE || type == ANN_ANGULAR) {
        r = get_ann_link_flag_catia(offset, &flags->link);
        if (r != 0)
            return r - 40;
    }
    return 0;
}

int get_ann_leader_arrangement_catia(int offset, int *leader_position, int *extension_code, int *shift_flag,
                                     int *text_code)
{
    *text_code = 0;
    draft_span s161;
    if (fetch_draft_span(offset, 161, &s161) != 0)
        return -2;
    ann_layout_flags f;
    int type = 0, subtype = 0, standard = 0;
    int r = get_ann_layout_flags_catia(offset, &f);
    if (r != 0)
        r -= 10;
    else if (!f.link)
        r = -3;
    else if ((r = get_ann_type_catia(offset, &type, &subtype)) != 0)
        r -= 20;
    else if (type != ANN_DISTANCE && type != ANN_ANGULAR)
        r = -4;
    else if ((r = get_ann_std_catia(offset, &standard)) != 0)
        r -= 30;
    ann_sections sec = {};
    if (r == 0)
        r = ann_value_sections(&s161, &sec);
    if (r == 0) {
        const bool ansi = standard == ANN_STD_ANSI;
        // Each optional part present pushes the arrangement bytes further back. With frame and
        // dual set and the rest 0, k is 3 + 6 = 9, so the bytes start at sec.b + 51; under ANSI k
        // is 8 and they start at sec.b + 43.
        const int k = 3 * f.frame + f.category + 6 * f.dual + (f.category && f.dual ? 1 : 0) + 2 * f.first_subtexts +
                      2 * f.second_subtexts + 11 * f.second_group - (ansi && f.dual ? 1 : 0);
        const int at = sec.b + k + (ansi ? 35 : 42);
        // Position stays 3 when there is a second group, and shift stays 2 when position is 1,
        // because those bytes are then not read. The tests below must keep their order, since the
        // last one uses the position just read. Locals keep the caller's values intact if the span
        // is short.
        int text = 0, extension = 0, position = 3, shift = 2;
        if (span_byte(&s161, at, &text) != 0 || span_byte(&s161, at + 1, &extension) != 0 ||
            (!f.second_group && span_byte(&s161, at + 3, &position) != 0) ||
            (position != 1 && span_byte(&s161, at + 8, &shift) != 0)) {
            r = SPAN_SHORT;
        } else {
            *text_code = text;
            *extension_code = extension;
            *leader_position = position;
            *shift_flag = shift;
        }
    }
    free_draft_span(&s161);
    return r;
}
