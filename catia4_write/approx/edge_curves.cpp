// Edge curve descriptions: the patch of each segment and the segments'
// coefficients relative to it.
#include "catia4_write/approx/edge_curves.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/run_log.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Copying through memcpy avoids alignment demands on the byte buffer. The value is cut to 16 bits,
// so numbers above 32767 do not survive.
void put16(unsigned char *b, int at, int v)
{
    int16_t h = static_cast<int16_t>(v);
    memcpy(b + at, &h, 2);
}

void putd(unsigned char *b, int at, double v)
{
    memcpy(b + at, &v, 8);
}

// Reads host order with the sign kept, so it must not be used on a description after
// edge_curve_to_model has run.
int get16(const unsigned char *b, int at)
{
    int16_t h;
    memcpy(&h, b + at, 2);
    return h;
}

double getd(const unsigned char *b, int at)
{
    double d;
    memcpy(&d, b + at, 8);
    return d;
}

// Host half-words and doubles of a description into the model's form, in
// place: the header, then per segment its 8 half-words and 2n doubles.
void edge_curve_to_model(unsigned char *b, int mvs)
{
    // The segment count is fetched before the header is converted, since the conversion overwrites
    // it in place. The same holds for each segment's n below, which gives the step to the next
    // segment: 80 bytes for n = 4.
    int nseg = get16(b, 24);
    for (int at : {0, 2, 24})
        put_cat_half(b + at, get16(b, at));
    for (int at : {8, 16})
        put_cat_double(b + at, getd(b, at), mvs);
    int at = 32;
    for (int j = 0; j < nseg; ++j) {
        int n = get16(b, at + 2);
        for (int k = 0; k < 8; ++k)
            put_cat_half(b + at + 2 * k, get16(b, at + 2 * k));
        for (int m = 0; m < 2 * n; ++m)
            put_cat_double(b + at + 16 + 8 * m, getd(b, at + 16 + 8 * m), mvs);
        at += 16 + 16 * n;
    }
}

// The ring words (10 and 11) of a new edge entry at own address o, and the
// partner words they change: the twin edge's, or those of the curve's
// geometry sub-element and of the edge already on it. 0 or the code.
int link_edge_ring(cat_write_state *ws, int32_t o, int jcrv, int jedg, int32_t ring[2])
{
    const int32_t self = cat_tagged(CAT_TAG_PARTNER, o);
    if (jcrv == 0) {
        // Without a curve an edge that has no twin forms a ring of its own, both words pointing at
        // itself. With a twin, both words of each entry point at the other.
        ring[0] = ring[1] = self;
        if (jedg <= 0)
            return 0;
        int32_t t = 0;
        if (cat_element_index(ws, jedg, &t) != 0)
            return 960;
        ring[0] = ring[1] = cat_tagged(CAT_TAG_PARTNER, t);
        if (cat_write_entry_word(ws, t, 10, self) != 0 || cat_write_entry_word(ws, t, 11, self) != 0)
            return 970;
        return 0;
    }
    int32_t c = 0, g_word = 0, y1 = 0, y2 = 0;
    if (cat_element_index(ws, jcrv, &c) != 0)
        return 960;
    if (cat_read_entry_word(ws, c, 11, &g_word) != 0)
        return 961;
    // The low 24 bits of a pointer word are the entry address; the high byte carries the tag and
    // has to be masked off before comparing or reading.
    const int32_t g = g_word & 0xFFFFFF;
    if (cat_read_entry_word(ws, g, 12, &y1) != 0)
        return 962;
    if (cat_read_entry_word(ws, g, 13, &y2) != 0)
        return 963;
    // Words 12 and 13 are the two ends of the ring. They agree when it is empty (both point at g
    // itself) or holds one edge (both point at that edge); two edges make them differ, and a third
    // is refused.
    if (y1 != y2)
        return 980;
    const int32_t y = y1 & 0xFFFFFF;
    if (y == g) {
        if (cat_write_entry_word(ws, g, 13, self) != 0 || cat_write_entry_word(ws, g, 12, self) != 0)
            return 971;
        ring[0] = ring[1] = cat_tagged(CAT_TAG_PARTNER, g);
        return 0;
    }
    int32_t type_word = 0, e10 = 0, e11 = 0;
    if (cat_read_entry_word(ws, y, 1, &type_word) != 0)
        return 964;
    if (((uint32_t(type_word) >> 24) & 0xFF) != 249)
        return 981;
    // Word 12 of g keeps pointing at the old edge y and word 13 now takes the new one. Forwards
    // the ring then runs g, y, new edge, g through words 12, 10 and 10; backwards it runs g, new
    // edge, y, g through words 13, 11 and 11.
    if (cat_write_entry_word(ws, g, 13, self) != 0)
        return 972;
    ring[0] = cat_tagged(CAT_TAG_PARTNER, g);
    ring[1] = cat_tagged(CAT_TAG_PARTNER, y);
    if (cat_read_entry_word(ws, y, 10, &e10) != 0)
        return 965;
    if (cat_read_entry_word(ws, y, 11, &e11) != 0)
        return 966;
    // With one edge on the ring, both its links must lead back to g. Word 10 is then redirected to
    // the new edge, while word 11 stays on g.
    if ((e10 & 0xFFFFFF) != g || (e11 & 0xFFFFFF) != g)
        return 990;
    return cat_write_entry_word(ws, y, 10, self) == 0 ? 0 : 973;
}

// The surface pointer word of an edge entry (tag 24 on a face-support
// plane), the surface's reference count raised.
int link_edge_surface(cat_write_state *ws, int jsrf, int32_t *pointer)
{
    int32_t s = 0, w1 = 0;
    if (cat_element_index(ws, jsrf, &s) != 0)
        return 967;
    if (cat_read_entry_word(ws, s, 1, &w1) != 0)
        return 968;
    // The top byte of word 1 is the type and the next one the subtype, so a word beginning 0x0418
    // is type 4, subtype 24, and gets the plane tag.
    const int type = (uint32_t(w1) >> 24) & 0xFF, subtype = (uint32_t(w1) >> 16) & 0xFF;
    *pointer = cat_tagged(type == 4 && subtype == 24 ? CAT_TAG_PLANE : 0, s);
    return cat_raise_ref_count(ws, s, 969, 974);
}

// One edge element (b 0) or edge companion element (b 2 or 3) from the
// description in the model's form.
int write_edge_element(cat_write_state *ws, const unsigned char *desc, int d, int jsrf, int jcrv, int *jedg, int b)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    // The first 24 bytes, the trim data, form one subrecord; the second starts at the segment
    // count and runs to the end. As d counts doublewords, the total is 8 * d bytes.
    cat_rec_sub(&r, 3);
    cat_rec_bytes(&r, desc, 24);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, desc + 24, 8 * d - 24);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    if (cat_rec_end(&r, &rec, &size) != 0)
        return 1;
    ws->rec_serial += 1;
    // The address the new entry will have is needed before the entry exists, because the partner
    // entries are made to point at it here.
    const int32_t o = ws->next_index_addr;
    int32_t pointers[3] = {0, 0, 0};
    int status = link_edge_ring(ws, o, jcrv, *jedg, pointers);
    if (status == 0)
        status = link_edge_surface(ws, jsrf, &pointers[2]);
    if (status == 0) {
        cat_index_fields f = cat_element_entry_fields(ws, 249, 0, size);
        if (b >= 2) {
            f.flags = 0x67;
            f.colour_byte = 0x7F;
        }
        f.pointer_count = 3;
        f.pointers = pointers;
        status = build_cat_chained_entry(ws, &f, b < 2 ? 1 : 4, &entry);
    }
    // Until here jedg held the neighbouring face's edge, which link_edge_ring needed. It is
    // replaced by the new element's id once linking and entry building have succeeded, so a
    // failure in them leaves the old id.
    if (status == 0)
        *jedg = ws->next_data_addr;
    // Also called after a failure, with the status passed on; entry is still null if linking
    // failed.
    return append_cat_element(ws, status, rec, entry);
}

// Patch index (0-based) of one parameter's coefficients (stride 2).
int edge_patch(const double *c, int n, int count, double snap)
{
    if (count < 2)
        return 0;
    // The snap lifts a start lying just below a boundary onto it: 1.999997 with a snap of 5e-6
    // gives 2 rather than 1.
    int k = int(c[0] + snap);
    if (c[0] - k < 1e-5 && k > 0) {
        // On a patch boundary: the side the curve leaves towards.
        double e = 1.0, factorial = 1.0;
        // Looks for the first derivative at the start that is clearly not zero. h is the
        // derivative of order f + 1, and e scales it by the degree: for a cubic the linear
        // coefficient is divided by 3. A start at 2 with linear coefficient -0.3 gives -0.1, so
        // the index drops to 1. If no derivative passes the threshold, the upper patch stays.
        for (int f = 0; f <= n - 2; ++f) {
            e *= (n - 1 - f);
            factorial *= (f + 1);
            double h = c[2 * (f + 1)] * factorial;
            if (h / e > 1e-5)
                break;
            if (h / e < -1e-5) {
                --k;
                break;
            }
        }
    }
    // A start on the far border would give an index one too high: 4.0 on four patches becomes 3.
    return k < 0 ? 0 : k > count - 1 ? count - 1 : k;
}
}  // namespace

int cat_edge_curve_size(int nseg, int degree)
{
    return 32 + nseg * (16 + 16 * (degree + 1));
}

// The directions are judged independently, v through a pointer moved on by one double. The snap is
// ten times wider in v: a start of 1.99996 with growing parameter falls in patch 3 in v but in
// patch 2 in u.
void find_cat_edge_patch(const double *coeffs, int n, int nu, int nv, int *pu, int *pv)
{
    *pu = edge_patch(coeffs, n, nu, 5e-6) + 1;
    *pv = edge_patch(coeffs + 1, n, nv, 5e-5) + 1;
}

void build_cat_edge_curve(cat_write_state *ws, int first, int last, double local_start, double local_end, int nseg,
                          int degree, const double *coeffs, int nu, int nv, void *description)
{
    unsigned char *b = static_cast<unsigned char *>(description);
    int n = degree + 1;
    // Clearing the whole block first also zeroes the half-words that are not set below, such as
    // those at 4, 6 and 26 to 30.
    memset(b, 0, size_t(cat_edge_curve_size(nseg, degree)));
    put16(b, 0, first);
    put16(b, 2, last);
    putd(b, 8, local_start);
    putd(b, 16, local_end);
    put16(b, 24, nseg);
    // Shares the display points of the last curve among the segments, at least 4 for each. For 4
    // segments, 20 points give 20 / 4 + 1 = 6, while 10 points give 4. A single segment takes the
    // count as it is.
    int g = ws->last_crv_npts;
    if (g > 0 && nseg > 1)
        g = g > 3 * nseg ? g / nseg + 1 : 4;
    // Negative counts and 2 to 999 pass through; 0, 1 and anything from 1000 up become 20.
    int display = (g < 0 || (g >= 2 && g <= 999)) ? g : 20;
    int at = 32;
    for (int j = 0; j < nseg; ++j) {
        const double *c = coeffs + size_t(2 * n * j);
        int pu = 1, pv = 1;
        find_cat_edge_patch(c, n, nu, nv, &pu, &pv);
        // The length is in doublewords and includes the segment's own 16-byte head: 10 for a
        // cubic.
        put16(b, at, 2 * n + 2);
        put16(b, at + 2, n);
        put16(b, at + 4, display);
        put16(b, at + 8, pu);
        put16(b, at + 10, pv);
        for (int m = 0; m < n; ++m) {
            // Moving to patch-relative parameters changes just the constant term: u = 2.3 in patch
            // 3 is stored as 0.3. The input interleaves u and v, while the description holds the u
            // coefficients first and then those of v.
            putd(b, at + 16 + 8 * m, c[2 * m] - (m == 0 ? pu - 1 : 0));
            putd(b, at + 16 + 8 * (n + m), c[2 * m + 1] - (m == 0 ? pv - 1 : 0));
        }
        at += 16 + 16 * n;
    }
}

// Two cubic segments give 4 + 10 + 10 = 24 doublewords, the 192 bytes of cat_edge_curve_size. The
// lengths are read in host order.
int size_cat_edge_curve(const void *description)
{
    const unsigned char *b = static_cast<const unsigned char *>(description);
    int nseg = get16(b, 24), d = 4, at = 32;
    for (int j = 0; j < nseg; ++j) {
        int length = get16(b, at);
        d += length;
        at += 8 * length;
    }
    return d;
}

void ccwedg(cat_write_state *ws, int *, void *description, const int jsrf[2], const int jcrv[2], int jedg[2], int *ier)
{
    unsigned char *b = static_cast<unsigned char *>(description);
    // The length has to be taken before the conversion, which rewrites in place the half-words it
    // is summed from.
    const int d = size_cat_edge_curve(b);
    edge_curve_to_model(b, ws->opts.mvs_model);
    const int mode = ws->opts.solide_mode;
    *ier = 0;
    if (mode != 3) {
        // The edges of a solide's faces are written not shown.
        const int show = ws->cur_show;
        // The show state is shared by the whole writer, so it is changed for this one element and
        // restored straight after, whether or not the write succeeded.
        if (mode > 0)
            ws->cur_show = 0;
        *ier = write_edge_element(ws, b, d, jsrf[0], jcrv[0], &jedg[0], 0);
        ws->cur_show = show;
    }
    // The companion uses the second id of each pair and is skipped if the edge itself failed. The
    // mode, 2 or 3, doubles as the argument that selects the companion's flags.
    if (*ier == 0 && mode >= 2)
        *ier = write_edge_element(ws, b, d, jsrf[1], jcrv[1], &jedg[1], mode);
    if (*ier == 0)
        ws->edge_counter += 1;
}

// Expects host order, so it has to run before ccwedg converts the description.
void print_cat_edge_curve(const void *description)
{
    const unsigned char *b = static_cast<const unsigned char *>(description);
    progress_info("%d %d %d %d\n%f\n%f\n%d %d %d %d\n", get16(b, 0), get16(b, 2), get16(b, 4), get16(b, 6), getd(b, 8),
                  getd(b, 16), get16(b, 24), get16(b, 26), get16(b, 28), get16(b, 30));
    int nseg = get16(b, 24), at = 32;
    for (int j = 0; j < nseg; ++j) {
        int n = get16(b, at + 2);
        for (int row = 0; row < 2; ++row)
            progress_info("%d %d %d %d\n", get16(b, at + 8 * row), get16(b, at + 8 * row + 2),
                          get16(b, at + 8 * row + 4), get16(b, at + 8 * row + 6));
        // Prints one line of u coefficients and one of v, matching their separate storage.
        for (int x = 0; x < 2; ++x) {
            progress_info("%s", "");
            for (int m = 0; m < n; ++m)
                progress_continue("%f   ", getd(b, at + 16 + 8 * (x * n + m)));
            progress_continue("\n");
        }
        at += 16 + 16 * n;
    }
    progress_info("\n");
}

namespace {
// The pcurve of a conic, string or pcurve entry: 0, -1 another type, -2
// when it cannot be made.
int edge_curve_pcurve(const gco_data *curve, pcurve **out)
{
    *out = nullptr;
    if (!curve || !curve->header || !curve->entity)
        return -1;
    switch (curve->header->entity_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(curve->entity);
        const translator_option_state &o = translator_options;
        // With optimisation on and a positive tolerance the conic is converted to that tolerance,
        // otherwise with a fixed count of 11.
        int r = o.surfopt && o.surfopt_tol > 0.0 ? convert_conic_to_pcurve(c, o.surfopt_tol, out)
                                                 : convert_conic_to_pcurve_npts(c, 11, 0.0, out);
        return r == 0 && *out ? 0 : -2;
    }
    case STRING:
        return string_to_pcurve(static_cast<const string *>(curve->entity), out) == 0 && *out ? 0 : -2;
    case PCURVE: {
        // A copy is made because the caller may reverse the curve and frees it afterwards; the
        // stored entity must stay as it is.
        pcurve *src = static_cast<pcurve *>(curve->entity);
        *out = copy_pcurve(&src);
        return *out ? 0 : -2;
    }
    default:
        return -1;
    }
}
}  // namespace

int check_cat_edge_curve(cat_write_state *ws, const gco_data *curve, int sense)
{
    pcurve *pc = nullptr;
    int result = edge_curve_pcurve(curve, &pc);
    if (result == 0) {
        if (sense < 0)
            reverse_pcurve(&pc);
        unsigned char *buffer = nullptr;
        int size = 0;
        if (pc->form == 'z')
            conv_bezier_curve_catia(ws, pc, &buffer, &size);
        else if (pc->form == 's')
            conv_bspline_curve_catia(ws, pc, &buffer, &size);
        else
            conv_rational_curve_catia(ws, pc, &buffer, &size);
        free_pcurve(&pc);
        // The segment count sits at byte 24, so it is read only from a buffer that holds a full
        // 32-byte header.
        int nseg = buffer && size >= 32 ? get16(buffer, 24) : 0;
        bool empty = !buffer || size < 32 || (buffer[0] | buffer[1] | buffer[2] | buffer[3]) == 0;
        if (empty || nseg <= 0) {
            result = -3;
        } else if (cat_crv_buf_dw(buffer, size) < 0) {
            result = -2;
        } else {
            // Scratch room of 2 * nseg + 1 doublewords, 56 bytes for 3 segments; it is discarded
            // when the block ends.
            std::vector<unsigned char> chars(size_t(2 * nseg + 1) * 8);
            calc_crv_characteristics(ws, buffer, chars.data());
        }
        free(buffer);
    } else {
        free_pcurve(&pc);
    }
    if (result != 0) {
        // Code -2 stands both for a failed conversion to a pcurve and for a buffer whose length
        // cannot be determined, so the two share one message.
        progress_error("ERROR calculating edge curve ");
        progress_continue(result == -3   ? "- curve too short\n"
                          : result == -2 ? "- unable to calculate geom cure srec3\n"
                                         : "- invalid geometric curve type\n");
    }
    return result;
}
