// Free texts of annotations, their items and their layout.
#include "catia4_read/draft_decode/ann_texts.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_graphics_readers.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/font_map.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int k_no_texts = 1995;
// These equal k_char_width and k_spacing in ann_text_block.cpp; changing one pair alone would make
// the two files measure the same text differently.
const double k_width_ratio = 0.7285714, k_spacing_ratio = 0.2;
const int k_main_kind = 9, k_leader_text_kind = 15, k_font_code = 4;

// Finds the occurrence-th item of the kind: 1 with the item, 0 when none.
int find_item(const draft_span *s, int kind, int occurrence, ann_text_item *item)
{
    ann_text_walk w;
    if (start_ann_text_walk(s, &w) != 0)
        return 0;
    // Occurrences count from 1 and only among items of the wanted kind, so an occurrence of 0 or
    // less is never found. After a result of 0 the item holds whatever the walk read last and must
    // not be used.
    int seen = 0;
    while (next_ann_text_item(s, &w, item) == 1)
        if (item->kind == kind && ++seen == occurrence)
            return 1;
    return 0;
}

}  // namespace

// Gives exactly four characters, padded with blanks and closed by a zero: "KAN" becomes "KAN ". If
// the font map leaves the text empty, the result is four blanks. get_ann_text_catia searches this
// code to recognise Kanji fonts.
void ann_font_code(int font_id, char out[5])
{
    char text[16] = "";
    int style = 1;
    float r1 = 1, r2 = 1, r3 = 1;
    get_font_map_entry(font_id, k_font_code, text, &style, &r1, &r2, &r3);
    memset(out, ' ', 4);
    out[4] = 0;
    for (int k = 0; k < 4 && text[k]; ++k)
        out[k] = text[k];
}

namespace {

// Shared by all calls and kept until the next set_ann_view_scale, so the scale has to be set
// before the texts of a view are placed. It is used as a divisor and must stay above 0.
double g_view_scale = 1.0;

// Offset of the box centre from the anchor (text coordinates) by anchor code.
void anchor_offset(int code, double l, double h, double *u, double *v)
{
    *u = *v = 0;
    // Without a known anchor code, or with the validate option on, the offset stays 0 and the box
    // centre falls on the anchor itself.
    if (code < 1 || code > 9 || translator_options.validate)
        return;
    // Codes run down the columns: 1 to 3 left, 4 to 6 middle, 7 to 9 right, each from top to
    // bottom. Code 1 with length 20, height 4 and scale 2 gives u = 5 and v = -1, a centre to the
    // right of and below the anchor; code 5 gives 0 and 0.
    const int column = (code - 1) / 3, row = (code - 1) % 3;
    *u = (1 - column) * l / 2 / g_view_scale;
    *v = (row - 1) * h / 2 / g_view_scale;
}

}  // namespace

void set_ann_view_scale(double scale)
{
    // Zero, negative and non-finite scales fall back to 1, which keeps the divisions by it
    // defined.
    g_view_scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

// Translates the index callers use into the item kind stored in sub-record 165; index 0 is kind 9,
// the main text. Callers test for the -1 given outside the table.
int ann_item_kind_of_index(int index)
{
    static const int kinds[ANN_TEXT_KIND_INDEXES] = {9, 3, 4, 6, 2, 5, 14, 15, 17, 13, 16};
    return index >= 0 && index < ANN_TEXT_KIND_INDEXES ? kinds[index] : -1;
}

// Finds the item, then works out height, length, font, thicknesses and colours from it. Codes down
// to -6 and SPAN_SHORT come from the lookup itself, while later calls shift theirs by tens to show
// the step.
int get_ann_text_attr_catia(int offset, int kind_index, int occurrence, ann_text_attr *out)
{
    draft_span s;
    if (fetch_draft_span(offset, 165, &s) != 0)
        return -2;
    // From here to the release of the span, errors are collected in r instead of returned, so that
    // the one free_draft_span call serves every path.
    int standard = 0, r = 0;
    if (get_ann_std_catia(offset, &standard) != 0)
        r = -4;
    else if (ann_item_kind_of_index(kind_index) < 0)
        r = -5;
    ann_text_item item;
    if (r == 0 && !find_item(&s, ann_item_kind_of_index(kind_index), occurrence, &item))
        r = -6;
    double base = 0, factor = 0;
    int font = 0;
    // The same item layout as in get_ann_extra_texts_catia: factor 8 bytes before the item
    // position, font 2 bytes after it. The base height at byte 8 applies to the whole record.
    if (r == 0 && (span_real4(&s, 8, &base) != 0 || span_real4(&s, 2 * item.q - 8, &factor) != 0 ||
                   span_half(&s, 2 * item.q + 2, &font) != 0))
        r = SPAN_SHORT;
    free_draft_span(&s);
    if (r != 0)
        return r;
    // Set once the item has been read; a later call may still fail and return a code with found at
    // 1.
    out->found = 1;
    out->code_a = -1;
    out->code_b = out->code_c = 1;
    out->mark[0] = 0;
    // Entries 1 and 2 are for the frame and the block line, and stay 0 when the annotation has
    // neither.
    out->thickness[1] = out->thickness[2] = 0;
    out->colour[1] = out->colour[2] = 0;
    out->font_id = font;
    int style = 1;
    // The three factors start at 1, so a font entry that doesn't set them leaves height, width and
    // spacing unchanged.
    float r1 = 1, r2 = 1, r3 = 1;
    out->font_name[0] = 0;
    get_font_map_entry(font, FONT_SELECT_NAME, out->font_name, &style, &r1, &r2, &r3);
    out->height = base * factor * r1;
    const double width = k_width_ratio * r2, spacing = k_spacing_ratio * r3;
    int type = 0, subtype = 0;
    if ((r = get_ann_type_catia(offset, &type, &subtype)) != 0)
        return r - 10;
    if (type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER) {
        double point[3] = {0, 0, 0};
        int codes[3] = {0, 0, 0}, direction = 0, orientation = 0, writing = 0;
        if ((r = get_ann_text_params_catia(offset, type, point, codes, &out->anchor, &out->alignment, &direction,
                                           &orientation, &writing)) != 0)
            return r - 20;
        // The array named point carries three thicknesses here, not coordinates.
        for (int k = 0; k < 3; ++k)
            out->thickness[k] = point[k], out->colour[k] = codes[k];
    } else {
        // Dimensions don't get an anchor or alignment in this branch; those fields keep what the
        // caller put there.
        out->colour[0] = 0;
        out->thickness[0] = standard == ANN_STD_ANSI ? 0.8128 : 0.2;
        ann_layout_flags f;
        if ((r = get_ann_layout_flags_catia(offset, &f)) != 0)
            return r - 30;
        if (f.frame == 1) {
            int code = 0, value = 0, dual = 0, third = 0, interior = 0;
            double thickness = 0;
            int contour = 0;
            if ((r = get_ann_frame_values_catia(offset, &code, &value, &dual, &third, &thickness, &contour,
                                                &interior)) != 0)
                return r - 40;
            out->thickness[1] = thickness;
            out->colour[1] = contour;
        }
        if (f.category == 1) {
            int kind = 0, value = 0, dual = 0, colour = 0;
            double thickness = 0, start = 0, end = 0, line_offset = 0;
            if ((r = get_ann_block_line_codes_catia(offset, &kind, &value, &dual, &thickness, &colour, &start, &end,
                                                    &line_offset)) != 0)
                return r - 50;
            out->thickness[2] = thickness;
            out->colour[2] = colour;
        }
    }
    const int n = item.length;
    // Four characters at height 5 with all font factors 1 give 5 * (4 * 0.7285714 + 3 * 0.2),
    // about 17.6.
    out->length = out->height * (n * width + (n - 1) * spacing);
    return 0;
}

// Copies the characters without a closing zero, so callers must go by the count, which is set only
// on success.
int get_ann_text_string_catia(int offset, int kind_index, int occurrence, int *count, char *chars)
{
    draft_span s;
    if (fetch_draft_span(offset, 165, &s) != 0)
        return -2;
    if (ann_item_kind_of_index(kind_index) < 0) {
        free_draft_span(&s);
        return -4;
    }
    ann_text_item item;
    int r = find_item(&s, ann_item_kind_of_index(kind_index), occurrence, &item) ? 0 : -5;
    if (r == 0) {
        int n = item.length;
        // The caller's buffer holds ANN_TEXT_CHARS characters.
        if (n > ANN_TEXT_CHARS) {
            // An overlong text is logged and cut, and the call still succeeds.
            progress_error("Text overflow for Catia Entity - Space allocated %d Index %d\n", ANN_TEXT_CHARS, n);
            n = ANN_TEXT_CHARS;
        }
        const int at = 2 * item.q + 20;
        if (at < 0 || at + n > s.length) {
            r = SPAN_SHORT;
        } else {
            memcpy(chars, s.data + at, size_t(n));
            *count = n;
        }
    }
    free_draft_span(&s);
    return r;
}

// Combines two sub-records: 165 gives the character count of each text, 166 the descriptions that
// spread the texts over lines. The three output arrays run parallel, one entry per placed text.
int get_ann_text_layout_catia(int offset, int capacity, int lines[], int counts[], int indexes[], int *filled)
{
    *filled = 0;
    draft_span s165, s166;
    if (fetch_draft_span(offset, 165, &s165) != 0)
        return -2;
    if (fetch_draft_span(offset, 166, &s166) != 0) {
        free_draft_span(&s165);
        return -2;
    }
    // Character counts of the texts (items of kinds 9 and 15); a leading
    // blank is not counted.
    std::vector<int> chars;
    ann_text_walk w;
    ann_text_item item;
    if (start_ann_text_walk(&s165, &w) == 0)
        while (int(chars.size()) < capacity && next_ann_text_item(&s165, &w, &item) == 1)
            if (item.kind == k_main_kind || item.kind == k_leader_text_kind) {
                int first = 0;
                // first stays 0 if the byte can't be read, and the text then counts in full.
                span_byte(&s165, 2 * item.q + 20, &first);
                chars.push_back(item.length - (item.length > 0 && first == 32 ? 1 : 0));
            }
    free_draft_span(&s165);
    int cls = 0, frame = 0, n = 0, m = 0, r = 0;
    if (span_byte(&s166, 10, &cls) != 0 || span_byte(&s166, 11, &frame) != 0 || span_half(&s166, 2, &n) != 0 ||
        span_byte(&s166, 13, &m) != 0)
        r = SPAN_SHORT;
    else if (cls != 39)
        r = -6;
    std::vector<int> line_descs;
    // Each entry is the number of the description at which a line begins; its place in the list,
    // from 1, is the line number.
    for (int k = 0; r == 0 && k < m; ++k) {
        int d = 0;
        if (span_half(&s166, 14 + 2 * k, &d) != 0)
            r = SPAN_SHORT;
        line_descs.push_back(d);
    }
    // When the upper half of the frame byte is 8, four more bytes stand before the descriptions.
    const int e = (frame >> 4) == 8 ? 1 : 0;
    // Both tables are indexed by description number, hence n + 1 entries; a line of 0 means the
    // description has not been placed.
    std::vector<int> line_of(size_t(n > 0 ? n + 1 : 1), 0), text_of(size_t(n > 0 ? n + 1 : 1), 0), order;
    // With three line entries and the extra four bytes the descriptions start at 14 + 8 + 4 = 26.
    int at = 14 + 4 * ((m + 2) / 2) + 4 * e, running = 0;
    for (int d = 2; r == 0 && d <= n; ++d) {
        int c = 0, a = 0, role = 0, b3 = 0;
        if (span_byte(&s166, at, &c) != 0 || span_byte(&s166, at + 1, &a) != 0 ||
            span_byte(&s166, at + 2, &role) != 0 || span_byte(&s166, at + 3, &b3) != 0) {
            r = SPAN_SHORT;
            break;
        }
        const bool group = role == 61 || role == 71 || role == 81 || role == 189 || role == 199 || role == 209;
        int size = 0;
        if (group && c != 40) {
            // If a line begins at this description, running jumps to that line's number; otherwise
            // it goes on from the previous one.
            for (size_t p = 0; p < line_descs.size(); ++p)
                if (line_descs[p] == d)
                    running = int(p) + 1;
            for (int k = 0; k < b3; ++k) {
                int child = 0;
                if (span_half(&s166, at + 4 + 2 * k, &child) != 0) {
                    r = SPAN_SHORT;
                    break;
                }
                order.push_back(child);
                if (child >= 0 && child <= n) {
                    line_of[size_t(child)] = running;
                    // The position in the order serves as text number until the child's own
                    // description, if it comes later, replaces it with the stored one.
                    text_of[size_t(child)] = int(order.size());
                }
            }
            if (c == 18)
                ++running;
            // Group descriptions grow by four bytes for every two children: three children give 20
            // bytes.
            size = 16 + 4 * (b3 / 2);
        } else if (group || role == 79) {
            int number = 0;
            if (span_half(&s166, at + 4, &number) != 0 || ann_text_desc_bytes(&s166, at, &size) != 0) {
                r = SPAN_SHORT;
                break;
            }
            // A single text with a group role forms a line of its own, so running moves on after
            // it. With role 79 only the text number is noted, since the line comes from the group
            // that lists it.
            if (group) {
                for (size_t p = 0; p < line_descs.size(); ++p)
                    if (line_descs[p] == d)
                        running = int(p) + 1;
                order.push_back(d);
                line_of[size_t(d)] = running;
                ++running;
            }
            text_of[size_t(d)] = number;
        } else {
            // The length of an unknown description can't be told, so the ones after it can't be
            // reached and the reading stops.
            r = -7;
            break;
        }
        at += size;
    }
    free_draft_span(&s166);
    if (r != 0)
        return r;
    // k moves through order once per description that has a line, so entries come out in the order
    // the groups list them, not by description number.
    size_t k = 0;
    for (int d = 0; d <= n && d < int(line_of.size()); ++d) {
        if (line_of[size_t(d)] == 0)
            continue;
        if (k >= order.size())
            break;
        const int listed = order[k];
        if (*filled >= capacity) {
            progress_error("Text overflow for Catia Entity - Space allocated %d Index %d\n", capacity, int(k));
        } else if (listed >= 0 && listed < int(line_of.size())) {
            // Text numbers count from 1 and indexes from 0; get_ann_free_text_catia adds the 1
            // back when it looks for its text.
            const int index = text_of[size_t(listed)] - 1;
            lines[*filled] = line_of[size_t(listed)];
            indexes[*filled] = index;
            counts[*filled] = index >= 0 && index < int(chars.size()) ? chars[size_t(index)] : 0;
            ++*filled;
        }
        ++k;
    }
    return 0;
}

// A lone text is placed by its anchor directly. Several texts need the layout, from which this
// one's place along its line and its line's place in the block are worked out. Both results are
// then turned by the annotation angle.
int get_ann_free_text_catia(int offset, int text_number, ann_text_desc *out)
{
    out->anchor_code = 0;
    out->anchor[0] = out->anchor[1] = 0;
    double anchor[2] = {0, 0}, angle = 0;
    int r = get_ann_position_catia(offset, anchor);
    if (r != 0)
        return r - 10;
    ann_text_attr attr = {};
    if ((r = get_ann_text_attr_catia(offset, 0, text_number, &attr)) != 0)
        return r - 20;
    int count = 0;
    if ((r = get_ann_text_string_catia(offset, 0, text_number, &count, out->chars)) != 0)
        return r - 30;
    if ((r = get_ann_angle_catia(offset, &angle)) != 0)
        return r - 40;
    out->count = count;
    out->mode = 1;
    for (int k = 0; k < 4; ++k)
        out->positions[k] = 0;
    const double l = attr.length, h = attr.height;
    out->metrics[0] = l;
    out->metrics[1] = h;
    out->metrics[2] = 0;
    out->metrics[3] = k_spacing_ratio;
    out->metrics[4] = angle / ANN_PI * 180;
    for (int k = 0; k < 5; ++k)
        out->flags[k] = 1;
    out->texture = 1;
    out->type_code = 17;
    ann_font_code(attr.font_id, out->font);
    out->thickness = attr.thickness[0];
    out->colour = attr.colour[0];
    int texts = 0;
    if ((r = count_ann_text_items_catia(offset, &texts)) != 0)
        return r - 50;
    const double cs = std::cos(angle), sn = std::sin(angle);
    if (texts == 1) {
        double u = 0, v = 0;
        anchor_offset(attr.anchor, l, h, &u, &v);
        // Turns the offset from text to view directions. At 90 degrees an offset of u = 5, v = -1
        // moves the centre by 1 in x and 5 in y.
        out->positions[0] = anchor[0] + u * cs - v * sn;
        out->positions[1] = anchor[1] + u * sn + v * cs;
        // The anchor is reported only for a lone text; with several, anchor_code stays 0 and only
        // positions tells the place.
        if (attr.anchor >= 1 && attr.anchor <= 9) {
            out->anchor_code = attr.anchor;
            out->anchor[0] = anchor[0];
            out->anchor[1] = anchor[1];
        }
        return 0;
    }
    // Several texts: placed on their lines of the layout.
    std::vector<int> lines(size_t(texts > 0 ? texts : 1)), counts(lines.size()), indexes(lines.size());
    int filled = 0;
    if ((r = get_ann_text_layout_catia(offset, texts, lines.data(), counts.data(), indexes.data(), &filled)) != 0)
        return r - 60 - 100;
    int n_lines = 0;
    for (int i = 0; i < filled;) {
        ++n_lines;
        int same = 0;
        for (int j = 0; j < filled; ++j)
            same += lines[size_t(j)] == lines[size_t(i)] ? 1 : 0;
        i += same > 0 ? same : 1;
    }
    int wanted = -1;
    for (int i = 0; i < filled; ++i)
        if (indexes[size_t(i)] + 1 == text_number)
            wanted = i;
    // A text the layout doesn't list is no error: the call succeeds with the positions still 0.
    if (wanted < 0)
        return 0;
    const int line = lines[size_t(wanted)], cw = counts[size_t(wanted)];
    int before = 0, total = 0, longest = 0;
    for (int i = 0; i < filled; ++i)
        if (lines[size_t(i)] == line) {
            total += counts[size_t(i)];
            if (i < wanted)
                before += counts[size_t(i)];
        }
    for (int i = 0; i < filled; ++i) {
        int sum = 0;
        for (int j = 0; j < filled; ++j)
            sum += lines[size_t(j)] == lines[size_t(i)] ? counts[size_t(j)] : 0;
        longest = sum > longest ? sum : longest;
    }
    // The advance per character divides by the character count: a text
    // without characters has no place on its line.
    if (cw == 0)
        return -8;
    // Taken from the text's own length, so the font's width and spacing factors are included in
    // the advance.
    const float a = float(l / cw);
    const float bw = float(h * (longest * k_width_ratio + (longest - 1) * k_spacing_ratio));
    // Lines are separated by 0.4 of the height: three lines of height 5 make 15 + 4 = 19.
    const float bh = float(n_lines * h + (n_lines - 1) * h * 2 * k_spacing_ratio);
    double ox = 0, oy = 0;
    if (attr.anchor >= 1 && attr.anchor <= 9) {
        const int column = (attr.anchor - 1) / 3, row = (attr.anchor - 1) % 3;
        const double anchor_col = column * bw / 2, anchor_row = (1 - row) * bh / 2;
        // The reference is the left edge for alignment 1, the right edge for 3 and the middle
        // otherwise. Anchor 4 with alignment 3 puts it half a block width to the right of the
        // anchor.
        const double ref_col = attr.alignment == 1 ? 0 : attr.alignment == 3 ? bw : bw / 2;
        ox = ref_col - anchor_col, oy = 0 - anchor_row;
    }
    // Sheet lengths, in the view's space.
    ox /= g_view_scale;
    oy /= g_view_scale;
    const double p0[2] = {anchor[0] + ox * cs - oy * sn, anchor[1] + ox * sn + oy * cs};
    // s is the signed distance along the line from the reference to the text's centre. With 4
    // characters before it, 6 of its own and 12 on the line, it is 7 advances for left, -5 for
    // right and 1 for centred alignment.
    float s = 0;
    if (attr.alignment == 1)
        s = float((cw / 2 + before) * a);
    else if (attr.alignment == 3)
        s = float(-((total - before - cw) + cw / 2) * a);
    else
        s = float((before + (cw - total) / 2.0) * a);
    s = float(s / g_view_scale);
    // Lines count from 1 at the top and lie 1.4 heights apart, the same pitch as in bh: of three
    // lines the first gets 1.4 * h, the second 0 and the third -1.4 * h, before scaling.
    const float t = float(((n_lines - line + 0.5) - n_lines / 2.0) * 1.4 * h / g_view_scale);
    out->positions[0] = p0[0] + s * cs - t * sn;
    out->positions[1] = p0[1] + s * sn + t * cs;
    return 0;
}

// Chooses the placement by annotation type and reduces every failure to one status, so the
// detailed negative codes are visible only from the routines it calls.
void get_ann_text_catia(const int *, const int *jent, const int *text_number, ann_text_desc *out, int *status)
{
    *status = 0;
    out->anchor_code = 0;
    out->anchor[0] = out->anchor[1] = 0;
    // Element numbers start at 1 and the offsets advance by 8 for each element.
    const int offset = (*jent - 1) * 8;
    int type = 0, subtype = 0;
    if (get_ann_type_catia(offset, &type, &subtype) != 0) {
        *status = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (type >= 1 && type <= 6) {
        int dual_line = 0;
        *status = place_ann_dim_text_catia(offset, *text_number, out, &dual_line) != 0 ? CAT_ELEMENT_UNREADABLE : 0;
        // Strips the hundreds that mark fraction positions and further chamfer values: 217 becomes
        // 17 and 401 becomes 1, while 100 itself stays.
        while (*status == 0 && out->type_code > 100)
            out->type_code -= 100;
    } else if (type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER)
        *status = get_ann_free_text_catia(offset, *text_number, out) != 0 ? CAT_ELEMENT_UNREADABLE : 0;
    else
        *status = k_no_texts;
    // Kanji fonts pad their texts with two blanks (EBCDIC blanks in MVS models).
    const char blank = translator_options.mvs == 1 ? char(0x40) : ' ';
    // Only the count is lowered, by one pair of blanks at most; the characters stay in the buffer.
    if (*status == 0 && strstr(out->font, "KAN") && out->count >= 2 && out->chars[out->count - 1] == blank &&
        out->chars[out->count - 2] == blank)
        out->count -= 2;
}
