// User-defined symbols: a drafting object of subtype 10 that keeps its
// symbol font (entries of stroke points) and its placement (anchor, angle,
// two scale lengths); the readers stroke it themselves from what the
// enquiries give, so it has no annotation runs and no text.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace nx;

namespace {

// A symbol has at most 1000 entries, and at most 100000 points counted over all of its entries
// together.
const int UD_ENTRIES_MAX = 1000;
const int UD_POINTS_MAX = 100000;

// Tests the counts and pointers before anything is read through them, so that
// nx_test_create_ud_symbol can copy the entries without further checks. An entry without points
// passes, and its points pointer may then be null.
bool valid_entries(const nx_test_ud_symbol_t &s)
{
    if (s.num_entries < 1 || s.num_entries > UD_ENTRIES_MAX || s.entries == nullptr)
        return false;
    long long points = 0;
    for (int e = 0; e < s.num_entries; e++) {
        const UF_DRF_ud_symbol_font_info_t &entry = s.entries[e];
        if (entry.anchor < 0 || entry.anchor > UF_DRF_UD_SYMBOL_ANCHOR_MAX || entry.num_points < 0 ||
            (entry.num_points > 0 && entry.points == nullptr))
            return false;
        // The sum is tested entry by entry, before that entry's points are read: 60000 and 40000
        // points pass at exactly 100000, one point more fails. The long long takes any int on top
        // of a sum within the limit without overflow.
        points += entry.num_points;
        if (points > UD_POINTS_MAX)
            return false;
        for (int i = 0; i < entry.num_points; i++) {
            const UF_DRF_ud_symbol_point_t &p = entry.points[i];
            if ((p.pen_status != 0 && p.pen_status != 1) || !std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        }
    }
    return true;
}

// A live user-defined symbol.
int ud_symbol(tag_t tag, Object **obj, Note **note)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    *note = note_of(*obj);
    // The ud flag decides, not the object's subtype. Both outputs are of use only when the result
    // is 0.
    return *note != nullptr && (*note)->ud ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int nx_test_create_ud_symbol(const nx_test_ud_symbol_t *symbol, tag_t *made)
{
    NX_ENTER_PART("nx_test_create_ud_symbol", p);
    if (made == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *made = NULL_TAG;
    // The whole input is judged before make_note runs, so a refused symbol leaves no object
    // behind. !(length > 0) is also true for NaN, which length <= 0 would let through, and the
    // name must leave room for its terminating zero.
    if (symbol == nullptr || symbol->name == nullptr ||
        std::strlen(symbol->name) >= (size_t)UF_DRF_UD_SYMBOL_NAME_BUFSIZE || !finite_values(symbol->anchor, 3) ||
        !std::isfinite(symbol->angle) || !(symbol->length > 0) || !(symbol->height > 0) ||
        !std::isfinite(symbol->length) || !std::isfinite(symbol->height) || !valid_entries(*symbol))
        return NX_ERR_BAD_ARGUMENT;
    tag_t tag = NULL_TAG;
    int status = make_note(p, symbol->anchor, {}, {}, nullptr, &tag, UD_SYMBOL_SUBTYPE);
    if (status != 0)
        return status;
    Note &n = *note_of(find_object(tag));
    n.ud = true;
    n.ud_name = symbol->name;
    n.ud_angle = symbol->angle;
    n.ud_length = symbol->length;
    n.ud_height = symbol->height;
    // The entries are flattened: anchors and counts hold one value per entry, pens one per point,
    // ud_points two per point. Entries of 3 and 2 points give counts 3 and 2, five pens and ten
    // coordinates. UF_DRF_ask_ud_symbol_font_info reads them back in this order.
    for (int e = 0; e < symbol->num_entries; e++) {
        const UF_DRF_ud_symbol_font_info_t &entry = symbol->entries[e];
        n.ud_anchors.push_back(entry.anchor);
        n.ud_counts.push_back(entry.num_points);
        for (int i = 0; i < entry.num_points; i++) {
            n.ud_pens.push_back(entry.points[i].pen_status);
            n.ud_points.push_back(entry.points[i].x);
            n.ud_points.push_back(entry.points[i].y);
        }
    }
    *made = tag;
    return 0;
}

extern "C" int UF_DRF_ask_ud_symbol_font_info(tag_t symbol, int *num_entries, UF_DRF_ud_symbol_font_info_t **entries)
{
    NX_ENTER_INIT("UF_DRF_ask_ud_symbol_font_info");
    if (num_entries == nullptr || entries == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_entries = 0;
    *entries = nullptr;
    Object *o;
    Note *n;
    int status = ud_symbol(symbol, &o, &n);
    if (status != 0)
        return status;
    // One block: the entries, then every entry's points.
    const size_t count = n->ud_anchors.size(), points = n->ud_pens.size();
    const size_t head = count * sizeof(UF_DRF_ud_symbol_font_info_t);
    char *block = static_cast<char *>(std::calloc(1, head + points * sizeof(UF_DRF_ud_symbol_point_t)));
    if (block == nullptr)
        return NX_ERR_NO_MEMORY;
    auto *out = reinterpret_cast<UF_DRF_ud_symbol_font_info_t *>(block);
    auto *at = reinterpret_cast<UF_DRF_ud_symbol_point_t *>(block + head);
    size_t k = 0;
    for (size_t e = 0; e < count; e++) {
        out[e].anchor = n->ud_anchors[e];
        out[e].num_points = n->ud_counts[e];
        // k runs on over all entries and is not reset, so with counts 3 and 2 the second entry's
        // points start at at + 3. An entry without points gets null, not the address of the next
        // entry's points.
        out[e].points = out[e].num_points > 0 ? at + k : nullptr;
        for (int i = 0; i < n->ud_counts[e]; i++, k++) {
            at[k].pen_status = n->ud_pens[k];
            at[k].x = n->ud_points[2 * k];
            at[k].y = n->ud_points[2 * k + 1];
        }
    }
    *num_entries = (int)count;
    *entries = out;
    return 0;
}

// One free is enough because entries and points share a block; the points pointers must not be
// freed on their own. The count is ignored, and the null left behind makes a second call harmless.
extern "C" int UF_DRF_free_font(int, UF_DRF_ud_symbol_font_info_t **entries)
{
    if (entries == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::free(*entries);
    *entries = nullptr;
    return 0;
}

extern "C" int UF_DRF_ask_symbol_data(tag_t symbol, UF_DRF_symbol_data_t *data)
{
    NX_ENTER_INIT("UF_DRF_ask_symbol_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(data, 0, sizeof *data);
    Object *o;
    Note *n;
    int status = ud_symbol(symbol, &o, &n);
    if (status != 0)
        return status;
    copy_text(data->symbol_name, sizeof data->symbol_name, n->ud_name);
    // The anchor is not among the ud fields: it was handed to make_note and is read back from the
    // object itself.
    for (int i = 0; i < 3; i++)
        data->anchor_point[i] = o->d[i];
    data->angle = n->ud_angle;
    data->length = n->ud_length;
    data->height = n->ud_height;
    return 0;
}
