#include "tests/support/cat/cat_model_csg_surfaces.h"

#include <cmath>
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

namespace {
// The power coefficients (orders 4 in U, 2 in V) of the cubic Bezier
// quarter arc a0..a3 in x, z (at radius r about x = cx) swept along y
// over length: one patch of a polynomial surface.
tmw_patch quarter_patch(const double px[4], const double pz[4], double length)
{
    tmw_patch p{4, 2, std::vector<double>(24, 0.0)};
    auto power = [](const double b[4], double *c) {
        c[0] = b[0];
        c[1] = 3 * (b[1] - b[0]);
        c[2] = 3 * (b[0] - 2 * b[1] + b[2]);
        c[3] = b[3] - b[0] + 3 * (b[1] - b[2]);
    };
    power(px, &p.coeffs[0]);
    p.coeffs[8 + 4] = length;  // y = length V
    power(pz, &p.coeffs[16]);
    return p;
}
}  // namespace

void tmw_csg_example_add_surfaces(tmw_model &m)
{
    const double u = m.units > 0 ? 1.0 / m.units : 1.0;  // a millimetre in model units
    const bool one_side[6] = {true, false, false, false, false, false};
    // OFS17: the face on z = 0 of the box [800, 804] x [0, 3].
    tmw_edge_lines lines17;
    const double lo17[3] = {800 * u, 0, 0}, size17[3] = {4 * u, 3 * u, 1 * u};
    const int face17 = tmw_add_box_side_faces(m, lo17, size17, one_side, lines17)[0];
    tmw_csg_surface_spec o;
    o.name = "OFSP17";
    o.subtype = TMW_CSG_OFFSET;
    o.base = face17;
    o.distances[0] = 2 * u, o.distances[1] = 5 * u;
    tmw_add_csg_lone_solid(m, "OFS17", tmw_add_csg_surface_prim(m, o));
    // PRJ18: the unit square face on z = 0 at (810, 0) onto z = 10.
    tmw_edge_lines lines18;
    const double lo18[3] = {810 * u, 0, 0}, size18[3] = {1 * u, 1 * u, 1 * u};
    const int face18 = tmw_add_box_side_faces(m, lo18, size18, one_side, lines18)[0];
    tmw_csg_surface_spec p;
    p.name = "PRJP18";
    p.subtype = TMW_CSG_PROJECT;
    p.base = face18;
    p.plane_origin[0] = 810 * u, p.plane_origin[2] = 10 * u;
    tmw_add_csg_lone_solid(m, "PRJ18", tmw_add_csg_surface_prim(m, p));
    // CLS19: the half cylinder z >= 0 of radius 2 about x = 830, z = 0.
    const double r = 2 * u, cx = 830 * u, k = 4.0 / 3.0 * std::tan(std::acos(-1.0) / 8);
    const double ax1[4] = {cx + r, cx + r, cx + k * r, cx}, az1[4] = {0, k * r, r, r};
    const double ax2[4] = {cx, cx - k * r, cx - r, cx - r}, az2[4] = {r, r, k * r, 0};
    m.elements.push_back(
        tmw_surface_element("HCYL19", 2, 1, {quarter_patch(ax1, az1, 5 * u), quarter_patch(ax2, az2, 5 * u)}, m.form));
    tmw_csg_surface_spec c;
    c.name = "CLSP19";
    c.subtype = TMW_CSG_CLOSE;
    c.base = int(m.elements.size()) - 1;
    tmw_add_csg_lone_solid(m, "CLS19", tmw_add_csg_surface_prim(m, c));
}
