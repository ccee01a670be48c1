// Edge picks of fillet and chamfer primitives in test models.
#include "tests/support/cat/cat_model_edge_picks.h"

namespace {
// Writes big-endian over four bytes that must already exist, unlike the tmw_put calls, which
// append. 258 becomes 0, 0, 1, 2.
void put_word(tmw_bytes &data, size_t at, int value)
{
    for (int k = 0; k < 4; ++k)
        data[at + size_t(k)] = uint8_t(uint32_t(value) >> (24 - 8 * k));
}
}  // namespace

tmw_sub_record tmw_edge_picks_sub(int highest, const std::vector<std::array<int, 3>> &references)
{
    tmw_sub_record s{224, tmw_bytes(24, 0)};
    const int count = int(references.size());
    s.data[4] = uint8_t(highest >> 8);
    s.data[5] = uint8_t(highest & 0xFF);
    s.data[6] = uint8_t(count >> 8);
    s.data[7] = uint8_t(count & 0xFF);
    for (const std::array<int, 3> &r : references)
        for (int v : r)
            tmw_put_u16(s.data, v);
    // Each reference takes 6 bytes after the 24-byte head, so two end at 36 and are padded to 40.
    // The count in bytes 6 and 7 leaves the padding out.
    while (s.data.size() % 8 != 0)
        s.data.push_back(0);
    return s;
}

tmw_element tmw_trimming_edge(const std::string &name, int marker, int variant,
                              const std::vector<std::pair<int, int>> &designations, const std::vector<int> &primitives,
                              int skipped, int form)
{
    tmw_element e;
    e.type = 36;
    e.subtype = 0;
    tmw_sub_record ident{1, {}};
    tmw_put_text(ident.data, name, 8, form);
    e.subs.push_back(ident);
    tmw_sub_record s{190, tmw_bytes(8, 0)};
    s.data[2] = uint8_t(variant >> 8);
    s.data[3] = uint8_t(variant & 0xFF);
    // The marker is kept in a single byte, so it must not exceed 255.
    s.data[7] = uint8_t(marker);
    for (int k = 0; k < skipped; ++k) {
        tmw_put_u16(s.data, 1);
        tmw_put_u16(s.data, k + 2);
        tmw_put_u32(s.data, 0);
    }
    // The first face group is the edge's own; the designations follow.
    for (int k = 0; k < 16; ++k)
        s.data.push_back(0);
    for (const std::pair<int, int> &d : designations) {
        const size_t at = s.data.size();
        // The resize zeroes the whole group, so only the kind at byte 4 and the number at byte 12
        // need writing. With one skipped group and two designations the data is 8 + 8 + 16 + 32 =
        // 64 bytes, whole double words without padding.
        s.data.resize(at + 16, 0);
        put_word(s.data, at + 4, d.first);
        put_word(s.data, at + 12, d.second);
    }
    e.subs.push_back(s);
    // This entry takes the first pointer slot with position -1, so the primitives start at pointer
    // 2, in the order of the designations.
    e.pointers = {{0, -1}};
    for (int p : primitives)
        e.pointers.push_back({0, p});
    return e;
}

int tmw_add_edge_feature_prim(tmw_model &m, const std::string &name, int subtype, const std::vector<int> &pointers,
                              const std::vector<tmw_sub_record> &subs)
{
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    tmw_element e = tmw_csg_primitive(name, subtype, identity, nullptr, m.form);
    for (const tmw_sub_record &s : subs)
        e.subs.push_back(s);
    // Pointers are added behind those the primitive already has, in the caller's order, and the
    // positions are not checked against the model.
    for (int p : pointers)
        e.pointers.push_back({0, p});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}
