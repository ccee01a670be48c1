// The older dimension elements of cat_elements (raw type 91): for each its
// general data (cirdig), values and tolerances (cirdiv, cirdit), parents
// (cirdie), graphic counts and table lengths (cirdgl) and value texts, as
// the drafts reader gets them.
#include "tools/cat_draft_lines.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphic_values.h"
#include "catia4_read/draft_decode/dim_line_geometry.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/draft_decode/dim_value_texts.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "platform/os/math_constants.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Matched against the byte at offset 4 of each index entry in cat_older_dimension_lines.
const int k_dimension_type = 91;

// The characters of a text as a reader sees them: the signs by name.
std::string dim_text_readable(const char *chars, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k) {
        // The cast matters where char is signed: 239 would otherwise arrive as -17 and match none
        // of the signs.
        const unsigned char c = (unsigned char)chars[k];
        // Each sign becomes two bytes of UTF-8 (degree, plus-minus, O with stroke), so the result
        // can be longer than N. Control characters and other high codes become "?", so a text
        // cannot break its output line.
        if (c == 239)
            out += "\xc2\xb0";
        else if (c == 240)
            out += "\xc2\xb1";
        else if (c == 245)
            out += "\xc3\x98";
        else if (c >= 32 && c < 127)
            out += char(c);
        else
            out += "?";
    }
    return out;
}

// The line items of a table (witness or dimension lines) and the symbol
// items, walked as the drafts reader walks them.
std::string line_items(const std::vector<double> &t, const char *what)
{
    std::string out;
    char text[240];
    int items = 0, length = 0;
    // The table's first double holds two ints, of which only the item count is used here.
    dim_slot_read_ints(&t[0], &items, &length);
    // Item k occupies five doubles from slot 2 + 5k, and its four coordinates end at slot 5k + 5.
    // For k = 1 these are slots 7 to 10, so the table must hold at least 11 doubles.
    for (int k = 0; k < items && size_t(5 * k + 6) <= t.size(); ++k) {
        const double *q = &t[size_t(2 + 5 * k)];
        snprintf(text, sizeof text, "    %s %d (%.6g, %.6g) to (%.6g, %.6g)\n", what, k + 1, q[0], q[1], q[2], q[3]);
        out += text;
    }
    return out;
}

// Symbols vary in length: the first double of each packs its kind and its size in doubles, and the
// coordinates follow. The walk starts at slot 1, behind the table's leading slot, and ends at
// NBSMB symbols or the table's end.
std::string symbol_items(const std::vector<double> &smb, int nbsmb)
{
    std::string out;
    char text[240];
    size_t at = 1;
    for (int k = 0; k < nbsmb && at < smb.size(); ++k) {
        int kind = 0, size = 0;
        dim_slot_read_ints(&smb[at], &kind, &size);
        const double *q = &smb[at + 1];
        // An arrowhead's tip is stored between its two wing ends, hence q[2] and q[3] for the tip.
        // Kinds other than 1 and 2 are listed as circles.
        if (kind == 1)
            snprintf(text, sizeof text, "    arrowhead %d tip (%.6g, %.6g) wings (%.6g, %.6g) (%.6g, %.6g)\n", k + 1,
                     q[2], q[3], q[0], q[1], q[4], q[5]);
        else if (kind == 2)
            snprintf(text, sizeof text, "    slash %d (%.6g, %.6g) to (%.6g, %.6g)\n", k + 1, q[0], q[1], q[2], q[3]);
        else
            snprintf(text, sizeof text, "    circle %d at (%.6g, %.6g) radius %.6g\n", k + 1, q[0], q[1], q[2]);
        out += text;
        // A size of 0 or less still advances one slot; otherwise the same symbol would be listed
        // again or the offset would wrap.
        at += size_t(size > 0 ? size : 1);
    }
    return out;
}

// The point a terminator symbol marks: an arrowhead's tip, a slash's
// middle, a circle's centre.
void symbol_point(const std::vector<double> &smb, size_t at, double p[2])
{
    int kind = 0, size = 0;
    dim_slot_read_ints(&smb[at], &kind, &size);
    // Same layout as in symbol_items. A slash from (0, 0) to (2, 4) gives the point (1, 2).
    const double *q = &smb[at + 1];
    if (kind == 1)
        p[0] = q[2], p[1] = q[3];
    else if (kind == 2)
        p[0] = 0.5 * (q[0] + q[2]), p[1] = 0.5 * (q[1] + q[3]);
    else
        p[0] = q[0], p[1] = q[1];
}

// ANSI texts made horizontal in the gap of a distance's line between its
// first two symbols, or of each value's arc of an angle; the gaps listed.
std::string ansi_gaps(int element, int ityp, int nbval, int nbsmb, std::vector<double> *t, int lt)
{
    char text[240];
    std::string out;
    if (ityp == 1 && nbsmb >= 2) {
        int kind = 0, size = 0;
        // The first symbol's size locates the second: with size 7 it starts at slot 8. A size that
        // leads outside the table ends the work with no gap listed.
        dim_slot_read_ints(&t[4][1], &kind, &size);
        if (size < 1 || size_t(1 + size) >= t[4].size())
            return out;
        // Both arrays hold two points as x, y, x, y.
        double sym[4], gap[4] = {0, 0, 0, 0};
        symbol_point(t[4], 1, sym);
        symbol_point(t[4], size_t(1 + size), sym + 2);
        fit_ansi_distance_text_catia(t[5].data(), lt, nbval, sym, gap, 0, nullptr, nbsmb, 0);
        const double dx = sym[2] - sym[0], dy = sym[3] - sym[1], l2 = dx * dx + dy * dy;
        // The gap's ends are projected onto the line between the two symbol points, 0 at the first
        // and 1 at the second. With points (0, 0) and (10, 0) and a gap from (4, 0) to (6, 0), lo
        // is 0.4 and hi 0.6. Coinciding points give 0 rather than a division by zero.
        const double lo = l2 > 0 ? ((gap[0] - sym[0]) * dx + (gap[1] - sym[1]) * dy) / l2 : 0;
        const double hi = l2 > 0 ? ((gap[2] - sym[0]) * dx + (gap[3] - sym[1]) * dy) / l2 : 0;
        snprintf(text, sizeof text, "    ANSI gap (%.6g, %.6g) to (%.6g, %.6g), %.4g to %.4g of the line\n", gap[0],
                 gap[1], gap[2], gap[3], lo, hi);
        out += text;
    } else if (ityp == 4 && nbval > 0) {
        const int mnum = 1;
        int ier = 0;
        double centre[2] = {0, 0}, angle = 0, radius = 0;
        cirdan(&mnum, &element, centre, &angle, &radius, &ier);
        // Two gap entries per value, the start and the end of its opening in the arc.
        std::vector<double> values(size_t(nbval), 0.0), gaps(size_t(2 * nbval), 0.0);
        for (int i = 1; i <= nbval && ier == 0; ++i)
            cirdiv(&mnum, &element, &i, &values[size_t(i - 1)], &ier);
        // An error from cirdan skips the value loop, and an error from cirdiv stops it, so the
        // fitting runs only with a complete set of values.
        if (ier != 0)
            return out;
        fit_ansi_angle_text_catia(t[5].data(), lt, 2 * nbval, nbval, values.data(), gaps.data(), centre, radius, angle);
        // The gaps are in radians and are converted for printing: pi / 2 is listed as 90.
        for (int i = 0; i < nbval; ++i) {
            snprintf(text, sizeof text, "    ANSI gap %d from %.6g to %.6g degrees\n", i + 1,
                     gaps[size_t(2 * i)] * 180 / QX_PI, gaps[size_t(2 * i + 1)] * 180 / QX_PI);
            out += text;
        }
    }
    return out;
}

// The texts as the graphic values place them: origin, height, width and
// angle (degrees) of each placed item; ANSI texts after their fitting.
std::string placed_texts(int element, int ityp, int standard, int nbval, int nbsmb, int lw, int ll, int lc, int lv,
                         int ls, int lt)
{
    // Tables in the order witness, line, arc, value, symbol, text; ansi_gaps relies on index 4 for
    // the symbols and 5 for the texts. An empty table still gets one double, so that its leading
    // slot can be read.
    std::vector<double> t[6];
    const int lens[6] = {lw, ll, lc, lv, ls, lt};
    for (int k = 0; k < 6; ++k)
        t[k].assign(size_t(lens[k] > 0 ? lens[k] : 1), 0.0);
    const int mnum = 1;
    int ier = 0;
    cirdgv(&mnum, &element, t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), &ier);
    if (ier != 0)
        return "    placed texts - (error " + std::to_string(ier) + ")\n";
    // This must come before the walk below: the fitting is handed the text table itself, and the
    // items are then read from that same table.
    std::string out = standard == 1 ? ansi_gaps(element, ityp, nbval, nbsmb, t, lt) : "";
    int items = 0, slots = 0;
    dim_slot_read_ints(t[5].data(), &items, &slots);
    char text[256];
    for (int slot = 1, k = 1; k <= items && slot + 10 <= lt; ++k) {
        int kind = 0, size = 0, n = 0, rest = 0;
        const double *e = t[5].data() + slot;
        dim_slot_read_ints(e, &kind, &size);
        // The character count sits in the tenth double of the item, and the characters start in
        // the eleventh.
        dim_slot_read_ints(e + 9, &n, &rest);
        // Ten doubles precede the characters, and each further one holds eight of them: an item of
        // size 12 carries at most 16. An item that breaks this or runs past the table ends the
        // walk, keeping the items already listed.
        if (size < 10 || slot + size > lt || n < 0 || n > 8 * (size - 10))
            break;
        const std::string chars = dim_text_readable(reinterpret_cast<const char *>(e + 10), n);
        snprintf(text, sizeof text,
                 "    placed text %d \"%s\"  kind %d  at (%.6g, %.6g)  height %.6g  width %.6g  angle %.6g\n", k,
                 chars.c_str(), kind, e[1], e[2], e[3], e[4], e[5]);
        out += text;
        slot += size;
    }
    return out;
}

// The witness lines, dimension lines and symbols of a distance, an angle,
// a radius or a diameter, from tables of the lengths cirdgl gave.
std::string dimension_graphics(const dim_data &d, const dim_graphic_counts &c, int standard, int lw, int ll, int lc,
                               int ls)
{
    std::vector<double> wit(size_t(lw), 0.0), ldl(size_t(ll), 0.0), cdl(size_t(lc), 0.0), smb(size_t(ls), 0.0);
    std::vector<float> angles(size_t(c.nbval > 0 ? c.nbval : 0), 0.0f);
    const int length = int(d.bytes.size());
    // A local copy, because the radius decoder takes this count by address while C is const.
    int nbldl = c.nbldl, r = 0;
    if (c.ityp == 1)
        r = decode_dist_dim_graphics_catia(c.nbval, c.covered, c.nbwit, c.nbldl, c.nbsmb, length, d.bytes.data(),
                                           wit.data(), ldl.data(), smb.data());
    else if (c.ityp == 4)
        r = decode_angle_dim_graphics_catia(c.nbval, c.detail, c.covered, c.nbwit, c.nbcdl, c.nbsmb, length,
                                            d.bytes.data(), wit.data(), cdl.data(), smb.data(), angles.data());
    else
        r = decode_radius_dim_graphics_catia(c.nbval, &nbldl, c.nbsmb, c.detail, standard, length, d.bytes.data(),
                                             ldl.data(), smb.data());
    if (r != 0)
        return "    graphics - (code " + std::to_string(r) + ")\n";
    std::string out;
    if (c.nbwit > 0)
        out += line_items(wit, "witness line");
    // An angle has an arc, read from cdl, in place of straight dimension lines; its ldl table is
    // not filled here.
    if (c.ityp != 4)
        out += line_items(ldl, "dimension line");
    if (c.ityp == 4) {
        char text[240];
        snprintf(text, sizeof text, "    dimension arc about (%.6g, %.6g) radius %.6g from %.6g to %.6g degrees\n",
                 cdl[2], cdl[3], cdl[4], cdl[6], cdl[7]);
        out += text;
    }
    return out + symbol_items(smb, c.nbsmb);
}

// Gathers the report of one element step by step; a failing step generally ends it with the lines
// collected so far. It changes the current plane and leaves it changed, so the caller has to
// restore it.
std::string dimension_lines(int element, int plane)
{
    set_cat_cur_bpln(&plane);
    const int mnum = 1;
    char text[400];
    int ityp = 0, nbval = 0, nbtxt = 0, nbpar = 0, nbwit = 0, iwitns = 0, itolm[2] = {0, 0}, ier = 0;
    cirdig(&mnum, &element, &ityp, &nbval, &nbtxt, &nbpar, &nbwit, &iwitns, itolm, &ier);
    std::string out;
    // The temporary string behind c_str() lives until the end of this full call, so the pointer is
    // still valid while snprintf reads it.
    snprintf(text, sizeof text,
             "dimension %6d  plane %d  ityp %d  values %d  texts %d  parents %d  witnesses %d  arrangement %d  "
             "tolerance codes %d %d%s\n",
             element, plane, ityp, nbval, nbtxt, nbpar, nbwit, iwitns, itolm[0], itolm[1],
             ier != 0 ? ("  (error " + std::to_string(ier) + ")").c_str() : "");
    out += text;
    if (ier != 0)
        return out;
    for (int i = 1; i <= nbval; ++i) {
        double value = 0, lower = 0, upper = 0;
        cirdiv(&mnum, &element, &i, &value, &ier);
        cirdit(&mnum, &element, &i, &lower, &upper, &ier);
        // The upper tolerance is printed first, although cirdit returns the lower one first.
        snprintf(text, sizeof text, "    value %d %.10g  tolerances %.6g %.6g\n", i, value, upper, lower);
        out += text;
    }
    // Parents are numbered from 1. One that cannot be read is shown as "-" and the others are
    // still listed.
    for (int i = 1; i <= nbpar; ++i) {
        int parent = 0;
        cirdie(&mnum, &element, &i, &parent, &ier);
        out += "    parent " + std::to_string(i) + " " + (ier == 0 ? std::to_string(parent) : "-") + "\n";
    }
    int wit = 0, ldl = 0, cdl = 0, vdl = 0, smb = 0, txt = 0, lw = 0, ll = 0, lc = 0, lv = 0, ls = 0, lt = 0;
    // The six lengths obtained here later size the tables that the graphic decoders and cirdgv
    // fill.
    cirdgl(&mnum, &element, &wit, &ldl, &cdl, &vdl, &smb, &txt, &lw, &ll, &lc, &lv, &ls, &lt, &ier);
    if (ier != 0) {
        out += "    graphics - (error " + std::to_string(ier) + ")\n";
        return out;
    }
    snprintf(text, sizeof text,
             "    nbwit %d  nbldl %d  nbcdl %d  nbvdl %d  nbsmb %d  nbtxt %d  lenwit %d  lenldl %d  lencdl %d  "
             "lenvdl %d  lensmb %d  lentxt %d\n",
             wit, ldl, cdl, vdl, smb, txt, lw, ll, lc, lv, ls, lt);
    out += text;
    // The texts, listed as the graphic values will place them.
    dim_data d;
    dim_graphic_counts c = {};
    // The loader takes a byte offset, not an element number: element 3 gives 16.
    if (load_dim_data_catia((element - 1) * 8, &d) != 0 || get_dim_graphic_counts_catia(0, &d, &c) != 0)
        return out;
    // Stays 0 for other dimension types, so placed_texts makes no ANSI fitting for them.
    int standard = 0;
    if (c.ityp == 1 || c.ityp == 4 || c.ityp == 5) {
        dim_byte(&d, 4, &standard);
        out += dimension_graphics(d, c, standard, lw, ll, lc, ls);
    }
    int n = 0, *lengths = nullptr, *kinds = nullptr;
    float *positions = nullptr;
    char *chars = nullptr;
    if (get_dim_text_list_catia(c.ityp, c.detail, c.covered, 1, int(d.bytes.size()), d.bytes.data(), &n, &lengths,
                                &kinds, &positions, &chars) != 0)
        return out;
    // The texts lie end to end in one character array without separators. With lengths 3 and 5,
    // the second text starts at 3.
    int at = 0;
    for (int k = 0; k < n; ++k) {
        out += "    text " + std::to_string(k + 1) + " \"" + dim_text_readable(chars + at, lengths[k]) + "\"  kind " +
               std::to_string(kinds[k]) + "\n";
        at += lengths[k];
    }
    // The four arrays from get_dim_text_list_catia belong to this function and are released after
    // their last use.
    free(lengths), free(kinds), free(positions), free(chars);
    out += placed_texts(element, c.ityp, standard, c.nbval, c.nbsmb, lw, ll, lc, lv, ls, lt);
    return out;
}
}  // namespace

std::string cat_older_dimension_lines(void)
{
    std::string out;
    int size = 0, saved = 0;
    // dimension_lines sets the current plane for each element, so the present one is kept and put
    // back after the walk.
    get_cat_cur_bpln(&saved);
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    for (int64_t at = 0; at + 8 <= size;) {
        int32_t length = 0, fill_a = 0, fill_b = 0, raw = 0;
        // A length of 0 or less ends the walk, since the offset would otherwise stand still or run
        // backwards.
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        // Blank filling ends the entries.
        if (cat_read_half(CAT_BLOCK_INDEX, at + 8, &fill_a) != 0 ||
            cat_read_half(CAT_BLOCK_INDEX, at + 16, &fill_b) != 0 || fill_a == 0x4040 || fill_b == 0x4040)
            break;
        cat_read_byte(CAT_BLOCK_INDEX, at + 4, &raw);
        if (raw == k_dimension_type)
            out += dimension_lines(cat_element_of_entry(int(at)), get_cat_ent_plane(int(at)));
        // Entry lengths count units of 8 bytes: a length of 3 moves on by 24.
        at += int64_t(length) * 8;
    }
    set_cat_cur_bpln(&saved);
    return out;
}
