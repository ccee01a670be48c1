#include "tools/cat_element_lines.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/reader_services.h"
#include "tools/cat_element_values.h"

#include <cstdio>

namespace {
// The identifier without its trailing blanks ("-" for none) and the colour
// packed as the store keeps it ("-" for an element without a colour).
std::string identity_line(int element, int colour)
{
    int model = 1, length = 0, ier = 0;
    char ident[CAT_IDENT_SIZE];
    get_ident(&model, &element, &length, ident, &ier);
    while (length > 0 && ident[length - 1] == ' ')
        ident[--length] = '\0';
    std::string out = std::string("  ident ") + (length > 0 ? ident : "-") + "  packed ";
    if (colour == 0)
        return out + "-\n";
    get_cat_colour(&model, &colour);
    return out + std::to_string(colour) + "\n";
}
}  // namespace

namespace {
// One entry: its line and its values.
std::string entry_lines(int at)
{
    std::string out;
    int32_t raw = 0, sub = 0;
    cat_read_byte(CAT_BLOCK_INDEX, int64_t(at) + 4, &raw);
    cat_read_byte(CAT_BLOCK_INDEX, int64_t(at) + 5, &sub);
    int element = cat_element_of_entry(at);
    int layer = 0, show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, line = 0, st = 0;
    cirlay(0, element, &layer, &st);
    cirvis(0, element, &show, &pick, &colour, &blank, &thickness, &line, &st);
    int size = 0, size_status = 0;
    cirsiz(0, element, &size, &size_status);
    char text[200];
    snprintf(text, sizeof text, "element %6d  raw %3d/%-3d  type %5d  layer %3d  colour %3d  show %d  ", element, raw,
             sub, get_cat_ent_type_at(at), layer, colour, show);
    out += text;
    if (size_status == 0)
        snprintf(text, sizeof text, "size %d\n", size);
    else
        snprintf(text, sizeof text, "size - (status %d)\n", size_status);
    out += text;
    out += identity_line(element, colour);
    if (size_status == 0)
        out += cat_element_values(at);
    return out;
}

// The entries of the ring after start, up to start again; steps counts
// down the walk's bound.
std::string ring_lines(int start, int *steps)
{
    std::string out;
    for (int at = start; *steps > 0; --*steps) {
        at = get_cat_chain_next(at);
        if (at < 0 || at == start)
            break;
        out += entry_lines(at);
    }
    return out;
}
}  // namespace

std::string cat_element_lines(void)
{
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    int steps = cat_walk_bound();
    // The workspace cell is a dw number like an element number.
    int start = cat_record_of(wsp);
    if (start < 0)
        return "";
    std::string out = ring_lines(start, &steps);
    // Then the sub-chains (sets) of the workspace: word 11 of the head leads
    // to the first header, each header's word 11 to the next, the last back
    // to the head. A head too short to hold word 11 has none.
    int32_t length = 0;
    if (cat_read_half(CAT_BLOCK_INDEX, start, &length) != 0 || 2 * length <= 11)
        return out;
    for (int header = start; steps > 0; --steps) {
        int next = get_cat_ent_ptr(header / 4, 11);
        if (next < 0 || next * 4 == start)
            break;
        header = next * 4;
        out += ring_lines(header, &steps);
    }
    return out;
}
