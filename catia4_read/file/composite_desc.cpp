// Descriptions of contours (163) and face-type composites (164): a table of
// eight words per member, then each member's own description (line, conic
// or polynomial segment).
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/desc_support.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Sizes and fills the description of a contour or face-type composite, counted in units of 8
// bytes. The size pass adds up a table of 4 units per member, one leading unit and each member's
// own description; the fill pass repeats the same walk and sizes, so its buffer should have the
// size the first pass gave. A contour lists its members through the relation walk, while a
// face-type composite stands as its own single member. Each member is described by its kind: a
// line from its two vertices, a conic or polynomial from its sub-records. Any non-zero status ends
// the work and is returned.
int cat_composite_size(int element, int *size);
int cat_composite_desc(int element, unsigned char *desc, int capacity);

namespace {
struct member {
    int element;
    int support;
    int kind;
};

// Limits the member walk, so that a chain closing on itself still ends.
int bound(void)
{
    int n = 0;
    n = cat_walk_bound();
    return n;
}

// Gives -9999 for an element without an entry, a value that none of the type tests here accept.
int type_of(int element)
{
    int entry = desc_entry(element);
    return entry < 0 ? -9999 : get_cat_ent_type_at(entry);
}

// The members in order, as get_cat_next_member gives them.
int members_of(int composite, std::vector<member> *out)
{
    int type = type_of(composite);
    if (type != 163 && type != 164)
        return 1101;
    // The walk starts from 0 and then passes back the last element found to get the one after it.
    int after = 0;
    for (int n = 0; n < bound(); ++n) {
        member m{0, 0, 0};
        int end = 0, st = 0;
        get_cat_next_member(0, composite, after, &m.element, &m.support, &m.kind, &end, &st);
        // Adding 1000 keeps a failure of the walk apart from the other codes returned here.
        if (st != 0)
            return st + 1000;
        // A composite that ends before its first member gives CAT_REL_NOTHING, not an empty
        // success.
        if (end || m.element <= 0)
            return out->empty() ? CAT_REL_NOTHING : 0;
        out->push_back(m);
        after = m.element;
    }
    // The bound was used up without meeting the end of the members.
    return 3001;
}

// INDEX offsets of the two vertex entries of a member (words 12 and 13).
bool vertices(int member_element, int *a, int *b)
{
    // Entries are byte offsets, while get_cat_ent_ptr takes and gives word indexes: entry 400 is
    // asked for as word 100, and a pointer of 250 comes back as offset 1000. When a pointer is
    // negative the outputs hold no usable offset, so callers must test the result first.
    int entry = desc_entry(member_element);
    int wa = entry >= 0 ? get_cat_ent_ptr(entry / 4, 12) : -1;
    int wb = entry >= 0 ? get_cat_ent_ptr(entry / 4, 13) : -1;
    *a = wa * 4;
    *b = wb * 4;
    return wa >= 0 && wb >= 0;
}

// Separates two failures by the caller's codes: `none` when the half word at byte 10 of the
// element's DATA record is unreadable or not positive, `missing` when the sub-record itself is not
// found. Element 5 starts at byte 32, so its half word is at byte 42.
int record_size_check(int element, int number, cat_sub *s, int none, int missing)
{
    int32_t count = 0;
    if (element <= 0 || cat_read_half(CAT_BLOCK_DATA, (int64_t(element) - 1) * 8 + 10, &count) != 0 || count <= 0)
        return none;
    return desc_find(element, number, s) == 0 ? 0 : missing;
}

// Writes eight doubles: 0, the length, the unit direction and the start point. From (0,0,0) to
// (3,4,0) they are 0, 5, 0.6, 0.8, 0, 0, 0, 0.
int line_desc(int m, unsigned char *d, int capacity)
{
    int a = 0, b = 0;
    if (!vertices(m, &a, &b) || get_cat_ent_type_at(a) != -21 || get_cat_ent_type_at(b) != -21)
        return 2001;
    cat_sub sa, sb;
    if (desc_find(cat_element_of_entry(a), 2, &sa) != 0 || sa.bytes < 24)
        return 2011;
    if (desc_find(cat_element_of_entry(b), 2, &sb) != 0 || sb.bytes < 24)
        return 2021;
    unsigned char raw[48];
    if (read_cat_data(sa.data, 24, raw) != 0 || read_cat_data(sb.data, 24, raw + 24) != 0)
        return 2011;
    double p[3], q[3], dir[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = util_read_model_double(raw + 8 * i);
        q[i] = util_read_model_double(raw + 24 + 8 * i);
        dir[i] = q[i] - p[i];
    }
    double d2 = dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2];
    // Written as a negation so that a NaN distance is refused too. The limit is on the square, so
    // points closer than 0.001 have no usable direction.
    if (!(d2 >= 1e-6))
        return 2031;
    double dist = std::sqrt(d2);
    double values[8] = {0.0, dist, dir[0] / dist, dir[1] / dist, dir[2] / dist, p[0], p[1], p[2]};
    for (int i = 0; i < 8 && i < capacity; ++i)
        util_double_to_model(&values[i], d + 8 * i);
    return 0;
}

int conic_desc(int m, unsigned char *d, int capacity, int *kind)
{
    cat_sub s;
    // With sub-record 2 present, its first 7 units go to places 9 to 15 and the next 9 to places 0
    // to 8, filling the 16 units that get_cat_member_size announces.
    if (desc_find(m, 2, &s) == 0) {
        int r = desc_copy(d, capacity, 9, s, 0, 7);
        return r ? r : desc_copy(d, capacity, 0, s, 7, 9);
    }
    // Without that sub-record the conic is described by its vertices, 6 units from each, and the
    // kind becomes 4 so that a reader can tell the two layouts apart.
    int a = 0, b = 0;
    if (!vertices(m, &a, &b) || get_cat_ent_type_at(a) != -21 || get_cat_ent_type_at(b) != -21)
        return 2001;
    cat_sub sa, sb;
    if (desc_find(cat_element_of_entry(a), 2, &sa) != 0)
        return 1992;
    if (desc_find(cat_element_of_entry(b), 2, &sb) != 0)
        return 2002;
    *kind = 4;
    int r = desc_copy(d, capacity, 0, sa, 0, 6);
    return r ? r : desc_copy(d, capacity, 6, sb, 0, 6);
}

int polynomial_desc(int m, unsigned char *d, int capacity)
{
    cat_sub s2, s3;
    int r = record_size_check(m, 2, &s2, 2101, 2102);
    if (r == 0)
        r = desc_find(m, 3, &s3) == 0 ? 0 : 2102;
    if (r != 0)
        return r;
    // Three units from sub-record 3, then l16 - 1 from sub-record 2: l16 + 2 in all, as
    // get_cat_member_size counts. For l16 = 10 that is 3 + 9 = 12.
    r = desc_copy(d, capacity, 0, s3, 0, 3);
    return r ? r : desc_copy(d, capacity, 3, s2, 0, s2.l16 - 1);
}

// Two words of sub-record 41 of a vertex: at data word 6 when the second
// half of data word 3 is positive, else at data word 4.
int vertex_pair(int vertex, uint32_t out[2])
{
    int element = cat_element_of_entry(vertex);
    if (element <= 0)
        return -1204;
    cat_sub s;
    int r = record_size_check(element, 41, &s, -1205, -1206);
    if (r != 0)
        return r;
    int32_t w3 = 0, a = 0, b = 0;
    // Word 3 is at byte 12. The 32 bytes asked for are what the later of the two places needs, (6
    // + 2) * 4.
    if (s.bytes < 32 || cat_read_word(CAT_BLOCK_DATA, int64_t(s.data) + 12, &w3) != 0)
        return -1206;
    int at = get_cat_half(w3, 2) > 0 ? 6 : 4;
    if ((at + 2) * 4 > s.bytes || cat_read_word(CAT_BLOCK_DATA, int64_t(s.data) + 4 * at, &a) != 0 ||
        cat_read_word(CAT_BLOCK_DATA, int64_t(s.data) + 4 * at + 4, &b) != 0)
        return -1206;
    out[0] = uint32_t(a);
    out[1] = uint32_t(b);
    return 0;
}

// The capacity is in units of 8 bytes, two words each: a capacity of 10 takes words 0 to 19. A
// word outside is dropped without a report.
void put_word(unsigned char *d, int capacity, int64_t word, uint32_t value)
{
    if (word < 0 || word >= int64_t(capacity) * 2)
        return;
    uint32_t v = value;
    write_u32(&v);
    memcpy(d + 4 * word, &v, 4);
}
}  // namespace

void get_cat_member_size(int, int composite, int m, int *size_out, int *status)
{
    *status = 0;
    *size_out = 0;
    int type = type_of(composite);
    if (type != 163 && type != 164) {
        *status = 1101;
        return;
    }
    // Only contours need this test, as a face-type composite passes its own element as the member.
    if (type == 163 && type_of(m) != -24) {
        *status = 1102;
        return;
    }
    int kind = type == 164 ? 3 : get_cat_ent_subtype_at(desc_entry(m));
    if (kind == 1) {
        *size_out = 8;
    } else if (kind == 2) {
        *size_out = 16;
    } else if (kind == 3 || kind == 103) {
        cat_sub s;
        *status = record_size_check(m, 2, &s, 1104, 1105);
        *size_out = s.l16 + 2;
    } else {
        *status = 1103;
    }
}

void get_cat_vertex_words(int, int m, unsigned char words_out[8], int *status)
{
    uint32_t first[2] = {}, second[2] = {};
    int entry = desc_entry(m);
    int type = entry >= 0 ? get_cat_ent_type_at(entry) : -9999;
    if (type == 164) {
        // A face-type composite keeps them in its own sub-record 41: the two
        // words before its last two.
        cat_sub s;
        *status = record_size_check(m, 41, &s, -1205, -1206);
        if (*status != 0)
            return;
        // Takes the first 8 of the last 16 bytes: with 40 bytes, those at 24 to 31. They are
        // copied as stored, without conversion.
        if (s.bytes < 16 || read_cat_data(s.data + s.bytes - 16, 8, words_out) != 0)
            *status = -1206;
        return;
    }
    if (type != -24) {
        *status = -1201;
        return;
    }
    int a = 0, b = 0;
    if (!vertices(m, &a, &b)) {
        *status = -1202;
        return;
    }
    if (get_cat_ent_type_at(a) != -21 || get_cat_ent_type_at(b) != -21) {
        *status = -1203;
        return;
    }
    *status = vertex_pair(a, first);
    if (*status == 0)
        *status = vertex_pair(b, second);
    if (*status != 0)
        return;
    // The first words of both vertices may differ by 1 at most. The subtraction is in 64 bits
    // because two extreme 32-bit values would overflow.
    if (std::llabs(int64_t(int32_t(first[0])) - int32_t(second[0])) >= 2) {
        *status = -1207;
        return;
    }
    // The words of the first vertex are the ones returned, put back into model byte order; the
    // second vertex serves only the check above.
    for (int i = 0; i < 2; ++i) {
        uint32_t v = first[i];
        write_u32(&v);
        memcpy(words_out + 4 * i, &v, 4);
    }
}

void get_cat_member_desc(int, int composite, int m, int *colour_out, void *desc, int capacity, int *kind_out,
                         int *status)
{
    unsigned char *d = static_cast<unsigned char *>(desc);
    int type = type_of(composite);
    int kind = type == 164 ? 3 : get_cat_ent_subtype_at(desc_entry(m));
    int show = 0, pick = 0, blank = 0, thickness = 0, line = 0, st = 0;
    *colour_out = 0;
    // Fills the member's colour. Its status goes to a separate variable, so it does not decide the
    // result of the description.
    cirvis(0, m, &show, &pick, colour_out, &blank, &thickness, &line, &st);
    *kind_out = kind == 103 ? 3 : kind;
    // The kind is already set here, with 103 given as 3, because conic_desc may replace it with 4.
    if (kind == 1)
        *status = line_desc(m, d, capacity);
    else if (kind == 2)
        *status = conic_desc(m, d, capacity, kind_out);
    else if (kind == 3 || kind == 103)
        *status = polynomial_desc(m, d, capacity);
    else
        *status = 1003;
}

int cat_composite_size(int element, int *size)
{
    std::vector<member> members;
    if (type_of(element) == 164) {
        members.push_back(member{element, 0, 3});
    } else {
        int r = members_of(element, &members);
        if (r != 0)
            return r;
    }
    // The two leading words make 1 unit and the eight words of each member 4. A contour of one
    // line and one conic takes 4 * 2 + 1 + 8 + 16 = 33 units.
    int64_t total = 4 * int64_t(members.size()) + 1;
    for (const member &m : members) {
        int s = 0, st = 0;
        get_cat_member_size(0, element, m.element, &s, &st);
        if (st != 0)
            return st;
        total += s;
    }
    // The sum is kept in 64 bits and refused above 2^26 units, so both the unit count and its 512
    // MiB in bytes fit an int.
    if (total > (1 << 26))
        return CAT_REL_KIND;
    *size = int(total);
    return 0;
}

int cat_composite_desc(int element, unsigned char *d, int capacity)
{
    std::vector<member> members;
    bool face = type_of(element) == 164;
    if (face) {
        members.push_back(member{element, 0, 3});
    } else {
        int r = members_of(element, &members);
        if (r != 0)
            return r;
    }
    int n = int(members.size());
    put_word(d, capacity, 0, uint32_t(n));
    put_word(d, capacity, 1, 0);
    int64_t at = 4 * int64_t(n) + 1;  // dw of the next member description
    for (int i = 0; i < n; ++i) {
        const member &m = members[size_t(i)];
        int size = 0, st = 0, colour = 0, kind = 0, layer = 0;
        get_cat_member_size(0, element, m.element, &size, &st);
        if (st != 0)
            return st;
        // Checked before writing, and the member then gets just its own size as capacity, so it
        // cannot run into the next one.
        if (at + size > capacity)
            return CAT_REL_KIND;
        get_cat_member_desc(0, element, m.element, &colour, d + at * 8, size, &kind, &st);
        if (st != 0)
            return st;
        // The same colour variable is passed again, so the table shows the support's colour when
        // the member has a support.
        if (m.support > 0) {
            int show = 0, pick = 0, blank = 0, thickness = 0, line = 0, vs = 0;
            cirvis(0, m.support, &show, &pick, &colour, &blank, &thickness, &line, &vs);
        }
        cirlay(0, m.element, &layer, &st);
        unsigned char words[8] = {};
        get_cat_vertex_words(0, m.element, words, &st);
        if (st != 0)
            return st;
        // Rows follow the two leading words: the second member's row is words 10 to 17, six cells
        // and then the two vertex words.
        int64_t row = 8 * int64_t(i) + 2;
        const uint32_t cells[6] = {uint32_t(kind),      uint32_t(colour),    uint32_t(size),
                                   uint32_t(m.element), uint32_t(m.support), uint32_t(layer)};
        for (int c = 0; c < 6; ++c)
            put_word(d, capacity, row + c, cells[c]);
        // The vertex words are already in model byte order, so they are copied directly; put_word
        // would convert them again.
        if ((row + 8) * 4 <= int64_t(capacity) * 8)
            memcpy(d + (row + 6) * 4, words, 8);
        at += size;
    }
    return 0;
}
