/*
 * Builds surface-based CSG primitives, bilinear patch surfaces and one-operand solids inside a
 * test model. The two surface functions append an element to m.elements and return its index; a
 * primitive points to its surface through s.base, and a solid takes its primitive through prim.
 */
#include "tests/support/cat_model_csg_surfaces.h"

#include <utility>
#include <vector>

namespace {
void put3(std::vector<std::pair<int, double>> &values, int at, const double v[3])
{
    for (int k = 0; k < 3; ++k)
        values.push_back({at + 8 * k, v[k]});
}
}  // namespace

int tmw_add_csg_surface_prim(tmw_model &m, const tmw_csg_surface_spec &s)
{
    tmw_csg_prim_spec p;
    p.name = s.name;
    p.subtype = s.subtype;
    p.trasfc = s.trasfc;
    // The first 32 bytes are common and the reals follow them: two distances end at 48; a
    // direction at 32-55 and nine plane values from 56 end at 128. Other subtypes add no reals.
    p.bytes = 32;
    if (s.subtype == TMW_CSG_OFFSET) {
        p.bytes = 48;
        p.values = {{32, s.distances[0]}, {40, s.distances[1]}};
    } else if (s.subtype == TMW_CSG_PROJECT) {
        p.bytes = 128;
        put3(p.values, 32, s.direction);
        // The plane by coordinate: origin, first, second direction for x,
        // then y, then z.
        for (int k = 0; k < 3; ++k) {
            p.values.push_back({56 + 24 * k, s.plane_origin[k]});
            p.values.push_back({64 + 24 * k, s.plane_u[k]});
            p.values.push_back({72 + 24 * k, s.plane_v[k]});
        }
    }
    tmw_element e = tmw_csg_prim(p, m.form);
    tmw_bytes &d = e.subs.back().data;  // its body, after the 8-byte header
    // Counts go in high byte first, 300 as 0x01 0x2C, and must be patched before push_back copies
    // e into the model.
    d[16] = uint8_t((s.nu >> 8) & 0xFF), d[17] = uint8_t(s.nu & 0xFF);
    d[18] = uint8_t((s.nv >> 8) & 0xFF), d[19] = uint8_t(s.nv & 0xFF);
    e.pointers = {{0, s.base}};
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

int tmw_add_bilinear_surface(tmw_model &m, const std::string &name, const double p00[3], const double p10[3],
                             const double p01[3], const double p11[3])
{
    // x(U, V) = p00 + (p10 - p00) U + (p01 - p00) V + (p11 - p10 - p01 + p00) U V.
    std::vector<double> poly;
    // Each coordinate gives its 1, U, V and UV coefficients in turn. Corner values 0, 1, 2 and 5
    // give 0, 1, 2 and 2, which sum to 5 at U = V = 1.
    for (int k = 0; k < 3; ++k)
        poly.insert(poly.end(), {p00[k], p10[k] - p00[k], p01[k] - p00[k], p11[k] - p10[k] - p01[k] + p00[k]});
    m.elements.push_back(tmw_surface_element(name, 1, 1, tmw_patches_of(1, 1, 1, 1, poly), m.form));
    return int(m.elements.size()) - 1;
}

int tmw_add_csg_lone_solid(tmw_model &m, const std::string &name, int prim)
{
    tmw_csg_solid_spec s;
    s.name = name;
    s.tree = {1};
    s.operands = {prim};
    const int at = tmw_add_csg_solid_of(m, s);
    tmw_chain_first(m, at);
    return at;
}
