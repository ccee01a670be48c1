// Facetted solide elements.
#include "catia4_write/elements/fsolide_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/elements/solide_elements.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace {
// The colour byte of each facet of the solid packed last.
std::vector<unsigned char> g_facet_colours;

// A negative loop count in the store is read as one loop. The packed buffer can then use the sign
// of its own count to mark the start of a face group.
int facet_loop_count(const Facet &f)
{
    return f.nloops < 0 ? 1 : f.nloops;
}

// The offset need not suit the alignment of the type, so values are copied with memcpy, in host
// order, and the offset moves on past them.
void put_buf_short(unsigned char *buffer, size_t *at, int value)
{
    int16_t h = static_cast<int16_t>(value);
    memcpy(buffer + *at, &h, 2);
    *at += 2;
}

void put_buf_double(unsigned char *buffer, size_t *at, double value)
{
    memcpy(buffer + *at, &value, 8);
    *at += 8;
}

// The result keeps its sign, because a negative loop count marks the first facet of a face group.
int get_short(const unsigned char *b, size_t at)
{
    int16_t h;
    memcpy(&h, b + at, 2);
    return h;
}

double get_double(const unsigned char *b, size_t at)
{
    double d;
    memcpy(&d, b + at, 8);
    return d;
}

// Bytes of a facet's loops (2 per loop and per vertex), rounded to 8.
size_t facet_loop_bytes(const Facet &f)
{
    // The loops array holds, for each loop, a count followed by that many vertices. One triangle
    // takes 2 + 6 = 8 bytes; one quadrilateral takes 10, rounded to 16.
    size_t n = 0, at = 0;
    for (int l = 0; l < facet_loop_count(f); ++l) {
        int count = f.loops[at];
        n += 2 + 2 * size_t(count > 0 ? count : 0);
        at += 1 + size_t(count > 0 ? count : 0);
    }
    return (n + 7) / 8 * 8;
}

// An edge from vertex a to vertex b, numbered from 1, in the direction of the facet that met it
// first. The flag is 1 when a second facet of the same group shares it.
struct poly_edge {
    int a, b, flag;
};

// Edge numbering over the packed buffer: each loop entry becomes the
// number of the edge that ends at its vertex; an edge met the other way
// round by an earlier facet is shared (flag 1 within one face group).
std::vector<poly_edge> build_cat_fsol_edges(unsigned char *buffer)
{
    const int npts = get_short(buffer, 0), nfac = get_short(buffer, 2);
    size_t at = 8 + 24 * size_t(npts);
    std::vector<poly_edge> edges;
    // Holds the edges still waiting for a facet that runs them the other way. A match removes the
    // entry, so at most two uses share a number and a further use makes a new edge.
    std::map<std::pair<int, int>, std::pair<int, int>> open;  // (a, b) -> (number, group)
    int group = 0;
    for (int i = 0; i < nfac; ++i) {
        const int loops = get_short(buffer, at);
        if (loops < 0)
            group++;
        // A facet head is 32 bytes: four half-words, then the three doubles of the normal.
        size_t p = at + 32;
        for (int l = 0; l < std::abs(loops); ++l) {
            const int n = get_short(buffer, p);
            // The vertices are copied first because the loop below overwrites their slots, and
            // each step still needs the vertex before its own.
            std::vector<int> v(size_t(n > 0 ? n : 0));
            for (int k = 0; k < n; ++k)
                v[size_t(k)] = get_short(buffer, p + 2 + 2 * size_t(k));
            for (int k = 0; k < n; ++k) {
                // The first vertex closes the loop from the last one: vertices 1, 2, 3 give the
                // edges 3-1, 1-2 and 2-3, numbered 1, 2 and 3. A following facet 3, 2, 4 gives 4-3
                // as number 4, finds 3-2 as the reverse of number 3, and adds 2-4 as number 5.
                const int from = v[size_t((k + n - 1) % n)], to = v[size_t(k)];
                int number = 0;
                auto twin = open.find({to, from});
                if (twin != open.end()) {
                    number = twin->second.first;
                    edges[size_t(number - 1)].flag = twin->second.second == group ? 1 : 0;
                    open.erase(twin);
                } else {
                    edges.push_back({from, to, 0});
                    number = int(edges.size());
                    // A second edge in the same direction replaces the waiting one, which then
                    // stays in the list unshared, with flag 0.
                    open[{from, to}] = {number, group};
                }
                size_t slot = p + 2 + 2 * size_t(k);
                put_buf_short(buffer, &slot, number);
            }
            p += 2 + 2 * size_t(n > 0 ? n : 0);
        }
        at = (p + 7) / 8 * 8;
    }
    return edges;
}

// The box runs min, max for x, then y, then z, and is all zeros before widening when there are no
// points.
void calc_cat_fsol_box(const unsigned char *buffer, double units, double box[6])
{
    const int npts = get_short(buffer, 0);
    for (int k = 0; k < 3; ++k) {
        box[2 * k] = npts > 0 ? get_double(buffer, 8 + size_t(k) * 8) : 0.0;
        box[2 * k + 1] = box[2 * k];
    }
    for (int i = 0; i < npts; ++i)
        for (int k = 0; k < 3; ++k) {
            double x = get_double(buffer, 8 + 24 * size_t(i) + 8 * size_t(k));
            box[2 * k] = std::min(box[2 * k], x);
            box[2 * k + 1] = std::max(box[2 * k + 1], x);
        }
    const double t = units_are_inches(units, 0.1) ? 0.00004 : 0.001 / effective_units_factor(units);
    // Each bound moves outwards by the larger of the tolerance and a millionth of its own size, so
    // that large coordinates get a margin in proportion. With a tolerance of 0.001, a bound at
    // 5000 moves by 0.005 and one at 10 by 0.001.
    for (int k = 0; k < 6; ++k) {
        double widen = std::max(t, 1e-6 * std::fabs(box[k]));
        box[k] += k % 2 ? widen : -widen;
    }
}

// The polyhedral record in the model's form.
int build_cat_polyhedron(cat_write_state *ws, unsigned char *buffer, int size, int groups, cat_rec *r)
{
    // This replaces the vertex numbers in the buffer by edge numbers, so it may run only once on a
    // packed buffer. The loops copied out further down rely on it having run.
    std::vector<poly_edge> edges = build_cat_fsol_edges(buffer);
    // Checked before anything is added to the record, and before the 16-bit slots that cannot hold
    // a larger number are read back.
    if (edges.size() > size_t(CAT_FSOL_EDGE_LIMIT))
        return CAT_FSOL_TOO_MANY_EDGES;
    const int npts = get_short(buffer, 0), nfac = get_short(buffer, 2), k = size / 8;
    const bool colours = translator_options.facet_colour != 0;
    // The colours come from the last call of pack_fsol_buffer, so a solid must be built before
    // another one is packed. The word is 0 when facet colours are off.
    auto colour_of = [&](int i) {
        return colours && size_t(i) < g_facet_colours.size() ? cat_fsol_colour_word(g_facet_colours[size_t(i)]) : 0;
    };
    cat_rec_half(r, npts);
    cat_rec_half(r, groups);
    cat_rec_half(r, int(edges.size()));
    cat_rec_half(r, 1);
    // The position, counted from 1 in double words, at which the edges start. Before them come 2
    // for this head, 3 for the box, the points and facets (k - 1) and 2 per group. A tetrahedron
    // in one group has k = 33: 39 double words precede the edges and the word is 40.
    cat_rec_word(r, k + 2 * groups + 5);
    cat_rec_half(r, 4);
    cat_rec_half(r, 0);
    double box[6];
    calc_cat_fsol_box(buffer, ws->units, box);
    for (double v : box)
        cat_rec_float(r, v);
    for (int i = 0; i < 3 * npts; ++i)
        cat_rec_double(r, get_double(buffer, 8 + 8 * size_t(i)));
    // Facet positions and lengths in the packed buffer.
    std::vector<size_t> starts;
    size_t at = 8 + 24 * size_t(npts);
    for (int i = 0; i < nfac; ++i) {
        starts.push_back(at);
        size_t p = at + 32;
        for (int l = 0; l < std::abs(get_short(buffer, at)); ++l)
            p += 2 + 2 * size_t(std::max(0, get_short(buffer, p)));
        at = (p + 7) / 8 * 8;
    }
    // The end of the last facet closes the list, so the length of any facet or group is the
    // difference of two starts.
    starts.push_back(at);
    // One pass per face group: it runs from its first facet up to the next one with a negative
    // loop count. The first facet's own sign is not tested, so each pass advances.
    for (int first = 0; first < nfac;) {
        int last = first + 1;
        while (last < nfac && get_short(buffer, starts[size_t(last)]) >= 0)
            ++last;
        const size_t body = starts[size_t(last)] - starts[size_t(first)];
        // The group length in double words includes the 2 of its own head.
        cat_rec_half(r, int(2 + body / 8));
        cat_rec_half(r, last - first);
        cat_rec_half(r, colour_of(last - 1));
        cat_rec_half(r, 64);
        for (int h : {1, 1, 0, 34817})
            cat_rec_half(r, h);
        for (int i = first; i < last; ++i) {
            const size_t s = starts[size_t(i)], e = starts[size_t(i) + 1];
            cat_rec_half(r, int((e - s) / 8));
            // The sign is dropped here, since the group head now shows where a face begins.
            cat_rec_half(r, std::abs(get_short(buffer, s)));
            cat_rec_half(r, colour_of(i));
            cat_rec_half(r, 1);
            for (int c = 0; c < 3; ++c)
                cat_rec_double(r, get_double(buffer, s + 8 + 8 * size_t(c)));
            // Copies the loop counts, the edge numbers and the zero padding as they stand, up to
            // the next facet.
            for (size_t p = s + 32; p < e; p += 2)
                cat_rec_half(r, get_short(buffer, p));
        }
        first = last;
    }
    for (const poly_edge &edge : edges) {
        cat_rec_half(r, edge.a);
        cat_rec_half(r, edge.b);
        cat_rec_half(r, edge.flag);
    }
    // Edges take three half-words each, so the list is filled up to a whole double word before 16
    // more zero bytes. Six edges make 18 half-words and need 2 more, giving 4 + 16 = 20 bytes.
    cat_rec_zeros(r, int((4 - (3 * edges.size()) % 4) % 4) * 2 + 16);
    return 0;
}

// Chains the index entry of a finished record and appends both. With a status already set no entry
// is built, but the record and the status are still handed on. Both ring pointers name the same
// target, so the solide and its polyhedral element point to each other.
int write_fsol_entry(cat_write_state *ws, int status, unsigned char *rec, int size, int type, int32_t target,
                     bool current_display)
{
    unsigned char *entry = nullptr;
    if (status == 0) {
        cat_index_fields f = cat_element_entry_fields(ws, type, 0, size);
        // Without the current display settings the entry goes on layer 0 with the pick and show
        // bits both set: 0x67 = 1 + 0x22 + 0x44.
        if (!current_display) {
            f.layer = 0;
            f.flags = 0x67;
            f.colour_byte = 0;
        }
        const int32_t ring[2] = {cat_tagged(CAT_TAG_RING, target), cat_tagged(CAT_TAG_RING, target)};
        f.pointer_count = 2;
        f.pointers = ring;
        status = build_cat_chained_entry(ws, &f, 1, &entry);
    }
    return append_cat_element(ws, status, rec, entry);
}
}  // namespace

// Bytes above 128 are mirrored, so 200 and 56 both give 32767 + 56 = 32823, and 128 gives the
// highest word, 32895.
int cat_fsol_colour_word(int b)
{
    return 32767 + (b > 128 ? 256 - b : b);
}

// Must agree with what pack_fsol_buffer writes: 8 bytes of header, 24 per point, 32 per facet head
// and the padded loops.
void get_fsol_buffer_size(const fsol *rd, int *size)
{
    size_t n = 8 + 24 * size_t(rd->npts) + 32 * size_t(rd->nfac);
    for (int i = 0; i < rd->nfac; ++i)
        n += facet_loop_bytes(rd->facets[i]);
    *size = int(n);
}

void pack_fsol_buffer(const fsol *rd, unsigned char *buffer)
{
    const bool colours = translator_options.facet_colour != 0;
    if (colours)
        g_facet_colours.assign(size_t(rd->nfac > 0 ? rd->nfac : 0), 0);
    size_t at = 0;
    for (int h : {rd->npts, rd->nfac, 0, 0})
        put_buf_short(buffer, &at, h);
    for (int i = 0; i < rd->npts; ++i)
        for (int k = 0; k < 3; ++k)
            put_buf_double(buffer, &at, rd->points[i][k]);
    for (int i = 0; i < rd->nfac; ++i) {
        const Facet &f = rd->facets[i];
        bool starts_group = i == 0;
        if (colours) {
            // A facet of default colour gets byte 128, which does not start a group, so it joins
            // the face of the facet before it.
            const int b = f.colour == FACET_COLOUR_DEFAULT ? 128 : (f.colour & 0xFF);
            g_facet_colours[size_t(i)] = static_cast<unsigned char>(b);
            starts_group = starts_group || b < 128;
        }
        const int loops = facet_loop_count(f);
        for (int h : {starts_group ? -loops : loops, 1, 0, 0})
            put_buf_short(buffer, &at, h);
        for (int k = 0; k < 3; ++k)
            put_buf_double(buffer, &at, f.normal[k]);
        const size_t begin = at;
        size_t src = 0;
        for (int l = 0; l < loops; ++l) {
            const int n = f.loops[src++];
            put_buf_short(buffer, &at, n);
            for (int v = 0; v < n; ++v)
                put_buf_short(buffer, &at, f.loops[src++] + 1);
        }
        // The padding is measured from the start of the loops, which is itself a multiple of 8, so
        // readers that round the whole offset reach the same place.
        const size_t padded = begin + (at - begin + 7) / 8 * 8;
        memset(buffer + at, 0, padded - at);
        at = padded;
    }
}

// The buffer carries no size, so it is walked once for its length and its groups. The polyhedral
// record is built in memory before the solide is written, so that a solid with too many edges
// leaves the file untouched.
void cat_create_fsolide(cat_write_state *ws, int *, unsigned char *buffer, int *solide, int *ier)
{
    const int mvs = ws->opts.mvs_model;
    const int nfac = get_short(buffer, 2);
    int size = 8 + 24 * get_short(buffer, 0), groups = 0;
    for (int i = 0, at = size; i < nfac; ++i) {
        groups += get_short(buffer, size_t(at)) < 0;
        size_t p = size_t(at) + 32;
        for (int l = 0; l < std::abs(get_short(buffer, size_t(at))); ++l)
            p += 2 + 2 * size_t(std::max(0, get_short(buffer, p)));
        at = int((p + 7) / 8 * 8);
        size = at;
    }
    groups = std::max(groups, 1);
    cat_rec poly;
    // Address and serial are left at 0 here, because they are known only once the solide has been
    // written.
    cat_rec_begin(&poly, mvs, 0, 1, 0);
    cat_rec_sub(&poly, 2);
    *ier = build_cat_polyhedron(ws, buffer, size, groups, &poly);
    if (*ier != 0) {
        cat_rec_free(&poly);
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_SOL, ident);
    char stamp[17];
    make_cat_stamp(stamp);
    if (mvs)
        util_ebcdic_ascii(stamp, 16, ASCII_TO_EBCDIC);
    cat_rec r;
    cat_rec_begin(&r, mvs, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 2);
    for (int h : {groups, 4, 1, 20480})
        cat_rec_half(&r, h);
    cat_rec_bytes(&r, stamp, 16);
    unsigned char *rec = nullptr;
    int rec_size = 0;
    *ier = end_cat_rec_with_vis(ws, &r, true, &rec, &rec_size);
    // Both addresses are taken before the write, while they are still the ones the solide will
    // get. Nothing may be appended between the two elements, or the pointer 6 further on would
    // miss.
    const int32_t solide_index = ws->next_index_addr;
    const int element = ws->next_data_addr;
    // The polyhedral element's entry is written right after the solide's
    // (6 dw), so the solide can point to it.
    *ier = write_fsol_entry(ws, *ier, rec, rec_size, 17, solide_index + 6, true);
    // The polyhedral record has not been ended yet, so it must be freed here.
    if (*ier != 0) {
        cat_rec_free(&poly);
        return;
    }
    *solide = element;
    // The solide number is already set at this point, so a failure from here on shows only in ier.
    unsigned char *poly_rec = nullptr;
    int poly_size = 0;
    *ier = cat_rec_end(&poly, &poly_rec, &poly_size);
    if (*ier == 0) {
        // The frame's address and counter are those of the element it
        // becomes.
        put_cat_word(poly_rec, ws->next_index_addr);
        put_cat_word(poly_rec + 12, ws->rec_serial);
        ws->rec_serial += 1;
    }
    *ier = write_fsol_entry(ws, *ier, poly_rec, poly_size, 254, solide_index, false);
}
