// Exact solids, volume companions, skins, skin definitions and polyhedral
// solids in the element layout the V4 writer gives them.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

namespace {
// Tags put in front of an element pointer. RING marks the pointers that tie a solide to its link
// elements, BODY_TAG the one to its body and COMPANION_TAG those to its volume companions; face
// pointers carry 0.
enum { RING = 0x7A, BODY_TAG = 0x06, COMPANION_TAG = 0x16 };

tmw_sub_record solid_ident_sub(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, form);
    return s;
}

// An IEEE single, or an IBM single in an MVS model.
void put_float(tmw_bytes &out, float value, int form)
{
    // Zero keeps these all-zero bits in both forms.
    uint32_t bits = 0;
    if (form == TMW_MVS) {
        // Zero must skip the scaling, since the second loop below would never end for it.
        if (value != 0.0f) {
            double f = std::fabs(double(value));
            int exponent = 64;
            // An IBM single is a sign, a base 16 exponent biased by 64 and a 24 bit fraction in
            // [1/16, 1). So 1.0 becomes 1/16 with exponent 65, written 0x41100000, and -0.5 stays
            // 0.5 with exponent 64, written 0xC0800000.
            while (f >= 1.0) {
                f /= 16.0;
                ++exponent;
            }
            while (f < 1.0 / 16.0) {
                f *= 16.0;
                --exponent;
            }
            // The fraction is below 1, so its product with 2^24 stays below the exponent's bits.
            bits = (value < 0 ? 0x80000000u : 0u) | (uint32_t(exponent) << 24) | uint32_t(f * 16777216.0);
        }
    } else {
        memcpy(&bits, &value, 4);
    }
    tmw_put_u32(out, bits);
}

// Fills with zeros up to the next double word, counted from the start of the buffer; a buffer
// already at a multiple of 8 is left as it is.
void pad_dw(tmw_bytes &out)
{
    while (out.size() % 8 != 0)
        tmw_put_u8(out, 0);
}

// Writes exactly 16 bytes with no terminator, the same in each form: the characters are not
// converted for an MVS model.
void put_stamp(tmw_bytes &out)
{
    const char *stamp = "2024.10112.30.45";
    for (int i = 0; i < 16; ++i)
        tmw_put_u8(out, stamp[i]);
}

// The faces' box from nothing: a unit box when the faces are not known.
const double k_unit_box[6] = {0, 0, 0, 1, 1, 1};

// The sub-records of a solide's body element as the V4 writer makes them:
// the identity frame (2), the shell table (14), in mode 2 the frame again
// (34), the box (3, the unit box as for the companions), the display values
// (172, in model units of u millimetres) and in mode 3 the face table (196) and the face count (224).
std::vector<tmw_sub_record> body_element_subs(int mode, const std::vector<int> &shell_counts, double u, int form)
{
    // Three unit axes followed by a zero origin.
    const double frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    auto frame_sub = [&](int number) {
        tmw_sub_record f{number, {}};
        for (double v : frame)
            tmw_put_double(f.data, v, form);
        return f;
    };
    std::vector<tmw_sub_record> out = {frame_sub(2)};
    // The zeros after the counts bring the record to whole double words. The head takes 26 bytes,
    // a counts with their separators 4a - 2, the filling 4b: one shell gives 24 + 4 + 4 = 32
    // bytes, two shells 24 + 8 + 8 = 40.
    const int a = int(shell_counts.size()), b = a % 2 ? 1 : 2;
    tmw_sub_record shells{14, {}};
    for (int h : {91, 1, 0, 65})
        tmw_put_u16(shells.data, h);
    tmw_put_u32(shells.data, 0);
    tmw_put_u32(shells.data, 65);
    tmw_put_u16(shells.data, 0);
    tmw_put_u16(shells.data, 4);
    tmw_put_u32(shells.data, 0);
    tmw_put_u16(shells.data, a);
    for (int k = 0; k < a; ++k) {
        tmw_put_u16(shells.data, shell_counts[size_t(k)]);
        // A zero half-word stands between two counts but not behind the last one; the filling sum
        // above relies on this.
        if (k + 1 < a)
            tmw_put_u16(shells.data, 0);
    }
    for (int k = 0; k < 2 * b; ++k)
        tmw_put_u16(shells.data, 0);
    out.push_back(shells);
    if (mode == 2)
        out.push_back(frame_sub(34));
    tmw_sub_record box{3, {}};
    for (int h : {1, 1, 1, 3})
        tmw_put_u16(box.data, h);
    const double *e = k_unit_box;
    // The box goes out as its low corner and three edge vectors, each along one axis, so the high
    // corner is turned into lengths. The unit box gives 0 0 0, 1 0 0, 0 1 0, 0 0 1.
    for (double v : {e[0], e[1], e[2], e[3] - e[0], 0.0, 0.0, 0.0, e[4] - e[1], 0.0, 0.0, 0.0, e[5] - e[2]})
        put_float(box.data, float(v), form);
    out.push_back(box);
    tmw_sub_record display{172, {}};
    for (int h : {1, 259, 0, 7})
        tmw_put_u16(display.data, h);
    // Fixed lengths of 30 and 1000 millimetres, converted to model units: with u = 10 they are
    // written as 3 and 100. u must not be zero, which the caller sees to.
    put_float(display.data, float(30 / u), form);
    put_float(display.data, float(1000 / u), form);
    out.push_back(display);
    if (mode == 3) {
        int d = 0;
        for (int n : shell_counts)
            d += n;
        tmw_sub_record faces{196, {}};
        // The head holds the total over the shells, d, and the shell count, a. A single shell of 6
        // faces gives 8, 6, 1, 1, then its own six words starting 6, 12, then the pairs (3, 1) to
        // (8, 6).
        for (int w : {d + 2, d, a, 1})
            tmw_put_u32(faces.data, uint32_t(w));
        for (int n : shell_counts) {
            for (int w : {n, 2 * n, 65536, 0, 10, 0})
                tmw_put_u32(faces.data, uint32_t(w));
            for (int j = 0; j < n; ++j) {
                tmw_put_u32(faces.data, uint32_t(3 + j));
                tmw_put_u32(faces.data, uint32_t(j + 1));
            }
        }
        out.push_back(faces);
        tmw_sub_record count{224, {}};
        tmw_put_u32(count.data, 1);
        // The total is written as a half-word here, while the face table above holds it as a full
        // word.
        tmw_put_u16(count.data, d);
        tmw_put_u16(count.data, 0);
        out.push_back(count);
    }
    return out;
}

// A skin-like element: identifier, sub-record 31 and one pointer per face.
tmw_element skin_element(const std::string &name, const std::vector<int> &faces, const std::vector<int> &orientations,
                         int scale, const std::vector<float> &values, int form)
{
    tmw_element e;
    e.type = 13;
    e.subtype = 0;
    e.subs.push_back(solid_ident_sub(name, form));
    tmw_sub_record o{31, {}};
    tmw_put_u16(o.data, scale);
    tmw_put_u16(o.data, 0);
    tmw_put_u32(o.data, 0);
    for (size_t i = 0; i < faces.size(); ++i) {
        // A face without an orientation counts as positive. An entry in values replaces the sign
        // altogether, so three faces with orientations {1, -1} and no values give 1, -1, 1.
        const float sign = i < orientations.size() && orientations[i] < 0 ? -1.0f : 1.0f;
        put_float(o.data, i < values.size() ? values[i] : sign, form);
    }
    // The head is 8 bytes and each face adds 4, so an odd number of faces needs 4 more: three
    // faces fill 20 bytes and are padded to 24.
    pad_dw(o.data);
    e.subs.push_back(o);
    // The pointers follow the order of the values above; the two lists are matched by position
    // only.
    for (int f : faces)
        e.pointers.push_back({0, f});
    return e;
}
}  // namespace

// Puts an element already in the model at the head of the master workspace's chain. Of several
// elements chained this way, the last one chained comes first.
void tmw_chain_first(tmw_model &m, int position)
{
    const int wsp = m.master_wsp;
    // The old head must be taken over before the workspace is pointed at the new element, or the
    // rest of the chain would be lost.
    m.elements[size_t(position)].chain_next = m.elements[size_t(wsp)].chain_next;
    m.elements[size_t(wsp)].chain_next = position;
}

// Builds sub-record 13: eight zero bytes, then volume, centre of gravity, six values left at zero,
// and the area last. The solide builder takes it through its extra sub-records.
tmw_sub_record tmw_solid_mass_sub(double volume, const double cog[3], double area, int form)
{
    tmw_sub_record s{13, std::vector<uint8_t>(8, 0)};
    const double values[11] = {volume, cog[0], cog[1], cog[2], 0, 0, 0, 0, 0, 0, area};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

// Appends the companion and returns its index without chaining it, so that it is reached only by
// pointers. shell_counts must add up to the number of faces, with the faces listed shell by shell,
// since the face count comes from one and the face entries from the other.
int tmw_add_volume_companion(tmw_model &m, const std::vector<int> &shell_counts, const std::vector<int> &faces,
                             const std::vector<int> &senses, const double box[6])
{
    if (!box)
        box = k_unit_box;
    tmw_element c;
    c.type = 254;
    c.subtype = 0;
    // The bits add up to 0x67, the value the solide's link and body elements are given directly.
    c.flags = 0x01 | 0x22 | 0x44;
    c.colour = 127;
    tmw_sub_record two{2, {}};
    const int d = int(faces.size());
    tmw_put_u32(two.data, uint32_t(d));
    tmw_put_u32(two.data, uint32_t(shell_counts.size()));
    tmw_put_u32(two.data, 0);
    tmw_put_u16(two.data, 91);
    tmw_put_u16(two.data, 0);
    // The box comes as low corner then high corner and is written as a low and high pair per axis,
    // hence the order 0, 3, 1, 4, 2, 5. The singles are copied as IEEE bits whatever the model's
    // form.
    for (int k : {0, 3, 1, 4, 2, 5}) {
        float v = float(box[k]);
        uint32_t bits = 0;
        memcpy(&bits, &v, 4);
        tmw_put_u32(two.data, bits);
    }
    // k runs on through the shells and is not reset: with shells of 6 and 6 faces, the first face
    // of the second shell has k = 6.
    int k = 0;
    for (size_t l = 0; l < shell_counts.size(); ++l)
        for (int i = 0; i < shell_counts[l]; ++i, ++k) {
            tmw_put_u16(two.data, 3);
            tmw_put_u16(two.data, 1);
            tmw_put_u8(two.data, 0);
            tmw_put_u8(two.data, 0xFF);
            // k + 3 is the place, counted from one, of the face's pointer in this element, behind
            // the two ring pointers. For k = 6 in the second shell the half-words are 65, 2, 9, 1,
            // 1, and the face's number below is 7.
            for (int h : {65, int(l) + 1, k + 3, 1, 1})
                tmw_put_u16(two.data, h);
            tmw_put_u32(two.data, uint32_t(k + 1));
            tmw_put_u32(two.data, 0);
        }
    pad_dw(two.data);
    c.subs.push_back(two);
    c.subs.push_back(tmw_volume_shell_table_sub(shell_counts, senses, 59));
    // The element points at itself, so its index is taken before it is appended; nothing may be
    // added to the model in between.
    const int at = int(m.elements.size());
    c.pointers = {{RING, at}, {RING, at}};
    for (int f : faces)
        c.pointers.push_back({0, f});
    m.elements.push_back(c);
    return at;
}

// Appends the volume and companions first, then the solide, its link, its body and, in mode 3, a
// second link, in that order. The later elements' indices are worked out in advance, so the order
// of the appends must match them. Returns the solide's index.
int tmw_add_solide(tmw_model &m, const std::string &name, int mode, const std::vector<tmw_solide_body> &bodies,
                   const std::vector<tmw_sub_record> &extra)
{
    std::vector<int> companions;
    int volume = -1;
    for (const tmw_solide_body &b : bodies) {
        // In mode 2 only the first body gets a volume element; the test on volume keeps later
        // bodies from adding another.
        if (mode == 2 && volume < 0) {
            volume = tmw_add_volume(m, "*VOL1", b.shell_counts, b.faces, b.senses);
            m.elements[size_t(volume)].flags = 0x01 | 0x22;  // written not shown
        }
        companions.push_back(tmw_add_volume_companion(m, b.shell_counts, b.faces, b.senses, nullptr));
    }
    const int solide = int(m.elements.size());
    // With the solide at 20, the link is 21, the body 22 and the second link, in mode 3 only, 23.
    const int link = solide + 1, body = solide + 2, link2 = mode == 3 ? solide + 3 : -1;
    tmw_element s;
    s.type = 17;
    s.subtype = 0;
    s.subs.push_back(solid_ident_sub(name, m.form));
    s.subs.push_back(tmw_words_sub(11, {2, 1, 0, 0, mode == 3 ? 130 : 91, 0, 0, 0}));
    tmw_sub_record stamp{2, {}};
    for (int h : {0, 91, 1, 15360})
        tmw_put_u16(stamp.data, h);
    put_stamp(stamp.data);
    s.subs.push_back(stamp);
    // The caller's records keep their order and come after the stamp, at the end of the element.
    s.subs.insert(s.subs.end(), extra.begin(), extra.end());
    // Without a second link both ring pointers go to the one link. In mode 3 the solide points to
    // both links, and the first link to itself and to the second.
    s.pointers = {{RING, mode == 3 ? link2 : link}, {RING, link}, {BODY_TAG, body}};
    m.elements.push_back(s);

    tmw_element l;
    l.type = 254;
    l.subtype = 1;
    l.flags = 0x67;
    l.pointers = {{RING, link}, {RING, mode == 3 ? link2 : link}};
    // The first link points to the companions of all bodies; the second link of mode 3 holds only
    // the first one.
    for (int c : companions)
        l.pointers.push_back({COMPANION_TAG, c});
    m.elements.push_back(l);

    tmw_element b;
    b.type = 255;
    b.subtype = mode == 3 ? 46 : 16;
    b.flags = 0x67;
    // The body's tables describe the shells of the first body alone. A unit that is not positive
    // is taken as 1, because the display values are divided by it.
    b.subs = body_element_subs(mode, bodies.empty() ? std::vector<int>{} : bodies[0].shell_counts,
                               m.units > 0 ? m.units : 1.0, m.form);
    if (mode == 2 && volume >= 0)
        b.pointers = {{0, volume}};
    m.elements.push_back(b);

    if (mode == 3) {
        tmw_element l2;
        l2.type = 254;
        l2.subtype = 2;
        l2.flags = 0x67;
        l2.subs.push_back(tmw_words_sub(11, {2, 1, 0, 0}));
        l2.pointers = {{RING, link2}, {RING, link2}};
        if (!companions.empty())
            l2.pointers.push_back({COMPANION_TAG, companions[0]});
        m.elements.push_back(l2);
    }
    // The volume is chained after the solide and so ends up in front of it. The companions, links
    // and body are not chained here.
    tmw_chain_first(m, solide);
    if (volume >= 0)
        tmw_chain_first(m, volume);
    return solide;
}

// Returns the line between two points, making it only when no earlier call did, so that
// neighbouring faces refer to one element. The ends may come in either order; a line found keeps
// the direction of the call that made it. One table must serve one model, as it holds element
// indices.
int tmw_shared_edge_line(tmw_model &m, tmw_edge_lines &lines, const double a[3], const double b[3])
{
    // Rounding to a millionth of a unit lets corners that differ by rounding noise compare equal:
    // 2 and 2.0000000001 both give 2000000.
    auto key = [](double x) { return long(std::lround(x * 1e6)); };
    std::array<long, 6> ka{key(a[0]), key(a[1]), key(a[2]), key(b[0]), key(b[1]), key(b[2])};
    std::array<long, 6> kb{ka[3], ka[4], ka[5], ka[0], ka[1], ka[2]};
    // The smaller of the two orders is the key, so a to b and b to a meet in the same entry.
    const auto k = ka < kb ? ka : kb;
    for (const auto &known : lines.lines)
        if (known.first == k)
            return known.second;
    const int at = tmw_add_edge_line(m, "LN", a, b);
    lines.lines.push_back({k, at});
    return at;
}

// Makes all six sides with a table of its own: the 24 edge uses share 12 lines, and no line is
// shared with another box.
std::vector<int> tmw_add_box_faces(tmw_model &m, const double lo[3], const double size[3])
{
    const bool all[6] = {true, true, true, true, true, true};
    tmw_edge_lines lines;
    return tmw_add_box_side_faces(m, lo, size, all, lines);
}

namespace {
// Declared ahead for the public functions below. moved is null for an exact box, else the offset
// of its highest corner.
std::vector<int> box_side_faces(tmw_model &m, const double lo[3], const double size[3], const bool keep[6],
                                tmw_edge_lines &lines, const double *moved);
}  // namespace

// The caller owns the line table and can pass it to several calls, so that boxes that touch share
// their common edges. keep follows the order low z, high z, low y, high y, low x, high x.
std::vector<int> tmw_add_box_side_faces(tmw_model &m, const double lo[3], const double size[3], const bool keep[6],
                                        tmw_edge_lines &lines)
{
    return box_side_faces(m, lo, size, keep, lines, nullptr);
}

// Shifts the corner at lo + size by moved, but only in the three edge lines that end there; the
// planes, the u,v curves and the mass values stay those of the exact box.
std::vector<int> tmw_add_moved_vertex_box_faces(tmw_model &m, const double lo[3], const double size[3],
                                                const double moved[3])
{
    const bool all[6] = {true, true, true, true, true, true};
    tmw_edge_lines lines;
    return box_side_faces(m, lo, size, all, lines, moved);
}

namespace {
std::vector<int> box_side_faces(tmw_model &m, const double lo[3], const double size[3], const bool keep[6],
                                tmw_edge_lines &lines, const double *moved)
{
    struct side {
        int origin[3];  // which corners: 0 low, 1 high
        int u, v;       // axes
    };
    // The axes are ordered so that u x v points out of the box: the first side, at low z, has u =
    // y and v = x, giving -z. Swapping a pair would turn that face inward.
    const side sides[6] = {{{0, 0, 0}, 1, 0}, {{0, 0, 1}, 0, 1}, {{0, 0, 0}, 0, 2},
                           {{0, 1, 0}, 2, 0}, {{0, 0, 0}, 2, 1}, {{1, 0, 0}, 1, 2}};
    const double top[3] = {lo[0] + size[0], lo[1] + size[1], lo[2] + size[2]};
    // An absolute tolerance on the summed distance, as the corners are rebuilt per side by sums
    // that may round differently.
    auto at_top = [&](const double p[3]) {
        return std::fabs(p[0] - top[0]) + std::fabs(p[1] - top[1]) + std::fabs(p[2] - top[2]) < 1e-9;
    };
    auto line = [&](const double a[3], const double b[3]) {
        if (!moved)
            return tmw_shared_edge_line(m, lines, a, b);
        // The ends are shifted before the lookup, so both faces at a moved edge find the same
        // line.
        double pa[3], pb[3];
        for (int k = 0; k < 3; ++k) {
            pa[k] = a[k] + (at_top(a) ? moved[k] : 0.0);
            pb[k] = b[k] + (at_top(b) ? moved[k] : 0.0);
        }
        return tmw_shared_edge_line(m, lines, pa, pb);
    };
    std::vector<int> faces;
    for (int i = 0; i < 6; ++i) {
        if (!keep[i])
            continue;
        const side &sd = sides[i];
        double o[3], u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            o[k] = lo[k] + sd.origin[k] * size[k];
        u[sd.u] = 1;
        v[sd.v] = 1;
        const double U = size[sd.u], V = size[sd.v];
        // The plane's index is taken before it is appended; the four edges refer to it.
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        // The axes are unit vectors, so u and v are lengths in model units and the loop runs from
        // 0 to the side's own sizes.
        const double loop[4][2] = {{0, 0}, {U, 0}, {U, V}, {0, V}};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            const double *a = loop[i], *b = loop[(i + 1) % 4];
            double pa[3], pb[3];
            for (int k = 0; k < 3; ++k) {
                pa[k] = o[k] + a[0] * u[k] + a[1] * v[k];
                pb[k] = o[k] + b[0] * u[k] + b[1] * v[k];
            }
            tmw_face_edge e;
            // Each coordinate is a start and a difference, for t from 0 to 1. On a side of 12 by
            // 10 the second edge, from (12, 0) to (12, 10), is {12, 0, 0, 10}.
            tmw_poly_segment seg{2, {a[0], b[0] - a[0], a[1], b[1] - a[1]}};
            seg.patch_u = 1;
            seg.patch_v = 1;
            e.uv = {seg};
            e.curve = line(pa, pb);
            edges.push_back(tmw_add_face_edge(m, surface, e));
        }
        double c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = o[k] + U / 2 * u[k] + V / 2 * v[k];
        faces.push_back(tmw_add_face(m, "FACE", {4}, edges, {tmw_face_mass_sub(U * V, c[0], c[1], c[2], m.form)}));
    }
    return faces;
}
}  // namespace

// Returns the n + 1 coefficients, lowest power first, of the polynomial of degree n that meets f
// at n + 1 points in [0, 1]. A polynomial up to that degree comes back exact but for rounding; an
// arc is only approximated.
std::vector<double> tmw_power_fit(const std::function<double(double)> &f, int n)
{
    const int k = n + 1;
    std::vector<double> a(static_cast<size_t>(k * k), 0.0), b(static_cast<size_t>(k), 0.0);
    for (int i = 0; i < k; ++i) {
        // Chebyshev points, closer together near the ends, which keeps the error even over the
        // range. The ends are not among them: for n = 1 they are about 0.146 and 0.854, so f(0)
        // and f(1) are met only approximately.
        const double t = 0.5 - 0.5 * std::cos(M_PI * (2 * i + 1) / (2.0 * k));
        double p = 1;
        for (int j = 0; j < k; ++j, p *= t)
            a[size_t(i * k + j)] = p;
        b[size_t(i)] = f(t);
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < k; ++c) {
        // The largest entry left in the column becomes the pivot, which limits the growth of
        // rounding errors. When it is already in place the swaps change nothing.
        int best = c;
        for (int r = c + 1; r < k; ++r)
            if (std::fabs(a[size_t(r * k + c)]) > std::fabs(a[size_t(best * k + c)]))
                best = r;
        for (int j = 0; j < k; ++j)
            std::swap(a[size_t(c * k + j)], a[size_t(best * k + j)]);
        std::swap(b[size_t(c)], b[size_t(best)]);
        for (int r = c + 1; r < k; ++r) {
            // The factor is held in q because the loop below overwrites the entry it comes from.
            const double q = a[size_t(r * k + c)] / a[size_t(c * k + c)];
            for (int j = c; j < k; ++j)
                a[size_t(r * k + j)] -= q * a[size_t(c * k + j)];
            b[size_t(r)] -= q * b[size_t(c)];
        }
    }
    std::vector<double> x(static_cast<size_t>(k), 0.0);
    // Solved from the last row up, as each row needs the unknowns behind its own.
    for (int r = k - 1; r >= 0; --r) {
        double v = b[size_t(r)];
        for (int j = r + 1; j < k; ++j)
            v -= a[size_t(r * k + j)] * x[size_t(j)];
        x[size_t(r)] = v / a[size_t(r * k + r)];
    }
    return x;
}

// Builds a closed cylinder standing on z = 0 from four side patches, a top and a bottom, returned
// in that order. The arcs and lines are made once and shared by the faces on both sides of them.
std::vector<int> tmw_add_cylinder_faces(tmw_model &m, const double centre[2], double radius, double height)
{
    const int n = 9, order = n + 1;
    const double cx = centre[0], cy = centre[1];
    auto angle = [](int q, double t) { return (q + t) * M_PI / 2; };
    // Per quarter: the arc's x, y in t forwards and backwards.
    std::vector<std::array<std::vector<double>, 4>> arcs;
    // The four entries are x and y forwards, then x and y backwards. The backward arcs are fitted
    // again with 1 - t.
    for (int q = 0; q < 4; ++q)
        arcs.push_back({tmw_power_fit([&](double t) { return cx + radius * std::cos(angle(q, t)); }, n),
                        tmw_power_fit([&](double t) { return cy + radius * std::sin(angle(q, t)); }, n),
                        tmw_power_fit([&](double t) { return cx + radius * std::cos(angle(q, 1 - t)); }, n),
                        tmw_power_fit([&](double t) { return cy + radius * std::sin(angle(q, 1 - t)); }, n)});
    // A segment holds all coefficients of one coordinate, then all of the next.
    auto concat = [](std::initializer_list<std::vector<double>> parts) {
        std::vector<double> out;
        for (const auto &p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<double> zero(size_t(order), 0.0);
    auto level = [&](double z) {
        std::vector<double> c(size_t(order), 0.0);
        c[0] = z;
        return c;
    };
    int bottom_arc[4], top_arc[4], lines[4];
    for (int q = 0; q < 4; ++q) {
        bottom_arc[q] =
            tmw_add_edge_curve(m, "ARC", {tmw_poly_segment{order, concat({arcs[q][0], arcs[q][1], level(0)})}}, {});
        top_arc[q] = tmw_add_edge_curve(m, "ARC",
                                        {tmw_poly_segment{order, concat({arcs[q][0], arcs[q][1], level(height)})}}, {});
        const double x = cx + radius * std::cos(angle(q, 0)), y = cy + radius * std::sin(angle(q, 0));
        const double a[3] = {x, y, 0}, b[3] = {x, y, height};
        lines[q] = tmw_add_edge_line(m, "LN", a, b);
    }
    auto uv_line = [](double u0, double v0, double u1, double v1) {
        tmw_poly_segment s{2, {u0, u1 - u0, v0, v1 - v0}};
        return s;
    };
    std::vector<int> faces;
    for (int q = 0; q < 4; ++q) {
        // Each coordinate has 20 coefficients, ten for the constant in v and then ten for the
        // factor of v. x starts at 0, y at 20 and z at 40; setting only entry 50 makes z = height
        // * v, while x and y do not depend on v.
        tmw_patch patch{order, 2, std::vector<double>(size_t(3 * order * 2), 0.0)};
        for (int a = 0; a < order; ++a) {
            patch.coeffs[size_t(a)] = arcs[q][0][size_t(a)];
            patch.coeffs[size_t(2 * order + a)] = arcs[q][1][size_t(a)];
        }
        patch.coeffs[size_t(4 * order + order)] = height;
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element("CYL", 1, 1, {patch}, m.form));
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        // In the order of the corners: bottom, end line, top, start line. The last two are shared
        // curves that run against the direction of the loop.
        const int curves[4] = {bottom_arc[q], lines[(q + 1) % 4], top_arc[q], lines[q]};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            tmw_face_edge e;
            e.uv = {uv_line(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1])};
            e.curve = curves[i];
            edges.push_back(tmw_add_face_edge(m, surface, e));
        }
        // The centroid of a quarter arc lies on its bisector at radius * sin(45 deg) / (pi / 4),
        // about 0.9003 of the radius: for radius 10 at 9.003.
        const double mid = angle(q, 0.5), reach = radius * 2 * std::sqrt(2.0) / M_PI;
        faces.push_back(tmw_add_face(m, "SIDE", {4}, edges,
                                     {tmw_face_mass_sub(M_PI / 2 * radius * height, cx + reach * std::cos(mid),
                                                        cy + reach * std::sin(mid), height / 2, m.form)}));
    }
    // The top: the plane's axes x, y, the arcs forwards; the bottom: axes
    // y, x (normal -z), the arcs backwards in reverse order.
    for (int top = 0; top < 2; ++top) {
        const double o[3] = {0, 0, top ? height : 0.0};
        const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, top ? ex : ey, top ? ey : ex, m.form));
        std::vector<int> edges;
        for (int k = 0; k < 4; ++k) {
            const int q = top ? k : 3 - k;
            tmw_face_edge e;
            // The plane's origin is on the z axis, so the arcs' x and y serve directly as u and v.
            // For the bottom y comes first, matching its axes, and quarter 3 backwards runs from
            // 360 to 270 degrees, where quarter 2 takes over.
            e.uv = {top ? tmw_poly_segment{order, concat({arcs[q][0], arcs[q][1]})}
                        : tmw_poly_segment{order, concat({arcs[q][3], arcs[q][2]})}};
            e.curve = top ? top_arc[q] : bottom_arc[q];
            edges.push_back(tmw_add_face_edge(m, surface, e));
        }
        faces.push_back(tmw_add_face(m, top ? "TOP" : "BOTTOM", {4}, edges,
                                     {tmw_face_mass_sub(M_PI * radius * radius, cx, cy, o[2], m.form)}));
    }
    return faces;
}

// Appends the skin and returns its index. With chained false it is in the model but not in the
// workspace's chain.
int tmw_add_skin(tmw_model &m, const std::string &name, const std::vector<int> &faces,
                 const std::vector<int> &orientations, bool chained, int scale, const std::vector<float> &values)
{
    const int at = int(m.elements.size());
    m.elements.push_back(skin_element(name, faces, orientations, scale, values, m.form));
    if (chained)
        tmw_chain_first(m, at);
    return at;
}

// Makes one member element per face list, named *SKM1, *SKM2 and so on, and a definition pointing
// to them. Only the definition is chained. Members beyond the end of hidden are left with their
// default flags.
int tmw_add_skd(tmw_model &m, const std::string &name, const std::vector<std::vector<int>> &member_faces,
                const std::vector<bool> &hidden)
{
    std::vector<int> members;
    for (size_t i = 0; i < member_faces.size(); ++i) {
        tmw_element e = skin_element("*SKM" + std::to_string(i + 1), member_faces[i], {}, 0, {}, m.form);
        e.type = 253;
        e.subtype = 52;
        if (i < hidden.size() && hidden[i])
            e.flags = 0x01 | 0x22;
        members.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_element d;
    d.type = 35;
    d.subtype = 0;
    d.subs.push_back(solid_ident_sub(name, m.form));
    for (int e : members)
        d.pointers.push_back({0, e});
    const int at = int(m.elements.size());
    m.elements.push_back(d);
    tmw_chain_first(m, at);
    return at;
}

tmw_sub_record tmw_polyhedron_sub(const std::vector<std::array<double, 3>> &points,
                                  const std::vector<tmw_poly_face> &faces, int form)
{
    // Edges numbered as the V4 writer numbers them: within a loop p1..pn
    // the edges run pn->p1, p1->p2, ...; an edge met the other way round
    // takes the number of the one an earlier facet opened.
    struct open_edge {
        int number;
        int group;
    };
    // Edges met once so far, by their directed pair of point numbers counted from one.
    std::map<std::pair<int, int>, open_edge> open;
    std::vector<std::array<int, 3>> table;
    std::vector<std::vector<std::vector<int>>> numbered(faces.size());
    for (size_t g = 0; g < faces.size(); ++g)
        for (const std::vector<int> &loop : faces[g].facets) {
            std::vector<int> entries;
            const size_t n = loop.size();
            for (size_t i = 0; i < n; ++i) {
                // The facet {0, 2, 3} gives 4->1, 1->3, 3->4 as edges 1, 2, 3. A next facet {0, 3,
                // 1} gives 2->1 as edge 4, then 1->4, which is edge 1 met backwards, then 4->2 as
                // edge 5.
                const int a = loop[(i + n - 1) % n] + 1, b = loop[i] + 1;
                auto back = open.find({b, a});
                if (back != open.end()) {
                    entries.push_back(back->second.number);
                    // Both facets belong to the same face, so the edge is an inner one, such as
                    // the diagonal of a split quad, and is marked 1. Edges between faces or on a
                    // free border keep 0.
                    if (back->second.group == int(g))
                        table[size_t(back->second.number - 1)][2] = 1;
                    // An edge is closed after its second use; a further facet on the same two
                    // points opens a new one.
                    open.erase(back);
                } else {
                    table.push_back({a, b, 0});
                    open[{a, b}] = open_edge{int(table.size()), int(g)};
                    entries.push_back(int(table.size()));
                }
            }
            numbered[g].push_back(entries);
        }
    tmw_sub_record s{2, {}};
    const int v = int(points.size()), G = int(faces.size()), E = int(table.size());
    tmw_put_u16(s.data, v);
    tmw_put_u16(s.data, G);
    tmw_put_u16(s.data, E);
    tmw_put_u16(s.data, 1);
    // The place of the edge table is known only after the faces are written, so a zero holds its
    // room until then.
    const size_t p_at = s.data.size();
    tmw_put_u32(s.data, 0);
    tmw_put_u16(s.data, 4);
    tmw_put_u16(s.data, 0);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const auto &p : points)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[size_t(k)]);
            hi[k] = std::max(hi[k], p[size_t(k)]);
        }
    for (int k = 0; k < 3; ++k) {
        // The box is widened by 0.001 on each side and written as IEEE singles whatever the
        // model's form; only the coordinates follow form.
        put_float(s.data, float(lo[k] - 0.001), TMW_AIX);
        put_float(s.data, float(hi[k] + 0.001), TMW_AIX);
    }
    for (const auto &p : points)
        for (double c : p)
            tmw_put_double(s.data, c, form);
    for (size_t g = 0; g < faces.size(); ++g) {
        const tmw_poly_face &f = faces[g];
        // No colour stays 0, while colour 5 becomes 32772.
        const int colour = f.colour > 0 ? 32767 + f.colour : 0;
        tmw_bytes group;
        for (size_t i = 0; i < f.facets.size(); ++i) {
            tmw_bytes facet;
            const std::vector<int> &entries = numbered[g][i];
            const int halves = 1 + int(entries.size());
            // The length in double words: one for the head, three for the normal, and the count
            // with its edge numbers rounded up. A triangle has 4 half-words there and takes 5, a
            // quad has 5 and takes 6.
            tmw_put_u16(facet, 4 + (halves + 3) / 4);
            tmw_put_u16(facet, 1);
            tmw_put_u16(facet, colour);
            tmw_put_u16(facet, 1);
            for (double c : f.normals[i])
                tmw_put_double(facet, c, form);
            tmw_put_u16(facet, int(entries.size()));
            for (int e : entries)
                tmw_put_u16(facet, e);
            pad_dw(facet);
            group.insert(group.end(), facet.begin(), facet.end());
        }
        // The face's own head is two double words, so a face of two triangles has length 2 + 10 =
        // 12.
        tmw_put_u16(s.data, 2 + int(group.size() / 8));
        tmw_put_u16(s.data, int(f.facets.size()));
        tmw_put_u16(s.data, colour);
        tmw_put_u16(s.data, 64);
        for (int h : {1, 1, 0, 0x8801})
            tmw_put_u16(s.data, h);
        s.data.insert(s.data.end(), group.begin(), group.end());
    }
    // Counted in double words from one, which works because everything before it fills whole ones.
    // For the unit cube it is 40 + 192 + 576 = 808 bytes, hence 102. The bytes are stored high
    // first.
    const uint32_t P = uint32_t(s.data.size() / 8 + 1);
    s.data[p_at] = uint8_t(P >> 24);
    s.data[p_at + 1] = uint8_t(P >> 16);
    s.data[p_at + 2] = uint8_t(P >> 8);
    s.data[p_at + 3] = uint8_t(P);
    for (const auto &e : table)
        for (int h : e)
            tmw_put_u16(s.data, h);
    pad_dw(s.data);
    for (int i = 0; i < 4; ++i)
        tmw_put_u32(s.data, 0);
    return s;
}

// Appends the solide and its polyhedron element, which point at each other. The second index is
// assumed to be the next one, so nothing may be appended between the two. Only the solide is
// chained.
int tmw_add_polyhedron(tmw_model &m, const std::string &name, const std::vector<std::array<double, 3>> &points,
                       const std::vector<tmw_poly_face> &faces)
{
    const int solide = int(m.elements.size()), poly = solide + 1;
    tmw_element s;
    s.type = 17;
    s.subtype = 0;
    s.subs.push_back(solid_ident_sub(name, m.form));
    tmw_sub_record header{2, {}};
    for (int h : {int(faces.size()), 4, 1, 20480})
        tmw_put_u16(header.data, h);
    put_stamp(header.data);
    s.subs.push_back(header);
    s.pointers = {{RING, poly}, {RING, poly}};
    m.elements.push_back(s);
    tmw_element p;
    p.type = 254;
    p.subtype = 0;
    p.flags = 0x67;
    p.subs.push_back(tmw_polyhedron_sub(points, faces, m.form));
    p.pointers = {{RING, solide}, {RING, solide}};
    m.elements.push_back(p);
    tmw_chain_first(m, solide);
    return solide;
}

std::vector<std::array<double, 3>> tmw_cube_points(void)
{
    std::vector<std::array<double, 3>> points;
    // The bits of i are the coordinates, x lowest: point 6 is (0, 1, 1). The quads of the cube's
    // faces rely on this numbering.
    for (int i = 0; i < 8; ++i)
        points.push_back({double(i & 1), double((i >> 1) & 1), double(i >> 2)});
    return points;
}

std::vector<tmw_poly_face> tmw_cube_faces(const std::vector<int> &colours)
{
    // Each quad runs counterclockwise seen from outside, in line with its normal, so neighbouring
    // facets meet their common edge in opposite directions, as the edge numbering needs.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const std::array<double, 3> normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<tmw_poly_face> faces;
    for (int f = 0; f < 6; ++f) {
        tmw_poly_face face;
        const int *q = quads[f];
        // Split along the diagonal from the first to the third corner. The cube thus has 18 edges,
        // 12 of its own and 6 diagonals.
        face.facets = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        face.normals = {normals[f], normals[f]};
        face.colour = size_t(f) < colours.size() ? colours[size_t(f)] : 0;
        faces.push_back(face);
    }
    return faces;
}
