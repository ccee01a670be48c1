// Relimited edges and the local solids they name faces of: faces on given
// surfaces, the parts of composite local solids with their face positions,
// relimited edge elements in both forms, and the renumbering and pick
// tables of primitives.
#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// The face gets a single edge whose u,v line runs from (0, 0) to (1, 0), so it names its surface
// without a closed loop around an area.
int tmw_add_face_on(tmw_model &m, const std::string &name, int surface)
{
    tmw_face_edge e;
    tmw_poly_segment seg{2, {0, 1, 0, 0}};
    e.uv = {seg};
    const int edge = tmw_add_face_edge(m, surface, e);
    return tmw_add_face(m, name, {1}, {edge});
}

// Follows the face's first pointer to an edge and takes that edge's third pointer, or gives -1
// when either is absent. The face and the edge must be valid element indexes, as neither is
// checked.
int tmw_face_surface(const tmw_model &m, int face)
{
    const tmw_element &f = m.elements[size_t(face)];
    if (f.pointers.empty())
        return -1;
    const tmw_element &edge = m.elements[size_t(f.pointers[0].target)];
    return edge.pointers.size() > 2 ? edge.pointers[2].target : -1;
}

int tmw_add_local_part(tmw_model &m, const std::vector<int> &faces, const std::vector<tmw_face_group> &groups,
                       int raw_type, int subtype)
{
    tmw_element p;
    p.type = raw_type;
    p.subtype = subtype;
    tmw_sub_record two{2, {}};
    tmw_put_u32(two.data, uint32_t(groups.size()));
    // The group count fills the first four bytes; zeros up to byte 40 put the first group there.
    while (two.data.size() < 40)
        two.data.push_back(0);
    for (const tmw_face_group &g : groups) {
        tmw_put_u16(two.data, 0);
        tmw_put_u16(two.data, int(g.faces.size()));
        tmw_put_u32(two.data, 0);
        tmw_put_u16(two.data, 0);
        tmw_put_u16(two.data, g.position);
        tmw_put_u32(two.data, 0);
        for (int i : g.faces)
            tmw_put_u32(two.data, uint32_t(i));
        // A group is a 16-byte header plus 4 bytes per face, so an odd count needs one more word
        // to keep the next group on 8 bytes: 3 faces take 16 + 12 + 4 = 32.
        if (g.faces.size() % 2 != 0)
            tmw_put_u32(two.data, 0);
    }
    p.subs.push_back(two);
    // Taken before the push, this is the index the part itself will get. Its first two pointers
    // refer to itself, so the faces start at the third.
    const int at = int(m.elements.size());
    p.pointers = {{0, at}, {0, at}};
    for (int f : faces)
        p.pointers.push_back({0, f});
    m.elements.push_back(p);
    return at;
}

tmw_element tmw_relimited_edge(const std::string &name, int primitive, int kind, int number, bool long_form, int form)
{
    tmw_element e;
    e.type = 36;
    e.subtype = 0;
    tmw_sub_record ident{1, {}};
    tmw_put_text(ident.data, name, 8, form);
    e.subs.push_back(ident);
    tmw_sub_record s{190, tmw_bytes(long_form ? 56 : 40, 0)};
    s.data[3] = uint8_t(long_form ? 6 : 4);
    // Offsets of the kind and the number, both written high byte first; in the short form number 3
    // ends up in byte 39.
    const size_t t = long_form ? 44 : 28, n = long_form ? 52 : 36;
    for (int k = 0; k < 4; ++k) {
        s.data[t + size_t(k)] = uint8_t(uint32_t(kind) >> (24 - 8 * k));
        s.data[n + size_t(k)] = uint8_t(uint32_t(number) >> (24 - 8 * k));
    }
    e.subs.push_back(s);
    e.pointers = {{0, -1}, {0, primitive}};
    return e;
}

tmw_sub_record tmw_renumber_sub(const std::vector<std::array<int, 3>> &rows)
{
    tmw_sub_record s{206, {}};
    tmw_put_u16(s.data, 0);
    tmw_put_u16(s.data, int(rows.size()));
    tmw_put_u32(s.data, 0);
    for (const std::array<int, 3> &r : rows)
        for (int v : r)
            tmw_put_u16(s.data, v);
    // Rows take 6 bytes after an 8-byte head, so two rows end at 20 and are padded to 24.
    while (s.data.size() % 8 != 0)
        s.data.push_back(0);
    return s;
}

tmw_sub_record tmw_pick_table_sub(const std::vector<std::pair<int, int>> &picks)
{
    tmw_sub_record s{224, tmw_bytes(24, 0)};
    // The stored count is twice the number of picks: 3 picks give 6.
    const int e = 2 * int(picks.size());
    s.data[6] = uint8_t(e >> 8);
    s.data[7] = uint8_t(e & 0xFF);
    for (const std::pair<int, int> &p : picks) {
        tmw_put_u16(s.data, p.first);
        tmw_put_u16(s.data, p.second);
        for (int k = 0; k < 8; ++k)
            s.data.push_back(0);
    }
    while (s.data.size() % 8 != 0)
        s.data.push_back(0);
    return s;
}
