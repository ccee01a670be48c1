// The texts of a surface finish symbol (surface_finish_text.h).
#include "nx_read/pmi/surface_finish_text.h"

#include "frame/log/run_log.h"
#include "frame/util/util_text.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/pmi/pmi_text_lines.h"

#include <cstring>

namespace {

// Gathers the strings of a product attribute into seven symbol positions, then writes them as one
// text block with a subtext per position. The three entry points differ in the map they pass,
// which picks the row of position_map and, for ANSI, turns on the handling of '#' control texts.
// Gathering is finished before writing because several value_dats can feed one position. Failures
// are only logged: the result is 0 in every case.
enum { POSITIONS = 7, MAPPED = 8, UNRECOGNISED = -1, SLASH = 100 };
enum { MAP_JIS, MAP_ANSI, MAP_OTHER };

// value_dats index -> position of the symbol; SLASH + n appends "/" and the
// string to position n.
const int position_map[3][MAPPED] = {
    {0, 1, 4, 6, 2, 5, SLASH + 5, 5},
    {1, 3, 4, 6, 2, SLASH + 4, UNRECOGNISED, UNRECOGNISED},
    {0, 1, 3, 4, 6, 2, SLASH + 4, 5},
};

// The block is appended before data is looked at, so null data still leaves a block with seven
// empty subtexts and nlines 1.
int add_finish_text(dimension2 *record, const UF_PD_product_attribute_t *data, int map)
{
    if (record == nullptr)
        return 0;
    const double size = pmi_character_size();
    Gco_char_block2 *block = append_pmi_text_block(record);
    if (block == nullptr) {
        progress_error("ERROR : no memory for the text of a surface finish\n");
        return 0;
    }
    block->nlines = 1;
    std::string position[POSITIONS];
    for (int i = 0; data != nullptr && i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        progress_info("INFO :      Attr value dat %d title = '%s'\n", i, item.title ? item.title : "");
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (string == nullptr || *string == '\0')
                continue;
            // A control text goes to position 2 whatever the item's index, so this test must come
            // before the map lookup.
            if (map == MAP_ANSI && std::strchr(string, '#') != nullptr) {
                // The item's other strings belong to the control's text.
                position[2] += extract_hash_control_text(string);
                break;
            }
            // The bound check keeps an index of 8 or more from reading past the row.
            const int to = i < MAPPED ? position_map[map][i] : UNRECOGNISED;
            if (to == UNRECOGNISED) {
                if (map == MAP_ANSI)
                    progress_debug("INFO : Unrecognised (ANSI) surf finish string '%s' at pos %d\n", string, i);
                else
                    progress_debug("INFO : Unrecognised surf finish string '%s' at pos %d\n", string, i);
            } else if (to >= SLASH) {
                // ANSI item 2 "3.2" and item 5 "1.6" share position 4 and give "3.2/1.6"; with
                // item 2 empty the result is "/1.6".
                position[to - SLASH] += std::string("/") + string;
            } else {
                position[to] += string;
            }
        }
    }
    int filled = 0;
    for (int p = 0; p < POSITIONS; p++) {
        dim2_subtext *sub = append_pmi_subtext(block);
        if (sub == nullptr) {
            progress_error("ERROR : no memory for position %d of a surface finish text\n", p);
            break;
        }
        sub->nline = 1;
        // An empty position keeps its subtext, so a subtext's place in the block still tells its
        // position.
        if (position[p].empty())
            continue;
        progress_info("INFO :      Pos %d, string = '%s'\n", p, position[p].c_str());
        filled++;
        if (set_pmi_subtext_line(sub, filled, position[p], size) != 0)
            progress_error("ERROR : no memory for position %d of a surface finish text\n", p);
        block->nlines = filled;
    }
    return 0;
}

}  // namespace

int add_jis_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_finish_text(record, data, MAP_JIS);
}

int add_ansi_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_finish_text(record, data, MAP_ANSI);
}

int add_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_finish_text(record, data, MAP_OTHER);
}

// "<#A3.2>" gives "A3.2X", and "12<#A>" gives "12X" because text before the first '<' takes
// precedence. Without the marker the result is empty.
std::string extract_hash_control_text(const char *string)
{
    if (string == nullptr || (util_strstr(string, "<#a") == nullptr && util_strstr(string, "<#A") == nullptr))
        return "";
    const std::string text = string;
    const size_t lt = text.find('<');
    std::string inner;
    if (lt != 0) {
        inner = text.substr(0, lt);
    } else {
        const size_t hash = text.find('#');
        // The search starts at the '#', so an earlier '>' is passed over; with no closing '>' the
        // rest of the string is taken.
        const size_t gt = text.find('>', hash);
        inner = gt == std::string::npos ? text.substr(hash + 1) : text.substr(hash + 1, gt - hash - 1);
    }
    return inner.empty() ? "" : inner + "X";
}
