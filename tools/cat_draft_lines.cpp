#include "tools/cat_draft_lines.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"

#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Raw type of a layer filter element.
const int k_layer_filter_type = 251;
// Raw types of the 2D elements of a view: points, lines, arcs, conics and
// curves.
const int k_first_2d_type = 80, k_last_2d_type = 89;

std::string draft_ident(int element)
{
    int model = 1, length = 0, ier = 0;
    char ident[CAT_IDENT_SIZE];
    get_ident(&model, &element, &length, ident, &ier);
    while (length > 0 && ident[length - 1] == ' ')
        --length;
    return ier == 0 && length > 0 ? std::string(ident, size_t(length)) : "-";
}

// The plane table of the current workspace (its kind-9 sub-record) as
// doubles; empty when it cannot be read.
std::vector<double> plane_table()
{
    int wsp = 0, status = 0, length = 0;
    get_cat_cur_wsp(&wsp);
    const int word = cat_wsp_word(wsp);
    if (word < 0)
        return {};
    const int data = get_cat_data_ptr(word * 4);
    unsigned char *sub = data > 0 ? read_cat_sub_record(data, 9, 1, &length, &status) : nullptr;
    std::vector<double> out;
    for (int k = 0; sub && status == 0 && 8 * (k + 1) <= length; ++k)
        out.push_back(util_read_model_double(sub + 8 * k));
    free(sub);
    return out;
}

// Origin and axes of a background plane as CATIA takes them from the
// table: the nine doubles from double (n - 1) * 10 + 1, interleaved by
// coordinate, or the first nine when plane n's do not lie inside it.
std::string plane_frame(const std::vector<double> &table, int plane)
{
    int64_t s = (int64_t(plane) - 1) * 10 + 1;
    if (plane < 1 || s + 9 > int64_t(table.size()))
        s = 0;
    if (s + 9 > int64_t(table.size()))
        return "    plane frame - (no plane table)\n";
    const double *d = table.data() + s;
    char text[300];
    snprintf(text, sizeof text, "    plane origin %.10g %.10g %.10g  u %.10g %.10g %.10g  v %.10g %.10g %.10g\n", d[0],
             d[3], d[6], d[1], d[4], d[7], d[2], d[5], d[8]);
    return text;
}

// The clip box of a view (floats 9 to 12 of its kind-6 sub-record), then
// its turn in degrees (from the cosine and sine of floats 1 and 2), its
// scale (float 7) and translation (floats 5 and 6).
std::string view_clip(int view)
{
    int status = 0, length = 0;
    unsigned char *sub = read_cat_sub_record(cat_record_of(view), 6, 1, &length, &status);
    std::string out = "    clip - (no view body)\n";
    if (sub && status == 0 && length >= 4 + 13 * 4) {
        double f[13];
        for (int k = 0; k < 13; ++k) {
            const unsigned char *b = sub + 4 + 4 * k;
            if (translator_options.mvs) {
                f[k] = util_ibm_float_to_ieee(b);
            } else {
                const uint32_t bits = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
                float v;
                memcpy(&v, &bits, 4);
                f[k] = v;
            }
        }
        char text[320];
        snprintf(text, sizeof text, "    clip %.9g %.9g %.9g %.9g\n    turn %.9g  scale %.9g  at %.9g %.9g\n", f[9],
                 f[10], f[11], f[12], std::atan2(f[2], f[1]) * 180.0 / 3.14159265358979323846, f[7], f[5], f[6]);
        out = text;
    }
    free(sub);
    return out;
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

// The identifier and the first description words of a 2D element as its
// record holds them (a line: normal x, y, distance, start and end
// parameter; an arc: centre x, y, radius, start and end angle in radians),
// read on its own plane.
std::string element_values(int element, int plane)
{
    set_cat_cur_bpln(&plane);
    int lmat = 0, status = 0;
    cirsiz(0, element, &lmat, &status);
    if (status != 0 || lmat <= 0 || lmat > 4096)
        return "    values - (status " + std::to_string(status) + ")\n";
    std::vector<unsigned char> desc(size_t(lmat) * 8);
    get_cat_ent_desc(0, element, &lmat, desc.data(), &status);
    if (status != 0)
        return "    values - (status " + std::to_string(status) + ")\n";
    std::string out = "    ident " + draft_ident(element) + "  values";
    char number[40];
    for (int k = 0; k < lmat && k < 7; ++k) {
        snprintf(number, sizeof number, " %.17g", util_read_model_double(desc.data() + 8 * k));
        out += number;
    }
    return out + "\n";
}
}  // namespace

std::string cat_draft_lines(void)
{
    std::string out;
    char text[200];
    const int built = build_cat_draft_table();
    int cells = 0, workspaces = 0;
    const std::vector<double> planes = plane_table();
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
            out += plane_frame(planes, t[at + 4 + 2 * k]);
            out += view_clip(view);
        }
        at += 3 + 2 * views;
    }
    // The filter and 2D elements, in INDEX order.
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    for (int64_t at = 0; at + 8 <= size;) {
        int32_t length = 0;
        int32_t fill_a = 0, fill_b = 0;
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        // Blank filling ends the entries.
        if (cat_read_half(CAT_BLOCK_INDEX, at + 8, &fill_a) != 0 ||
            cat_read_half(CAT_BLOCK_INDEX, at + 16, &fill_b) != 0 || fill_a == 0x4040 || fill_b == 0x4040)
            break;
        int32_t raw = 0;
        cat_read_byte(CAT_BLOCK_INDEX, at + 4, &raw);
        if (raw == k_layer_filter_type) {
            const int element = cat_element_of_entry(int(at));
            snprintf(text, sizeof text, "layer filter %6d  ident %s\n", element, draft_ident(element).c_str());
            out += text;
        } else if (raw >= k_first_2d_type && raw <= k_last_2d_type) {
            const int element = cat_element_of_entry(int(at));
            snprintf(text, sizeof text, "2d element %6d  raw %d  plane %d\n", element, raw, get_cat_ent_plane(int(at)));
            out += text;
            out += element_values(element, get_cat_ent_plane(int(at)));
        }
        at += int64_t(length) * 8;
    }
    out += cat_annotation_lines();
    out += cat_older_dimension_lines();
    return out;
}
