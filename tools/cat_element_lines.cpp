#include "tools/cat_element_lines.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/reader_services.h"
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

// A ditto's placement as its matrix sub-record holds it: the workspace it
// places, the three rotation rows, then the translation.
std::string ditto_values(int element)
{
    int model = 1, workspace = 0, ier = 0;
    unsigned char raw[96];
    get_cat_ditto_wsp(&model, &element, &workspace, raw, &ier);
    if (ier != 0)
        return "  values - (ditto status " + std::to_string(ier) + ")\n";
    std::string out = "  values ditto workspace " + std::to_string(workspace) + " matrix";
    for (int i = 0; i < 12; ++i) {
        char text[40];
        snprintf(text, sizeof text, " %.10g", util_read_model_double(raw + 8 * i));
        out += text;
    }
    return out + "\n";
}

// The element's line: reader type, layer, colour, show state and size,
// its identity and its decoded values.
std::string element_line(int element, int at)
{
    std::string out;
    int32_t raw = 0, sub = 0;
    cat_read_byte(CAT_BLOCK_INDEX, int64_t(at) + 4, &raw);
    cat_read_byte(CAT_BLOCK_INDEX, int64_t(at) + 5, &sub);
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
    else if (get_cat_ent_type_at(at) == 28)
        out += ditto_values(element);
    return out;
}
}  // namespace

std::string cat_element_lines(void)
{
    std::string out;
    int model = 0;
    get_cat_cur_model(&model);
    // The reader's own scan: the workspace's own chain, then every
    // sub-chain (its sets) in turn, every element type.
    int ntyp = 0, types[1] = {0}, work[1] = {0};
    int jadp = 0;
    const int rounds = cat_element_walk_rounds();
    for (int round = 0; round < rounds; ++round) {
        int jadf = 0, iend = 0, ier = 0;
        gisetl(&model, &ntyp, types, work, &jadp, &jadf, &iend, &ier);
        if (iend || ier != 0) {
            if (ier != 0)
                out += "scan ended with error " + std::to_string(ier) + "\n";
            break;
        }
        jadp = jadf;
        int at = cat_entry_of_element(jadf);
        if (at < 0) {
            out += "element " + std::to_string(jadf) + "  no INDEX entry\n";
            continue;
        }
        out += element_line(jadf, at);
        // A 2D symbol occurrence lies in the view's chain; its definition
        // does not, so it is shown with the occurrence that places it.
        if (get_cat_ent_type_at(at) == 95) {
            int definition = find_cat_tagged_ptr(at, 0, 1);
            if (definition >= 0)
                out += "  places " + element_line(cat_element_of_entry(definition), definition);
        }
    }
    return out;
}
