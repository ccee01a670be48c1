// Relations followed through INDEX pointers: contour members and their
// supports, references of volumes, skins and faces, the surface of a face,
// the curve of an edge, background planes of the workspace and draw dittos.
// Every walk is bounded by the element-count bound.
#include "catia4_read/file/element_relations.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Upper limit on the steps of each pointer walk below, so that a chain that closes on itself
// without meeting its start still ends.
int bound(void)
{
    int n = 0;
    n = cat_walk_bound();
    return n;
}

// INDEX byte offset of the entry named by an entry word, or -1.
int linked(int entry, int word)
{
    // A negative entry passes through as -1, so calls can be chained and the result tested once at
    // the end.
    if (entry < 0)
        return -1;
    // Offsets here are bytes while get_cat_ent_ptr counts 4-byte words, hence the division going
    // in and the product coming out.
    int w = get_cat_ent_ptr(entry / 4, word);
    return w < 0 ? -1 : w * 4;
}

int type_at(int entry)
{
    return get_cat_ent_type_at(entry);
}

// Subtype 4 of the same type is left out, because edge_support takes such an entry as the support
// itself.
bool is_edge(int entry, int low)
{
    int s = get_cat_ent_subtype_at(entry);
    return type_at(entry) == -24 && s >= low && s <= 3;
}

// The support of an edge: -1 when it has none, -2 when the search must end
// the member walk; *self when the support is the edge's own entry.
int edge_support(int edge, bool *self)
{
    *self = false;
    int f = edge;
    // Each step looks for a support beside f through words 14 and 15, and otherwise moves on to a
    // further entry. Coming back to the first edge, standing still or using up the bound gives -2,
    // which is not the same as -1, an entry with too few pointers to have a support.
    for (int steps = 0; steps < bound(); ++steps) {
        if (get_cat_index_nptr(f) <= 4)
            return -1;
        int w14 = linked(f, 14), w15 = linked(f, 15);
        for (int w : {w14, w15})
            if (w >= 0 && type_at(w) == -24 && get_cat_ent_subtype_at(w) == 4)
                return w;
        if (w14 == f && w15 == f) {
            *self = true;
            return f;
        }
        int next = f;
        // The way on leads through word 15 only when that entry has exactly five pointers. From
        // its word 14 the pointer count of g picks the step: 4 or more takes word 13, 2 or 3 takes
        // word 11, fewer takes g itself. Any other count at word 15 leaves next equal to f and
        // ends the search.
        if (w15 >= 0 && get_cat_index_nptr(w15) == 5) {
            int g = linked(w15, 14);
            int n = g >= 0 ? get_cat_index_nptr(g) : -1;
            next = n >= 4 ? linked(g, 13) : n >= 2 ? linked(g, 11) : g;
        }
        if (next < 0 || next == f || next == edge)
            return -2;
        f = next;
    }
    return -2;
}
}  // namespace

// Gives one member per call: the caller passes 0 first, then the member it got last, until end_out
// or a status is set. kind_out is written only together with a member.
void get_cat_next_member(int, int element, int after, int *member_out, int *support_out, int *kind_out, int *end_out,
                         int *status)
{
    *status = 0;
    *member_out = 0;
    *support_out = 0;
    *end_out = 0;
    int contour = cat_entry_of_element(element);
    int type = contour >= 0 ? type_at(contour) : 0;
    // A composite of type 164 is its own single member, so the second call ends the walk.
    if (type == 164) {
        if (after == 0) {
            *member_out = element;
            *kind_out = 3;
        } else {
            *end_out = 1;
        }
        return;
    }
    if (type != 163) {
        *status = 4001;
        return;
    }
    int start = linked(contour, 10);
    // The ring is entered at the entry of word 10, which is never given as a member itself: the
    // loop steps before it looks, and meeting start again means the end.
    int at = after > 0 ? cat_entry_of_element(after) : start;
    if (start < 0 || at < 0) {
        *status = CAT_REL_NO_POINTER;
        return;
    }
    for (int steps = 0; steps < bound(); ++steps) {
        at = linked(at, 11);
        if (at < 0) {
            *status = CAT_REL_NO_POINTER;
            return;
        }
        if (at == start) {
            *end_out = 1;
            return;
        }
        if (!is_edge(at, 1))
            continue;
        bool self = false;
        int support = edge_support(at, &self);
        if (support == -2) {
            *end_out = 1;
            *status = 1;
            return;
        }
        // Visibility is asked of the support when there is one, since the edge stands for it;
        // noshow_mode lets hidden members through as well.
        int shown = support >= 0 ? support : at;
        int show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, line = 0, st = 0;
        cirvis(0, cat_element_of_entry(shown), &show, &pick, &colour, &blank, &thickness, &line, &st);
        if (show == 1 || noshow_mode) {
            *member_out = cat_element_of_entry(at);
            *support_out = support >= 0 && !self ? cat_element_of_entry(support) : 0;
            *kind_out = get_cat_ent_subtype_at(at);
            return;
        }
    }
    *status = CAT_REL_BOUND;
}

// The references are the element's own INDEX pointers, given one per call as in
// get_cat_next_member. Only the first is chosen by type; the later ones are simply the pointers
// that follow it.
void get_cat_next_ref(int, int element, int after, int *next_out, int *end_out, int *status)
{
    *status = 0;
    *end_out = 0;
    int entry = cat_entry_of_element(element);
    int n = entry >= 0 ? get_cat_index_nptr(entry) : 0;
    if (n <= 0) {
        *status = CAT_REL_KIND;
        return;
    }
    auto word = [&](int k) {
        int32_t w = 0;
        cat_read_word(CAT_BLOCK_INDEX, int64_t(entry) + 36 + 4 * int64_t(k), &w);
        return w;
    };
    if (after == 0) {
        for (int k = 1; k <= n; ++k) {
            int at = get_cat_index_ptr_n(entry, k);
            if (at < 0) {
                *status = CAT_REL_NO_POINTER;
                return;
            }
            if ((word(k) & 0xFFFFFF) == 0 || at == entry)
                continue;
            int t = type_at(at);
            if (t == 6 || t == 12 || t == 13) {
                *next_out = cat_element_of_entry(at);
                return;
            }
        }
        *end_out = 1;
        return;
    }
    // The place of the last reference is found again through its first DATA word, which is
    // compared with the whole pointer words, high byte included.
    int32_t key = 0;
    if (after < 0 || cat_read_word(CAT_BLOCK_DATA, (int64_t(after) - 1) * 8, &key) != 0) {
        *status = CAT_REL_NOT_A_REF;
        return;
    }
    for (int k = 1; k <= n; ++k) {
        if (word(k) != key)
            continue;
        // The low 24 bits are a double-word number counted from 1, so 101 becomes byte offset 800.
        // A zero pointer ends the list just as the last one does.
        int32_t next = k < n ? word(k + 1) & 0xFFFFFF : 0;
        if (next == 0) {
            *end_out = 1;
            return;
        }
        *next_out = cat_element_of_entry((next - 1) * 8);
        return;
    }
    *status = CAT_REL_NOT_A_REF;
}

void get_cat_face_surface(int, int element, int *surface_out, int *type_out, int *status)
{
    *status = 0;
    int face = cat_entry_of_element(element);
    // An entry of type 6 reaches its face through word 10. A failed link needs no test here, as
    // linked hands the -1 on to the loop, which then reports the missing pointer.
    if (face >= 0 && type_at(face) == 6)
        face = linked(face, 10);
    int at = linked(face, 12);
    for (int steps = 0; at >= 0; ++steps) {
        int t = type_at(at);
        if (t >= 0) {
            *surface_out = cat_element_of_entry(at);
            *type_out = t;
            return;
        }
        if (steps >= bound() - 1) {
            *status = CAT_REL_BOUND;
            return;
        }
        // Negative types are passed over through word 10 until an entry of type 0 or above is met.
        at = linked(at, 10);
    }
    *status = CAT_REL_NO_POINTER;
}

void cirmnp(int, int element, int *curve_out, int *kind_out, int *status)
{
    *status = 0;
    int edge = cat_entry_of_element(element);
    int d = linked(edge, 11);
    for (int steps = 0; steps < bound(); ++steps) {
        if (d < 0) {
            *status = CAT_REL_NO_POINTER;
            return;
        }
        // Back at the edge without a curve: kind 0 with status 0, and curve_out keeps what the
        // caller had in it.
        if (d == edge) {
            *kind_out = 0;
            return;
        }
        int t = type_at(d);
        if (t != 12) {
            // Entries of type 12 are stepped over through word 11. The first other entry is the
            // curve, or leads to it by word 10 when its type is negative.
            int curve = t < 0 ? linked(d, 10) : d;
            if (curve < 0) {
                *status = CAT_REL_NO_POINTER;
                return;
            }
            *curve_out = cat_element_of_entry(curve);
            *kind_out = type_at(curve) == 24 ? 2 : 1;
            return;
        }
        d = linked(d, 11);
    }
    *status = CAT_REL_BOUND;
}

void cisbpl(int, int after, int *plane_out, int *end_out, int *status)
{
    *status = 0;
    *plane_out = 0;
    *end_out = 0;
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    // The workspace cell is a dw number like an element number.
    int start = cat_record_of(wsp);
    // With after 0 the first plane is taken at once; otherwise entries are skipped until the one
    // with plane after has gone by. A value that is never met gives the end, not an error.
    bool passed = after == 0;
    int at = start;
    if (start < 0) {
        *end_out = 1;
        return;
    }
    for (int steps = 0; steps < bound(); ++steps) {
        at = get_cat_chain_next(at);
        if (at < 0 || at == start)
            break;
        int s = get_cat_ent_subtype_at(at);
        if (type_at(at) != 83 || (s != 128 && s != 129))
            continue;
        int plane = get_cat_ent_plane(at);
        if (passed) {
            *plane_out = plane;
            return;
        }
        passed = plane == after;
    }
    // Back at the workspace, or a broken chain: no further plane.
    *end_out = 1;
}

void get_cat_dditto_xform(int, int element, int *ref_out, double xform[6], int *status)
{
    int entry = cat_entry_of_element(element);
    if (entry < 0) {
        *status = CAT_REL_UNREADABLE;
        return;
    }
    int current = 0;
    get_cat_cur_bpln(&current);
    // A ditto is answered only on the current background plane, so the caller must have set that
    // plane before.
    if (get_cat_ent_plane(entry) != current) {
        *status = CAT_REL_OFF_PLANE;
        return;
    }
    int length = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(element), 2, 1, &length, status);
    if (!data || length < 32) {
        *status = *status == CAT_EA_NO_MEMORY ? CAT_REL_NOTHING : CAT_REL_UNREADABLE;
        free(data);
        return;
    }
    double x = util_read_model_double(data), y = util_read_model_double(data + 8);
    double a = util_read_model_double(data + 16), s = util_read_model_double(data + 24);
    free(data);
    // The sub-record holds x, y, angle and scale. Scale 2 with an angle of a quarter turn gives
    // about 0, 2, -2, 0 and then x, y.
    double sn = s * std::sin(a);
    xform[0] = s * std::cos(a);
    xform[1] = sn;
    // Within 1e-6 the sign is not turned, so a sine of 0 stays 0 and does not become -0.
    xform[2] = std::fabs(sn) <= 1e-6 ? sn : -sn;
    xform[3] = s * std::cos(a);
    xform[4] = x;
    xform[5] = y;
    int ref = find_cat_tagged_ptr(entry, 0, 1);
    if (ref < 0) {
        *status = CAT_REL_UNREADABLE;
        return;
    }
    *ref_out = ref / 8 + 1;
    *status = 0;
}

void get_cat_skin_faces(int, int element, int *faces, int *orientations, int *values, int *status)
{
    std::vector<int> found;
    int after = 0;
    *status = 0;
    // The cap also ends the walk when a pointer word listed twice would lead get_cat_next_ref
    // round in a circle. Faces found before a failure stay in the list.
    for (int i = 0; i < 50000; ++i) {
        int next = 0, end = 0;
        get_cat_next_ref(0, element, after, &next, &end, status);
        if (*status != 0 || end || next <= 0)
            break;
        found.push_back(next);
        cat_list_add(4, faces, &next);
        after = next;
    }
    if (*status != 0)
        return;
    // A local status is used from here on: a skin without orientation data still succeeds, with
    // only its faces listed.
    int length = 0, st = 0;
    int record = cat_record_of(element);
    unsigned char *data = read_cat_sub_record(record, 31, 1, &length, &st);
    if (data) {
        int c = length >= 2 ? int16_t(uint16_t((data[0] << 8) | data[1])) : 0;
        // Orientations follow the order of the faces, 4 bytes each from byte 8. A length of 20
        // serves three faces; further ones get no item, so these lists can be shorter than faces.
        for (size_t k = 0; k < found.size() && 8 + 4 * int64_t(k) + 4 <= length; ++k) {
            const unsigned char *b = data + 8 + 4 * k;
            float v = translator_options.mvs ? float(util_ibm_float_to_ieee(b)) : util_get_ieee_float(b);
            int sign = v < 0 ? -1 : 1;
            // The sign becomes the orientation and the value is scaled by the count c: -0.5 with c
            // 3 gives -1 and -1.5. The list keeps the float's own 4 bytes, not a rounded integer.
            float value = v * float(c);
            cat_list_add(4, orientations, &sign);
            cat_list_add(4, values, &value);
        }
        free(data);
        return;
    }
    data = read_cat_sub_record(record, 59, 1, &length, &st);
    if (!data)
        return;
    for (size_t k = 0; k < found.size() && 8 + int64_t(k) < length; ++k) {
        // Without sub-record 31 there is one byte per face: 1 gives 1 and 0 gives -1. No value is
        // stored there, so 0.0 keeps both lists the same length.
        int sign = 2 * data[8 + k] - 1;
        float zero = 0.0f;
        cat_list_add(4, orientations, &sign);
        cat_list_add(4, values, &zero);
    }
    free(data);
}
