// The part file rows of bodies and facet models: a body carries its kernel
// body as the text of a transmit file and the density given to it, a facet
// model its pooled positions and normals, per facet its vertex count and
// point ids, per corner its normal id and adjacent facet.
#include "platform/nx_bodies/nx_body_part_rows.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nx {

namespace {

// Bytes of eight that need an escape in a JSON string: one below a blank,
// past ASCII, a quote or a backslash marks its high bit. The first such
// byte is marked exactly (the borrows of the tests run only upwards).
const uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
inline uint64_t escaped_bytes(uint64_t v)
{
    const uint64_t quote = v ^ (ONES * '"'), backslash = v ^ (ONES * '\\');
    return (((v - ONES * 0x20) & ~v) | ((quote - ONES) & ~quote) | ((backslash - ONES) & ~backslash) | v) & HIGHS;
}

}  // namespace

// A kernel text is printable ASCII in lines: its runs are copied eight
// bytes at a time and each line end written as its escape, where put_text
// looks at every byte (a part saved three times a run escapes every body's
// text three times).
bool put_text_of_lines(LineBuf &s, const char *text, size_t size)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    char *out = s.room(2 + 2 * size + 8);  // a line end takes two; a word is stored whole
    size_t k = 0, i = 0;
    out[k++] = '"';
    while (i < size) {
        uint64_t v = 0, marked;
        size_t n = 8;
        if (size - i >= 8) {
            std::memcpy(&v, text + i, 8);
            marked = escaped_bytes(v);
        } else {
            n = size - i;
            std::memcpy(&v, text + i, n);
            // The bytes past the end are none of the text's.
            marked = escaped_bytes(v) & ((uint64_t(1) << (8 * n)) - 1);
        }
        std::memcpy(out + k, &v, 8);
        if (marked == 0) {
            k += n;
            i += n;
            continue;
        }
        const size_t plain = size_t(__builtin_ctzll(marked)) / 8;
        if (text[i + plain] != '\n')
            return false;
        k += plain;
        out[k++] = '\\';
        out[k++] = 'n';
        i += plain + 1;
    }
    out[k++] = '"';
    s.commit(k);
    return true;
#else
    (void)s, (void)text, (void)size;
    return false;
#endif
}

namespace {

using json = nlohmann::json;
using namespace part_values;

// The longest kernel text a body of a file may have.
const size_t BODY_TEXT_MAX = 1u << 30;

// False when the body's kernel body cannot be filed. The kernel's number
// of the text is kept with the link, so that a later save can ask whether
// the kernel would give that text again (body_line_current).
bool save_body(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto body = p->body_links.find(o->index);
    std::string text;
    if (body == p->body_links.end())
        return false;
    BodyLink &link = p->body_links.links[o->index];
    link.filed_text = 0;
    if (body_to_text(link.ps, &text) != 0)
        return false;
    link.filed_text = kernel_transmit_text_serial(link.ps);
    put_key(s, "body");
    if (!put_text_of_lines(s, text.data(), text.size()))
        put_text(s, text);
    return true;
}

// Whether the body's line in the last save still holds the text the kernel
// would give now: its kernel body is held (one kept as text would be
// received by the asking) and would give again the text that line holds,
// making nothing. A body's other data is the part's, which its marks tell.
bool body_line_current(const Object *o)
{
    const BodyLinks &links = o->part->body_links;
    if (links.kept_slots.count(o->index) != 0)
        return false;
    auto link = links.links.find(o->index);
    return link != links.links.end() && link->second.filed_text > 0 &&
           kernel_transmit_text_unchanged(link->second.ps, link->second.filed_text) == 1;
}

// A body is kept as its text until first asked for, so that a part of
// many bodies holds no kernel body nobody asked for. A body whose kernel
// text is then refused stays an object without a kernel body: every body
// call on it fails, so a reader names it and goes on with the rest of the
// part.
void take_body_text(const std::string &text, Object *o)
{
    if (text.size() > BODY_TEXT_MAX)
        throw PartFileDamaged();
    keep_body_text(o, text);
}

// Every body has its text, and no other object has one.
void load_body(const json &j, int, Object *o, void *)
{
    if (o->type == UF_solid_type)
        take_body_text(text_of(field_of(j, "body"), BODY_TEXT_MAX), o);
    else if (j.contains("body"))
        throw PartFileDamaged();
}

bool save_density(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto density = p->body_densities.find(o->index);
    if (density != p->body_densities.end()) {
        put_key(s, "density");
        put_real(s, density->second);
    }
    return true;
}

// A solid body's own density, kg/m^3.
void load_density(const json &j, int, Object *o, void *)
{
    if (!j.contains("density"))
        return;
    const double density = real_of(j.at("density"));
    if (o->type != UF_solid_type || o->subtype != 0 || !(density > 0))
        throw PartFileDamaged();
    o->part->body_densities[o->index] = density;
}

bool save_facets(const Object *o, LineBuf &s)
{
    const FacetModel *found = facets_of(o);
    if (found == nullptr)
        return true;
    const FacetModel &m = *found;
    put_ints(s, "facet_adjacent", m.adjacent.data(), m.adjacent.size());
    if (m.has_normals) {
        put_ints(s, "facet_normal_ids", m.corner_normal.data(), m.corner_normal.size());
        put_reals(s, "facet_normals", m.normals.data(), m.normals.size());
    }
    put_reals(s, "facet_points", m.points.data(), m.points.size());
    put_key(s, "facets");
    s.put('[');
    size_t facets = m.first.size() - 1;
    for (size_t f = 0; f < facets; f++) {
        if (f > 0)
            s.put(',');
        put_number(s, m.first[f + 1] - m.first[f]);
        for (uint32_t c = m.first[f]; c < m.first[f + 1]; c++) {
            s.put(',');
            put_number(s, m.corner_point[c]);
        }
    }
    s.put(']');
    put_int(s, "facets_done", m.edits_done ? 1 : 0);
    return true;
}

// The facets of a facet model record; every id is checked before use.
void read_facets(const json &j, FacetModel &m)
{
    std::vector<double> points = reals_of(j, "facet_points", LIST_VALUES_MAX);
    std::vector<double> normals = reals_of(j, "facet_normals", LIST_VALUES_MAX);
    m.points.append(points.data(), points.size());
    m.normals.append(normals.data(), normals.size());
    std::vector<uint32_t> flat;
    ints_of<uint32_t>(j, "facets", 0, UINT32_MAX, flat);
    m.first.assign(1, 0);
    for (size_t i = 0; i < flat.size();) {
        uint32_t n = flat[i++];
        if (n < 3 || n > UF_FACET_MAX_VERTS || flat.size() - i < n)
            throw PartFileDamaged();
        m.corner_point.append(flat.data() + i, n);
        m.first.push_back((uint32_t)m.corner_point.size());
        m.max_verts = std::max(m.max_verts, n);
        i += n;
    }
    ints_of<int32_t>(j, "facet_adjacent", -1, INT32_MAX, m.adjacent);
    if (j.contains("facet_normal_ids")) {
        ints_of<int32_t>(j, "facet_normal_ids", -1, INT32_MAX, m.corner_normal);
        for (int32_t id : m.corner_normal)
            if (id >= 0)
                m.has_normals = true;
    } else {
        m.corner_normal.assign(m.corner_point.size(), -1);
    }
    m.edits_done = int_of(j, "facets_done", 0, 1) == 1;
    if (check_facet_model(m) != 0)
        throw PartFileDamaged();
}

void load_facets(const json &j, int, Object *o, void *)
{
    if (o->type == UF_faceted_model_type) {
        FacetModel m;
        read_facets(j, m);
        o->part->facet_models[o->index] = std::move(m);
    } else if (j.contains("facets")) {
        throw PartFileDamaged();
    }
}

const int SOLID_TYPES[] = {UF_solid_type};
const int FACET_TYPES[] = {UF_faceted_model_type};
const char *const BODY_JSON_KEYS[] = {"body", nullptr};
const char *const FACET_JSON_KEYS[] = {"facets", nullptr};

PartRow body_row()
{
    PartRow row = {};
    row.key = "body";
    row.types = SOLID_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.json_keys = BODY_JSON_KEYS;
    row.save_object = save_body;
    row.load_object = load_body;
    row.line_current = body_line_current;
    // A body of nothing but the fields every object has and its text (one
    // string of escaped line ends) is read by the part file's scanner.
    row.plain_key = "body";
    row.plain_type = UF_solid_type;
    row.load_plain_text = take_body_text;
    return row;
}

PartRow density_row()
{
    PartRow row = {};
    row.key = "density";
    row.types = SOLID_TYPES;  // only a body is given one
    row.type_count = 1;
    row.save_object = save_density;
    row.load_object = load_density;
    return row;
}

PartRow facet_row()
{
    PartRow row = {};
    row.key = "facet_adjacent";
    row.types = FACET_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.json_keys = FACET_JSON_KEYS;
    row.save_object = save_facets;
    row.load_object = load_facets;
    return row;
}

}  // namespace

void nx_bodies_part_file_rows(PartRows *rows)
{
    static const PartRow body = body_row(), density = density_row(), facets = facet_row();
    add_part_row(rows, &body);
    add_part_row(rows, &density);
    add_part_row(rows, &facets);
}

}  // namespace nx
