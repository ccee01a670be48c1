// The annotation sub-records: section starts, the positions that depend on
// the annotation and the walks over their variable parts.
#include "catia4_read/draft_decode/ann_sub_records.h"

namespace {
// Turns header fields and flag bits of the annotation sub-records into the positions and sizes at
// which the next piece starts. Part of the functions are plain arithmetic on type, subtype and
// flags; the others read through bounded spans and return a nonzero code when a field cannot be
// read. A text walk must be set up by start_ann_text_walk, because next_ann_text_item keeps its
// position, its count and the first group code in the walk between calls.
int bits_set(int value)
{
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit: 0x15 becomes 0x14,
    // 0x10, then 0.
    for (; value; value &= value - 1)
        ++n;
    return n;
}

// The size that a set of presence bits gives a description (SA for mask A,
// SB for mask B): two half-words per pair of items, four more, four for a
// dual value, less two when the count is odd and the third item is there.
int mask_size(int mask, int dual)
{
    const int n = bits_set(mask & 0x1F);
    const int third = (mask >> 2) & 1;
    // Mask 0x07 without a dual value has n = 3 and the third item, so 4 + 4 - 2 = 6. Mask 0x0B
    // also has three items but not the third, and gives 8.
    return 2 * ((n + 1) / 2) + 4 + 4 * dual - (n % 2 == 1 ? 2 * third : 0);
}

bool is_text_type(int type)
{
    return type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER;
}
}  // namespace

int ann_value_block_length(int graphism)
{
    return graphism == 48 ? 40 : 32;
}

int ann_value_block_at(const draft_span *s164, int k)
{
    int graphism = 0;
    // An unreadable graphism falls back to the 32-byte block, so this function has no failure
    // code. Block 2 then starts at byte 72, against 88 for graphism 48.
    if (span_half(s164, 30, &graphism) != 0)
        graphism = 0;
    return 8 + ann_value_block_length(graphism) * k;
}

int is_ann_angular_format(int code)
{
    return code == 6 || code == 7 || code == 8 || code == 9 || code == 12 || code == 13 ? 1 : 0;
}

int ann_value_sections(const draft_span *s161, ann_sections *out)
{
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    if (span_half(s161, 0, &s1) != 0 || span_half(s161, 2, &s2) != 0 || span_half(s161, 4, &s3) != 0 ||
        span_half(s161, 8, &s4) != 0)
        return SPAN_SHORT;
    // Each start is counted in the unit of its own section, so it doubles whenever the unit
    // halves. Counts 4, 3, 2 and 6 give d = 6, w = 18, h = 40 and b = 92.
    out->d = s1 + 2;
    out->w = 2 * (out->d + s2);
    out->h = 2 * (out->w + s3);
    out->b = 2 * (out->h + s4);
    return 0;
}

int ann_secondary_count(int byte5)
{
    // Bit 0 is cleared but the rest is not shifted down: a byte of 5 gives 4, not 2.
    return byte5 & ~1;
}

int ann_second_group_at(int type, int subtype)
{
    return type == ANN_ANGULAR || (type == ANN_LENGTH && subtype == 2) ? 58 : 42;
}

int ann_ext_code_position(int type, int second_group, int plot4)
{
    // The optional parts add up: an angular annotation with a second group has its code at 24 + 8
    // + 12 = 44.
    int p = 24;
    if (type == ANN_ANGULAR)
        p += 8;
    if (type != ANN_CHAMFER && second_group)
        p += 12;
    if (type == ANN_RADIUS && plot4)
        p += 8;
    return p;
}

int ann_symbols_position(int type, int subtype, int second_group, int plot4, int single)
{
    // A radius of subtype 2 with plot4 set gives 48 + 8 + 8 = 64 when single, and 68 + 16 + 8 = 92
    // otherwise.
    int p = single ? 48 : 68;
    if (type == ANN_ANGULAR)
        p += 8;
    if (type != ANN_CHAMFER && second_group)
        p += 12;
    if (type == ANN_LENGTH && subtype == 2)
        p += 8;
    if ((type == ANN_RADIUS || type == ANN_DIAMETER) && subtype == 2)
        p += single ? 8 : 16;
    if (type == ANN_RADIUS && plot4)
        p += 8;
    return p;
}

int ann_leader_group_at(const draft_span *s163, int p, ann_leader_group *g)
{
    int n = 0, attributes = 0, code = 0;
    if (span_signed_byte(s163, p + 8, &n) != 0 || span_byte(s163, p + 11, &attributes) != 0 ||
        span_byte(s163, p + 13, &code) != 0)
        return SPAN_SHORT;
    // A negative point count would step the walk backwards.
    if (n < 0)
        return SPAN_SHORT;
    g->points = n;
    g->leader_code = code;
    // Two points take 64 bytes when byte p + 11 is 8, and 72 otherwise. The size is at least 16,
    // so a walk that adds it moves forward.
    g->size = 16 + 24 * n + (attributes != 8 ? 8 : 0);
    return 0;
}

int walk_ann_leader_groups(const draft_span *s163, int *points, int *last_code)
{
    int count = 0;
    *points = 0;
    *last_code = 0;
    if (span_half(s163, 48, &count) != 0)
        return SPAN_SHORT;
    int p = 56;
    // A count of zero or less leaves both outputs 0. When a later group is short, they keep the
    // sums of the groups before it.
    for (int k = 0; k < count; ++k) {
        ann_leader_group g;
        int r = ann_leader_group_at(s163, p, &g);
        if (r != 0)
            return r;
        *points += g.points;
        *last_code = g.leader_code;
        p += g.size;
    }
    return 0;
}

int start_ann_text_walk(const draft_span *s165, ann_text_walk *w)
{
    w->done = 0;
    w->q = 12;
    w->first_group = 0;
    w->count = 0;
    return span_unsigned_half(s165, 2, &w->count);
}

int next_ann_text_item(const draft_span *s165, ann_text_walk *w, ann_text_item *item)
{
    if (w->done >= w->count)
        return 0;
    // The walk counts in half-words while the span length is in bytes.
    const int end = s165->length / 2;
    int length = 0, kind = 0, group = 0;
    if (w->q >= end || span_unsigned_half(s165, 2 * w->q, &length) != 0 || span_byte(s165, 2 * w->q + 4, &kind) != 0 ||
        span_byte(s165, 2 * w->q + 7, &group) != 0)
        return ANN_RAN_OUT;
    if (w->done == 0)
        w->first_group = group;
    item->q = w->q;
    item->length = length;
    item->kind = kind;
    item->group = group;
    // The text length is rounded up to whole 4-byte units: a length of 5 takes 4 half-words, so
    // the item spans 18.
    int next = w->q + 14 + 2 * ((length + 3) / 4);
    if (next < end) {
        int following = 0;
        const bool readable = span_unsigned_half(s165, 2 * next, &following) == 0;
        // Four more half-words are skipped when the group differs from the first item's, or when
        // what stands at next cannot be an item because its length is unreadable or runs past the
        // sub-record.
        if (group != w->first_group || !readable || following + 2 * next > s165->length)
            next += 4;
    }
    w->q = next;
    ++w->done;
    return 1;
}

int ann_text_desc_bytes(const draft_span *s166, int n, int *bytes)
{
    int a = 0, b = 0, c = 0;
    if (span_byte(s166, n + 1, &a) != 0 || span_byte(s166, n + 3, &b) != 0)
        return SPAN_SHORT;
    // The second flag byte lies behind the optional words of bits 0 and 1 of b, so with both set
    // it is at n + 24. Without bit 7 of a, c stays 0 and adds nothing.
    if ((a & 0x80) && span_byte(s166, n + 16 + 4 * (b & 1) + 4 * ((b >> 1) & 1), &c) != 0)
        return SPAN_SHORT;
    *bytes = 16 + 4 * ((b & 1) + ((b >> 1) & 1) + ((a >> 4) & 1) + ((a >> 5) & 1) + ((a >> 7) & 1) + (c & 1) +
                       ((c >> 1) & 1));
    return 0;
}

int ann_desc_size(const ann_desc_context *c, int cls, int w, int f, int *size)
{
    const int t = c->type, st = c->subtype;
    const bool chamfer = t == ANN_CHAMFER;
    int base = 0;
    switch (cls) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 20:
    case 23:
        base = 8;
        break;
    case 5:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 24:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
        // An odd w is rounded down: for a text type, w = 5 gives 8 + 4 = 12.
        base = 8 + (is_text_type(t) ? 2 * (w / 2) : 0);
        break;
    case 6:
        if (t == ANN_RADIUS || t == ANN_DIAMETER || chamfer) {
            base = w == 0 ? 8 : 12;
            if (c->ansi && ((t == ANN_RADIUS && st == 3) || (chamfer && w == 2)))
                base -= 2;
        } else {
            base = 12;
        }
        break;
    case 7:
        base =
            8 +
            ((t == ANN_RADIUS && (st == 1 || st == 2)) || (t == ANN_DIAMETER && st == 1) || t == ANN_ANGULAR ? 4 : 0);
        break;
    case 8:
        base = 10;
        break;
    case 9:
        base = chamfer ? (w == 5 ? 12 : w == 1 ? 8 : 10) : 8;
        break;
    case 10:
    case 29:
        base = 10 + (w == 4 ? 2 : 0);
        break;
    case 19:
        // The order of these tests matters: the special cases must come before the general mask
        // size, which would otherwise answer for them.
        if (c->dual && t == ANN_LENGTH && st == 2)
            base = 10;
        else if ((t == ANN_RADIUS && w == 3) || (chamfer && !c->dual && c->values == 2))
            base = 6;
        else if (chamfer && c->dual)
            base = w == 2 ? 8 : 10;
        else if (chamfer && w == 1)
            base = 4;
        else
            base = mask_size(c->masks & 0x1F, c->dual);
        break;
    case 28:
        base = w == 5 ? 12 : 8;
        break;
    case 38:
        base = chamfer ? 8 + (w == 2 ? 2 : 0) : mask_size((c->masks >> 5) & 0x1F, c->dual);
        break;
    case 39:
        // The size comes out even for either parity of w: both 4 and 5 give 8.
        base = is_text_type(t) ? w + 3 + (w % 2 == 0 ? 1 : 0) : 6;
        break;
    default:
        return ANN_BAD_CLASS;
    }
    *size = base + f / 4;
    return 0;
}
