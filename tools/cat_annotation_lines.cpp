// The annotation lines of cat_elements: every V4 annotation element and
// chain member of the model opened last, in INDEX order, with its type,
// standard, position, angle, counts and place in its chain, and for the
// dimension kinds the texts of its values and tolerances with their
// segments.
#include "tools/cat_draft_lines.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_values.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "platform/os/math_constants.h"

#include <cstdio>

namespace {
// Raw types of an annotation element and of a chain member.
const int k_annotation_type = 98, k_member_type = 133;

std::string value_lines(int offset, int type);

std::string count_text(int (*count)(int, int *), int offset)
{
    int n = 0;
    const int r = count(offset, &n);
    return r == 0 ? std::to_string(n) : "- (code " + std::to_string(r) + ")";
}

std::string annotation_line(int element, int raw, int subtype, int plane)
{
    const int offset = (element - 1) * 8;
    char text[400];
    int type = 0, ann_subtype = 0, standard = 0, position = 0, link = 0;
    double at[2] = {0, 0}, angle = 0;
    const int rt = get_ann_type_catia(offset, &type, &ann_subtype);
    const int rs = get_ann_std_catia(offset, &standard);
    const int rp = get_ann_position_catia(offset, at);
    const int ra = get_ann_angle_catia(offset, &angle);
    get_ann_chain_pos_catia(offset, &position);
    get_ann_link_kind_catia(offset, &link);
    std::string out;
    snprintf(text, sizeof text, "annotation %6d  raw %d/%d  plane %d  type %s  standard %s\n", element, raw, subtype,
             plane, rt == 0 ? (std::to_string(type) + "/" + std::to_string(ann_subtype)).c_str() : "-",
             rs == 0 ? std::to_string(standard).c_str() : "-");
    out += text;
    if (rp == 0 && ra == 0)
        snprintf(text, sizeof text, "    position %.10g %.10g  angle %.10g deg\n", at[0], at[1], angle * 180 / QX_PI);
    else
        snprintf(text, sizeof text, "    position - angle -\n");
    out += text;
    snprintf(text, sizeof text,
             "    symbols %s  dimension-line components %s  texts %s  masks %s  chain position %d  link kind %d\n",
             count_text(count_ann_symbols_catia, offset).c_str(),
             count_text(count_ann_dim_line_components_catia, offset).c_str(),
             count_text(count_ann_text_items_catia, offset).c_str(), count_text(count_ann_masks_catia, offset).c_str(),
             position, link);
    out += text;
    if (rt == 0)
        out += value_lines(offset, type);
    return out;
}

// The characters of a segment run as a reader sees them: the degree sign
// as "°", the chamfer sign as "×", other bytes outside ASCII as \ooo.
std::string readable(const char *chars, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k) {
        const unsigned char c = (unsigned char)chars[k];
        if (c == 239) {
            out += "\xc2\xb0";
        } else if (c == 164) {
            out += "\xc3\x97";
        } else if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char o[8];
            snprintf(o, sizeof o, "\\%03o", c);
            out += o;
        }
    }
    return out;
}

// One value or tolerance: its characters, shown with a fraction's bar and
// space where its segments place them, and the segment lengths.
std::string value_text(const char *chars, const int *lengths, int segments, bool fraction)
{
    std::string shown, counts;
    int at = 0;
    for (int s = 0; s < segments; ++s) {
        const int left = segments - s;
        if (fraction && s > 0 && left == 1)
            shown += "/";
        else if (fraction && s > 0 && left == 2)
            shown += " ";
        shown += readable(chars + at, lengths[s]);
        counts += " " + std::to_string(lengths[s]);
        at += lengths[s];
    }
    return "\"" + shown + "\"  segments" + counts;
}

std::string value_lines(int offset, int type)
{
    if (type < 1 || type > 6)
        return "";
    ann_value_texts t;
    const int r = build_value_texts_catia(offset, &t);
    if (r != 0)
        return "    values - (code " + std::to_string(r) + ")\n";
    std::string out;
    int seg = 0, at = 0;
    for (int i = 0; i < t.n; ++i) {
        // A fraction shows as "2 1/2" unless it is an angle's.
        const bool fraction = t.precision_type[i] != 1 && type != 3;
        out += "    value " + std::to_string(i + 1) + " " +
               value_text(t.value_text + at, t.value_length + seg, t.value_segments[i], fraction) + "\n";
        for (int k = 0; k < t.value_segments[i]; ++k)
            at += t.value_length[seg++];
    }
    seg = at = 0;
    for (int j = 0; j < t.t; ++j) {
        const bool fraction = t.precision_type[j / 2] != 1 && type != 3;
        out += std::string("    tolerance ") + (j % 2 == 0 ? "upper " : "lower ") + std::to_string(j / 2 + 1) + " " +
               value_text(t.tolerance_text + at, t.tolerance_length + seg, t.tolerance_segments[j], fraction) + "\n";
        for (int k = 0; k < t.tolerance_segments[j]; ++k)
            at += t.tolerance_length[seg++];
    }
    if (t.cut)
        out += "    (the texts were cut at their limits)\n";
    return out;
}

// The members of the chain that element owns, as get_next_ann_catia walks
// them; empty when it owns none.
std::string chain_line(int element)
{
    std::string members;
    int model = 1, previous = 0, next = 0, last = 0, error = 0;
    const int bound = cat_walk_bound();
    for (int steps = 0; steps <= bound; ++steps) {
        get_next_ann_catia(&model, &element, &previous, &next, &last, &error);
        if (error != 0 || next <= 0)
            break;
        members += " " + std::to_string(next);
        previous = next;
    }
    if (members.empty())
        return "";
    int kind = 0;
    get_ann_chain_kind_catia((previous - 1) * 8, &kind);
    return "    chain kind " + std::to_string(kind) + "  members" + members + (error != 0 ? "  (broken)" : "") + "\n";
}
}  // namespace

std::string cat_annotation_lines(void)
{
    std::string out;
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    for (int64_t at = 0; at + 8 <= size;) {
        int32_t length = 0, fill_a = 0, fill_b = 0, raw = 0, subtype = 0;
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        // Blank filling ends the entries.
        if (cat_read_half(CAT_BLOCK_INDEX, at + 8, &fill_a) != 0 ||
            cat_read_half(CAT_BLOCK_INDEX, at + 16, &fill_b) != 0 || fill_a == 0x4040 || fill_b == 0x4040)
            break;
        cat_read_byte(CAT_BLOCK_INDEX, at + 4, &raw);
        cat_read_byte(CAT_BLOCK_INDEX, at + 5, &subtype);
        if (raw == k_annotation_type || raw == k_member_type) {
            const int element = cat_element_of_entry(int(at));
            out += annotation_line(element, raw, subtype, get_cat_ent_plane(int(at)));
            if (raw == k_annotation_type)
                out += chain_line(element);
            out += cat_annotation_component_lines(element);
            out += cat_annotation_mark_lines(element);
        }
        at += int64_t(length) * 8;
    }
    return out;
}
