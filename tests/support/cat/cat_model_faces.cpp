// Test support: the face, edge and edge-curve elements of solids in a
// CATIA V4 model, with the ring pointers that tie the uses of an edge to
// each other and to the edge's curve.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <cstring>

namespace {
enum { TAG_OWNER = 0x7A, TAG_RING = 0x7C, TAG_SUPPORT_PLANE = 24 };

tmw_sub_record face_ident_sub(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, form);
    return s;
}

tmw_sub_record face_doubles_sub(int number, const std::vector<double> &values, int form)
{
    tmw_sub_record s{number, {}};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

// The owning element at position `owner` and its geometry sub-element
// right after it, pointing at each other; the geometry rings to itself.
int add_owned_geometry(tmw_model &m, tmw_element owner, tmw_element geometry)
{
    // Both positions are fixed before either element is pushed. In a model of 5 elements the owner
    // becomes 5 and the geometry 6, with geometry pointers 5, 5, 6, 6. The last two are the ring
    // ends that tmw_add_face_edge later rewrites.
    const int at = int(m.elements.size());
    owner.pointers = {{TAG_OWNER, at + 1}, {TAG_OWNER, at + 1}};
    geometry.pointers = {{TAG_OWNER, at}, {TAG_OWNER, at}, {TAG_RING, at + 1}, {TAG_RING, at + 1}};
    geometry.layer = 0;
    geometry.flags = 0x67;
    m.elements.push_back(owner);
    m.elements.push_back(geometry);
    return at;
}
}  // namespace

// Subtype 24 is what tmw_add_face_edge looks for, on an element of type 4, when it tags an edge's
// pointer to its surface.
tmw_element tmw_face_plane_element(const std::string &name, const double o[3], const double u[3], const double v[3],
                                   int form)
{
    tmw_element e = tmw_plane_element(name, o, u, v, form);
    e.subtype = 24;
    return e;
}

// Returns the position of the line; its geometry is the next element, and tmw_add_face_edge relies
// on that. The geometry stores the range 0 to length and a unit direction with the start point:
// from (0,0,0) to (3,4,0) the length is 5 and the direction (0.6, 0.8, 0).
int tmw_add_edge_line(tmw_model &m, const std::string &name, const double a[3], const double b[3])
{
    tmw_element line;
    line.type = 2;
    line.subs.push_back(face_ident_sub(name, m.form));
    tmw_element g;
    g.type = 246;
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coinciding end points give a zero direction instead of a division by zero.
    for (double &x : d)
        x = length > 0 ? x / length : 0.0;
    tmw_sub_record three = face_doubles_sub(3, {0.0, length}, m.form);
    // The two range values take 16 bytes; the rest up to 24 stays zero.
    three.data.resize(24, 0);
    g.subs.push_back(three);
    g.subs.push_back(face_doubles_sub(2, {d[0], d[1], d[2], a[0], a[1], a[2]}, m.form));
    return add_owned_geometry(m, line, g);
}

int tmw_add_edge_curve(tmw_model &m, const std::string &name, const std::vector<tmw_poly_segment> &segs,
                       const tmw_curve_range &range)
{
    tmw_element curve;
    curve.type = 3;
    curve.subs.push_back(face_ident_sub(name, m.form));
    tmw_element poly = tmw_polynomial_element("", 3, segs, range, m.form);
    // The polynomial element is built only for its second and third sub-records, which move into
    // the geometry; the name goes on the owning curve.
    tmw_element g;
    g.type = 247;
    g.subs = {poly.subs[1], poly.subs[2]};
    return add_owned_geometry(m, curve, g);
}

// Links the new edge into the ring of its curve, or with its twin if it has no curve; with neither
// it rings to itself. Surface, curve and twin must already be in the model, since their positions
// are used as indexes.
int tmw_add_face_edge(tmw_model &m, int surface, const tmw_face_edge &edge)
{
    // The edge's future position is written into other elements before the edge exists, so nothing
    // else may be pushed until the push at the end. That push also has to come last because it can
    // invalidate the references held into m.elements.
    const int self = int(m.elements.size());
    tmw_element e;
    e.type = 249;
    tmw_element poly = tmw_polynomial_element("", 249, edge.uv, edge.range, m.form);
    e.subs = {poly.subs[1], poly.subs[2]};
    const tmw_element &s = m.elements[size_t(surface)];
    const int tag = s.type == 4 && s.subtype == 24 ? TAG_SUPPORT_PLANE : 0;
    e.pointers = {{TAG_RING, self}, {TAG_RING, self}, {tag, surface}, {0, -1}};
    if (edge.curve >= 0 && m.elements[size_t(edge.curve)].type == 12) {
        // A composite curve: the ring leads into its first member.
        e.pointers[0] = e.pointers[1] = {TAG_RING, edge.curve + 1};
    } else if (edge.curve >= 0) {
        const int g = edge.curve + 1;
        std::vector<tmw_pointer> &gp = m.elements[size_t(g)].pointers;
        const int y = gp[2].target;
        // A geometry still pointing at itself has no use yet, so the first edge and the geometry
        // point at each other both ways.
        if (y == g) {
            gp[3] = gp[2] = {TAG_RING, self};
            e.pointers[0] = e.pointers[1] = {TAG_RING, g};
        } else {
            // The second use goes between the first and the geometry. With geometry 11, first edge
            // 20 and second edge 30, the geometry points at 20 and 30, edge 20 at 30 and 11, and
            // edge 30 at 11 and 20, so the ring closes in both directions.
            gp[3] = {TAG_RING, self};
            e.pointers[0] = {TAG_RING, g};
            e.pointers[1] = {TAG_RING, y};
            m.elements[size_t(y)].pointers[0] = {TAG_RING, self};
        }
    } else if (edge.twin >= 0) {
        // Without a curve the two edges form a ring of two. The twin's own first two pointers are
        // overwritten, so only the later edge of the pair needs to name the other.
        e.pointers[0] = e.pointers[1] = {TAG_RING, edge.twin};
        std::vector<tmw_pointer> &tp = m.elements[size_t(edge.twin)].pointers;
        tp[0] = tp[1] = {TAG_RING, self};
    }
    m.elements.push_back(e);
    return self;
}

int tmw_add_face(tmw_model &m, const std::string &name, const std::vector<int> &loop_counts,
                 const std::vector<int> &edges, const std::vector<tmw_sub_record> &extra)
{
    tmw_element f;
    f.type = 6;
    f.subtype = 1;
    f.subs.push_back(face_ident_sub(name, m.form));
    // The loop count comes first, then the edges per loop, zero-filled to a multiple of four
    // words: loops of 4 and 3 edges give 2, 4, 3, 0. The counts are not checked against the edge
    // list, so the caller must keep them in step.
    std::vector<int> halves = {int(loop_counts.size())};
    halves.insert(halves.end(), loop_counts.begin(), loop_counts.end());
    while (halves.size() % 4 != 0)
        halves.push_back(0);
    f.subs.push_back(tmw_words_sub(2, halves));
    f.subs.insert(f.subs.end(), extra.begin(), extra.end());
    for (int e : edges)
        f.pointers.push_back({0, e});
    m.elements.push_back(f);
    return int(m.elements.size()) - 1;
}

tmw_sub_record tmw_face_mass_sub(double area, double x, double y, double z, int form)
{
    // Eight zero bytes precede the doubles, which puts the area at byte 8 and the centre at 16, 24
    // and 32. The area is repeated as the last value.
    tmw_sub_record s{13, std::vector<uint8_t>(8, 0)};
    const double values[11] = {area, x, y, z, 0, 0, 0, 0, 0, 0, area};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

tmw_sub_record tmw_face_shading_sub(bool translucent, int form)
{
    tmw_sub_record s{173, {}};
    tmw_put_u32(s.data, 1);
    tmw_put_u32(s.data, 1);
    tmw_put_double(s.data, 0.2, form);
    tmw_put_double(s.data, 100000.0, form);
    // Both branches write four bytes, so the fields after them keep their offsets whichever is
    // taken.
    if (translucent) {
        tmw_put_u32(s.data, 1);
    } else {
        tmw_put_u16(s.data, 0xFFFF);
        tmw_put_u16(s.data, 0xFFFF);
    }
    // The opacity is stored as the bits of a native float whatever the form, and is written for
    // opaque faces too.
    const float opacity = 0.7f;
    uint32_t bits = 0;
    memcpy(&bits, &opacity, 4);
    tmw_put_u32(s.data, bits);
    tmw_put_u32(s.data, 129);
    tmw_put_u32(s.data, 0);
    return s;
}

tmw_sub_record tmw_volume_shell_table_sub(const std::vector<int> &shell_counts, const std::vector<int> &senses,
                                          int number)
{
    tmw_sub_record s{number, {}};
    const int a = int(shell_counts.size());
    tmw_put_u16(s.data, a);
    for (int c : shell_counts)
        tmw_put_u16(s.data, c);
    // The senses start on the 8-byte boundary after the counts, with at least one zero word
    // between. One shell gives byte 8; three shells fill 8 bytes exactly, yet their senses start
    // at 16.
    const size_t from = size_t((a + 1) / 4) * 8 + 8;
    while (s.data.size() < from)
        tmw_put_u8(s.data, 0);
    // One byte per face: 1 for a sense of 1, and 0 for everything else, -1 included.
    for (int sense : senses)
        tmw_put_u8(s.data, sense == 1 ? 1 : 0);
    while (s.data.size() % 8 != 0)
        tmw_put_u8(s.data, 0);
    return s;
}

// The faces and senses lists run in parallel, one sense per face pointer. Passing 2 as
// table_number leaves a single copy of the table.
int tmw_add_volume(tmw_model &m, const std::string &name, const std::vector<int> &shell_counts,
                   const std::vector<int> &faces, const std::vector<int> &senses, int table_number)
{
    tmw_element v;
    v.type = 7;
    v.subtype = 0;
    v.subs.push_back(face_ident_sub(name, m.form));
    // The description (sub-record 2) holds the table; newer models keep it
    // in sub-record 59 too.
    v.subs.push_back(tmw_volume_shell_table_sub(shell_counts, senses, 2));
    if (table_number != 2)
        v.subs.push_back(tmw_volume_shell_table_sub(shell_counts, senses, table_number));
    for (int f : faces)
        v.pointers.push_back({0, f});
    m.elements.push_back(v);
    return int(m.elements.size()) - 1;
}
