#include "tools/cat_draft_lines.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"

#include <cstdio>

namespace {
// Raw type of a layer filter element.
const int k_layer_filter_type = 251;

std::string draft_ident(int element)
{
    int model = 1, length = 0, ier = 0;
    char ident[CAT_IDENT_SIZE];
    get_ident(&model, &element, &length, ident, &ier);
    while (length > 0 && ident[length - 1] == ' ')
        --length;
    return ier == 0 && length > 0 ? std::string(ident, size_t(length)) : "-";
}

// The layers the view's filter shows, as runs ("0-3 7 255").
std::string filter_layers(int view)
{
    int kind = 0, status = 0, flags[CAT_FILTER_LAYERS] = {0};
    get_current_layer_filter_cat(view, &kind, flags, &status);
    if (status != 0)
        return "- (status " + std::to_string(status) + ")";
    std::string out;
    for (int layer = 0; layer < CAT_FILTER_LAYERS; ++layer) {
        if (!flags[layer])
            continue;
        int last = layer;
        while (last + 1 < CAT_FILTER_LAYERS && flags[last + 1])
            ++last;
        out += (out.empty() ? "" : " ") + std::to_string(layer);
        if (last > layer)
            out += "-" + std::to_string(last);
        layer = last;
    }
    return out.empty() ? "none" : out;
}
}  // namespace

std::string cat_draft_lines(void)
{
    std::string out;
    char text[200];
    const int built = build_cat_draft_table();
    int cells = 0, workspaces = 0;
    const int *t = built == 0 ? get_cat_draft_table(&cells, &workspaces) : nullptr;
    if (built != 0)
        out += "drafts not read: status " + std::to_string(built) + "\n";
    for (int at = 0; t && at + 3 <= cells;) {
        const int views = t[at + 2];
        snprintf(text, sizeof text, "draft %6d  views %d  ident %s\n", t[at], views, draft_ident(t[at]).c_str());
        out += text;
        for (int k = 0; k < views && at + 4 + 2 * k < cells; ++k) {
            const int view = t[at + 3 + 2 * k];
            snprintf(text, sizeof text, "  view %6d  plane %3d  ident %s\n    filter shows %s\n", view,
                     t[at + 4 + 2 * k], draft_ident(view).c_str(), filter_layers(view).c_str());
            out += text;
        }
        at += 3 + 2 * views;
    }
    // The filter elements, in INDEX order.
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    for (int64_t at = 0; at + 8 <= size;) {
        int32_t length = 0;
        int32_t fill_a = 0, fill_b = 0;
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        // Blank filling ends the entries.
        if (cat_read_half(CAT_BLOCK_INDEX, at + 8, &fill_a) != 0 || cat_read_half(CAT_BLOCK_INDEX, at + 16, &fill_b) != 0 ||
            fill_a == 0x4040 || fill_b == 0x4040)
            break;
        int32_t raw = 0;
        cat_read_byte(CAT_BLOCK_INDEX, at + 4, &raw);
        if (raw == k_layer_filter_type) {
            const int element = cat_element_of_entry(int(at));
            snprintf(text, sizeof text, "layer filter %6d  ident %s\n", element, draft_ident(element).c_str());
            out += text;
        }
        at += int64_t(length) * 8;
    }
    return out;
}
