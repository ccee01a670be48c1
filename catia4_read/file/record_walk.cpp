// The record walk over an element's DATA records and its continuations, and
// the relations read with it or with single sub-records: curve kinds, NURBS
// counts, mass properties, operand kinds, polyhedral bodies and their
// references, and composite-curve members.
#include "catia4_read/file/element_relations.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
bool walk_accepts(int rule, int type)
{
    switch (rule) {
    case CAT_WALK_BELOW_MINUS_1:
        return type < -1;
    case CAT_WALK_NOT_MINUS_99:
        return type < 0 && type != -99;
    case CAT_WALK_NOT_POSITIVE:
        return type <= 0;
    default:
        return type < 0;
    }
}

// Word 11 of the entry that owns the record at a DATA byte offset, as an
// INDEX byte offset; -1 when missing.
int owner_word_11(int record)
{
    int entry = get_cat_index_ptr(record);
    if (entry < 0)
        return -1;
    int w = get_cat_ent_ptr(entry / 4, 11);
    return w < 0 ? -1 : w * 4;
}

int32_t data_word(int entry)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(entry) + 20, &word) != 0)
        return 0;
    return translator_options.kov_full_dra ? word & 0xFFFFFF : word;
}

struct found_sub {
    int wanted;
    int header;
};

int find_first(const cat_sub_header *h, void *context)
{
    found_sub *f = static_cast<found_sub *>(context);
    if (h->number != f->wanted)
        return 0;
    f->header = h->header;
    return 1;
}

int entry_of(int element)
{
    return cat_entry_of_element(element);
}
}  // namespace

int cat_record_walk(int element, int rule, int (*visit)(const cat_sub_header *h, void *context), void *context)
{
    if (element <= 0 || int64_t(element - 1) * 8 > INT32_MAX)
        return CAT_REL_NO_POINTER;
    int bound = 0;
    bound = cat_walk_bound();
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    int record = cat_record_of(element);
    for (int records = 0; records < bound - 1; ++records) {
        int32_t count = 0;
        if (cat_read_half(CAT_BLOCK_DATA, int64_t(record) + 10, &count) != 0 || count < 0)
            return CAT_REL_NO_POINTER;
        int64_t header = int64_t(record) + 16;
        for (int i = 0; i < count && header + 8 <= size; ++i) {
            int32_t number = 0, l16 = 0, l32 = 0;
            cat_read_half(CAT_BLOCK_DATA, header + 2, &number);
            cat_read_word(CAT_BLOCK_DATA, header + 4, &l32);
            cat_read_half(CAT_BLOCK_DATA, header + 6, &l16);
            cat_sub_header h{record, int(header), number, l16, l32};
            if (visit(&h, context))
                return 0;
            if (l16 <= 0)
                break;
            header += int64_t(l16) * 8;
        }
        int next = owner_word_11(record);
        if (next < 0 || !walk_accepts(rule, get_cat_ent_type_at(next)))
            return CAT_REL_NO_POINTER;
        int32_t p = data_word(next);
        if (p <= 0 || int64_t(p - 1) * 8 > INT32_MAX)
            return CAT_REL_NO_DATA;
        record = (p - 1) * 8;
    }
    return CAT_REL_BOUND;
}

namespace {
// The curve kinds found so far, two bits an INDEX word (0 not asked yet,
// else the kind's code plus one): every walk over the workspace asks the
// kind of every curve it passes, and a record walk for each costs more than
// the rest of the step. Valid while the blocks, the walk bound and the
// address rule are those it was filled under.
struct curve_kind_cache {
    std::vector<uint8_t> bits;
    // The bytes of bits written since they were last cleared, while they
    // are few: blocks written between the questions (a member element
    // made, a plane stored) clear only those, not the INDEX's worth.
    std::vector<uint32_t> written;
    bool many = false;
    int serial = -1;
    int bound = -1;
    int full_dra = -1;
};
curve_kind_cache g_kinds;

int kind_code(int kind)
{
    return kind == 3 ? 1 : kind == 103 ? 2 : 0;
}

void forget_kinds(void)
{
    if (g_kinds.many)
        std::fill(g_kinds.bits.begin(), g_kinds.bits.end(), uint8_t(0));
    else
        for (uint32_t at : g_kinds.written)
            g_kinds.bits[at] = 0;
    g_kinds.written.clear();
    g_kinds.many = false;
}

// The cache's two bits of word_index, or nullptr when the word lies
// beyond the INDEX block; the cache is emptied first when stale.
uint8_t *kind_cell(int word_index, int *shift)
{
    const int serial = cat_block_content_serial(), bound = cat_walk_bound();
    const int full_dra = translator_options.kov_full_dra;
    if (g_kinds.serial != serial || g_kinds.bound != bound || g_kinds.full_dra != full_dra) {
        forget_kinds();
        int size = 0;
        get_cat_block_data(CAT_BLOCK_INDEX, &size);
        g_kinds.bits.resize(size_t(size / 4 + 3) / 4, 0);
        g_kinds.serial = serial;
        g_kinds.bound = bound;
        g_kinds.full_dra = full_dra;
    }
    if (word_index < 0 || size_t(word_index / 4) >= g_kinds.bits.size())
        return nullptr;
    *shift = 2 * (word_index % 4);
    return &g_kinds.bits[size_t(word_index / 4)];
}

void keep_kind(uint8_t *cell, int shift, int kind)
{
    *cell = uint8_t(*cell | ((kind_code(kind) + 1) << shift));
    if (g_kinds.many)
        return;
    if (g_kinds.written.size() < g_kinds.bits.size() / 32 + 64)
        g_kinds.written.push_back(uint32_t(cell - g_kinds.bits.data()));
    else
        g_kinds.many = true;
}

int curve_kind_of_records(int word_index)
{
    int data = get_cat_ent_ptr(word_index, 5);
    if (data < 0)
        return 0;
    struct kind_of {
        static int visit(const cat_sub_header *h, void *context)
        {
            if (h->number != 2 && h->number != 3)
                return 0;
            *static_cast<int *>(context) = h->number == 2 ? 103 : 3;
            return 1;
        }
    };
    int kind = 0;
    cat_record_walk(data / 2 + 1, CAT_WALK_NEGATIVE, kind_of::visit, &kind);
    return kind;
}
}  // namespace

int get_cat_curve_kind(int word_index)
{
    static const int k_kinds[3] = {0, 3, 103};
    int shift = 0;
    uint8_t *cell = kind_cell(word_index, &shift);
    if (cell) {
        const int code = (*cell >> shift) & 3;
        if (code != 0)
            return k_kinds[code - 1];
    }
    const int kind = curve_kind_of_records(word_index);
    if (cell)
        keep_kind(cell, shift, kind);
    return kind;
}

void get_cat_nurbs_count(int, int element, int *count_out, int *status)
{
    int length = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(element), 75, 1, &length, status);
    if (!data) {
        if (element <= 0)
            *status = CAT_EA_NO_BLOCK;
        return;
    }
    int count = length >= 2 ? int16_t(uint16_t((data[0] << 8) | data[1])) : 0;
    // A count that the sub-record cannot hold was written little-endian.
    if (length >= 2 && (count < 0 || int64_t(length) < int64_t(count) * 8))
        count = int16_t(uint16_t((data[1] << 8) | data[0]));
    *count_out = count;
    free(data);
}

void get_cat_operand_kind(int element, int *kind_out, int *status)
{
    found_sub f{14, -1};
    *status = cat_record_walk(element, CAT_WALK_NEGATIVE, find_first, &f);
    if (*status != 0)
        return;
    int32_t h = 0;
    cat_read_half(CAT_BLOCK_DATA, int64_t(f.header) + 8 + 4, &h);
    *kind_out = h == 1 ? 4 : 5;
}

void get_cat_mass_props(int, int element, double props[11], int *status)
{
    int length = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(element), 13, 1, &length, status);
    if (!data || length < 96) {
        free(data);
        *status = CAT_REL_KIND;
        return;
    }
    for (int i = 0; i < 11; ++i)
        props[i] = util_read_model_double(data + 8 + 8 * i);
    free(data);
    *status = 0;
}

void check_cat_poly_body(int header, int *end_out, int *status)
{
    *status = -1;
    auto word = [&](int64_t k, int32_t *out) { return cat_read_word(CAT_BLOCK_DATA, header + 4 * k, out) == 0; };
    int32_t length = 0, counts = 0, third = 0;
    if (!word(1, &length) || !word(2, &counts) || !word(3, &third))
        return;
    int64_t words = 2 * int64_t(length) - 2;
    int v = get_cat_half(counts, 1), f = get_cat_half(counts, 2), e = get_cat_half(third, 1);
    if (v < 4 || f < 1 || e < 6 || 6 * int64_t(v) + 11 >= words)
        return;
    int64_t q = 6 * int64_t(v) + 11;
    for (int face = 0; face < f && q < words; ++face) {
        int32_t w = 0;
        if (!word(q + 1, &w))
            return;
        q += 2 * (get_cat_half(w, 1) & 0x7FFF);
    }
    int64_t end = q + 2 * ((3 * int64_t(e) + 3) / 4) - 1;
    if (end >= words)
        return;
    *end_out = int(end);
    *status = 0;
}

void count_isol_bodies_catia(int, int element, int *count_out, int *status)
{
    struct bodies {
        static int visit(const cat_sub_header *h, void *context)
        {
            int end = 0, st = 0;
            if (h->number == 2) {
                check_cat_poly_body(h->header, &end, &st);
                if (st == 0)
                    ++*static_cast<int *>(context);
            }
            return 0;
        }
    };
    *count_out = 0;
    *status = cat_record_walk(element, CAT_WALK_NOT_MINUS_99, bodies::visit, count_out);
    // The walk ends at the last record; what it counted is the answer.
    if (*status == CAT_REL_NO_POINTER)
        *status = 0;
}

void get_cat_isol_ref(int, int, int element, int *ref_out, int *status)
{
    found_sub f{14, -1};
    struct with_record {
        static int visit(const cat_sub_header *h, void *context)
        {
            found_sub *f = static_cast<found_sub *>(context);
            if (h->number != 14)
                return 0;
            f->header = h->record;
            return 1;
        }
    };
    *status = cat_record_walk(element, CAT_WALK_BELOW_MINUS_1, with_record::visit, &f);
    if (*status != 0)
        return;
    int entry = get_cat_index_ptr(f.header);
    int w10 = entry >= 0 ? get_cat_ent_ptr(entry / 4, 10) : -1;
    int ref = w10 >= 0 ? cat_element_of_entry(w10 * 4) : 0;
    if (ref <= 0) {
        *status = CAT_REL_NO_POINTER;
        return;
    }
    *ref_out = ref;
}

void get_ccv_members_catia(int, int element, int *count_out, int *members, int capacity, int *status)
{
    int count = 0;
    *count_out = 0;
    count_ccv_members_catia(0, element, &count, status);
    if (*status != 0)
        return;
    int at = entry_of(element);
    int made = 0;
    for (int i = 0; i < count && i < capacity && at >= 0; ++i) {
        int w = get_cat_ent_ptr(at / 4, 11);
        at = w < 0 ? -1 : w * 4;
        int member = -1, st = 0;
        if (w >= 0)
            make_cat_member_element(w, &member, &st);
        members[i] = st == 0 && w >= 0 ? member : -1;
        made += members[i] > 0;
        *count_out = i + 1;
    }
    *status = made > 0 ? 0 : CAT_REL_NOTHING;
}
