// Description sizes (cirsiz) and the descriptions (get_cat_ent_desc) of the
// single-record and record-walk types; polyhedral solids and composites have
// builders of their own.
#include "catia4_read/file/element_desc.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/desc_support.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/error_count.h"
#include "frame/log/translator_options.h"

#include <cstring>

// Builders of the other files.
int cat_polyhedral_size(int element, int *size);
int cat_polyhedral_desc(int element, unsigned char *desc, int capacity);
int cat_composite_size(int element, int *size);
int cat_composite_desc(int element, unsigned char *desc, int capacity);

namespace {
bool is_drafting(int t)
{
    return t == 80 || t == 81 || t == 83 || t == 89 || t == 182 || (t >= 186 && t <= 188);
}

int drafting_size(int t)
{
    switch (t) {
    case 80:
        return 2;
    case 81:
    case 182:
        return 5;
    case 83:
        return 6;
    default:
        return 7;
    }
}

// The record walk's status for a sub-record that it did not find.
int walk_status(int walk)
{
    return walk == 0 ? CAT_REL_NO_POINTER : walk;
}

int curve_kind(int element)
{
    int entry = desc_entry(element);
    return entry < 0 ? 0 : get_cat_curve_kind(entry / 4);
}

// Size of the types read from sub-record 2 (and 3) through the record walk.
int walk_size(int element, int type, int *size)
{
    static const int two_three[2] = {2, 3};
    cat_sub s[2];
    int r = desc_walk(element, CAT_WALK_NEGATIVE, two_three, 2, s, false);
    if (!s[0].found)
        return walk_status(r);
    if (type == 12)
        *size = s[0].bytes / 8 + 3;
    else
        *size = s[0].l16 + 2;
    return 0;
}

int single_size(int element, int type, int *size)
{
    cat_sub s, t;
    int r = 0;
    switch (type) {
    case 1:
        *size = 3;
        return 0;
    case 2:
    case 202:
        *size = 8;
        return 0;
    case 4:
        *size = 9;
        return 0;
    case 8:
        *size = 12;
        return 0;
    case 165:
        *size = 14;
        return 0;
    case 187:
        *size = 7;
        return 0;
    case 5:
        r = desc_find(element, 2, &s);
        *size = s.l32 - 1;
        return r;
    case 6:
    case 7:
        r = desc_find(element, 2, &s);
        *size = s.l16 - 1;
        return r;
    case 14:
        r = desc_find(element, 2, &s);
        *size = s.bytes / 8;
        return r == 0 ? 0 : CAT_REL_NO_DATA;
    case 18:
        r = desc_find(element, 41, &s);
        if (r == 0) {
            int32_t n = 0;
            r = s.bytes >= 34 && cat_read_half(CAT_BLOCK_DATA, int64_t(s.data) + 32, &n) == 0 ? 0 : CAT_DESC_UNREADABLE;
            *size = 2 * n + 14;
        }
        return r;
    case 85:
    case 92:
        // Drafting grids: their definition, sub-record 2 whole.
        r = desc_find(element, 2, &s);
        *size = s.bytes / 8;
        return r;
    case 89:
        r = desc_find(element, 2, &s);
        *size = s.bytes / 8 + 3;
        return r;
    case 94:
        r = desc_find(element, 49, &s);
        *size = s.bytes / 8;
        return r;
    case 100:
        r = desc_find(element, 2, &s);
        if (r == 0)
            *size = desc_find(element, 194, &t) == 0 ? (s.bytes + t.bytes) / 8 : s.bytes / 8 + 1;
        return r;
    case 102:
        r = desc_find(element, 2, &s);
        *size = s.bytes / 8 + 1;
        return r;
    case -2:
        r = desc_find(element, 59, &s);
        *size = s.l16 - 1;
        return r;
    default:
        if (is_drafting(type)) {
            *size = drafting_size(type);
            return 0;
        }
        return CAT_DESC_NO_DESCRIPTION;
    }
}

int type_of(int element, int *type)
{
    int entry = desc_entry(element);
    if (entry < 0)
        return CAT_DESC_UNREADABLE;
    *type = get_cat_ent_type_at(entry);
    if (is_drafting(*type)) {
        int current = 0;
        get_cat_cur_bpln(&current);
        if (get_cat_ent_plane(entry) != current)
            return CAT_REL_OFF_PLANE;
    }
    return 0;
}

// Sub-record 2 copied whole (cut at the size), after at dw.
int whole(unsigned char *d, int size, int at, const cat_sub &s)
{
    return desc_copy(d, size, at, s, 0, s.bytes / 8);
}

// Line, polynomial curve, type 12 and type 89: sub-record 3 first.
int three_then_two(int element, int type, unsigned char *d, int size)
{
    static const int two_three[2] = {2, 3};
    cat_sub s[2];
    int r = desc_walk(element, CAT_WALK_NEGATIVE, two_three, 2, s, false);
    if (!s[0].found || !s[1].found)
        return walk_status(r);
    if (type == 2 || type == 202) {
        r = desc_copy(d, size, 0, s[1], 0, 2);
        return r ? r : desc_copy(d, size, 2, s[0], 0, 6);
    }
    r = desc_copy(d, size, 0, s[1], 0, 3);
    return r ? r : desc_copy(d, size, 3, s[0], 0, s[0].l16 - 1);
}

int conic(int element, unsigned char *d, int size)
{
    static const int two[1] = {2};
    cat_sub s;
    int r = desc_walk(element, CAT_WALK_NEGATIVE, two, 1, &s, false);
    if (!s.found)
        return walk_status(r);
    // The entry of the record that holds the conic names its frame element
    // by word 14.
    int entry = get_cat_index_ptr(s.record);
    int w14 = entry >= 0 ? get_cat_ent_ptr(entry / 4, 14) : -1;
    cat_sub frame;
    r = w14 >= 0 ? desc_find(cat_element_of_entry(w14 * 4), 2, &frame) : CAT_REL_NO_POINTER;
    if (r != 0)
        return r;
    r = desc_copy(d, size, 0, frame, 0, 9);
    return r ? r : desc_copy(d, size, 9, s, 0, 7);
}

int type_18(int element, unsigned char *d, int size)
{
    cat_sub two, items;
    int r = desc_find(element, 2, &two);
    if (r == 0)
        r = desc_find(element, 41, &items);
    if (r != 0)
        return r;
    int n = (size - 14) / 2;
    memcpy(d, &n, 4);
    r = desc_copy(d, size, 1, two, 6, 9);
    if (r == 0)
        r = desc_copy(d, size, 10, two, 17, 4);
    for (int i = 0; r == 0 && i < n; ++i)
        r = desc_copy(d, size, 14 + 2 * i, items, 5 + 2 * i, 2);
    return r;
}

int type_165(int element, unsigned char *d, int size)
{
    cat_sub s;
    int which = 1;
    int r = desc_find(element, 11886, &s);
    if (r == CAT_DESC_NO_SUB) {
        which = 2;
        r = desc_find(element, 11915, &s);
    }
    if (r != 0)
        return r;
    d[3] = uint8_t(which);
    r = desc_copy(d, size, 1, s, 2, 12);
    return r || which == 1 ? r : desc_copy(d, size, 13, s, 14, 1);
}

int single_desc(int element, int type, unsigned char *d, int size)
{
    cat_sub s, t;
    int number = type == 94 ? 49 : type == -2 ? 59 : 2;
    int r = desc_find(element, number, &s);
    if (r != 0)
        return type == 14 ? CAT_REL_NO_DATA : r;
    switch (type) {
    case 1:
        return desc_copy(d, size, 0, s, 0, 3);
    case 4:
        return desc_copy(d, size, 0, s, 0, 9);
    case 5:
        return desc_copy(d, size, 0, s, 0, s.l32 - 1);
    case 6:
    case 7:
    case -2:
        return desc_copy(d, size, 0, s, 0, s.l16 - 1);
    case 8:
        return desc_copy(d, size, 0, s, 0, 12);
    case 187:
        r = desc_copy(d, size, 0, s, 1, 4);
        if (r == 0)
            r = desc_copy(d, size, 4, s, 6, 1);
        return r ? r : desc_copy(d, size, 5, s, 5, 1);
    case 100:
        r = whole(d, size, 0, s);
        if (r == 0 && desc_find(element, 194, &t) == 0)
            r = desc_copy(d, size, s.bytes / 8, t, 0, t.bytes / 8);
        return r;
    default:
        if (is_drafting(type) && type != 89) {
            // A longer sub-record is cut at the description's size.
            cat_sub cut = s;
            if (cut.bytes > size * 8)
                cut.bytes = size * 8;
            return whole(d, size, 0, cut);
        }
        return whole(d, size, 0, s);
    }
}
}  // namespace

namespace {
// The size of the element sized last, with all it was taken from: the
// element loop sizes each element as the walk gives it and again when it
// reads its description. A solid's or a composite's size is not kept (the
// CSG pass's own records and the composite's members decide them).
struct size_key {
    int element = 0, bpln = 0;
    cat_reading_state state;
    bool operator==(const size_key &o) const { return element == o.element && bpln == o.bpln && state == o.state; }
};

size_key size_key_now(int element)
{
    size_key k;
    k.element = element;
    get_cat_cur_bpln(&k.bpln);
    k.state = cat_reading_state_now();
    return k;
}

struct kept_size {
    bool valid = false;
    size_key key;
    int size = 0, type = 0;
};
kept_size g_last_size;

bool size_may_be_kept(int type)
{
    return type != 117 && type != 217 && type != 163 && type != 164;
}

void element_size(int element, int *lmat_out, int *status, int *type_out);
}  // namespace

namespace {
// cirsiz, with the element's reader type when the size is known.
void sized(int element, int *lmat_out, int *type_out, int *status)
{
    const size_key key = size_key_now(element);
    if (g_last_size.valid && g_last_size.key == key) {
        *lmat_out = g_last_size.size;
        *type_out = g_last_size.type;
        *status = 0;
        return;
    }
    g_last_size.valid = false;
    const long errors = progress_errors_reported();
    int type = 0;
    element_size(element, lmat_out, status, &type);
    *type_out = type;
    if (*status == 0 && progress_errors_reported() == errors && size_may_be_kept(type)) {
        g_last_size.valid = true;
        g_last_size.key = key;
        g_last_size.size = *lmat_out;
        g_last_size.type = type;
    }
}
}  // namespace

void cirsiz(int, int element, int *lmat_out, int *status)
{
    int type = 0;
    sized(element, lmat_out, &type, status);
}

namespace {
void element_size(int element, int *lmat_out, int *status, int *type_out)
{
    int type = 0;
    *lmat_out = 0;
    *status = type_of(element, &type);
    if (*status != 0)
        return;
    *type_out = type;
    int size = 0;
    if (type == 3 || type == 203) {
        int kind = curve_kind(element);
        if (kind == 103)
            size = 16;
        else if (kind == 3)
            *status = walk_size(element, type, &size);
        else
            *status = CAT_REL_KIND;
    } else if (type == 12) {
        *status = walk_size(element, type, &size);
    } else if (type == 117 || type == 217) {
        *status = cat_polyhedral_size(element, &size);
        // A CSG solid shares reader type 117 but keeps an operation tree
        // instead of a polyhedral body: its description is empty, which is
        // no failure (its CSG reader reads the tree and the primitives).
        if (*status != 0 && type == 117 && cat_is_csg_solid(element)) {
            *status = 0;
            return;
        }
    } else if (type == 163 || type == 164) {
        *status = cat_composite_size(element, &size);
    } else {
        *status = single_size(element, type, &size);
    }
    if (*status == 0 && size <= 0)
        *status = CAT_REL_KIND;
    // Every value of a description comes from the DATA block (a conic takes
    // two sub-records, a composite one per member and a table): a size far
    // beyond the block is a damaged length, and callers size arrays by it.
    int data_size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &data_size);
    if (*status == 0 && int64_t(size) > int64_t(data_size) / 8 * 2 + 64)
        *status = CAT_REL_KIND;
    if (*status == 0)
        *lmat_out = size;
}
}  // namespace

void get_cat_ent_desc(int, int element, int *lmat, void *desc, int *status)
{
    int size = 0, type = 0;
    sized(element, &size, &type, status);
    if (*status != 0)
        return;
    if (*lmat > 0 && *lmat < size) {
        *status = CAT_DESC_TOO_SMALL;
        return;
    }
    *lmat = size;
    if (size == 0)
        return;  // a CSG solid: nothing to fill
    unsigned char *d = static_cast<unsigned char *>(desc);
    memset(d, 0, size_t(size) * 8);
    switch (type) {
    case 2:
    case 202:
    case 12:
    case 89:
        *status = three_then_two(element, type, d, size);
        break;
    case 3:
    case 203:
        *status = curve_kind(element) == 103 ? conic(element, d, size) : three_then_two(element, type, d, size);
        break;
    case 18:
        *status = type_18(element, d, size);
        break;
    case 165:
        *status = type_165(element, d, size);
        break;
    case 117:
    case 217:
        *status = cat_polyhedral_desc(element, d, size);
        break;
    case 163:
    case 164:
        *status = cat_composite_desc(element, d, size);
        break;
    default:
        *status = single_desc(element, type, d, size);
        break;
    }
}
