// Reader types: the type that every CATIA V4 reader dispatches on, mapped
// from an INDEX entry's raw type and subtype, with the checks of CSG
// elements and contours.
#include "catia4_read/file/element_access.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"

#include <cstdlib>

namespace {
bool g_checking = false;

bool allow_polyhedral(void)
{
    return translator_options.allow_catia_pol_ent != 0;
}

int entry_bound(void)
{
    int n = 0;
    n = cat_walk_bound();
    return n;
}

// The type of the entry without the checks that look at other entries
// (raw 17 and 131); enough for the entries those checks look at, whose
// wanted types (-2, -21, -23, -24) come from the plain rows.
int plain_type(int word_index, int raw, int sub);

int raw_17_type(int word_index)
{
    int self = word_index;
    int w10 = get_cat_ent_ptr(word_index, 10);
    if (w10 < 0 || w10 == self)
        return 117;
    auto is_solid_ref = [&](int w) {
        return w >= 0 && w != self && get_cat_ent_type(w) == -2 && get_cat_ent_subtype(w) == 1;
    };
    if (is_solid_ref(w10))
        return 317;
    if (get_cat_ent_type(w10) != -2)
        return 117;
    return is_solid_ref(get_cat_ent_ptr(word_index, 11)) ? 317 : 117;
}

bool is_edge(int w)
{
    int s = get_cat_ent_subtype(w);
    return get_cat_ent_type(w) == -24 && s >= 0 && s <= 3;
}

int contour_type(int word_index)
{
    int b = get_cat_ent_ptr(word_index, 10);
    int c = get_cat_ent_ptr(word_index, 11);
    int d = get_cat_ent_ptr(word_index, 12);
    if (b != c || c != d)
        return -1001;
    if (b < 0)
        return -1011;
    if (b == word_index)
        return -1021;
    if (get_cat_ent_type(b) != -23)
        return -1002;
    int edges = 0;
    int bound = entry_bound();
    int at = c;
    for (int steps = 0; steps < bound; ++steps) {
        int next = get_cat_ent_ptr(at, 11);
        if (next < 0)
            return -1012;
        if (next == word_index)
            return -1022;
        if (next == b)
            return edges > 0 ? 163 : -1003;
        if (is_edge(next)) {
            int v1 = get_cat_ent_ptr(next, 12);
            int v2 = get_cat_ent_ptr(next, 13);
            if (v1 < 0 || v2 < 0)
                return -1013;
            if (v1 == word_index || v2 == word_index)
                return -1023;
            if (get_cat_ent_type(v1) != -21 || get_cat_ent_type(v2) != -21)
                return -1005;
            ++edges;
        }
        at = next;
    }
    // A chain that never comes back to its start is broken.
    return -1012;
}

int plain_type(int, int r, int s)
{
    int csg = translator_options.csg_entity;
    switch (r) {
    case 12:
        return 24;
    case 14:
        return s == 2 ? 15 : 14;
    case 21:
    case 22:
    case 23:
    case 24:
        return s == 103 ? 164 : s == 101 ? 165 : -r;
    case 82:
    case 86:
    case 87:
    case 88:
        return r + 100;
    case 232: {
        int sub = int8_t(uint8_t(s));
        if (cat_csg_reading) {
            if (sub == 5 || sub == 6 || sub == 7)
                return sub;
            if (sub == 16 && allow_polyhedral())
                return 117;
        }
        return sub + 200;
    }
    case 249:
        return 12;
    case 253:
        return (s == 52 && cat_skin_reading) || (csg > 0 && s == 0) ? 13 : -3;
    case 254:
        return csg > 0 && s == 0 ? 7 : -2;
    default:
        return r <= 128 ? r : r - 256;
    }
}
}  // namespace

int get_cat_ent_type(int word_index)
{
    // The raw type and subtype, bytes 4 and 5 of the entry: read together,
    // as both reads of them would succeed or one would fail (every walk
    // asks this of every entry it passes).
    int size = 0;
    const unsigned char *index = get_cat_block_data(CAT_BLOCK_INDEX, &size);
    const int64_t at = int64_t(word_index) * 4;
    if (word_index < 0 || index == nullptr || at + 6 > size)
        return -9999;
    const int32_t r = index[at + 4], s = index[at + 5];
    if (r == 16 && !allow_polyhedral())
        return 16;
    bool solid = r == 16 || r == 17;
    if (!solid && r != 131)
        return plain_type(word_index, r, s);
    // The checks look at other entries only for the plain types -2, -21,
    // -23 and -24; an entry looked at from inside a check is not checked
    // in turn, so entries that name each other cannot recurse.
    if (g_checking)
        return solid ? 117 : -1000;
    g_checking = true;
    int t = solid ? raw_17_type(word_index) : contour_type(word_index);
    g_checking = false;
    return t;
}
