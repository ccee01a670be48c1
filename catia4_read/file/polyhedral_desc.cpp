// Description of polyhedral solids (reader types 117 and 217): the last
// sub-record 2 of the record walk, repacked face by face, with the per-edge
// colour list when the option facet_colour is on. Every word taken is
// checked against the sub-record's word count.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/desc_support.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"

#include <cstring>
#include <vector>

int cat_polyhedral_size(int element, int *size);
int cat_polyhedral_desc(int element, unsigned char *desc, int capacity);

namespace {
int last_body(int element, cat_sub *s)
{
    static const int two[1] = {2};
    int r = desc_walk(element, CAT_WALK_NOT_MINUS_99, two, 1, s, true);
    // The walk runs to the last record; the last body found is the answer.
    return s->found ? 0 : r == 0 ? CAT_REL_NO_POINTER : r;
}

struct packer {
    cat_sub sub;
    int words;                  // words of the sub-record's data
    std::vector<uint32_t> out;  // description words, host values
    bool ok = true;

    uint32_t word(int64_t k)
    {
        int32_t w = 0;
        if (k < 0 || k >= words || cat_read_word(CAT_BLOCK_DATA, sub.data + 4 * k, &w) != 0) {
            ok = false;
            return 0;
        }
        return uint32_t(w);
    }
    // Copies n words from k; false past the sub-record.
    bool copy(int64_t k, int64_t n)
    {
        if (n < 0 || k + n > words) {
            ok = false;
            return false;
        }
        for (int64_t i = 0; i < n; ++i)
            out.push_back(word(k + i));
        return ok;
    }
    int half(uint32_t w, int which) { return get_cat_half(int32_t(w), which); }
};

// Copies one edge from word k; returns the word after it, or -1.
int64_t copy_edge(packer &p, int64_t k, bool first_of_face)
{
    uint32_t head = p.word(k);
    int m = p.half(head, 2);
    if (!p.ok || m < 1)
        return -1;
    uint32_t marked = first_of_face ? (head & 0xFFFF0000u) | (uint32_t(-m) & 0xFFFF) : head;
    p.out.push_back(marked);
    if (!p.copy(k + 1, 1 + 6 + 2))
        return -1;
    // The item stream: m items of a count u and u half-words, in groups of
    // two words; the first group is the two words just copied.
    int64_t stream = k + 8;
    int64_t halves = 4, at = 0;
    for (int item = 0; item < m; ++item) {
        while (at >= halves) {
            if (!p.copy(stream + halves / 2, 2))
                return -1;
            halves += 4;
        }
        uint32_t w = p.word(stream + at / 2);
        int u = at % 2 == 0 ? p.half(w, 1) : p.half(w, 2);
        if (!p.ok || u < 0)
            return -1;
        at += 1 + u;
    }
    while (at > halves) {
        if (!p.copy(stream + halves / 2, 2))
            return -1;
        halves += 4;
    }
    return stream + halves / 2;
}
}  // namespace

int cat_polyhedral_size(int element, int *size)
{
    cat_sub s;
    int r = last_body(element, &s);
    if (r == 0)
        *size = s.l32 - 1;
    return r;
}

namespace {
// The n-th body (from 1) that the body check accepts.
int nth_body(int element, int n, cat_sub *s)
{
    struct nth {
        int wanted;
        int seen;
        int header;
        int record;
        static int visit(const cat_sub_header *h, void *context)
        {
            nth *w = static_cast<nth *>(context);
            if (h->number != 2)
                return 0;
            int end = 0, st = 0;
            check_cat_poly_body(h->header, &end, &st);
            if (st != 0 || ++w->seen < w->wanted)
                return 0;
            w->header = h->header;
            w->record = h->record;
            return 1;
        }
    };
    nth w{n, 0, -1, -1};
    const int r = cat_record_walk(element, CAT_WALK_NOT_MINUS_99, nth::visit, &w);
    if (w.header < 0)
        return r == 0 || r == CAT_REL_NO_POINTER ? CAT_POLY_NO_BODY : r;
    desc_fill(s, w.header, w.record);
    return 0;
}

// Repacks the body face by face into desc (capacity dw); with colours the
// facet colour bytes are kept for the facetted-solid reader.
int pack_body(packer &p, unsigned char *desc, int capacity, bool colours_wanted)
{
    p.words = p.sub.bytes / 4;
    uint32_t w0 = p.word(0), w1 = p.word(1);
    int v = p.half(w0, 1), f = p.half(w0, 2), e = p.half(w1, 1);
    if (!p.ok || v < 4 || f < 1 || e < 6)
        return CAT_DESC_BAD_POLYHEDRON;
    p.out.push_back(w0);
    p.out.push_back(w1);
    if (!p.copy(10, 6 * int64_t(v)))
        return CAT_DESC_BAD_POLYHEDRON;
    int64_t k = 10 + 6 * int64_t(v);
    int64_t total_edges = 0;
    std::vector<unsigned char> colours;
    for (int face = 0; face < f; ++face) {
        int c = p.half(p.word(k), 2);
        uint32_t colour_word = uint32_t(p.half(p.word(k + 1), 1)) & 0xFFFF;
        if (!p.ok || c < 1)
            return CAT_DESC_BAD_POLYHEDRON;
        k += 4;
        // A colour word without its high bit carries no colour: its facets
        // get the byte 128 (none), never a colour of their own.
        const bool coloured = (colour_word & 0x8000) != 0;
        const int colour = int(colour_word & 0x7FFF);
        for (int edge = 0; edge < c; ++edge) {
            k = copy_edge(p, k, edge == 0);
            if (k < 0)
                return CAT_DESC_BAD_POLYHEDRON;
            colours.push_back(!coloured ? uint8_t(128) : uint8_t(edge == 0 ? colour + 1 : 255 - colour));
        }
        total_edges += c;
    }
    int64_t c3 = 3 * int64_t(e) / 4;
    if (4 * c3 / 3 != e)
        ++c3;
    if (!p.copy(k, 2 * c3))
        return CAT_DESC_BAD_POLYHEDRON;
    p.out[1] = (p.out[1] & 0xFFFF0000u) | (uint32_t(total_edges) & 0xFFFF);
    if (colours_wanted && translator_options.facet_colour &&
        append_cat_facet_colours(colours.data(), int(colours.size())) != 0)
        return CAT_REL_NOTHING;
    size_t n = p.out.size() < size_t(capacity) * 2 ? p.out.size() : size_t(capacity) * 2;
    for (size_t i = 0; i < n; ++i) {
        uint32_t w = p.out[i];
        unsigned char *b = desc + 4 * i;
        b[0] = uint8_t(w >> 24);
        b[1] = uint8_t(w >> 16);
        b[2] = uint8_t(w >> 8);
        b[3] = uint8_t(w);
    }
    return 0;
}
}  // namespace

int cat_polyhedral_desc(int element, unsigned char *desc, int capacity)
{
    packer p;
    int r = last_body(element, &p.sub);
    if (r != 0)
        return r;
    return pack_body(p, desc, capacity, true);
}

int cat_polyhedral_body_size(int element, int body, int *size)
{
    cat_sub s;
    const int r = nth_body(element, body, &s);
    if (r == 0)
        *size = s.l32 - 1;
    return r;
}

int cat_polyhedral_body_desc(int element, int body, unsigned char *desc, int capacity)
{
    packer p;
    const int r = nth_body(element, body, &p.sub);
    if (r != 0)
        return r;
    return pack_body(p, desc, capacity, false);
}
