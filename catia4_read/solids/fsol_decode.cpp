// The facetted data of an isolated solid turned into a facetted solid
// record: facet loops given by edge numbers are rewritten into loops of
// point numbers (convert_fsol_edge_loops_catia), and the converted form
// is read into the record (read_fsol_data_catia). The buffer holds
// big-endian half-words and model doubles; every read is checked against
// its length.
#include "catia4_read/wire/element_decode.h"

#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// A byte view of the buffer that refuses every access past its end.
struct fsol_bytes {
    unsigned char *b;
    int64_t size;
    // Cleared by the first access out of range and never set again, so a caller may run a batch of
    // reads and test it once.
    bool ok = true;

    int half(int64_t at)
    {
        if (at < 0 || at + 2 > size) {
            ok = false;
            return 0;
        }
        // The cast to int16_t brings the sign back: bytes FF FE make 65534 as uint16_t and -2
        // here.
        return int16_t(uint16_t((b[at] << 8) | b[at + 1]));
    }
    void put_half(int64_t at, int value)
    {
        if (at < 0 || at + 2 > size) {
            ok = false;
            return;
        }
        b[at] = uint8_t(uint16_t(value) >> 8);
        b[at + 1] = uint8_t(value);
    }
    double real(int64_t at)
    {
        if (at < 0 || at + 8 > size) {
            ok = false;
            return 0;
        }
        return util_read_model_double(b + at);
    }
};

// Rounds a byte offset up to a multiple of 8: 146 gives 152, while 144 stays as it is.
int64_t next_boundary(int64_t at)
{
    return (at + 7) / 8 * 8;
}

// The colour of facet i from the facet colour bytes, when they are kept.
int facet_colour(int model, const unsigned char *colours, int count, int i)
{
    if (!colours || i >= count)
        return FACET_COLOUR_DEFAULT;
    const int byte = colours[i];
    if (byte == 128)
        return FACET_COLOUR_DEFAULT;
    // Bytes above 128 count back from 256, so 255 gives 1 and 129 gives 127; the colour found for
    // them also gets 0x2000000 added.
    int c = byte < 128 ? byte : 256 - byte;
    get_cat_colour(&model, &c);
    return byte < 128 ? c : c + 0x2000000;
}
}  // namespace

// An 8-byte header is followed by 24 bytes a point and then the facets, each a 32-byte head and
// its loops, padded to 8 bytes. The caller owns *out on 0; on -1 it is null and a half-filled
// record has been freed.
int read_fsol_data_catia(int model, short *xmat, int lmat, fsol **out)
{
    *out = nullptr;
    fsol_bytes d{reinterpret_cast<unsigned char *>(xmat), int64_t(lmat) * 8};
    const int npts = d.half(0), nfac = d.half(2);
    if (!d.ok || npts < 1 || nfac < 1) {
        progress_error("Error: Processing Solid - facetted data header invalid\n");
        return -1;
    }
    fsol *rd = create_fsol(FSOL_FULL, npts, nfac);
    if (!rd)
        return -1;
    // Failed reads give zeros and are not tested here; the cleared ok keeps the facet loop from
    // starting, and the check after it then fails.
    for (int p = 0; p < npts; ++p)
        for (int k = 0; k < 3; ++k)
            rd->points[p][k] = d.real(8 + 24 * int64_t(p) + 8 * k);
    int ncolours = 0;
    const unsigned char *colours = translator_options.facet_colour ? get_cat_facet_colours(&ncolours) : nullptr;
    int64_t at = 8 + 24 * int64_t(npts);
    int read = 0;
    for (; read < nfac && d.ok && at < d.size; ++read) {
        Facet &f = rd->facets[read];
        f.colour = facet_colour(model, colours, ncolours, read);
        const int nloops = std::abs(d.half(at));
        for (int k = 0; k < 3; ++k)
            f.normal[k] = d.real(at + 8 + 8 * k);
        int64_t q = at + 32;
        std::vector<int32_t> loops;
        for (int l = 0; l < nloops && d.ok; ++l) {
            const int n = d.half(q);
            q += 2;
            if (n < 1) {
                d.ok = false;
                break;
            }
            loops.push_back(n);
            // Point numbers count from 1 in the data and from 0 in the record: half-words 3, 1, 2,
            // 3 are kept as 3, 0, 1, 2.
            for (int v = 0; v < n; ++v, q += 2)
                loops.push_back(d.half(q) - 1);
        }
        if (!d.ok)
            break;
        f.nloops = nloops;
        // The extra slot keeps the size above zero for a facet without loops, where malloc(0)
        // might return null and look like lack of memory.
        f.loops = static_cast<int32_t *>(malloc(sizeof(int32_t) * (loops.size() + 1)));
        if (!f.loops) {
            d.ok = false;
            break;
        }
        memcpy(f.loops, loops.data(), sizeof(int32_t) * loops.size());
        // With 4 points the first facet starts at 104; one loop of 4 points ends at 104 + 32 + 10
        // = 146, so the next facet starts at 152.
        at = next_boundary(q);
    }
    if (!d.ok || read < nfac) {
        screen_print("Fsolid xmat expired before all facets defined \n");
        progress_error("Error: Fsolid data ended before all facets were defined\n");
        free_fsol(&rd);
        release_cat_facet_colours();
        return -1;
    }
    release_cat_facet_colours();
    *out = rd;
    return 0;
}

// Works in place, writing over the header counts, block lengths and edge numbers, so a buffer
// cannot be converted twice and a failure may leave it partly rewritten.
int convert_fsol_edge_loops_catia(int model, short *xmat, int lmat, fsol **out)
{
    *out = nullptr;
    fsol_bytes d{reinterpret_cast<unsigned char *>(xmat), int64_t(lmat) * 8};
    const int npts = d.half(0), nedges = d.half(4), nfacets = d.half(6);
    if (!d.ok || npts < 1 || nfacets < 1 || nedges < 1) {
        progress_error("Error: Processing Solid - facets chain incorrect\n");
        return -1;
    }
    // The facet chain, then the edge table where it ends.
    std::vector<int64_t> starts;
    int64_t at = 8 + 24 * int64_t(npts);
    for (int i = 0; i < nfacets; ++i) {
        // A block's first half-word is its length in double words; a length of 0 or less would
        // never move the walk forward, so it is refused.
        const int length = d.half(at);
        if (!d.ok || length <= 0 || at >= d.size) {
            progress_error("Error: Processing Solid - facets chain incorrect\n");
            return -1;
        }
        starts.push_back(at);
        at += 8 * int64_t(length);
    }
    const int64_t chain_end = at;
    const int64_t edges = chain_end;
    if (edges + 6 * int64_t(nedges) > d.size) {
        progress_error("Error: Processing Solid - facets chain incorrect\n");
        return -1;
    }
    // Edge numbers count from 1 and an edge takes 6 bytes, of which the first two half-words are
    // its end points: edge 3 is read at edges + 12.
    auto edge_ends = [&](int e, int *s, int *t) {
        if (e < 1 || e > nedges) {
            d.ok = false;
            *s = *t = 0;
            return;
        }
        *s = d.half(edges + 6 * int64_t(e - 1));
        *t = d.half(edges + 6 * int64_t(e - 1) + 2);
    };
    d.put_half(2, nfacets);
    d.put_half(4, 0);
    d.put_half(6, 0);
    int64_t last_end = 8 + 24 * int64_t(npts);
    for (int64_t start : starts) {
        // The length must be read before the loop count is written over it below.
        const int64_t block_end = start + 8 * int64_t(d.half(start));
        const int nloops = std::abs(d.half(start + 2));
        d.put_half(start, nloops);
        d.put_half(start + 2, 0);
        int64_t q = start + 32;
        for (int l = 0; l < nloops; ++l) {
            const int e = d.half(q);
            if (!d.ok || q + 2 + 2 * int64_t(e) > block_end) {
                progress_error("Error: Processing Solid - facets chain incorrect\n");
                return -1;
            }
            if (e < 3) {
                progress_error("Error: Facet loop of %d edges, at least 3 needed\n", e);
                return -1;
            }
            std::vector<int> numbers(static_cast<size_t>(e), 0);
            for (int k = 0; k < e; ++k)
                numbers[size_t(k)] = d.half(q + 2 + 2 * int64_t(k));
            int s1 = 0, t1 = 0, s2 = 0, t2 = 0;
            // The first edge has no known direction until the second shows which end they share:
            // edges (2,1), (2,3), (3,1) share point 2, so the loop starts at 1 and comes out as 1,
            // 2, 3.
            edge_ends(numbers[0], &s1, &t1);
            edge_ends(numbers[1], &s2, &t2);
            if (!d.ok) {
                progress_error("Error: Processing Solid - facets chain incorrect\n");
                return -1;
            }
            int current = 0;
            std::vector<int> points;
            if (t1 == s2 || t1 == t2) {
                points.push_back(s1);
                current = t1;
            } else if (s1 == s2 || s1 == t2) {
                points.push_back(t1);
                current = s1;
            } else {
                progress_error("Error: Facet edges do not match, pts %d %d %d %d\n", s1, t1, s2, t2);
                return -1;
            }
            for (int k = 1; k < e; ++k) {
                int s = 0, t = 0;
                edge_ends(numbers[size_t(k)], &s, &t);
                if (!d.ok) {
                    progress_error("Error: Processing Solid - facets chain incorrect\n");
                    return -1;
                }
                points.push_back(current);
                // The e points are complete here, one for each edge, so they fit exactly into the
                // slots of the edge numbers.
                if (k == e - 1)
                    break;
                if (s == current) {
                    current = t;
                } else if (t == current) {
                    current = s;
                } else {
                    progress_error("Error: Facet edges do not match, pts %d %d %d\n", current, s, t);
                    return -1;
                }
            }
            for (int k = 0; k < e; ++k)
                d.put_half(q + 2 + 2 * int64_t(k), points[size_t(k)]);
            q += 2 + 2 * int64_t(e);
        }
        last_end = next_boundary(q);
    }
    if (!d.ok) {
        progress_error("Error: Processing Solid - facets chain incorrect\n");
        return -1;
    }
    // The length passed on ends with the last facet, in double words, so the edge table behind it
    // is not taken for facet data.
    return read_fsol_data_catia(model, xmat, int(last_end / 8), out);
}
